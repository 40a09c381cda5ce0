// The statistical tests window: its grid and marking panel, the test buttons of the test table,
// and running a test on a worker thread with its report written on the user-interface thread.
#include "exploration/frmstattests.h"

#include "charts/deridi.h"
#include "controls/messagedialog.h"
#include "controls/numio.h"
#include "controls/translator.h"
#include "datatable/datatable.h"
#include "datatable/grid/ntabed.h"
#include "exploration/stattestblocks.h"
#include "exploration/stattests.h"
#include "foundation/calcprogress.h"
#include "foundation/errors.h"
#include "foundation/stringutils.h"
#include "shell/calcprogressdisplay.h"
#include "shell/commdata.h"
#include "shell/frmdataedit.h"
#include "shell/frmnumin.h"
#include "shell/frmprotoc.h"
#include "shell/frmvarelo.h"
#include "shell/frmwindowframe.h"
#include "shell/helptopics.h"
#include "shell/progdirs.h"
#include "shell/windowregistry.h"

#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QEventLoop>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QTabWidget>
#include <QThread>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>
#include <array>
#include <atomic>
#include <optional>
#include <thread>

namespace {

// Without a translator the key itself serves as the text, so the window can also be built and used
// untranslated.
QString Tr(const QString &key, const QStringList &params = {}) {
  return Translator ? Translator->Translate(key, params) : key;
}

// The translator is the user-interface thread's: a worker asks it through that thread's queue.
QString TranslateOnGuiThread(const QString &Key, const QStringList &Params) {
  // A blocking queued call to one's own thread would wait for itself forever, so on the
  // user-interface thread the translator is asked directly.
  if (QThread::currentThread() == qApp->thread()) return Translator->Translate(Key, Params);
  QString text;
  // The worker waits until the user-interface thread has run the call, so the references to text,
  // Key and Params stay valid. That thread must be processing events meanwhile, which the event
  // loop in RunOnWorker sees to.
  QMetaObject::invokeMethod(
      qApp, [&] { text = Translator->Translate(Key, Params); }, Qt::BlockingQueuedConnection);
  return text;
}

// The class column keeps its width, or more where its heading needs it.
void FitClassColumn(TNTabEd *Grid) {
  const int kept = Grid->GetColWidths(-1);
  if (Grid->AutoColWidth(-1, true, 0) < kept) Grid->SetColWidths(-1, kept);
}

// The grid of the data editor, which holds the marks this window shares. Null while there is no
// editor, so callers test the result.
TNTabEd *DataMatrixGrid() {
  return FrmDataEdit ? FrmDataEdit->DContainer : nullptr;
}

// Painting (and the cell-state events) of both grids held off while it lives.
class TQuietGrids {
 public:
  // The second entry is null when there is no data editor; users of Grids() must skip it.
  explicit TQuietGrids(TNTabEd *Own) : FGrids{Own, DataMatrixGrid()} {
    for (TNTabEd *g : FGrids)
      if (g) g->SetSuppressPaint(true);
  }
  ~TQuietGrids() {
    for (TNTabEd *g : FGrids)
      if (g) g->SetSuppressPaint(false);
  }
  // A copy would switch painting on again when it is destroyed, while the first object still
  // relies on it being off.
  TQuietGrids(const TQuietGrids &) = delete;
  TQuietGrids &operator=(const TQuietGrids &) = delete;
  const std::array<TNTabEd *, 2> &Grids() const { return FGrids; }

