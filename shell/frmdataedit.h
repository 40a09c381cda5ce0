// The data editor window: the grid DContainer showing the current data set, the changes of the
// data set and of the grid turned into broadcasts, imputed cells in their own colours.
#pragma once

#include "foundation/basetypes.h"
#include "shell/broadcast.h"

#include <QWidget>

#include <memory>

class QToolButton;
class TNTabEd;
class TSingleShot;
struct TTableChange;

class TFrmDataEdit : public QWidget, public TBroadcastReceiver {
  Q_OBJECT

 public:
  explicit TFrmDataEdit(QWidget *parent = nullptr);
  ~TFrmDataEdit() override;

  TNTabEd *DContainer = nullptr;
  // The 500 ms debounce of value changes.
  std::unique_ptr<TSingleShot> UpdateTimer;
  QToolButton *OOButMDI = nullptr;
  QToolButton *SBHelp = nullptr;

  // A new data set is shown (ShowEditor); other changes repaint the grid.
  void BroadcastReceived(int ChangeBits, int NewData) override;
  // Caption, clipboard precision, mark colours, font, auto-advance, editing on; a minimised
  // window returns at its stored position in the normal state, a normal or maximised one keeps
  // its state; the window comes to the front.
  void ShowEditor();

 protected:
  // Closing minimises the window on the desktop and hides a free window; it lives on.
  void closeEvent(QCloseEvent *event) override;
  void keyPressEvent(QKeyEvent *event) override;
  void showEvent(QShowEvent *event) override;
  bool eventFilter(QObject *watched, QEvent *event) override;

 private:
  void FormCreate();
  // The marking and navigation panel of the data-editing folder, asked for when first shown;
  // the editor is widened to show it whole, as far as the desktop allows.
  void AddToolPanel();
  void WireGridEvents();
  void TranslatePopups();
  // The registry values "EditorFont", "AutoAdvance" and "EditorPos" (the last for a minimised
  // window only).
  void ReadEditorFont();
  void ReadAutoAdvance();
  void RestoreEditorPos(QWidget *window);
  // "AdjustEdiSize": right of the matrix window, filling the rest of the desktop.
  void PlaceBesideMatrixWindow(QWidget *window);
  // Row names at most 400 pixels, class numbers at most 42, data columns fitted to their content.
  void FitColumnWidths();
  void UpdateTimerTimer();
  // The current table's announcements, heard beside the grid: values debounced, setup and size
  // at once; a replacement of the whole data set is announced by whoever made it.
  void DataSetChanged(const TTableChange &Change);
  void DContainerChange();
  // Ctrl+C copies the selection, Ctrl+V extracts the numbers of the clipboard text into it.
  bool DContainerKeyPress(const QKeyEvent *event);
  // A left click on a row or column heading cycles the marks of all its cells.
  void DContainerMouseDown(const QMouseEvent *event);
  void DContainerBeforeRenderCell(int colix, int rowix, TColor &ColorText, TColor &ColorBakg);

  QWidget *FToolPanel = nullptr;
};

// The program's data editor while it exists.
inline TFrmDataEdit *FrmDataEdit = nullptr;

// Says beside Grid's in-place editor why its text Text (grid column ACol) was not taken: the
// handler of OnEditTextRefused of the grids that edit tables in place.
void ExplainRefusedCellText(const TNTabEd &Grid, int ACol, const QString &Text);

// What a paste into Grid could not place, as the lines of its message; empty when it placed all.
QString PasteReportText(const TNTabEd &Grid);
