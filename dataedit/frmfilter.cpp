// The digital filter window.
#include "dataedit/frmfilter.h"

#include "controls/messagedialog.h"
#include "controls/numio2.h"
#include "controls/numrange.h"
#include "controls/translator.h"
#include "dataedit/filterengine.h"
#include "dataedit/filterfile.h"
#include "dataedit/frmsignaltools.h"
#include "datatable/datatable.h"
#include "datatable/grid/ntabed.h"
#include "foundation/formatting.h"
#include "shell/commdata.h"
#include "shell/currentdataset.h"
#include "shell/fileopener.h"
#include "shell/frmdatalist.h"
#include "shell/frmselobj.h"
#include "shell/frmselvar.h"
#include "shell/frmwindowframe.h"
#include "shell/helptopics.h"
#include "shell/progdirs.h"

#include <QApplication>
#include <QFileInfo>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// Lets the user pick a digital filter, its length or coefficients and a range, and runs it over
// chosen columns or rows. A change of type or length goes through SBarNrCoeffChange to
// SetupCoeffTable, which gives the coefficient table one row per coefficient. BButApplyFilterClick
// checks table and range, asks for the sources and the target, and hands over to PerformFiltering,
// which runs the filter engine on a job. FInSetup keeps the length field from calling the setup
// again from within; FFiltering and FCloseWhenDone put off a close request until a run has ended.
template <size_t N>
QGroupBox *RadioGroup(QWidget *owner, const char *name, const char *title,
                      const std::array<const char *, N> &items,
                      std::array<QRadioButton *, N> &out) {
  auto *box = new QGroupBox(QString::fromUtf8(title), owner);
  box->setObjectName(QLatin1String(name));
  auto *layout = new QVBoxLayout(box);
  layout->setSpacing(2);
  for (size_t i = 0; i < N; ++i) {
    out[i] = new QRadioButton(QString::fromUtf8(items[i]), box);
    out[i]->setObjectName(QLatin1String(name) + QString::number(i));
    layout->addWidget(out[i]);
  }
  return box;
}

template <size_t N>
int Checked(const std::array<QRadioButton *, N> &group) {
  // The position in the group is the code the rest of the window works with. A group with no
  // button checked counts as its first choice.
  for (size_t i = 0; i < N; ++i)
    if (group[i]->isChecked()) return static_cast<int>(i);
  return 0;
}

TNumIO2 *IntInput(QWidget *owner, const char *name, const char *label, int value, int lo, int hi) {
  auto *input = new TNumIO2(owner);
  input->setObjectName(QLatin1String(name));
  input->SetInputFormat(itInt);
  input->SetLeftText(QString::fromUtf8(label));
  input->SetLeftSpace(100);
  input->SetRangeLow(lo);
  input->SetRangeHigh(hi);
  input->SetValue(value);
  input->setMinimumSize(190, 24);
  return input;
}

bool HasEmptyCell(const TDataTable &t) {
  // Looks at the first two columns at most, the places of the ai and bi coefficients; a table of
  // one column is searched in that one alone.
  for (int c = 1; c <= std::min(2, t.NrOfColumns()); ++c)
    for (int r = 1; r <= t.NrOfRows(); ++r)
      if (t.IsEmpty(c, r)) return true;
  return false;
}

}  // namespace

