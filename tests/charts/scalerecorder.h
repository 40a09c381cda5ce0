// Paints a scale onto an offscreen image and records its tick events and labels.
#pragma once

#include "charts/scale.h"

#include <QImage>
#include <QPainter>

#include <vector>

struct ScaleRecorder {
  struct Label {
    double value;
    QString text;
  };
  std::vector<double> ticks;  // every OnScaleTickDrawn, in order
  std::vector<Label> labels;  // every OnBeforeTickLabel, in order
  QImage image;

  // Paints s transparently onto a white image of its size (or on its own when opaque).
  void Paint(TScale &s) {
    ticks.clear();
    labels.clear();
    s.OnScaleTickDrawn = [this](QObject *, QPainter &, TScaleType, double v, int, int) {
      ticks.push_back(v);
    };
    s.OnBeforeTickLabel = [this](QObject *, TScaleType, double v, QString &label) {
      labels.push_back({v, label});
    };
    image = QImage(s.Width(), s.Height(), QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::white);
    QPainter p(&image);
    s.UseForeignCanvas(&p, 0, 0);
    s.ForcePaint();
    s.UseForeignCanvas(nullptr, 0, 0);
  }

  QStringList Texts() const {
    QStringList out;
    for (const Label &l : labels) out << l.text;
    return out;
  }
  std::vector<double> LabelValues() const {
    std::vector<double> out;
    for (const Label &l : labels) out.push_back(l.value);
    return out;
  }
};
