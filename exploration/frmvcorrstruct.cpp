// The correlation structure window: object list, distance and orientation, the dendrogram of the
// variables and its cut.
#include "exploration/frmvcorrstruct.h"

#include "charts/dendrogram.h"
#include "controls/reportlistview.h"
#include "controls/translator.h"
#include "datatable/datatable.h"
#include "exploration/clustertables.h"
#include "foundation/calcprogress.h"
#include "shell/commdata.h"
#include "shell/currentdataset.h"
#include "shell/frmselobj.h"
#include "shell/frmwindowframe.h"
#include "shell/mainwindowhooks.h"
#include "shell/varlists.h"

#include <QApplication>
#include <QButtonGroup>
#include <QCloseEvent>
#include <QFontMetrics>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QProgressBar>
#include <QShowEvent>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>

namespace {

// Lets the user choose objects, clusters the variables over them and shows the tree, which can be
// cut at a distance. The list RLInVars holds the working state: UseObjects writes the row numbers
// into its column 1, and ListedRows reads them back for Recluster and ApplyDistance. Progress
// reports process pending events during a calculation, so clicks, broadcasts and close requests
// can arrive in the middle of it. closeEvent and BroadcastReceived therefore ask whether the model
// is processing before they touch the window or its data.
const char *const NoObjectsText =
    "BF_Please select the objects to be used for the calculation of the dendrogram";

// Cuts off a leading BF_ before the lookup; other keys are looked up as they stand. Without a
// translator the text is shown with its prefix.
QString Tr(const QString &Key, const QStringList &Params = {}) {
  if (!Translator) return Key;
  return Translator->Translate(Key.startsWith(QLatin1String("BF_")) ? Key.mid(3) : Key, Params);
}

}  // namespace

TFrmVCorrStruct::TFrmVCorrStruct(QWidget *parent) : QWidget(parent) {
  setObjectName(QLatin1String(VCorrStructWindowClass));
  setWindowTitle(QStringLiteral("BF_Dendrogram"));
  resize(820, 560);
  auto *layout = new QHBoxLayout(this);
  layout->setContentsMargins(4, 4, 4, 4);
  layout->addWidget(BuildPanel());
  auto *right = new QVBoxLayout;
  LblNoObjs = new QLabel(QLatin1String(NoObjectsText), this);
  LblNoObjs->setObjectName(QStringLiteral("LblNoObjs"));
  LblNoObjs->setWordWrap(true);
  LblNoObjs->setAlignment(Qt::AlignCenter);
  right->addWidget(LblNoObjs, 1);
  DG1 = new TDendrogram(this);
  DG1->setObjectName(QStringLiteral("DG1"));
  // Label and dendrogram have the same stretch and are shown in turn, so whichever is visible
  // fills the right side.
  right->addWidget(DG1, 1);
  layout->addLayout(right, 1);
  // Uses the mouse buttons, the progress bar and the name label as well as DG1, so it must come
  // after BuildPanel and the creation of the dendrogram.
  ConnectDendrogram();
  // Runs when all controls exist, so that their BF_ texts are replaced in one go.
  if (Translator) Translator->TranslateComponent(this);
  SetBroadcastForm(this);
  InstallWindowFrame(this, QLatin1String(VCorrStructWindowClass),
                     QStringLiteral("Variable Correlation Structure"), fcFree);
  ShowDendrogramControls(false);
}

