// The plot set-up dialog: its controls and how they react to each other.
#include "exploration/frmsetupplot.h"

#include "controls/colsel.h"
#include "controls/messagedialog.h"
#include "controls/numio2.h"
#include "controls/onoffbut.h"
#include "controls/translator.h"
#include "exploration/frmselmarks.h"
#include "exploration/plotsetuplogic.h"
#include "foundation/colors.h"
#include "foundation/formatting.h"
#include "shell/frmselbase.h"
#include "shell/frmsharedservices.h"
#include "shell/helptopics.h"

#include <QCheckBox>
#include <QColorDialog>
#include <QGridLayout>
#include <QGroupBox>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QScreen>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// Dialog heights without and with the histogram panel; ShowDataRangeAndHisto receives one of them
// together with the visibility of the panel.
constexpr int PlainHeight = 452, HistoHeight = 619;
// One number per set of toggles, so that switching a button on releases only its own neighbours. A
// new set of toggles needs a number of its own here.
enum TGroups : int {
  gAbscissa = 1,
  gOrdinate,
  gKind,
  gLabeling,
  gZoom,
  gModeDisp,
  gAttrib,
  gDataRange,
  gBinMode
};

// Describes one toggle for ToggleGroup. Button is the address of the dialog's member pointer,
// through which the new button is handed back.
struct TToggleDef {
  TOnOffBut **Button;
  const char *Name, *Text;
};

// A group box of toggles acting as radio buttons (group index Group).
QGroupBox *ToggleGroup(QWidget *Parent, const char *Name, const char *Caption, int Group,
                       std::initializer_list<TToggleDef> Defs, QBoxLayout *&Layout) {
  auto *box = new QGroupBox(QLatin1String(Caption), Parent);
  box->setObjectName(QLatin1String(Name));
  // The layout goes back to the caller, who can append further widgets below the toggles.
  Layout = new QVBoxLayout(box);
  Layout->setSpacing(1);
  // Defs must hold at least one entry, since the first button is switched on after the loop. With
  // all-off forbidden, exactly one toggle of the group is on from then on.
  for (const TToggleDef &d : Defs) {
    auto *b = new TOnOffBut(box);
    b->setObjectName(QLatin1String(d.Name));
    b->SetGroupIndex(Group);
    b->SetAllowAllOff(false);
    // The caption is translated here already, not only by the later Translate call, because the
    // minimum size below is computed from the text.
    b->SetRightText(TranslatedCaption(QLatin1String(d.Text)));
    // An explicit minimum overrides the hint: keep the designed width, grown to the caption.
    b->setMinimumSize(b->minimumSizeHint().expandedTo(QSize(235, 22)));
    Layout->addWidget(b);
    *d.Button = b;
  }
  (*Defs.begin()->Button)->SetOnOff(true);
  return box;
}

QToolButton *DotsButton(QWidget *Parent, const char *Name) {
  auto *b = new QToolButton(Parent);
  b->setObjectName(QLatin1String(Name));
  b->setText(QStringLiteral("..."));
  return b;
}

// A number field with its caption on the left; Lo and Hi bound what can be entered. All fields
// share the same caption space and box width, so that fields stacked in one box line up.
TNumIO2 *NumberInput(QWidget *Parent, const char *Name, const char *Left, TInFormat Format,
                     double Lo, double Hi) {
  auto *n = new TNumIO2(Parent);
  n->setObjectName(QLatin1String(Name));
  n->SetLeftText(TranslatedCaption(QLatin1String(Left)));
  n->SetInputFormat(Format);
  n->SetRangeLow(Lo);
  n->SetRangeHigh(Hi);
  n->SetHeight(22);
  n->SetLeftSpace(110);
  n->SetTextBoxWidth(90);
  n->setMinimumSize(210, 22);
  return n;
}

QLineEdit *RangeEdit(QWidget *Parent, const char *Name) {
  auto *e = new QLineEdit(Parent);
  e->setObjectName(QLatin1String(Name));
  e->setMaximumWidth(110);
  return e;
}

