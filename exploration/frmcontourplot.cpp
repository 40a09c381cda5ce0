// The contour plot window: controls, the gridding run with the colour bar as progress display,
// the cells, the data points and the colour files.
#include "exploration/frmcontourplot.h"

#include "charts/deridi.h"
#include "controls/colsel.h"
#include "controls/messagedialog.h"
#include "controls/numio2.h"
#include "controls/translator.h"
#include "datatable/datatable.h"
#include "exploration/frmchartexport.h"
#include "exploration/frmstatwindow.h"
#include "exploration/frmxyzcontrols.h"
#include "foundation/colors.h"
#include "foundation/formatting.h"
#include "shell/commdata.h"
#include "shell/currentdataset.h"
#include "shell/frmsharedservices.h"
#include "shell/frmwindowframe.h"
#include "shell/helptopics.h"
#include "shell/progdirs.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QCloseEvent>
#include <QColorDialog>
#include <QFileDialog>
#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QMenu>
#include <QMouseEvent>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

#include <atomic>
#include <bit>

namespace {

constexpr TContourColors kGrayScale{0x000000, 0xC0C0C0, 0xFFFFFF};
constexpr TColor kBlue = 0xFF0000;

TDEridi *NewChart(QWidget *Parent, const char *Name) {
  auto *c = new TDEridi(Parent);
  c->setObjectName(QLatin1String(Name));
  return c;
}

}  // namespace

TFrmContourPlot::TFrmContourPlot(QWidget *parent) : QWidget(parent) {
  setObjectName(QLatin1String(ContourPlotWindowClass));
  setWindowTitle(QStringLiteral("BF_Contour Plot"));
  resize(900, 640);
  auto *layout = new QHBoxLayout(this);
  layout->setContentsMargins(4, 4, 4, 4);
  auto *left = new QVBoxLayout;
  RCCPlot = NewChart(this, "RCCPlot");
  RCCPlot->setContextMenuPolicy(Qt::CustomContextMenu);
  RCCPlot->SetMouseAction(maNone);
  RCCPlot->OnMouseMoveInChart = [this](QObject *, bool InChart, Qt::KeyboardModifiers, double x,
                                       double y) {
    if (InChart) ShowCoords(x, y);
  };
  connect(RCCPlot, &QWidget::customContextMenuRequested, this, [this](const QPoint &at) {
    QMenu menu(this);
    menu.addAction(XyzTr(QStringLiteral("BF_Copy to Clipboard")), this,
                   [this] { RCCPlot->CopyToClipboard(false); });
    menu.addAction(XyzTr(QStringLiteral("BF_Save as File")), this,
                   [this] { SaveChartWithDialog(*RCCPlot); });
    menu.exec(RCCPlot->mapToGlobal(at));
  });
  left->addWidget(RCCPlot, 1);
  RCColCode = NewChart(this, "RCColCode");
  RCColCode->setFixedHeight(90);
  RCColCode->SetMouseAction(maNone);
  RCColCode->ScalePropsY(1)->SetVisible(false);
  left->addWidget(RCColCode);
  auto *coords = new QHBoxLayout;
  const char *names[3] = {"NLXCoord", "NLYCoord", "NLZCoord"};
  for (int k = 0; k < 3; ++k) {
    NLCoord[k] = new QLabel(this);
    NLCoord[k]->setObjectName(QLatin1String(names[k]));
    NLCoord[k]->setFrameStyle(QFrame::Panel | QFrame::Raised);
    NLCoord[k]->setCursor(Qt::PointingHandCursor);
    NLCoord[k]->installEventFilter(this);
    coords->addWidget(NLCoord[k], 1);
  }
  left->addLayout(coords);
  layout->addLayout(left, 1);
  layout->addWidget(BuildControlPanel());
  if (Translator) Translator->TranslateComponent(this);
  SetBroadcastForm(this);
  InstallWindowFrame(this, QLatin1String(ContourPlotWindowClass), QStringLiteral("Contour Plot"),
                     fcFree);
}