TFrmFilter::TFrmFilter(QWidget *parent) : QWidget(parent) {
  setObjectName(QStringLiteral("FrmFilter"));
  setWindowTitle(QStringLiteral("BF_Time Invariant Filters"));
  auto *layout = new QVBoxLayout(this);
  auto *tools = new QHBoxLayout;
  SButSaveCoeffs = SignalToolButton(this, "SButSaveCoeffs", QStringLiteral("BF_Store"),
                                    "BF_save filter coefficients");
  SButSaveCoeffs->setIcon(style()->standardIcon(QStyle::SP_DialogSaveButton));
  SButLoadCoeffs = SignalToolButton(this, "SButLoadCoeffs", QStringLiteral("BF_Load"),
                                    "BF_load filter coefficients");
  SButLoadCoeffs->setIcon(style()->standardIcon(QStyle::SP_DialogOpenButton));
  SBHelp = SignalToolButton(this, "SBHelp", QStringLiteral("?"), "BF_Help");
  for (QToolButton *b : {SButSaveCoeffs, SButLoadCoeffs})
    b->setToolButtonStyle(Qt::ToolButtonIconOnly);
  tools->addWidget(SButSaveCoeffs);
  tools->addWidget(SButLoadCoeffs);
  tools->addStretch();
  tools->addWidget(SBHelp);
  tools->addWidget(NewMDIToggle(this));
  layout->addLayout(tools);
  auto *body = new QHBoxLayout;
  body->addWidget(BuildChoices());
  auto *right = new QVBoxLayout;
  right->addWidget(BuildInputs());
  NTabEdCoeff = new TNTabEd(this);
  NTabEdCoeff->setObjectName(QStringLiteral("NTabEdCoeff"));
  NTabEdCoeff->setMinimumSize(200, 200);
  NTabEdCoeff->SetBlockInternalPopup(true);
  NTabEdCoeff->SetAttribColVisible(false);
  NTabEdCoeff->SetAttribRowVisible(false);
  NTabEdCoeff->SetDefaultColWidth(90);
  // Eleven rows match the first value of the length field; SetupCoeffTable takes over from there.
  NTabEdCoeff->SetNrOfRows(11);
  NTabEdCoeff->SetNrOfColumns(1);
  PnlNonlinear = new QLabel(QStringLiteral("BF_Nonlinear Filter"), this);
  PnlNonlinear->setObjectName(QStringLiteral("PnlNonlinear"));
  PnlNonlinear->setAlignment(Qt::AlignCenter);
  PnlNonlinear->setFrameShape(QFrame::StyledPanel);
  PnlNonlinear->setMinimumSize(200, 200);
  // The table and the nonlinear label share this place in the layout; SBarNrCoeffChange shows one
  // and hides the other.
  right->addWidget(NTabEdCoeff, 1);
  right->addWidget(PnlNonlinear, 1);
  BButApplyFilter = new QPushButton(QStringLiteral("BF_Apply Filter"), this);
  BButApplyFilter->setObjectName(QStringLiteral("BButApplyFilter"));
  right->addWidget(BButApplyFilter);
  body->addLayout(right, 1);
  layout->addLayout(body, 1);
  connect(BButApplyFilter, &QPushButton::clicked, this, [this] { BButApplyFilterClick(); });
  connect(SButSaveCoeffs, &QToolButton::clicked, this, [this] { BButStoreClick(); });
  connect(SButLoadCoeffs, &QToolButton::clicked, this, [this] { BButLoadClick(); });
  connect(SBHelp, &QToolButton::clicked, this, [] { ShowHelpTopic(QStringLiteral("filter")); });
  if (Translator) Translator->TranslateComponent(this);
  // Checking these buttons runs their handlers, which use the coefficient table, the label and the
  // number fields. It therefore has to wait until all of them exist, and it follows the
  // translation so that the captions the handlers set are not translated a second time.
  RGFilterType[fltMavg]->setChecked(true);
  RGFiltApp[0]->setChecked(true);
  RGWriteMode[2]->setChecked(true);
  // Sets up the table once more by direct call, so the start state does not depend on a button
  // having sent its signal.
  SBarNrCoeffChange();
  SetBroadcastForm(this);
  InstallWindowFrame(this, QStringLiteral("TFrmFilter"), QStringLiteral("Time Invariant Filters"),
                     fcFree);
  resize(620, 560);
}

TFrmFilter::~TFrmFilter() = default;

