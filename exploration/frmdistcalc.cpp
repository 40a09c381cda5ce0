// The distribution calculator window.
#include "exploration/frmdistcalc.h"

#include "charts/deridi.h"
#include "controls/numio2.h"
#include "controls/numlab.h"
#include "controls/reportlistview.h"
#include "foundation/scanning.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QRadioButton>
#include <QSplitter>
#include <QTabWidget>
#include <QVBoxLayout>

#include <cmath>

namespace {

// The decimals of the probabilities and of the critical values of a page.
constexpr int ProbabilityDecimals = 5;
// Takes a page index as well as a TDistKind, since the tabs stand in the order of the kinds.
int CriticalDecimals(int Kind) {
  return Kind == dkNormal ? 5 : 4;
}

// TColor holds blue in the highest of its three bytes and red in the lowest, so the hex digits
// read in reverse of the usual RGB order.
constexpr TColor ProbBackground = 0xF0E0D0;  // RGB (208, 224, 240)
constexpr TColor CritBackground = 0xE0F0E0;  // RGB (224, 240, 224)
constexpr TColor InvalidGrey = 0xDDDDDD, Grey = 0x808080, Black = 0, Red = 0x0000FF,
                 Navy = 0x800000, Silver = 0xC0C0C0, Cream = 0xF0FBFF;
constexpr uint8_t BinomMark = 26;

// Names of the controls of a page, by role.
struct TPageNames {
  // A null name means that the page has no such control: AddInput then returns null, and code that
  // walks the controls has to test for it. The value, alpha, side and result names are set on
  // every page.
  const char *Caption;
  const char *ProbDf1, *ProbDf2, *ProbP, *ProbValue, *ProbResult;
  const char *CritDf1, *CritDf2, *CritP, *CritAlpha, *OneSided, *TwoSided, *CritResult, *CritLow;
};

// The rows must stay in the order of TDistKind, because the row number is also the tab index, and
// Kind() casts that index straight to the kind.
const TPageNames PageNames[5] = {
    {"BF_Normal", nullptr, nullptr, nullptr, "niProbZCrit", "NLProbZ", nullptr, nullptr, nullptr,
     "niCritZProb", "RBCritOnes", "RBCritTwoS", "NLCritZ", "NLCritZLow"},
    {"BF_Chi-Square", "niProbXdf", nullptr, nullptr, "niProbXcrit", "NLProbX", "niCritXDF", nullptr,
     nullptr, "niCritXAlpha", "RBCritXOnes", "RBCritXTwos", "NLCritX", "NLCritXLow"},
    {"BF_Student's t", "niProbTDF", nullptr, nullptr, "niProbTCrit", "NLProbT", "niCritTDF",
     nullptr, nullptr, "niCritTAlpha", "RBCritTOnes", "RBCritTTwos", "NLCritT", "NLCritTLow"},
    {"BF_F", "niProbFdf1", "niProbFdf2", nullptr, "niProbFCrit", "NLProbF", "niCritFdf1",
     "niCritFdf2", nullptr, "niCritFAlpha", "RBCritFOnes", "RBCritFTwos", "NLCritF", "NLCritFLow"},
    {"BF_Binomial", "NIOBinNSampleProb", nullptr, "NIOBinpProb", "NIOBinkProb", "NLabProbBin",
     "NIOBinNSampleCrit", nullptr, "NIOBinpCrit", "niCritBinAlpha", "RBCritBinOnes",
     "RBCritBinTwos", "NLCritBin", "NLCritBinLow"}};

// Stops for the Up and Down buttons of the alpha fields; showEvent hands them over.
const TDoubleArray AlphaSteps{0.0001, 0.0002, 0.0005, 0.001, 0.002, 0.005,
                              0.01,   0.02,   0.05,   0.1,   0.2};
// Percentages for the p fields of the binomial page; the thirds are computed so that they are not
// cut to 33.33 and 66.67 here.
const TDoubleArray PSteps{5, 10, 12.5, 20, 25, 100.0 / 3, 50, 200.0 / 3, 75, 87.5, 90, 95};

// Returns null without touching the grid when Name is null. BuildPage relies on this to give two
// alternative fields the same cell, such as df2 and p in row 1, of which a page names at most one.
TNumIO2 *AddInput(QWidget *Page, QGridLayout *Grid, int Row, int Col, const char *Name,
                  const QString &Label, int Format, double Low, double High, double Value,
                  int Decimals) {
  if (!Name) return nullptr;
  TNumIO2 *input = NewNumIO2(Page, Name, Format, Low, High, Value, Decimals);
  input->SetLeftText(Label);
  input->SetLeftSpace(110);
  // Up and Down step every field (along the step values where it has them).
  input->SetButVisible(true);
  input->setMinimumWidth(200);
  Grid->addWidget(input, Row, Col);
  return input;
}

// Default stands in for a field that the page does not have, so the argument builders need no case
// for each distribution.
double Num(const TNumIO2 *Input, double Default = 0) {
  return Input ? Input->Value() : Default;
}

// Rounds instead of cutting, so a field value of 4.9999 gives 5 and not 4.
int Int(const TNumIO2 *Input, int Default = 0) {
  return Input ? int(std::lround(Input->Value())) : Default;
}

}  // namespace

