// TFrmClCol, "Class Color Definition": the 128 class colours as a grid of numbered tiles; single
// colours picked, ranges interpolated between three pivot classes, standard colours, ".clcol"
// files, undo, and the colours made the user's default. Every change is written to ClassColors
// at once and announced; leaving without OK restores the colours of the moment it was shown.
#pragma once

#include "dataedit/classcolors.h"
#include "dataedit/frmcolorpick.h"
#include "shell/frmsmalldialog.h"

#include <array>

class QCheckBox;
class QLabel;
class QToolButton;
class TColSel;
class TDEridi;

class TFrmClCol : public TSmallDialog {
  Q_OBJECT

 public:
  explicit TFrmClCol(QWidget *parent = nullptr);

  TClassColorTable ColBak{};
  std::array<int, 3> ClassColPivot{16, 24, 31};
  int WaitForColor = 0;
  TDEridi *DEridi1 = nullptr;
  QToolButton *SButUndo = nullptr;
  QCheckBox *CBSetDefault = nullptr;
  std::array<QLabel *, 3> LblPivot{};
  std::array<QToolButton *, 3> SButPivot{};
  std::array<TColSel *, 3> CSelC{};
  // The colour dialog; tests put their own.
  TColorChooser ChooseColor;
  // The file chooser of Load (empty when cancelled); tests put their own.
  std::function<QString()> ChooseLoadFile;

  void DrawClassColorTable();
  // A click on the grid at the world point.
  void ClickAt(double x, double y);
  void SelectPivotClick(int Pivot);
  void SetColorsClick();
  void StandardColorsClick();
  void UndoClick();
  void LoadFrom(const QString &FName);
  void SaveTo(const QString &FName);
  void SButLoadClick();
  void SButSaveClick();

  void done(int Result) override;

 protected:
  void showEvent(QShowEvent *event) override;

 private:
  QWidget *BuildInterpolation();
  // Redraw, undo on, and the change announced (bit 2).
  void Changed(bool Announce);
};
