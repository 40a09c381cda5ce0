// The window of the colour scale bar: shows the model's picture, passes size and mouse on.
#pragma once

#include "charts/colorscale.h"

#include <QWidget>

class TColorScaleControl : public QWidget {
 public:
  explicit TColorScaleControl(QWidget *parent = nullptr);

  TColorScale &Model() { return *FModel; }

 protected:
  void paintEvent(QPaintEvent *event) override;
  void resizeEvent(QResizeEvent *event) override;
  void mousePressEvent(QMouseEvent *event) override;
  void mouseMoveEvent(QMouseEvent *event) override;
  void mouseReleaseEvent(QMouseEvent *event) override;

 private:
  TColorScale *FModel;
};
