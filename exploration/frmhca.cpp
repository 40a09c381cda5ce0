// The hierarchical cluster analysis window: variable list, parameters, the calculation on the
// dendrogram's worker, class assignment, transfer, report and Newick file.
#include "exploration/frmhca.h"

#include "charts/dendrogram.h"
#include "controls/messagedialog.h"
#include "controls/numio2.h"
#include "controls/reportlistview.h"
#include "controls/translator.h"
#include "datatable/datatable.h"
#include "datatable/datatable_files.h"
#include "exploration/clustertables.h"
#include "exploration/frmstatwindow.h"
#include "exploration/hcareport.h"
#include "foundation/calcprogress.h"
#include "foundation/formatting.h"
#include "foundation/widgets/univsavedialog.h"
#include "shell/commdata.h"
#include "shell/currentdataset.h"
#include "shell/frmprotoc.h"
#include "shell/frmselvar.h"
#include "shell/frmvarelo.h"
#include "shell/frmwindowframe.h"
#include "shell/varlists.h"

#include <QApplication>
#include <QButtonGroup>
#include <QCloseEvent>
#include <QFileInfo>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QMouseEvent>
#include <QProgressBar>
#include <QShowEvent>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>

namespace {

// Runs a hierarchical clustering from variable choice to result. The variable list decides which
// columns LoadTable copies from the current data table into the dendrogram model's own table, and
// SButCalcClick starts the clustering on that copy. The model reports back through callbacks: one
// locks the controls at the start, and DendroDone unlocks them and decides whether the tree counts
// as current. Cuts write class numbers into the model's table only, and a separate transfer
// carries them to the data matrix. FTreeIsCurrent guards the cuts, the transfer and the report,
// and FObjectRows maps the dendrogram's objects back to data rows.
QString Tr(const QString &Key, const QStringList &Params = {}) {
  // Without a translator the key comes back whole, prefix included. With one, "BF_Type" is looked
  // up as "Type", while "MSG_file" is looked up unchanged.
  if (!Translator) return Key;
  return Translator->Translate(Key.startsWith(QLatin1String("BF_")) ? Key.mid(3) : Key, Params);
}

const TTranslate ReportTranslate = [](const QString &Key, const QStringList &Params) {
  return Tr(Key, Params);
};

// Indexed by the button id of RGClustMeth, so the order must match the captions in BuildPanel: id
// 3 is Ward's method, and id 4, the flexible strategy, is the one that enables alpha.
constexpr TClusterMethod LinkageMethods[] = {cmSingleLink, cmCompleteLink, cmAvgLink, cmWard,
                                             cmFlexLink};
// Indexed by the button id of RGDistance, in the order of its captions.
constexpr TDistMode DistModes[] = {dmEuclid, dmEuclidSqr, dmManhattan};
constexpr TColor EmptyListText = 128;

// Does nothing when the main window or its panel does not exist, so callers need no check of their
// own.
void SetStatusText(const QString &Text) {
  if (FrmVarelo && FrmVarelo->StatusPanel(1)) FrmVarelo->StatusPanel(1)->setText(Text);
}

}  // namespace

// The order matters. The panel's handlers use DG1, which is created after them, so none may fire
// while the panel is being built. ConnectDendrogram needs the mouse buttons and the name label
// from BuildActions, and the translation runs once the controls with BF_ captions exist.
TFrmHCA::TFrmHCA(QWidget *parent) : QWidget(parent) {
  setObjectName(QLatin1String(HCAWindowClass));
  setWindowTitle(QStringLiteral("BF_Dendrogram"));
  resize(900, 620);
  auto *layout = new QHBoxLayout(this);
  layout->setContentsMargins(4, 4, 4, 4);
  layout->addWidget(BuildPanel());
  auto *right = new QVBoxLayout;
  DG1 = new TDendrogram(this);
  DG1->setObjectName(QStringLiteral("DG1"));
  right->addWidget(DG1, 1);
  right->addWidget(BuildActions());
  layout->addLayout(right, 1);
  ConnectDendrogram();
  if (Translator) Translator->TranslateComponent(this);
  SetBroadcastForm(this);
  InstallWindowFrame(this, QLatin1String(HCAWindowClass),
                     QStringLiteral("Hierarchical Cluster Analysis"), fcFree);
}

