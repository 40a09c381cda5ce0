// The main window's nine chart-window slots and the arrangement of its desktop (Tile, Cascade).
#include "shell/frmvarelo.h"

#include "controls/messagedialog.h"
#include "controls/translator.h"
#include "shell/broadcast.h"
#include "shell/chartblocks.h"
#include "shell/commdata.h"
#include "shell/frmdataedit.h"
#include "shell/frmwindowcalls.h"
#include "shell/launchers.h"
#include "shell/windowregistry.h"

#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenuBar>
#include <QStatusBar>
#include <QToolBar>

#include <cmath>

namespace {

constexpr int ChartSlots = 9;

// The frame of a window on the desktop; nullptr for a free window.
QMdiSubWindow *DesktopFrame(QObject *form) {
  // An empty slot may be passed in: the cast of a null pointer gives null, and so does the
  // function.
  auto *widget = qobject_cast<QWidget *>(form);
  return widget ? qobject_cast<QMdiSubWindow *>(widget->parentWidget()) : nullptr;
}

int MatrixWindowWidth() {
  return TMatrixWindowCalls(GlobalForm(MatrixWindowClass)).Width();
}

// Slots count from 1, which leaves 0 free to mean that all nine are taken.
int FirstFreeSlot() {
  for (int i = 1; i <= ChartSlots; ++i)
    if (!ChartWindow(i)) return i;
  return 0;
}

}  // namespace

int PlotsPerColumn(int Available, int WinHeight) {
  if (WinHeight <= 0) return 1;
  // Halves go to the even neighbour (the default rounding mode).
  const int c = int(std::nearbyint(double(Available - 5) / WinHeight));
  // ArrangeWindows divides by this result, so it must not be 0. An Available of 755 with windows
  // 300 high gives 2.5 and thus 2; 1055 gives 3.5 and thus 4.
  return std::clamp(c, 1, 4);
}

int TFrmVarelo::AvailableHeight() const {
  return height() - menuBar()->height() - PnlShortCuts->height() - statusBar()->height();
}

// Idx 0 asks for the first free slot, 1 to 9 for that very slot; one that is open already is
// returned untouched. The result is the slot in use, or 0 when no window was made.
int TFrmVarelo::CreateNewChart(int Idx) {
  if (Idx < 0 || Idx > ChartSlots) return 0;
  if (Idx > 0 && ChartWindow(Idx)) return Idx;
  const int slot = Idx > 0 ? Idx : FirstFreeSlot();
  if (slot == 0) return 0;
  QObject *form = nullptr;
  try {
    form = NewRegisteredForm(PlotWindowClass);
  } catch (const std::exception &e) {
    ShowWindowNotOpened(PlotWindowClass, e);
    return 0;
  }
  auto *widget = qobject_cast<QWidget *>(form);
  if (!widget) {
    delete form;
    return 0;
  }
  SetChartWindow(slot, form);
  TPlotWindowCalls plot(form);
  plot.SetPlotID(slot);
  plot.SetPlotParamsFromReg();
  QMdiSubWindow *frame = NewDesktopFrame(widget);
  // Each slot sits 20 pixels further right and down, starting beside the matrix window: slot 3 is
  // shifted by 40 both ways.
  frame->setGeometry((slot - 1) * 20 + MatrixWindowWidth(), (slot - 1) * 20, DefWinWidth,
                     DefWinHeight);
  plot.SetPlotDefaults();
  if (plot.KindOfDisp() == kdNProbPlt) plot.SelectRectWithMouse();
  plot.ZoomTo11();
  frame->show();
  plot.SetAllowOnActivate(true);
  plot.FormActivate();
  return slot;
}