// The pages are built before the charts and tables, so nothing may calculate until the constructor
// is through. BuildPage attaches its handlers last, and the tab signal is connected near the end.
TFrmDistCalc::TFrmDistCalc(QWidget *parent)
    : TFrmStatWindow(QLatin1String(DistCalcClass), QStringLiteral("Distribution Calculator"),
                     QStringLiteral("statistical_tables"), parent) {
  setWindowTitle(QStringLiteral("BF_Distribution Calculator"));
  CBoxAutoY = new QCheckBox(QStringLiteral("BF_Automatic Scaling"), this);
  CBoxAutoY->setObjectName(QStringLiteral("CBoxAutoY"));
  // PageChanged sets the page's own ranges again, so unticking the box also returns to the
  // standard height of the y axis.
  connect(CBoxAutoY, &QCheckBox::clicked, this, &TFrmDistCalc::PageChanged);
  TopPanel()->insertWidget(0, CBoxAutoY);
  PCDistri = new QTabWidget(this);
  PCDistri->setObjectName(QStringLiteral("PCDistri"));
  for (int p = 0; p < 5; ++p) PCDistri->addTab(BuildPage(p), QLatin1String(PageNames[p].Caption));
  Body()->addWidget(PCDistri);
  auto *vertical = new QSplitter(Qt::Vertical, this);
  auto *charts = new QSplitter(Qt::Horizontal, vertical);
  RCProb = new TDEridi(charts);
  RCProb->setObjectName(QStringLiteral("RCProb"));
  RCCRit = new TDEridi(charts);
  RCCRit->setObjectName(QStringLiteral("RCCRit"));
  auto *tables = new QSplitter(Qt::Horizontal, vertical);
  RLProbTab = new TReportListView(tables);
  RLProbTab->setObjectName(QStringLiteral("RLProbTab"));
  RLCritTab = new TReportListView(tables);
  RLCritTab->setObjectName(QStringLiteral("RLCritTab"));
  for (TReportListView *list : {RLProbTab, RLCritTab}) {
    list->setMinimumWidth(250);
    list->SetNrOfColumns(4);
    list->SetNrOfRows(0);
    list->SetColName(1, Tr(QStringLiteral("BF_Value")));
    list->SetColName(2, Tr(QStringLiteral("Probability")));
    list->SetColName(3, Tr(QStringLiteral("Cumul. P.")));
    list->SetColName(4, Tr(QStringLiteral("Alpha")));
    for (int c = 1; c <= 4; ++c) list->SetColAlignment(c, taRightJustify);
    list->SetDefaultColWidth(90);
    // Wider where the translated heading needs it.
    for (int c = 1; c <= 4; ++c) {
      list->AutoColWidth(c, true, 12);
      list->SetColWidths(c, std::max(90, list->ColWidths(c)));
    }
  }
  for (TDEridi *chart : {RCProb, RCCRit}) {
    chart->setMinimumHeight(220);
    // The arguments are axis, x low, y low, x high, y high. The first calculation in showEvent
    // takes its x range of -8 to 8 from here, because the normal page is then already current and
    // no tab change is signalled.
    chart->SetRange(1, -8, 0, 8, 0.5);
    for (int ch = 1; ch <= 2; ++ch) chart->CrossHairSetup(ch, Grey, chVert, psDot, 1);
  }
  vertical->setStretchFactor(0, 3);
  vertical->setStretchFactor(1, 2);
  Body()->addWidget(vertical, 1);
  // Tab changes before the first show are ignored; showEvent makes the first calculation itself.
  connect(PCDistri, &QTabWidget::currentChanged, this, [this](int) {
    if (FShown) PageChanged();
  });
  resize(980, 760);
}

