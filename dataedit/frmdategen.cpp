// The headings generator window.
#include "dataedit/frmdategen.h"

#include "controls/messagedialog.h"
#include "controls/numio2.h"
#include "controls/translator.h"
#include "dataedit/frmdatawork.h"
#include "datatable/datatable.h"
#include "datatable/grid/ntabed.h"
#include "foundation/platformtext.h"
#include "shell/currentdataset.h"
#include "shell/frmdataedit.h"
#include "shell/frmwindowframe.h"
#include "shell/helptopics.h"
#include "shell/windowregistry.h"

#include <QComboBox>
#include <QDateEdit>
#include <QDateTime>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QTabWidget>
#include <QTimeEdit>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// Generates row or column headings for the current data table and writes them into it. The
// controls are read into a THeadingGenerator by Generator, which SButExecuteClick applies to the
// present names before announcing the new headings. The names found when the window was built are
// kept for SButUndoClick. The builder methods create the controls, and RGCenterClick then enables
// the inputs that suit the chosen centre. Several choices travel as the index of a button or list
// entry cast to an enum, so the order of the items matters.
QString Tr(const QString &key) {
  return Translator ? Translator->Translate(key) : key;
}

// Stores the buttons in out in the order of items, so that an index there is the number of the
// option, as Checked returns it.
template <size_t N>
QGroupBox *RadioGroup(QWidget *owner, const char *name, const char *title,
                      const std::array<const char *, N> &items,
                      std::array<QRadioButton *, N> &out) {
  auto *box = new QGroupBox(QString::fromUtf8(title), owner);
  box->setObjectName(QLatin1String(name));
  auto *layout = new QVBoxLayout(box);
  for (size_t i = 0; i < N; ++i) {
    out[i] = new QRadioButton(QString::fromUtf8(items[i]), box);
    out[i]->setObjectName(QLatin1String(name) + QString::number(i));
    layout->addWidget(out[i]);
  }
  return box;
}

TNumIO2 *IntInput(QWidget *owner, const char *name, const char *label, int value) {
  auto *input = new TNumIO2(owner);
  input->setObjectName(QLatin1String(name));
  input->SetInputFormat(itInt);
  input->SetLeftText(QString::fromUtf8(label));
  input->SetValue(value);
  input->SetLeftSpace(110);
  input->setMinimumSize(220, 24);
  return input;
}

// Index of the checked button; 0, the first option, if none is checked.
template <size_t N>
int Checked(const std::array<QRadioButton *, N> &group) {
  for (size_t i = 0; i < N; ++i)
    if (group[i]->isChecked()) return static_cast<int>(i);
  return 0;
}

// The table counts from 1 and the list from 0, so the name of column 1 is at names[0].
QStringList Names(const TDataTable &t, bool columns) {
  QStringList names;
  const int n = columns ? t.NrOfColumns() : t.NrOfRows();
  names.reserve(n);
  for (int i = 1; i <= n; ++i) names << (columns ? t.ColName(i) : t.RowName(i));
  return names;
}

}  // namespace