QWidget *TFrmHCA::BuildPanel() {
  auto *panel = new QWidget(this);
  panel->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Preferred);
  auto *v = new QVBoxLayout(panel);
  v->setContentsMargins(0, 0, 0, 0);
  // At least this wide, and as wide as its translated controls need: a minimum width set on the
  // panel would override what its layout needs.
  v->addStrut(250);
  RLInVars = NewDendroList(panel);
  RLInVars->SetColName(2, Tr(QStringLiteral("BF_Type")));
  RLInVars->SetEmptyMessage(Tr(QStringLiteral("MSG_PCA_CLICKDESCR")));
  RLInVars->SetColor(TReportListView::rlcEmptyMsg, EmptyListText);
  RLInVars->setContextMenuPolicy(Qt::CustomContextMenu);
  // Mouse events of a scrolling list arrive at its viewport, not at the list itself, so
  // eventFilter has to watch the viewport.
  RLInVars->viewport()->installEventFilter(this);
  connect(RLInVars, &QWidget::customContextMenuRequested, this,
          [this](const QPoint &at) { VarListMenu(at); });
  v->addWidget(RLInVars, 1);
  QGroupBox *box = nullptr;
  RGClustMeth =
      NewRadioGroup(panel, "RGClustMeth", QStringLiteral("BF_Linkage Type"),
                    {QStringLiteral("BF_Single Linkage"), QStringLiteral("BF_Complete Linkage"),
                     QStringLiteral("BF_Average Linkage"), QStringLiteral("BF_Ward's Method"),
                     QStringLiteral("BF_Flexible Strategy")},
                    3, box);
  v->addWidget(box);
  NIOAlpha = NewStepNumIO2(panel, "NIOAlpha", itFixPoint, 0.5, 1, 0.1);
  NIOAlpha->SetValue(0.6);
  NIOAlpha->SetLeftText(QStringLiteral("BF_alpha"));
  NIOAlpha->SetLeftSpace(50);
  // Alpha belongs to the flexible strategy alone, and the group starts on Ward's method.
  NIOAlpha->setEnabled(false);
  // Attached after SetValue, because DG1 is still null here and a change handler running now would
  // use it. The model gets the same 0.6 in ConnectDendrogram.
  NIOAlpha->OnChange = [this](QObject *) {
    DG1->Model().SetFlexAlpha(NIOAlpha->Value());
    ParametersChanged();
  };
  v->addWidget(NIOAlpha);
  RGDistance =
      NewRadioGroup(panel, "RGDistance", QStringLiteral("BF_Distance Measure"),
                    {QStringLiteral("BF_Euclidean"), QStringLiteral("BF_Squared Euclidean"),
                     QStringLiteral("BF_Manhattan")},
                    0, box);
  v->addWidget(box);
  RGDataScaling =
      NewRadioGroup(panel, "RGDataScaling", QStringLiteral("BF_Scaling of Data"),
                    {QStringLiteral("BF_unscaled"), QStringLiteral("BF_standardized")}, 1, box);
  v->addWidget(box);
  RGOrientation = NewRadioGroup(panel, "RGOrientation", QStringLiteral("BF_Orientation"),
                                {QStringLiteral("BF_Upward"), QStringLiteral("BF_Downward"),
                                 QStringLiteral("BF_Leftward"), QStringLiteral("BF_Rightward")},
                                2, box);
  v->addWidget(box);
  // Changing the linkage only alters a model setting and marks the tree as out of date. The table
  // stays loaded, and nothing is calculated until the button is pressed.
  connect(RGClustMeth, &QButtonGroup::idClicked, this, [this](int id) {
    NIOAlpha->setEnabled(id == 4);
    DG1->Model().SetClusterMethod(LinkageMethods[id]);
    ParametersChanged();
  });
  connect(RGDistance, &QButtonGroup::idClicked, this, [this](int id) {
    DG1->Model().SetDistMeasure(DistModes[id]);
    ParametersChanged();
  });
  // The scaling is applied while the table is loaded, so unlike linkage and distance it needs a
  // reload, which also ends the validity of the present tree.
  connect(RGDataScaling, &QButtonGroup::idClicked, this, [this] {
    LoadTable();
    ParametersChanged();
  });
  // The id is cast straight to TDirection, so the captions must keep that type's order. The
  // orientation does not make the tree out of date, so ParametersChanged is not called.
  connect(RGOrientation, &QButtonGroup::idClicked, this, [this](int id) {
    DG1->Model().SetOrientation(TDirection(id));
    // The cut line has to be set up again for the new direction. With subtree assignment active
    // neither call runs, and its cross box stays as it is.
    if (SButAssignClassesDist->isChecked()) SetCutCrossHair(DG1->Model(), true);
    if (!SButAssignClassesDist->isChecked() && !SButAssignClassesSubTree->isChecked())
      SetCutCrossHair(DG1->Model(), false);
  });
  auto *calc = new QHBoxLayout;
  SButCalc = NewDendroButton(panel, "SButCalc", QStringLiteral("BF_Calculate"), {});
  SButCalc->setCheckable(false);
  SButCalc->setAutoRaise(false);
  SButCalc->setEnabled(false);
  connect(SButCalc, &QToolButton::clicked, this, [this] { SButCalcClick(); });
  SButAbortCalc = NewDendroButton(panel, "SButAbortCalc", QStringLiteral("\u2716"),
                                  QStringLiteral("BF_abort the calculation of the dendrogram"));
  SButAbortCalc->setCheckable(false);
  SButAbortCalc->setEnabled(false);
  // Only raises the flags. The controls are released later, when the model reports the end and
  // DendroDone sees that one of the flags is set.
  connect(SButAbortCalc, &QToolButton::clicked, this, [] {
    AbortCalculation = true;
    CalcAbort = true;
  });
  calc->addWidget(SButCalc, 1);
  calc->addWidget(SButAbortCalc);
  v->addLayout(calc);
  LblDGnotUTDT = new QLabel(QStringLiteral("BF_dendrogram is not up to date"), panel);
  LblDGnotUTDT->setObjectName(QStringLiteral("LblDGnotUTDT"));
  LblDGnotUTDT->setStyleSheet(QStringLiteral("color: #c00000"));
  // Its place stays when it is hidden, so the controls above do not move under the mouse.
  QSizePolicy keepPlace = LblDGnotUTDT->sizePolicy();
  keepPlace.setRetainSizeWhenHidden(true);
  LblDGnotUTDT->setSizePolicy(keepPlace);
  LblDGnotUTDT->setVisible(false);
  v->addWidget(LblDGnotUTDT);
  ProgBar1 = new QProgressBar(panel);
  ProgBar1->setObjectName(QStringLiteral("ProgBar1"));
  ProgBar1->setTextVisible(false);
  ProgBar1->setMaximumHeight(10);
  v->addWidget(ProgBar1);
  return panel;
}

