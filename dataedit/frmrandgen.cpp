// The random number generator window.
#include "dataedit/frmrandgen.h"

#include "charts/deridi.h"
#include "controls/messagedialog.h"
#include "controls/numio2.h"
#include "controls/translator.h"
#include "dataedit/frmdatawork.h"
#include "dataedit/frmfillcontrols.h"
#include "dataedit/frmsignaltools.h"
#include "datatable/datatable.h"
#include "foundation/formatting.h"
#include "foundation/registryhelpers.h"
#include "foundation/widgets/univsavedialog.h"
#include "shell/commdata.h"
#include "shell/currentdataset.h"
#include "shell/frmfilecommands.h"
#include "shell/frmselvar.h"
#include "shell/frmvarelo.h"
#include "shell/frmwindowframe.h"
#include "shell/progdirs.h"
#include "statistics/curvefit.h"
#include "statistics/randgen.h"

#include <QApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QScrollBar>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

namespace {

// A TColor holds blue in its high byte and red in its low one, so 0xFF0000 is blue here and
// 0x0000FF is red.
constexpr TColor clBlue = 0xFF0000, clRed = 0x0000FF, clHistogram = 10088157;
// A preview spreads 10000 numbers over 220 bins, about 45 per bin when the distribution is flat.
// ShowDistri goes through them on each redraw with a sample, so larger values slow down the answer
// to a changed setting.
constexpr int HistogramBins = 220, SampleSize = 10000;
// The constructor reads the pivots from this registry value and closeEvent writes them back, so
// both have to use the same name.
const QString RegValueName = QStringLiteral("RandGen");

// A hidden input returns before its format, step and caption are touched. It keeps its number,
// which CBoxDistTypeChange still reads and hands to the generator along with the visible one.
void SetParInput(TNumIO2 *n, bool Visible, bool Integer, const QString &Caption) {
  n->setVisible(Visible);
  if (!Visible) return;
  n->SetInputFormat(Integer ? itInt : itFloat);
  if (!Integer) n->SetFixPointDecPlaces(2);
  n->SetButIncrem(Integer ? 1 : 0.1);
  n->SetLeftText(Caption);
}

}  // namespace

// The window works on one probability table inside RandGen. The list, the inputs, the scroll bars
// or the pivots fill it, StandardizeTable checks that it has mass, ShowDistri draws it with a
// trial sample, and GenerateInto takes the column values from it. The side panel has to exist
// before the first CBoxDistTypeChange, which reads its widgets.
TFrmRandGen::TFrmRandGen(QWidget *parent) : QWidget(parent) {
  setObjectName(QStringLiteral("FrmRandGen"));
  setWindowTitle(QStringLiteral("BF_Random Number Generator"));
  RandGen = new TRandGen(this);
  RandGen->SetLowBorder(-1);
  RandGen->SetHighBorder(1);
  CFit = new TCurveFit(this);
  // The stored profile is read before the first CBoxDistTypeChange, so that the pivots are in
  // place when a table is first built.
  RandPivotsFromText(GetRegValue(HKEY_CURRENT_USER, MainRegKey, RegValueName), PivotPoints);
  auto *layout = new QHBoxLayout(this);
  layout->addWidget(BuildSidePanel());
  RC1 = new TDEridi(this);
  RC1->setObjectName(QStringLiteral("RC1"));
  RC1->setMinimumSize(420, 300);
  RC1->SetMouseAction(maNone);
  RC1->Scale1X()->SetCaption(FillTr(QStringLiteral("Numeric Range of Random Numbers")));
  // A move counts as a drag while the left button is held. The chart passes its own coordinates,
  // not pixels, and DragTo expects them so.
  RC1->OnMouseMoveInChart = [this](QObject *, bool, Qt::KeyboardModifiers, double x, double y) {
    if (QApplication::mouseButtons() & Qt::LeftButton) DragTo(x, y);
  };
  RC1->OnMouseUp = [this](QObject *, Qt::MouseButton b, Qt::KeyboardModifiers, int, int) {
    if (b == Qt::LeftButton) DragEnd();
  };
  layout->addWidget(RC1, 1);
  if (Translator) Translator->TranslateComponent(this);
  SetBroadcastForm(this);
  InstallWindowFrame(this, QStringLiteral("TFrmRandGen"), QStringLiteral("Random Generator"),
                     fcFree);
  CBoxDistType->setCurrentIndex(0);
  Enable2Gauss(false);
  // The list already stands at entry 0 once it has been filled, so setCurrentIndex(0) emits no
  // signal. This call builds the first table and draws the first chart.
  CBoxDistTypeChange();
  resize(760, 460);
}