// The probability half goes into grid column 0 and the critical half into column 1. The controls
// are kept in Pages, where the argument builders and both calculations find them by the current
// tab.
QWidget *TFrmDistCalc::BuildPage(int Page) {
  const TPageNames &n = PageNames[Page];
  TDistPageControls &c = Pages[size_t(Page)];
  auto *page = new QWidget;
  auto *grid = new QGridLayout(page);
  const bool binom = Page == dkBinomial;
  // Chi-square, F and the binomial count start at 0; normal and t values may be negative, so their
  // lower end is practically open.
  const double valueLow = Page == dkChi2 || Page == dkF || binom ? 0 : -1e300;
  const double valueStart = binom ? 5 : Page == dkNormal ? 1.0 : 2.0;
  const QString valueLabel = binom ? QStringLiteral("k") : QStringLiteral("BF_Value");
  // On the binomial page this field holds the sample size n, from 1 to MaxBinomSampleSize and
  // starting at 15; elsewhere it is the degrees of freedom, starting at 5.
  c.ProbDf1 =
      AddInput(page, grid, 0, 0, n.ProbDf1, binom ? QStringLiteral("n") : QStringLiteral("BF_df"),
               itInt, 1, binom ? MaxBinomSampleSize : 1e9, binom ? 15 : 5, 1);
  c.ProbDf2 = AddInput(page, grid, 1, 0, n.ProbDf2, QStringLiteral("BF_df2"), itInt, 1, 1e9, 5, 1);
  c.ProbP = AddInput(page, grid, 1, 0, n.ProbP, QStringLiteral("p [%]"), itFixPoint, 0, 100, 50, 2);
  // The upper end of 15 for k fits the starting n of 15; CalcProbability moves it whenever n
  // changes.
  c.ProbValue = AddInput(page, grid, 2, 0, n.ProbValue, valueLabel, binom ? itInt : itFixPoint,
                         valueLow, binom ? 15 : 1e300, valueStart, 2);
  // k is a whole number, so the step of 0.1 is for the continuous distributions.
  if (!binom) c.ProbValue->SetButIncrem(0.1);
  c.ProbResult =
      NewNumLab(page, n.ProbResult, Tr(QStringLiteral("BF_Probability")), ProbabilityDecimals);
  grid->addWidget(c.ProbResult, 3, 0);
  c.CritDf1 =
      AddInput(page, grid, 0, 1, n.CritDf1, binom ? QStringLiteral("n") : QStringLiteral("BF_df"),
               itInt, 1, binom ? MaxBinomSampleSize : 1e9, binom ? 15 : 5, 1);
  c.CritDf2 = AddInput(page, grid, 1, 1, n.CritDf2, QStringLiteral("BF_df2"), itInt, 1, 1e9, 5, 1);
  c.CritP = AddInput(page, grid, 1, 1, n.CritP, QStringLiteral("p [%]"), itFixPoint, 0, 100, 50, 2);
  // An alpha of 0 or 1 has no critical value: the range ends one last decimal inside.
  c.CritAlpha = AddInput(page, grid, 2, 1, n.CritAlpha, QStringLiteral("alpha"), itFixPoint, 0.0001,
                         0.9999, 0.05, 4);
  auto *sides = new QHBoxLayout;
  c.OneSided = new QRadioButton(QStringLiteral("BF_one-sided"), page);
  c.OneSided->setObjectName(QLatin1String(n.OneSided));
  c.OneSided->setChecked(true);
  c.TwoSided = new QRadioButton(QStringLiteral("BF_two-sided"), page);
  c.TwoSided->setObjectName(QLatin1String(n.TwoSided));
  sides->addWidget(c.OneSided);
  sides->addWidget(c.TwoSided);
  grid->addLayout(sides, 3, 1);
  const int decimals = CriticalDecimals(Page);
  c.CritResult = NewNumLab(page, n.CritResult,
                           Tr(Page == dkNormal ? QStringLiteral("BF_critical z value")
                                               : QStringLiteral("BF_critical value")),
                           decimals);
  c.CritLow = NewNumLab(page, n.CritLow, Tr(QStringLiteral("BF_lower critical value")), decimals);
  // The lower value belongs to two-sided results; CalcCritical shows it when there is a valid one.
  c.CritLow->setVisible(false);
  grid->addWidget(c.CritResult, 4, 1);
  grid->addWidget(c.CritLow, 5, 1);
  grid->setColumnStretch(0, 1);
  grid->setColumnStretch(1, 1);
  // The handlers are attached after the fields have their starting values, so filling the page
  // starts no calculation. At this point the charts that CalcProbability and CalcCritical read do
  // not exist yet.
  for (TNumIO2 *in : {c.ProbDf1, c.ProbDf2, c.ProbP, c.ProbValue})
    if (in) in->OnChange = [this](QObject *) { CalcProbability(); };
  for (TNumIO2 *in : {c.CritDf1, c.CritDf2, c.CritP, c.CritAlpha})
    if (in) in->OnChange = [this](QObject *) { CalcCritical(); };
  // clicked comes from the user alone, so the setChecked above and later ones from code do not
  // recalculate.
  for (QRadioButton *b : {c.OneSided, c.TwoSided})
    connect(b, &QRadioButton::clicked, this, &TFrmDistCalc::CalcCritical);
  return page;
}