// Only changes whether the buttons can be clicked, not which one is on. Callers that disable a
// button that may be on first switch to another one of its group.
void Enable(std::initializer_list<TOnOffBut *> Buttons, bool On) {
  for (TOnOffBut *b : Buttons) b->SetEnabled(On);
}

}  // namespace

// The controls must exist before anything is hidden, resized or translated. The starting state is
// that of Col / Idx, the first kind of plot: no data range, no histogram panel and the plain
// height, just as RBRowRowClick leaves them.
TFrmSetupPlot::TFrmSetupPlot(QWidget *parent) : TSmallDialog(parent) {
  setObjectName(QStringLiteral("FrmSetupPlot"));
  setWindowTitle(QStringLiteral("BF_Setup Chart Parameters"));
  // The default shows the picker modally. A replacement must be callable too, as PickSymbol calls
  // it without a test and an empty std::function throws.
  OnShowPicker = [](TFrmSelMarks &Picker) { return Picker.exec(); };
  BuildControls();
  GBDataRange->setVisible(false);
  PnlHistoPars->setVisible(false);
  resize(width(), PlainHeight);
  Translate();
  for (TColSel *c : ColorSelectors()) TranslateColorNames(*c);
}

std::vector<TColSel *> TFrmSetupPlot::ColorSelectors() const {
  return {CSData, CSScale, CSBkGnd, CSFill, CSGrid, CSCrossH};
}