TFrmRandGen::~TFrmRandGen() = default;

QWidget *TFrmRandGen::BuildSidePanel() {
  auto *panel = new QWidget(this);
  panel->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Preferred);
  auto *v = new QVBoxLayout(panel);
  v->setContentsMargins(0, 0, 0, 0);
  // At least this wide, and as wide as its translated controls need: a minimum width set on the
  // panel would override what its layout needs.
  v->addStrut(290);
  CBoxDistType = new QComboBox(panel);
  CBoxDistType->setObjectName(QStringLiteral("CBoxDistType"));
  // The index of an entry is the distribution type that is compared with rdNormal, rdWeibull and
  // rdUserDefined, so the order of the texts has to follow those constants.
  for (const char *item :
       {"Uniform Distribution", "Normal Distribution", "t-Distribution", "F-Distribution",
        "Chi-Square-Distribution", "Weibull Distribution", "skewed to the left",
        "skewed to the right", "leptocurtic", "platycurtic", "bimodal", "user defined"})
    CBoxDistType->addItem(FillTr(QLatin1String(item)));
  v->addWidget(CBoxDistType);
  NIOPar1 = FillNumInput(panel, "NIOPar1", "", itFloat, -1e6, 1e6, 0);
  NIOPar2 = FillNumInput(panel, "NIOPar2", "", itFloat, -1e6, 1e6, 0.1);
  NIORangeFrom = FillNumInput(panel, "NIORangeFrom", "BF_lower border", itFloat, -1e6, 1e6, -1);
  NIORangeTo = FillNumInput(panel, "NIORangeTo", "BF_upper border", itFloat, -1e6, 1e6, 1);
  for (TNumIO2 *n : {NIOPar1, NIOPar2}) {
    n->SetLeftSpace(90);
    n->SetButVisible(true);
    n->SetButIncrem(0.1);
  }
  for (TNumIO2 *n : {NIOPar1, NIOPar2, NIORangeFrom, NIORangeTo}) {
    v->addWidget(n);
    // The borders and both parameters share one handler, which rebuilds the table from scratch
    // whichever of them has changed.
    n->OnChange = [this](QObject *) { CBoxDistTypeChange(); };
  }
  auto *gauss = new QGroupBox(panel);
  auto *g = new QGridLayout(gauss);
  g->addWidget(new QLabel(QStringLiteral("BF_Distribution A"), gauss), 0, 1);
  g->addWidget(new QLabel(QStringLiteral("BF_Distribution B"), gauss), 0, 2);
  const char *names[] = {"SBarMean1", "SBarStdDev1", "SBarMean2", "SBarStdDev2", "SBarRatio"};
  // The order is that of TTwoGaussShape: position and width of A, position and width of B, ratio.
  // Widths start at 1, so a bar cannot give a Gauss curve of width 0.
  const int lows[] = {-100, 1, -100, 1, 0}, starts[] = {0, 20, 0, 20, 50};
  const char *labels[] = {"BF_Position", "BF_Width", "", "", "BF_Ratio A/B"};
  for (int i = 0; i < 5; ++i) {
    auto *s = new QScrollBar(Qt::Horizontal, gauss);
    s->setObjectName(QLatin1String(names[i]));
    s->setRange(lows[i], 100);
    s->setValue(starts[i]);
    // The bar is connected after its range and value are set. Raising the minimum to 1 already
    // emits valueChanged, and SBarMean1Change would then read bars that are still null through
    // Shape().
    connect(s, &QScrollBar::valueChanged, this, [this] { SBarMean1Change(); });
    SBars[size_t(i)] = s;
    SBarLabels[size_t(i)] = new QLabel(QLatin1String(labels[i]), gauss);
  }
  // Bars 0 and 1 go into the column of distribution A, and bars 2 and 3, two places further on,
  // into that of B. Row 0 of the grid holds the headings.
  for (int row = 0; row < 2; ++row) {
    g->addWidget(SBarLabels[size_t(row)], row + 1, 0);
    g->addWidget(SBars[size_t(row)], row + 1, 1);
    g->addWidget(SBars[size_t(row + 2)], row + 1, 2);
  }
  g->addWidget(SBarLabels[4], 3, 0);
  g->addWidget(SBars[4], 3, 1, 1, 2);
  v->addWidget(gauss);
  auto *stats = new QGridLayout;
  const char *statNames[] = {"BF_Mean", "BF_Std. Dev.", "BF_Skewness", "BF_Kurtosis"};
  QLabel **statLabels[] = {&NLabMean, &NLabStdDev, &NLabSkew, &NLabKurtosis};
  for (int i = 0; i < 4; ++i) {
    stats->addWidget(new QLabel(QLatin1String(statNames[i]), panel), i, 0);
    *statLabels[i] = new QLabel(panel);
    (*statLabels[i])->setAlignment(Qt::AlignRight);
    stats->addWidget(*statLabels[i], i, 1);
  }
  v->addLayout(stats);
  SButGenerate = FillButton(panel, "SButGenerate", QStringLiteral("BF_Generate Random Numbers"));
  SButSavePivots = FillButton(panel, "SButSavePivots", QStringLiteral("BF_Save Profile"),
                              "BF_save user defined distribution profile");
  SButLoadPivots = FillButton(panel, "SButLoadPivots", QStringLiteral("BF_Load Profile"),
                              "BF_load user defined distribution profile");
  SButMakePivots = FillButton(panel, "SButMakePivots", QStringLiteral("MP"));
  SButMakePivots->hide();
  // Saving is offered once a drag has changed the profile. DragTo enables the button; storing,
  // loading or deriving a profile disables it again.
  SButSavePivots->setEnabled(false);
  v->addWidget(SButGenerate);
  auto *files = new QHBoxLayout;
  files->addWidget(SButSavePivots);
  files->addWidget(SButLoadPivots);
  v->addLayout(files);
  v->addStretch();
  v->addLayout(HelpAndMDIButtons(this, QStringLiteral("random_generator")));
  // The list is connected after it has been filled, because adding the first entry changes the
  // current index and would call CBoxDistTypeChange before the inputs exist.
  connect(CBoxDistType, &QComboBox::currentIndexChanged, this, [this] { CBoxDistTypeChange(); });
  connect(SButGenerate, &QToolButton::clicked, this, [this] { SButGenerateClick(); });
  connect(SButMakePivots, &QToolButton::clicked, this, [this] { SButMakePivotsClick(); });
  connect(SButSavePivots, &QToolButton::clicked, this, [this] {
    TUnivSaveDialog dialog(this);
    dialog.SetParentWnd(this);
    dialog.SetParameters(QStringLiteral("ext=\"piv\" filter=\"Pivot Points|*.piv\" caption=\"") +
                         FillTr(QStringLiteral("Save Pivot Points")) + u'"');
    dialog.OnOverwrite = [](QObject *, const QString &name, TModalResult &reply) {
      reply = MsgDialog(Translated(QStringLiteral("MSG_FILE_OVERWRITE"), {name}), mtConfirmation,
                        {mbYes, mbNo, mbCancel}, 0);
    };
    if (dialog.Execute()) SavePivots(dialog.FileName());
  });
  connect(SButLoadPivots, &QToolButton::clicked, this, [this] {
    if (!FrmVarelo) return;
    const QString name = FrmVarelo->ChooseAnyFile(FillTr(QStringLiteral("Load Pivot Points")),
                                                  QStringLiteral("RandGen Pivots (*.piv)"));
    if (!name.isEmpty()) LoadPivots(name);
  });
  return panel;
}