 private:
  std::array<TNTabEd *, 2> FGrids;
};

// The test on a worker from its own copy of the data; the progress window shows when it takes
// longer than a moment, with the share of the steps the test announced, and its Abort stops the
// test (nullopt then). Throws what the test threw, as EQKTError.
std::optional<TStatTestResult> RunOnWorker(const TStatTestDef &Def, TStatTestInput Input) {
  // Result and error are written by the worker and read here only after join, so they need no
  // lock. Input is a copy, but its Data pointer still refers to the caller's table, which must
  // live until this function returns.
  std::optional<TStatTestResult> result;
  QString error;
  QEventLoop loop;
  // Atomic because the test announces its steps on the worker while the progress display is set up
  // on this thread.
  std::atomic<double> steps{0};
  // The counter is not reset for a test; progress is measured from the value it has now.
  const double start = CalcProgressCount.load();
  Input.OnProgressTotal = [&steps](double Steps) { steps = Steps; };
  std::optional<TCalcProgressDisplay> display;
  std::optional<TCountedProgress> counted;
  QTimer progress;
  progress.setSingleShot(true);
  QObject::connect(&progress, &QTimer::timeout, [&] {
    display.emplace();
    counted.emplace(start, steps);
  });
  // A test that ends within 300 ms never opens the progress window, which avoids a brief flicker.
  progress.start(300);
  // Cleared before the worker starts, so that an abort left from an earlier calculation cannot
  // stop this one.
  CalcAbort = false;
  std::thread worker([&] {
    // An exception that leaves a thread's function ends the program, so each one is turned into a
    // text here and thrown again on the calling thread. The handlers go from special to general:
    // bad_alloc is itself a std::exception and must be caught before it.
    try {
      result.emplace(Def.Run(Input));
    } catch (const EQKTError &e) {
      error = e.Message();
    } catch (const std::bad_alloc &) {
      error = QStringLiteral("MSG_data_no_memory");
    } catch (const std::exception &e) {
      error = QString::fromLocal8Bit(e.what());
    }
    // Queued, so the quit is carried out by the event loop itself. If the worker finishes before
    // exec starts, the request waits in the queue; a direct call at that moment would have no
    // effect and exec would never return.
    QMetaObject::invokeMethod(&loop, "quit", Qt::QueuedConnection);
  });
  // Keeps the window painting and answers the worker's translation requests while the test runs.
  // User input is processed too, which is why RunTest disables the window first.
  loop.exec();
  // From here on the worker no longer touches the locals it captured, and its results can be read.
  worker.join();
  progress.stop();
  // The counting was set up after the display and is taken down before it.
  counted.reset();
  // The display says so as it ends (the status bar's alone when the window had not shown yet).
  const bool aborted = CalcAbort.load();
  if (aborted && !display) display.emplace(false);
  display.reset();
  // Reset after use, so that the next calculation does not find the abort of this one.
  CalcAbort = false;
  if (aborted) return std::nullopt;
  // No result and no abort means that the test threw; the error then holds its message.
  if (!result) throw EQKTError(error);
  return result;
}

// The chart page of the report: a mark of style 26 at every point, the range fitted to them.
void FillReportChart(TFrmProtoc &Report, const TStatTestResult &Result) {
  constexpr uint8_t PairMark = 26;
  TDEridi *chart = Report.RCData;
  chart->ClearGraf();
  // Painting is held off until all marks, the range and the captions are set, so the chart is not
  // drawn anew for each point.
  chart->SetSuppressPaint(true);
  for (const QPointF &p : Result.ChartPoints) chart->MarkAt(p.x(), p.y(), PairMark);
  chart->AutoRange(1, 5);
  chart->SetCaption(Result.ChartCaption);
  chart->Scale1X()->SetCaption(QString());
  chart->Scale1Y()->SetCaption(QString());
  chart->SetSuppressPaint(false);
}

// The reference value the test asks for; false when the user cancels.
bool AskRefValue(TRefInput Ask, double &Value) {
  auto *dialog = qobject_cast<TFrmNumIn *>(GlobalForm(QStringLiteral("TFrmNumIn")));
  if (!dialog) return false;
  dialog->setWindowTitle(Tr(RefInputCaption(Ask)));
  if (dialog->exec() != QDialog::Accepted) return false;
  Value = dialog->NumIO1->Value();
  return true;
}

// The order is fixed: the entry at index i becomes caption i + 1 of the grid's menu in SetUpGrid,
// so entries cannot be moved or left out without giving menu items the wrong text.
const char *const DataPopupCaptions[13] = {"Mark as type A",
                                           "Mark as type B",
                                           "Unmark type A",
                                           "Unmark type B",
                                           "Unmark All",
                                           "Clear",
                                           "Copy",
                                           "Paste",
                                           "Extract from Clipboard",
                                           "Data Read-Only",
                                           "Select All",
                                           "Toggle Empty State",
                                           "Reset All Empty States"};
const char *const SubmenuCaptions[4] = {"Range", "Column", "Row", "All"};
const char *const HeadingPopupCaptions[5] = {"Edit Heading", "Change Precision", "Select..",
                                             "Insert..", "Delete.."};

}  // namespace