void TFrmVarelo::OpenChartWindowsFromBlocks(
    const std::array<TIdtChartBlock, IdtChartSlots + 1> &Blocks) {
  const TChartBlockCodec &codec = ChartBlockCodec();
  // Tested before anything is closed, so the open charts survive when the blocks could not be
  // restored anyway.
  if (!codec.Restore || !WindowClassRegistered(PlotWindowClass)) return;
  for (int k = 1; k <= ChartSlots; ++k) {
    QObject *old = ChartWindow(k);
    // The slot is emptied before its window is deleted, so a lookup during the destruction finds
    // no dying form. Deleting the frame takes the form inside it along, and for an empty slot the
    // delete gets a null pointer and does nothing.
    SetChartWindow(k, nullptr);
    if (QMdiSubWindow *frame = DesktopFrame(old))
      delete frame;
    else
      delete old;
  }
  for (int k = 1; k <= ChartSlots; ++k) {
    const TIdtChartBlock &block = Blocks[k];
    if (!block.Used) continue;
    QObject *form = nullptr;
    try {
      form = NewRegisteredForm(PlotWindowClass);
    } catch (const std::exception &e) {
      ShowWindowNotOpened(PlotWindowClass, e);
      // Ends the whole restore: charts built so far stay, later slots remain empty because the
      // loop above cleared them.
      return;
    }
    auto *widget = qobject_cast<QWidget *>(form);
    if (!widget) {
      delete form;
      return;
    }
    SetChartWindow(k, form);
    TPlotWindowCalls plot(form);
    plot.SetPlotID(k);
    QMdiSubWindow *frame = NewDesktopFrame(widget);
    // A block without a positive width or height gets the default for that measure alone.
    frame->setGeometry(block.Left, block.Top, block.Width > 0 ? block.Width : DefWinWidth,
                       block.Height > 0 ? block.Height : DefWinHeight);
    codec.Restore(form, block);
    frame->show();
    plot.SetAllowOnActivate(true);
    plot.FormActivate();
  }
}

void TFrmVarelo::SBNewPlotWinClick() {
  // A window that could not be built has said so already.
  if (CreateNewChart(0) == 0 && FirstFreeSlot() == 0)
    MsgDialog(Translator->Translate(QStringLiteral("MSG_max_charts"), {QStringLiteral("9")}),
              mtError, {mbOK}, 0);
}

void TFrmVarelo::Tile1Click() {
  ArrangeWindows();
}

void TFrmVarelo::ArrangeWindows() {
  const int available = AvailableHeight();
  const int perColumn = PlotsPerColumn(available, DefWinHeight);
  QObject *matrix = GlobalForm(MatrixWindowClass);
  if (QMdiSubWindow *frame = DesktopFrame(matrix)) {
    frame->showNormal();
    frame->setGeometry(0, 0, TMatrixWindowCalls(matrix).MinWidth(), available - 39);
  }
  for (QObject *form :
       {static_cast<QObject *>(FrmDataEdit), GlobalForm("TFrmAuxmats"), GlobalForm("TFrmProtoc")})
    if (QMdiSubWindow *frame = DesktopFrame(form)) frame->showMinimized();
  // Read after the matrix window has been resized, so that the charts start at its new right edge.
  const int left = MatrixWindowWidth();
  int k = 0;
  for (int i = 1; i <= ChartSlots; ++i) {
    QMdiSubWindow *frame = DesktopFrame(ChartWindow(i));
    if (!frame || frame->isMinimized()) continue;
    // Fills column by column: with three per column, k = 4 lands in column 1, row 1, counted from
    // 0. Since k counts just the windows placed, closed or minimized charts leave no gap.
    frame->setGeometry(k / perColumn * DefWinWidth + left, k % perColumn * DefWinHeight,
                       DefWinWidth, DefWinHeight);
    ++k;
  }
}

void TFrmVarelo::PlaceMatrixWindow() {
  QObject *matrix = GlobalForm(MatrixWindowClass);
  if (auto *widget = qobject_cast<QWidget *>(matrix)) {
    // A free window has no frame and is placed itself.
    QWidget *frame = DesktopFrame(matrix) ? DesktopFrame(matrix) : widget;
    frame->setGeometry(0, 0, 281, AvailableHeight() - 39);
  }
}

void TFrmVarelo::Cascade1Click() {
  // Has to come before the width is read, since it resizes the matrix window.
  PlaceMatrixWindow();
  const int left = MatrixWindowWidth();
  int k = 0;
  for (int i = 1; i <= ChartSlots; ++i) {
    auto *widget = qobject_cast<QWidget *>(ChartWindow(i));
    if (!widget) continue;
    QWidget *frame = DesktopFrame(widget) ? DesktopFrame(widget) : widget;
    frame->setGeometry(left + 22 * k, 22 * k, DefWinWidth, DefWinHeight);
    // Focus moves along in slot order, so the last open chart is the one asked for it last.
    widget->setFocus();
    ++k;
  }
}
