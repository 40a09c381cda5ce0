// The binary classifier metrics window.
#include "exploration/frmcfmetrics.h"

#include "charts/deridi.h"
#include "charts/rotlabcontrol.h"
#include "datatable/datatable.h"
#include "datatable/grid/ntabed.h"
#include "exploration/cfmetricscalc.h"
#include "foundation/formatting.h"
#include "matrix/matrix.h"
#include "shell/currentdataset.h"
#include "statistics/cfevaluator.h"

#include <QButtonGroup>
#include <QGroupBox>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QMenu>
#include <QRadioButton>
#include <QSplitter>
#include <QTextBrowser>
#include <QToolButton>
#include <QVBoxLayout>

#include <QScopedValueRollback>

namespace {

// Rates a binary classifier from a column of target values and a column of predicted values. The
// chosen columns go as pairs into CFEval, whose threshold and confusion matrix feed the count
// table, the chart caption and the metrics table. DrawMetricsDiagram shows a request until Varix1
// and Varix2 are both set, then draws the chosen metric. Moving the cross hair sets a new
// threshold and refreshes the tables; on the ROC curve it jumps to the nearest point.
// FMovingCrossHair marks the window's own moves, so that they are not taken for the user's.
constexpr TColor ActualColor = 0xF4EDE4;  // RGB (228, 237, 244)
constexpr TColor EstColor = 0xD2E5F2;     // RGB (242, 229, 210)
constexpr TColor RightColor = 0xB0E4B0;   // RGB (176, 228, 176)
constexpr TColor WrongColor = 0xBABAE4;   // RGB (228, 186, 186)
constexpr TColor SumColor = 0xAE8252, TotalColor = 0x9C5A42, White = 0xFFFFFF, Black = 0;
constexpr TColor Maroon = 0x000080, Cream = 0xF0FBFF;
constexpr uint8_t MetricMark = 7;

// The index becomes the button id and is cast to TMetricKind when drawing, so the order must match
// that enum.
const char *const MetricItems[8] = {"TP Rate",  "TN Rate",     "FP Rate",      "FN Rate",
                                    "Accuracy", "Matthews CC", "Informedness", "ROC Curve"};

// The lowest byte of a TColor is red: 0xF4EDE4 becomes rgb(228, 237, 244).
QString PanelStyle(TColor c) {
  return QStringLiteral("background-color: rgb(%1, %2, %3);")
      .arg(c & 0xFF)
      .arg((c >> 8) & 0xFF)
      .arg((c >> 16) & 0xFF);
}

TNTabEd *NewGrid(QWidget *Parent, const char *Name, int Cols, int Rows) {
  auto *g = new TNTabEd(Parent);
  g->setObjectName(QLatin1String(Name));
  g->SetAttribRowVisible(false);
  g->SetAttribColVisible(false);
  g->SetNrOfColumns(Cols);
  g->SetNrOfRows(Rows);
  return g;
}

}  // namespace

