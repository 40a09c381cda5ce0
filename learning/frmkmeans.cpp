// The k-means clustering window.
#include "learning/frmkmeans.h"

#include "controls/messagedialog.h"
#include "controls/numio.h"
#include "controls/reportlistview.h"
#include "datatable/datatable.h"
#include "foundation/calcprogress.h"
#include "foundation/colors.h"
#include "foundation/formatting.h"
#include "matrix/matrix.h"
#include "shell/broadcast.h"
#include "shell/commdata.h"
#include "shell/currentdataset.h"

#include <QButtonGroup>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QRadioButton>
#include <QTabWidget>
#include <QTableWidget>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

const TVarListValues NoValues{};

// Background in the class colour, white text on dark colours.
void PaintClassCell(QTableWidgetItem *Item, int ClassNr) {
  // The index is clamped to the palette, so a class number beyond its end takes the last colour
  // and a negative one the first. With ten colours, class 12 would use index 9.
  const QColor c =
      TColorToQColor(ClassColors[size_t(std::clamp(ClassNr, 0, int(ClassColors.size()) - 1))]);
  Item->setBackground(c);
  // A grey value of 128 or less counts as dark and gets white text; from 129 on the text is black.
  Item->setForeground(RGBToGrayValue(c.red(), c.green(), c.blue()) < 129 ? Qt::white : Qt::black);
}

}  // namespace