TFrmDateGen::TFrmDateGen(QWidget *parent) : QWidget(parent) {
  setObjectName(QStringLiteral("FrmDateGen"));
  setWindowTitle(QStringLiteral("BF_Headings Generator"));
  const TDataTable &data = CurrentDataTable();
  // Both sets are taken once, whichever is changed later. Two executions in a row are therefore
  // undone together, back to these names.
  SLRowNames = Names(data, false);
  SLColNames = Names(data, true);
  auto *layout = new QVBoxLayout(this);
  auto *tools = new QHBoxLayout;
  SButExecute = new QToolButton(this);
  SButExecute->setObjectName(QStringLiteral("SButExecute"));
  SButExecute->setText(QStringLiteral("BF_Execute"));
  SButExecute->setToolTip(QStringLiteral("BF_generate row/column headings"));
  SButUndo = new QToolButton(this);
  SButUndo->setObjectName(QStringLiteral("SButUndo"));
  SButUndo->setText(QStringLiteral("BF_Undo"));
  SButUndo->setToolTip(QStringLiteral("BF_undo all changes"));
  SButUndo->setEnabled(false);
  SButHelp = new QToolButton(this);
  SButHelp->setObjectName(QStringLiteral("SButHelp"));
  SButHelp->setText(QStringLiteral("?"));
  SButHelp->setToolTip(QStringLiteral("BF_Help"));
  for (QToolButton *b : {SButExecute, SButUndo, SButHelp}) tools->addWidget(b);
  tools->addStretch();
  tools->addWidget(NewMDIToggle(this));
  layout->addLayout(tools);
  layout->addWidget(BuildChoices());
  auto *texts = new QGridLayout;
  EdLeft = new QLineEdit(this);
  EdLeft->setObjectName(QStringLiteral("EdLeft"));
  EdRight = new QLineEdit(this);
  EdRight->setObjectName(QStringLiteral("EdRight"));
  texts->addWidget(new QLabel(QStringLiteral("BF_Left String"), this), 0, 0);
  texts->addWidget(EdLeft, 0, 1);
  texts->addWidget(new QLabel(QStringLiteral("BF_Right String"), this), 1, 0);
  texts->addWidget(EdRight, 1, 1);
  layout->addLayout(texts);
  layout->addWidget(BuildSerialInputs());
  layout->addWidget(BuildDateInputs());
  layout->addStretch();
  connect(SButExecute, &QToolButton::clicked, this, [this] { SButExecuteClick(); });
  connect(SButUndo, &QToolButton::clicked, this, [this] { SButUndoClick(); });
  connect(SButHelp, &QToolButton::clicked, this,
          [] { ShowHelpTopic(QStringLiteral("heading_generator")); });
  if (Translator) Translator->TranslateComponent(this);
  // Called by hand because the default centre was checked before its handler was connected. It
  // needs the number and date inputs, so it must follow both builder calls; without it the date
  // inputs would start enabled although the serial number is chosen.
  RGCenterClick();
  SetBroadcastForm(this);
  InstallWindowFrame(this, QStringLiteral("TFrmDateGen"), QStringLiteral("Heading Generator"),
                     fcFree);
}

TFrmDateGen::~TFrmDateGen() = default;

QWidget *TFrmDateGen::BuildChoices() {
  auto *row = new QWidget(this);
  auto *layout = new QHBoxLayout(row);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addWidget(RadioGroup<2>(row, "RGRowCol", "BF_Apply Generator to",
                                  {"BF_Row Headings", "BF_Column Headings"}, RGRowCol));
  // The order of the actions and of the centre kinds below must agree with THeadAction and
  // TCenterKind, to which Generator casts the indices.
  layout->addWidget(RadioGroup<3>(row, "RGAction", "BF_Action",
                                  {"BF_insert", "BF_append", "BF_replace"}, RGAction));
  layout->addWidget(RadioGroup<3>(row, "RGCenter", "BF_Center String",
                                  {"BF_Empty", "BF_Serial Number", "BF_Date/Time"}, RGCenter));
  // The defaults are set before the handlers are connected: RGCenterClick uses controls that do
  // not exist yet at this point.
  RGRowCol[0]->setChecked(true);
  RGAction[2]->setChecked(true);
  RGCenter[1]->setChecked(true);
  // A change emits toggled twice, for the button going off and for the one coming on; testing on
  // lets the handler run once.
  for (QRadioButton *b : RGRowCol)
    connect(b, &QRadioButton::toggled, this, [this](bool on) {
      if (on) RGRowColClick();
    });
  for (QRadioButton *b : RGCenter)
    connect(b, &QRadioButton::toggled, this, [this](bool on) {
      if (on) RGCenterClick();
    });
  return row;
}

QWidget *TFrmDateGen::BuildSerialInputs() {
  auto *box = new QGroupBox(this);
  box->setObjectName(QStringLiteral("PnlSerial"));
  auto *layout = new QVBoxLayout(box);
  NIOFirstNum = IntInput(box, "NIOFirstNum", "BF_First Number", 1);
  NIONumIntv = IntInput(box, "NIONumIntv", "BF_Interval", 1);
  NIODigits = IntInput(box, "NIODigits", "BF_No. of Digits", 3);
  // SButExecuteClick checks the same two limits again before it generates anything.
  NIODigits->SetRangeLow(MinSerialDigits);
  NIODigits->SetRangeHigh(MaxSerialDigits);
  for (TNumIO2 *n : {NIOFirstNum, NIONumIntv, NIODigits}) layout->addWidget(n);
  return box;
}

