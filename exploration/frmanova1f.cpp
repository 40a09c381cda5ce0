// The one-way analysis of variance window.
#include "exploration/frmanova1f.h"

#include "controls/numio2.h"
#include "controls/numlab.h"
#include "controls/reportlistview.h"
#include "datatable/datatable.h"
#include "shell/commdata.h"
#include "shell/currentdataset.h"
#include "shell/frmprotoc.h"
#include "shell/mainwindowhooks.h"

#include <QButtonGroup>
#include <QGridLayout>
#include <QGroupBox>
#include <QLineEdit>
#include <QRadioButton>
#include <QToolButton>
#include <QVBoxLayout>

#include <cmath>

namespace {

// Runs a one-way analysis of variance on two columns of the current data set and shows it in two
// tables of three rows. A change of column, grouping, kind of Levene's test or data leads to
// CalcAnova, which blanks the tables, stores a new FResult and fills the tables when it is valid.
// A changed level needs ShowCriticalValues alone, which works from the stored FResult. The
// constructor builds the widgets, and the first calculation waits for the first showEvent. The
// report is written from the same FResult, so its numbers belong to the tables on the window.
const QString EnabledField = QStringLiteral("background-color: #E0E0E0;");  // colour 14737632
const QString DisabledField = QStringLiteral("background-color: silver;");
// Critical values of F at the usual levels lie above 1: three decimals show four digits.
constexpr int CriticalFDecimals = 3;

// Columns count from 1. With an empty data set the field still holds 1, which lies above the
// column count of 0, so the message is shown and ColName is not asked.
QString ColumnNameText(int Col) {
  const TDataTable &data = CurrentDataTable();
  if (Col < 1 || Col > data.NrOfColumns())
    return TFrmStatWindow::Tr(QStringLiteral("(invalid column no.)"));
  return QLatin1Char(' ') + data.ColName(Col);
}

}  // namespace

