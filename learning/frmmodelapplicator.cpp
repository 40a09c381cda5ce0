// The frame of the model applicators.
#include "learning/frmmodelapplicator.h"

#include "controls/messagedialog.h"
#include "controls/reportlistview.h"
#include "datatable/datatable.h"
#include "datatable/grid/ntabed.h"
#include "foundation/filesys.h"
#include "matrix/workpool.h"
#include "shell/broadcast.h"
#include "shell/commdata.h"
#include "shell/currentdataset.h"
#include "shell/fileopener.h"
#include "shell/frmdataedit.h"
#include "shell/frmdatalist.h"
#include "shell/frmselvar.h"
#include "shell/frmwindowframe.h"
#include "shell/progdirs.h"

#include <QApplication>
#include <QCheckBox>
#include <QEvent>
#include <QFileInfo>
#include <QFormLayout>
#include <QGroupBox>
#include <QLabel>
#include <QRadioButton>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>

#include <utility>

namespace {

// Rows times inputs from which the estimates are computed on the worker.
constexpr double WorkerSize = 2e5;

// Carries a stored model from file to results: a derived window loads and describes it, and this
// frame matches its variables, asks for a target, computes the estimates and writes them.
// SButOpenModelClick must succeed before SBApplyModelClick becomes available, and FModelFile
// changes only then. An application gets its model through ApplySpec, so the frame needs no
// knowledge of the model type. Matching and target choice come before the calculation, and writing
// comes last, so a mismatch, a cancel or an interrupted run leaves the data matrix without new
// estimates.
const char *const WriteModeKeys[] = {"BF_store in data matrix", "BF_append results to matrix",
                                     "BF_store in matrix clipboard"};

// The data grid's painting held while results are written, the principal-component results
// marked stale before and after.
class TGridWrite {
 public:
  TGridWrite() {
    PCAValid = false;
    if (FrmDataEdit && FrmDataEdit->DContainer) FrmDataEdit->DContainer->SetSuppressPaint(true);
  }
  // Runs when the scope is left, so painting resumes even if writing throws.
  ~TGridWrite() {
    if (FrmDataEdit && FrmDataEdit->DContainer) FrmDataEdit->DContainer->SetSuppressPaint(false);
    PCAValid = false;
  }
  // A copy would switch painting on again as soon as it was destroyed, while the original still
  // holds it.
  TGridWrite(const TGridWrite &) = delete;
  TGridWrite &operator=(const TGridWrite &) = delete;
};

}  // namespace

// The frame reuses the model window's layout but selects no variables and calculates no model, so
// it passes empty list values and hides the calculate button and status panel.
TFrmModelApplicator::TFrmModelApplicator(const QString &ClassName, const QString &ListCaption,
                                         const QString &CaptionKey, QWidget *parent)
    : TFrmModelWindow(ClassName, ListCaption, TVarListValues{}, parent) {
  setWindowTitle(Tr(CaptionKey));
  SButCalc->hide();
  StatusPanel()->hide();
  SButOpenModel = NewButton("SButOpenModel", QStringLiteral("BF_Load Model"),
                            QStringLiteral("BF_open a stored model"));
  SBApplyModel = NewButton("SBApplyModel", QStringLiteral("BF_Apply Model"),
                           QStringLiteral("BF_apply the currently loaded model to the data"));
  SBApplyModel->setEnabled(false);
  connect(SButOpenModel, &QToolButton::clicked, this, [this] { SButOpenModelClick(); });
  connect(SBApplyModel, &QToolButton::clicked, this, [this] { SBApplyModelClick(); });

  RGWriteMode = new QGroupBox(QStringLiteral("BF_Storage of Results"), this);
  RGWriteMode->setObjectName(QStringLiteral("RGWriteMode"));
  auto *modes = new QVBoxLayout(RGWriteMode);
  // The number in each object name is the TWriteMode value, by which WriteMode and SetWriteMode
  // find the button. The captions in WriteModeKeys must therefore keep the order of the enum.
  for (int m = 0; m < 3; ++m) {
    auto *b = new QRadioButton(QLatin1String(WriteModeKeys[m]), RGWriteMode);
    b->setObjectName(QStringLiteral("RBWriteMode%1").arg(m));
    modes->addWidget(b);
  }
  LeftColumn()->addWidget(RGWriteMode);
  CBoxBinary = new QCheckBox(this);
  CBoxBinary->setObjectName(QStringLiteral("CBoxBinary"));
  CBoxBinary->hide();
  LeftColumn()->addWidget(CBoxBinary);
  LeftColumn()->addStretch(1);
  // Must follow the loop above: SetWriteMode looks the button up by name and uses it without a
  // null test.
  SetWriteMode(wmAppend);

  // With a single page the tab bar stays hidden.
  Pages()->setTabBarAutoHide(true);
  QWidget *page = NewResultPage("TSModel", "BF_Model");
  FInfo = new QFormLayout;
  // The cast relies on NewResultPage giving the page a vertical box layout. The form goes in
  // first, so lists added later through FLists appear below the labels.
  static_cast<QVBoxLayout *>(page->layout())->addLayout(FInfo);
  FLists = static_cast<QVBoxLayout *>(page->layout());
}