void TFrmSetupPlot::BuildControls() {
  auto *outer = new QVBoxLayout(this);
  auto *top = new QHBoxLayout;
  SButOK = DotsButton(this, "SButOK");
  SButOK->setText(QStringLiteral("OK"));
  SButOK->setToolTip(QStringLiteral("BF_use the current parameters"));
  SBHelpPlotOpts = DotsButton(this, "SBHelpPlotOpts");
  SBHelpPlotOpts->setText(QStringLiteral("?"));
  top->addWidget(SButOK);
  top->addStretch();
  top->addWidget(SBHelpPlotOpts);
  outer->addLayout(top);
  connect(SButOK, &QToolButton::clicked, this, &TFrmSetupPlot::SButOKClick);
  connect(SBHelpPlotOpts, &QToolButton::clicked, this,
          [] { ShowHelpTopic(QStringLiteral("plot_options")); });

  auto *grid = new QGridLayout;
  outer->addLayout(grid, 1);
  // Each ToggleGroup call overwrites this pointer with the layout of its own box. Widgets that
  // belong below the toggles of a box must therefore be added before the next call.
  QBoxLayout *l = nullptr;
  QGroupBox *kind = ToggleGroup(this, "GBKind", "BF_Type of Plot", gKind,
                                {{&OOButColIdx, "OOButColIdx", "BF_Col / Idx"},
                                 {&OOButColCol, "OOButColCol", "BF_Col / Col"},
                                 {&OOButRowIdx, "OOButRowIdx", "BF_Row / Idx"},
                                 {&OOButRowRow, "OOButRowRow", "BF_Row / Row"},
                                 {&OOButHistogram, "OOButHistogram", "BF_Histogram"},
                                 {&OOButCumuFq, "OOButCumuFq", "BF_Cumul.Frequ.Dist."},
                                 {&OOButNormProbPlot, "OOButNormProbPlot", "BF_Norm.Prob.Plot"},
                                 {&OOButParetoPlot, "OOButParetoPlot", "BF_Pareto Chart"}},
                                l);
  // Spans two rows, so that the abscissa and ordinate boxes stand one above the other beside it.
  grid->addWidget(kind, 0, 0, 2, 1);
  GBAbscissa = ToggleGroup(this, "GBAbscissa", "BF_Abscissa", gAbscissa,
                           {{&OOButLinearAbs, "OOButLinearAbs", "BF_Linear"},
                            {&OOButLogAbs, "OOButLogAbs", "BF_Logarithmic"},
                            {&OOButDTimeX, "OOButDTimeX", "BF_Date/Time"}},
                           l);
  GBOrdinate = ToggleGroup(this, "GBOrdinate", "BF_Ordinate", gOrdinate,
                           {{&OObutLinearOrd, "OObutLinearOrd", "BF_Linear"},
                            {&OOButLogOrd, "OOButLogOrd", "BF_Logarithmic"},
                            {&OOButDTimeY, "OOButDTimeY", "BF_Date/Time"}},
                           l);
  grid->addWidget(GBAbscissa, 0, 1);
  grid->addWidget(GBOrdinate, 1, 1);

  QGroupBox *zoom = ToggleGroup(this, "GBZoom", "BF_Zoom Mode", gZoom,
                                {{&OOButFixedZoom, "OOButFixedZoom", "BF_Fixed"},
                                 {&OOButAutoZoom, "OOButAutoZoom", "BF_Auto"}},
                                l);
  auto *ranges = new QGridLayout;
  EdLowX = RangeEdit(zoom, "EdLowX");
  EdHighX = RangeEdit(zoom, "EdHighX");
  EdLowY = RangeEdit(zoom, "EdLowY");
  EdHighY = RangeEdit(zoom, "EdHighY");
  ranges->addWidget(new QLabel(QStringLiteral("x:"), zoom), 0, 0);
  ranges->addWidget(EdLowX, 0, 1);
  ranges->addWidget(EdHighX, 0, 2);
  ranges->addWidget(new QLabel(QStringLiteral("y:"), zoom), 1, 0);
  ranges->addWidget(EdLowY, 1, 1);
  ranges->addWidget(EdHighY, 1, 2);
  SbutRound = DotsButton(zoom, "SbutRound");
  SbutRound->setText(QStringLiteral("\u2194"));
  SbutRound->setToolTip(QStringLiteral("BF_zoom out to the nearest scale tick"));
  // Spans both rows, since the button fills the x and the y limits together.
  ranges->addWidget(SbutRound, 0, 3, 2, 1);
  l->addLayout(ranges);
  grid->addWidget(zoom, 0, 2);
  // The reactions are attached only after ToggleGroup has switched on the first button, so
  // building the dialog triggers none of them. Whoever sets the buttons by code brings the rest in
  // line with AdjustForKind and the other reactions.
  OOButAutoZoom->OnClick = [this](QObject *) { AutoZoomClick(); };
  OOButFixedZoom->OnClick = [this](QObject *) { FixedZoomClick(); };
  connect(SbutRound, &QToolButton::clicked, this, &TFrmSetupPlot::SbutRoundClick);

  GBLabeling = ToggleGroup(this, "GBLabeling", "BF_Labeling of Axes", gLabeling,
                           {{&OOButLModePersist, "OOButLModePersist", "BF_Persistent"},
                            {&OOButLModeNum, "OOButLModeNum", "BF_Numeric"},
                            {&OOButLmodeNames, "OOButLmodeNames", "BF_Names"}},
                           l);
  grid->addWidget(GBLabeling, 1, 2);

  GBModeDisp = ToggleGroup(this, "GBModeDisp", "BF_Mode of Display", gModeDisp,
                           {{&OOButModeLines, "OOButModeLines", "BF_Lines"},
                            {&OOButModePoints, "OOButModePoints", "BF_Symbols"},
                            {&OOButModeClassifLine, "OOButModeClassifLine", "BF_Classified Line"},
                            {&OOButModeSpectrum, "OOButModeSpectrum", "BF_Spectrum"}},
                           l);
  SBSelMarks = DotsButton(GBModeDisp, "SBSelMarks");
  l->addWidget(SBSelMarks);
  grid->addWidget(GBModeDisp, 2, 0);
  OOButModePoints->OnClick = [this](QObject *) { OOButModePointsClick(); };
  // The three modes other than Symbols share one reaction, which gives the Data Points attribute
  // back.
  for (TOnOffBut *b : {OOButModeLines, OOButModeClassifLine, OOButModeSpectrum})
    b->OnClick = [this](QObject *) { OOButNonPointClick(); };
  connect(SBSelMarks, &QToolButton::clicked, this, &TFrmSetupPlot::SBSelMarksClick);

  GBAttributes =
      ToggleGroup(this, "GBAttributes", "BF_Attributes", gAttrib,
                  {{&OOButAttribNone, "OOButAttribNone", "BF_None"},
                   {&OOButAttribNumeric, "OOButAttribNumeric", "BF_Numeric"},
                   {&OOButAttribDot, "OOButAttribDot", "BF_Data Points"},
                   {&OOButAttribClassPoints, "OOButAttribClassPoints", "BF_Class Symbols"},
                   {&OOButAttribClNum, "OOButAttribClNum", "BF_Class Numbers"}},
                  l);
  SButSelPointAtt = DotsButton(GBAttributes, "SButSelPointAtt");
  CBoxClColors = new QCheckBox(QStringLiteral("BF_Class Colors"), GBAttributes);
  CBoxClColors->setObjectName(QStringLiteral("CBoxClColors"));
  l->addWidget(SButSelPointAtt);
  l->addWidget(CBoxClColors);
  grid->addWidget(GBAttributes, 2, 1);
  connect(SButSelPointAtt, &QToolButton::clicked, this, &TFrmSetupPlot::SButSelPointAttClick);

  GBDataRange = ToggleGroup(this, "GBDataRange", "BF_Data Range", gDataRange,
                            {{&OOButDataRngCols, "OOButDataRngCols", "BF_Column"},
                             {&OOButDataRngRows, "OOButDataRngRows", "BF_Row"},
                             {&OOButDataRngAll, "OOButDataRngAll", "BF_Entire Matrix"},
                             {&OOButDataRngMarked, "OOButDataRngMarked", "BF_Marked Data"}},
                            l);
  CBoxClassifiedHisto = new QCheckBox(QStringLiteral("BF_Classified Data"), GBDataRange);
  CBoxClassifiedHisto->setObjectName(QStringLiteral("CBoxClassifiedHisto"));
  l->addWidget(CBoxClassifiedHisto);
  grid->addWidget(GBDataRange, 3, 0);
  // Column, entire matrix and marked data allow classified histograms; the row range, handled
  // separately below, does not.
  for (TOnOffBut *b : {OOButDataRngCols, OOButDataRngAll, OOButDataRngMarked})
    b->OnClick = [this](QObject *) { OOButDataRngColsClick(); };
  OOButDataRngRows->OnClick = [this](QObject *) { OOButDataRngRowsClick(); };

  PnlHistoPars = new QWidget(this);
  PnlHistoPars->setObjectName(QStringLiteral("PnlHistoPars"));
  auto *histo = new QHBoxLayout(PnlHistoPars);
  histo->setContentsMargins(0, 0, 0, 0);
  QGroupBox *classes = ToggleGroup(PnlHistoPars, "GBClasses", "BF_Definition of Classes", gBinMode,
                                   {{&OOButFixBinNum, "OOButFixBinNum", "BF_Fixed Number of Bins"},
                                    {&OOButExactClasses, "OOButExactClasses", "BF_Exact"},
                                    {&OOButOptiClasses, "OOButOptiClasses", "BF_Automatic"}},
                                   l);
  // Between 2 and 200 bins can be entered, and 10 is the starting value.
  NIOHistoRes = NumberInput(classes, "NIOHistoRes", "BF_No. of Bins:", itInt, 2, 200);
  NIOHistoRes->SetValue(10);
  NIOOrigin = NumberInput(classes, "NIOOrigin", "BF_Bin Origin", itExp, -1.7e308, 1.7e308);
  // The field itself accepts 0, which is no usable width. CheckBeforeClosing refuses it, but only
  // when a histogram with exact classes is chosen.
  NIOBinWidth = NumberInput(classes, "NIOBinWidth", "BF_Bin Width", itExp, 0, 1.7e308);
  NIOBinWidth->SetValue(1);
  for (QWidget *w : std::initializer_list<QWidget *>{NIOHistoRes, NIOOrigin, NIOBinWidth})
    l->addWidget(w);
  for (TOnOffBut *b : {OOButFixBinNum, OOButExactClasses, OOButOptiClasses})
    b->OnClick = [this](QObject *) { HistoModeClick(); };
  auto *visual = new QGroupBox(QStringLiteral("BF_Visual Parameters"), PnlHistoPars);
  visual->setObjectName(QStringLiteral("GBVisual"));
  auto *vl = new QVBoxLayout(visual);
  NIO2HistoDepth = NumberInput(visual, "NIO2HistoDepth", "BF_Depth:", itInt, 0, 50);
  NIO2HistoAngle = NumberInput(visual, "NIO2HistoAngle", "BF_Angle:", itInt, 0, 60);
  // The angle field follows the depth: it can be edited only while the depth is above 0.
  NIO2HistoDepth->OnChange = [this](QObject *) { NIO2HistoDepthChange(); };
  CBoxShowDens = new QCheckBox(QStringLiteral("BF_Show Normal Density"), visual);
  CBoxShowDens->setObjectName(QStringLiteral("CBoxShowDens"));
  vl->addWidget(NIO2HistoDepth);
  vl->addWidget(NIO2HistoAngle);
  vl->addWidget(CBoxShowDens);
  histo->addWidget(classes);
  histo->addWidget(visual);
  grid->addWidget(PnlHistoPars, 3, 1, 1, 2);

  auto *colours = new QGroupBox(QStringLiteral("BF_Colors"), this);
  colours->setObjectName(QStringLiteral("GBColors"));
  auto *cl = new QGridLayout(colours);
  // Ties each colour selector member to its object name and to the name of the button beside it.
  // The loop below builds one row of the box from each entry.
  const struct {
    TColSel **Sel;
    const char *Name, *Button;
  } sels[] = {{&CSData, "CSData", "SBColData"},    {&CSScale, "CSScale", "SBColScale"},
              {&CSBkGnd, "CSBkGnd", "SBColBkGnd"}, {&CSFill, "CSFill", "SBColFill"},
              {&CSGrid, "CSGrid", "SBColGrid"},    {&CSCrossH, "CSCrossH", "SBColCrossH"}};
  int row = 0;
  for (const auto &s : sels) {
    auto *c = new TColSel(colours);
    c->setObjectName(QLatin1String(s.Name));
    c->SetNumColors(20);
    c->Loaded();
    QToolButton *dots = DotsButton(colours, s.Button);
    // The selector is captured by value, because c is a local of the loop body and gone when the
    // button is clicked. The dots button offers the full colour dialog beside the selector's own
    // 20 colours.
    connect(dots, &QToolButton::clicked, this, [this, c] {
      const QColor chosen = QColorDialog::getColor(TColorToQColor(c->SelColor()), this);
      // A cancelled colour dialog returns an invalid colour, and the selector then keeps its
      // present one.
      if (chosen.isValid()) c->SetSelColor(QColorToTColor(chosen));
    });
    cl->addWidget(c, row, 0);
    // The row number is raised only here, after the selector was placed, so both widgets of a pair
    // share a row.
    cl->addWidget(dots, row++, 1);
    *s.Sel = c;
  }
  grid->addWidget(colours, 2, 2);
  CBGridOn = new QCheckBox(QStringLiteral("BF_Display Grid Lines"), this);
  CBGridOn->setObjectName(QStringLiteral("CBGridOn"));
  CBoxAvoidDupSy = new QCheckBox(QStringLiteral("BF_Do not Draw Superimposed Symbols"), this);
  CBoxAvoidDupSy->setObjectName(QStringLiteral("CBoxAvoidDupSy"));
  auto *checks = new QHBoxLayout;
  checks->addWidget(CBGridOn);
  checks->addWidget(CBoxAvoidDupSy);
  checks->addStretch();
  outer->addLayout(checks);

  // The four row and column kinds share one reaction, which looks up for itself whether a row kind
  // is on.
  for (TOnOffBut *b : {OOButColIdx, OOButColCol, OOButRowIdx, OOButRowRow})
    b->OnClick = [this](QObject *) { RBRowRowClick(); };
  OOButHistogram->OnClick = [this](QObject *) { RBHistogramClick(); };
  OOButCumuFq->OnClick = [this](QObject *) { RBCumuFqClick(); };
  OOButNormProbPlot->OnClick = [this](QObject *) { RBNormProbPlotClick(); };
  OOButParetoPlot->OnClick = [this](QObject *) { OOButParetoPlotClick(); };
}

