// The formatted text export dialog.
#include "dataedit/frmtextexport.h"

#include "controls/messagedialog.h"
#include "controls/translator.h"
#include "dataedit/textexport.h"
#include "datatable/datatable.h"
#include "shell/currentdataset.h"
#include "shell/frmwindowframe.h"
#include "shell/helptopics.h"

#include <QDateTime>
#include <QFontDatabase>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QMouseEvent>
#include <QScrollBar>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// Lets the user choose columns of the data table, with a field width and a number of decimals for
// each, and writes them to a text file. PrepareColumns fills the list and sizes FieldW and DecP to
// match, so it has to run before the list can be used. After that, list row, FieldW and DecP share
// one index: the scroll bars overwrite all rows, a click on a line steps a single one. The OK
// button only accepts the dialog; the file is written by the separate call of ExportDataAsText.
QString Tr(const QString &key, const QStringList &params = {}) {
  return Translator ? Translator->Translate(key, params) : key;
}

// The spans of the list's headings in pixels.
constexpr int NameSpan = 155, WidthSpan = 70, DecimalsSpan = 70;

QToolButton *Button(QWidget *owner, const char *name, const char *text) {
  auto *b = new QToolButton(owner);
  b->setObjectName(QLatin1String(name));
  b->setText(QString::fromLatin1(text));
  b->setToolButtonStyle(Qt::ToolButtonTextOnly);
  return b;
}

QScrollBar *Bar(QWidget *owner, const char *name, int low, int high, int value) {
  auto *bar = new QScrollBar(Qt::Horizontal, owner);
  bar->setObjectName(QLatin1String(name));
  bar->setRange(low, high);
  // A page step of 1 makes a click beside the slider move the value as little as a click on an
  // arrow.
  bar->setPageStep(1);
  bar->setValue(value);
  bar->setMinimumWidth(110);
  return bar;
}

}  // namespace

// Both arrays start with two entries holding the same values as the scroll bars, 10 and 3, until
// PrepareColumns gives them one entry per column.
TFrmTextExport::TFrmTextExport(QWidget *parent) : QDialog(parent), FieldW(2, 10), DecP(2, 3) {
  setObjectName(QStringLiteral("FrmTextExport"));
  setWindowTitle(QStringLiteral("Export as formatted text file"));
  auto *layout = new QVBoxLayout(this);
  auto *heads = new QHBoxLayout;
  heads->setSpacing(0);
  const auto head = [&](const char *text, int width) {
    auto *l = new QLabel(QString::fromLatin1(text), this);
    l->setFixedWidth(width);
    l->setFrameStyle(QFrame::Panel | QFrame::Raised);
    heads->addWidget(l);
  };
  head("BF_Variable ID", NameSpan);
  head("BF_Fld.Wid.", WidthSpan);
  head("BF_Dec.Plc.", DecimalsSpan);
  heads->addStretch();
  layout->addLayout(heads);
  CBVars = new QListWidget(this);
  CBVars->setObjectName(QStringLiteral("CBVars"));
  CBVars->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
  // In a Qt item view the mouse events arrive at the viewport, not at the list itself, so the
  // filter has to sit there.
  CBVars->viewport()->installEventFilter(this);
  CBVars->setMinimumSize(NameSpan + WidthSpan + DecimalsSpan + 30, 260);
  layout->addWidget(CBVars, 1);
  auto *bars = new QHBoxLayout;
  NLabFWid = new QLabel(this);
  NLabFWid->setObjectName(QStringLiteral("NLabFWid"));
  NLabDecP = new QLabel(this);
  NLabDecP->setObjectName(QStringLiteral("NLabDecP"));
  SBarFWid = Bar(this, "SBarFWid", 4, 32, 10);
  SBarDecP = Bar(this, "SBarDecP", -2, 18, 3);
  bars->addWidget(new QLabel(QStringLiteral("BF_Field Width"), this));
  bars->addWidget(SBarFWid);
  bars->addWidget(NLabFWid);
  bars->addWidget(new QLabel(QStringLiteral("BF_Dec. Places"), this));
  bars->addWidget(SBarDecP);
  bars->addWidget(NLabDecP);
  layout->addLayout(bars);
  auto *buttons = new QHBoxLayout;
  QToolButton *all = Button(this, "SButSelAll", "BF_Select All");
  QToolButton *none = Button(this, "SButSelNone", "BF_Select None");
  QToolButton *invert = Button(this, "SButInvSel", "BF_Invert Selection");
  SButOK = Button(this, "SButOK", "OK");
  SButOK->setToolTip(QStringLiteral("BF_export the data"));
  SBHelp = Button(this, "SBHelp", "?");
  SBHelp->setToolTip(QStringLiteral("BF_Help"));
  for (QToolButton *b : {all, none, invert}) buttons->addWidget(b);
  buttons->addStretch();
  buttons->addWidget(SButOK);
  buttons->addWidget(SBHelp);
  layout->addLayout(buttons);
  connect(all, &QToolButton::clicked, this, [this] { SetAllChecks(1); });
  connect(none, &QToolButton::clicked, this, [this] { SetAllChecks(0); });
  connect(invert, &QToolButton::clicked, this, [this] { SetAllChecks(2); });
  connect(SButOK, &QToolButton::clicked, this, &QDialog::accept);
  connect(SBHelp, &QToolButton::clicked, this,
          [] { ShowHelpTopic(QStringLiteral("export_textfile")); });
  connect(SBarFWid, &QScrollBar::valueChanged, this, [this] { ScrollBarMoved(true); });
  connect(SBarDecP, &QScrollBar::valueChanged, this, [this] { ScrollBarMoved(false); });
  // The bars received their values before valueChanged was connected, so the labels must be filled
  // by hand this once.
  NLabFWid->setText(QString::number(SBarFWid->value()));
  NLabDecP->setText(QString::number(SBarDecP->value()));
  if (Translator) Translator->TranslateComponent(this);
  CloseOnEscapeKey(this);
}