QWidget *TFrmVCorrStruct::BuildPanel() {
  auto *panel = new QWidget(this);
  panel->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Preferred);
  auto *v = new QVBoxLayout(panel);
  v->setContentsMargins(0, 0, 0, 0);
  // At least this wide, and as wide as its translated controls need: a minimum width set on the
  // panel would override what its layout needs.
  v->addStrut(230);
  SButNewVar = NewDendroButton(panel, "SButNewVar", QStringLiteral("BF_Object Selection"), {});
  SButNewVar->setCheckable(false);
  SButNewVar->setAutoRaise(false);
  SButNewVar->setToolButtonStyle(Qt::ToolButtonTextOnly);
  connect(SButNewVar, &QToolButton::clicked, this, [this] { SelectObjects(); });
  v->addWidget(SButNewVar);
  RLInVars = NewDendroList(panel);
  RLInVars->SetColName(2, QString());
  // Header and empty message are translated here, while the buttons and group boxes keep their BF_
  // texts until the constructor translates the whole window.
  RLInVars->SetCommonHeader(Tr(QStringLiteral("BF_Selected Objects")));
  RLInVars->SetEmptyMessage(Tr(QStringLiteral("BF_no objects selected")));
  RLInVars->OnDblClick = [this](QObject *) { SelectObjects(); };
  v->addWidget(RLInVars, 1);
  // Whatever acts on a tree sits in this widget, so that ShowDendrogramControls can hide it in one
  // call. Object selection, list and help buttons stay outside and remain usable.
  FControls = new QWidget(panel);
  auto *c = new QVBoxLayout(FControls);
  c->setContentsMargins(0, 0, 0, 0);
  QGroupBox *box = nullptr;
  RGDistance = NewRadioGroup(
      FControls, "RGDistance", QStringLiteral("BF_Distance Measure"),
      {QStringLiteral("BF_Euclidean Distance"), QStringLiteral("BF_1 - Correlation")}, 0, box);
  c->addWidget(box);
  connect(RGDistance, &QButtonGroup::idClicked, this, [this](int id) { DistanceChanged(id); });
  RGOrientation = NewRadioGroup(FControls, "RGOrientation", QStringLiteral("BF_Orientation"),
                                {QStringLiteral("BF_Upward"), QStringLiteral("BF_Downward"),
                                 QStringLiteral("BF_Leftward"), QStringLiteral("BF_Rightward")},
                                2, box);
  c->addWidget(box);
  connect(RGOrientation, &QButtonGroup::idClicked, this, [this](int id) {
    // The button id is cast straight to TDirection, so the order of the four texts must follow the
    // values of that enumeration.
    DG1->Model().SetOrientation(TDirection(id));
    // Set up again for the new direction, and switched on only if cutting is active.
    SetCutCrossHair(DG1->Model(), SBAssignClasses->isChecked());
  });
  ProgressBar1 = new QProgressBar(FControls);
  ProgressBar1->setObjectName(QStringLiteral("ProgressBar1"));
  ProgressBar1->setTextVisible(false);
  ProgressBar1->setMaximumHeight(10);
  c->addWidget(ProgressBar1);
  auto *buttons = new QHBoxLayout;
  MouseButtons = NewDendroMouseButtons(FControls);
  SBAssignClasses = NewDendroButton(FControls, "SBAssignClasses", QStringLiteral("\u2702"),
                                    QStringLiteral("BF_Assign Classes"));
  for (QToolButton *b : {MouseButtons.Zoom11, MouseButtons.Pan, MouseButtons.ZoomWind,
                         MouseButtons.ZoomDrag, SBAssignClasses})
    buttons->addWidget(b);
  buttons->addStretch();
  c->addLayout(buttons);
  // toggled is also sent when code calls setChecked. SelectObjects and SetMouseMode rely on this:
  // unchecking the button there ends the cut mode through AssignToggled.
  connect(SBAssignClasses, &QToolButton::toggled, this, [this](bool on) { AssignToggled(on); });
  auto *name = new QHBoxLayout;
  name->addWidget(new QLabel(Tr(QStringLiteral("BF_Variable Name")) + ":", FControls));
  NLabObjName = new QLabel(FControls);
  NLabObjName->setObjectName(QStringLiteral("NLabObjName"));
  NLabObjName->setStyleSheet(QStringLiteral("font-weight: bold"));
  name->addWidget(NLabObjName, 1);
  c->addLayout(name);
  v->addWidget(FControls);
  auto *bottom = new QHBoxLayout;
  NewDendroHelpButtons(this, panel, SBHelp, OOButMDI);
  bottom->addStretch();
  bottom->addWidget(SBHelp);
  bottom->addWidget(OOButMDI);
  v->addLayout(bottom);
  return panel;
}

void TFrmVCorrStruct::ConnectDendrogram() {
  TDendrogramModel &m = DG1->Model();
  SetUpDendrogram(m, maZoomWind, false);
  MouseButtons.Press(maZoomWind);
  ConnectDendroControls(MouseButtons, DG1, [this](TMouseActMode mode) { SetMouseMode(mode); });
  ShowDendroNames(DG1, NLabObjName, [](int Var) { return CurrentDataTable().ColName(Var); });
  m.OnProgress = [this](QObject *, int Percent) {
    ProgressBar1->setValue(Percent);
    // Keeps the bar and the window responsive during the analysis. The price is that other
    // handlers of this window can run before the analysis has returned.
    QCoreApplication::processEvents();
  };
  m.OnDendroDone = [this](QObject *) {
    ProgressBar1->setValue(0);
    // Carries out a close that BroadcastReceived had to put off. It is queued because the model is
    // still inside this callback; closing directly could take the window away beneath it.
    if (FClosePending)
      QMetaObject::invokeMethod(
          this, [this] { CloseFramedWindow(this); }, Qt::QueuedConnection);
  };
  m.OnMouseDown = [this](QObject *, Qt::MouseButton, Qt::MouseButtons, int, int) {
    if (!SBAssignClasses->isChecked()) return;
    TDendrogramModel &model = DG1->Model();
    // SetPos takes the object first and the distance second, so PosY below is the distance
    // whichever way the tree is oriented.
    model.CrossHair().SetPos(model.MousePosObj(), model.MousePosDist());
    // Lets the moved crosshair be painted before the cut is made.
    QCoreApplication::processEvents();
    CutAt(model.CrossHair().PosY());
  };
}