// The set-up runs at the first show only; later shows leave inputs and results as they are.
void TFrmDistCalc::showEvent(QShowEvent *event) {
  TFrmStatWindow::showEvent(event);
  if (FShown) return;
  // Set before the tab is chosen: if another page was current, setCurrentIndex signals a change,
  // and PageChanged then has to run to give the charts the normal page's range.
  FShown = true;
  for (TDistPageControls &c : Pages) {
    c.CritAlpha->ButtonPivots() = AlphaSteps;
    for (TNumIO2 *p : {c.ProbP, c.CritP})
      if (p) p->ButtonPivots() = PSteps;
  }
  PCDistri->setCurrentIndex(dkNormal);
  CalcProbability();
  CalcCritical();
}

TDistKind TFrmDistCalc::Kind() const {
  return TDistKind(PCDistri->currentIndex());
}

// One field feeds both Df1 and SampleSize, as it means degrees of freedom or n depending on the
// page. Fields that the page lacks give 5 or 50; the normal page, for example, has no df field and
// passes 5.
TDistArgs TFrmDistCalc::ProbArgs() const {
  const TDistPageControls &c = Pages[size_t(Kind())];
  TDistArgs a;
  a.Df1 = a.SampleSize = Int(c.ProbDf1, 5);
  a.Df2 = Int(c.ProbDf2, 5);
  a.PPercent = Num(c.ProbP, 50);
  a.Value = c.ProbValue->Value();
  // The typed text is checked for the normal distribution only; for the others TextValid is true
  // and the field's numeric value counts.
  a.TextValid = Kind() != dkNormal || IsValidNumber(c.ProbValue->Text(), true, 0);
  return a;
}

// The counterpart of ProbArgs for the right half: Alpha and the choice of sides take the place of
// Value.
TDistArgs TFrmDistCalc::CritArgs() const {
  const TDistPageControls &c = Pages[size_t(Kind())];
  TDistArgs a;
  a.Df1 = a.SampleSize = Int(c.CritDf1, 5);
  a.Df2 = Int(c.CritDf2, 5);
  a.PPercent = Num(c.CritP, 50);
  a.Alpha = c.CritAlpha->Value();
  a.TwoSided = c.TwoSided->isChecked();
  // Here it is the F page whose typed alpha is checked; on the other pages TextValid is true.
  a.TextValid = Kind() != dkF || IsValidNumber(c.CritAlpha->Text(), true, 0);
  return a;
}

void TFrmDistCalc::CalcProbability() {
  const TDistPageControls &c = Pages[size_t(Kind())];
  // k cannot exceed n, so with n = 20 the field ends at 20. The limit is moved before ProbArgs
  // reads k.
  if (Kind() == dkBinomial) c.ProbValue->SetRangeHigh(std::max(0, Int(c.ProbDf1)));
  // The curve is computed over the x range the chart has now, so a range set by PageChanged or by
  // zooming carries over to the next calculation.
  FProb = ProbabilityHalf(Kind(), ProbArgs(), RCProb->ScaleX(1).RangeLow(),
                          RCProb->ScaleX(1).RangeHigh());
  c.ProbResult->SetEmpty(!FProb.Valid);
  if (FProb.Valid) ShowResult(c.ProbResult, FProb.Result, ProbabilityDecimals);
  DrawHalf(RCProb, FProb, ProbBackground);
  // With invalid input the chart shows the message, while the table keeps the rows of the last
  // valid result.
  if (FProb.Valid) FillTable(RLProbTab, FProb);
}