TFrmCfMetrics::TFrmCfMetrics(QWidget *parent)
    : TFrmStatWindow(QLatin1String(CfMetricsClass), QStringLiteral("Binary Classifier Metrics"),
                     QStringLiteral("classifier_metrics"), parent) {
  setWindowTitle(QStringLiteral("BF_Binary Classifier Metrics"));
  CFEval = new TCFEvaluator(this);
  auto *split = new QSplitter(Qt::Horizontal, this);
  auto *left = new QWidget(split);
  auto *leftLayout = new QVBoxLayout(left);
  leftLayout->setContentsMargins(0, 0, 0, 0);
  auto *panels = new QHBoxLayout;
  panels->addWidget(BuildColumnPanel(true));
  panels->addWidget(BuildColumnPanel(false));
  leftLayout->addLayout(panels);
  NTabEd1 = NewGrid(left, "NTabEd1", 2, 1);
  NTabEd1->SetDataReadOnly(true);
  // Empty until a column is chosen, without the grid's own "C-1" and "R-1".
  NTabEd1->SetRowName(1, QString());
  for (int c = 1; c <= 2; ++c) {
    NTabEd1->SetColName(c, QString());
    NTabEd1->SetCellState(c, 1, csEmpty);
  }
  NTabEd1->OnBeforeRenderCell = [](QObject *, int c, int, QString &, TColor &, TColor &back,
                                   QFont &) { back = c == 1 ? ActualColor : EstColor; };
  leftLayout->addWidget(NTabEd1, 1);
  auto *right = new QWidget(split);
  auto *rightLayout = new QVBoxLayout(right);
  rightLayout->setContentsMargins(0, 0, 0, 0);
  auto *top = new QHBoxLayout;
  NTCounts = NewGrid(right, "NTCounts", 3, 3);
  NTCounts->SetDataReadOnly(true);
  NTCounts->SetShowCellCursor(false);
  NTCounts->setFixedHeight(100);
  const char *cols[3] = {"++", "--", "Count"}, *rows[3] = {"Positive", "Negative", "Count"};
  for (int i = 1; i <= 3; ++i) {
    NTCounts->SetColName(i, QLatin1String(cols[i - 1]));
    NTCounts->SetRowName(i, QLatin1String(rows[i - 1]));
    NTCounts->SetDecPlaces(i, 0);
    for (int j = 1; j <= 3; ++j) NTCounts->SetCellState(i, j, csEmpty);
  }
  NTCounts->OnBeforeRenderCell = [](QObject *, int c, int r, QString &, TColor &text, TColor &back,
                                    QFont &) {
    // Index 3 holds the sums, and the cell at (3, 3) the grand total. Of the other cells those on
    // the diagonal count the cases where prediction and target agree.
    if (c == 3 || r == 3) {
      text = White;
      back = c == 3 && r == 3 ? TotalColor : SumColor;
    } else {
      text = Black;
      back = c == r ? RightColor : WrongColor;
    }
  };
  top->addWidget(NTCounts, 1);
  auto *box = new QGroupBox(QStringLiteral("BF_Diagram"), right);
  box->setObjectName(QStringLiteral("RGMetrics"));
  auto *boxLayout = new QVBoxLayout(box);
  boxLayout->setSpacing(0);
  RGMetrics = new QButtonGroup(box);
  for (int i = 0; i < 8; ++i) {
    auto *item = new QRadioButton(QLatin1String(MetricItems[i]), box);
    item->setObjectName(QStringLiteral("RGMetricsItem%1").arg(i));
    RGMetrics->addButton(item, i);
    boxLayout->addWidget(item);
  }
  // Checked before the signal is connected, and idClicked reports clicks alone, so nothing is
  // drawn before RCMetrics exists.
  RGMetrics->button(mkMatthews)->setChecked(true);
  connect(RGMetrics, &QButtonGroup::idClicked, this, [this](int) { DrawMetricsDiagram(); });
  top->addWidget(box);
  rightLayout->addLayout(top);
  RCMetrics = new TDEridi(right);
  RCMetrics->setObjectName(QStringLiteral("RCMetrics"));
  RCMetrics->setMinimumSize(360, 260);
  RCMetrics->SetMouseAction(maDragCrossH);
  RCMetrics->CrossHairSetup(1, Maroon, chVert, psSolid, 1);
  RCMetrics->OnCrossHairMove = [this](QObject *, int) { CrossHairMoved(); };
  RCMetrics->OnMouseMoveInChart = [this](QObject *, bool InChart, Qt::KeyboardModifiers, double x,
                                         double y) {
    // Reacts to dragging with the left button inside the ROC chart. The handler is given the
    // modifiers but not the buttons, so the buttons are asked from the application.
    if (!InChart || Varix1 < 1 || Varix2 < 1 || RGMetrics->checkedId() != mkROC ||
        !(QGuiApplication::mouseButtons() & Qt::LeftButton))
      return;
    TakeROCPoint(NearestROCPoint(FDiagram, x, y));
  };
  RCMetrics->setContextMenuPolicy(Qt::CustomContextMenu);
  connect(RCMetrics, &QWidget::customContextMenuRequested, this, [this](const QPoint &at) {
    QMenu menu(this);
    menu.addAction(Tr(QStringLiteral("BF_Copy to Clipboard")),
                   [this] { RCMetrics->CopyToClipboard(false); });
    menu.exec(RCMetrics->mapToGlobal(at));
  });
  rightLayout->addWidget(RCMetrics, 3);
  HTMemo = NewResultView("HTMemo", QStringLiteral("#FFFBF0"));
  rightLayout->addWidget(HTMemo, 2);
  split->setStretchFactor(1, 1);
  Body()->addWidget(split);
  resize(900, 640);
  // No column is chosen yet, so this shows the request to select both.
  DrawMetricsDiagram();
}

