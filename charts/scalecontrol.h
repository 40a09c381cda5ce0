// The window of a stand-alone axis scale: shows the scale's image and passes size and mouse on.
#pragma once

#include "charts/scale.h"

#include <QWidget>

class TScaleControl : public QWidget {
 public:
  explicit TScaleControl(QWidget *parent = nullptr);

  TScale &Scale() { return *FScale; }
  const TScale &Scale() const { return *FScale; }

 protected:
  void showEvent(QShowEvent *event) override;
  void paintEvent(QPaintEvent *event) override;
  void resizeEvent(QResizeEvent *event) override;
  void mouseMoveEvent(QMouseEvent *event) override;
  void mouseReleaseEvent(QMouseEvent *event) override;
  void mouseDoubleClickEvent(QMouseEvent *event) override;

 private:
  TScale *FScale;
  bool FPainting = false;
};