// Works like CalcProbability on the right half, with its own chart, table and result in FCrit, so
// a change on one side does not recalculate the other.
void TFrmDistCalc::CalcCritical() {
  const TDistPageControls &c = Pages[size_t(Kind())];
  FCrit =
      CriticalHalf(Kind(), CritArgs(), RCCRit->ScaleX(1).RangeLow(), RCCRit->ScaleX(1).RangeHigh());
  c.CritResult->SetEmpty(!FCrit.Valid);
  if (FCrit.Valid) ShowResult(c.CritResult, FCrit.Upper, CriticalDecimals(Kind()));
  // The lower value needs both a valid result and a two-sided test; otherwise its label is hidden.
  c.CritLow->setVisible(FCrit.Valid && FCrit.TwoSided);
  c.CritLow->SetEmpty(!FCrit.Valid);
  if (FCrit.TwoSided) ShowResult(c.CritLow, FCrit.Lower, CriticalDecimals(Kind()));
  if (Kind() == dkNormal) {
    // Both ends are excluded: at 0 or 1 there is no finite critical z. The side buttons and the
    // result are then disabled until alpha lies between them again.
    const bool alphaOk = c.CritAlpha->Value() > 0 && c.CritAlpha->Value() < 1;
    c.OneSided->setEnabled(alphaOk);
    c.TwoSided->setEnabled(alphaOk);
    c.CritResult->setEnabled(alphaOk);
  }
  DrawHalf(RCCRit, FCrit, CritBackground);
  if (FCrit.Valid) FillTable(RLCritTab, FCrit);
}

// The ranges must be set first, because both calculations read their x range from the charts.
// Otherwise a page would be computed over the range left by the one before, such as negative
// values for chi-square.
void TFrmDistCalc::PageChanged() {
  const TDistRange r = PageRange(Kind());
  for (TDEridi *chart : {RCProb, RCCRit}) chart->SetRange(1, r.XLow, 0, r.XHigh, r.YHigh);
  CalcProbability();
  CalcCritical();
  const QString header =
      Tr(QStringLiteral("Probability Table")) + QStringLiteral(": ") + Tr(DistributionName(Kind()));
  RLProbTab->SetCommonHeader(header);
  RLCritTab->SetCommonHeader(header);
}

void TFrmDistCalc::ShowInvalid(TDEridi *Chart) {
  Chart->SetChartColor(InvalidGrey);
  Chart->SetChartFrameColor(Grey);
  // The two scales are cast to their common base so that one list can hold both.
  for (TScaleProps *s : {static_cast<TScaleProps *>(Chart->Scale1X()),
                         static_cast<TScaleProps *>(Chart->Scale1Y())}) {
    s->SetColorScale(Grey);
    s->SetFontColor(Grey);
  }
  // The message is placed at the centre of the current ranges, so it is in view whatever the page
  // or zoom.
  const double x = Chart->ScaleX(1).Center(), y = Chart->ScaleY(1).Center();
  const int ix = Chart->AddTextLabel(x, y, Black, Tr(QStringLiteral("MSG_invalid_parameters")), 0);
  // Label numbers start at 1; a smaller one means there is no label to format.
  if (ix < 1) return;
  TTextLabel &label = Chart->TextLabel(ix);
  label.SetMode(tlBox);
  label.SetAttachToData(tlamBoth);
  label.SetVerticalAlignment(vaCenter);
  label.SetAlignment(taCenter);
  label.SetColorBkg(Cream);
  label.SetColorBorder(Grey);
}

