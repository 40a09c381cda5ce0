// TFrmDateGen, the headings generator window: new row or column names from a left text, a serial
// number or date and a right text; one undo back to the names of the moment it was opened.
#pragma once

#include "dataedit/headingsgen.h"
#include "shell/broadcast.h"

#include <QStringList>
#include <QWidget>

#include <array>

class QComboBox;
class QDateEdit;
class QLineEdit;
class QRadioButton;
class QTimeEdit;
class QToolButton;
class TNumIO2;

class TFrmDateGen : public QWidget, public TBroadcastReceiver {
  Q_OBJECT

 public:
  explicit TFrmDateGen(QWidget *parent = nullptr);
  ~TFrmDateGen() override;

  QStringList SLRowNames, SLColNames;
  std::array<QRadioButton *, 2> RGRowCol{};
  std::array<QRadioButton *, 3> RGAction{};
  std::array<QRadioButton *, 3> RGCenter{};
  QLineEdit *EdLeft = nullptr, *EdRight = nullptr;
  TNumIO2 *NIOFirstNum = nullptr, *NIONumIntv = nullptr, *NIODigits = nullptr;
  QDateEdit *DTPickerStart = nullptr;
  QTimeEdit *DTPickerTime = nullptr;
  TNumIO2 *NIOInterval = nullptr;
  QComboBox *CBoxInterval = nullptr, *CBoxFormat = nullptr;
  QToolButton *SButExecute = nullptr, *SButUndo = nullptr, *SButHelp = nullptr;

  // Item 0 row headings, 1 column headings; the matrix window turns to the matching page.
  void SetApplyTo(int Item);
  // The generator the controls describe.
  THeadingGenerator Generator() const;
  void SButExecuteClick();
  void SButUndoClick();
  void RGCenterClick();

  void BroadcastReceived(int ChangeBits, int NewData) override;

 private:
  QWidget *BuildChoices();
  QWidget *BuildSerialInputs();
  QWidget *BuildDateInputs();
  void RGRowColClick();
};
