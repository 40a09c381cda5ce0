// TDigiImageView, the digitizer's image view: a scroll area showing a bitmap at 10-1000 % with
// panning, wheel events handed to the window, quarter turns, and an overlay the window paints in
// control coordinates after the exposed part of the bitmap.
#pragma once

#include "dataedit/digiimage.h"

#include <QAbstractScrollArea>
#include <QImage>

#include <functional>

class QPainter;

class TDigiImageView : public QAbstractScrollArea {
  Q_OBJECT

 public:
  explicit TDigiImageView(QWidget *parent = nullptr);

  const QImage &Bitmap() const { return FImage; }
  void SetBitmap(const QImage &Image);
  bool Empty() const { return FImage.isNull() || FImage.width() == 0; }
  // Zoom factor (1 = 100 %).
  double Scale() const { return FZoom; }
  void SetScale(double Zoom);
  TDigiViewMapping Mapping() const;
  // Scrolls the bitmap by (dx, dy) control pixels (positive moves the view right and down).
  void Scroll(int dx, int dy);
  // A quarter turn of the bitmap itself.
  void Rotate90(bool Clockwise);

  // Events in control coordinates of the viewport.
  std::function<void(Qt::MouseButton Button, QPoint Pos)> OnMouseDown;
  std::function<void(Qt::MouseButtons Buttons, QPoint Pos)> OnMouseMove;
  std::function<void(Qt::MouseButton Button, QPoint Pos)> OnMouseUp;
  // The wheel: true when the handler took it.
  std::function<bool(int Delta)> OnWheel;
  // Paints over the bitmap; the painter is in control coordinates.
  std::function<void(QPainter &Painter, const TDigiViewMapping &Mapping)> OnPaintOverlay;

 protected:
  void paintEvent(QPaintEvent *event) override;
  void resizeEvent(QResizeEvent *event) override;
  void mousePressEvent(QMouseEvent *event) override;
  void mouseMoveEvent(QMouseEvent *event) override;
  void mouseReleaseEvent(QMouseEvent *event) override;
  void wheelEvent(QWheelEvent *event) override;
  void scrollContentsBy(int dx, int dy) override;

 private:
  void UpdateScrollBars();
  QImage FImage;
  double FZoom = 1;
};