TTwoGaussShape TFrmRandGen::Shape() const {
  return {SBars[0]->value(), SBars[1]->value(), SBars[2]->value(), SBars[3]->value(),
          SBars[4]->value()};
}

void TFrmRandGen::SetShape(const TTwoGaussShape &S) {
  // setValue emits valueChanged at once. Without the flag SBarMean1Change would rebuild and redraw
  // the table for each bar, with a shape that is still half old and half new.
  SuppressChanges = true;
  const int values[] = {S.Mean1, S.StdDev1, S.Mean2, S.StdDev2, S.Ratio};
  for (int i = 0; i < 5; ++i) SBars[size_t(i)]->setValue(values[i]);
  SuppressChanges = false;
}

void TFrmRandGen::Enable2Gauss(bool Enabled) {
  for (int i = 0; i < 5; ++i) {
    SBars[size_t(i)]->setEnabled(Enabled);
    SBarLabels[size_t(i)]->setEnabled(Enabled);
  }
}

// Callers stop on false, so the chart keeps its last drawing and the pivots are not normalized.
bool TFrmRandGen::StandardizeTable() {
  if (RandGen->Standardize()) return true;
  MsgDialog(Translated(QStringLiteral("MSG_RANDGEN_OUTOFRANGE")), mtInformation, {mbOK}, 0);
  return false;
}

