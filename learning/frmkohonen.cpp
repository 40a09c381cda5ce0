// The Kohonen map window.
#include "learning/frmkohonen.h"

#include "charts/deridi.h"
#include "controls/messagedialog.h"
#include "controls/numspin.h"
#include "controls/reportlistview.h"
#include "datatable/datatable.h"
#include "datatable/grid/ntabed.h"
#include "foundation/calcprogress.h"
#include "learning/kohonenview.h"
#include "matrix/matrix.h"
#include "shell/broadcast.h"
#include "shell/commdata.h"
#include "shell/currentdataset.h"
#include "shell/frmprotoc.h"
#include "shell/frmvarelo.h"

#include <QCheckBox>
#include <QDoubleSpinBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QMenu>
#include <QPointer>
#include <QProgressBar>
#include <QSpinBox>
#include <QTabBar>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>

#include <array>
#include <cmath>

namespace {

// The iterations input steps through a fixed ladder of values.
class TStepLadderBox : public TSpinField {
 public:
  using TSpinField::TSpinField;
  // Moves along the ladder one rung per step, also from a typed value that is not on it: 120 goes
  // up to 150 and down to 100. At 10000 a step up changes nothing, and neither does a step down at
  // 10 or below.
  void stepBy(int steps) override {
    static constexpr std::array<int, 19> ladder = {10,   15,   20,   30,   50,   75,   100,
                                                   150,  200,  300,  500,  750,  1000, 1500,
                                                   2000, 3000, 5000, 7500, 10000};
    int v = value();
    for (; steps > 0; --steps) {
      // upper_bound finds the first rung above v, so a value on a rung still moves on: 100 becomes
      // 150.
      const auto it = std::upper_bound(ladder.begin(), ladder.end(), v);
      if (it != ladder.end()) v = *it;
    }
    for (; steps < 0; ++steps) {
      // lower_bound finds the first rung not below v, and the one before it is the target: 100
      // finds itself and becomes 75.
      const auto it = std::lower_bound(ladder.begin(), ladder.end(), v);
      if (it != ladder.begin()) v = *(it - 1);
    }
    setValue(v);
  }
};

// Redraws while training come at most this often (milliseconds), about 25 a second.
constexpr int RedrawInterval = 40;

}  // namespace