TFrmStatTests::TFrmStatTests(QWidget *parent) : QWidget(parent) {
  setObjectName(QLatin1String(StatTestsWindowClass));
  setWindowTitle(QStringLiteral("BF_Statistical Tests"));
  setMinimumSize(1060, 393);
  resize(1240, 620);
  auto *layout = new QVBoxLayout(this);
  layout->setContentsMargins(4, 4, 4, 4);
  auto *top = new QHBoxLayout;
  // BuildTestPanel also creates the help button FHelp, which is placed further down, so it has to
  // run before the corner is filled.
  top->addWidget(BuildTestPanel());
  top->addStretch();
  // Help and the MDI toggle sit under the marking box: a column of their own made the window
  // wider than 1280 px in German, French and Spanish.
  auto *side = new QVBoxLayout;
  side->addWidget(BuildMarkPanel());
  auto *corner = new QHBoxLayout;
  OOButMDI = NewMDIToggle(this);
  corner->addStretch();
  corner->addWidget(OOButMDI);
  corner->addWidget(FHelp);
  side->addLayout(corner);
  side->addStretch();
  top->addLayout(side);
  layout->addLayout(top);
  NTabData = new TNTabEd(this);
  NTabData->setObjectName(QStringLiteral("NTabData"));
  layout->addWidget(NTabData, 1);
  SetUpGrid();
  // Translation comes after all widgets exist, since texts added later would keep their raw keys.
  if (Translator) Translator->TranslateComponent(this);
  SetBroadcastForm(this);
  InstallWindowFrame(this, QLatin1String(StatTestsWindowClass), QStringLiteral("Statistical Tests"),
                     fcFree);
}

TFrmStatTests::~TFrmStatTests() = default;

// Without a main window the form is returned as it is, unattached. Otherwise it is put on the
// desktop and centred there.
TFrmStatTests *NewStatTestsWindow() {
  auto *form = new TFrmStatTests;
  if (!FrmVarelo) return form;
  AttachFormToDesktop(form, true);
  if (QWidget *frame = OuterFrame(form); frame && frame->parentWidget()) {
    // The room left over is negative when the frame is larger than its parent. For a parent 1000
    // wide and a frame of 1260 the half is -130, and the 0 keeps the left edge in view.
    const QSize room = frame->parentWidget()->size() - frame->size();
    frame->move(std::max(0, room.width() / 2), std::max(0, room.height() / 2));
  }
  return form;
}

QWidget *TFrmStatTests::BuildTestPanel() {
  auto *panel = new QWidget(this);
  auto *grid = new QGridLayout(panel);
  grid->setContentsMargins(0, 0, 0, 0);
  grid->setVerticalSpacing(2);
  // Each row of buttons takes only the width its own captions need.
  const auto &groups = StatTestGroups();
  std::vector<QHBoxLayout *> rows;
  for (size_t g = 0; g < groups.size(); ++g) {
    // Long group names wrap rather than widen the window.
    auto *label = new QLabel(QLatin1String(groups[g]), panel);
    label->setWordWrap(true);
    grid->addWidget(label, static_cast<int>(g), 0);
    rows.push_back(new QHBoxLayout);
    grid->addLayout(rows.back(), static_cast<int>(g), 1);
  }
  // The tests come from a table, so a new entry there gets its button without a change here. Its
  // Group must be a valid index into the group names, because it selects the row directly.
  for (const TStatTestDef &def : StatTests()) {
    auto *button = new QToolButton(panel);
    button->setObjectName(QLatin1String(def.Button));
    button->setText(QLatin1String(def.Caption));
    button->setToolButtonStyle(Qt::ToolButtonTextOnly);
    // As wide as the translated caption: the rows widen the window instead of cutting it.
    button->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    if (def.Hint) button->setToolTip(QLatin1String(def.Hint));
    // The slot keeps a reference to the table entry, not a copy, so the table must outlive the
    // window.
    connect(button, &QToolButton::clicked, this, [this, &def] { RunTest(def); });
    rows[def.Group]->addWidget(button);
  }
  CBMarkOutliers = new QCheckBox(QStringLiteral("BF_mark outliers"), panel);
  CBMarkOutliers->setObjectName(QStringLiteral("CBMarkOutliers"));
  rows[StatTestOutlierGroup]->addWidget(CBMarkOutliers);
  for (QHBoxLayout *row : rows) row->addStretch();
  auto *help = new QToolButton(panel);
  help->setObjectName(QStringLiteral("SButHelp"));
  help->setText(QStringLiteral("?"));
  help->setToolTip(QStringLiteral("BF_Help"));
  connect(help, &QToolButton::clicked, this,
          [] { ShowHelpTopic(QStringLiteral("statistical_tests")); });
  FHelp = help;
  return panel;
}