void TFrmVCorrStruct::showEvent(QShowEvent *event) {
  QWidget::showEvent(event);
  // Spontaneous show events come from the window system, for instance when a minimized window is
  // restored; the list and the tree must survive those. Other show events start with an empty
  // list.
  if (event->spontaneous()) return;
  RLInVars->SetNrOfRows(0);
  DG1->Model().SetClusterMethod(cmWard);
  ShowDendrogramControls(false);
}

void TFrmVCorrStruct::closeEvent(QCloseEvent *event) {
  // The analysis may be running further up the call stack, so the window must stay. This refusal
  // is not remembered: the user has to close again, unlike a close asked for by broadcast.
  if (DG1->Model().IsProcessing()) {
    event->ignore();
    return;
  }
  try {
    StoreVarListsInRegistry(CurrentDataFile, QStringLiteral("DendroDataFName"),
                            QStringLiteral("DendroInVars"), {}, RLInVars->FRLData, nullptr);
  } catch (const std::exception &) {
    // The list is a convenience; closing goes on without it.
  }
  QWidget::closeEvent(event);
}

// Either the tree with its controls or the hint label is visible, not both.
void TFrmVCorrStruct::ShowDendrogramControls(bool Show) {
  FControls->setVisible(Show);
  DG1->setVisible(Show);
  LblNoObjs->setVisible(!Show);
}

// Returns table row numbers, counted from 1, in the order of the list. Entries below 1 or not a
// number fail the comparison and are left out, so the result can be shorter than the list.
std::vector<int> TFrmVCorrStruct::ListedRows() const {
  std::vector<int> rows;
  for (int r = 1; r <= RLInVars->NrOfRows(); ++r)
    if (const double row = RLInVars->GetAsNumber(1, r); row >= 1) rows.push_back(int(row));
  return rows;
}

void TFrmVCorrStruct::SelectObjects() {
  // Ends the cut mode before the tree may be replaced. This holds even if the dialog is cancelled
  // afterwards.
  SBAssignClasses->setChecked(false);
  QApplication::setOverrideCursor(Qt::WaitCursor);
  TFrmSelObj *dialog = FrmSelObj();
  dialog->HelpTopic = QStringLiteral("selecting_variables_and_objects");
  dialog->InitSelObj(&CurrentDataTable(), true, Tr(QStringLiteral("MSG_Dendrogram_vars")));
  dialog->PrepareSelectObjs(RLInVars);
  // The wait cursor covers only the filling of the dialog and must be gone before it opens for
  // input.
  QApplication::restoreOverrideCursor();
  if (dialog->exec() != QDialog::Accepted) return;
  std::vector<int> rows;
  for (int i = 1; i <= dialog->SelRowCount(); ++i) rows.push_back(dialog->GetSelRow(i));
  UseObjects(rows);
}

void TFrmVCorrStruct::UseObjects(const std::vector<int> &Rows) {
  // One object gives each variable a single value: a tree of it would say nothing.
  ShowDendrogramControls(Rows.size() >= 2);
  // One object gets a message of its own and none the general request. With two or more the label
  // is hidden, so its text does not matter.
  LblNoObjs->setText(Tr(Rows.size() == 1 ? QStringLiteral("MSG_DENDRO_ONE_OBJECT")
                                         : QLatin1String(NoObjectsText)));
  const TDataTable &data = CurrentDataTable();
  RLInVars->SetNrOfRows(int(Rows.size()));
  for (int i = 1; i <= int(Rows.size()); ++i) {
    RLInVars->SetElem(0, i, QString::number(Rows[i - 1]));
    // Column 1 is the one ListedRows reads, so it must hold the plain row number. Rows counts from
    // 0 and the list from 1, hence i - 1.
    RLInVars->SetElem(1, i, QString::number(Rows[i - 1]));
    RLInVars->SetElem(3, i, data.RowName(Rows[i - 1]));
  }
  RLInVars->AutoColWidth(1, true, 14);
  RLInVars->SetColWidths(2, 4);
  RLInVars->ExpandColWidth(3, Rows.size() >= 10 ? 27 : 6);
  // Has to come last, because it takes the objects from the list and not from Rows.
  Recluster();
}

