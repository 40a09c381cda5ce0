// The row editor of TReportListView: a modal form with one labelled field per column, built from
// the columns' edit formats.
#include "controls/reportlistview.h"

#include "controls/numio.h"

#include "foundation/scanning.h"

#include <QComboBox>
#include <QDateTimeEdit>
#include <QDialog>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace {

// The clean-up at the end of EditRowEntries finds the objects to delete by this text in their
// names. An object made without it would stay behind on a caller's form.
const QString RuntimePrefix = QStringLiteral("runtime_rlre_");

// Enter in a field closes the form with OK.
class TEnterCloses : public QObject {
 public:
  // The form is the parent, so the filter cannot outlive the FForm it closes.
  TEnterCloses(QDialog *form) : QObject(form), FForm(form) {}

 protected:
  bool eventFilter(QObject *watched, QEvent *event) override {
    if (event->type() == QEvent::KeyPress) {
      const int key = static_cast<QKeyEvent *>(event)->key();
      if (key == Qt::Key_Return || key == Qt::Key_Enter) {
        FForm->accept();
        // Returning true ends the event here, so neither the field nor the dialog handles the same
        // Enter again.
        return true;
      }
    }
    return QObject::eventFilter(watched, event);
  }

 private:
  QDialog *FForm;
};

// The parts of "[type][width]rest"; type "s" without brackets.
struct TEditFormat {
  // The kind letter, with its argument behind it: "c:12" for a combo box or "d" followed by a date
  // format.
  QString type;
  bool readOnly = false;
  int width = 200;
  // Read by kind: the items of a list, the default date, or the default text of an edit field.
  QString rest;
};

// For "[#c:5][120]a|b" the first pair gives "#c:5", the "#" sets readOnly and leaves "c:5", the
// second pair gives width 120, and rest is "a|b". Without a usable first pair the whole text
// becomes the default of a plain field.
TEditFormat ParseEditFormat(const QString &fmt) {
  TEditFormat f;
  const qsizetype open = fmt.indexOf(u'['), close = fmt.indexOf(u']');
  if (open < 0 || close < open) {
    f.type = QStringLiteral("s");
    f.rest = fmt;
    return f;
  }
  f.type = fmt.mid(open + 1, close - open - 1);
  f.rest = fmt.mid(close + 1);
  if (f.type.startsWith(u'#')) {
    f.readOnly = true;
    f.type.remove(0, 1);
  }
  if (f.type.isEmpty()) f.type = QStringLiteral("s");
  // A width counts only directly behind the type; in "[s]x[5]" the later bracket stays part of
  // rest.
  if (f.rest.startsWith(u'[') && f.rest.contains(u']')) {
    const qsizetype end = f.rest.indexOf(u']');
    const int w = f.rest.mid(1, end - 1).trimmed().toInt();
    // toInt gives 0 for text that is no number, so a bad width falls back to 200 just as 0 or a
    // negative one does.
    f.width = w < 1 ? 200 : w;
    f.rest = f.rest.mid(end + 1);
  }
  return f;
}

QDateTime FromTDateTime(TDateTime t) {
  // Day 0 is 30 December 1899 and the fraction is the time of day: 1.5 adds 129600000 ms. Rounding
  // matters because most times have no exact binary fraction, and truncation could lose a
  // millisecond.
  return QDateTime(QDate(1899, 12, 30), QTime(0, 0)).addMSecs(qint64(std::llround(t * 86400000.0)));
}

// An error code and an exception end alike, in the current date and time, so the caller gets a
// usable value from unreadable text too.
QDateTime ReadDate(const QString &text, const QString &format) {
  int error = 0;
  try {
    const TDateTime t = ScanDateTime(text, format, lgEnglish, error);
    if (error == 0) return FromTDateTime(t);
  } catch (const EQKTError &) {
  }
  return QDateTime::currentDateTime();
}

// A numeric field of the format letter e, f, h or i, open to every number of its format.
TNumIO *NewNumericField(QDialog *form, QChar letter) {
  auto *edit = new TNumIO(form);
  edit->SetRangeLow(-1.7e308);
  edit->SetRangeHigh(1.7e308);
  edit->SetInputFormat(letter == u'e'   ? itDynamic
                       : letter == u'f' ? itFloat
                       : letter == u'h' ? itHex
                                        : itInt);
  return edit;
}