QWidget *TFrmHCA::BuildActions() {
  auto *bar = new QWidget(this);
  auto *rows = new QVBoxLayout(bar);
  rows->setContentsMargins(0, 0, 0, 0);
  auto *h = new QHBoxLayout;
  rows->addLayout(h);
  MouseButtons = NewDendroMouseButtons(bar);
  SButAssignClassesDist = NewDendroButton(bar, "SButAssignClassesDist", QStringLiteral("\u2702"),
                                          QStringLiteral("BF_assign classes by distance"));
  SButAssignClassesSubTree =
      NewDendroButton(bar, "SButAssignClassesSubTree", QStringLiteral("\u25BD"),
                      QStringLiteral("BF_assign classes to subtrees"));
  SButReset = NewDendroButton(bar, "SButReset", QStringLiteral("\u21BA"),
                              QStringLiteral("BF_reset class assignment"));
  SButTransferDendro =
      NewDendroButton(bar, "SButTransferDendro", QStringLiteral("\u21E8"),
                      QStringLiteral("BF_transfer dendrogram classes to data matrix"));
  SButSaveNewick = NewDendroButton(bar, "SButSaveNewick", QStringLiteral("nwk"),
                                   QStringLiteral("BF_save dendrogram in Newick format"));
  SButProtoc = NewDendroButton(bar, "SButProtoc", QStringLiteral("\u2630"),
                               QStringLiteral("BF_show report"));
  // These four act once per click. The remaining buttons of the bar stay checkable because they
  // stand for a mouse mode.
  for (QToolButton *b : {SButReset, SButTransferDendro, SButSaveNewick, SButProtoc})
    b->setCheckable(false);
  for (QToolButton *b : {MouseButtons.Zoom11, MouseButtons.Pan, MouseButtons.ZoomWind,
                         MouseButtons.ZoomDrag, SButAssignClassesDist, SButAssignClassesSubTree,
                         SButReset, SButTransferDendro, SButSaveNewick, SButProtoc})
    h->addWidget(b);
  // The mouse modes exclude each other, so the zoom and pan buttons and the other assignment
  // button are released first. Releasing this button switches the cut line off.
  connect(SButAssignClassesDist, &QToolButton::clicked, this, [this](bool down) {
    MouseButtons.ReleaseAll();
    SButAssignClassesSubTree->setChecked(false);
    DG1->Model().SetMouseAction(maDragCrossH);
    SetCutCrossHair(DG1->Model(), down);
  });
  connect(SButAssignClassesSubTree, &QToolButton::clicked, this, [this](bool down) {
    MouseButtons.ReleaseAll();
    SButAssignClassesDist->setChecked(false);
    // Works on a copy of the present crosshair, so that only its mode changes and its other
    // settings are kept.
    TCrossHair cross;
    cross.Assign(DG1->Model().CrossHair());
    cross.SetMode(down ? chCrossBox : chOff);
    DG1->Model().SetCrossHair(cross);
    DG1->Model().SetMouseAction(maDragCrossH);
  });
  // Clears the classes in the model's table only. Classes already transferred to the data matrix
  // stay there until the next transfer.
  connect(SButReset, &QToolButton::clicked, this, [this] {
    TDendrogramModel &m = DG1->Model();
    m.Data->SetRowAttributes(0);
    m.RetrieveClusterClasses();
    m.Paint();
  });
  connect(SButTransferDendro, &QToolButton::clicked, this, [this] { SButTransferDendroClick(); });
  connect(SButProtoc, &QToolButton::clicked, this, [this] { SButProtocClick(); });
  connect(SButSaveNewick, &QToolButton::clicked, this, [this] { SButSaveNewickClick(); });
  h->addStretch();
  NewDendroHelpButtons(this, bar, SBHelp, OOButMDI);
  h->addWidget(SBHelp);
  h->addWidget(OOButMDI);
  auto *labels = new QHBoxLayout;
  labels->addWidget(
      new QLabel(Tr(QStringLiteral("BF_Sum of Squared Intra-Cluster Distances")) + ":", bar));
  NLabSSDist = new QLabel(bar);
  NLabSSDist->setObjectName(QStringLiteral("NLabSSDist"));
  NLabSSDist->setMinimumWidth(90);
  labels->addWidget(NLabSSDist);
  labels->addSpacing(12);
  labels->addWidget(new QLabel(Tr(QStringLiteral("BF_Object Name")) + ":", bar));
  NLabObjName = new QLabel(QStringLiteral("undefined"), bar);
  NLabObjName->setObjectName(QStringLiteral("NLabObjName"));
  NLabObjName->setStyleSheet(QStringLiteral("font-weight: bold"));
  labels->addWidget(NLabObjName, 1);
  rows->addLayout(labels);
  return bar;
}

