// The window of the gradient fill: shows the model's picture and passes its size on.
#pragma once

#include "charts/gradfill.h"

#include <QWidget>

class TGradFillControl : public QWidget {
 public:
  explicit TGradFillControl(QWidget *parent = nullptr);

  TGradFill &Model() { return *FModel; }

 protected:
  void paintEvent(QPaintEvent *event) override;
  void resizeEvent(QResizeEvent *event) override;

 private:
  TGradFill *FModel;
};