void TFrmTextExport::showEvent(QShowEvent *event) {
  setWindowTitle(Tr(QStringLiteral("Exporting formatted text")));
  QDialog::showEvent(event);
}

// Starts afresh from the current data table: widths and decimals stepped for single columns are
// lost, and all ticks are removed. With 3 columns and the bars at 10 and 3, FieldW becomes 10, 10,
// 10 and DecP 3, 3, 3.
void TFrmTextExport::PrepareColumns() {
  const TDataTable &data = CurrentDataTable();
  const int n = data.NrOfColumns();
  FieldW.assign(size_t(n), SBarFWid->value());
  DecP.assign(size_t(n), SBarDecP->value());
  CBVars->clear();
  // Table columns count from 1, the arrays and list rows from 0, hence the c - 1.
  for (int c = 1; c <= n; ++c) {
    auto *item = new QListWidgetItem(
        Columndata(data.ColName(c), FieldW[size_t(c - 1)], DecP[size_t(c - 1)]), CBVars);
    item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
    // Qt draws a check box only for an item that has a check state, so it is set even for unticked
    // lines.
    item->setCheckState(Qt::Unchecked);
  }
}

bool TFrmTextExport::ExportDataAsText(const QString &FName, const QString &Shown) {
  TIntArray cols;
  // Collects the ticked rows as column numbers: ticks in rows 0 and 2 give 1 and 3. FieldW and
  // DecP are passed whole, with entries for unticked columns too.
  for (int i = 0; i < CBVars->count(); ++i)
    if (CBVars->item(i)->checkState() == Qt::Checked) cols.push_back(i + 1);
  QString error;
  // The leading :: picks the free function; without it the name would mean this method.
  if (::ExportDataAsText(CurrentDataTable(), FName, cols, FieldW, DecP,
                         QDateTime::currentDateTime(), error))
    return true;
  // Shown, if given, replaces the real file name in the message only.
  MsgDialog(Tr(QStringLiteral("MSG_fileaccess_error"), {Shown.isEmpty() ? FName : Shown, error}),
            mtError, {mbOK}, 0);
  return false;
}

void TFrmTextExport::RewriteLine(int Row) {
  QListWidgetItem *item = CBVars->item(Row);
  // ScrollBarMoved may come here before PrepareColumns, when the arrays have two entries but the
  // list has no lines; item is then null.
  if (!item || Row >= static_cast<int>(FieldW.size())) return;
  item->setText(
      Columndata(CurrentDataTable().ColName(Row + 1), FieldW[size_t(Row)], DecP[size_t(Row)]));
}

void TFrmTextExport::ClickLine(int Row, int X, bool Left) {
  // Row is -1 when the click fell below the last line.
  if (Row < 0 || Row >= static_cast<int>(FieldW.size())) return;
  // The spans of the headings decide what a click changes: X from 155 to 224 steps the field
  // width, 225 and above the decimals. The left button passes false to the step function, any
  // other button true.
  if (X >= NameSpan + WidthSpan)
    DecP[size_t(Row)] = StepDecimals(DecP[size_t(Row)], !Left);
  else if (X >= NameSpan)
    FieldW[size_t(Row)] = StepFieldWidth(FieldW[size_t(Row)], !Left);
  RewriteLine(Row);
}

void TFrmTextExport::SetAllChecks(int How) {
  for (int i = 0; i < CBVars->count(); ++i) {
    QListWidgetItem *item = CBVars->item(i);
    // How is 1 to tick all and 2 to invert each line; any other value, such as the 0 of the "none"
    // button, clears them.
    const bool on = How == 2 ? item->checkState() != Qt::Checked : How == 1;
    item->setCheckState(on ? Qt::Checked : Qt::Unchecked);
  }
}

// Only the array of the moved bar is overwritten, but in every row, so values stepped singly by
// clicks in that array are replaced.
void TFrmTextExport::ScrollBarMoved(bool width) {
  NLabFWid->setText(QString::number(SBarFWid->value()));
  NLabDecP->setText(QString::number(SBarDecP->value()));
  // Painting is held back during the loop so that the list is redrawn once and not for each line.
  CBVars->setUpdatesEnabled(false);
  for (size_t i = 0; i < FieldW.size(); ++i) {
    (width ? FieldW : DecP)[i] = (width ? SBarFWid : SBarDecP)->value();
    RewriteLine(static_cast<int>(i));
  }
  CBVars->setUpdatesEnabled(true);
}

bool TFrmTextExport::eventFilter(QObject *watched, QEvent *event) {
  if (watched == CBVars->viewport() && event->type() == QEvent::MouseButtonPress) {
    const auto *mouse = static_cast<QMouseEvent *>(event);
    const QPoint p = mouse->position().toPoint();
    // The check box keeps its own handling; clicks right of it step the numbers.
    if (p.x() >= NameSpan) {
      ClickLine(CBVars->indexAt(p).row(), p.x(), mouse->button() == Qt::LeftButton);
      // Returning true keeps the press from the list, so stepping a number neither selects the
      // line nor changes its tick.
      return true;
    }
  }
  return QDialog::eventFilter(watched, event);
}