// Visibility and height go together: showing the histogram panel takes HistoHeight, the other
// kinds pass PlainHeight. The width stays as the user left it.
void TFrmSetupPlot::ShowDataRangeAndHisto(bool DataRange, bool Histo, int Height) {
  GBDataRange->setVisible(DataRange);
  PnlHistoPars->setVisible(Histo);
  resize(width(), Height);
}

// Attributes, labelling and mode of display concern plots of single points, so the statistical
// kinds hide all three boxes at once.
void TFrmSetupPlot::ShowPointOptions(bool Show) {
  for (QWidget *w : std::initializer_list<QWidget *>{GBAttributes, GBLabeling, GBModeDisp})
    w->setVisible(Show);
}

// The ordinate goes back to linear from logarithmic as well as from date/time. The abscissa is
// changed only when it was logarithmic, so a date/time abscissa survives. Switching comes before
// disabling, otherwise a greyed button could stay on.
void TFrmSetupPlot::DisableLogAxes() {
  OObutLinearOrd->SetOnOff(true);
  if (OOButLogAbs->OnOff()) OOButLinearAbs->SetOnOff(true);
  Enable({OOButLogAbs, OOButLogOrd, OOButDTimeY}, false);
}

// For kinds that fix their own ranges. AutoZoomClick is called directly, so that the range fields
// are greyed without relying on SetOnOff to raise OnClick. Disabling Fixed also makes
// CheckBeforeClosing skip the range texts.
void TFrmSetupPlot::ForceAutoZoom() {
  OOButFixedZoom->SetEnabled(false);
  OOButAutoZoom->SetOnOff(true);
  AutoZoomClick();
}