// Only the value 1 closes the window. Other changes to the data need no reaction, because columns
// are matched anew at each application.
void TFrmModelApplicator::BroadcastReceived(int, int NewData) {
  if (NewData == 1) CloseFramedWindow(this);
}

TWriteMode TFrmModelApplicator::WriteMode() const {
  for (int m = 0; m < 3; ++m)
    if (RGWriteMode->findChild<QRadioButton *>(QStringLiteral("RBWriteMode%1").arg(m))->isChecked())
      return TWriteMode(m);
  return wmAppend;
}

void TFrmModelApplicator::SetWriteMode(TWriteMode Mode) {
  RGWriteMode->findChild<QRadioButton *>(QStringLiteral("RBWriteMode%1").arg(int(Mode)))
      ->setChecked(true);
}

QLabel *TFrmModelApplicator::NewInfo(const char *Name, const QString &CaptionKey) {
  auto *value = new QLabel(QStringLiteral("--"), this);
  value->setObjectName(QLatin1String(Name));
  value->setTextInteractionFlags(Qt::TextSelectableByMouse);
  FInfo->addRow(new QLabel(CaptionKey, this), value);
  return value;
}

// Hiding the form row by its value label hides the caption too.
void TFrmModelApplicator::SetInfoVisible(QLabel *Value, bool Visible) {
  FInfo->setRowVisible(Value, Visible);
}

TReportListView *TFrmModelApplicator::NewModelList(const char *Name, const QString &HeaderKey,
                                                   const QStringList &Columns) {
  auto *list = new TReportListView(this);
  list->setObjectName(QLatin1String(Name));
  list->SetNrOfColumns(int(Columns.size()) + 1);
  list->SetNrOfRows(0);
  list->SetCommonHeader(Tr(HeaderKey));
  list->SetColName(1, Tr(QStringLiteral("Variable")));
  // Column 1 is the variable name, so Columns[0] becomes column 2.
  for (int c = 0; c < Columns.size(); ++c) list->SetColName(c + 2, Tr(Columns[c]));
  list->SetCommonHeaderVisible(true);
  // The names in bold, on the list's own colours.
  list->SetColor(TReportListView::rlcHigh, list->Color(TReportListView::rlcBkgdNormal));
  list->SetColor(TReportListView::rlcHighText, list->Color(TReportListView::rlcText));
  list->SetHighLightColumn(1);
  list->SetHighLightBold(true);
  // Lets eventFilter refit the columns whenever the visible area changes size.
  list->viewport()->installEventFilter(this);
  FLists->addWidget(list, 1);
  return list;
}

// Accepts null because a derived window may create just one of the two lists.
void TFrmModelApplicator::FitModelList(TReportListView *List) {
  if (!List) return;
  for (int c = 1; c <= List->NrOfColumns(); ++c) List->AutoColWidth(c, true, 12, 400);
  // Expanding column 1 into the remaining room could leave it narrower than its names need, so the
  // fitted width is kept as a lower limit.
  const int names = List->ColWidths(1);
  List->ExpandColWidth(1, 4);
  if (List->ColWidths(1) < names) List->SetColWidths(1, names);
}