// Builds the three groups of choices. Their handlers reach into controls that are created later,
// so no button may be checked in here.
QWidget *TFrmFilter::BuildChoices() {
  auto *column = new QWidget(this);
  auto *layout = new QVBoxLayout(column);
  layout->setContentsMargins(0, 0, 0, 0);
  // The order of the items must match TLZIFilterMode, since FilterKind returns the button's
  // position and the setup casts it to that type.
  layout->addWidget(
      RadioGroup<8>(column, "RGFilterType", "BF_Filtertype",
                    {"BF_General FIR Filter", "BF_General IIR Filter", "BF_Moving Average",
                     "BF_Weighted Average", "BF_Moving Median", "BF_2nd Order Polynomial",
                     "BF_Smoothed 1st Derivative", "BF_Smoothed 2nd Derivative"},
                    RGFilterType));
  layout->addWidget(RadioGroup<2>(column, "RGFiltApp", "BF_Apply Filter",
                                  {"BF_to columns", "BF_to rows"}, RGFiltApp));
  // The position of the button is the OverWriteMode of the job: 0 overwrites, 1 appends, 2 fills a
  // clipboard slot.
  layout->addWidget(RadioGroup<3>(
      column, "RGWriteMode", "BF_Storage of Results",
      {"BF_overwrite source data", "BF_append results to matrix", "BF_store in matrix clipboard"},
      RGWriteMode));
  layout->addStretch();
  // Both the released and the pressed button send toggled; only the pressed one is followed, so
  // the table is set up once per change.
  for (QRadioButton *b : RGFilterType)
    connect(b, &QRadioButton::toggled, this, [this](bool on) {
      if (on) RGFilterTypeClick();
    });
  for (QRadioButton *b : RGFiltApp)
    connect(b, &QRadioButton::toggled, this, [this](bool on) {
      if (on) RGFiltAppClick();
    });
  return column;
}

QWidget *TFrmFilter::BuildInputs() {
  auto *box = new QWidget(this);
  auto *layout = new QVBoxLayout(box);
  layout->setContentsMargins(0, 0, 0, 0);
  NIO2NCoeff = IntInput(box, "NIO2NCoeff", "BF_No. of Coeff. N", 11, 1, MaxFilterLength);
  layout->addWidget(NIO2NCoeff);
  auto *range = new QGroupBox(QStringLiteral("BF_Application Range"), box);
  range->setObjectName(QStringLiteral("GBRange"));
  auto *grid = new QVBoxLayout(range);
  // The limit of 100 holds only until RGFiltAppClick sets the real number of rows or columns.
  NIOFirst = IntInput(range, "NIOFirst", "BF_first row", 1, 1, 100);
  NIOLast = IntInput(range, "NIOLast", "BF_last row", 100, 1, 100);
  SButSelectFirst = SignalToolButton(range, "SButSelectFirst", QStringLiteral("..."), "");
  SButSelectLast = SignalToolButton(range, "SButSelectLast", QStringLiteral("..."), "");
  for (auto [input, button] : {std::pair{NIOFirst, SButSelectFirst}, {NIOLast, SButSelectLast}}) {
    auto *row = new QHBoxLayout;
    row->addWidget(input);
    row->addWidget(button);
    grid->addLayout(row);
  }
  layout->addWidget(range);
  // SetupCoeffTable itself writes to this field; the flag keeps that from starting a second setup
  // inside the first.
  NIO2NCoeff->OnChange = [this](QObject *) {
    if (!FInSetup) SBarNrCoeffChange();
  };
  // The two ends push each other so that first never passes last: with last at 30, a first of 50
  // moves last to 50. Both are then equal, so the partner's handler finds nothing to change and
  // the exchange stops.
  NIOFirst->OnChange = [this](QObject *) {
    if (NIOLast->IntegerValue() < NIOFirst->IntegerValue()) NIOLast->SetValue(NIOFirst->Value());
  };
  // The mirror case: with first at 20, a last of 10 pulls first down to 10.
  NIOLast->OnChange = [this](QObject *) {
    if (NIOFirst->IntegerValue() > NIOLast->IntegerValue()) NIOFirst->SetValue(NIOLast->Value());
  };
  connect(SButSelectFirst, &QToolButton::clicked, this, [this] { SelectPosition(true); });
  connect(SButSelectLast, &QToolButton::clicked, this, [this] { SelectPosition(false); });
  return box;
}