void TFrmHCA::ConnectDendrogram() {
  TDendrogramModel &m = DG1->Model();
  SetUpDendrogram(m, maPan, true);
  // Must equal the start value of NIOAlpha, whose handler was not yet attached when that value was
  // set.
  m.SetFlexAlpha(0.6);
  MouseButtons.Press(maPan);
  ConnectDendroControls(MouseButtons, DG1, [this](TMouseActMode mode) { SetMouseMode(mode); });
  // The name is looked up at the time it is needed, and through ObjectRow, because object numbers
  // differ from row numbers once rows were left out.
  ShowDendroNames(DG1, NLabObjName,
                  [this](int Obj) { return CurrentDataTable().RowName(ObjectRow(Obj)); });
  // The flags are cleared here so that an earlier abort cannot stop the new run. The wait cursor
  // set here is taken back in DendroDone, so the two must stay paired.
  m.OnDendroBegin = [this](QObject *) {
    QApplication::setOverrideCursor(Qt::WaitCursor);
    AbortCalculation = false;
    CalcAbort = false;
    SetStatusText(Tr(QStringLiteral("MSG_calculating_dendro")));
    SetBusy(true);
  };
  m.OnDendroDone = [this](QObject *) { DendroDone(); };
  m.OnProgress = [this](QObject *, int Percent) {
    ProgBar1->setValue(Percent);
    if (FrmVarelo && FrmVarelo->StatusPanel(0))
      FrmVarelo->StatusPanel(0)->setText(QString::number(Percent) + "% done");
    // Lets a click on the abort button be handled during the run. Other events get through as
    // well, which is why closing and broadcasts test IsProcessing.
    QCoreApplication::processEvents();
  };
  // A click cuts at its own height; a drag has brought the crosshair to where it was released.
  m.OnMouseUp = [this](QObject *, Qt::MouseButton, Qt::MouseButtons, int X, int Y) {
    if (!SButAssignClassesDist->isChecked()) return;
    TDendrogramModel &model = DG1->Model();
    model.MoveCrossHairTo(X, Y);
    AssignByDistance(model.CrossHair().PosY());
  };
  // The position may hit no usable node; AssignSubTree checks the index it is given.
  m.OnMouseDown = [this](QObject *, Qt::MouseButton Button, Qt::MouseButtons, int X, int Y) {
    if (Button == Qt::LeftButton && SButAssignClassesSubTree->isChecked())
      AssignSubTree(DG1->Model().FindClusterAtPos(X, Y));
  };
}