bool TFrmModelApplicator::eventFilter(QObject *Watched, QEvent *Event) {
  if (Event->type() == QEvent::Resize)
    for (TReportListView *list : {RLModVars, RLModOutVars})
      if (list && Watched == list->viewport()) FitModelList(list);
  // The resize is only observed; the event still goes on to the base class and the list.
  return TFrmModelWindow::eventFilter(Watched, Event);
}

QString TFrmModelApplicator::ProposedName() const {
  return ResultColumnName(QFileInfo(StripFileExt(FModelFile)).fileName());
}

QString TFrmModelApplicator::StorageText(TWriteMode Mode) {
  switch (Mode) {
    case wmColumn:
      return QStringLiteral("stored in the data matrix");
    case wmAppend:
      return QStringLiteral("appended to the data matrix");
    case wmClipboard:
      break;
  }
  return QStringLiteral("stored in the matrix clipboard");
}

void TFrmModelApplicator::SButOpenModelClick() {
  QString file;
  if (OnChooseModelFile) {
    file = OnChooseModelFile();
  } else {
    QString ext, title, help;
    BrowserOfModels(ext, title, help);
    TFrmDataList *browser = FrmDataList();
    browser->HelpTopicId = help;
    browser->ScanDataFiles(ext, WorkDir, title);
    browser->SetUIMode(1);
    if (browser->exec() != QDialog::Accepted) return;
    file = browser->Filename;
  }
  // An empty name counts as a cancel and leaves the loaded model in place.
  if (file.trimmed().isEmpty()) return;
  file = FileNameInWorkDir(file);
  QApplication::setOverrideCursor(Qt::WaitCursor);
  const bool loaded = LoadModel(file);
  QApplication::restoreOverrideCursor();
  // After a failed load the file name and the button keep their state, so an earlier model can
  // still be applied under its own name.
  if (loaded) {
    FModelFile = file;
    SBApplyModel->setEnabled(true);
  }
  FitModelList(RLModVars);
  FitModelList(RLModOutVars);
}

// Returns false when the user cancels or the target is refused. First is set for a column or slot
// target; in append mode it stays untouched, since the new column's number is known only after
// AppendEstimates.
bool TFrmModelApplicator::ChooseTarget(TWriteMode Mode, int Results, const std::vector<int> &Inputs,
                                       bool Overlap, int &First, TDataTable *&Slot) {
  if (Mode == wmColumn) {
    if (OnChooseTargetColumn) {
      First = OnChooseTargetColumn();
    } else {
      TFrmSelVar *dialog = FrmSelVar();
      dialog->HelpTopic = QStringLiteral("selecting_variables_and_objects");
      dialog->InitSelVar(&CurrentDataTable(), false,
                         Tr(Results > 1 ? QStringLiteral("Select first target column")
                                        : QStringLiteral("Select target data column")));
      First = dialog->exec() == QDialog::Accepted && dialog->SelColCount() > 0
                  ? dialog->GetSelCol(1)
                  : 0;
    }
    if (First < 1) return false;
    // The overlap matters only for models that set RefuseOverlap. The message then lists the input
    // columns concerned, and the user has to start again with another target.
    const std::vector<int> inside = ColumnsInRange(Inputs, First, Results);
    if (Overlap && !inside.empty()) {
      QStringList numbers;
      for (int c : inside) numbers << QString::number(c);
      MsgDialog(Tr(QStringLiteral("MSG_PLS_TARGETOVERLAP")) + QLatin1Char(' ') +
                    numbers.join(QStringLiteral(", ")),
                mtError, {mbOK}, 0);
      return false;
    }
    return true;
  }
  if (Mode == wmClipboard) {
    First = 1;
    if (OnChooseSlot) {
      Slot = OnChooseSlot(ProposedName());
    } else if (TNTabEd *grid = ChooseMatClipboardSlot(ProposedName())) {
      // The slot gets one column per result and one row per data row before its table is handed
      // out for writing.
      grid->Redimension(Results, CurrentDataTable().NrOfRows());
      grid->setVisible(true);
      Slot = grid->Data;
    }
    return Slot != nullptr;
  }
  return true;
}