int TFrmFilter::FilterKind() const {
  return Checked(RGFilterType);
}

void TFrmFilter::SetFilterKind(int Kind) {
  // A kind outside the list is ignored and the present choice stays.
  if (Kind >= 0 && Kind < static_cast<int>(RGFilterType.size()))
    RGFilterType[Kind]->setChecked(true);
}

void TFrmFilter::showEvent(QShowEvent *event) {
  QWidget::showEvent(event);
  // Only the first show sets the range to the whole table; later shows keep the range the user has
  // typed.
  if (FShown) return;
  FShown = true;
  RGFiltAppClick();
  SBarNrCoeffChange();
}

void TFrmFilter::RGFilterTypeClick() {
  SBarNrCoeffChange();
}

void TFrmFilter::SBarNrCoeffChange() {
  // The median has no coefficients, so the table is hidden. It is still resized, because
  // LengthFitsRange takes the window width from its number of rows.
  const bool median = FilterKind() == fltMedian;
  NTabEdCoeff->setVisible(!median);
  PnlNonlinear->setVisible(median);
  NIO2NCoeff->SetLeftText(
      SignalTr(median ? QStringLiteral("Window Width") : QStringLiteral("No. of Coeff. N")));
  SetupCoeffTable();
}

void TFrmFilter::NamePositions() {
  TDataTable &t = *NTabEdCoeff->Data;
  // The names count from 0 while table rows count from 1, so row 1 holds the coefficient named 0.
  for (int r = 1; r <= t.NrOfRows(); ++r) t.SetRowName(r, QString::number(r - 1));
  t.SetColName(1, SignalTr(QStringLiteral("Coeff: ai")));
  if (t.NrOfColumns() >= 2) t.SetColName(2, SignalTr(QStringLiteral("Coeff: bi")));
}

void TFrmFilter::SetupCoeffTable() {
  const auto kind = static_cast<TLZIFilterMode>(FilterKind());
  // Stays set while range and value of the length field are changed below, and is cleared before
  // the table is filled.
  FInSetup = true;
  TDoubleArray &pivots = NIO2NCoeff->ButtonPivots();
  pivots.clear();
  TDataTable &t = *NTabEdCoeff->Data;
  // Limited before rounding: the typed text may hold any number of digits.
  int n = int(std::nearbyint(std::clamp(NIO2NCoeff->Value(), -1.0, MaxFilterLength + 1.0)));
  if (IsPolynomialFilter(kind)) {
    // The buttons of the field step through the odd lengths only.
    for (int v = MinPolyFilterLength; v <= MaxPolyFilterLength; v += 2) pivots.push_back(v);
    NIO2NCoeff->SetRangeLow(MinPolyFilterLength);
    NIO2NCoeff->SetRangeHigh(MaxPolyFilterLength);
    // The length asked for is kept so that the note below can name it beside the one used.
    const int asked = n;
    // An even length goes up to the next odd one, 8 to 9, and is limited afterwards, so a length
    // beyond the range ends at the nearer limit.
    if (n % 2 == 0) ++n;
    n = std::clamp(n, MinPolyFilterLength, MaxPolyFilterLength);
    // The field is written only if its text differs from the length used.
    if (n != NIO2NCoeff->Value()) NIO2NCoeff->SetValue(n);
    // A length out of range the field itself names; an even one the filter's rule changes.
    if (asked % 2 == 0 && asked >= MinPolyFilterLength && asked <= MaxPolyFilterLength)
      TellFieldNote(NIO2NCoeff, SignalTr(QStringLiteral("MSG_POLYFILTER_ODD_N"),
                                         {QString::number(asked), QString::number(n)}));
  } else {
    NIO2NCoeff->SetRangeLow(1);
    NIO2NCoeff->SetRangeHigh(MaxFilterLength);
    // The typed text stays as it is; while it lies outside the range the table keeps its length,
    // and Apply refuses it.
    if (NIO2NCoeff->OutOfRange()) n = std::clamp(t.NrOfRows(), 1, MaxFilterLength);
  }
  FInSetup = false;
  NTabEdCoeff->SetSuppressPaint(true);
  {
    // The update object lives to the end of this block, so it is finished before the grid settings
    // and the repaint that follow.
    TTableUpdate once(t);
    t.Resize(t.NrOfColumns(), n);
    t.SetAllCellStates(0);
    // Only the general IIR filter has a second column, for the bi coefficients. General FIR and
    // median use one; the other kinds have their values calculated for length n and are then held
    // to one column.
    if (kind == fltIIR) {
      t.Resize(2, n);
    } else if (kind == fltFIR || kind == fltMedian) {
      t.Resize(1, n);
    } else {
      ::SetFilterCoeffs(kind, n, t);
      t.Resize(1, n);
    }
    NamePositions();
  }
  // Coefficients can be typed only for the two general filters; for the others they follow from
  // kind and length, and a typed value would be lost at the next setup.
  NTabEdCoeff->SetDataReadOnly(kind != fltFIR && kind != fltIIR);
  NTabEdCoeff->SetDecPlaces(1, 6);
  if (t.NrOfColumns() >= 2) NTabEdCoeff->SetDecPlaces(2, 6);
  NTabEdCoeff->SetSuppressPaint(false);
}