QWidget *TFrmDateGen::BuildDateInputs() {
  auto *box = new QGroupBox(this);
  box->setObjectName(QStringLiteral("PnlDate"));
  auto *layout = new QGridLayout(box);
  DTPickerStart = new QDateEdit(QDate::currentDate(), box);
  DTPickerStart->setObjectName(QStringLiteral("DTPickerStart"));
  DTPickerStart->setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
  DTPickerTime = new QTimeEdit(QTime(0, 0), box);
  DTPickerTime->setObjectName(QStringLiteral("DTPickerTime"));
  DTPickerTime->setDisplayFormat(QStringLiteral("HH:mm:ss"));
  NIOInterval = IntInput(box, "NIOInterval", "BF_Interval", 1);
  CBoxInterval = new QComboBox(box);
  CBoxInterval->setObjectName(QStringLiteral("CBoxInterval"));
  // The entries stand in the order of TDateUnit, as Generator casts the current index to it and
  // duDays is used as an index below.
  CBoxInterval->addItems(
      {"BF_seconds", "BF_minutes", "BF_hours", "BF_days", "BF_weeks", "BF_months", "BF_years"});
  CBoxInterval->setCurrentIndex(duDays);
  CBoxFormat = new QComboBox(box);
  CBoxFormat->setObjectName(QStringLiteral("CBoxFormat"));
  // Editable, so a format of the user's own can be typed. In the notation of the entries mm is the
  // month and nn the minutes, as in yyyy-mm-dd hh:nn:ss.
  CBoxFormat->setEditable(true);
  CBoxFormat->addItems({"yyyy-mm-dd", "yyyy-mm-dd hh:nn:ss", "d.mmm.yyyy", R"(mm"/"dd, yyyy)",
                        "mmm-dd, yyyy", "d.mmm.yyyy, hh:nn"});
  // Changes only the edit line, not the list; Generator takes the text as it stands there.
  CBoxFormat->setEditText(QStringLiteral("YYYY-MM-DD"));
  layout->addWidget(new QLabel(QStringLiteral("BF_First Date"), box), 0, 0);
  layout->addWidget(DTPickerStart, 0, 1);
  layout->addWidget(DTPickerTime, 0, 2);
  layout->addWidget(NIOInterval, 1, 0, 1, 2);
  layout->addWidget(CBoxInterval, 1, 2);
  layout->addWidget(CBoxFormat, 2, 0, 1, 3);
  return box;
}

// The number inputs are enabled for a serial number and the date inputs for a date; with an empty
// centre both groups are off. The left and right texts stay available throughout.
void TFrmDateGen::RGCenterClick() {
  const int center = Checked(RGCenter);
  for (TNumIO2 *n : {NIOFirstNum, NIONumIntv, NIODigits}) n->setEnabled(center == ckSerial);
  const bool dates = center == ckDateTime;
  // The panel is found by the object name set in BuildDateInputs, so the name must be changed in
  // both places together.
  for (QWidget *w : findChild<QGroupBox *>(QStringLiteral("PnlDate"))->findChildren<QWidget *>())
    w->setEnabled(dates);
  // The type is spelled out because the four controls are of different classes and a braced list
  // cannot deduce a common pointer type.
  for (QWidget *w :
       std::initializer_list<QWidget *>{DTPickerStart, DTPickerTime, CBoxInterval, CBoxFormat}) {
    QPalette p = w->palette();
    // The input fields turn grey as well, so that the disabled state is plain to see.
    p.setColor(QPalette::Base, dates ? QColor(Qt::white) : QColor(192, 192, 192));
    w->setPalette(p);
  }
}

