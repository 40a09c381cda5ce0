// The class editor.
#include "dataedit/frmclassedit.h"

#include "charts/deridi.h"
#include "controls/messagedialog.h"
#include "controls/numio2.h"
#include "controls/translator.h"
#include "dataedit/classnumbers.h"
#include "dataedit/frmclasshistogram.h"
#include "dataedit/frmclassvars.h"
#include "dataedit/frmparts.h"
#include "datatable/grid/ntabed.h"
#include "shell/currentdataset.h"
#include "shell/frmwindowframe.h"
#include "shell/helptopics.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QShowEvent>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// Lets the user edit a working copy of the class numbers in a one-column grid and hands it to the
// current data table only on Update. The buttons and the Enter key lead to the click methods,
// which pick their rows through RowsOf and change the grid's table inside Command, so a bulk
// change ends with a histogram counted from the new column. Update stores the column first and
// then broadcasts bcClasses. In the other direction, a broadcast about classes, headings or marks
// loads the column again from the data table. ClBackup, filled once in the constructor, is what
// Revert works from.
TNumIO2 *ClassInput(QWidget *Owner, const char *Name, int Value) {
  auto *input = new TNumIO2(Owner);
  input->setObjectName(QLatin1String(Name));
  input->SetInputFormat(itInt);
  // For whole numbers the range -0.1 to 127 holds the same values as 0 to 127: 0 lies inside it,
  // -1 outside.
  input->SetRangeLow(-0.1);
  input->SetRangeHigh(127);
  input->SetValue(Value);
  input->setMinimumSize(60, 24);
  input->SetLeftSpace(0);
  input->SetTextBoxWidth(56);
  input->setMaximumWidth(64);
  return input;
}

}  // namespace

// The order matters: the grid, the chart and the marked group are built first, because
// LoadClassColumn near the end goes through Command, which reads NTClass and draws into RCHisto.
TFrmClassEdit::TFrmClassEdit(QWidget *parent) : QWidget(parent) {
  setObjectName(QStringLiteral("FrmClassEdit"));
  setWindowTitle(QStringLiteral("BF_Class Editor"));
  auto *layout = new QVBoxLayout(this);
  auto *tools = new QHBoxLayout;
  QToolButton *update = NewToolButton(this, "SButUpdate", "BF_Update", "OK");
  QToolButton *help = NewToolButton(this, "SBHelp", "?", "BF_Help");
  QToolButton *revert = NewToolButton(this, "SButRevert", "BF_Revert", "BF_Revert");
  for (QToolButton *b : {update, help, revert}) tools->addWidget(b);
  tools->addStretch();
  tools->addWidget(NewMDIToggle(this));
  layout->addLayout(tools);
  connect(update, &QToolButton::clicked, this, &TFrmClassEdit::SButUpdateClick);
  connect(revert, &QToolButton::clicked, this, &TFrmClassEdit::SButRevertClick);
  connect(help, &QToolButton::clicked, this, [] { ShowHelpTopic(QStringLiteral("class_edit")); });

  auto *body = new QHBoxLayout;
  NTClass = new TNTabEd(this);
  NTClass->setObjectName(QStringLiteral("NTClass"));
  NTClass->SetAttribRowVisible(false);
  NTClass->SetAttribColVisible(false);
  NTClass->SetBlockInternalPopup(true);
  NTClass->SetDataReadOnly(false);
  NTClass->setMinimumWidth(200);
  NTClass->OnChange = [this](QObject *) {
    // The selection counts grid rows, while GetElem and SetElem take table rows, so the row offset
    // is taken off. RowsOf converts in the same way.
    const int row = NTClass->Selection().Top - NTClass->RowOffset();
    const double v = NTClass->GetElem(1, row);
    // Typed values are held to 0 to 127: 130 becomes 127 and -3 becomes 0. A value already in
    // range is not written again.
    if (v < 0 || v > 127) NTClass->SetElem(1, row, v < 0 ? 0 : 127);
    DrawHistogram();
  };
  NTClass->OnSelectionChanged = [this](QObject *) { ShowSelectedCount(); };
  NTClass->installEventFilter(this);
  body->addWidget(NTClass);
  auto *right = new QVBoxLayout;
  RCHisto = NewClassHistogram(this);
  right->addWidget(RCHisto, 1);
  CBLogAxis = new QCheckBox(QStringLiteral("BF_Log. Axis"), this);
  CBLogAxis->setObjectName(QStringLiteral("CBLogAxis"));
  // Changing the axis type also moves the lower end of the axes. The bars start at that end, so
  // they have to be drawn anew.
  connect(CBLogAxis, &QCheckBox::toggled, this, [this](bool on) {
    SetHistogramLogAxis(*RCHisto, on);
    DrawHistogram();
  });
  right->addWidget(CBLogAxis);
  auto *counters = new QGridLayout;
  LblSelCnt = new QLabel(QStringLiteral("0"), this);
  LblSelCnt->setObjectName(QStringLiteral("LblSelCnt"));
  LblMarkCnt = new QLabel(QStringLiteral("0"), this);
  LblMarkCnt->setObjectName(QStringLiteral("LblMarkCnt"));
  counters->addWidget(new QLabel(QStringLiteral("BF_No. of selected data:"), this), 0, 0);
  counters->addWidget(LblSelCnt, 0, 1);
  counters->addWidget(new QLabel(QStringLiteral("BF_No. of marked data:"), this), 1, 0);
  counters->addWidget(LblMarkCnt, 1, 1);
  right->addLayout(counters);
  right->addWidget(BuildAllGroup());
  auto *groups = new QHBoxLayout;
  // The last argument is an output: the group creates its number input and leaves it in NIOSetSel,
  // where SetClassClick and eventFilter look for it.
  groups->addWidget(BuildRowsGroup("GBSelected", "BF_Selected Data", rgSelected, NIOSetSel));
  GBMarked = BuildRowsGroup("GBMarked", "BF_Marked Data", rgMarked, NIOSetMarked);
  groups->addWidget(GBMarked);
  right->addLayout(groups);
  body->addLayout(right, 1);
  layout->addLayout(body, 1);
  resize(720, 520);
  if (Translator) Translator->TranslateComponent(this);
  // Taken once per window. Neither Update nor a broadcast renews it, so Revert gets the classes as
  // they were when the window was built.
  ClBackup = RowClasses(CurrentDataTable());
  LoadClassColumn();
  SetBroadcastForm(this);
  InstallWindowFrame(this, QStringLiteral("TFrmClassEdit"), QStringLiteral("Class Editor"), fcFree);
}