void TFrmFilter::RGFiltAppClick() {
  const bool cols = RGFiltApp[0]->isChecked();
  const TDataTable &data = CurrentDataTable();
  // Filtering a column runs along its rows, so the range counts rows, and the other way round. A
  // table of 200 rows and 8 columns gives 1 to 200 for columns and 1 to 8 for rows. An empty table
  // still gives 1 to 1.
  const int n = std::max(1, cols ? data.NrOfRows() : data.NrOfColumns());
  NIOFirst->SetLeftText(
      SignalTr(cols ? QStringLiteral("first row") : QStringLiteral("first column")));
  NIOLast->SetLeftText(SignalTr(cols ? QStringLiteral("last row") : QStringLiteral("last column")));
  for (TNumIO2 *input : {NIOFirst, NIOLast}) input->SetRangeHigh(n);
  NIOLast->SetValue(n);
  NIOFirst->SetValue(1);
}

void TFrmFilter::SelectPosition(bool First) {
  TNumIO2 *input = First ? NIOFirst : NIOLast;
  const int current = input->IntegerValue();
  int chosen = 0;
  // Filtering columns needs a position along them, which is a row, so the object dialog is asked;
  // filtering rows needs the variable dialog.
  if (RGFiltApp[0]->isChecked()) {
    TFrmSelObj *dialog = FrmSelObj();
    dialog->HelpTopic = QStringLiteral("selecting_variables_and_objects");
    dialog->InitSelObj(
        &CurrentDataTable(), false,
        SignalTr(First ? QStringLiteral("Select first row") : QStringLiteral("Select last row")));
    dialog->PrepareSelectObjs(current);
    // Cancelling, or accepting without a selection, leaves the field unchanged.
    if (dialog->exec() != QDialog::Accepted || dialog->SelRowCount() < 1) return;
    chosen = dialog->GetSelRow(1);
  } else {
    TFrmSelVar *dialog = FrmSelVar();
    dialog->HelpTopic = QStringLiteral("selecting_variables_and_objects");
    dialog->InitSelVar(&CurrentDataTable(), false,
                       SignalTr(First ? QStringLiteral("Select first column")
                                      : QStringLiteral("Select last column")));
    dialog->PrepareSelectVars(current);
    if (dialog->exec() != QDialog::Accepted || dialog->SelColCount() < 1) return;
    chosen = dialog->GetSelCol(1);
  }
  input->SetValue(chosen);
}

void TFrmFilter::SetFilterCoeffs(int FiltMode, int FiltLeng, TDataTable *Coeffs) {
  // The leading colons pick the free function; without them the name would mean this method and
  // not the one that calculates the coefficients. A null table is skipped.
  if (Coeffs) ::SetFilterCoeffs(static_cast<TLZIFilterMode>(FiltMode), FiltLeng, *Coeffs);
}