// Rebuilds everything that depends on the chosen type, in this order: borders, visible inputs,
// scroll bars, table, chart. The table comes after the borders and the shape because it is filled
// from them.
void TFrmRandGen::CBoxDistTypeChange() {
  if (!CBoxDistType) return;
  const int type = CBoxDistType->currentIndex();
  // Reversed borders would mirror the distribution: the generator takes them in order, and the
  // status line says so while they stand reversed, with the values written alike: a field's
  // text is as typed until it is left.
  const double from = NIORangeFrom->Value(), to = NIORangeTo->Value();
  // With 5 typed as lower and 2 as upper border the generator gets 2 and 5, while the fields stay
  // as typed.
  RandGen->SetLowBorder(std::min(from, to));
  RandGen->SetHighBorder(std::max(from, to));
  // The status line is written while the borders are reversed and once more, with an empty text,
  // when they are in order again. Otherwise it is left alone, so that a message from elsewhere is
  // not wiped out.
  if (from > to || FBordersReversed)
    SetMainStatus(1, from > to ? Translated(QStringLiteral("MSG_RANDGEN_BORDERS_SWAPPED"),
                                            {ShownNumber(to), ShownNumber(from)})
                               : QString());
  FBordersReversed = from > to;
  const QString df = FillTr(QStringLiteral("Degrees of Freedom"));
  const bool real = type == rdNormal || type == rdWeibull;
  // Normal to Weibull stand next to each other in the list, so one range test finds the types with
  // a first parameter. Normal and Weibull take real numbers, the three between them whole degrees
  // of freedom.
  SetParInput(NIOPar1, type >= rdNormal && type <= rdWeibull, !real,
              type == rdNormal    ? FillTr(QStringLiteral("Mean"))
              : type == rdWeibull ? FillTr(QStringLiteral("Alpha"))
              : type == rdFisherF ? df + QStringLiteral(" 1")
                                  : df);
  SetParInput(NIOPar2, type == rdNormal || type == rdFisherF || type == rdWeibull, !real,
              type == rdNormal    ? FillTr(QStringLiteral("Std. Dev."))
              : type == rdWeibull ? FillTr(QStringLiteral("Beta"))
                                  : df + QStringLiteral(" 2"));
  const bool gauss = IsTwoGaussType(type);
  Enable2Gauss(gauss);
  // The preset goes onto the bars before Shape() is read below. As this runs on each call, a
  // changed border also puts the bars back to the preset of the type.
  if (gauss) SetShape(TwoGaussPreset(type));
  TRandDistParams params{NIOPar1->Value(), NIOPar2->Value()};
  // FillRandDistribution may alter params, so this copy keeps what was entered for the comparison
  // afterwards.
  const TRandDistParams asked = params;
  FillRandDistribution(*RandGen, type, params, Shape(), PivotPoints);
  // Show the parameters in use.
  if (params.Par1 != asked.Par1) NIOPar1->SetValue(params.Par1);
  // A field is written to only when its number was replaced, which leaves the text of an accepted
  // entry as it is.
  if (params.Par2 != asked.Par2) NIOPar2->SetValue(params.Par2);
  if (!StandardizeTable()) return;
  NormalizePivots(PivotPoints);
  ShowDistri(true);
}