// Grid must already be installed on its box, as the new button takes its parent from there.
void TFrmStatTests::AddMarkButton(QGridLayout *Grid, int Row, int Col, const char *Name,
                                  const QString &Text, const QString &Hint,
                                  const std::function<void()> &Action) {
  auto *button = new QToolButton(Grid->parentWidget());
  button->setObjectName(QLatin1String(Name));
  button->setText(Text);
  button->setToolTip(Hint);
  button->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
  connect(button, &QToolButton::clicked, this, Action);
  Grid->addWidget(button, Row, Col);
}

QWidget *TFrmStatTests::BuildMarkPanel() {
  auto *box = new QGroupBox(QStringLiteral("BF_Marking the Data"), this);
  box->setObjectName(QStringLiteral("GBMarking"));
  auto *grid = new QGridLayout(box);
  grid->setSpacing(2);
  const auto heading = [&](const char *Text, int Col, int Span) {
    auto *label = new QLabel(QLatin1String(Text), box);
    label->setAlignment(Qt::AlignCenter);
    label->setWordWrap(true);
    // Neighbouring headings as wide as their words would run into each other.
    label->setContentsMargins(4, 0, 4, 0);
    grid->addWidget(label, 0, Col, 1, Span);
  };
  heading("BF_mark", 1, 3);
  heading("BF_unmark", 4, 3);
  heading("BF_remove all", 7, 1);
  heading("BF_invert", 8, 1);
  using TGridOp = void (TNTabEd::*)(QObject *);
  // Names and Ops run in parallel: range, columns and rows for marking, then the same three for
  // unmarking. The hints follow this order as well.
  struct TMarkRow {
    const char *Label;
    const char *Names[6];
    TGridOp Ops[6];
  };
  const TMarkRow rows[2] = {
      {"BF_Type A",
       {"SBMarkRangeA", "SBMarkColA", "SBMarkRowA", "SBUnMarkRangeA", "SBUnMarkColA",
        "SBUnMarkRowA"},
       {&TNTabEd::PopupMenuClickMarkARange, &TNTabEd::PopupMenuClickMarkAColumn,
        &TNTabEd::PopupMenuClickMarkARow, &TNTabEd::PopupMenuClickUnMarkARange,
        &TNTabEd::PopupMenuClickUnMarkAColumn, &TNTabEd::PopupMenuClickUnMarkARow}},
      {"BF_Type B",
       {"SBMarkRangeB", "SBMarkColB", "SBMarkRowB", "SBUnMarkRangeB", "SBUnMarkColB",
        "SBUnMarkRowB"},
       {&TNTabEd::PopupMenuClickMarkBRange, &TNTabEd::PopupMenuClickMarkBColumn,
        &TNTabEd::PopupMenuClickMarkBRow, &TNTabEd::PopupMenuClickUnMarkBRange,
        &TNTabEd::PopupMenuClickUnMarkBColumn, &TNTabEd::PopupMenuClickUnMarkBRow}}};
  const char *const texts[3] = {"BF_range", "BF_columns", "BF_rows"};
  const char *const hints[6] = {"BF_mark range",   "BF_mark columns",   "BF_mark rows",
                                "BF_unmark range", "BF_unmark columns", "BF_unmark rows"};
  for (int r = 0; r < 2; ++r) {
    grid->addWidget(new QLabel(QLatin1String(rows[r].Label), box), r + 1, 0);
    for (int i = 0; i < 6; ++i) {
      // Copied into a local that the slot captures by value, because the rows table is gone once
      // this function returns.
      const TGridOp op = rows[r].Ops[i];
      // The three texts repeat for both halves. For i = 4 the button gets text 4 % 3 = 1,
      // BF_columns, the hint BF_unmark columns, and stands in grid column 5 under the unmark
      // heading.
      AddMarkButton(grid, r + 1, i + 1, rows[r].Names[i], QLatin1String(texts[i % 3]),
                    QLatin1String(hints[i]), [this, op] { (NTabData->*op)(nullptr); });
    }
  }
  AddMarkButton(grid, 1, 7, "SBUnmarkAAll", QStringLiteral("A"),
                QStringLiteral("BF_remove all marks of type A"),
                [this] { NTabData->PopupMenuClickUnMarkAAll(nullptr); });
  AddMarkButton(grid, 2, 7, "SBUnmarkBAll", QStringLiteral("B"),
                QStringLiteral("BF_remove all marks of type B"),
                [this] { NTabData->PopupMenuClickUnMarkBAll(nullptr); });
  AddMarkButton(grid, 3, 7, "SBUnmarkAll", QStringLiteral("A+B"),
                QStringLiteral("BF_remove all marks"), [this] {
                  NTabData->PopupMenuClickUnMarkAAll(nullptr);
                  NTabData->PopupMenuClickUnMarkBAll(nullptr);
                });
  AddMarkButton(grid, 1, 8, "SButInvertMarkA", QStringLiteral("A"),
                QStringLiteral("BF_invert the markings of type A"),
                [this] { SButInvertMarkAClick(); });
  AddMarkButton(grid, 2, 8, "SButInvertMarkB", QStringLiteral("B"),
                QStringLiteral("BF_invert the markings of type B"),
                [this] { SButInvertMarkBClick(); });
  AddMarkButton(grid, 3, 8, "SButExchangeAB", QStringLiteral("A <-> B"),
                QStringLiteral("BF_exchange type A and type B markings"),
                [this] { SButExchangeABClick(); });
  return box;
}