// If the button was already checked, setChecked emits no signal, so the handler is called directly
// to turn the page in that case too. Otherwise it runs twice, the second time setting the same
// page.
void TFrmDateGen::SetApplyTo(int Item) {
  RGRowCol[Item == 1 ? 1 : 0]->setChecked(true);
  RGRowColClick();
}

// Column headings belong to page 1 of the matrix window and row headings to page 2. Without that
// window or its tabs nothing happens.
void TFrmDateGen::RGRowColClick() {
  QObject *matrix = GlobalForm(QStringLiteral("TFrmMatrix"));
  if (auto *pages = matrix ? matrix->findChild<QTabWidget *>(QStringLiteral("PCMat")) : nullptr)
    pages->setCurrentIndex(RGRowCol[1]->isChecked() ? 1 : 2);
}

THeadingGenerator TFrmDateGen::Generator() const {
  THeadingGenerator g;
  g.Action = static_cast<THeadAction>(Checked(RGAction));
  g.Center = static_cast<TCenterKind>(Checked(RGCenter));
  g.Left = EdLeft->text();
  g.Right = EdRight->text();
  // The inputs deliver floating-point values; rounding makes 2.9999999 a 3, where a plain cast
  // would cut it to 2.
  g.FirstNumber = static_cast<int64_t>(std::nearbyint(NIOFirstNum->Value()));
  g.NumberInterval = static_cast<int64_t>(std::nearbyint(NIONumIntv->Value()));
  g.Digits = static_cast<int>(std::nearbyint(NIODigits->Value()));
  // Taken as UTC, where every time of day exists; in local time an hour skipped by daylight saving
  // would not be valid.
  g.Start = QDateTimeToDateTime(QDateTime(DTPickerStart->date(), DTPickerTime->time(), Qt::UTC));
  g.DateInterval = static_cast<int64_t>(std::nearbyint(NIOInterval->Value()));
  g.Unit = static_cast<TDateUnit>(CBoxInterval->currentIndex());
  g.Format = CBoxFormat->currentText();
  return g;
}

void TFrmDateGen::SButExecuteClick() {
  const THeadingGenerator g = Generator();
  // Checked before the table is touched, so a refusal leaves all names and the undo button as they
  // were.
  if (g.Digits < MinSerialDigits || g.Digits > MaxSerialDigits) {
    MsgDialog(Tr(QStringLiteral("MSG_no_digits_outofrange")), mtError, {mbOK}, 0);
    return;
  }
  TDataTable &data = CurrentDataTable();
  const bool columns = RGRowCol[1]->isChecked();
  {
    // The inner block ends the pause before the broadcast, so the grid can paint again when the
    // new headings are announced.
    const TPausedDataGrid paused;
    // Works on the names as they are now: a second execution starts from the result of the first,
    // not from the names saved at opening.
    const QStringList names = g.Generate(Names(data, columns));
    for (int i = 0; i < names.size(); ++i)
      columns ? data.SetColName(i + 1, names[i]) : data.SetRowName(i + 1, names[i]);
  }
  BroadcastToForms(this, bcHeadings, 0);
  SButUndo->setEnabled(true);
}

void TFrmDateGen::SButUndoClick() {
  // Restores rows and columns alike, whichever of them was generated last.
  TDataTable &data = CurrentDataTable();
  {
    const TPausedDataGrid paused;
    // Rows or columns added since the window opened keep their names.
    for (int i = 1; i <= std::min<int>(data.NrOfRows(), SLRowNames.size()); ++i)
      data.SetRowName(i, SLRowNames[i - 1]);
    // The smaller count also covers a table that has shrunk: with 5 saved names and 3 columns
    // left, only columns 1 to 3 are written.
    for (int j = 1; j <= std::min<int>(data.NrOfColumns(), SLColNames.size()); ++j)
      data.SetColName(j, SLColNames[j - 1]);
  }
  BroadcastToForms(this, bcHeadings, 0);
  SButUndo->setEnabled(false);
}

// Other announcements are ignored, so the saved names stay those of the opening even if headings
// change elsewhere.
void TFrmDateGen::BroadcastReceived(int, int NewData) {
  if (NewData == 1) CloseFramedWindow(this);
}