TFrmClassEdit::~TFrmClassEdit() = default;

// Decrement, increment and set share their methods with the other two groups and pass rgAll.
// Extract, map and remap take no row group, as they are given the column as a whole.
QWidget *TFrmClassEdit::BuildAllGroup() {
  auto *box = new QGroupBox(QStringLiteral("BF_All Data"), this);
  box->setObjectName(QStringLiteral("GBAll"));
  auto *grid = new QGridLayout(box);
  QToolButton *dec = NewToolButton(box, "SButDecAll", "BF_Dec", "");
  QToolButton *inc = NewToolButton(box, "SButIncAll", "BF_Inc", "");
  QToolButton *set = NewToolButton(box, "SButSetAll", "BF_Set Class", "");
  QToolButton *extract = NewToolButton(box, "SButExtract", "BF_Extract", "");
  QToolButton *map = NewToolButton(box, "SButMapClass", "BF_Map Class", "");
  QToolButton *remap = NewToolButton(box, "SButRemap", "BF_Remap All Classes", "");
  NIOSetAll = ClassInput(box, "NIOSetAll", 1);
  NIOMapFrom = ClassInput(box, "NIOMapFrom", 0);
  NIOMapTo = ClassInput(box, "NIOMapTo", 1);
  grid->addWidget(dec, 0, 0);
  grid->addWidget(inc, 0, 1);
  grid->addWidget(set, 0, 2);
  grid->addWidget(NIOSetAll, 0, 3);
  grid->addWidget(extract, 0, 4);
  grid->addWidget(map, 1, 0);
  grid->addWidget(new QLabel(QStringLiteral("BF_from"), box), 1, 1);
  grid->addWidget(NIOMapFrom, 1, 2);
  grid->addWidget(new QLabel(QStringLiteral("BF_to"), box), 1, 3);
  grid->addWidget(NIOMapTo, 1, 4);
  grid->addWidget(remap, 2, 0, 1, 3);
  connect(dec, &QToolButton::clicked, this, [this] { DecClick(rgAll); });
  connect(inc, &QToolButton::clicked, this, [this] { IncClick(rgAll); });
  connect(set, &QToolButton::clicked, this, [this] { SetClassClick(rgAll); });
  connect(extract, &QToolButton::clicked, this, &TFrmClassEdit::ExtractClick);
  connect(map, &QToolButton::clicked, this, &TFrmClassEdit::MapClassClick);
  connect(remap, &QToolButton::clicked, this, &TFrmClassEdit::RemapClick);
  // Enter in one of these inputs arrives in eventFilter, which runs the command belonging to it.
  for (TNumIO2 *input : {NIOSetAll, NIOMapFrom, NIOMapTo}) input->installEventFilter(this);
  return box;
}