// Draws from back to front: first the area, then the base line and the curve, so that the curve is
// not covered. Painting is held throughout, and both ways out have to release it.
void TFrmDistCalc::DrawHalf(TDEridi *Chart, const TDistHalf &Half, TColor Background) {
  Chart->SetSuppressPaint(true);
  Chart->ClearGraf();
  Chart->ClearAllTextLabels();
  if (!Half.Valid) {
    // The crosshairs would still mark the values of the last valid result, so both go off.
    for (int ch = 1; ch <= 2; ++ch) Chart->CrossHairSetup(ch, Grey, chOff, psDot, 1);
    ShowInvalid(Chart);
    Chart->ShowGraf();
    Chart->SetSuppressPaint(false);
    return;
  }
  Chart->SetChartColor(Background);
  Chart->SetChartFrameColor(Black);
  // Undoes the grey that ShowInvalid may have left on the scales.
  for (TScaleProps *s : {static_cast<TScaleProps *>(Chart->Scale1X()),
                         static_cast<TScaleProps *>(Chart->Scale1Y())}) {
    s->SetColorScale(Black);
    s->SetFontColor(Black);
  }
  const TDistCurve &c = Half.Curve;
  const bool discrete = Kind() == dkBinomial;
  Chart->SetDataColor(Red);
  Chart->SetFillColor(Red);
  // The area is made of one piece for each curve point inside it. A binomial count gets a bar one
  // unit wide, so k = 3 covers 2.5 to 3.5; a continuous curve gets a vertical line, and closely
  // spaced points make these look filled.
  for (size_t i = 0; i < c.X.size(); ++i) {
    if (!Half.InArea(c.X[i])) continue;
    if (discrete)
      Chart->Rectangle(c.X[i] - 0.5, 0.0, c.X[i] + 0.5, c.Density[i]);
    else
      Chart->Line(c.X[i], 0.0, c.X[i], c.Density[i]);
  }
  // front() and back() must not be called on an empty curve, so the base line and the range below
  // are guarded.
  if (!c.X.empty()) {
    Chart->SetDataColor(Silver);
    Chart->Line(c.X.front(), 0.0, c.X.back(), 0.0);
    Chart->SetDataColor(Navy);
    for (size_t i = 0; i < c.X.size(); ++i) {
      if (discrete)
        Chart->MarkAt(c.X[i], c.Density[i], BinomMark);
      else if (i == 0)
        Chart->MoveTo(c.X[i], c.Density[i]);
      else
        Chart->DrawTo(c.X[i], c.Density[i]);
    }
  }
  Chart->CrossHairSetup(1, Grey, chVert, psDot, 1);
  Chart->SetCrossHairPosX(1, Half.Upper);
  // The second crosshair is set in both cases, as it may still be on from an earlier two-sided
  // result.
  Chart->CrossHairSetup(2, Grey, Half.TwoSided ? chVert : chOff, psDot, 1);
  if (Half.TwoSided) Chart->SetCrossHairPosX(2, Half.Lower);
  if (!c.X.empty()) {
    // The y range is read before it can change, so without automatic scaling the height stays as
    // the user or PageChanged left it.
    const double yLo = Chart->ScaleY(1).RangeLow(), yHi = Chart->ScaleY(1).RangeHigh();
    if (CBoxAutoY->isChecked()) {
      // AutoRange may change x as well as y. SetRange therefore puts x back to the ends of the
      // curve and keeps just the new y range.
      Chart->AutoRange(1, 5);
      Chart->SetRange(1, c.X.front(), Chart->ScaleY(1).RangeLow(), c.X.back(),
                      Chart->ScaleY(1).RangeHigh());
    } else {
      Chart->SetRange(1, c.X.front(), yLo, c.X.back(), yHi);
    }
  }
  Chart->ShowGraf();
  Chart->SetSuppressPaint(false);
}

// Writes the rows for the curve and selects the one nearest to Half.Upper. Vector and cells count
// from 0, list rows and columns from 1, hence the added ones.
void TFrmDistCalc::FillTable(TReportListView *List, const TDistHalf &Half) {
  const std::vector<TDistTableRow> rows = DistTableRows(Half.Curve);
  List->SetSuppressPaint(true);
  // Counts for the binomial distribution, values for the continuous ones.
  List->SetColName(1, Kind() == dkBinomial ? QStringLiteral("k") : Tr(QStringLiteral("BF_Value")));
  List->SetNrOfRows(int(rows.size()));
  for (size_t i = 0; i < rows.size(); ++i)
    for (int c = 0; c < 4; ++c) List->SetElem(c + 1, int(i) + 1, rows[i].Cells[c]);
  // Row selections from the previous filling would otherwise remain beside the new one.
  List->DeselectAllRows();
  const int hit = NearestTableRow(rows, Half.Upper);
  // A negative index means that there is no row to select.
  if (hit >= 0) {
    List->SetRowSelect(hit + 1, true);
    const int top = List->TopRow();
    // The list scrolls only when the selected row is out of view, so it does not jump at each
    // small step of an input. Index 40 is row 41 and puts row 38 on top, three rows above it; near
    // the start the top row is held at 1.
    if (hit + 1 < top || hit + 1 > top + List->VisibleRowCount())
      List->SetTopRow(std::max(1, hit + 1 - 3));
  }
  List->SetSuppressPaint(false);
}
