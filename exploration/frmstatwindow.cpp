// The frame and helpers of the exploration windows built on TFrmStatWindow.
#include "exploration/frmstatwindow.h"

#include "controls/messagedialog.h"
#include "controls/numio2.h"
#include "controls/numlab.h"
#include "controls/translator.h"
#include "foundation/formatting.h"
#include "shell/currentdataset.h"
#include "shell/frmhtmlview.h"
#include "shell/frmselvar.h"
#include "shell/frmvarelo.h"
#include "shell/frmwindowframe.h"
#include "shell/helptopics.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QTextBrowser>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>

// Builds the common skeleton of the exploration windows and the controls that fill it. The
// constructor lays out a top row and an empty body, then registers the window for broadcasts and
// wraps it in the window frame; a derived class fills the two layouts and may override
// DataChanged. Texts run through Tr, which falls back on the bare key while no translator exists.
// The free builders give number fields and labels their name, format and range, and
// PlaceStatWindow centres a finished window on the desktop.
TFrmStatWindow::TFrmStatWindow(const QString &ClassName, const QString &ListCaption,
                               const QString &HelpTopic, QWidget *parent)
    : QWidget(parent) {
  setObjectName(ClassName);
  auto *layout = new QVBoxLayout(this);
  FTop = new QHBoxLayout;
  // The leading stretch pushes the help button and toggle to the right edge. A control that is to
  // stand left of them has to be inserted by index, because addWidget appends after the toggle.
  FTop->addStretch(1);
  SBHelp = new QToolButton(this);
  SBHelp->setObjectName(QStringLiteral("SBHelp"));
  SBHelp->setText(QStringLiteral("?"));
  SBHelp->setToolTip(QStringLiteral("BF_Help"));
  // The topic is captured by value, since the reference parameter is gone by the time of a click.
  connect(SBHelp, &QToolButton::clicked, this, [HelpTopic] { ShowHelpTopic(HelpTopic); });
  FTop->addWidget(SBHelp);
  OOButMDI = NewMDIToggle(this);
  FTop->addWidget(OOButMDI);
  layout->addLayout(FTop);
  FBody = new QVBoxLayout;
  layout->addLayout(FBody, 1);
  SetBroadcastForm(this);
  InstallWindowFrame(this, ClassName, ListCaption, fcFree);
}

// With NewData 1 DataChanged is not called, so an override need not cope with a replaced data set.
void TFrmStatWindow::BroadcastReceived(int ChangeBits, int NewData) {
  if (NewData == 1)
    CloseFramedWindow(this);
  else
    DataChanged(ChangeBits);
}

// Without a translator Params are dropped and the key comes back as it stands.
QString TFrmStatWindow::Tr(const QString &Key, const QStringList &Params) {
  return Translator ? Translator->Translate(Key, Params) : Key;
}

// The lambda captures nothing, as Tr is static, so the returned function may outlive the window.
TTextTr TFrmStatWindow::Translation() {
  return [](const QString &Key, const QStringList &Params) { return Tr(Key, Params); };
}

void TFrmStatWindow::ShowError(const QString &Key, const QStringList &Params) {
  MsgDialog(Tr(Key, Params), mtError, {mbOK}, 0);
}

// An accepted dialog without a selected column also gives 0, so callers need to test for only one
// value.
int TFrmStatWindow::ChooseColumn(const QString &CaptionKey, int Current) {
  QApplication::setOverrideCursor(Qt::WaitCursor);
  QApplication::processEvents();
  TFrmSelVar *dialog = FrmSelVar();
  dialog->HelpTopic = QStringLiteral("selecting_variables_and_objects");
  dialog->InitSelVar(&CurrentDataTable(), false, Tr(CaptionKey));
  dialog->PrepareSelectVars(Current);
  // The wait cursor covers the preparation only; left on, it would stay over the dialog during
  // exec.
  QApplication::restoreOverrideCursor();
  if (dialog->exec() != QDialog::Accepted || dialog->SelColCount() < 1) return 0;
  return dialog->GetSelCol(1);
}

