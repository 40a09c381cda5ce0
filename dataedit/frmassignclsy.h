// TFrmAssignClSy, "Assignment of Class Symbols": the plot symbols of the 128 classes in a grid; a
// click opens the symbol picker for that class, the standard symbols can be restored, and
// leaving without OK restores the symbols of the moment it was shown.
#pragma once

#include "shell/commdata.h"
#include "shell/frmsmalldialog.h"

class QToolButton;
class TDEridi;

class TFrmAssignClSy : public TSmallDialog {
  Q_OBJECT

 public:
  explicit TFrmAssignClSy(QWidget *parent = nullptr);

  TClSymbols SyBak{};
  int FSelSy = -1;
  TDEridi *RCSy = nullptr;
  QToolButton *SButOops = nullptr;

  void DrawSymbols();
  // A click on the grid at the world point: the picker (TFrmSelMarks) for that class.
  void ClickAt(double x, double y);
  void SButStandardSyClick();
  void SButOopsClick();

  void done(int Result) override;

 protected:
  void showEvent(QShowEvent *event) override;
};
