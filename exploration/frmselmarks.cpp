// The symbol picker dialog.
#include "exploration/frmselmarks.h"

#include "charts/deridi.h"
#include "exploration/symbolgrid.h"

#include <QVBoxLayout>

namespace {

constexpr TColor FrameGrey = 0x808080;

}  // namespace

TFrmSelMarks::TFrmSelMarks(QWidget *parent) : TSmallDialog(parent) {
  setObjectName(QStringLiteral("FrmSelMarks"));
  setWindowTitle(QStringLiteral("BF_Select a Symbol"));
  auto *layout = new QVBoxLayout(this);
  DEridi1 = new TDEridi(this);
  DEridi1->setObjectName(QStringLiteral("DEridi1"));
  // The 2 extra pixels are the margins of 1 set below on either side, which leaves 26 pixels for
  // each column and row.
  DEridi1->setFixedSize(SymbolGridColumns * 26 + 2, SymbolGridRows * 26 + 2);
  DEridi1->SetMarginLeft(1);
  DEridi1->SetMarginRight(1);
  DEridi1->SetMarginTop(1);
  DEridi1->SetMarginBottom(1);
  DEridi1->ScalePropsX(1)->SetVisible(false);
  DEridi1->ScalePropsY(1)->SetVisible(false);
  DEridi1->SetGridStyle(gsNone);
  DEridi1->SetChartColor(0xFFFFFF);
  DEridi1->SetChartFrameColor(FrameGrey);
  DEridi1->SetMouseAction(maNone);
  // M2R turns the pixel position into chart coordinates, the form in which PickAt looks up the
  // cell.
  DEridi1->OnMouseUp = [this](QObject *, Qt::MouseButton Button, Qt::KeyboardModifiers, int X,
                              int Y) {
    if (Button != Qt::LeftButton) return;
    double x = 0, y = 0;
    DEridi1->M2R(1, X, Y, x, y);
    PickAt(x, y);
  };
  // OnDblClick passes no position, so each press is remembered here for it.
  DEridi1->OnMouseDown = [this](QObject *, Qt::MouseButton, Qt::KeyboardModifiers, int X, int Y) {
    FPressX = X;
    FPressY = Y;
  };
  // A double click picks and closes in one go. When it falls outside the cells, PickAt changes
  // nothing and the dialog is accepted with the previous choice.
  DEridi1->OnDblClick = [this](QObject *) {
    double x = 0, y = 0;
    DEridi1->M2R(1, FPressX, FPressY, x, y);
    PickAt(x, y);
    accept();
  };
  layout->addWidget(DEridi1);
  AddOKButton(this, QStringLiteral("OK"));
  AddHelpButton(this, [this] { return HelpContext; });
}

void TFrmSelMarks::DrawSymbolGrid() {
  ::DrawSymbolGrid(*DEridi1, FMarkerType);
}

void TFrmSelMarks::PickAt(double x, double y) {
  const int cell = SymbolCellAt(x, y);
  if (cell < 0) return;
  FMarkerIx = cell;
  FMarkerType = SymbolOfCell(cell);
  DrawSymbolGrid();
}

void TFrmSelMarks::showEvent(QShowEvent *event) {
  TSmallDialog::showEvent(event);
  // Drawn at each showing, because SetMarkerType only stores the value and the caller sets it
  // after construction.
  DrawSymbolGrid();
}