void TFrmHCA::showEvent(QShowEvent *event) {
  QWidget::showEvent(event);
  // Maximising, restoring or moving the window between desktop and screen shows it again: the
  // list, and the tree calculated from it, stay.
  if (event->spontaneous() || FListLoaded) return;
  // Set before the list is read, so even an empty stored list is not looked up again at a later
  // show.
  FListLoaded = true;
  RLInVars->SetNrOfRows(0);
  LoadVarListFromRegistry(CurrentDataFile, QStringLiteral("HCADataFName"),
                          QStringLiteral("HCAInVars"), RLInVars->FRLData);
  FitListColumns();
  SButCalc->setEnabled(RLInVars->NrOfRows() > 0);
  if (RLInVars->NrOfRows() == 0) return;
  TDendrogramModel &m = DG1->Model();
  m.SetMarkedObjType(motTriangle);
  LoadTable();
  MouseButtons.ReleaseAll();
  // Needs the loaded table, and starts the cut line in the middle of the distance range.
  m.CrossHair().SetPosY(m.DistHigh() / 2);
}

// The window refuses to close while the model is calculating; the user has to wait or abort first.
// The variable list is stored only when the close goes ahead.
void TFrmHCA::closeEvent(QCloseEvent *event) {
  if (DG1->Model().IsProcessing()) {
    event->ignore();
    return;
  }
  StoreList();
  QWidget::closeEvent(event);
}

void TFrmHCA::StoreList() {
  try {
    StoreVarListsInRegistry(CurrentDataFile, QStringLiteral("HCADataFName"),
                            QStringLiteral("HCAInVars"), {}, RLInVars->FRLData, nullptr);
  } catch (const std::exception &) {
    // The stored list is a convenience; the window goes on without it.
  }
}

// A left click on the list opens the variable dialog. The call is queued so that the list finishes
// handling the mouse release before the modal dialog starts. An enabled abort button means that a
// calculation is running, and then the click opens nothing.
bool TFrmHCA::eventFilter(QObject *Watched, QEvent *Event) {
  if (Watched == RLInVars->viewport() && Event->type() == QEvent::MouseButtonRelease &&
      static_cast<QMouseEvent *>(Event)->button() == Qt::LeftButton && !SButAbortCalc->isEnabled())
    QMetaObject::invokeMethod(
        this, [this] { SelectVariables(); }, Qt::QueuedConnection);
  return QWidget::eventFilter(Watched, Event);
}

// Reads the column numbers back from list column 0, whose rows count from 1. Entries below 1 are
// skipped, so the result can be shorter than the list.
std::vector<int> TFrmHCA::ListedColumns() const {
  std::vector<int> cols;
  for (int r = 1; r <= RLInVars->NrOfRows(); ++r)
    if (const double c = RLInVars->GetAsNumber(0, r); c >= 1) cols.push_back(int(c));
  return cols;
}

void TFrmHCA::FillList(const std::vector<int> &Columns) {
  const TDataTable &data = CurrentDataTable();
  RLInVars->SetNrOfRows(int(Columns.size()));
  for (int i = 1; i <= int(Columns.size()); ++i) {
    const int col = Columns[i - 1];
    // Column 0 is the one ListedColumns reads. Column 1 repeats the number because the clipboard
    // functions work on columns 1 to 3.
    RLInVars->SetElem(0, i, QString::number(col));
    RLInVars->SetElem(1, i, QString::number(col));
    RLInVars->SetElem(2, i, Tr(ScaleName(data.MScaleType(col))));
    RLInVars->SetElem(3, i, data.ColName(col));
  }
  FitListColumns();
}

void TFrmHCA::FitListColumns() {
  RLInVars->SetCommonHeader(Tr(
      QStringLiteral("BF_List of Descriptors [<%1%> of <%2%>]"),
      {QString::number(RLInVars->NrOfRows()), QString::number(CurrentDataTable().NrOfColumns())}));
  RLInVars->AutoColWidth(1, true, 14);
  RLInVars->AutoColWidth(2, true, 14);
  RLInVars->ExpandColWidth(3, RLInVars->NrOfRows() >= 5 ? 27 : 6);
}

// The list must be filled first, since LoadTable takes its columns from there. ParametersChanged
// comes last and enables the calculate button only if the list has rows.
void TFrmHCA::UseVariables(const std::vector<int> &Columns) {
  FillList(Columns);
  LoadTable();
  MouseButtons.ReleaseAll();
  ParametersChanged();
}