// Gives back what the statistical kinds disabled, then applies the rule that row plots have no
// class attributes. For example, changing to Row / Idx while Class Numbers is on sets the
// attribute to None, greys both class toggles and unticks Class Colors. Going back to a column
// kind enables them again but does not restore the earlier choice.
void TFrmSetupPlot::RBRowRowClick() {
  Enable({OOButLogAbs, OOButLogOrd, OOButDTimeX, OOButDTimeY, OOButFixedZoom}, true);
  const bool rows = OOButRowIdx->OnOff() || OOButRowRow->OnOff();
  // Moved to None before the two class toggles are disabled below, so that no disabled attribute
  // stays selected.
  if (rows && (OOButAttribClassPoints->OnOff() || OOButAttribClNum->OnOff()))
    OOButAttribNone->SetOnOff(true);
  Enable({OOButAttribClassPoints, OOButAttribClNum}, !rows);
  CBoxClColors->setEnabled(!rows);
  if (rows) CBoxClColors->setChecked(false);
  CBGridOn->setEnabled(true);
  ShowDataRangeAndHisto(false, false, PlainHeight);
  ShowPointOptions(true);
}

// The dialog grows by 167 pixels for a histogram, from 452 to 619, and is therefore centred
// vertically again so that its lower edge stays on the screen where possible.
void TFrmSetupPlot::RBHistogramClick() {
  resize(width(), HistoHeight);
  // On a screen 1080 pixels high the top lands at (1080 - 619) / 2 = 230. On one of 600 the result
  // would be negative, and the 10 keeps the title bar within reach. Without a primary screen the
  // dialog stays where it is.
  if (const QScreen *s = QGuiApplication::primaryScreen())
    move(x(), std::max(10, (s->geometry().height() - HistoHeight) / 2));
  CBGridOn->setEnabled(true);
  DisableLogAxes();
  // Norm.Prob.Plot and Pareto Chart disable some of these, so they are enabled again when the user
  // comes from there.
  Enable({OOButDataRngRows, OOButDataRngAll, OOButFixedZoom}, true);
  ShowDataRangeAndHisto(true, true, HistoHeight);
  ShowPointOptions(false);
  CBoxClassifiedHisto->setEnabled(true);
  // Brings the three bin fields in line with the class definition that is on, as they may not have
  // been adjusted since the dialog was built.
  HistoModeClick();
}