void TFrmStatTests::SetUpGrid() {
  NTabData->SetBoldMarks(true);
  NTabData->SetColorMarkedA(0x0000FF);
  NTabData->SetColorMarkedB(0xFF0000);
  NTabData->SetColorMarkedBoth(13369531);
  // The grid numbers its captions from 1, the arrays from 0.
  for (int i = 0; i < 13; ++i)
    NTabData->SetPopupDCaption(i + 1, Tr(QLatin1String(DataPopupCaptions[i])));
  for (int i = 0; i < 4; ++i) {
    NTabData->SetPopupMCaption(i + 1, Tr(QLatin1String(SubmenuCaptions[i])));
    NTabData->SetPopupUCaption(i + 1, Tr(QLatin1String(SubmenuCaptions[i])));
  }
  for (int i = 0; i < 5; ++i)
    NTabData->SetPopupHCaption(i + 1, Tr(QLatin1String(HeadingPopupCaptions[i])));
  NTabData->SetPopupDMask(0x7FFFF45F);
  NTabData->SetPopupHMask(2);
  NTabData->OnCellStateChanged = [this](QObject *) { NTabDataChangeCellState(); };
  // In a scrolling view the mouse events go to the viewport, so the filter that detects clicks on
  // headings has to sit there.
  NTabData->viewport()->installEventFilter(this);
  FitClassColumn(NTabData);
}

