/*
 * Builds dialogs around numeric inputs that are public members, so that the asker can preset them
 * and read the result after the dialog closes. In TFrmNumIn and TFrm2NumIn the dialog is the event
 * filter of its own inputs: Enter first commits the typed text through TakeTypedNumber and closes
 * the dialog only if that succeeds. TFrmEdNum installs no such filter; it looks after the width
 * and focus of its single input instead.
 */
#include "shell/frmnumin.h"

#include "controls/numcommit.h"
#include "controls/numio.h"
#include "controls/numio2.h"

#include <QKeyEvent>
#include <QVBoxLayout>

#include <algorithm>

namespace {

// Just below the largest finite double, about 1.797e308, so practically every finite number is
// accepted.
constexpr double HugeValue = 1.7e308;
// Keeps the upper limit usable when the value is small, zero or negative, where doubling it would
// give too low a limit.
constexpr double MinUpperLimit = 10;

TNumIO2 *NewNumIO2(QWidget *Owner, const char *Name, const QString &Text) {
  auto *n = new TNumIO2(Owner);
  n->setObjectName(QLatin1String(Name));
  n->SetRangeHigh(100);
  // The range follows the value at each visit: it colours a far number, it does not limit it.
  n->SetLimitOnCommit(false);
  n->SetText(Text);
  n->setFixedHeight(24);
  return n;
}

}  // namespace

TFrmNumIn::TFrmNumIn(QWidget *parent) : TSmallDialog(parent) {
  TakeHelpFromAsker();
  setObjectName(QStringLiteral("FrmNumIn"));
  setWindowTitle(QStringLiteral("Enter Numeric Value"));
  auto *layout = new QVBoxLayout(this);
  NumIO1 = new TNumIO(this);
  NumIO1->setObjectName(QStringLiteral("NumIO1"));
  NumIO1->SetInputFormat(itDynamic);
  NumIO1->SetRangeLow(-HugeValue);
  NumIO1->SetRangeHigh(HugeValue);
  NumIO1->setText(QStringLiteral("0"));
  // The filter sees Enter before the input does.
  NumIO1->installEventFilter(this);
  layout->addWidget(NumIO1);
  AddOKButton(this, QStringLiteral("OK"));
  ShowCaptionInside();
  Translate();
}

void TFrmNumIn::showEvent(QShowEvent *event) {
  TSmallDialog::showEvent(event);
  NumIO1->selectAll();
  NumIO1->setFocus();
}

bool TFrmNumIn::eventFilter(QObject *watched, QEvent *event) {
  if (watched == NumIO1 && IsEnterKey(event)) {
    // Enter is consumed even when the text is not taken; the dialog then stays open for a
    // correction.
    if (TakeTypedNumber(NumIO1)) accept();
    return true;
  }
  return TSmallDialog::eventFilter(watched, event);
}

TFrm2NumIn::TFrm2NumIn(QWidget *parent) : TSmallDialog(parent) {
  TakeHelpFromAsker();
  setObjectName(QStringLiteral("Frm2NumIn"));
  setWindowTitle(QStringLiteral("BF_Enter parameters"));
  auto *layout = new QVBoxLayout(this);
  NIO1 = NewNumIO2(this, "NIO1", QStringLiteral("50"));
  NIO2 = NewNumIO2(this, "NIO2", QStringLiteral("50"));
  for (TNumIO2 *n : {NIO1, NIO2}) {
    n->setFocusPolicy(Qt::StrongFocus);
    n->installEventFilter(this);
    layout->addWidget(n);
  }
  AddOKButton(this, QStringLiteral("BF_accept changes"));
  AddHelpButton(this, [this] { return HelpTopicID; });
  ShowCaptionInside();
  Translate();
}

void TFrm2NumIn::showEvent(QShowEvent *event) {
  TSmallDialog::showEvent(event);
  NIO1->SelectAll();
  NIO1->setFocus();
}

bool TFrm2NumIn::eventFilter(QObject *watched, QEvent *event) {
  // Null for other watched objects, whose events go straight to the base class.
  auto *input = watched == NIO1 ? NIO1 : watched == NIO2 ? NIO2 : nullptr;
  if (input && event->type() == QEvent::FocusIn) {
    input->SelectAll();
    // A value of 50 gives a limit of 100, and 3 gives 10 rather than 6. The focus event is not
    // consumed, so the input still handles it.
    input->SetRangeHigh(std::max(2 * input->Value(), MinUpperLimit));
  }
  if (input && IsEnterKey(event)) {
    if (TakeTypedNumber(input)) accept();
    return true;
  }
  return TSmallDialog::eventFilter(watched, event);
}

TFrmEdNum::TFrmEdNum(QWidget *parent) : TSmallDialog(parent) {
  TakeHelpFromAsker();
  setObjectName(QStringLiteral("FrmEdNum"));
  auto *layout = new QVBoxLayout(this);
  NIOInput = NewNumIO2(this, "NIOInput", QStringLiteral("0"));
  NIOInput->setFocusPolicy(Qt::StrongFocus);
  layout->addWidget(NIOInput, 0, Qt::AlignLeft);
  AddOKButton(this, QStringLiteral("save and exit"));
  ShowCaptionInside();
}

void TFrmEdNum::showEvent(QShowEvent *event) {
  TSmallDialog::showEvent(event);
  // Replaces the width from an earlier resize: a window 200 pixels wide gives 160 here and 179 in
  // resizeEvent. The lower bound of 1 keeps a very narrow window from producing a zero or negative
  // width.
  NIOInput->setFixedWidth(std::max(width() - 40, 1));
  NIOInput->SelectAll();
}

void TFrmEdNum::resizeEvent(QResizeEvent *event) {
  TSmallDialog::resizeEvent(event);
  NIOInput->setFixedWidth(std::max(width() - 21, 1));
}

bool TFrmEdNum::event(QEvent *event) {
  // Applies at each activation, so the input regains the focus when the user returns from another
  // window.
  if (event->type() == QEvent::WindowActivate) NIOInput->setFocus();
  return TSmallDialog::event(event);
}