// Shows the data range but no bins. The classified option exists only for histograms, so it is
// unticked as well as greyed; a tick left behind would still be read as a setting.
// RBNormProbPlotClick builds on this state.
void TFrmSetupPlot::RBCumuFqClick() {
  DisableLogAxes();
  Enable({OOButDataRngRows, OOButDataRngAll, OOButFixedZoom}, true);
  CBGridOn->setEnabled(true);
  CBoxClassifiedHisto->setChecked(false);
  CBoxClassifiedHisto->setEnabled(false);
  ShowDataRangeAndHisto(true, false, PlainHeight);
  ShowPointOptions(false);
}

void TFrmSetupPlot::RBNormProbPlotClick() {
  // Must come first: it enables the grid box and the fixed zoom, which the next two lines take
  // away again.
  RBCumuFqClick();
  CBGridOn->setEnabled(false);
  ForceAutoZoom();
}

// Both axes are forced to linear and all alternatives are greyed. DisableLogAxes would not do
// here, because it leaves date/time available on the abscissa.
void TFrmSetupPlot::OOButParetoPlotClick() {
  OOButLinearAbs->SetOnOff(true);
  OObutLinearOrd->SetOnOff(true);
  Enable({OOButLogAbs, OOButLogOrd, OOButDTimeX, OOButDTimeY, OOButDataRngRows, OOButDataRngAll},
         false);
  CBGridOn->setEnabled(false);
  ForceAutoZoom();
  CBoxClassifiedHisto->setChecked(false);
  CBoxClassifiedHisto->setEnabled(false);
  ShowDataRangeAndHisto(true, false, PlainHeight);
  ShowPointOptions(false);
}