// Builds the group for either the selected or the marked rows. Rows is captured by value in the
// click handlers, so each button keeps its group after this method returns. The suffix keeps the
// object names apart, for example SButDecSel and SButDecMarked.
QGroupBox *TFrmClassEdit::BuildRowsGroup(const char *Name, const char *Title, TRowGroup Rows,
                                         TNumIO2 *&Input) {
  auto *box = new QGroupBox(QString::fromUtf8(Title), this);
  box->setObjectName(QLatin1String(Name));
  auto *grid = new QGridLayout(box);
  const QString suffix = Rows == rgSelected ? QStringLiteral("Sel") : QStringLiteral("Marked");
  auto button = [&](const char *stem, const char *text) {
    auto *b = new QToolButton(box);
    b->setObjectName(QLatin1String(stem) + suffix);
    b->setText(QString::fromUtf8(text));
    return b;
  };
  QToolButton *dec = button("SButDec", "BF_Dec");
  QToolButton *inc = button("SButInc", "BF_Inc");
  QToolButton *set = button("SButSet", "BF_Set Class");
  Input = ClassInput(box, Rows == rgSelected ? "NIOSetSel" : "NIOSetMarked", 1);
  Input->installEventFilter(this);
  grid->addWidget(dec, 0, 0);
  grid->addWidget(inc, 0, 1);
  grid->addWidget(set, 1, 0);
  grid->addWidget(Input, 1, 1);
  connect(dec, &QToolButton::clicked, this, [this, Rows] { DecClick(Rows); });
  connect(inc, &QToolButton::clicked, this, [this, Rows] { IncClick(Rows); });
  connect(set, &QToolButton::clicked, this, [this, Rows] { SetClassClick(Rows); });
  return box;
}

// Selected rows are read from the grid, but marked rows come from the current data table, so
// rgMarked relies on the grid's rows matching those of the data table.
std::vector<bool> TFrmClassEdit::RowsOf(TRowGroup Rows) const {
  const TDataTable &classes = *NTClass->Data;
  if (Rows == rgAll) return AllClassRows(classes);
  if (Rows == rgMarked) return MarkedClassRows(CurrentDataTable());
  const TGridRect s = NTClass->Selection();
  return ClassRowRange(classes, s.Top - NTClass->RowOffset(), s.Bottom - NTClass->RowOffset());
}

// f gets the grid's own table, not a copy, so its changes are in place when DrawHistogram counts
// the classes. Results leave f through captured references, as with kept in ExtractClick.
template <class F>
void TFrmClassEdit::Command(F f) {
  NTClass->SetSuppressPaint(true);
  f(*NTClass->Data);
  NTClass->SetSuppressPaint(false);
  DrawHistogram();
}

// The rows are worked out at the moment of the click, so the current selection or marks count.
// DecClick differs only in the step of -1.
void TFrmClassEdit::IncClick(TRowGroup Rows) {
  Command([&](TDataTable &t) { StepClasses(t, RowsOf(Rows), 1); });
}

void TFrmClassEdit::DecClick(TRowGroup Rows) {
  Command([&](TDataTable &t) { StepClasses(t, RowsOf(Rows), -1); });
}

void TFrmClassEdit::SetClassClick(TRowGroup Rows) {
  // Takes the number from the input that sits in the same group as the pressed button.
  const TNumIO2 *input = Rows == rgAll ? NIOSetAll : Rows == rgSelected ? NIOSetSel : NIOSetMarked;
  Command([&](TDataTable &t) { SetClasses(t, RowsOf(Rows), input->Value()); });
}

void TFrmClassEdit::MapClassClick() {
  Command([this](TDataTable &t) { MapClass(t, NIOMapFrom->Value(), NIOMapTo->Value()); });
}

void TFrmClassEdit::RemapClick() {
  Command([](TDataTable &t) { RemapClasses(t); });
}

// The dialog is created at the first use and then kept as a child of this window, so a later call
// starts with the column and class limits chosen before.
void TFrmClassEdit::ExtractClick() {
  if (!FClassVars) FClassVars = new TFrmClassVars(this);
  // SelVarIx starts at -1 and columns count from 1, so OK without a chosen column ends here like a
  // cancel, before the grid is touched.
  if (FClassVars->exec() != QDialog::Accepted || FClassVars->SelVarIx < 1) return;
  const TClassMapping mapping = FClassVars->Mapping();
  const int col = FClassVars->SelVarIx;
  int kept = 0;
  Command([&](TDataTable &t) { kept = ExtractClasses(t, CurrentDataTable(), col, mapping); });
  const QString key = QStringLiteral("MSG_CLASSES_KEPT");
  // With a count of 0 there is nothing to report and no message appears.
  if (kept > 0)
    MsgDialog(Translator ? Translator->Translate(
                               key, {QString::number(kept), CurrentDataTable().ColName(col)})
                         : key,
              mtInformation, {mbOK}, 0);
}