void TFrmFilter::PerformFiltering(int Filter, bool ColNotRow, QList<int> VarList, int First,
                                  int Last, int OverWriteMode, bool EmptyMargins,
                                  TNTabEd *ClipBdMat, TDataTable *Coeffs) {
  // Without coefficients or sources the call ends before the status line or the busy state is
  // touched.
  if (!Coeffs || VarList.isEmpty()) return;
  TFilterJob job;
  job.Filter = static_cast<TLZIFilterMode>(Filter);
  job.ColNotRow = ColNotRow;
  job.VarList.assign(VarList.begin(), VarList.end());
  job.First = First;
  job.Last = Last;
  job.OverWriteMode = OverWriteMode;
  job.EmptyMargins = EmptyMargins;
  SetMainStatus(0, QStringLiteral("0.0 %"));
  SetMainStatus(1, SignalTr(QStringLiteral("MSG_CALC_FILTER")));
  // From here on a request to close is only noted by BroadcastReceived, because the engine is
  // still working with this window's coefficient table.
  FFiltering = true;
  int gaps = 0;
  {
    // Progress is counted in sources, one step for each column or row in VarList. The object ends
    // with this block, before FFiltering is cleared.
    TSignalBusy busy(static_cast<int>(VarList.size()));
    // The clipboard grid is not painted while it is being filled; it is painted and shown once the
    // results are in it.
    if (ClipBdMat) ClipBdMat->SetSuppressPaint(true);
    ::PerformFiltering(
        job, CurrentDataTable(), ClipBdMat ? ClipBdMat->Data : nullptr, *Coeffs,
        [&busy](int Done, int) { return busy.Report(Done); }, 0, &gaps);
    if (ClipBdMat) {
      ClipBdMat->SetSuppressPaint(false);
      ClipBdMat->setVisible(true);
    }
  }
  FFiltering = false;
  SetMainStatus(0, QStringLiteral("-"));
  // A run without gaps clears the message line, otherwise the number the engine counted is
  // reported.
  SetMainStatus(
      1, gaps == 0 ? QString()
                   : SignalTr(QStringLiteral("MSG_FILTER_GAPOUTPUTS"), {QString::number(gaps)}));
  // Carries out a close request that came in during the run.
  if (FCloseWhenDone) CloseFramedWindow(this);
}

bool TFrmFilter::LengthFitsRange() {
  const int first = NIOFirst->IntegerValue(), last = NIOLast->IntegerValue();
  // Checked before Commit, so the message answers the text the user has typed and names the limits
  // valid for the present filter type.
  if (NIO2NCoeff->OutOfRange()) {
    MsgDialog(SignalTr(QStringLiteral("MSG_FILTER_LENGTH_RANGE"),
                       {NIO2NCoeff->LeftText(), strff(NIO2NCoeff->RangeLow(), 1, 0),
                        strff(NIO2NCoeff->RangeHigh(), 1, 0)}),
              mtError, {mbOK}, 0);
    return false;
  }
  // A length typed and not yet taken is taken now, so the table has it.
  NIO2NCoeff->Commit();
  // The length is read from the table and not from the field, since the table is what gets
  // applied; for a polynomial filter it may be the next odd number.
  const int length = NTabEdCoeff->Data->NrOfRows();
  // A filter longer than the range may leave no position with a result. The range counts both
  // ends: rows 10 to 20 are 11 positions, as the message states. A range of a single position has
  // a wording of its own.
  if (!FilterLeavesOutput(length, first, last)) {
    MsgDialog(first == last ? SignalTr(QStringLiteral("MSG_FILTER_TOO_LONG_ONE"),
                                       {QString::number(length), QString::number(first)})
                            : SignalTr(QStringLiteral("MSG_FILTER_TOO_LONG"),
                                       {QString::number(length), QString::number(last - first + 1),
                                        QString::number(first), QString::number(last)}),
              mtError, {mbOK}, 0);
    return false;
  }
  return true;
}