// Marks set in this window's grid are passed on to the data matrix at once, so both show the same
// state.
void TFrmStatTests::NTabDataChangeCellState() {
  if (TNTabEd *matrix = DataMatrixGrid()) matrix->CopyCellStatesFrom(NTabData);
}

// Takes over the contents of the data matrix. Cell-state events are held off as well as painting,
// otherwise the copying could send half-finished marks back to the matrix through
// NTabDataChangeCellState.
void TFrmStatTests::ReloadGrid() {
  TNTabEd *matrix = DataMatrixGrid();
  if (!matrix) return;
  NTabData->SetSuppressPaint(true);
  NTabData->CopyContentsFrom(matrix);
  // Repeated after the copy, since a new class heading may need a wider column.
  FitClassColumn(NTabData);
  NTabData->SetSuppressPaint(false);
}

// Inverting and exchanging work on the data matrix, not on this window's copy. The grid here takes
// the new marks over in ReloadGrid, when a broadcast with bcMarks arrives.
void TFrmStatTests::SButInvertMarkAClick() {
  if (TNTabEd *matrix = DataMatrixGrid()) matrix->InvertCellStates(csMarkA);
}

void TFrmStatTests::SButInvertMarkBClick() {
  if (TNTabEd *matrix = DataMatrixGrid()) matrix->InvertCellStates(csMarkB);
}

void TFrmStatTests::SButExchangeABClick() {
  if (TNTabEd *matrix = DataMatrixGrid()) matrix->ExchangeMarkings();
}

// The click is interpreted once, from this window's grid, and then applied to both tables, so they
// cannot come to different results. Clicks that HeadingClickOf does not recognise change nothing.
void TFrmStatTests::HeadingClick(int GridCol, int GridRow) {
  THeadingClick click;
  if (!HeadingClickOf(*NTabData->Data, GridCol, GridRow, click)) return;
  {
    // The inner block ends before the broadcast, so painting is on again when the other windows
    // react.
    const TQuietGrids quiet(NTabData);
    for (TNTabEd *grid : quiet.Grids())
      if (grid) ApplyHeadingMarks(*grid->Data, click);
  }
  BroadcastToForms(this, bcMarks, 0);
}

bool TFrmStatTests::eventFilter(QObject *watched, QEvent *event) {
  if (watched == NTabData->viewport() && event->type() == QEvent::MouseButtonPress) {
    int col = 0, row = 0;
    if (NTabData->MouseToCell(static_cast<QMouseEvent *>(event)->position().toPoint(), col, row))
      HeadingClick(col, row);
  }
  // The press is passed on, so the grid still does its own handling of the click.
  return QWidget::eventFilter(watched, event);
}

// Checks and questions come first and can return without leaving a trace. Then the window is
// locked, the test runs on the worker, the window is unlocked, and only then are report, marks or
// errors shown.
void TFrmStatTests::RunTest(const TStatTestDef &Def) {
  // The event loop in RunOnWorker still delivers events, so a second start has to be turned away
  // here.
  if (FBusy) return;
  // The test reads this copy, so changes to the data while it runs cannot disturb it. The copy
  // lives until RunOnWorker has joined the worker.
  TDataTable snapshot;
  snapshot.Clone(NTabData->Data);
  const TInputRefusal missing = StartError(Def, snapshot);
  if (!missing.Passed()) {
    MsgDialog(Tr(missing.Key, missing.Params), Def.NeedWarns ? mtWarning : mtError, {mbOK}, 0);
    return;
  }
  TStatTestInput input;
  input.Data = &snapshot;
  input.MarkOutliers = CBMarkOutliers->isChecked();
  if (Translator) input.Translate = &TranslateOnGuiThread;
  // Asked before the busy flags are set, so a cancelled question has nothing to undo.
  if (Def.Ask != riNone && !AskRefValue(Def.Ask, input.RefValue)) return;
  FBusy = CalculationRunning = true;
  setEnabled(false);
  QString error;
  std::optional<TStatTestResult> result;
  try {
    result = RunOnWorker(Def, input);
  } catch (const EQKTError &e) {
    error = e.Message();
  }
  setEnabled(true);
  FBusy = CalculationRunning = false;
  // After an abort there is neither a result nor an error, and the user gets no further message
  // here.
  if (result) ShowResult(*result);
  if (!error.isEmpty()) MsgDialog(Tr(error), mtError, {mbOK}, 0);
  // A close requested during the test is carried out now. This must stay the last statement,
  // because closing may destroy the window.
  if (FCloseWhenIdle) CloseFramedWindow(this);
}