// One field for column c: a combo box, date picker, numeric or plain edit field.
QWidget *MakeField(QDialog *form, int c, const TEditFormat &f, const QString &cell, int row) {
  const QChar letter = f.type.isEmpty() ? QChar(u's') : f.type[0].toLower();
  const QString number = QString::number(c);
  QWidget *w = nullptr;
  if (letter == u'c' || letter == u'l') {
    auto *box = new QComboBox(form);
    box->setObjectName(RuntimePrefix + QStringLiteral("CBox") + number);
    box->setEditable(letter == u'c');
    QString items = f.rest;
    // With a closing bar the last piece of the split is empty and can be dropped: "a|b" and "a|b|"
    // both give a and b.
    if (!items.endsWith(u'|')) items += u'|';
    QStringList list = items.split(u'|');
    list.removeLast();
    box->addItems(list);
    const qsizetype colon = f.type.indexOf(u':');
    if (colon > 0) box->setMaxVisibleItems(std::max(1, f.type.mid(colon + 1).toInt()));
    // An editable box takes text that is not among its items. In a fixed list findText gives -1
    // for such text, which leaves nothing selected.
    if (letter == u'c')
      box->setCurrentText(cell);
    else
      box->setCurrentIndex(box->findText(cell));
    w = box;
  } else if (letter == u'd') {
    auto *pick = new QDateTimeEdit(form);
    pick->setObjectName(RuntimePrefix + QStringLiteral("DtPick") + number);
    const QString format = f.type.mid(1);
    pick->setDisplayFormat(format);
    // The cell comes before the default date. When both are empty the picker keeps the value Qt
    // gave it.
    const QString source = cell.isEmpty() ? f.rest : cell;
    if (!source.isEmpty()) pick->setDateTime(ReadDate(source, format));
    w = pick;
  } else {
    const bool numeric = QStringLiteral("efhi").contains(letter);
    QLineEdit *edit = numeric ? NewNumericField(form, letter) : new QLineEdit(form);
    edit->setObjectName(RuntimePrefix + (numeric ? QStringLiteral("NumIO") : QStringLiteral("Edit")) +
                        number);
    // FormatDefaultValue gets the format rebuilt without "#" and width, so "[#f][80]rix" arrives
    // as "[f]rix".
    const QString normal = u'[' + QString(letter) + u']' + f.rest;
    const QString rule = numeric ? QStringLiteral("rix") : QStringLiteral("$pwd$");
    const bool generated = (numeric || letter == u's') && f.rest.contains(rule, Qt::CaseInsensitive);
    // Existing cell text is never replaced. An empty cell gets a generated value if the rule text
    // occurs in rest, in any case of letters, and otherwise rest as it stands.
    edit->setText(!cell.isEmpty() ? cell : generated ? FormatDefaultValue(normal, row) : f.rest);
    w = edit;
  }
  // The column travels with the widget; EditRowEntries reads it back to know where the text
  // belongs.
  w->setProperty("Tag", c);
  w->setFixedWidth(f.width);
  return w;
}

// Dates are written in the picker's display format, the one ReadDate parses them with next time.
// Numeric fields are line edits as well and take the last branch.
QString FieldText(QWidget *w) {
  if (auto *box = qobject_cast<QComboBox *>(w)) return box->currentText();
  if (auto *pick = qobject_cast<QDateTimeEdit *>(w)) return pick->dateTime().toString(pick->displayFormat());
  if (auto *edit = qobject_cast<QLineEdit *>(w)) return edit->text();
  return QString();
}

}  // namespace

int TReportListView::EditRowEntries(int Row, int PosLeft, int PosTop) {
  return EditRowEntries(Row, PosLeft, PosTop, QStringLiteral("Editing Row ") + QString::number(Row),
                        QStringLiteral("OK"), QStringLiteral("Cancel"));
}

int TReportListView::EditRowEntries(int Row, int PosLeft, int PosTop, const QString &FormCaption,
                                    const QString &ButOKCaption, const QString &ButCancelCaption) {
  auto *form = new QDialog(this);
  form->setFont(font());
  // Without a position (both negative) the form opens where every dialog opens.
  if (PosLeft >= 0 || PosTop >= 0) form->move(PosLeft, PosTop);
  form->setWindowTitle(FormCaption);
  // These properties carry the captions to the overload below, which takes just a dialog. A
  // caller's form has no "rlreOwn", so it reads as false and gets no buttons.
  form->setProperty("rlreOwn", true);
  form->setProperty("rlreOK", ButOKCaption);
  form->setProperty("rlreCancel", ButCancelCaption);
  const int result = EditRowEntries(Row, form, 0, 0);
  delete form;
  return result;
}

