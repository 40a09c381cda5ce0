// The window of the rotated label: paints the model and passes its size on.
#pragma once

#include "charts/rotlab.h"

#include <QWidget>

class TRotLabControl : public QWidget {
 public:
  explicit TRotLabControl(QWidget *parent = nullptr);

  TRotLab &Model() { return *FModel; }

 protected:
  void paintEvent(QPaintEvent *event) override;
  void resizeEvent(QResizeEvent *event) override;
  void changeEvent(QEvent *event) override;

 private:
  TRotLab *FModel;
};
