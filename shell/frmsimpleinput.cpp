/*
 * Builds three small input dialogs on TSmallDialog, whose callers read the result from the public
 * control after the dialog is accepted. The constructors depend on an order: the box layout comes
 * first, then AddOKButton, which appends the bottom row, then AddHelpButton, which looks for that
 * row as the last layout item. ShowCaptionInside inserts at the top and so leaves the row last.
 */
#include "shell/frmsimpleinput.h"

#include "controls/minical.h"

#include <QKeyEvent>
#include <QLineEdit>
#include <QListWidget>
#include <QPointer>
#include <QVBoxLayout>

TFrmEdString::TFrmEdString(QWidget *parent) : TSmallDialog(parent) {
  TakeHelpFromAsker();
  setObjectName(QStringLiteral("FrmEdString"));
  auto *layout = new QVBoxLayout(this);
  Edit = new QLineEdit(this);
  Edit->setObjectName(QStringLiteral("Edit"));
  Edit->installEventFilter(this);
  layout->addWidget(Edit);
  AddOKButton(this, QStringLiteral("save and exit"));
  AddHelpButton(this, [this] { return HelpContext; });
  ShowCaptionInside();
  resize(360, sizeHint().height());
}

// Focus returns to the line at each activation, but the text is selected only on showing, so
// switching windows does not select half-typed text again.
bool TFrmEdString::event(QEvent *event) {
  if (event->type() == QEvent::WindowActivate) Edit->setFocus();
  // The text it proposes is selected, so that what the user types replaces it.
  if (event->type() == QEvent::Show) Edit->selectAll();
  return TSmallDialog::event(event);
}

bool TFrmEdString::eventFilter(QObject *watched, QEvent *event) {
  if (watched == Edit && IsEnterKey(event)) {
    accept();
    return true;
  }
  // Handled before the base filter, which would let Escape through only under the CloseOnEscape
  // rule.
  if (watched == Edit && event->type() == QEvent::KeyPress &&
      static_cast<QKeyEvent *>(event)->key() == Qt::Key_Escape) {
    reject();
    return true;
  }
  return TSmallDialog::eventFilter(watched, event);
}

TFrmCheckLB::TFrmCheckLB(QWidget *parent) : TSmallDialog(parent) {
  TakeHelpFromAsker();
  setObjectName(QStringLiteral("FrmCheckLB"));
  auto *layout = new QVBoxLayout(this);
  CLB = new QListWidget(this);
  CLB->setObjectName(QStringLiteral("CLB"));
  layout->addWidget(CLB, 1);
  AddOKButton(this, QStringLiteral("OK"));
  AddHelpButton(this, [this] { return HelpContext; });
  ShowCaptionInside();
}

void TFrmCheckLB::AddEntry(const QString &Text, bool Checked) {
  // Giving the list as parent appends the item and makes the list its owner.
  auto *item = new QListWidgetItem(Text, CLB);
  item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
  item->setCheckState(Checked ? Qt::Checked : Qt::Unchecked);
}

bool TFrmCheckLB::Checked(int Index) const {
  const QListWidgetItem *item = CLB->item(Index);
  // item() gives null for an index outside the list, which counts as not ticked.
  return item && item->checkState() == Qt::Checked;
}

TFrmCalendar::TFrmCalendar(QWidget *parent) : TSmallDialog(parent) {
  setObjectName(QStringLiteral("FrmCalendar"));
  setWindowTitle(QStringLiteral("BF_Calendar"));
  auto *layout = new QVBoxLayout(this);
  AuxCalendar = new TMiniCal(this);
  AuxCalendar->setObjectName(QStringLiteral("AuxCalendar"));
  AuxCalendar->setMinimumSize(280, 180);
  AuxCalendar->OnDblClick = [this](QObject *) { accept(); };
  layout->addWidget(AuxCalendar, 1);
  AddOKButton(this, QStringLiteral("OK"));
  AddHelpButton(this, [] { return QStringLiteral("input_calendar"); });
  Translate();
}

TFrmCalendar &FrmCalendar() {
  // The guarded pointer turns null if the dialog is deleted elsewhere, and the next call then
  // builds a new one.
  static QPointer<TFrmCalendar> calendar;
  if (!calendar) calendar = new TFrmCalendar;
  return *calendar;
}