void TFrmHCA::SelectVariables() {
  QApplication::setOverrideCursor(Qt::WaitCursor);
  TFrmSelVar *dialog = FrmSelVar();
  dialog->HelpTopic = QStringLiteral("selecting_variables_and_objects");
  dialog->InitSelVar(&CurrentDataTable(), true, Tr(QStringLiteral("MSG_Dendrogram_vars")));
  dialog->PrepareSelectVars(RLInVars);
  // Restored before exec, or the dialog would run under the wait cursor. Cancelling it leaves the
  // list and the tree as they were.
  QApplication::restoreOverrideCursor();
  if (dialog->exec() != QDialog::Accepted) return;
  std::vector<int> cols;
  for (int i = 1; i <= dialog->SelColCount(); ++i) cols.push_back(dialog->GetSelCol(i));
  UseVariables(cols);
}

void TFrmHCA::VarListMenu(const QPoint &At) {
  QMenu menu(this);
  QAction *copy = menu.addAction(Tr(QStringLiteral("BF_Copy variables to Windows clipboard")));
  QAction *paste = menu.addAction(Tr(QStringLiteral("BF_Paste variables from Windows clipboard")));
  // Gives null when the menu is dismissed, which matches neither action.
  QAction *chosen = menu.exec(RLInVars->mapToGlobal(At));
  if (chosen == copy) CopyVarListToClipboard(*RLInVars->FRLData, 1, 3, false);
  if (chosen == paste) PasteVariables();
}

void TFrmHCA::PasteVariables() {
  // Pasting goes into a separate list first, so a clipboard that does not match leaves the shown
  // variables untouched.
  TRLData pasted;
  pasted.SetNrOfColumns(4);
  if (PasteVarListFromClipboard(pasted, 1, 3, true) < 0) {
    MsgDialog(Tr(QStringLiteral("MSG_CLIPBD_VARS_DONOT_MATCH")), mtError, {mbOK}, 0);
    return;
  }
  std::vector<int> cols;
  for (int r = 1; r <= pasted.NrOfRows(); ++r) cols.push_back(int(pasted.GetAsNumber(1, r)));
  UseVariables(cols);
  StoreList();
}

// Rebuilds the model's table from the listed columns and drops everything tied to the old one, so
// cuts, transfer and report stay blocked until the next finished calculation. With no columns the
// table becomes empty, and SButCalcClick then returns without starting.
void TFrmHCA::LoadTable() {
  TDendrogramModel &m = DG1->Model();
  const std::vector<int> cols = ListedColumns();
  FTreeIsCurrent = false;
  FTableStale = false;
  FObjectRows.clear();
  FLoadedRows = 0;
  if (cols.empty()) {
    m.Data->Resize(0, 0);
    return;
  }
  // The result holds the data row of each object. If row 3 of 10 is left out, it has 9 entries,
  // object 3 stands for row 4, and LeftOut gives 10 - 9 = 1.
  FObjectRows = LoadHCATable(*m.Data, CurrentDataTable(), cols, RGDataScaling->checkedId() == 1);
  FLoadedRows = CurrentDataTable().NrOfRows();
}

// Objects count from 1 and the vector from 0. A number outside the loaded objects is returned
// unchanged.
int TFrmHCA::ObjectRow(int Obj) const {
  return Obj >= 1 && Obj <= int(FObjectRows.size()) ? FObjectRows[Obj - 1] : Obj;
}

// Leaves FTreeIsCurrent alone: after a change of linkage or distance the drawn tree can still be
// cut and reported, with the settings kept in FTreeHead.
void TFrmHCA::ParametersChanged() {
  LblDGnotUTDT->setVisible(true);
  SButCalc->setEnabled(RLInVars->NrOfRows() > 0 && !SButAbortCalc->isEnabled());
}

// The abort button is always the opposite of the others, and its state serves elsewhere as the
// sign of a running calculation. SButCalc is not handled here; SButCalcClick and DendroDone switch
// it.
void TFrmHCA::SetBusy(bool Busy) {
  SButAbortCalc->setEnabled(Busy);
  for (QButtonGroup *g : {RGClustMeth, RGDistance, RGDataScaling, RGOrientation})
    for (QAbstractButton *b : g->buttons()) b->setEnabled(!Busy);
  for (QToolButton *b : {MouseButtons.Zoom11, MouseButtons.Pan, MouseButtons.ZoomWind,
                         MouseButtons.ZoomDrag, SButAssignClassesDist, SButAssignClassesSubTree,
                         SButReset, SButTransferDendro, SButSaveNewick, SButProtoc})
    b->setEnabled(!Busy);
  DG1->setEnabled(!Busy);
}