// Serves all five bars, not just the first. It rebuilds the table from the bars alone and leaves
// the borders and the parameter inputs untouched.
void TFrmRandGen::SBarMean1Change() {
  if (SuppressChanges) return;
  MakeTwoGaussTable(*RandGen, Shape());
  if (!StandardizeTable()) return;
  NormalizePivots(PivotPoints);
  ShowDistri(true);
}

// The figures come from what CFit has collected. A redraw without a sample does not refill it, so
// during a drag the labels keep the values of the last sample.
void TFrmRandGen::ShowSampleStatistics() {
  const double values[] = {CFit->MeanX(), CFit->StdDevX(), CFit->SkewnessX(), CFit->KurtosisX()};
  QLabel *labels[] = {NLabMean, NLabStdDev, NLabSkew, NLabKurtosis};
  for (int i = 0; i < 4; ++i) labels[i]->setText(ShownNumber(values[i], 3));
}

// With a sample, the histogram is drawn first and the curve over it, then the pivots or the
// position lines that belong to the type. Without one the curve appears alone, which keeps a drag
// fluent.
void TFrmRandGen::ShowDistri(bool IncludeSampleData) {
  const double lo = RandGen->LowBorder(), hi = RandGen->HighBorder();
  const double width = std::abs(hi - lo);
  const int res = RandGen->Resolution();
  // Painting stays off until the last line. A return added in between would have to turn it on
  // again, or the chart would stay blank or stale.
  RC1->SetSuppressPaint(true);
  RC1->ClearGraf();
  // The vertical axis ends at 1.1, a little above the 1.0 that DragTo allows as the highest pivot.
  RC1->SetRange(1, lo, 0, hi, 1.1);
  if (IncludeSampleData) {
    // Bins are counted from 1, so the vector has one element more and element 0 stays empty.
    std::vector<int> count(HistogramBins + 1, 0);
    CFit->Init();
    for (int i = 0; i < SampleSize; ++i) {
      const double r = RandGen->Random();
      CFit->EnterStatValue(r, r);
      // With borders -1 and 1, a value of 0 gives 1 / 2 * 220 = 110 and lands in bin 111. A value
      // on the upper border gives 221, which the clamp below brings back to 220. Equal borders put
      // everything into bin 1 instead of dividing by zero.
      const int bin = width > 0 ? int(std::trunc((r - lo) / width * HistogramBins)) + 1 : 1;
      ++count[size_t(std::clamp(bin, 1, HistogramBins))];
    }
    const int top = std::max(1, *std::max_element(count.begin(), count.end()));
    // The factor f fits the bars to the curve: it is the mean of curve height over relative bar
    // height. A bin with 50 hits, a top of 100 and a curve height of 0.4 gives 0.4 / 50 * 100 =
    // 0.8, and its bar then reaches 50 / 100 * 0.8 = 0.4. Bins with two hits or fewer are left
    // out, as their ratios scatter too much.
    double sum = 0;
    int n = 0;
    for (int k = 1; k <= HistogramBins; ++k)
      if (count[size_t(k)] > 2) {
        // Bin k is matched to the table point at the same share of the range: bin 110 to the
        // middle of the table, bin 220 to its last point.
        sum += RandGen->Probability(int(std::nearbyint(double(k) / HistogramBins * res))) /
               count[size_t(k)] * top;
        ++n;
      }
    const double f = n > 0 ? sum / n : 1;
    RC1->SetDataColor(clHistogram);
    for (int k = 1; k <= HistogramBins; ++k) {
      // The bar stands at the left edge of its bin, so bin 1 is drawn exactly at the lower border.
      const double x = lo + width * (k - 1) / HistogramBins;
      RC1->Line(x, 0.0, x, double(count[size_t(k)]) / top * f);
    }
  }
  ShowSampleStatistics();
  RC1->SetDataColor(clBlue);
  RC1->MoveTo(RandGen->Lambda(1), RandGen->Probability(1));
  for (int i = 1; i <= res; ++i) RC1->DrawTo(RandGen->Lambda(i), RandGen->Probability(i));
  const int type = CBoxDistType->currentIndex();
  if (type == rdUserDefined) {
    RC1->SetDataColor(clRed);
    for (int k = 0; k < NrOfRandPivots; ++k) {
      // The marks carry the tags 1 upwards in pivot order. The tag goes back to 0 after the loop,
      // so that what is drawn later is not tagged as a pivot.
      RC1->SetDataTag(k + 1);
      RC1->MarkAt(RandPivotX(PivotPoints[size_t(k)], lo, hi), PivotPoints[size_t(k)].Height, 26);
    }
    RC1->SetDataTag(0);
  }
  const bool gauss = IsTwoGaussType(type);
  for (int ch = 1; ch <= 2; ++ch) {
    RC1->CrossHairSetup(ch, clRed, gauss ? chVert : chOff, psDash, 1);
    if (gauss)
      RC1->SetCrossHairPosX(ch, lo + (hi - lo) * (SBars[ch == 1 ? 0 : 2]->value() + 100) / 200.0);
  }
  RC1->ShowGraf();
  RC1->SetSuppressPaint(false);
}