// The window hands the chosen columns to KohMap1, trains it on a worker and draws from
// TKohonenState. During training Feedback passes copies of the state to the window's thread; at
// other times DrawMap reads the network directly. The class numbers, the weight table and the
// report are all derived from the same network.
TFrmKohonen::TFrmKohonen(QWidget *parent)
    : TFrmModelWindow(QString::fromLatin1(KohonenClass), QStringLiteral("Self-Organizing Map"), {},
                      parent),
      KohMap1(new TKohonen(this)) {
  setObjectName(QStringLiteral("FrmKohonen"));
  setWindowTitle(Tr(QStringLiteral("BF_Kohonen Network")));
  resize(760, 600);
  SButCalc->setObjectName(QStringLiteral("SbutTrainit"));
  SButCalc->setText(Tr(QStringLiteral("BF_Start Training")));
  SButCalc->setToolButtonStyle(Qt::ToolButtonTextOnly);
  connect(SButCalc, &QToolButton::clicked, this, &TFrmKohonen::SbutTrainitClick);
  SButAbort = NewButton("SButAbort", QStringLiteral("BF_Abort"), QStringLiteral("BF_Abort"));
  SButAbort->setToolButtonStyle(Qt::ToolButtonTextOnly);
  SButAbort->hide();
  // Both stops are needed: CalcAbort marks the run as aborted for the frame, and AbortTraining
  // tells the network itself to end.
  connect(SButAbort, &QToolButton::clicked, this, [this] {
    CalcAbort = true;
    KohMap1->AbortTraining();
  });
  RLInVars = NewVarList("RLVars", QStringLiteral("BF_click to select variables"), true,
                        QStringLiteral("MSG_KOH_SELVARS"));
  RLInVars->SetCommonHeader(Tr(QStringLiteral("BF_Selected Variables")));
  RLInVars->setToolTip(
      Tr(QStringLiteral("BF_click the list of variables to change the selection")));
  LeftColumn()->addWidget(RLInVars, 1);
  BuildControls();
  auto *page = new QWidget;
  page->setObjectName(QStringLiteral("TSMap"));
  new QVBoxLayout(page);
  Pages()->addTab(page, Tr(QStringLiteral("BF_Kohonen Network")));
  // There is just the one page, so the tabs would offer no choice.
  Pages()->tabBar()->hide();
  RCKohMap = NewChart(page, "RCKohMap", true);
  RCKohMap->AddMenuItems = [this](QMenu &menu) {
    menu.addAction(Tr(QStringLiteral("BF_Show Neuron Weights")), this,
                   &TFrmKohonen::ShowNeuronWeights);
    menu.addAction(Tr(QStringLiteral("BF_Copy Neuron Weights to Matrix Clipboard")), this,
                   &TFrmKohonen::CopyWeightsToMatClipboard);
    menu.addAction(Tr(QStringLiteral("BF_Assign Class Numbers")), this,
                   &TFrmKohonen::AssignClassNumbers);
  };
  auto *setup = new QToolButton(RCKohMap->Chart->parentWidget());
  setup->setObjectName(QStringLiteral("RCKohMapSetup"));
  setup->setText(QStringLiteral("S"));
  setup->setToolTip(Tr(QStringLiteral("BF_set up plot parameters")));
  // Inserting at count() - 1 places the button before the last entry of the chart's button row.
  RCKohMap->Buttons->insertWidget(RCKohMap->Buttons->count() - 1, setup);
  connect(setup, &QToolButton::clicked, this, [this] { SetupPlotSymbols(); });
  // The network calls this from inside its training, hence from the worker, so Feedback must not
  // touch widgets directly.
  KohMap1->OnFeedback = [this](QObject *, int Percent) { Feedback(Percent); };
  UpdateCalcEnabled();
  SetBroadcastForm(this);
}

void TFrmKohonen::BuildControls() {
  FPanel = new QWidget(this);
  FPanel->setObjectName(QStringLiteral("PanelControls"));
  auto *form = new QFormLayout(FPanel);
  form->setContentsMargins(0, 0, 0, 0);
  const auto spin = [&](QSpinBox *box, const char *Name, const char *Label, int Lo, int Hi, int V) {
    box->setObjectName(QLatin1String(Name));
    // The range has to come before the value: a spin box starts with 0 to 99 and would cut the 100
    // iterations to 99.
    box->setRange(Lo, Hi);
    box->setValue(V);
    form->addRow(Tr(QLatin1String(Label)), box);
    return box;
  };
  NIOxSize = spin(new TSpinField(FPanel), "NIOxSize", "BF_x size:", 1, 50, 5);
  NIOysize = spin(new TSpinField(FPanel), "NIOysize", "BF_y size:", 1, 50, 5);
  NIONeighb = spin(new TSpinField(FPanel), "NIONeighb", "BF_No. of Neighbors", 1, 50, 2);
  NIOAlpha = new TRealSpinField(FPanel);
  NIOAlpha->setObjectName(QStringLiteral("NIOAlpha"));
  NIOAlpha->setRange(0.1, 1.0);
  NIOAlpha->setDecimals(2);
  NIOAlpha->setSingleStep(0.05);
  NIOAlpha->setValue(1.0);
  form->addRow(Tr(QStringLiteral("BF_Alpha")), NIOAlpha);
  NIONSteps = spin(new TStepLadderBox(FPanel), "NIONSteps", "BF_No. of Iterations", 1, 10000, 100);
  const auto check = [&](const char *Name, const char *Text, bool On) {
    auto *b = new QCheckBox(Tr(QLatin1String(Text)), FPanel);
    b->setObjectName(QLatin1String(Name));
    b->setChecked(On);
    form->addRow(b);
    return b;
  };
  CBShowTraining = check("CBShowTraining", "BF_Show Training", true);
  CBSpreadObjects = check("CBSpreadObjects", "BF_Spread Objects", true);
  CBCOnnectObj = check("CBCOnnectObj", "BF_Connect Objects", false);
  CBCyclic = check("CBCyclic", "BF_Cyclic Net", false);
  LeftColumn()->addWidget(FPanel);
  // Feedback runs on the worker and cannot ask the check box, so the choice is mirrored in a
  // field. The box was set before this connection, so its first state does not pass through here.
  connect(CBShowTraining, &QCheckBox::toggled, this, [this](bool On) { FShowTraining = On; });
  for (QCheckBox *b : {CBSpreadObjects, CBCOnnectObj})
    connect(b, &QCheckBox::toggled, this, &TFrmKohonen::DrawMap);
  // A new size reaches the network and the drawing at once, while alpha, neighbours and iterations
  // wait for TakeSettings. The controls are disabled during training, so the size cannot be
  // changed by hand while weights are written.
  connect(NIOxSize, &QSpinBox::valueChanged, this, [this](int v) {
    KohMap1->SetSizeX(v);
    DrawMap();
  });
  connect(NIOysize, &QSpinBox::valueChanged, this, [this](int v) {
    KohMap1->SetSizeY(v);
    DrawMap();
  });
}