TFrmCfMetrics::~TFrmCfMetrics() = default;

// Builds the panel for one role and stores its widgets in that role's members. Target is captured
// by value in the click handler, which outlives this call.
QWidget *TFrmCfMetrics::BuildColumnPanel(bool Target) {
  auto *panel = new QWidget(this);
  panel->setObjectName(Target ? QStringLiteral("PnlActual") : QStringLiteral("PnlEst"));
  panel->setAutoFillBackground(true);
  panel->setStyleSheet(PanelStyle(Target ? ActualColor : EstColor));
  auto *layout = new QHBoxLayout(panel);
  layout->setContentsMargins(2, 2, 2, 2);
  QToolButton *button = NewToolButton(
      panel, Target ? "SButSelVar1" : "SButSelVar2", QStringLiteral("..."),
      Target ? QStringLiteral("BF_select the column containing the target values")
             : QStringLiteral("BF_select the column containing the predicted values"));
  auto *label = new TRotLabControl(panel);
  label->setObjectName(Target ? QStringLiteral("RotLabV1") : QStringLiteral("RotLabV2"));
  label->Model().SetCaption(Tr(Target ? QStringLiteral("Target") : QStringLiteral("Predicted")));
  label->setMinimumSize(150, 22);
  layout->addWidget(button);
  layout->addWidget(label, 1);
  connect(button, &QToolButton::clicked, this, [this, Target] {
    const int col = ChooseColumn(
        Target ? QStringLiteral("Binary Classifier Metrics - Please select the target data")
               : QStringLiteral("Binary Classifier Metrics - Please select the predicted data"),
        Target ? Varix1 : Varix2);
    // A result of 0 or less means that no column was chosen, and nothing changes.
    if (col > 0) Target ? TargetChosen(col) : PredictedChosen(col);
  });
  (Target ? PnlActual : PnlEst) = panel;
  (Target ? SButSelVar1 : SButSelVar2) = button;
  (Target ? RotLabV1 : RotLabV2) = label;
  return panel;
}

// Copies a data column into column 1 (target) or 2 (predicted) of the grid, together with the row
// names.
void TFrmCfMetrics::CopyColumn(int GridCol, int Col) {
  const TDataTable &data = CurrentDataTable();
  NTabEd1->SetSuppressPaint(true);
  // Read before the grid is resized: growing from 10 to 15 rows, rows 11 to 15 are marked empty in
  // the other column. That column is 3 - GridCol, so 2 for 1 and 1 for 2.
  const int before = NTabEd1->NrOfRows();
  if (before != data.NrOfRows()) NTabEd1->SetNrOfRows(data.NrOfRows());
  // New rows of the other column stay empty until it is chosen.
  for (int r = before + 1; r <= data.NrOfRows(); ++r)
    NTabEd1->SetCellState(3 - GridCol, r, csEmpty);
  for (int r = 1; r <= data.NrOfRows(); ++r) {
    NTabEd1->SetElem(GridCol, r, data.Elem(Col, r));
    // Just the empty and NaN flags are taken over; other state bits of the data cell stay out of
    // the grid.
    NTabEd1->SetCellState(GridCol, r, data.CellState(Col, r) & (csEmpty | csNaN));
    NTabEd1->SetRowName(r, data.RowName(r));
  }
  NTabEd1->SetColName(GridCol, data.ColName(Col));
  NTabEd1->SetSuppressPaint(false);
}

// Takes a new target column if the evaluator accepts it. Varix1 changes on success alone, so after
// a refusal the window still refers to the earlier target.
void TFrmCfMetrics::TargetChosen(int Col) {
  const TDataTable &data = CurrentDataTable();
  TMatrix pairs;
  CompletePairColumns(data, Col, Varix2, pairs);
  // A column number outside the table gets code -1 without asking the evaluator, and so shares its
  // out-of-range message. Code -2 means that the column does not have two classes.
  const int code = Col < 1 || Col > data.NrOfColumns() ? -1 : CFEval->CopyTrueFromMatrix(1, &pairs);
  if (code == -2) {
    ShowError(QStringLiteral("MSG_VAR_NOTDICHO"), {QString::number(Col)});
  } else if (code == -1) {
    ShowError(QStringLiteral("MSG_VAR_OUTOFRANGE"), {QString::number(Col)});
  } else {
    Varix1 = Col;
    // The predicted values are copied again from the same matrix, so that both columns in the
    // evaluator come from the same set of rows.
    if (Varix2 > 0) CFEval->CopyEstFromMatrix(2, &pairs);
    CopyColumn(1, Col);
    DrawMetricsDiagram();
  }
  // Reads Varix1 and not Col, so that the caption names the target in force after a refusal too.
  if (Varix1 > 0) RotLabV1->Model().SetCaption(data.ColName(Varix1) + QStringLiteral(" (target)"));
  RotLabV1->update();
}