// Both ways to cluster, SButRecalcClick and SButOptimizeClick, compute into locals on a worker and
// hand them to Finish, which alone replaces the stored result. The tables are filled from that
// result, and writing classes into the data set is a separate step that works on it later.
TFrmkMeans::TFrmkMeans(QWidget *parent)
    : TFrmModelWindow(QString::fromLatin1(KMeansClass), QStringLiteral("k-Means Clustering"),
                      NoValues, parent) {
  setObjectName(QStringLiteral("FrmkMeans"));
  setWindowTitle(Tr(QStringLiteral("BF_k-Means Clustering")));
  resize(720, 520);
  connect(SButCalc, &QToolButton::clicked, this, &TFrmkMeans::SButRecalcClick);
  SButOptimize =
      NewButton("SButOptimize", QStringLiteral("BF_Optimize"), QStringLiteral("BF_Optimize"));
  SButOptiAbort =
      NewButton("SButOptiAbort", QStringLiteral("BF_Abort"), QStringLiteral("BF_Abort"));
  // Optimize and its Abort button take turns: SButOptimizeClick shows one while the other is
  // hidden.
  SButOptiAbort->hide();
  SButCopyClasses = NewButton("SButCopyClasses", QStringLiteral("BF_Assign Classes"),
                              QStringLiteral("BF_Assign Classes"));
  SButOops = NewButton("SButOops", QStringLiteral("BF_Undo"),
                       QStringLiteral("BF_undo the class assignment"));
  connect(SButOptimize, &QToolButton::clicked, this, &TFrmkMeans::SButOptimizeClick);
  connect(SButOptiAbort, &QToolButton::clicked, this, [this] {
    // The click just raises a flag that the worker polls, so the changed text tells the user that
    // the request was taken. SButOptimizeClick puts the caption back when the worker is done.
    FAbortOpti = true;
    SButOptiAbort->setText(Tr(QStringLiteral("aborting...")));
  });
  connect(SButCopyClasses, &QToolButton::clicked, this, &TFrmkMeans::SButCopyClassesClick);
  connect(SButOops, &QToolButton::clicked, this, &TFrmkMeans::SButOopsClick);
  RLInVars = NewVarList("RLInVars", QStringLiteral("BF_MSG_MLR_CLICKDESCR"), true,
                        QStringLiteral("MSG_SELECT_KMEANSVARS"));
  RLInVars->SetCommonHeader(Tr(QStringLiteral("BF_List of Descriptors")));
  QWidget *variables = NewResultPage("TSVariables", "BF_Variables");
  // The list moves to the page of its own, so it needs the new parent and a place in that page's
  // layout.
  RLInVars->setParent(variables);
  variables->layout()->addWidget(RLInVars);
  const auto labelled = [this](const char *Text, QWidget *Field) {
    auto *row = new QHBoxLayout;
    row->addWidget(new QLabel(Tr(QLatin1String(Text)), this));
    row->addWidget(Field);
    row->addStretch(1);
    LeftColumn()->addLayout(row);
  };
  NIONumClust = NewNumField(this, "NIONumClust", itInt, 1, 50, 3, 2, 60);
  NIORepeats = NewNumField(this, "NIORepeats", itInt, 5, 200, 20, 2, 60);
  labelled("BF_No. of Clusters", NIONumClust);
  labelled("BF_#Repeats", NIORepeats);
  auto *box = new QGroupBox(Tr(QStringLiteral("BF_Scaling of Data")), this);
  auto *boxLayout = new QVBoxLayout(box);
  RGDataScaling = new QButtonGroup(box);
  for (const char *text : {"BF_unscaled", "BF_standardized"}) {
    auto *b = new QRadioButton(Tr(QLatin1String(text)), box);
    boxLayout->addWidget(b);
    // The id is the number of buttons already in the group: 0 for unscaled, 1 for standardized.
    // CopyData tests for id 1, so the order of the texts must not change.
    RGDataScaling->addButton(b, RGDataScaling->buttons().size());
  }
  RGDataScaling->button(1)->setChecked(true);
  LeftColumn()->addWidget(box);
  NLabSSDist = new QLabel(this);
  NLabSSDist->setObjectName(QStringLiteral("NLabSSDist"));
  LeftColumn()->addWidget(
      new QLabel(Tr(QStringLiteral("BF_Sum of Squared Intra-Cluster Distances")), this));
  LeftColumn()->addWidget(NLabSSDist);
  LeftColumn()->addStretch(1);
  QWidget *results = NewResultPage("TSResults", "BF_Results");
  QWidget *distances = NewResultPage("TSDistances", "BF_Distances");
  RLClList = new QTableWidget(0, 2, results);
  RLClList->setObjectName(QStringLiteral("RLClList"));
  RLClList->setHorizontalHeaderLabels(
      {Tr(QStringLiteral("Class")), Tr(QStringLiteral("Class Size"))});
  RLClList->setSortingEnabled(true);
  RLClList->verticalHeader()->hide();
  // Each column as wide as its translated header and its numbers.
  RLClList->horizontalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
  results->layout()->addWidget(RLClList);
  NTDist = new QTableWidget(distances);
  NTDist->setObjectName(QStringLiteral("NTDist"));
  distances->layout()->addWidget(NTDist);
  StatusPanel()->hide();
  // Reads RLInVars and NIORepeats, so it has to come after both are created. The list is still
  // empty here, which leaves the calculation buttons disabled.
  UpdateCalcEnabled();
  SButCopyClasses->setEnabled(false);
  SButOops->setEnabled(false);
  SetBroadcastForm(this);
}

TFrmkMeans::~TFrmkMeans() = default;

void TFrmkMeans::showEvent(QShowEvent *event) {
  TFrmModelWindow::showEvent(event);
  // Showing the window again makes BroadcastReceived listen again after an earlier close message.
  FCloseReceived = false;
  Pages()->setCurrentIndex(0);
  const TDataTable &data = CurrentDataTable();
  // Takes the class numbers that Undo will restore, with row r at index r - 1 as SetClasses
  // expects. Each show event replaces the copy, so Undo goes back to the latest one.
  FClassesAtShow.clear();
  for (int r = 1; r <= data.NrOfRows(); ++r) FClassesAtShow.push_back(data.RowAttrib(r));
}

void TFrmkMeans::UpdateCalcEnabled() {
  // Without a variable there is nothing to cluster. The state of SButCalc set here also decides
  // whether BroadcastReceived recalculates on changed values.
  const bool any = RLInVars->NrOfRows() > 0;
  for (QWidget *w : {static_cast<QWidget *>(SButCalc), static_cast<QWidget *>(SButOptimize),
                     static_cast<QWidget *>(NIORepeats)})
    w->setEnabled(any);
}

