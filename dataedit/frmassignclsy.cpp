// The class-symbol dialog.
#include "dataedit/frmassignclsy.h"

#include "charts/deridi.h"
#include "dataedit/classcolors.h"
#include "dataedit/frmparts.h"
#include "shell/broadcast.h"
#include "shell/helptopics.h"
#include "shell/windowregistry.h"

#include <QDialog>
#include <QHBoxLayout>
#include <QToolButton>
#include <QVBoxLayout>

#include <cmath>
#include <memory>

namespace {

// Shows the plot symbols of the 128 classes as a grid of 16 by 8 tiles and lets the user change
// them. Edits go straight into the shared ClassSymbols; showEvent first copies it to SyBak, the
// state that Undo and a close without OK return to. A click is turned from pixels into world
// coordinates, then into a class, whose symbol a modal picker may replace. The edit handlers
// redraw the grid and broadcast bcClasses to the other forms.
constexpr TColor Highlight = 12628096, Normal = 12972031, Grey = 0x808080, Black = 0;

}  // namespace

TFrmAssignClSy::TFrmAssignClSy(QWidget *parent) : TSmallDialog(parent) {
  setObjectName(QStringLiteral("FrmAssignClSy"));
  setWindowTitle(QStringLiteral("BF_Assignment of Class Symbols"));
  auto *layout = new QVBoxLayout(this);
  auto *tools = new QHBoxLayout;
  QToolButton *ok = NewToolButton(this, "SBOK", "OK", "BF_take over symbol assignment");
  QToolButton *help = NewToolButton(this, "SBHelp", "?", "BF_Help");
  QToolButton *standard = NewToolButton(this, "SButStandardSy", "BF_Standard Symbols", "");
  SButOops = NewToolButton(this, "SButOops", "BF_Undo", "BF_undo any changes");
  SButOops->setEnabled(false);
  for (QToolButton *b : {ok, help, standard, SButOops}) tools->addWidget(b);
  tools->addStretch();
  layout->addLayout(tools);
  RCSy = new TDEridi(this);
  RCSy->setObjectName(QStringLiteral("RCSy"));
  RCSy->setMinimumSize(16 * 46, 8 * 46);
  RCSy->ScalePropsX(1)->SetVisible(false);
  RCSy->ScalePropsY(1)->SetVisible(false);
  RCSy->SetGridStyle(gsNone);
  RCSy->SetMouseAction(maNone);
  RCSy->OnMouseUp = [this](QObject *, Qt::MouseButton Button, Qt::KeyboardModifiers, int X, int Y) {
    if (Button != Qt::LeftButton) return;
    double x = 0, y = 0;
    RCSy->M2R(1, X, Y, x, y);
    ClickAt(x, y);
  };
  layout->addWidget(RCSy, 1);
  connect(ok, &QToolButton::clicked, this, &QDialog::accept);
  connect(help, &QToolButton::clicked, this,
          [] { ShowHelpTopic(QStringLiteral("assign_classsymbols")); });
  connect(standard, &QToolButton::clicked, this, &TFrmAssignClSy::SButStandardSyClick);
  connect(SButOops, &QToolButton::clicked, this, &TFrmAssignClSy::SButOopsClick);
  Translate();
}

void TFrmAssignClSy::showEvent(QShowEvent *event) {
  FSelSy = -1;
  // Taken anew at each showing, so Undo goes back to this showing and not to the creation of the
  // dialog.
  SyBak = ClassSymbols;
  DrawSymbols();
  TSmallDialog::showEvent(event);
}

void TFrmAssignClSy::DrawSymbols() {
  RCSy->SetSuppressPaint(true);
  // The y limits run from 7.8 down to -0.5, which puts row 0 at the top. The halves around the
  // whole numbers make tile centres fall on integer coordinates.
  RCSy->SetRange(1, -0.5, 7.8, 15.5, -0.5);
  RCSy->ClearGraf();
  RCSy->SetTextAlignment(taCenter);
  for (int i = 0; i < 128; ++i) {
    // Both operations are integer ones: class 37 lands in column 5, row 2.
    const double x = i % 16, y = i / 16;
    RCSy->SetDataColor(Grey);
    RCSy->SetFillColor(i == FSelSy ? Highlight : Normal);
    RCSy->RectangleRelPix(x, y, 12, 10);
    RCSy->SetDataColor(Black);
    RCSy->MarkAt(x, y, ClassSymbols[size_t(i)]);
    RCSy->Text(x, y, 8, QString::number(i), 0, 19, taCenter);
  }
  RCSy->SetSuppressPaint(false);
  RCSy->ShowGraf();
}

void TFrmAssignClSy::ClickAt(double x, double y) {
  const int cls = ClassTileAt(x, y);
  FSelSy = cls;
  DrawSymbols();
  // The picker is created by its registered name and exchanges values through properties, so its
  // header isn't needed here. The unique_ptr deletes it when the click has been handled.
  std::unique_ptr<QObject> form(NewRegisteredForm(QStringLiteral("TFrmSelMarks")));
  if (auto *picker = qobject_cast<QDialog *>(form.get())) {
    picker->setProperty("MarkerIx", cls);
    picker->setProperty("MarkerType", int(ClassSymbols[size_t(cls)]));
    picker->setProperty("HelpContext", QStringLiteral("assign_classsymbols"));
    const QRect chart = RCSy->geometry();
    // Places the picker near the clicked tile. With a chart 736 by 368 pixels in size, class 37
    // gives 5 * 736 / 16 + 30 = 260 to the right and 2 * 368 / 8 + 30 = 122 down from the dialog's
    // corner.
    picker->move(geometry().left() + int(std::nearbyint((cls % 16) * chart.width() / 16.0)) + 30,
                 geometry().top() + int(std::nearbyint((cls / 16) * chart.height() / 8.0)) + 30);
    if (picker->exec() == QDialog::Accepted) {
      ClassSymbols[size_t(cls)] = uint8_t(picker->property("MarkerType").toInt());
      SButOops->setEnabled(true);
    }
    // Runs after a cancelled pick too, as the highlight has to go either way.
    FSelSy = -1;
    DrawSymbols();
    BroadcastToForms(this, bcClasses, 0);
  }
}

// SyBak stays untouched, so Undo can take back the standard symbols as well.
void TFrmAssignClSy::SButStandardSyClick() {
  InitClassSymbols();
  SButOops->setEnabled(true);
  DrawSymbols();
  BroadcastToForms(this, bcClasses, 0);
}

// Undoes the changes since the dialog was shown in one step, not just the last one.
void TFrmAssignClSy::SButOopsClick() {
  ClassSymbols = SyBak;
  SButOops->setEnabled(false);
  DrawSymbols();
  BroadcastToForms(this, bcClasses, 0);
}

// OK, Cancel, Escape and closing the window end up here, so one test covers them. The symbols are
// back before the base class ends the dialog and exec returns to its caller.
void TFrmAssignClSy::done(int Result) {
  if (Result != QDialog::Accepted) ClassSymbols = SyBak;
  TSmallDialog::done(Result);
}
