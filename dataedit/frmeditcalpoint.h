// TFrmEditCalPoint, the dialog that edits one calibration point of the digitizer: its pixel
// position and its true values, each within the range the digitizer gives.
#pragma once

#include <QDialog>

class TNumIO2;
class QPushButton;

class TFrmEditCalPoint : public QDialog {
  Q_OBJECT

 public:
  explicit TFrmEditCalPoint(QWidget *parent = nullptr);

  TNumIO2 *NIOPixX = nullptr, *NIOPixY = nullptr;
  TNumIO2 *NIOTrueValX = nullptr, *NIOTrueValY = nullptr;
  QPushButton *BButAccept = nullptr;

  // Presets one input with its range and value.
  static void Preset(TNumIO2 &Input, double Low, double High, double Value);
};