void TFrmCfMetrics::PredictedChosen(int Col) {
  const TDataTable &data = CurrentDataTable();
  TMatrix pairs;
  // With target 3 and new column 5 the matrix holds 3 and 5, and the predictions are its column 2.
  // Without a target it is built from 5 and 0, and the predictions are its column 1.
  CompletePairColumns(data, Varix1 > 0 ? Varix1 : Col, Varix1 > 0 ? Col : 0, pairs);
  if (Col < 1 || Col > data.NrOfColumns() ||
      CFEval->CopyEstFromMatrix(Varix1 > 0 ? 2 : 1, &pairs) != 0) {
    ShowError(QStringLiteral("MSG_VAR_OUTOFRANGE"), {QString::number(Col)});
    // Leaves before Varix2, the caption and the grid change.
    return;
  }
  Varix2 = Col;
  RotLabV2->Model().SetCaption(data.ColName(Col));
  RotLabV2->update();
  // The matrix was rebuilt for the new pair, so the target values must be taken from it as well to
  // keep the rows matched.
  if (Varix1 > 0) CFEval->CopyTrueFromMatrix(1, &pairs);
  CopyColumn(2, Col);
  DrawMetricsDiagram();
}

void TFrmCfMetrics::ShowRequest() {
  RCMetrics->SetSuppressPaint(true);
  RCMetrics->ClearGraf();
  RCMetrics->ClearAllTextLabels();
  RCMetrics->CrossHairSetup(1, Maroon, chOff, psSolid, 1);
  // Both axes run from 0 to 1, which puts the label at (0.5, 0.5) in the middle of the chart.
  RCMetrics->SetRange(1, 0, 0, 1, 1);
  const int ix = RCMetrics->AddTextLabel(
      0.5, 0.5, Maroon,
      Tr(QStringLiteral("Please select both the target\nand the predicted values")), 0);
  // The label is styled through its index; without a positive index there is no label to reach.
  if (ix > 0) {
    TTextLabel &label = RCMetrics->TextLabel(ix);
    label.SetMode(tlShadow);
    label.SetAttachToData(tlamBoth);
    label.SetVerticalAlignment(vaCenter);
    label.SetAlignment(taCenter);
    label.SetShadowDx(5);
    label.SetShadowDy(3);
    label.SetColorShadow(Black);
    label.SetColorBkg(Cream);
  }
  RCMetrics->ShowGraf();
  RCMetrics->SetSuppressPaint(false);
}