// Moves the pivot nearest to the pointer. The nearest one is looked up anew on each mouse move, so
// no grabbed pivot is remembered between calls.
void TFrmRandGen::DragTo(double x, double y) {
  if (CBoxDistType->currentIndex() != rdUserDefined) return;
  const double lo = RandGen->LowBorder(), hi = RandGen->HighBorder();
  x = std::clamp(x, std::min(lo, hi), std::max(lo, hi));
  y = std::clamp(y, 0.0, 1.0);
  int mx = 0, my = 0, best = -1;
  // Distances are measured in display units, since the two axes have different scales and a
  // distance in chart values would favour one direction.
  RC1->R2M(1, x, y, mx, my);
  double bestDist = 0;
  for (int k = 0; k < NrOfRandPivots; ++k) {
    int px = 0, py = 0;
    RC1->R2M(1, RandPivotX(PivotPoints[size_t(k)], lo, hi), PivotPoints[size_t(k)].Height, px, py);
    const double d = std::hypot(px - mx, py - my);
    if (best < 0 || d < bestDist) {
      best = k;
      bestDist = d;
    }
  }
  // A position already taken by another pivot is refused, so that two pivots do not end up at the
  // same x. The next mouse move tries again.
  for (int k = 0; k < NrOfRandPivots; ++k)
    if (k != best && RandPivotX(PivotPoints[size_t(k)], lo, hi) == x) return;
  DragRandPivot(PivotPoints, best, x, y, lo, hi);
  SButSavePivots->setEnabled(true);
  // The table is not standardized while the button is held. That and the new sample wait for
  // DragEnd.
  PivotsToTable(*RandGen, PivotPoints);
  ShowDistri(false);
}

// The type is tested first, so a click on the chart of another distribution neither standardizes
// nor shows a message.
void TFrmRandGen::DragEnd() {
  if (CBoxDistType->currentIndex() != rdUserDefined || !StandardizeTable()) return;
  NormalizePivots(PivotPoints);
  ShowDistri(true);
}