void TFrmHCA::SButCalcClick() {
  // Rows may have been added or removed since loading, and then FObjectRows no longer fits the
  // data matrix.
  if (FTableStale || FLoadedRows != CurrentDataTable().NrOfRows()) LoadTable();
  // At least two objects are needed for a merge.
  if (DG1->Model().Data->NrOfRows() < 2) return;
  SButCalc->setEnabled(false);
  LblDGnotUTDT->setVisible(false);
  FAborted = false;
  TDendrogramModel &m = DG1->Model();
  // Taken after the possible reload, so that LeftOut counts the rows of the table being clustered.
  FTreeHead = {CurrentDataFile, m.DistMeasure(), m.ClusterMethod(), RGDataScaling->checkedId() == 1,
               LeftOut()};
  // Clustering is allowed for this run only. DendroDone suppresses it again, so that later calls
  // of RetrieveClusterClasses, such as the one in the reset, do not start it anew.
  m.SetSuppressClustAnal(false);
  m.RetrieveClusterClasses();
  m.AutoRange();
  m.Paint();
}

// Runs after finished and aborted calculations alike. The abort flags must be read before they are
// cleared further down, and the controls are released in either case.
void TFrmHCA::DendroDone() {
  TDendrogramModel &m = DG1->Model();
  m.SetSuppressClustAnal(true);
  FAborted = CalcAbort || AbortCalculation;
  QApplication::restoreOverrideCursor();
  ProgBar1->setValue(0);
  if (FrmVarelo) FrmVarelo->ResetStatusBar();
  SetBusy(false);
  SButCalc->setEnabled(RLInVars->NrOfRows() > 0);
  LblDGnotUTDT->setVisible(FAborted || FTableStale);
  AbortCalculation = false;
  CalcAbort = false;
  if (FTableStale) {
    // The rows of the old data set must not reach the new one.
    m.Data->Resize(0, 0);
    FTreeIsCurrent = false;
    return;
  }
  FTreeIsCurrent = !FAborted;
  // Comes after ResetStatusBar, which would otherwise replace the message.
  if (FTreeIsCurrent && LeftOut() > 0)
    SetStatusText(Tr(QStringLiteral("MSG_OBJECTS_LEFT_OUT"), {QString::number(LeftOut())}));
}

bool TFrmHCA::AssignByDistance(double Distance) {
  TDendrogramModel &m = DG1->Model();
  // The tree is tested first, so no cut is tried on an outdated one. The sum keeps its old value
  // when the cut is refused.
  if (!FTreeIsCurrent || !CutDendrogramAt(m, Distance)) return false;
  ShowSumOfSquares();
  return true;
}

void TFrmHCA::AssignSubTree(int ClustIx) {
  TDendrogramModel &m = DG1->Model();
  const int n = m.Data->NrOfRows();
  // n objects and their n - 1 merges make 2n - 1 nodes, the last being the root. With 5 objects
  // there are 9 nodes, and 1 to 8 are accepted.
  if (!FTreeIsCurrent || ClustIx < 1 || ClustIx > 2 * n - 2) return;
  int highest = 0;
  // The new class is one above the highest in use: with classes 1 and 3 present it is 4, and the
  // unused 2 is not filled.
  for (int r = 1; r <= n; ++r) highest = std::max(highest, m.Data->RowAttrib(r));
  m.SetClassSubTree(ClustIx, highest + 1);
  ShowSumOfSquares();
}

// Calculated from the model's table, so with standardized scaling the sum refers to the scaled
// values and not to those of the data matrix.
void TFrmHCA::ShowSumOfSquares() {
  NLabSSDist->setText(
      FormatFloatFit(SumOfSquaredIntraClusterDistances(*DG1->Model().Data), 1, 5).trimmed());
}

bool TFrmHCA::SButTransferDendroClick() {
  const TDataTable &classes = *DG1->Model().Data;
  TDataTable &data = CurrentDataTable();
  // The row numbers in FObjectRows hold only for the matrix they were loaded from, so a different
  // row count stops the transfer before anything is written.
  if (!FTreeIsCurrent || FLoadedRows != data.NrOfRows()) return false;
  {
    // The block ends the update before the other windows are told of the new classes. Rows left
    // out of the clustering are not visited and keep the class they had.
    TTableUpdate once(data);
    for (int k = 1; k <= classes.NrOfRows(); ++k)
      data.SetRowAttrib(ObjectRow(k), classes.RowAttrib(k));
  }
  ShowSumOfSquares();
  BroadcastToForms(this, bcClasses, 0);
  ProgBar1->setValue(0);
  return true;
}