TFrmContourPlot::~TFrmContourPlot() = default;

QWidget *TFrmContourPlot::BuildControlPanel() {
  auto *panel = new QWidget(this);
  panel->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Preferred);
  auto *v = new QVBoxLayout(panel);
  v->setContentsMargins(2, 0, 2, 0);
  // At least this wide, and as wide as its translated controls need: a minimum width set on the
  // panel would override what its layout needs.
  v->addStrut(236);
  auto *head = new QHBoxLayout;
  SButHelp = NewToolButton(panel, "SButHelp", QStringLiteral("BF_Help"), {});
  connect(SButHelp, &QToolButton::clicked, this,
          [] { ShowHelpTopic(QStringLiteral("contour_plots")); });
  head->addWidget(SButHelp);
  head->addStretch(1);
  OOButMDI = NewMDIToggle(this);
  head->addWidget(OOButMDI);
  v->addLayout(head);
  NIONumNb =
      NewXyzInput(panel, "NIONumNb", QStringLiteral("BF_# Neighbors"), itInt, 0, 1000, 1, 5, [] {});
  NIOSmooth = NewXyzInput(panel, "NIOSmooth", QStringLiteral("BF_Smoothing"), itFixPoint, 0, 10,
                          0.1, 1.5, [] {});
  NIOResol = NewXyzInput(panel, "NIOResol", QStringLiteral("BF_Grid Resolution"), itInt, 0, 250, 1,
                         80, [] {});
  for (TNumIO2 *n : {NIONumNb, NIOSmooth, NIOResol}) v->addWidget(n);
  std::vector<QRadioButton *> buttons;
  v->addWidget(NewXyzRadioGroup(
      panel, "RGWeighting", QStringLiteral("BF_Weighting Mode"),
      {{"RBGaussian", "BF_Gaussian"}, {"RBAverage", "BF_Average"}, {"RBMedian", "BF_Median"}},
      buttons));
  RBGaussian = buttons[0];
  RBAverage = buttons[1];
  RBMedian = buttons[2];
  connect(RBGaussian, &QRadioButton::toggled, NIOSmooth, &QWidget::setEnabled);
  v->addWidget(NewXyzRadioGroup(
      panel, "RGColorScale", QStringLiteral("BF_Color Scaling"),
      {{"RBMinMax", "BF_Min/Max"}, {"RBInterquartile", "BF_Interquartile Range"}}, buttons));
  RBMinMax = buttons[0];
  RBInterquartile = buttons[1];
  CBoxShowData =
      NewXyzCheck(panel, "CBoxShowData", QStringLiteral("BF_Display Data Points"), false);
  connect(CBoxShowData, &QCheckBox::clicked, this, [this] { ShowDataPoints(); });
  v->addWidget(CBoxShowData);
  v->addWidget(BuildColorPanel());
  SButExecute = NewToolButton(panel, "SButExecute", QStringLiteral("BF_Calculate"), {});
  SButExecute->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
  connect(SButExecute, &QToolButton::clicked, this, [this] { SButExecuteClick(); });
  v->addWidget(SButExecute);
  v->addStretch(1);
  return panel;
}

QWidget *TFrmContourPlot::BuildColorPanel() {
  auto *box = new QGroupBox(QStringLiteral("BF_Colors"), this);
  auto *g = new QGridLayout(box);
  const std::pair<TColSel **, const char *> selectors[] = {
      {&CSHigh, "CSHigh"}, {&CSMid, "CSMid"}, {&CSLow, "CSLow"}};
  const char *labels[3] = {"BF_high", "BF_mid", "BF_low"};
  for (int k = 0; k < 3; ++k) {
    TColSel *sel = NewXyzColorSelector(box, selectors[k].second, 0, {});
    *selectors[k].first = sel;
    auto *pick = new QToolButton(box);
    pick->setText(QStringLiteral("..."));
    connect(pick, &QToolButton::clicked, this, [this, sel] {
      const QColor c = QColorDialog::getColor(TColorToQColor(sel->SelColor()), this);
      if (c.isValid()) sel->SetSelColor(QColorToTColor(c));
    });
    g->addWidget(new QLabel(QLatin1String(labels[k]), box), k, 0);
    g->addWidget(sel, k, 1);
    g->addWidget(pick, k, 2);
  }
  const std::pair<const char *, std::function<void()>> commands[] = {
      {"BF_Standard Colors", [this] { SetColors(TContourColors{}); }},
      {"BF_Gray Scale", [this] { SetColors(kGrayScale); }},
      {"BF_Save User Colors", [this] { SaveUserColors(); }},
      {"BF_Load User Colors", [this] { LoadUserColors(); }}};
  int row = 3;
  for (const auto &[text, command] : commands) {
    auto *b = new QPushButton(QLatin1String(text), box);
    connect(b, &QPushButton::clicked, this, command);
    g->addWidget(b, row++, 0, 1, 3);
  }
  return box;
}

