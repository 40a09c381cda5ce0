// TFrmSelMarks: the small modal dialog "BF_Select a Symbol" in which the user picks one of the
// 128 plot symbols from a grid. The caller builds it, sets MarkerType (and MarkerIx where it
// knows it) and HelpContext, shows it modally and reads MarkerType after OK; windows of lower
// folders reach it through the window registry and its properties.
#pragma once

#include "shell/frmsmalldialog.h"

class TDEridi;

class TFrmSelMarks : public TSmallDialog {
  Q_OBJECT
  Q_PROPERTY(int MarkerType READ MarkerType WRITE SetMarkerType)
  Q_PROPERTY(int MarkerIx READ MarkerIx WRITE SetMarkerIx)
  Q_PROPERTY(QString HelpContext MEMBER HelpContext)

 public:
  explicit TFrmSelMarks(QWidget *parent = nullptr);

  int MarkerType() const { return FMarkerType; }
  void SetMarkerType(int Value) { FMarkerType = Value; }
  int MarkerIx() const { return FMarkerIx; }
  void SetMarkerIx(int Value) { FMarkerIx = Value; }
  QString HelpContext;
  TDEridi &Grid() const { return *DEridi1; }

  void DrawSymbolGrid();
  // The symbol under the world point; a point outside the 128 cells keeps the previous choice.
  void PickAt(double x, double y);

 protected:
  void showEvent(QShowEvent *event) override;

 private:
  TDEridi *DEridi1 = nullptr;
  int FMarkerType = 0;
  int FMarkerIx = 0;
  int FPressX = 0, FPressY = 0;  // the press a double click belongs to
};