void TFrmkMeans::BroadcastReceived(int ChangeBits, int NewData) {
  // Once the close message has come, further broadcasts must not redraw or start a worker;
  // showEvent lifts this.
  if (FCloseReceived) return;
  if (NewData == 1) {
    FCloseReceived = true;
    TFrmModelWindow::BroadcastReceived(ChangeBits, NewData);
    return;
  }
  // The bits are tested one by one because a single broadcast can carry several changes.
  if (ChangeBits & bcColors) ShowClusterResults();
  if (ChangeBits & bcHeadings) {
    const TDataTable &data = CurrentDataTable();
    // Column 0 of the list holds the table's column number, so the name in column 3 can be fetched
    // again after headings change.
    for (int r = 1; r <= RLInVars->NrOfRows(); ++r)
      RLInVars->SetElem(3, r, data.ColName(int(RLInVars->FRLData->GetAsNumber(0, r))));
  }
  // Changed values make the shown clusters out of date, so they are computed again, provided that
  // variables are chosen and no worker is busy.
  if ((ChangeBits & bcValues) && SButCalc->isEnabled() && !Running()) SButRecalcClick();
}

std::unique_ptr<TMatrix> TFrmkMeans::CopyData(int Steps) {
  // The percentage is divided by Steps in integers: with 20 repeats Optimize passes 21, and a
  // finished copy stands at 100 / 21 = 4 percent. A plain calculation passes 1 and uses the full
  // bar.
  return KMeansData(CurrentDataTable(), ListColumns(RLInVars), RGDataScaling->checkedId() == 1,
                    [this, Steps](int percent) { PostProgress(percent / Steps); });
}

void TFrmkMeans::SButRecalcClick() {
  if (Running()) return;
  if (RLInVars->NrOfRows() < 1) {
    MsgDialog(Tr(QStringLiteral("MSG_NODESC_SELECTED")), mtError, {mbOK}, 0);
    return;
  }
  if (RefusesEmptyCell(ListColumns(RLInVars))) return;
  // The cluster count and the seed are taken before the worker starts, so a later change in the
  // field does not affect this run.
  const int k = int(NIONumClust->Value()), seed = KMeansSeed();
  std::unique_ptr<TMatrix> data;
  TKMeansResult result;
  // The progress window's Abort cuts the clustering short: the last complete result stays.
  bool aborted = false;
  if (!RunOnWorker([&] {
        data = CopyData();
        result = KMeansRun(*data, k, seed);
        // Read as the last step of the work, so the test below does not depend on what CalcAbort
        // holds after RunOnWorker has returned.
        aborted = CalcAbort.load();
      }) ||
      aborted)
    return;
  Finish(std::move(data), std::move(result));
  SButOops->setEnabled(true);
}

void TFrmkMeans::SButOptimizeClick() {
  // RefusesEmptyCell stands last because it can show a message; the cheap checks before it end the
  // call silently.
  if (Running() || RLInVars->NrOfRows() < 1 || RefusesEmptyCell(ListColumns(RLInVars))) return;
  const int k = int(NIONumClust->Value()), repeats = int(NIORepeats->Value());
  // Cleared before the Abort button appears, so an earlier abort does not end this run and a new
  // click is not lost.
  FAbortOpti = false;
  SButOptimize->hide();
  SButOptiAbort->show();
  std::unique_ptr<TMatrix> data;
  TKMeansResult result;
  bool cut = false;
  // The window's bar and Abort show the run (no progress window). Its Abort ends the loop before
  // the next start and the best start so far is the result; the display then ends saying the
  // run was aborted. A CalcAbort (the window closed) cuts a clustering short: no result.
  const bool done = RunOnWorker(
      [&] {
        // The copy counts as one step beside the starts, hence repeats + 1.
        data = CopyData(repeats + 1);
        result = KMeansOptimize(
            *data, k, repeats, [this] { return FAbortOpti.load() || CalcAbort.load(); },
            [this](int percent) { PostProgress(percent); });
        // This must be read before the next line raises CalcAbort itself. In the other order a
        // click on Abort would look like a closed window, and the best start found so far would be
        // thrown away.
        cut = CalcAbort.load();
        if (FAbortOpti.load()) CalcAbort = true;
      },
      false);
  SButOptiAbort->hide();
  // Puts back the caption that the abort click replaced, ready for the next run.
  SButOptiAbort->setText(Tr(QStringLiteral("BF_Abort")));
  SButOptimize->show();
  if (done && !cut) Finish(std::move(data), std::move(result));
}

