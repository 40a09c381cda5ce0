// The window of the plot-symbol selector: shows the model's picture, passes size and mouse on.
#pragma once

#include "charts/marksel.h"

#include <QWidget>

class TMarkSelControl : public QWidget {
 public:
  explicit TMarkSelControl(QWidget *parent = nullptr);

  TMarkSel &Model() { return *FModel; }

 protected:
  void paintEvent(QPaintEvent *event) override;
  void resizeEvent(QResizeEvent *event) override;
  void mouseMoveEvent(QMouseEvent *event) override;
  void mouseReleaseEvent(QMouseEvent *event) override;
  void mouseDoubleClickEvent(QMouseEvent *event) override;

 private:
  TMarkSel *FModel;
};