void TFrmContourPlot::showEvent(QShowEvent *event) {
  QWidget::showEvent(event);
  ShowAxisLabels();
  SetColors(TContourColors{});
}

void TFrmContourPlot::closeEvent(QCloseEvent *event) {
  if (FRuns.PutOffClose()) {
    event->ignore();
    return;
  }
  QWidget::closeEvent(event);
}

bool TFrmContourPlot::eventFilter(QObject *Watched, QEvent *Event) {
  if (Event->type() == QEvent::MouseButtonPress)
    for (int k = 0; k < 3; ++k)
      if (Watched == NLCoord[k]) {
        ChooseAxis(k + 1);
        return true;
      }
  return QWidget::eventFilter(Watched, Event);
}

TContourColors TFrmContourPlot::Colors() const {
  return {CSLow->SelColor(), CSMid->SelColor(), CSHigh->SelColor()};
}

void TFrmContourPlot::SetColors(const TContourColors &Colors) {
  CSLow->SetSelColor(Colors.Low);
  CSMid->SetSelColor(Colors.Mid);
  CSHigh->SetSelColor(Colors.High);
}

TContourOptions TFrmContourPlot::Options() const {
  TContourOptions o;
  o.Resolution = NIOResol->Value();
  o.NumNb = NIONumNb->Value();
  o.Smoothing = NIOSmooth->Value();
  o.Weighting = RBMedian->isChecked() ? cwMedian : RBAverage->isChecked() ? cwAverage : cwGaussian;
  o.Interquartile = RBInterquartile->isChecked();
  return o;
}

void TFrmContourPlot::ShowAxisLabels(double X, double Y, double Z) {
  const TDataTable &t = CurrentDataTable();
  const double values[3] = {X, Y, Z};
  for (int k = 0; k < 3; ++k)
    NLCoord[k]->setText(t.ColName(Varix[k]) + QStringLiteral(": ") + strff(values[k], 1, 4));
}

void TFrmContourPlot::SButExecuteClick() {
  ShowAxisLabels();
  CalcContourPlot();
  DrawColorScale();
}

void TFrmContourPlot::CalcContourPlot() {
  FRuns.Run([this] { return ContourPass(); },
             [this] { RCColCode->ScalePropsX(1)->SetVisible(true); });
}

bool TFrmContourPlot::ContourPass() {
  TXYZSample sample;
  if (!GatherXYZSample(CurrentDataTable(), Varix[0], Varix[1], Varix[2], sample)) {
    MsgDialog(XyzTr(QStringLiteral("MSG_XYZ_NODATA")), mtError, {mbOK}, 0);
    return false;
  }
  const TContourOptions options = Options();
  TContourResult layout;
  ContourLayout(sample, options, layout);
  FBarLow = layout.ColorLow;
  FBarHigh = layout.ColorHigh;
  PrepareProgressBar();
  const int rows = layout.R;
  std::atomic<int> done{0};
  QTimer timer;
  connect(&timer, &QTimer::timeout, this, [&] { FillProgressBar(done / rows); });
  timer.start(50);
  TContourResult result;
  const bool complete = RunGridding(
      [&](const std::function<bool(int)> &Report) {
        return CalcContourGrid(sample, options, result, [&](int Done) {
          done = std::max(done.load(), Done);
          return Report(Done * 100 / (rows * rows));
        });
      },
      [this] { return FRuns.Superseded(); });
  timer.stop();
  if (complete && !FRuns.Superseded()) {
    FResult = std::move(result);
    PaintCells();
  }
  return true;
}