void TFrmkMeans::Finish(std::unique_ptr<TMatrix> Data, TKMeansResult Result) {
  // The members take ownership first because the distance table is computed from them. FValid has
  // to be set before ShowClusterResults, which returns at once without it.
  FData = std::move(Data);
  FResult = std::move(Result);
  FDistances = KMeansDistanceTable(*FData, FResult);
  FValid = true;
  ShowClusterResults();
  SButCopyClasses->setEnabled(true);
  NLabSSDist->setText(FormatFloatSig(FResult.SumSq, 5));
}

void TFrmkMeans::ShowClusterResults() {
  if (!FValid) return;
  // The count comes from the result and not from NIONumClust, which may have been changed since
  // the calculation.
  const int k = int(FResult.Sizes.size());
  // With sorting on, the table could move a row as soon as an item is set, and the size would then
  // land beside the wrong cluster.
  RLClList->setSortingEnabled(false);
  RLClList->setRowCount(k);
  for (int c = 0; c < k; ++c) {
    auto *number = new QTableWidgetItem;
    // Stored as a number and not as text, so that sorting puts 10 after 9 and not before 2.
    number->setData(Qt::DisplayRole, c + 1);
    PaintClassCell(number, c + 1);
    auto *size = new QTableWidgetItem;
    size->setData(Qt::DisplayRole, FResult.Sizes[size_t(c)]);
    RLClList->setItem(c, 0, number);
    RLClList->setItem(c, 1, size);
  }
  RLClList->setSortingEnabled(true);
  // Brings the list back to ascending cluster numbers, whatever column the user had sorted by.
  RLClList->sortItems(0, Qt::AscendingOrder);
  NTDist->setRowCount(k);
  NTDist->setColumnCount(k);
  QStringList names;
  for (int c = 1; c <= k; ++c) names << QStringLiteral("CL-") + QString::number(c);
  NTDist->setHorizontalHeaderLabels(names);
  NTDist->setVerticalHeaderLabels(names);
  for (int a = 0; a < k; ++a)
    for (int b = 0; b < k; ++b) {
      auto *item = new QTableWidgetItem(FormatFloatSig(FDistances[size_t(a)][size_t(b)], 5));
      // The diagonal compares a cluster with itself, so it carries the class colour as a key: cell
      // (0, 0) is painted for class 1.
      if (a == b) PaintClassCell(item, a + 1);
      NTDist->setItem(a, b, item);
    }
}

void TFrmkMeans::SetClasses(const TIntArray &Classes) {
  TDataTable &data = CurrentDataTable();
  // Both lengths limit the loop, since the table may have gained or lost rows after Classes was
  // filled. With 12 rows and 10 entries, rows 11 and 12 keep their class.
  for (int r = 1; r <= data.NrOfRows() && r <= int(Classes.size()); ++r)
    data.SetRowAttrib(r, Classes[size_t(r - 1)]);
  // Sent once after the whole loop, so other windows do not react to half-written classes.
  BroadcastToForms(this, bcClasses, 0);
}

void TFrmkMeans::SButCopyClassesClick() {
  // Members holds one cluster number per row, in row order, and is written as the class numbers.
  // Without a valid result the data set stays untouched.
  if (FValid) SetClasses(FResult.Members);
  SButOops->setEnabled(true);
}

void TFrmkMeans::SButOopsClick() {
  // Goes back to the copy taken in showEvent, so several assignments are undone at once, together
  // with class changes made elsewhere since then.
  SetClasses(FClassesAtShow);
}