// Builds the fields, runs the form modally and writes the row back only after OK. ContainerForm is
// used at once, so it must not be null; it stays the caller's.
int TReportListView::EditRowEntries(int Row, QDialog *ContainerForm, int PosLeft, int PosTop) {
  QDialog *form = ContainerForm;
  const bool own = form->property("rlreOwn").toBool();
  if (!own) form->setWindowTitle(QString());
  const int S = own ? 45 : 0;
  const QFontMetrics fm(form->font());
  int LW = 0, MW = 0;
  // The widest header sets the label column, so that the fields line up at one left edge.
  for (int c = 1; c <= NrOfColumns(); ++c) LW = std::max(LW, fm.horizontalAdvance(Header(c)));
  auto *enter = new TEnterCloses(form);
  enter->setObjectName(RuntimePrefix + QStringLiteral("Enter"));
  std::vector<QWidget *> fields;
  for (int c = 1; c <= NrOfColumns(); ++c) {
    // Fields stand 25 pixels apart, below 45 pixels for the buttons of an own form: column 3 with
    // PosTop 0 sits at 45 + 50 = 95.
    const int Y = S + (c - 1) * 25 + PosTop;
    auto *label = new QLabel(Header(c) + u':', form);
    label->setObjectName(RuntimePrefix + QStringLiteral("Label") + QString::number(c));
    label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    label->setGeometry(PosLeft + 8, Y + 3, LW + 8, fm.height());
    QString fmt = ColumnFormat(c);
    if (OnRequestEditFormat) OnRequestEditFormat(this, c, Row, fmt);
    const TEditFormat f = ParseEditFormat(fmt);
    QWidget *field = MakeField(form, c, f, FRLData->GetElem(c, Row), Row);
    field->move(PosLeft + LW + 20, Y);
    MW = std::max(MW, f.width);
    // A read-only field is disabled but still joins fields, so OK writes its text back too,
    // including a default that filled an empty cell.
    if (f.readOnly) {
      field->setEnabled(false);
      field->setStyleSheet(QStringLiteral("background-color: #E0E0E0; color: grey;"));
    } else {
      // An editable combo box has a line edit inside; with the filter on both, Enter closes the
      // form whichever of them gets the key.
      field->installEventFilter(enter);
      if (auto *box = qobject_cast<QComboBox *>(field); box && box->lineEdit())
        box->lineEdit()->installEventFilter(enter);
    }
    fields.push_back(field);
  }
  const int width = LW + 8 + MW + 28, height = NrOfColumns() * 25 + S + 38;
  if (own) {
    form->setFixedSize(width, height);
    auto *cancel = new QPushButton(form->property("rlreCancel").toString(), form);
    cancel->setObjectName(RuntimePrefix + QStringLiteral("Cancel"));
    // The right edge meets that of the widest field: with LW 60 and MW 200 the button runs from
    // 199 to 280, the field from 80 to 280.
    cancel->setGeometry(LW + 8 + MW - 69, 4, 81, 29);
    connect(cancel, &QPushButton::clicked, form, &QDialog::reject);
    auto *ok = new QPushButton(form->property("rlreOK").toString(), form);
    ok->setObjectName(RuntimePrefix + QStringLiteral("OK"));
    ok->setGeometry(LW + 8 + MW - 154, 4, 81, 29);
    connect(ok, &QPushButton::clicked, form, &QDialog::accept);
  } else {
    form->resize(std::max(form->width(), width), std::max(form->height(), height));
  }
  FContainerForm = form;
  const int result = form->exec() == QDialog::Accepted ? mrOk : mrCancel;
  FContainerForm = nullptr;
  if (result == mrOk) {
    TPaintHold hold(*this);
    for (QWidget *field : fields) SetElem(field->property("Tag").toInt(), Row, FieldText(field));
  }
  // Runs after Cancel as well. The list is a copy, because each delete takes the object out of the
  // form's own list of children.
  const QObjectList children = form->children();
  for (auto it = children.rbegin(); it != children.rend(); ++it)
    if ((*it)->objectName().contains(RuntimePrefix)) delete *it;
  return result;
}