void TFrmVCorrStruct::Recluster() {
  TDendrogramModel &m = DG1->Model();
  const std::vector<int> rows = ListedRows();
  // Loading the table and setting the distance would otherwise each be able to start an analysis
  // on half-prepared data.
  m.SetSuppressClustAnal(true);
  if (rows.size() < 2) {
    // The suppression stays on here, so the emptied table is not clustered; the next call with at
    // least two objects lifts it.
    m.Data->Resize(0, 0);
    return;
  }
  LoadCorrStructTable(*m.Data, CurrentDataTable(), rows);
  // The return value matters to DistanceChanged only, since clustering is held back at this point.
  ApplyDistance(RGDistance->checkedId() == 1);
  // Wide enough for the longest variable name: cut names would be unreadable.
  const QFontMetrics metrics(m.Font());
  int widest = 0;
  for (int v = 1; v <= m.Data->NrOfRows(); ++v)
    widest = std::max(widest, metrics.horizontalAdvance(m.Data->RowName(v)));
  // Twelve pixels are added and the result kept within 80 to 200: a widest name of 50 gives 80,
  // one of 120 gives 132, and one of 240 gives 200.
  m.SetMargin(std::clamp(widest + 12, 80, 200));
  MouseButtons.ReleaseAll();
  m.SetMouseAction(maNone);
  m.SetSuppressClustAnal(false);
  m.AutoRange();
  m.Paint();
}

bool TFrmVCorrStruct::CutAt(double Distance) {
  return CutDendrogramAt(DG1->Model(), Distance);
}

void TFrmVCorrStruct::DistanceChanged(int Item) {
  TDendrogramModel &m = DG1->Model();
  // With pairwise distances the mode stays dmUserDef when the user changes the measure, so the
  // model sees no difference and must be told to cluster. In the other cases setting the mode does
  // that.
  if (ApplyDistance(Item == 1)) m.DoClusterAnalysis();
  m.AutoRange();
}

// "1 - Correlation" is computed as the squared Euclidean distance. For standardized profiles this
// is proportional to 1 - r: it is 0 for r = 1, and for r = 0 half of what it is for r = -1.
bool TFrmVCorrStruct::ApplyDistance(bool Squared) {
  TDendrogramModel &m = DG1->Model();
  const std::vector<int> rows = ListedRows();
  const int empty = EmptyCellsAt(CurrentDataTable(), rows);
  const bool pairwise = empty > 0;
  if (OnMainStatusText)
    OnMainStatusText(
        1, pairwise ? Tr(QStringLiteral("MSG_CELLS_LEFT_OUT_PAIRWISE"), {QString::number(empty)})
                    : QString());
  // Removed first, so that complete data do not keep a function made for an earlier choice of
  // objects.
  m.OnCalcDistance = nullptr;
  if (pairwise)
    m.OnCalcDistance = [rows, Squared](QObject *, int Var1, int Var2, double &Distance) {
      Distance = PairwiseProfileDistance(CurrentDataTable(), rows, Var1, Var2, Squared);
    };
  const TDistMode mode = pairwise ? dmUserDef : Squared ? dmEuclidSqr : dmEuclid;
  // Must be determined before the next line overwrites the old mode.
  const bool same = m.DistMeasure() == mode && pairwise;
  m.SetDistMeasure(mode);
  return same;
}

void TFrmVCorrStruct::SetMouseMode(TMouseActMode Mode) {
  // Must come first: if the button was down, AssignToggled releases the mouse buttons and sets
  // maNone, which would undo the mode chosen below.
  SBAssignClasses->setChecked(false);
  MouseButtons.Use(DG1->Model(), Mode);
}

void TFrmVCorrStruct::AssignToggled(bool Down) {
  TDendrogramModel &m = DG1->Model();
  // Returns to the full range first, so that a cut is chosen on the whole tree and not on a zoomed
  // part.
  m.AutoRange();
  MouseButtons.ReleaseAll();
  m.SetMouseAction(Down ? maDragCrossH : maNone);
  SetCutCrossHair(m, Down);
}

void TFrmVCorrStruct::BroadcastReceived(int ChangeBits, int NewData) {
  TDendrogramModel &m = DG1->Model();
  if (NewData == 1) {
    // The running analysis cannot be closed over. It is asked to stop through CalcAbort, and
    // OnDendroDone closes the window once it has ended.
    if (m.IsProcessing()) {
      FClosePending = true;
      CalcAbort = true;
      return;
    }
    CloseFramedWindow(this);
    return;
  }
  RefreshDendroNames(m, *RLInVars, 1, ChangeBits & bcHeadings,
                     [](int Row) { return CurrentDataTable().RowName(Row); });
  // A broadcast that arrives during the analysis must not reload the table the analysis is working
  // on. ChangeBits is a set of flags, so one broadcast can renew both names and values.
  if ((ChangeBits & bcValues) && !m.IsProcessing()) Recluster();
}