// For use after the buttons were set by code instead of by a click. The buttons exclude each
// other, so the order of the tests does not matter, and the last branch covers the four row and
// column kinds.
void TFrmSetupPlot::AdjustForKind() {
  if (OOButHistogram->OnOff())
    RBHistogramClick();
  else if (OOButCumuFq->OnOff())
    RBCumuFqClick();
  else if (OOButNormProbPlot->OnOff())
    RBNormProbPlotClick();
  else if (OOButParetoPlot->OnOff())
    OOButParetoPlotClick();
  else
    RBRowRowClick();
}

// The number of bins counts only for a fixed number, origin and width only for exact classes. With
// automatic classes all three fields are grey.
void TFrmSetupPlot::HistoModeClick() {
  NIOHistoRes->setEnabled(OOButFixBinNum->OnOff());
  const bool exact = OOButExactClasses->OnOff();
  NIOOrigin->setEnabled(exact);
  NIOBinWidth->setEnabled(exact);
}

// The limits are only greyed, not cleared, so they are still there when the user returns to fixed
// zoom.
void TFrmSetupPlot::AutoZoomClick() {
  for (QLineEdit *e : {EdLowX, EdHighX, EdLowY, EdHighY}) e->setEnabled(false);
  SbutRound->setEnabled(false);
}

void TFrmSetupPlot::FixedZoomClick() {
  for (QLineEdit *e : {EdLowX, EdHighX, EdLowY, EdHighY}) e->setEnabled(true);
  SbutRound->setEnabled(true);
}

// Replaces the four limits by the rounded ones in the Rnd fields. This class only reads those
// public fields, so they must be filled before the button is of use; until then they are 0.
void TFrmSetupPlot::SbutRoundClick() {
  EdLowX->setText(strff(RndXLow, 1, 5));
  EdHighX->setText(strff(RndXHigh, 1, 5));
  EdLowY->setText(strff(RndYLow, 1, 5));
  EdHighY->setText(strff(RndYHigh, 1, 5));
}

// With symbols at every point the Data Points attribute is not offered. If it is on, the choice
// moves to None before the button is disabled.
void TFrmSetupPlot::OOButModePointsClick() {
  if (OOButAttribDot->OnOff()) OOButAttribNone->SetOnOff(true);
  OOButAttribDot->SetEnabled(false);
}

void TFrmSetupPlot::OOButNonPointClick() {
  OOButAttribDot->SetEnabled(true);
}