QTextBrowser *TFrmStatWindow::NewResultView(const char *Name, const QString &Background) {
  auto *view = new THtmlView(this);
  view->setObjectName(QLatin1String(Name));
  view->setReadOnly(true);
  // Qt applies a default style sheet to HTML set afterwards, so it is in place before the view is
  // handed out.
  view->document()->setDefaultStyleSheet(
      QStringLiteral("body { margin: 0; border: 0; padding: 4px; background-color: %1; "
                     "font-family: Arial; font-size: 10pt; color: black; } "
                     "table { border-collapse: collapse; }")
          .arg(Background));
  view->setStyleSheet(QStringLiteral("QTextBrowser { background-color: %1; }").arg(Background));
  return view;
}

void PlaceStatWindow(QWidget *Form) {
  if (!FrmVarelo) return;
  AttachFormToDesktop(Form, true);
  if (QWidget *frame = OuterFrame(Form); frame && frame->parentWidget()) {
    // The room is negative when the frame is larger than its parent: 1000 wide against 1200 gives
    // -200, and the limit of 0 below keeps the upper left corner in sight. A frame of 600 lands at
    // 200.
    const QSize room = frame->parentWidget()->size() - frame->size();
    frame->move(std::max(0, room.width() / 2), std::max(0, room.height() / 2));
  }
}

namespace {

TNumIO2 *NewRangeNumIO2(QWidget *Parent, const char *Name, TInFormat Format, double Low,
                        double High, int Decimals) {
  auto *input = new TNumIO2(Parent);
  input->setObjectName(QLatin1String(Name));
  input->SetInputFormat(Format);
  input->SetFixPointDecPlaces(Decimals);
  input->SetRangeLow(Low);
  input->SetRangeHigh(High);
  return input;
}

}  // namespace

TNumIO2 *NewNumIO2(QWidget *Parent, const char *Name, int Format, double Low, double High,
                   double Value, int Decimals) {
  TNumIO2 *input = NewRangeNumIO2(Parent, Name, TInFormat(Format), Low, High, Decimals);
  // The value follows the range, so the field already has its final limits when it arrives.
  input->SetValue(Value);
  input->SetLeftSpace(0);
  input->setMinimumWidth(80);
  input->setFixedHeight(24);
  return input;
}

TNumIO2 *NewStepNumIO2(QWidget *Parent, const char *Name, TInFormat Format, double Low,
                       double High, double Step) {
  TNumIO2 *input = NewRangeNumIO2(Parent, Name, Format, Low, High, 2);
  input->SetButVisible(true);
  input->SetButIncrem(Step);
  return input;
}

// A leading BF_ is cut off before the translation, so "BF_Mean" is looked up as "Mean". The label
// starts empty, until a caller sets a value.
TNumLab *NewNumLab(QWidget *Parent, const char *Name, const QString &LeftText, int Decimals) {
  auto *label = new TNumLab(Parent);
  label->setObjectName(QLatin1String(Name));
  label->SetDisplayType(dtFixP);
  label->SetPrecision(Decimals);
  // The label's texts are not reached by the window's translation.
  label->SetLeftText(
      TFrmStatWindow::Tr(LeftText.startsWith(QLatin1String("BF_")) ? LeftText.mid(3) : LeftText));
  label->SetLeftSpace(LeftText.isEmpty() ? 0 : 150);
  label->SetLabelWidth(88);
  label->SetEmpty(true);
  label->setFixedHeight(22);
  return label;
}

void ShowResult(TNumLab *Label, double Value, int Decimals) {
  // The report's own formatting decides: an E in its text means that Decimals places do not suit
  // the value, and the label changes to exponent form too.
  const bool fixed = !ReportNumber(Value, Decimals).contains(u'E');
  Label->SetDisplayType(fixed ? dtFixP : dtExp);
  Label->SetPrecision(fixed ? Decimals : ReportDigits);
  Label->SetValue(Value);
}

QToolButton *NewToolButton(QWidget *Parent, const char *Name, const QString &Text,
                           const QString &Hint) {
  auto *button = new QToolButton(Parent);
  button->setObjectName(QLatin1String(Name));
  button->setText(Text);
  button->setToolTip(Hint);
  return button;
}