// Storing must come before the broadcast, so that a window that reads the data table on bcClasses
// finds the new classes there.
void TFrmClassEdit::SButUpdateClick() {
  StoreClassColumn(*NTClass->Data, CurrentDataTable());
  BroadcastToForms(this, bcClasses, 0);
}

void TFrmClassEdit::SButRevertClick() {
  Command([this](TDataTable &t) { RevertClassColumn(t, ClBackup, CurrentDataTable()); });
}

void TFrmClassEdit::LoadClassColumn() {
  // The leading :: selects the free function. Without it the name would be looked up in the class
  // first and find this method.
  Command([](TDataTable &t) { ::LoadClassColumn(t, CurrentDataTable()); });
}

// Two tables are read here: the group is enabled by the cells of the whole data table, while the
// number shown is counted over column 1 of the grid's table.
void TFrmClassEdit::UpdateMarkedDataControls() {
  const TDataTable &data = CurrentDataTable();
  GBMarked->setEnabled(data.IfAnyCellHasCellState(1, 1, data.NrOfColumns(), data.NrOfRows(), 0xC0));
  const TDataTable &classes = *NTClass->Data;
  int marked = 0;
  // A row counts once if either of the two bits is set: states 0x40, 0x80 and 0xC0 each add 1,
  // 0x3F adds 0.
  for (int r = 1; r <= classes.NrOfRows(); ++r) marked += (classes.CellState(1, r) & 0xC0) != 0;
  LblMarkCnt->setText(QString::number(marked));
}

// Counts the grid's column, not the data table, so edits show up before Update stores them.
void TFrmClassEdit::DrawHistogram() {
  DrawClassHistogram(*RCHisto, ClassColumnCounts(*NTClass->Data));
}

void TFrmClassEdit::ShowSelectedCount() {
  const TGridRect s = NTClass->Selection();
  // Top and Bottom both belong to the selection, hence the + 1: rows 3 to 7 give 5.
  LblSelCnt->setText(QString::number(s.Bottom - s.Top + 1));
}

void TFrmClassEdit::FormShow() {
  NTClass->SetDecPlaces(1, 0);
  // A key of its own: the lookup ignores case, and "class" names the indicator columns.
  NTClass->SetColName(1, Translator ? Translator->Translate(QStringLiteral("MSG_heading_class"))
                                    : QStringLiteral("Class"));
  ShowSelectedCount();
  UpdateMarkedDataControls();
  DrawHistogram();
}

void TFrmClassEdit::showEvent(QShowEvent *event) {
  QWidget::showEvent(event);
  // Spontaneous show events come from the window system, for instance when a minimized window is
  // restored. They need no new setup.
  if (!event->spontaneous()) FormShow();
}

// Handles Enter from the main block and the keypad alike. The event is then passed on to the base
// class and not swallowed, so the control still gets its key.
bool TFrmClassEdit::eventFilter(QObject *watched, QEvent *event) {
  if (event->type() == QEvent::KeyPress) {
    const auto *key = static_cast<QKeyEvent *>(event);
    const bool enter = key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter;
    if (watched == NTClass) DrawHistogram();
    if (enter && (watched == NIOMapFrom || watched == NIOMapTo)) MapClassClick();
    if (enter && watched == NIOSetAll) SetClassClick(rgAll);
    if (enter && watched == NIOSetSel) SetClassClick(rgSelected);
    if (enter && watched == NIOSetMarked) SetClassClick(rgMarked);
  }
  return QWidget::eventFilter(watched, event);
}

void TFrmClassEdit::BroadcastReceived(int ChangeBits, int NewData) {
  // A NewData of 1 closes the window whatever the change bits say, and the return keeps any reload
  // or drawing from following.
  if (NewData == 1) return CloseFramedWindow(this);
  // Must run before the marks are counted below, because that count reads the cell states of the
  // grid's table.
  if (ChangeBits & (bcClasses | bcHeadings | bcMarks)) LoadClassColumn();
  if (ChangeBits & bcMarks) UpdateMarkedDataControls();
  // New colours leave the classes as they are, so drawing the bars again is enough.
  if (ChangeBits & bcColors) DrawHistogram();
}