void TFrmKohonen::TakeSettings() {
  // Called on show and before each training. The cyclic setting is not part of it;
  // SbutTrainitClick sets that one itself.
  KohMap1->SetSizeX(NIOxSize->value());
  KohMap1->SetSizeY(NIOysize->value());
  KohMap1->SetInitialAlpha(NIOAlpha->value());
  KohMap1->SetNrOfTrnSteps(NIONSteps->value());
  KohMap1->SetInitialNeighbors(NIONeighb->value());
}

void TFrmKohonen::showEvent(QShowEvent *event) {
  TFrmModelWindow::showEvent(event);
  TakeSettings();
  // The matrix takes its dimensions from the network, so replacing the training data here leaves
  // the number of inputs and objects as they are.
  TMatrix zeros;
  zeros.Resize(KohMap1->NrOfInSens(), KohMap1->NrTrnObj());
  KohMap1->SetTrainData(zeros);
  DrawMap();
}

void TFrmKohonen::BroadcastReceived(int ChangeBits, int NewData) {
  if (NewData == 1) {
    // A training in progress is told to stop before the frame handles the close message.
    if (Running()) KohMap1->AbortTraining();
    TFrmModelWindow::BroadcastReceived(ChangeBits, NewData);
    return;
  }
  // Colours and marks affect just the drawing. Changed values do not retrain the map; that takes a
  // new start.
  if (ChangeBits & (bcColors | bcMarks)) {
    DrawMap();
    UpdateUnmarkButtons();
  }
}

