// The small modal dialogs that ask for numbers: one free number (TFrmNumIn), two numbers
// (TFrm2NumIn) and one number with unit and range set by the caller (TFrmEdNum).
#pragma once

#include "shell/frmsmalldialog.h"

class TNumIO;
class TNumIO2;

class TFrmNumIn : public TSmallDialog {
  Q_OBJECT

 public:
  explicit TFrmNumIn(QWidget *parent = nullptr);
  // Any number in -1.7e308 .. 1.7e308, initially 0; Enter accepts.
  TNumIO *NumIO1 = nullptr;

 protected:
  // Shows with the whole number selected, so a typed number replaces the last one.
  void showEvent(QShowEvent *event) override;
  bool eventFilter(QObject *watched, QEvent *event) override;
};

class TFrm2NumIn : public TSmallDialog {
  Q_OBJECT

 public:
  explicit TFrm2NumIn(QWidget *parent = nullptr);
  // Initially 50. An input that gets the focus has its text selected and its upper limit raised
  // to twice its value, at least 10. Enter in either accepts.
  TNumIO2 *NIO1 = nullptr;
  TNumIO2 *NIO2 = nullptr;
  QString HelpTopicID;

 protected:
  void showEvent(QShowEvent *event) override;
  bool eventFilter(QObject *watched, QEvent *event) override;
};

class TFrmEdNum : public TSmallDialog {
  Q_OBJECT

 public:
  explicit TFrmEdNum(QWidget *parent = nullptr);
  // Left text, unit, format, decimals, increment and range come from the caller; it keeps the
  // width of the window less 40 pixels when shown and less 21 after every resize.
  TNumIO2 *NIOInput = nullptr;

 protected:
  void showEvent(QShowEvent *event) override;
  void resizeEvent(QResizeEvent *event) override;
  bool event(QEvent *event) override;
};
