// The dendrogram window: shows the model's picture with the zoom window over it and passes
// size, font and mouse on.
#pragma once

#include "charts/dendrogrammodel.h"

#include <QWidget>

class TDendrogram : public QWidget {
 public:
  explicit TDendrogram(QWidget *parent = nullptr);

  TDendrogramModel &Model() { return *FModel; }
  // Width and height below 120 become 120.
  void SetBounds(int ALeft, int ATop, int AWidth, int AHeight);

 protected:
  void paintEvent(QPaintEvent *event) override;
  void resizeEvent(QResizeEvent *event) override;
  void showEvent(QShowEvent *event) override;
  void changeEvent(QEvent *event) override;
  void mousePressEvent(QMouseEvent *event) override;
  void mouseMoveEvent(QMouseEvent *event) override;
  void mouseReleaseEvent(QMouseEvent *event) override;

 private:
  TDendrogramModel *FModel;
};