// The handlers set here capture the window and read its members when they run, so they may refer
// to widgets that are built further down.
TFrmAnova1F::TFrmAnova1F(QWidget *parent)
    : TFrmStatWindow(QLatin1String(Anova1FClass), QStringLiteral("One-Factor ANOVA"),
                     QStringLiteral("one_way_anova"), parent) {
  setWindowTitle(QStringLiteral("BF_One-Way ANOVA"));
  SButProtoc = NewToolButton(this, "SButProtoc", QStringLiteral("BF_show protocol"),
                             QStringLiteral("BF_show protocol"));
  connect(SButProtoc, &QToolButton::clicked, this, &TFrmAnova1F::SButProtocClick);
  TopPanel()->insertWidget(0, SButProtoc);
  auto *inputs = new QHBoxLayout;
  inputs->addWidget(BuildColumnGroup(QStringLiteral("BF_Treatments Stored in"), true));
  inputs->addWidget(BuildColumnGroup(QStringLiteral("BF_Dependent Variable"), false));
  Body()->addLayout(inputs);
  Body()->addWidget(BuildTable(RLAnova, "RLAnova", QStringLiteral("BF_Results of the ANOVA")));
  auto *sig = new QHBoxLayout;
  // A level of 0 % or 100 % has no critical value: the range ends one last decimal inside.
  NIOSigLev = NewNumIO2(this, "NIOSigLev", itFixPoint, 0.01, 99.99, 5.0, 2);
  NIOSigLev->SetLeftText(QStringLiteral("BF_Level of Sig."));
  NIOSigLev->SetLeftSpace(90);
  NIOSigLev->SetRightText(QStringLiteral("%"));
  NIOSigLev->OnChange = [this](QObject *) { ShowCriticalValues(); };
  NLabCritF =
      NewNumLab(this, "NLabCritF", QStringLiteral("BF_Critical F Value"), CriticalFDecimals);
  sig->addWidget(NIOSigLev);
  sig->addWidget(NLabCritF);
  sig->addStretch(1);
  Body()->addLayout(sig);
  Body()->addWidget(
      BuildTable(RLLevene, "RLLevene", QStringLiteral("BF_Results of the Levene's Test")));
  auto *lev = new QHBoxLayout;
  auto *kind = new QGroupBox(QStringLiteral("BF_Levene's test based on"), this);
  kind->setObjectName(QStringLiteral("RGLevType"));
  // One above the other: side by side they left the window too narrow for their texts.
  auto *kindLayout = new QVBoxLayout(kind);
  RBLevAbs = new QRadioButton(QStringLiteral("BF_absolute differences"), kind);
  RBLevSquared = new QRadioButton(QStringLiteral("BF_squared differences"), kind);
  RBLevAbs->setObjectName(QStringLiteral("RBLevAbs"));
  RBLevSquared->setObjectName(QStringLiteral("RBLevSquared"));
  // One button is checked from the start, and clicking cannot uncheck it in an exclusive group.
  // CalcAnova and the report rely on that when they ask the group for its checked button.
  RBLevAbs->setChecked(true);
  kindLayout->addWidget(RBLevAbs);
  kindLayout->addWidget(RBLevSquared);
  RGLevType = new QButtonGroup(kind);
  // The button ids are the TLeveneKind values, because CalcAnova casts checkedId() back to that
  // type.
  RGLevType->addButton(RBLevAbs, lkAbsolute);
  RGLevType->addButton(RBLevSquared, lkSquared);
  connect(RGLevType, &QButtonGroup::idClicked, this, [this](int) { CalcAnova(); });
  NIOSigLevLevene = NewNumIO2(this, "NIOSigLevLevene", itFixPoint, 0.1, 99.9, 20.0, 1);
  NIOSigLevLevene->SetLeftText(QStringLiteral("BF_Level of Sig."));
  NIOSigLevLevene->SetLeftSpace(90);
  NIOSigLevLevene->SetRightText(QStringLiteral("%"));
  NIOSigLevLevene->OnChange = [this](QObject *) { ShowCriticalValues(); };
  NLabLevene =
      NewNumLab(this, "NLabLevene", QStringLiteral("BF_Critical F Value"), CriticalFDecimals);
  lev->addWidget(kind);
  lev->addWidget(NIOSigLevLevene);
  lev->addWidget(NLabLevene);
  lev->addStretch(1);
  Body()->addLayout(lev);
  resize(720, 560);
  // Must follow both BuildTable calls, as it writes into both lists.
  InitAnovaTables();
}

// Builds either column group and stores its widgets in the members of that role. The treatments
// group has an extra first row with the choice between a column and the class numbers, which moves
// the other widgets down by one.
QWidget *TFrmAnova1F::BuildColumnGroup(const QString &Title, bool Treatments) {
  auto *box = new QGroupBox(Title, this);
  auto *grid = new QGridLayout(box);
  // The range is 1..1 for now; showEvent widens it to the number of columns.
  TNumIO2 *number = NewNumIO2(box, Treatments ? "NIOCol" : "NIODepVar", itInt, 1, 1, 1, 1);
  auto *name = new QLineEdit(box);
  name->setObjectName(Treatments ? QStringLiteral("EdColName") : QStringLiteral("EdDepVar"));
  name->setReadOnly(true);
  name->setStyleSheet(EnabledField);
  QToolButton *select = NewToolButton(box, Treatments ? "SButSelCol" : "SButSelDepVar",
                                      QStringLiteral("..."), QString());
  connect(select, &QToolButton::clicked, this, [this, Treatments] { ChooseColumn(Treatments); });
  number->OnChange = [this](QObject *) {
    ShowColumnNames();
    CalcAnova();
  };
  int row = 0;
  if (Treatments) {
    RBbyColumn = new QRadioButton(QStringLiteral("BF_Column"), box);
    RBbyColumn->setObjectName(QStringLiteral("RBbyColumn"));
    RBbyColumn->setChecked(true);
    RBbyClassNumber = new QRadioButton(QStringLiteral("BF_Class Numbers_1"), box);
    RBbyClassNumber->setObjectName(QStringLiteral("RBbyClassNumber"));
    // The clicked signal comes once per click. The toggled signal would come from both buttons at
    // each switch and run the analysis twice.
    connect(RBbyColumn, &QRadioButton::clicked, this, &TFrmAnova1F::GroupingClick);
    connect(RBbyClassNumber, &QRadioButton::clicked, this, &TFrmAnova1F::GroupingClick);
    grid->addWidget(RBbyColumn, 0, 0);
    grid->addWidget(RBbyClassNumber, 0, 1, 1, 2);
    row = 1;
    NIOCol = number, EdColName = name, SButSelCol = select;
  } else {
    NIODepVar = number, EdDepVar = name, SButSelDepVar = select;
  }
  grid->addWidget(number, row, 0);
  grid->addWidget(select, row, 1);
  grid->addWidget(name, row + 1, 0, 1, 3);
  return box;
}