void TFrmKohonen::SbutTrainitClick() {
  // The variables are checked first, then a running calculation, then empty cells. Up to that
  // point nothing has been changed, so each refusal can simply return.
  const std::vector<int> cols = ListColumns(RLInVars);
  if (cols.empty()) {
    MsgDialog(Tr(QStringLiteral("MSG_KOHONEN_NOVARS")), mtError, {mbOK}, 0);
    return;
  }
  if (Running()) {
    MsgDialog(Tr(QStringLiteral("MSG_calc_running")), mtInformation, {mbOK}, 0);
    return;
  }
  // Every row trains the map: an empty cell has no number to give it.
  if (RefusesEmptyCell(cols)) return;
  SButCalc->hide();
  SButAbort->show();
  const TDataTable &data = CurrentDataTable();
  TakeSettings();
  TMatrix train;
  train.Resize(int(cols.size()), data.NrOfRows());
  // Variables become the first index and rows the second, both from 1. With columns 3 and 7
  // selected, row 5 of column 7 goes to (2, 5). CopyWeightsToMatClipboard relies on the same order
  // for its weight index.
  for (size_t k = 0; k < cols.size(); ++k)
    for (int r = 1; r <= data.NrOfRows(); ++r) train.SetElem(int(k) + 1, r, data.Elem(cols[k], r));
  KohMap1->SetTrainData(train);
  KohMap1->SetCyclic(CBCyclic->isChecked());
  // The start weights come from the program's generator, in this thread.
  KohMap1->RestartTraining();
  // Locked during training because the size boxes would otherwise alter the network while the
  // worker uses it, and the variable list would no longer fit the trained inputs.
  FPanel->setEnabled(false);
  RLInVars->setEnabled(false);
  // Shows the start weights. It has to come before the worker starts, since DrawMap does nothing
  // during a run.
  DrawMap();
  FTrainingRedraws = 0;
  // The interval timer starts here, so the first redraw comes after RedrawInterval at the
  // earliest.
  FSinceRedraw.start();
  // The result is not looked at: after an abort the controls come back in the same way as after a
  // full training, and the map shows the weights reached so far.
  RunOnWorker([this] { KohMap1->ContinueTraining(); }, false);
  FPanel->setEnabled(true);
  RLInVars->setEnabled(true);
  // The last copy drawn during training may be older than the end state, so the map is drawn once
  // more from the network.
  DrawMap();
  raise();
  SButAbort->hide();
  SButCalc->show();
}

void TFrmKohonen::Feedback(int Percent) {
  PostProgress(Percent);
  // An abort raised elsewhere, such as by the frame, is passed on to the network at each feedback.
  if (CalcAbort) KohMap1->AbortTraining();
  // Copying the state takes time, so nothing is copied with the display switched off or within 40
  // ms of the last redraw.
  if (!FShowTraining || FSinceRedraw.elapsed() < RedrawInterval) return;
  FSinceRedraw.restart();
  {
    const std::lock_guard lock(FSnapshotLock);
    // The newest state replaces the stored one even while a redraw is waiting. That redraw will
    // then pick it up, so no second one is queued and events cannot pile up when drawing is slower
    // than training.
    FSnapshot = KohMap1->State();
    if (FSnapshotPending) return;
    FSnapshotPending = true;
  }
  // Queued to the window's thread, so the training goes on without waiting for the drawing.
  QMetaObject::invokeMethod(
      this,
      [this] {
        TKohonenState state;
        {
          // The lock covers just the copy and the flag. Drawing happens after its release;
          // otherwise the worker would wait for the chart at its next feedback.
          const std::lock_guard lock(FSnapshotLock);
          state = FSnapshot;
          FSnapshotPending = false;
        }
        ++FTrainingRedraws;
        DrawState(state);
      },
      Qt::QueuedConnection);
}

void TFrmKohonen::DrawMap() {
  if (Running()) return;  // the weights are being written; the training redraws from copies
  DrawState(KohMap1->State());
}

// Works on the state it is given, not on KohMap1, so the same code serves the idle network and the
// copies taken during training.
void TFrmKohonen::DrawState(const TKohonenState &State) {
  TKohonenLook look;
  look.Spread = CBSpreadObjects->isChecked();
  look.Connect = CBCOnnectObj->isChecked();
  look.Style = PointStyle();
  DrawKohonenMap(*RCKohMap->Chart, State, CurrentDataTable(), ListColumns(RLInVars), look);
  RCKohMap->Chart->ShowGraf();
}