void TFrmContourPlot::PrepareProgressBar() {
  RCColCode->ClearGraf();
  RCColCode->ScalePropsX(1)->SetVisible(false);
  RCColCode->SetCaption(XyzTr(QStringLiteral("...calculating color map")));
  RCColCode->SetDataColor(kBlue);
  RCColCode->SetFillColor(kBlue);
  RCColCode->SetRange(1, FBarLow, 0, FBarHigh > FBarLow ? FBarHigh : FBarLow + 1, 1);
  FBarColumns = 0;
  RCColCode->ShowGraf();
}

void TFrmContourPlot::FillProgressBar(int Columns) {
  if (Columns <= FBarColumns) return;
  const int r = std::max(FResult.R, 1);
  const double step = (FBarHigh - FBarLow) / std::max(r, 1);
  for (int i = FBarColumns + 1; i <= Columns; ++i)
    RCColCode->Rectangle(FBarLow + (i - 1) * step, 0.0, FBarLow + i * step, 1.0);
  FBarColumns = Columns;
  RCColCode->ShowGraf();
}

void TFrmContourPlot::PaintCells() {
  const TContourResult &r = FResult;
  RCCPlot->SetSuppressPaint(true);
  RCCPlot->ClearGraf();
  RCCPlot->SetRange(1, r.XLow, r.YLow, r.XHigh, r.YHigh);
  RCCPlot->SetClassDefault(0);
  const TContourColors colors = Colors();
  for (int i = 1; i <= r.R; ++i)
    for (int j = 1; j <= r.R; ++j) {
      const double z = r.Grid.Estimates[i - 1][j - 1];
      const TColor c = ColorOfValue(z, r.ColorLow, r.ColorHigh, colors);
      RCCPlot->SetDataColor(c);
      RCCPlot->SetFillColor(c);
      RCCPlot->SetDataTag(std::bit_cast<int32_t>(float(z)));
      const double x = r.Xs[i - 1], y = r.Ys[j - 1];
      RCCPlot->Rectangle(x - r.Dx, y - r.Dy, x + r.Dx, y + r.Dy);
    }
  const TDataTable &t = CurrentDataTable();
  RCCPlot->ScalePropsX(1)->SetCaption(t.ColName(Varix[0]));
  RCCPlot->ScalePropsY(1)->SetCaption(t.ColName(Varix[1]));
  RCCPlot->SetSuppressPaint(false);
  ShowDataPoints();
}

void TFrmContourPlot::ShowDataPoints() {
  RCCPlot->RemoveItemsByClass(ContourDataClass);
  if (CBoxShowData->isChecked()) {
    const TDataTable &t = CurrentDataTable();
    RCCPlot->SetClassDefault(ContourDataClass);
    for (int r = 1; r <= t.NrOfRows(); ++r)
      if (t.IsNumber(Varix[0], r) && t.IsNumber(Varix[1], r)) {
        RCCPlot->SetDataColor(ClassColors[std::clamp(t.RowAttrib(r), 0, 127)]);
        RCCPlot->MarkAt(t.Elem(Varix[0], r), t.Elem(Varix[1], r), uint8_t(7));
      }
    RCCPlot->SetClassDefault(0);
  }
  RCCPlot->ShowGraf();
}

