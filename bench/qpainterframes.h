// Frames drawn through QPainter alone: a painter clipped to the whole picture takes the path
// that vector outputs take, for comparison with the raster path of the same picture.
#pragma once

#include <QImage>
#include <QPainter>

#include <benchmark/benchmark.h>

#include <functional>

// Each frame: Turn changes the view, Render draws the picture on the clipped painter.
inline void QPainterFrames(benchmark::State &state, QSize Size, const std::function<void()> &Turn,
                           const std::function<void(QPainter &)> &Render) {
  QImage img(Size, QImage::Format_RGB32);
  for (auto _ : state) {
    Turn();
    img.fill(Qt::white);
    QPainter painter(&img);
    painter.setClipRect(img.rect());
    Render(painter);
  }
}