// List is a reference to the window's member pointer, so the member is set by this call and can be
// used right after it.
QWidget *TFrmAnova1F::BuildTable(TReportListView *&List, const char *Name, const QString &Header) {
  List = new TReportListView(this);
  List->setObjectName(QLatin1String(Name));
  List->SetNrOfColumns(6);
  List->SetNrOfRows(3);
  List->SetCommonHeader(Header);
  List->SetDefaultColWidth(95);
  for (int c = 2; c <= 6; ++c) List->SetColAlignment(c, taRightJustify);
  List->setMinimumHeight(100);
  return List;
}

// Resets both tables to their headings and the row names in column 1. AnovaCells gets an empty
// table here, and just the first cell of its rows is used.
void TFrmAnova1F::InitAnovaTables() {
  const QStringList headings = AnovaHeadings(Translation());
  for (TReportListView *list : {RLAnova, RLLevene}) {
    list->SetSuppressPaint(true);
    for (int c = 1; c <= 6; ++c) list->SetColName(c, headings[c - 1]);
    const auto rows = AnovaCells({}, false, Translation());
    for (int r = 1; r <= 3; ++r)
      for (int c = 1; c <= 6; ++c) list->SetElem(c, r, c == 1 ? rows[size_t(r - 1)][0] : QString());
    list->SetSuppressPaint(false);
  }
}

void TFrmAnova1F::FillTable(TReportListView *List, const TAnovaTable &Table) {
  const auto rows = AnovaCells(Table, true, Translation());
  List->SetSuppressPaint(true);
  for (int r = 1; r <= 3; ++r)
    for (int c = 1; c <= int(rows[size_t(r - 1)].size()); ++c)
      List->SetElem(c, r, rows[size_t(r - 1)][c - 1]);
  List->SetSuppressPaint(false);
}

void TFrmAnova1F::showEvent(QShowEvent *event) {
  TFrmStatWindow::showEvent(event);
  // The set-up runs once, so showing the window again keeps the user's entries and results.
  if (FShown) return;
  FShown = true;
  NIOSigLev->ButtonPivots() = {0.01, 0.02, 0.05, 0.1, 0.2, 0.5, 1, 2, 5, 10, 20};
  NIOSigLevLevene->ButtonPivots() = {5, 10, 20};
  // At least 1, so that the range does not turn upside down when the data set has no columns.
  const int nc = std::max(1, CurrentDataTable().NrOfColumns());
  NIOCol->SetRangeHigh(nc);
  NIODepVar->SetRangeHigh(nc);
  ShowColumnNames();
  CalcAnova();
}

void TFrmAnova1F::ShowColumnNames() {
  EdColName->setText(ColumnNameText(NIOCol->IntegerValue()));
  EdDepVar->setText(ColumnNameText(NIODepVar->IntegerValue()));
}

