// The window of the 3D display: shows the model's picture with the mouse trace over it and
// passes size and mouse on.
#pragma once

#include "charts/rot3d.h"

#include <QWidget>

class TRot3DControl : public QWidget {
 public:
  explicit TRot3DControl(QWidget *parent = nullptr);

  TRot3D &Model() { return *FModel; }

 protected:
  void paintEvent(QPaintEvent *event) override;
  void resizeEvent(QResizeEvent *event) override;
  void mouseMoveEvent(QMouseEvent *event) override;
  void mouseReleaseEvent(QMouseEvent *event) override;

 private:
  TRot3D *FModel;
};