void TFrmContourPlot::DrawColorScale() {
  RCColCode->SetSuppressPaint(true);
  RCColCode->ClearGraf();
  RCColCode->ScalePropsX(1)->SetLabelType(ftNum);
  RCColCode->SetCaption(QString());
  RCColCode->ScalePropsX(1)->SetCaption(CurrentDataTable().ColName(Varix[2]));
  RCColCode->ScalePropsX(1)->SetVisible(true);
  RCColCode->SetRange(1, FBarLow, 0, FBarHigh > FBarLow ? FBarHigh : FBarLow + 1, 1);
  RCColCode->SetLineWidth(3);
  const double low = RCColCode->ScaleX(1).RangeLow();
  const double step = (RCColCode->ScaleX(1).RangeHigh() - low) / ColorBarLines;
  const TContourColors colors = Colors();
  for (int k = 0; k < ColorBarLines; ++k) {
    RCColCode->SetDataColor(ColorBarLine(k, colors));
    RCColCode->Line(low + k * step, 0.0, low + k * step, 1.0);
  }
  RCColCode->SetLineWidth(1);
  RCColCode->SetSuppressPaint(false);
  RCColCode->ShowGraf();
}

void TFrmContourPlot::ShowCoords(double X, double Y) {
  int i = 0, j = 0;
  double z = 0;
  if (ContourCellAt(FResult, X, Y, i, j)) {
    // The shown cell's estimate, as its item's tag keeps it (the cells are the first items).
    const int item = (i - 1) * FResult.R + (j - 1);
    if (item < RCCPlot->NumItems() && RCCPlot->GetChartItem(item).ItemKind == tkRect)
      z = std::bit_cast<float>(RCCPlot->GetChartItem(item).Tag);
  }
  ShowAxisLabels(X, Y, z);
}

void TFrmContourPlot::ChooseAxis(int k) {
  static const char *captions[3] = {"Select another column to be used as X-axis",
                                    "Select another column to be used as Y-axis",
                                    "Select another column to be used as Z-axis"};
  QLabel *label = NLCoord[k - 1];
  label->setFrameStyle(QFrame::Panel | QFrame::Sunken);
  const int col = ChooseXyzColumn(QLatin1String(captions[k - 1]), Varix[k - 1]);
  label->setFrameStyle(QFrame::Panel | QFrame::Raised);
  if (col > 0) SetAxisColumn(k, col);
}

void TFrmContourPlot::SetAxisColumn(int k, int Col) {
  Varix[std::clamp(k, 1, 3) - 1] = Col;
  ShowAxisLabels();
}

namespace {

QString ColorFileFilter() {
  return XyzTr(QStringLiteral("Contour Plot Colors")) + QStringLiteral(" (*.cpc);;") +
         XyzTr(QStringLiteral("All Files")) + QStringLiteral(" (*.*)");
}

}  // namespace

void TFrmContourPlot::SaveUserColors() {
  QString name = OnChooseColorFile
                     ? OnChooseColorFile(true)
                     : QFileDialog::getSaveFileName(this, {}, WorkDir, ColorFileFilter(), nullptr,
                                                    QFileDialog::DontConfirmOverwrite);
  if (name.isEmpty()) return;
  const QFileInfo info(name);
  name = info.path() + QLatin1Char('/') + info.completeBaseName() + QStringLiteral(".cpc");
  if (!WriteContourColors(name, Colors()))
    MsgDialog(XyzTr(QStringLiteral("MSG_CPC_NOTWRITTEN"), {name}), mtError, {mbOK}, 0);
}

void TFrmContourPlot::LoadUserColors() {
  const QString name = OnChooseColorFile
                           ? OnChooseColorFile(false)
                           : QFileDialog::getOpenFileName(this, {}, WorkDir, ColorFileFilter());
  if (name.isEmpty()) return;
  TContourColors colors;
  int badLine = 0;
  if (!ReadContourColors(name, colors, badLine)) {
    MsgDialog(badLine == 0
                  ? XyzTr(QStringLiteral("MSG_CPC_NOTREAD"), {name})
                  : XyzTr(QStringLiteral("MSG_CPC_BADFILE"), {name, QString::number(badLine)}),
              mtError, {mbOK}, 0);
    return;
  }
  SetColors(colors);
}

void TFrmContourPlot::BroadcastReceived(int, int NewData) {
  if (NewData == 1) FRuns.Close();
}