void TFrmAnova1F::CalcAnova() {
  // Blanked first, so that a failed calculation leaves no numbers of the previous one on the
  // window.
  InitAnovaTables();
  // Treatment column 0 tells the calculation to group by the class numbers; real columns start at
  // 1.
  const int treat = RBbyClassNumber->isChecked() ? 0 : NIOCol->IntegerValue();
  // The leading :: reaches the free function, which this method of the same name would otherwise
  // hide.
  FResult = ::CalcAnova(CurrentDataTable(), treat, NIODepVar->IntegerValue(),
                        TLeveneKind(RGLevType->checkedId()));
  if (!FResult.ErrorKey.isEmpty()) ShowError(FResult.ErrorKey);
  // With no rows left out an empty text is sent, which replaces an earlier message.
  if (OnMainStatusText)
    OnMainStatusText(1, FResult.LeftOut > 0 ? Tr(QStringLiteral("MSG_ROWS_LEFT_OUT"),
                                                 {QString::number(FResult.LeftOut)})
                                            : QString());
  if (FResult.Valid) {
    FillTable(RLAnova, FResult.Anova);
    FillTable(RLLevene, FResult.Levene);
  }
  // Also called for an invalid result, since the critical values must then be emptied.
  ShowCriticalValues();
}

void TFrmAnova1F::ShowCriticalValues() {
  const std::pair<TNumIO2 *, TNumLab *> pairs[2] = {{NIOSigLev, NLabCritF},
                                                    {NIOSigLevLevene, NLabLevene}};
  for (const auto &[level, label] : pairs) {
    // NaN stands for "no critical value", whether the result is invalid or CriticalF itself yields
    // NaN; the label is emptied in both cases.
    const double f =
        FResult.Valid ? CriticalF(level->Value(), FResult.NGroups, FResult.NUsed) : std::nan("");
    label->SetEmpty(std::isnan(f));
    if (!std::isnan(f)) ShowResult(label, f, CriticalFDecimals);
  }
}

void TFrmAnova1F::GroupingClick() {
  const bool byColumn = RBbyColumn->isChecked();
  // The treatment column plays no part while the class numbers form the groups, so its widgets are
  // disabled. The column number stays in the field for switching back.
  NIOCol->setEnabled(byColumn);
  SButSelCol->setEnabled(byColumn);
  EdColName->setEnabled(byColumn);
  EdColName->setStyleSheet(byColumn ? EnabledField : DisabledField);
  CalcAnova();
}

void TFrmAnova1F::ChooseColumn(bool Treatments) {
  TNumIO2 *field = Treatments ? NIOCol : NIODepVar;
  // The base class method must be qualified, because this class has a ChooseColumn of its own.
  const int col = TFrmStatWindow::ChooseColumn(
      Treatments ? QStringLiteral("1-way ANOVA - selecting the independent factor")
                 : QStringLiteral("1-way ANOVA - selecting the dedependent variable"),
      field->IntegerValue());
  // Below 1 no column was chosen, and the fields and tables stay as they are.
  if (col < 1) return;
  field->SetValue(col);
  // Names and tables are refreshed here directly, so the result does not depend on SetValue
  // triggering OnChange.
  ShowColumnNames();
  CalcAnova();
}

// ChangeBits is a set of flags and both tests may apply. Changed headings touch just the names,
// while values, classes and empty states can alter the groups or the rows used.
void TFrmAnova1F::DataChanged(int ChangeBits) {
  if (ChangeBits & bcHeadings) ShowColumnNames();
  if (ChangeBits & (bcValues | bcClasses | bcEmptyStates)) CalcAnova();
}

void TFrmAnova1F::SButProtocClick() {
  TFrmProtoc *report = FrmProtoc();
  if (!report) return;
  report->Init(QString());
  report->SetHelpTopicID(QStringLiteral("one_way_anova"));
  // Filled by position, so the order must match the fields of TAnovaReportInput; two swapped texts
  // would still compile.
  const TAnovaReportInput in{CurrentDataFile,
                             EdColName->text(),
                             RBbyClassNumber->isChecked(),
                             EdDepVar->text(),
                             RLAnova->CommonHeader(),
                             RLLevene->CommonHeader(),
                             RGLevType->checkedButton()->text()};
  report->Lines() << AnovaReport(in, FResult, Translation());
  report->ShowTextOnly();
}
