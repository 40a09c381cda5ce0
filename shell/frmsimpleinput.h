// The small modal dialogs that ask for a line of text (TFrmEdString), ticks in a list
// (TFrmCheckLB) and a date (TFrmCalendar).
#pragma once

#include "shell/frmsmalldialog.h"

class QLineEdit;
class QListWidget;
class TMiniCal;

class TFrmEdString : public TSmallDialog {
  Q_OBJECT

 public:
  explicit TFrmEdString(QWidget *parent = nullptr);
  // Enter accepts; Escape in it cancels whatever the Escape setting says.
  QLineEdit *Edit = nullptr;
  QString HelpContext;

 protected:
  bool event(QEvent *event) override;
  bool eventFilter(QObject *watched, QEvent *event) override;
};

class TFrmCheckLB : public TSmallDialog {
  Q_OBJECT

 public:
  explicit TFrmCheckLB(QWidget *parent = nullptr);
  // The caller fills the entries (checkable items) and reads their ticks.
  QListWidget *CLB = nullptr;
  QString HelpContext;
  // Appends a checkable entry.
  void AddEntry(const QString &Text, bool Checked);
  bool Checked(int Index) const;
};

class TFrmCalendar : public TSmallDialog {
  Q_OBJECT

 public:
  explicit TFrmCalendar(QWidget *parent = nullptr);
  // Its date is the result; a double click accepts.
  TMiniCal *AuxCalendar = nullptr;
};

// The calendar dialog, built on its first use and kept.
TFrmCalendar &FrmCalendar();