TModelEstimates TFrmModelApplicator::Estimate(const TApplySpec &Spec,
                                              const std::vector<int> &Columns) {
  const TDataTable &data = CurrentDataTable();
  // An estimator that keeps state between calls must see its blocks one after another, hence one
  // thread. The row count is widened to 64 bits before multiplying so that large tables cannot
  // overflow an int.
  const int threads =
      Spec.Stateless ? PassThreads(int64_t(data.NrOfRows()) * int64_t(Columns.size() + 1), 8) : 1;
  auto run = [&] {
    return EstimateRows(data, Columns, Spec.ResultNames, Spec.Estimator, threads);
  };
  // The extra 1 is added to the number of inputs. With 19 inputs, 9,999 rows give 199,980 and run
  // here under a wait cursor, while 10,000 rows reach 200,000 and go to the worker.
  if (double(data.NrOfRows()) * double(Columns.size() + 1) < WorkerSize) {
    QApplication::setOverrideCursor(Qt::WaitCursor);
    TModelEstimates e = run();
    QApplication::restoreOverrideCursor();
    return e;
  }
  TModelEstimates e;
  // Both buttons are off during the run, so they cannot start another load or a second application
  // meanwhile.
  SButOpenModel->setEnabled(false);
  SBApplyModel->setEnabled(false);
  const bool done = RunOnWorker([&] { e = run(); });
  SButOpenModel->setEnabled(true);
  SBApplyModel->setEnabled(true);
  // Drops whatever an interrupted run had delivered, so the caller's row count test recognises it.
  if (!done) e = TModelEstimates{};
  return e;
}

void TFrmModelApplicator::SBApplyModelClick() {
  const TApplySpec spec = ApplySpec();
  TDataTable &data = CurrentDataTable();
  QStringList missing;
  // A single unmatched variable ends the application, before a target is asked for.
  const std::vector<int> columns = MatchModelColumns(data, spec.Names, spec.Rule, missing);
  if (!missing.isEmpty()) {
    MsgDialog(UnmatchedText(Tr(spec.MismatchKey), missing), mtError, {mbOK}, 0);
    return;
  }
  const int results = int(spec.ResultNames.size());
  TApplyOutcome outcome;
  outcome.Mode = WriteMode();
  outcome.Results = results;
  TDataTable *slot = nullptr;
  // The target is chosen before the calculation, so a cancel costs no computing time.
  if (!ChooseTarget(outcome.Mode, results, columns, spec.RefuseOverlap, outcome.First, slot))
    return;
  TModelEstimates estimates = Estimate(spec, columns);
  // An interrupted run leaves no rows: nothing is stored.
  if (estimates.Rows() != data.NrOfRows()) return;
  // Must be counted here, because the estimates are moved away by each of the write calls below.
  outcome.NotEstimated = estimates.RowsNotEstimated();
  if (outcome.Mode == wmClipboard) {
    WriteEstimatesToSlot(*slot, data, std::move(estimates));
    outcome.Written = results;
  } else {
    {
      // The inner block ends before the broadcast, so the grid can paint again when the other
      // windows respond.
      TGridWrite hold;
      if (outcome.Mode == wmAppend) {
        outcome.First = AppendEstimates(data, std::move(estimates));
        outcome.Written = results;
      } else {
        // Takes the count from the writer, while the other two modes report all results of the
        // model.
        outcome.Written = WriteEstimates(data, outcome.First, std::move(estimates));
      }
    }
    // Sent only when the data matrix changed, not for a clipboard slot. The second argument 0
    // keeps other applicators open, since they close on 1.
    BroadcastToForms(this, bcValues | bcHeadings, 0);
  }
  QString text = AppliedText(outcome);
  if (outcome.NotEstimated > 0)
    text +=
        QLatin1Char('\n') + Tr(outcome.NotEstimated == 1 ? QStringLiteral("MSG_row_not_estimated")
                                                         : QStringLiteral("MSG_rows_not_estimated"),
                               {QString::number(outcome.NotEstimated)});
  MsgDialog(text, mtInformation, {mbOK}, 0);
}