// For the other kinds that show the data range the classified box is disabled, and a click here
// must not enable it; hence the test for the histogram.
void TFrmSetupPlot::OOButDataRngColsClick() {
  if (OOButHistogram->OnOff()) CBoxClassifiedHisto->setEnabled(true);
}

// Histograms of rows cannot be classified, so the tick is removed along with the option.
void TFrmSetupPlot::OOButDataRngRowsClick() {
  if (!OOButHistogram->OnOff()) return;
  CBoxClassifiedHisto->setChecked(false);
  CBoxClassifiedHisto->setEnabled(false);
}

void TFrmSetupPlot::NIO2HistoDepthChange() {
  NIO2HistoAngle->setEnabled(NIO2HistoDepth->Value() > 0);
}

// Serves both symbol buttons, which therefore share one SymbolIx. A cancelled picker leaves it
// unchanged.
void TFrmSetupPlot::PickSymbol() {
  TFrmSelMarks picker(this);
  picker.Translate();
  picker.SetMarkerType(SymbolIx);
  // The button's position is relative to its group box, so the x of the box is added to that of
  // the dialog. The fixed offsets put the picker a little to the right of and below that point.
  picker.move(x() + GBModeDisp->x() + SBSelMarks->x() + 20, y() + SBSelMarks->y() + 60);
  picker.HelpContext = QStringLiteral("plot_options");
  if (OnShowPicker(picker) == QDialog::Accepted) SymbolIx = picker.MarkerType();
}

// Choosing a symbol implies the Symbols mode, so the mode is switched first and its reaction run
// by hand. It stays on even when the picker is cancelled.
void TFrmSetupPlot::SBSelMarksClick() {
  OOButModePoints->SetOnOff(true);
  OOButModePointsClick();
  PickSymbol();
}

// Choosing a symbol here implies the Data Points attribute. The toggle may be greyed, so it is
// enabled before being switched on, and it stays on when the picker is cancelled.
void TFrmSetupPlot::SButSelPointAttClick() {
  OOButAttribDot->SetEnabled(true);
  OOButAttribDot->SetOnOff(true);
  PickSymbol();
}

void TFrmSetupPlot::SButOKClick() {
  CancelIt = false;
  accept();
}

void TFrmSetupPlot::showEvent(QShowEvent *event) {
  // Set again at every showing, because the one instance is used repeatedly and would otherwise
  // carry over the result of the time before.
  CancelIt = true;
  TSmallDialog::showEvent(event);
}

// The bin width is tested first, so when both it and the ranges are wrong the user is told about
// the width. A width of 0 matters only for a histogram with exact classes.
QString TFrmSetupPlot::CheckBeforeClosing() const {
  if (OOButHistogram->OnOff() && OOButExactClasses->OnOff() && NIOBinWidth->Value() <= 0)
    return QStringLiteral("MSG_WRONG_HISTBINWIDTH");
  // The range texts count only while fixed zoom is on and available. With automatic zoom they may
  // hold anything, even nothing, without blocking OK.
  if (!OOButFixedZoom->OnOff() || !OOButFixedZoom->Enabled()) return {};
  // Only the verdict is needed here; the parsed limits are dropped.
  TRectDouble range;
  return CheckFixedRanges(EdLowX->text(), EdHighX->text(), EdLowY->text(), EdHighY->text(),
                          OOButLogAbs->OnOff(), OOButLogOrd->OnOff(), range);
}

// QDialog's accept and reject both end here, so the check covers every way of confirming.
// Cancelling is never checked, and the user can leave the dialog with faulty entries that way.
void TFrmSetupPlot::done(int r) {
  if (r == QDialog::Accepted) {
    const QString fault = CheckBeforeClosing();
    if (!fault.isEmpty()) {
      MsgDialog(Translator->Translate(fault), mtError, {mbOK}, 0);
      // Returning without calling the base class is what keeps the dialog open with all entries
      // intact.
      return;
    }
  }
  TSmallDialog::done(r);
}

TFrmSetupPlot *FrmSetupPlot() {
  return SharedDialog<TFrmSetupPlot>(QStringLiteral("TFrmSetupPlot"));
}