void TFrmFilter::BButApplyFilterClick() {
  TDataTable &coeffs = *NTabEdCoeff->Data;
  // An empty coefficient has no value to multiply with, so the run is refused before any dialog
  // opens.
  if (HasEmptyCell(coeffs)) {
    MsgDialog(SignalTr(QStringLiteral("MSG_FILTER_EMPTYCELLS")), mtError, {mbOK}, 0);
    return;
  }
  if (!LengthFitsRange()) return;
  const bool cols = RGFiltApp[0]->isChecked();
  QList<int> vars;
  // The status line tells the user what to select; each way out of the selection clears it again.
  SetMainStatus(1, SignalTr(cols ? QStringLiteral("MSG_select_source_col")
                                 : QStringLiteral("MSG_select_src_row")));
  if (cols) {
    TFrmSelVar *dialog = FrmSelVar();
    dialog->HelpTopic = QStringLiteral("selecting_variables_and_objects");
    dialog->InitSelVar(&CurrentDataTable(), true, SignalTr(QStringLiteral("MSG_apply_selsrc")));
    if (dialog->exec() != QDialog::Accepted) return SetMainStatus(1, QString());
    // The selected entries are counted from 1, up to and including SelColCount.
    for (int i = 1; i <= dialog->SelColCount(); ++i) vars << dialog->GetSelCol(i);
  } else {
    TFrmSelObj *dialog = FrmSelObj();
    dialog->HelpTopic = QStringLiteral("selecting_variables_and_objects");
    dialog->InitSelObj(&CurrentDataTable(), true, SignalTr(QStringLiteral("MSG_apply_selsrc")));
    if (dialog->exec() != QDialog::Accepted) return SetMainStatus(1, QString());
    for (int i = 1; i <= dialog->SelRowCount(); ++i) vars << dialog->GetSelRow(i);
  }
  if (vars.isEmpty()) return SetMainStatus(1, QString());
  // Read only after the selection dialogs have closed, together with the range, so the run uses
  // what the window shows at that moment.
  const int mode = Checked(RGWriteMode);
  const int first = NIOFirst->IntegerValue(), last = NIOLast->IntegerValue();
  if (mode == 2) {
    TNTabEd *slot = AskClipboardSlot(QStringLiteral("filtered ") +
                                     (cols ? QStringLiteral("columns") : QStringLiteral("rows")));
    // Giving up at the choice of the slot ends the command with nothing filtered.
    if (!slot) return SetMainStatus(1, QString());
    PerformFiltering(FilterKind(), cols, vars, first, last, 2, true, slot, &coeffs);
    // Results in a clipboard slot need no broadcast; the lines below serve the two modes that
    // write into the data matrix.
    return;
  }
  PerformFiltering(FilterKind(), cols, vars, first, last, mode, true, nullptr, &coeffs);
  // Results of a PCA made from the old values no longer hold, and the broadcast after this tells
  // of changed values and headings.
  PCAValid = false;
  BroadcastToForms(this, bcValues | bcHeadings, 0);
}