void TFrmKohonen::AssignClassNumbers() {
  const int sx = KohMap1->SizeX(), sy = KohMap1->SizeY();
  // Each neuron needs a class number of its own, so a map too large for that is refused before the
  // data set is changed.
  if (!KohonenClassesPossible(sx, sy)) {
    MsgDialog(Tr(QStringLiteral("MSG_KOH_TOOMANYCLASSES")), mtInformation, {mbOK}, 0);
    return;
  }
  TDataTable &data = CurrentDataTable();
  // One winning neuron per table row, in row order. The selected columns must be those the map was
  // trained with, in the same order.
  const std::vector<TNeuron> winners =
      KohonenWinners(KohMap1->State(), data, ListColumns(RLInVars));
  for (int r = 1; r <= data.NrOfRows(); ++r)
    data.SetRowAttrib(r, KohonenClassOf(winners[size_t(r - 1)], sy));
  // Colours are set for the whole map, including neurons that won no row.
  for (int i = 1; i <= sx; ++i)
    for (int j = 1; j <= sy; ++j)
      ClassColors[size_t(KohonenClassOf({i, j}, sy))] = KohonenClassColor(i, j, sx, sy);
  MsgDialog(Tr(QStringLiteral("MSG_CLASSES_ASSIGNED")), mtInformation, {mbOK}, 0);
  DrawMap();
  // Comes last, when the class numbers and the colours are both complete for the windows that
  // react to it.
  BroadcastToForms(this, bcColors | bcClasses, 0);
}

void TFrmKohonen::CopyWeightsToMatClipboard() {
  TNTabEd *slot = ChooseMatClipboardSlot(QStringLiteral("Kohonen Map"));
  // Without a slot there is no target, so the method ends with nothing changed.
  if (!slot) return;
  const TDataTable &data = CurrentDataTable();
  const std::vector<int> cols = ListColumns(RLInVars);
  const int sx = KohMap1->SizeX(), n = sx * KohMap1->SizeY(), nc = data.NrOfColumns();
  // Painting is held back until the table is filled and has to be switched on again below.
  slot->SetSuppressPaint(true);
  // One row per neuron but all columns of the data table, so the weights keep the column positions
  // of their variables. A 5 by 5 map gives 25 rows.
  slot->Redimension(nc, n);
  // All cells start as empty; the loop below clears that state just for the trained variables, so
  // the other columns remain visibly without values.
  slot->Data->SetAllCellStates(csEmpty);
  slot->SetComment(QStringLiteral("Prototypes of Kohonen-Map"));
  for (int c = 1; c <= nc; ++c) {
    slot->Data->SetColName(c, data.ColName(c));
    slot->SetDecPlaces(c, 3);
  }
  for (int r = 1; r <= n; ++r) {
    const TNeuron k = KohonenNeuronOfRow(r, sx);
    slot->Data->SetRowAttrib(r, 1);
    slot->Data->SetRowName(r, QStringLiteral("Neuron %1/%2").arg(k.X).arg(k.Y));
    for (size_t v = 0; v < cols.size(); ++v) {
      // The weight index is the position in the selection, the target column the number in the
      // table: with columns 3 and 7 selected, weight 2 goes to column 7.
      double w = KohMap1->GetWeight(k.X, k.Y, int(v) + 1);
      // Magnitudes below 1e-99 become a plain zero: 1e-120 is written as 0.
      if (std::fabs(w) < 1e-99) w = 0;
      slot->Data->SetElem(cols[v], r, w);
      slot->Data->SetCellState(cols[v], r, 0);
    }
  }
  slot->SetSuppressPaint(false);
  slot->setVisible(true);
  DrawMap();
}

void TFrmKohonen::ShowNeuronWeights() {
  TFrmProtoc *report = FrmProtoc();
  if (!report) return;
  const TDataTable &data = CurrentDataTable();
  std::vector<QString> names;
  // The names follow the order of the selection, which is also the order of the network's inputs.
  for (int c : ListColumns(RLInVars)) names.push_back(data.ColName(c));
  report->Init(QString());
  report->SetHelpTopicID(QStringLiteral("kohonen_map"));
  // The report is one text with CR LF line ends, while the protocol window holds a list of lines.
  // The assignment replaces what was there.
  report->Lines() = KohonenWeightReport(KohMap1->State(), names).split(QStringLiteral("\r\n"));
  // A text that ends with a line break leaves an empty last entry after the split, which would
  // show as a blank line.
  if (!report->Lines().isEmpty() && report->Lines().back().isEmpty()) report->Lines().removeLast();
  report->ShowTextOnly();
  DrawMap();
}

void TFrmKohonen::UpdateCalcEnabled() {
  SButCalc->setEnabled(true);  // without variables the start explains what is missing
}