void TFrmStatTests::ShowResult(const TStatTestResult &Result) {
  TFrmProtoc *report = FrmProtoc();
  if (report && Result.Report.Started()) {
    const QString picture = Result.Report.Picture();
    // A report without a picture passes an empty path; otherwise the name is looked up in the
    // program's home directory.
    report->Init(picture.isEmpty() ? QString() : AddTrailingBackslash(HomeDir) + picture);
    report->Lines() = Result.Report.Lines;
    if (!report->TopImg->pixmap().isNull())
      report->SetPicturePanelHeight(report->TopImg->pixmap().height() + 2);
    report->SetHelpTopicID(QStringLiteral("statistical_tests"));
    report->UsedSpreadSheet = NTabData;
    // The lines are stored in the report window in either case; this decides only whether it is
    // brought up.
    if (Result.ShowReport) {
      if (!Result.ChartPoints.empty()) FillReportChart(*report, Result);
      // Comes before the chart tab is switched visible, so that its own choice of pages cannot
      // hide the tab again.
      report->ShowTextOnly();
      if (!Result.ChartPoints.empty())
        report->PCProtocol->setTabVisible(report->PCProtocol->indexOf(report->TSChart), true);
    }
  }
  // Runs even when there is no report window or the test wrote no report, since the marks do not
  // depend on it.
  ApplyOutlierMarks(Result);
  // A test can deliver a report and still name an error; the message comes last, when report and
  // marks are already in place.
  if (!Result.ErrorKey.isEmpty()) {
    const QString text =
        Translator ? Translator->Translate(Result.ErrorKey, Result.ErrorParams) : Result.ErrorKey;
    MsgDialog(text, mtError, {mbOK}, 0);
  }
}

void TFrmStatTests::ApplyOutlierMarks(const TStatTestResult &Result) {
  // Tests that do not ask for new marks leave the user's markings alone.
  if (!Result.ResetMarks) return;
  {
    const TQuietGrids quiet(NTabData);
    for (TNTabEd *grid : quiet.Grids()) {
      if (!grid) continue;
      // The old marks go first, so that afterwards just the cells found by the test carry mark A.
      // If it found none, both grids end up without marks.
      grid->UnMarkAllElems();
      for (const auto &[col, row] : Result.MarkA) grid->SetElemMarkedA(col, row, true);
    }
  }
  BroadcastToForms(this, bcMarks, 0);
}

void TFrmStatTests::closeEvent(QCloseEvent *event) {
  // While a test runs, RunTest and its event loop are still at work in this object. The close is
  // therefore refused and only noted, and RunTest makes up for it at its end.
  if (FBusy) {
    event->ignore();
    FCloseWhenIdle = true;
    return;
  }
  if (TNTabEd *matrix = DataMatrixGrid()) {
    matrix->SetSuppressPaint(true);
    // Hands the marks over one last time, so they outlive the window in the data matrix.
    matrix->CopyCellStatesFrom(NTabData);
    matrix->SetSuppressPaint(false);
  }
  QWidget::closeEvent(event);
}

// New data or changed preferences close the window, or have it closed after the running test.
// Smaller changes only reload the grid.
void TFrmStatTests::BroadcastReceived(int ChangeBits, int NewData) {
  if (NewData == 1 || (ChangeBits & bcPreferences) != 0) {
    if (FBusy)
      FCloseWhenIdle = true;
    else
      CloseFramedWindow(this);
    return;
  }
  // A change of values, classes, headings or marks copies the whole matrix again; other bits are
  // ignored. A running test is not affected, as it works on its own snapshot.
  if ((ChangeBits & (bcValues | bcClasses | bcHeadings | bcMarks)) != 0) ReloadGrid();
}