void TFrmFilter::BButStoreClick() {
  QString name;
  // If a chooser function is set it replaces the file browser; a return of false means cancelled.
  if (OnChooseStoreFile) {
    if (!OnChooseStoreFile(name)) return;
  } else {
    TFrmDataList *browser = FrmDataList();
    browser->HelpTopicId = QStringLiteral("filter");
    browser->ScanDataFiles(QStringLiteral("flt"), WorkDir,
                           QStringLiteral("MSG_FILTER_STORECOEFFS"));
    browser->SetUIMode(5);
    // Proposes the name of the data file with the filter extension: run.1.txt gives run.1.flt, as
    // only the last suffix is dropped.
    browser->EdFName->setText(QFileInfo(CurrentDataFile).completeBaseName() +
                              QStringLiteral(".flt"));
    if (browser->exec() != QDialog::Accepted) return;
    name = browser->Filename;
  }
  if (name.trimmed().isEmpty()) {
    MsgDialog(SignalTr(QStringLiteral("MSG_filesave_noname")), mtWarning, {mbOK}, 0);
    return;
  }
  QFileInfo info(FileNameInWorkDir(name));
  // The extension is always .flt, whatever was typed: lowpass.txt becomes lowpass.flt. What
  // follows the last dot is lost, so low.v2 becomes low.flt.
  const QString target = info.path() + u'/' + info.completeBaseName() + QStringLiteral(".flt");
  // The check uses the final name, after the extension was replaced, since that is the file that
  // would be overwritten. Any answer but Yes keeps the old file.
  if (QFileInfo::exists(target) &&
      MsgDialog(SignalTr(QStringLiteral("MSG_file")) + QStringLiteral(" \"") + target +
                    QStringLiteral("\" ") + SignalTr(QStringLiteral("MSG_exists_replace")),
                mtWarning, {mbYes, mbNo}, 0) != mrYes)
    return;
  // An empty text means success; otherwise it is the reason shown to the user.
  const QString error = StoreFilterFile(*NTabEdCoeff->Data, target);
  if (!error.isEmpty())
    MsgDialog(SignalTr(QStringLiteral("MSG_fileaccess_error")) + QStringLiteral(" ") + error,
              mtError, {mbOK}, 0);
}

void TFrmFilter::BButLoadClick() {
  QString name;
  if (OnChooseLoadFile) {
    name = OnChooseLoadFile();
  } else {
    TFrmDataList *browser = FrmDataList();
    browser->HelpTopicId = QStringLiteral("filter");
    browser->ScanDataFiles(QStringLiteral("flt"), WorkDir,
                           QStringLiteral("MSG_FILTER_SELECTCOEFFS"));
    browser->SetUIMode(1);
    if (browser->exec() == QDialog::Accepted) name = browser->Filename;
  }
  // An empty name stands for a cancelled choice, from the browser as well as from the chooser
  // function.
  if (name.isEmpty()) return;
  QApplication::setOverrideCursor(Qt::WaitCursor);
  // The file is read into a table of its own, so an invalid one leaves the coefficients in the
  // window untouched.
  TDataTable read;
  const bool valid = LoadFilterFile(FileNameInWorkDir(name), read);
  if (valid) {
    // Noted before TakeContentsOf hands the contents of the read table over to the grid.
    const bool twoColumns = read.NrOfColumns() == 2;
    // The length is set quietly; otherwise the table would be set up for the old filter type, and
    // a polynomial type could change an even length.
    FInSetup = true;
    NIO2NCoeff->SetValue(read.NrOfRows());
    FInSetup = false;
    SetFilterKind(fltIIR);
    // Called directly because selecting a type that is already chosen sends no signal, and the
    // table would then miss the new length.
    SBarNrCoeffChange();
    NTabEdCoeff->SetSuppressPaint(true);
    NTabEdCoeff->Data->TakeContentsOf(read);
    // The loaded contents have replaced the whole table, so the position and column names are
    // given again.
    NamePositions();
    NTabEdCoeff->SetSuppressPaint(false);
    if (!twoColumns) {
      // A file of one column belongs to the FIR type. The setup resizes the table to the length
      // already in the field, which equals the rows read, and relies on the resize keeping the
      // loaded values.
      SetFilterKind(fltFIR);
      SBarNrCoeffChange();
    }
  }
  // Restored for valid and invalid files alike, and before the message box opens.
  QApplication::restoreOverrideCursor();
  if (!valid) MsgDialog(SignalTr(QStringLiteral("MSG_filter_file_invalid")), mtError, {mbOK}, 0);
}

void TFrmFilter::BroadcastReceived(int, int NewData) {
  // Other broadcasts are ignored: changed data alters neither the coefficients nor the chosen
  // range here.
  if (NewData != 1) return;
  // A broadcast let in by the progress display closes the window when the run has ended.
  if (FFiltering)
    FCloseWhenDone = true;
  else
    CloseFramedWindow(this);
}