bool TFrmRandGen::GenerateInto(const TIntArray &Cols) {
  if (!StandardizeTable()) return false;
  NormalizePivots(PivotPoints);
  ShowDistri(true);
  // The lambda refers to Cols and to this window, so the work has to be over before the method
  // returns. The broadcast follows it so that other windows read the new numbers.
  ChangeDataOnWorker([&](TDataTable &copy) { FillColumnsWithRandom(copy, Cols, *RandGen); });
  BroadcastToForms(this, bcEverything, 0);
  return true;
}

void TFrmRandGen::SButGenerateClick() {
  if (RefusedWhileBusy()) return;
  // The table is tested before the dialog opens, so that nobody selects columns for a distribution
  // without mass. The second attempt inside StandardizeTable brings up the message.
  if (!RandGen->Standardize()) {
    StandardizeTable();
    return;
  }
  QApplication::setOverrideCursor(Qt::WaitCursor);
  TFrmSelVar *dialog = FrmSelVar();
  dialog->HelpTopic = QStringLiteral("selecting_variables_and_objects");
  dialog->InitSelVar(&CurrentDataTable(), true,
                     FillTr(QStringLiteral("Random Number Generator")) + QStringLiteral(" - ") +
                         FillTr(QStringLiteral("Please select target variables")));
  QApplication::restoreOverrideCursor();
  if (dialog->exec() != QDialog::Accepted) return;
  TIntArray cols;
  for (int i = 1; i <= dialog->SelColCount(); ++i) cols.push_back(dialog->GetSelCol(i));
  GenerateInto(cols);
}

void TFrmRandGen::SavePivots(const QString &FName) {
  // The last extension is replaced by .piv and earlier dots are kept: "a.b.txt" becomes "a.b.piv".
  const QString name =
      QFileInfo(FName).path() + u'/' + QFileInfo(FName).completeBaseName() + QStringLiteral(".piv");
  // A failed write leaves the save button enabled, so the profile can be stored elsewhere.
  if (!SaveRandPivots(name, PivotPoints)) {
    ErrorBox(Translated(QStringLiteral("MSG_fileaccess_error"), {name, QString()}));
    return;
  }
  SButSavePivots->setEnabled(false);
  InfoBox(Translated(QStringLiteral("MSG_file")) + QStringLiteral(" \"") + name +
          QStringLiteral("\" ") + Translated(QStringLiteral("MSG_stored")) + u'.');
}

void TFrmRandGen::LoadPivots(const QString &FName) {
  if (!LoadRandPivots(FName, PivotPoints)) {
    ErrorBox(Translated(QStringLiteral("MSG_RANDGEN_BADPIVOTS"), {FName}));
    return;
  }
  SButSavePivots->setEnabled(false);
  PivotsToTable(*RandGen, PivotPoints);
  // setCurrentIndex emits no signal when the index stays the same, so the rebuild is called
  // directly in that case. Otherwise the signal calls it, and it runs once either way.
  if (CBoxDistType->currentIndex() == rdUserDefined)
    CBoxDistTypeChange();
  else
    CBoxDistType->setCurrentIndex(rdUserDefined);
}

void TFrmRandGen::SButMakePivotsClick() {
  // The pivots are taken from the distribution now in the table, which makes it a profile that can
  // be dragged. This has to come before PivotsToTable overwrites that table.
  PivotPoints = PivotsFromTable(*RandGen);
  SButSavePivots->setEnabled(false);
  PivotsToTable(*RandGen, PivotPoints);
  if (CBoxDistType->currentIndex() == rdUserDefined)
    CBoxDistTypeChange();
  else
    CBoxDistType->setCurrentIndex(rdUserDefined);
}

void TFrmRandGen::closeEvent(QCloseEvent *event) {
  // A failure to store the pivots must not keep the window from closing, so the exception ends
  // here.
  try {
    SetRegValue(HKEY_CURRENT_USER, MainRegKey, RegValueName, RandPivotsToText(PivotPoints));
  } catch (const std::exception &) {
  }
  QWidget::closeEvent(event);
}

// The change bits are ignored because the window keeps no copy of the data matrix.
void TFrmRandGen::BroadcastReceived(int, int NewData) {
  if (NewData == 1) CloseFramedWindow(this);
}
