// The window of the surface plot: shows the model's picture and passes size and mouse on.
#pragma once

#include "charts/plot3d.h"

#include <QWidget>

class TPlot3DControl : public QWidget {
 public:
  explicit TPlot3DControl(QWidget *parent = nullptr);

  TPlot3D &Model() { return *FModel; }

 protected:
  void paintEvent(QPaintEvent *event) override;
  void resizeEvent(QResizeEvent *event) override;
  void mouseMoveEvent(QMouseEvent *event) override;

 private:
  TPlot3D *FModel;
};