QString TFrmHCA::NewickText() const {
  TDendrogramModel &m = DG1->Model();
  // The leading :: selects the free function; without it the name would refer to this method. The
  // tree is not checked here, so callers need one that is current.
  return ::NewickText({&m.ClustResult(), &m.ClustDist(), m.Data->NrOfRows(),
                       [this](int Obj) { return CurrentDataTable().RowName(ObjectRow(Obj)); }});
}

void TFrmHCA::SButProtocClick() {
  TDendrogramModel &m = DG1->Model();
  // An aborted run also ends here, so FTreeHead is never printed for a tree that was not finished.
  if (!FTreeIsCurrent) return;
  TFrmProtoc *report = FrmProtoc();
  report->Init(QString());
  report->SetHelpTopicID(QStringLiteral("cluster_analysis"));
  report->Lines() << HCAReportLines(
      FTreeHead,
      {&m.ClustResult(), &m.ClustDist(), m.Data->NrOfRows(),
       [this](int Obj) { return CurrentDataTable().RowName(ObjectRow(Obj)); }},
      ReportTranslate);
  report->ShowTextOnly();
}

bool TFrmHCA::SaveNewickTo(const QString &FName) {
  QString error;
  if (!SaveNewickFile(FName, NewickText(), error)) {
    MsgDialog(Tr(QStringLiteral("MSG_fileaccess_error")) + "\n" + FName + "\n" + error, mtError,
              {mbOK}, 0);
    return false;
  }
  MsgDialog(Tr(QStringLiteral("MSG_file")) + " \"" + FName + "\" " +
                Tr(QStringLiteral("MSG_stored")) + ".",
            mtInformation, {mbOK}, 0);
  return true;
}

void TFrmHCA::SButSaveNewickClick() {
  if (!FTreeIsCurrent) return;
  TUnivSaveDialog dialog;
  dialog.SetParameters("ext=\"nwk\" filter=\"Newick Format|*.nwk\" caption=\"" +
                       Tr(QStringLiteral("BF_Save Dendrogram in Newick Format")) + "\"");
  dialog.SetParentWnd(this);
  // Asked by the dialog when the chosen file exists; the answer goes back through Reply.
  dialog.OnOverwrite = [](QObject *, const QString &FName, TModalResult &Reply) {
    Reply = MsgDialog(Tr(QStringLiteral("MSG_FILE_OVERWRITE"), {FName}), mtConfirmation,
                      {mbYes, mbNo, mbCancel}, 0);
  };
  try {
    if (!dialog.Execute()) return;
  } catch (const EQKTError &e) {
    MsgDialog(e.Message(), mtError, {mbOK}, 0);
    return;
  }
  const QFileInfo chosen(dialog.FileName());
  // Only the last extension is replaced: "tree.v2.txt" becomes "tree.v2.nwk", and a name without
  // one gets ".nwk".
  SaveNewickTo(chosen.path() + "/" + chosen.completeBaseName() + ".nwk");
}

// The way back from class assignment to zooming or panning. setChecked does not emit clicked, so
// the handlers of the two assignment buttons do not run here.
void TFrmHCA::SetMouseMode(TMouseActMode Mode) {
  SButAssignClassesDist->setChecked(false);
  SButAssignClassesSubTree->setChecked(false);
  MouseButtons.Use(DG1->Model(), Mode);
}

void TFrmHCA::BroadcastReceived(int ChangeBits, int NewData) {
  TDendrogramModel &m = DG1->Model();
  if (NewData == 1) {
    // The table cannot be exchanged under a running calculation. The run is told to stop, and
    // FTableStale makes DendroDone empty the table and SButCalcClick load the new data.
    if (m.IsProcessing()) {
      AbortCalculation = true;
      CalcAbort = true;
      FTableStale = true;
      return;
    }
    // With no calculation running, a new data set closes the window, so nothing after this may
    // touch it.
    CloseFramedWindow(this);
    return;
  }
  RefreshDendroNames(m, *RLInVars, 0, ChangeBits & bcHeadings,
                     [](int Col) { return CurrentDataTable().ColName(Col); });
  // Changed values make the tree invalid through LoadTable, but a new calculation waits for the
  // user.
  if ((ChangeBits & bcValues) && !m.IsProcessing()) {
    LoadTable();
    ParametersChanged();
  }
}