void TFrmCfMetrics::DrawMetricsDiagram() {
  if (Varix1 < 1 || Varix2 < 1) {
    ShowRequest();
    return;
  }
  const auto kind = TMetricKind(RGMetrics->checkedId());
  // The cross hair position is read as the threshold before the set-up below can change the cross
  // hair.
  FDiagram = CalcMetricsDiagram(*CFEval, kind, RCMetrics->CrossHairPosX(1));
  // Set before the cross hair is moved below, as CrossHairMoved would otherwise run in the middle
  // of the drawing. The former value returns when the method ends.
  const QScopedValueRollback moving(FMovingCrossHair, true);
  RCMetrics->SetSuppressPaint(true);
  RCMetrics->ClearGraf();
  RCMetrics->ClearAllTextLabels();
  RCMetrics->SetDataColor(Black);
  const bool roc = kind == mkROC;
  RCMetrics->CrossHairSetup(1, Maroon, roc ? chCrossBox : chVert, psSolid, 1);
  for (size_t i = 0; i < FDiagram.Points.size(); ++i) {
    const QPointF &p = FDiagram.Points[i];
    RCMetrics->SetDataTag(int(i));
    if (i == 0)
      RCMetrics->MoveTo(p.x(), p.y());
    else
      RCMetrics->DrawTo(p.x(), p.y());
    // The first ROC point starts the line but gets no mark; TakeROCPoint does not accept it
    // either.
    if (!roc || i > 0) RCMetrics->MarkAt(p.x(), p.y(), MetricMark);
  }
  RCMetrics->Scale1X()->SetCaption(Tr(FDiagram.XCaption));
  RCMetrics->Scale1Y()->SetCaption(Tr(FDiagram.YCaption));
  RCMetrics->AutoRange(1, 3);
  TScale &y = RCMetrics->ScaleY(1);
  // A little above 1, so that marks at the value 1 are not cut by the edge.
  y.SetRangeHigh(1.03);
  // Just a lower end above 0 is pulled down. A metric with negative values, such as the Matthews
  // coefficient, which can reach -1, keeps the range found for it.
  if (y.RangeLow() > 0) y.SetRangeLow(-0.03);
  // On the ROC curve the cross hair sits on a curve point, given by its index; 0 means there is
  // none. In the other diagrams its x position is the threshold itself.
  if (roc && FDiagram.CrossPoint > 0)
    RCMetrics->CrossHairSetPos(1, FDiagram.Points[size_t(FDiagram.CrossPoint)].x(),
                               FDiagram.Points[size_t(FDiagram.CrossPoint)].y());
  else
    RCMetrics->SetCrossHairPosX(1, FDiagram.Threshold);
  RCMetrics->ShowGraf();
  RCMetrics->SetSuppressPaint(false);
  ShowThreshold();
}

// Shows the evaluator's threshold, not the cross hair's position, so a caller with a new threshold
// must pass it to CalcConfusionMatrix first. The matrix comes before the metrics table, which is
// built from the same evaluator.
void TFrmCfMetrics::ShowThreshold() {
  ShowConfusionMatrix(CFEval->Threshold());
  RCMetrics->SetCaption(QStringLiteral("Threshold: ") + ReportNumber(CFEval->Threshold(), 4));
  ShowMetricsTable();
}

void TFrmCfMetrics::ShowConfusionMatrix(double Threshold) {
  CFEval->CalcConfusionMatrix(Threshold);
  const auto cells = ConfusionCells(*CFEval);
  NTCounts->SetSuppressPaint(true);
  for (int r = 0; r < 3; ++r)
    for (int c = 0; c < 3; ++c) {
      // The cells are indexed row first from 0, the grid column first from 1.
      NTCounts->SetElem(c + 1, r + 1, cells[size_t(r)][size_t(c)]);
      // Clears the empty flag set in the constructor; without this the counts would still be
      // marked as empty.
      NTCounts->SetCellState(c + 1, r + 1, 0);
    }
  NTCounts->SetSuppressPaint(false);
}

void TFrmCfMetrics::ShowMetricsTable() {
  HTMemo->setHtml(ResultTablePage(MetricsRows(*CFEval, FDiagram.AUC, Translation())));
}

void TFrmCfMetrics::CrossHairMoved() {
  // Moves made by the window itself end here, as do moves before there is a valid diagram.
  if (FMovingCrossHair || Varix1 < 1 || Varix2 < 1 || !FDiagram.Valid) return;
  if (RGMetrics->checkedId() == mkROC) {
    TakeROCPoint(
        NearestROCPoint(FDiagram, RCMetrics->CrossHairPosX(1), RCMetrics->CrossHairPosY(1)));
    return;
  }
  // Outside the ROC curve the x axis is the threshold, so the position can be used directly.
  CFEval->CalcConfusionMatrix(RCMetrics->CrossHairPosX(1));
  ShowThreshold();
}

void TFrmCfMetrics::TakeROCPoint(int Index) {
  // Rejects both the answer "no point" and the curve's first point, which has index 0.
  if (Index < 1) return;
  // Setting the position below can report a move; the flag stops CrossHairMoved from calling this
  // method again.
  const QScopedValueRollback moving(FMovingCrossHair, true);
  FDiagram.CrossPoint = Index;
  const QPointF &p = FDiagram.Points[size_t(Index)];
  RCMetrics->CrossHairSetPos(1, p.x(), p.y());
  // The axes of the ROC curve show rates, so the threshold has to be looked up by the point's
  // index.
  CFEval->CalcConfusionMatrix(ROCThreshold(FDiagram, Index));
  ShowThreshold();
}
