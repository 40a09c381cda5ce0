// The Fourier transform window.
#include "dataedit/frmfft.h"

#include "charts/deridi.h"
#include "controls/messagedialog.h"
#include "controls/numio2.h"
#include "controls/numlab.h"
#include "controls/translator.h"
#include "dataedit/fftspectrum.h"
#include "dataedit/frmsignaltools.h"
#include "dataedit/signalcharts.h"
#include "datatable/datatable.h"
#include "datatable/grid/ntabed.h"
#include "foundation/errors.h"
#include "shell/commdata.h"
#include "shell/currentdataset.h"
#include "shell/frmprotoc.h"
#include "shell/frmselvar.h"
#include "shell/frmwindowframe.h"
#include "shell/helptopics.h"
#include "statistics/fastfourier.h"

#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollArea>
#include <QSplitter>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// Shows a segment of one column, its spectrum and the signal left by a band of that spectrum.
// CalcSpectrum loads the segment into FFT1, draws it, transforms it and then calls
// RCFFTCrossHairMove, which draws the spectrum and the filtered signal from the finished
// transform; dragging a crosshair repeats only this second half. The filtered rows stay in
// FilteredData until BButApplyFilterClick stores them. Nothing is calculated before the first
// show, FQuiet holds back recalculation while controls are preset, and a text in FRefusal blocks
// both drawing and storing.
constexpr TColor BandColor = SignalRGB(61, 61, 149);
// The charts' margin of 5 % (the chart takes percent).
constexpr double AutoMargin = 5;

TNumLab *Readout(QWidget *owner, const char *name) {
  auto *lab = new TNumLab(owner);
  lab->setObjectName(QLatin1String(name));
  lab->SetDisplayType(dtExp);
  lab->SetPrecision(5);
  lab->SetLabelWidth(110);
  lab->setMinimumSize(150, 20);
  return lab;
}

TDEridi *Chart(QWidget *owner, const char *name, const char *caption) {
  auto *c = new TDEridi(owner);
  c->setObjectName(QLatin1String(name));
  c->SetCaption(QString::fromUtf8(caption));
  c->setMinimumSize(200, 120);
  return c;
}

void ShowReadout(TNumLab *Lab, bool Inside, double Value) {
  // Outside the chart the read-out is emptied, so it does not go on showing the last position as
  // if it were current.
  Lab->SetEmpty(!Inside);
  if (Inside) Lab->SetValue(Value);
}

// Both axes of layer 1 move inwards (Factor > 0) or outwards by Factor of their spans.
void ZoomBy(TDEridi &Chart, double Factor) {
  // The four limits are read before the range is set, so both axes move from the same old state.
  // With Factor 0.05 an axis from 0 to 0.5 becomes 0.025 to 0.475, a tenth of the span less.
  // Zooming out then takes 5 % of the smaller span and gives 0.0025 to 0.4975, so the two steps do
  // not cancel exactly.
  const double xl = Chart.Scale1X()->RangeLow(), xh = Chart.Scale1X()->RangeHigh();
  const double yl = Chart.Scale1Y()->RangeLow(), yh = Chart.Scale1Y()->RangeHigh();
  const double dx = Factor * (xh - xl), dy = Factor * (yh - yl);
  Chart.SetRange(1, xl + dx, yl + dy, xh - dx, yh - dy);
}

}  // namespace

TFrmFFT::TFrmFFT(QWidget *parent) : QWidget(parent), FFT1(std::make_unique<TFastFourier>()) {
  setObjectName(QStringLiteral("FrmFFT"));
  setWindowTitle(QStringLiteral("BF_Fourier Transform"));
  // FFT1 gets a size and a window of its own here, as the handlers in BuildControls are connected
  // only after the controls have their first values and so do not pass those on.
  FFT1->SetSpectrumSize(256);
  FFT1->SetWeightingWindow(fwRectangle);
  auto *layout = new QHBoxLayout(this);
  auto *scroll = new QScrollArea(this);
  scroll->setObjectName(QStringLiteral("ScrollControls"));
  scroll->setFrameShape(QFrame::NoFrame);
  scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  scroll->setWidget(BuildControls());
  layout->addWidget(scroll);
  layout->addWidget(BuildCharts(), 1);
  if (Translator) Translator->TranslateComponent(this);
  // The scroll area is as wide as the translated controls.
  scroll->widget()->ensurePolished();
  scroll->widget()->adjustSize();
  // The horizontal scroll bar is off, so a narrower area would cut the controls off; the 16 extra
  // pixels leave room beside them for the vertical bar.
  scroll->setFixedWidth(scroll->widget()->width() + 16);
  SetBroadcastForm(this);
  InstallWindowFrame(this, QStringLiteral("TFrmFFT"), QStringLiteral("Fourier Transform"), fcFree);
  resize(860, 640);
}

// Defined here, where TFastFourier is a complete type: the header only declares it, and the
// unique_ptr needs the full type to delete it.
TFrmFFT::~TFrmFFT() = default;

// Creates the controls with their first values and connects the handlers last, so that presetting
// a box or a button here does not start a calculation. A new control should keep to this order.
QWidget *TFrmFFT::BuildControls() {
  auto *panel = new QWidget(this);
  panel->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Preferred);
  auto *v = new QVBoxLayout(panel);
  v->setContentsMargins(0, 0, 0, 0);
  // At least this wide, and as wide as its translated controls need: a minimum width set on the
  // panel would override what its layout needs.
  v->addStrut(240);
  auto *top = new QHBoxLayout;
  SBSwitchDown = SignalToolButton(panel, "SBSwitchDown", QStringLiteral("<"),
                                  "BF_switch to the previous column");
  SBSwitchUp =
      SignalToolButton(panel, "SBSwitchUp", QStringLiteral(">"), "BF_switch to the next column");
  SBEyeDrop = SignalToolButton(panel, "SBEyeDrop", QStringLiteral("..."),
                               "BF_select an obj/col from matrix viewer");
  SBHelp = SignalToolButton(panel, "SBHelp", QStringLiteral("?"), "BF_Help");
  SBDetails =
      SignalToolButton(panel, "SBDetails", QStringLiteral("BF_Details"), "BF_show protocol");
  for (QToolButton *b : {SBSwitchDown, SBSwitchUp, SBEyeDrop, SBDetails, SBHelp}) top->addWidget(b);
  top->addStretch();
  top->addWidget(NewMDIToggle(this));
  v->addLayout(top);
  auto *sizes = new QHBoxLayout;
  sizes->addWidget(new QLabel(QStringLiteral("BF_Sample Size"), panel));
  CBoxSpecSize = new QComboBox(panel);
  CBoxSpecSize->setObjectName(QStringLiteral("CBoxSpecSize"));
  // The sizes are the powers of two from 4 to 65536. Each is stored as item data too, so that
  // handlers read the size itself and not a list index.
  for (int n = 4; n <= 65536; n *= 2) CBoxSpecSize->addItem(QString::number(n), n);
  sizes->addWidget(CBoxSpecSize);
  v->addLayout(sizes);
  NIOFirstData = new TNumIO2(panel);
  NIOFirstData->setObjectName(QStringLiteral("NIOFirstData"));
  NIOFirstData->SetInputFormat(itInt);
  NIOFirstData->SetLeftText(SignalTr(QStringLiteral("first row")));
  NIOFirstData->SetLeftSpace(90);
  // Rows count from 1; the upper limit is set in showEvent, when the number of rows of the table
  // is read.
  NIOFirstData->SetRangeLow(1);
  NIOFirstData->SetValue(1);
  NIOFirstData->setMinimumSize(200, 24);
  v->addWidget(NIOFirstData);
  auto *wind = new QGroupBox(QStringLiteral("BF_Weighting Window"), panel);
  auto *wl = new QVBoxLayout(wind);
  CBoxWind = new QComboBox(wind);
  CBoxWind->setObjectName(QStringLiteral("CBoxWind"));
  // The order of the items must match TFastFourierWgtWin, because the handler casts the list index
  // to it.
  for (const char *item : {"BF_Rectangle", "BF_Triangle", "BF_Cos2", "BF_Gauss", "BF_Hamming",
                           "BF_Blackman", "BF_Blackman-Harris", "BF_Blackman-Nuttall", "BF_Tukey"})
    CBoxWind->addItem(QString::fromLatin1(item));
  NIOTukAlpha = new TNumIO2(wind);
  NIOTukAlpha->setObjectName(QStringLiteral("NIOTukAlpha"));
  NIOTukAlpha->SetInputFormat(itFixPoint);
  NIOTukAlpha->SetFixPointDecPlaces(2);
  NIOTukAlpha->SetLeftText(QStringLiteral("alpha"));
  NIOTukAlpha->SetLeftSpace(60);
  NIOTukAlpha->SetRangeLow(0);
  NIOTukAlpha->SetRangeHigh(1);
  // The steps 0, 0.1 up to 1 are each divided out anew, so no rounding error adds up as it would
  // by adding 0.1 repeatedly.
  for (int i = 0; i <= 10; ++i) NIOTukAlpha->ButtonPivots().push_back(i / 10.0);
  NIOTukAlpha->SetValue(0.1);
  // Alpha matters to the Tukey window alone; the handler of CBoxWind enables the field when that
  // window is chosen.
  NIOTukAlpha->setEnabled(false);
  NIOTukAlpha->setMinimumSize(180, 24);
  wl->addWidget(CBoxWind);
  wl->addWidget(NIOTukAlpha);
  v->addWidget(wind);
  auto *kinds = new QGroupBox(QStringLiteral("BF_Spectrum Type"), panel);
  kinds->setObjectName(QStringLiteral("RGSpecType"));
  // Two columns of kinds, the read-outs in pairs and the options side by side: the panel then
  // shows Apply Filter without scrolling on a screen of 800 rows.
  auto *kl = new QGridLayout(kinds);
  kl->setVerticalSpacing(1);
  const char *kindNames[] = {"BF_Magnitude",    "BF_Power Spectrum", "BF_Phase Angle",
                             "BF_Cosine Terms", "BF_Sine Terms",     "BF_Real Spec",
                             "BF_Imag Spec"};
  // The button index is cast to TSpectrumKind when drawing, so the names must keep the order of
  // that type. Four buttons fill the first column and three the second: button 5 lands in row 1 of
  // column 1.
  for (int i = 0; i < 7; ++i) {
    RGSpecType[i] = new QRadioButton(QString::fromLatin1(kindNames[i]), kinds);
    RGSpecType[i]->setObjectName(QStringLiteral("RGSpecType%1").arg(i));
    kl->addWidget(RGSpecType[i], i % 4, i / 4);
  }
  RGSpecType[skMagnitude]->setChecked(true);
  v->addWidget(kinds);
  CBoxLogY = new QCheckBox(QStringLiteral("BF_Log. Axis"), panel);
  CBoxLogY->setObjectName(QStringLiteral("CBoxLogY"));
  CBoxAutorange = new QCheckBox(QStringLiteral("BF_Autorange"), panel);
  CBoxAutorange->setObjectName(QStringLiteral("CBoxAutorange"));
  CBoxAutorange->setChecked(true);
  CBoxSpecLines = new QCheckBox(QStringLiteral("BF_Spectral Lines"), panel);
  CBoxSpecLines->setObjectName(QStringLiteral("CBoxSpecLines"));
  auto *options = new QGridLayout;
  options->addWidget(CBoxLogY, 0, 0);
  options->addWidget(CBoxAutorange, 0, 1);
  options->addWidget(CBoxSpecLines, 1, 0);
  v->addLayout(options);
  auto *mouse = new QHBoxLayout;
  SBZoomWind = SignalToolButton(panel, "SBZoomWind", QStringLiteral("[]"),
                                "BF_mouse action: zoom window", true);
  SBPan = SignalToolButton(panel, "SBPan", QStringLiteral("+"),
                           "BF_mouse action: panning the diagram", true);
  SBDragCur = SignalToolButton(panel, "SBDragCur", QStringLiteral("|"),
                               "BF_mouse action: drag crosshairs", true);
  // A button group is exclusive by default, so pressing one mouse action releases the other two.
  auto *group = new QButtonGroup(panel);
  for (QToolButton *b : {SBZoomWind, SBPan, SBDragCur}) group->addButton(b), mouse->addWidget(b);
  // Matches the mouse action that BuildCharts gives the spectrum chart.
  SBDragCur->setChecked(true);
  SBZoom11 =
      SignalToolButton(panel, "SBZoom11", QStringLiteral("1:1"), "BF_display the entire spectrum");
  SButStretch = SignalToolButton(panel, "SButStretch", QStringLiteral("<>"), "BF_stretch the band");
  SButZoomIn = SignalToolButton(panel, "SButZoomIn", QStringLiteral("Z+"), "BF_zoom in");
  SbutZoomOut = SignalToolButton(panel, "SbutZoomOut", QStringLiteral("Z-"), "BF_zoom out");
  for (QToolButton *b : {SBZoom11, SButStretch, SButZoomIn, SbutZoomOut}) mouse->addWidget(b);
  v->addLayout(mouse);
  auto *values = new QGridLayout;
  NLabCurX = Readout(panel, "NLabCurX");
  NLabCurY = Readout(panel, "NLabCurY");
  NLabLeft = Readout(panel, "NLabLeft");
  NLabRight = Readout(panel, "NLabRight");
  NLabRMS = Readout(panel, "NLabRMS");
  const std::pair<const char *, TNumLab *> rows[] = {{"x", NLabCurX},
                                                     {"y", NLabCurY},
                                                     {"BF_left", NLabLeft},
                                                     {"BF_right", NLabRight},
                                                     {"RMS", NLabRMS}};
  // Two pairs of label and value share a grid row: read-out 3 (right) goes to row 1, columns 2 and
  // 3, and read-out 4 (RMS) starts row 2.
  for (int i = 0; i < 5; ++i) {
    values->addWidget(new QLabel(QString::fromLatin1(rows[i].first), panel), i / 2, 2 * (i % 2));
    values->addWidget(rows[i].second, i / 2, 2 * (i % 2) + 1);
  }
  v->addLayout(values);
  auto *store = new QGroupBox(QStringLiteral("BF_Storage of Results"), panel);
  auto *sl = new QVBoxLayout(store);
  const char *modes[] = {"BF_overwrite source data", "BF_append results to matrix",
                         "BF_store in matrix clipboard"};
  // The button index is the storage mode handed to StoreFilteredSignal: 0 overwrites, 1 appends, 2
  // goes to the matrix clipboard.
  for (int i = 0; i < 3; ++i) {
    RGWriteMode[i] = new QRadioButton(QString::fromLatin1(modes[i]), store);
    RGWriteMode[i]->setObjectName(QStringLiteral("RGWriteMode%1").arg(i));
    sl->addWidget(RGWriteMode[i]);
  }
  RGWriteMode[2]->setChecked(true);
  v->addWidget(store);
  BButApplyFilter = new QPushButton(QStringLiteral("BF_Apply Filter"), panel);
  BButApplyFilter->setObjectName(QStringLiteral("BButApplyFilter"));
  v->addWidget(BButApplyFilter);
  v->addStretch();

  connect(SBSwitchDown, &QToolButton::clicked, this, [this] {
    // The column stays within 1 and the number of columns; at either end a click only calculates
    // the same column again.
    if (varix >= 2) --varix;
    CalcSpectrum();
  });
  connect(SBSwitchUp, &QToolButton::clicked, this, [this] {
    if (varix < CurrentDataTable().NrOfColumns()) ++varix;
    CalcSpectrum();
  });
  connect(SBEyeDrop, &QToolButton::clicked, this, [this] {
    TFrmSelVar *dialog = FrmSelVar();
    dialog->HelpTopic = QStringLiteral("selecting_variables_and_objects");
    dialog->InitSelVar(&CurrentDataTable(), false, SignalTr(QStringLiteral("FFT Variables")));
    dialog->PrepareSelectVars(varix);
    if (dialog->exec() != QDialog::Accepted || dialog->SelColCount() < 1) return;
    // A cancelled or empty selection has returned above, so varix changes only for a real choice.
    // Selected columns are counted from 1.
    varix = dialog->GetSelCol(1);
    CalcSpectrum();
  });
  connect(CBoxSpecSize, &QComboBox::currentIndexChanged, this, [this] {
    // The size reaches FFT1 even while FQuiet is set; only the calculation is held back.
    FFT1->SetSpectrumSize(CBoxSpecSize->currentData().toInt());
    if (!FQuiet) CalcSpectrum();
  });
  connect(CBoxWind, &QComboBox::currentIndexChanged, this, [this](int ix) {
    FFT1->SetWeightingWindow(static_cast<TFastFourierWgtWin>(ix));
    NIOTukAlpha->setEnabled(ix == fwTukey);
    // Alpha is passed on with the window, so a change to Tukey starts from the value shown in the
    // field.
    FFT1->SetTukeyAlpha(NIOTukAlpha->Value());
    if (!FQuiet) CalcSpectrum();
  });
  NIOTukAlpha->OnChange = [this](QObject *) {
    FFT1->SetTukeyAlpha(NIOTukAlpha->Value());
    CalcSpectrum();
  };
  NIOFirstData->OnChange = [this](QObject *) {
    if (!FQuiet) CalcSpectrum();
  };
  for (QRadioButton *b : RGSpecType)
    connect(b, &QRadioButton::toggled, this, [this](bool on) {
      // A change of kind toggles two buttons, the one released and the one pressed. Reacting only
      // to the pressed one gives a single recalculation.
      if (on) SpecTypeClick();
    });
  connect(CBoxLogY, &QCheckBox::toggled, this, [this] {
    // Called directly because the redraw adjusts the range only with Autorange on; without this
    // call the log switch would have no effect while Autorange is off.
    AdjustSpectrumRange();
    CalcSpectrum();
  });
  for (QCheckBox *b : {CBoxAutorange, CBoxSpecLines})
    connect(b, &QCheckBox::toggled, this, [this] { CalcSpectrum(); });
  connect(SBZoomWind, &QToolButton::clicked, this,
          [this] { RCFFT->SetMouseAction(maZoomWindPos); });
  connect(SBPan, &QToolButton::clicked, this, [this] { RCFFT->SetMouseAction(maPan); });
  connect(SBDragCur, &QToolButton::clicked, this, [this] { RCFFT->SetMouseAction(maDragCrossH); });
  connect(SBZoom11, &QToolButton::clicked, this, [this] { RCFFT->AutoRange(1, AutoMargin); });
  connect(SButStretch, &QToolButton::clicked, this, [this] {
    // The x axis is set to the band and the y limits are kept. Crosshairs that give a band of no
    // width are ignored, as the axis would have no span.
    const TSpectralBand band =
        BandOfCrossHairs(*FFT1, RCFFT->CrossHairPosX(1), RCFFT->CrossHairPosX(2));
    if (band.Right > band.Left)
      RCFFT->SetRange(1, band.Left, RCFFT->Scale1Y()->RangeLow(), band.Right,
                      RCFFT->Scale1Y()->RangeHigh());
  });
  connect(SButZoomIn, &QToolButton::clicked, this, [this] { ZoomBy(*RCFFT, 0.05); });
  connect(SbutZoomOut, &QToolButton::clicked, this, [this] { ZoomBy(*RCFFT, -0.05); });
  connect(SBDetails, &QToolButton::clicked, this, [this] { ShowSpectrumTable(); });
  connect(BButApplyFilter, &QPushButton::clicked, this, [this] { BButApplyFilterClick(); });
  connect(SBHelp, &QToolButton::clicked, this, [] { ShowHelpTopic(QStringLiteral("fft")); });
  return panel;
}

QWidget *TFrmFFT::BuildCharts() {
  auto *splitter = new QSplitter(Qt::Vertical, this);
  splitter->setObjectName(QStringLiteral("Splitter1"));
  RCSignal = Chart(splitter, "RCSignal", "BF_Signal");
  RCFFT = Chart(splitter, "RCFFT", "BF_Spectrum");
  RCFiltered = Chart(splitter, "RCFiltered", "BF_Filtered Signal");
  RCFiltered->setMinimumHeight(210);
  for (TDEridi *c : {RCSignal, RCFiltered})
    c->Scale1X()->SetCaption(SignalTr(QStringLiteral("Row Index")));
  // All three charts feed the same x and y read-outs, which therefore show the position in
  // whichever chart the mouse moves.
  for (TDEridi *c : {RCSignal, RCFFT, RCFiltered}) {
    splitter->addWidget(c);
    InstallChartPopup(c, false);
    c->OnMouseMoveInChart = [this](QObject *, bool inside, Qt::KeyboardModifiers, double x,
                                   double y) {
      ShowReadout(NLabCurX, inside, x);
      ShowReadout(NLabCurY, inside, y);
    };
  }
  // Bin k is drawn at k / N, so the axis runs from 0 to 0.5. Crosshairs at these two ends make the
  // first band the whole spectrum.
  SetVerticalCrossHair(*RCFFT, 1, clSignalGrey, psSolid, 0);
  SetVerticalCrossHair(*RCFFT, 2, clSignalGrey, psSolid, 0.5);
  SetBackgroundStripe(*RCFFT, bamVStripe, SignalRGB(214, 226, 246), 0, 0.5);
  RCFFT->SetMouseAction(maDragCrossH);
  // A moved crosshair changes the band but not the data, so the loaded segment and its transform
  // are used again.
  RCFFT->OnCrossHairMove = [this](QObject *, int) { RCFFTCrossHairMove(); };
  return splitter;
}

void TFrmFFT::showEvent(QShowEvent *event) {
  QWidget::showEvent(event);
  // The setup runs on the first show only; a window hidden and shown again keeps its choices.
  if (FShown) return;
  // Must be set before the calculation below, since CalcSpectrum returns at once while it is
  // false.
  FShown = true;
  FQuiet = true;
  CBoxWind->setCurrentIndex(fwRectangle);
  RCFFT->SetCrossHairPosX(1, 0);
  RCFFT->SetCrossHairPosX(2, 0.5);
  const int rows = CurrentDataTable().NrOfRows();
  // An empty table still leaves the valid range 1 to 1.
  NIOFirstData->SetRangeHigh(std::max(1, rows));
  // Released before the size is set: the handler of the size box would otherwise skip its
  // calculation.
  FQuiet = false;
  SetSpecSize(DefaultSpectrumSize(rows));
  CalcSpectrum();
  // Fits both axes once the spectrum is drawn; later redraws adjust only the y axis, so a zoomed
  // frequency range is kept.
  RCFFT->AutoRange(1, AutoMargin);
}

void TFrmFFT::SetSpecSize(int N) {
  // N must be one of the listed sizes. For any other, findData gives -1 and the box would lose its
  // selection.
  const int ix = CBoxSpecSize->findData(N);
  // Selecting the item that is already current sends no signal, so the size is set by hand here.
  // This happens when the box still stands on its first item, 4, and 4 is asked for. In the other
  // branch the handler of the box does the work.
  if (ix == CBoxSpecSize->currentIndex()) {
    FFT1->SetSpectrumSize(N);
    CalcSpectrum();
  } else {
    CBoxSpecSize->setCurrentIndex(ix);
  }
}

int TFrmFFT::SegmentStart() const {
  // The one place that turns the typed first row into an integer, so that the charts, the table
  // and the stored result begin at the same row.
  return RoundEven(NIOFirstData->Value());
}

void TFrmFFT::SelectRectangleWindow() {
  // The handler of the list passes the window on and recalculates; if the rectangle is already
  // chosen, no signal comes and nothing is done.
  CBoxWind->setCurrentIndex(fwRectangle);
}

void TFrmFFT::SpecTypeClick() {
  int kind = 0;
  for (int i = 0; i < 7; ++i)
    if (RGSpecType[i]->isChecked()) kind = i;
  // Only magnitude and power are free of negative values; phase, cosine, sine, real and imaginary
  // parts can fall below zero, where a logarithm does not exist.
  const bool logOk = kind == skMagnitude || kind == skPower;
  CBoxLogY->setEnabled(logOk);
  if (!logOk) {
    // Without the blocker, clearing the box would run its toggled handler and calculate the
    // spectrum a second time. As that handler is silenced, the axis is made linear by hand below.
    const QSignalBlocker quiet(CBoxLogY);
    CBoxLogY->setChecked(false);
    RCFFT->Scale1Y()->SetLogarithmic(false);
  }
  CalcSpectrum();
}

void TFrmFFT::CalcSpectrum() {
  // Keeps handlers that fire while the window is still being set up from reading data and charts
  // too early.
  if (!FShown) return;
  const TDataTable &data = CurrentDataTable();
  const int s = SegmentStart();
  // The segment covers SpectrumSize rows including the first: start 1 and size 256 give rows 1 to
  // 256. The outcome stays in FRefusal, where RCFFTCrossHairMove and BButApplyFilterClick look it
  // up.
  const bool refused =
      FRefusal.Take(EmptyCellRefusal(data, varix, s, varix, s + FFT1->SpectrumSize() - 1), varix);
  BButApplyFilter->setEnabled(!refused);
  SBDetails->setEnabled(!refused);
  if (refused) return ClearForRefusal();
  // Painting is held back until the chart has its data and range, so no half-drawn state appears.
  RCSignal->SetSuppressPaint(true);
  RCSignal->ClearGraf();
  RCSignal->SetCaption(data.ColName(varix));
  RCSignal->SetChartColor(SignalRGB(244, 232, 232));
  RCSignal->SetDataColor(SignalRGB(196, 63, 60));
  TDoubleArray signal;
  // Loads the segment into FFT1 and also returns its values in signal, which the chart draws.
  LoadSegment(*FFT1, data, varix, s, &signal);
  DrawValues(*RCSignal, s, signal);
  RCSignal->AutoRange(1, AutoMargin);
  RCSignal->SetSuppressPaint(false);
  // Must come before the crosshair step, which reads the spectrum, the RMS value and the filtered
  // signal from FFT1.
  FFT1->Transform();
  RCFFTCrossHairMove();
}

void TFrmFFT::ClearForRefusal() {
  for (TDEridi *c : {RCSignal, RCFFT, RCFiltered}) {
    c->ClearGraf();
    c->SetCaption(CurrentDataTable().ColName(varix));
    c->ShowGraf();
  }
  // The filtered rows of the previous segment must not outlive it, or they could be stored as if
  // they belonged to the refused one.
  FilteredData.clear();
  NLabRMS->SetValue(0);
}

void TFrmFFT::RCFFTCrossHairMove() {
  // Before the first show or after a refusal there is no transform that fits the current segment,
  // yet a crosshair can still be dragged.
  if (!FShown || !FRefusal.Text().isEmpty()) return;
  const int N = FFT1->SpectrumSize();
  // The band comes in two forms: A and B are bin numbers, used for colouring and RMS, while Left
  // and Right are frequencies, used for the stripe and the read-outs.
  const TSpectralBand band =
      BandOfCrossHairs(*FFT1, RCFFT->CrossHairPosX(1), RCFFT->CrossHairPosX(2));
  // The stripe keeps the colour it already has; only its limits change.
  SetBackgroundStripe(*RCFFT, bamVStripe, RCFFT->BackGroundImg().AreaColor(), band.Left,
                      band.Right);
  NLabLeft->SetValue(band.Left);
  NLabRight->SetValue(band.Right);
  NLabRMS->SetValue(FFT1->RMS(band.A, band.B));
  int kind = 0;
  for (int i = 0; i < 7; ++i)
    if (RGSpecType[i]->isChecked()) kind = i;
  const TDataTable &data = CurrentDataTable();
  RCFFT->SetSuppressPaint(true);
  RCFFT->ClearGraf();
  RCFFT->SetCaption(data.ColName(varix));
  RCFFT->SetChartColor(SignalRGB(237, 237, 237));
  RCFFT->MoveTo(0.0, 0.0);
  // Bins 0 to N / 2 are drawn at k / N. For N = 256 these are 129 values, the last at 128 / 256 =
  // 0.5.
  for (int k = 0; k <= N / 2; ++k) {
    const double v = SpectrumValue(*FFT1, static_cast<TSpectrumKind>(kind), k);
    // Both end bins belong to the band. The colour is set before drawing, so in the connected
    // curve the piece that leads to bin k takes the colour of bin k.
    RCFFT->SetDataColor(k >= band.A && k <= band.B ? BandColor : clSignalSilver);
    if (CBoxSpecLines->isChecked())
      RCFFT->Line(double(k) / N, 0.0, double(k) / N, v);
    else
      RCFFT->DrawTo(double(k) / N, v);
  }
  // With Autorange off the y axis is left alone, so that a zoomed view survives the dragging of a
  // crosshair.
  if (CBoxAutorange->isChecked()) AdjustSpectrumRange();
  RCFFT->SetSuppressPaint(false);

  const TDoubleArray y = BandFilteredSignal(*FFT1, band);
  const int s = SegmentStart();
  RCFiltered->SetSuppressPaint(true);
  RCFiltered->ClearGraf();
  RCFiltered->SetCaption(data.ColName(varix));
  RCFiltered->SetChartColor(SignalRGB(244, 232, 232));
  RCFiltered->SetDataColor(BandColor);
  DrawValues(*RCFiltered, s, y);
  // Kept for BButApplyFilterClick, which stores these rows without filtering again.
  FilteredData = FilteredRows(y, s, data.NrOfRows());
  RCFiltered->AutoRange(1, AutoMargin);
  // AutoRange has just found the y limits; they are kept, while the x limits are taken from the
  // signal chart so that equal rows stand below each other.
  RCFiltered->SetRange(1, RCSignal->Scale1X()->RangeLow(), RCFiltered->Scale1Y()->RangeLow(),
                       RCSignal->Scale1X()->RangeHigh(), RCFiltered->Scale1Y()->RangeHigh());
  RCFiltered->SetSuppressPaint(false);
}

void TFrmFFT::AdjustSpectrumRange() {
  // A disabled box counts as unchecked, since the kinds that disable it cannot be shown on a log
  // axis.
  const bool log = CBoxLogY->isEnabled() && CBoxLogY->isChecked();
  try {
    if (!log) {
      RCFFT->Scale1Y()->SetLogarithmic(false);
      RCFFT->AutoRangeYOnly(1, AutoMargin);
      return;
    }
    const bool magnitude = RGSpecType[skMagnitude]->isChecked();
    const double mx = magnitude ? FFT1->MagniMax() : FFT1->PowerMax();
    // A spectrum of zeros has no positive maximum to build a log range from, so the axis stays as
    // it is.
    if (mx <= 0) return;
    // The lower limit lies four decades below the maximum for magnitude and six for power: a
    // maximum of 200 gives 0.02 for magnitude and 0.0002 for power. This positive range goes in
    // before the log switch, because the linear range may reach zero or below.
    RCFFT->SetRange(1, RCFFT->Scale1X()->RangeLow(), mx / (magnitude ? 1e4 : 1e6),
                    RCFFT->Scale1X()->RangeHigh(), mx);
    RCFFT->Scale1Y()->SetLogarithmic(true);
  } catch (const EQKTError &) {
    // If the chart throws while its range or scale is being changed, the axis falls back to linear
    // instead of passing the error on.
    RCFFT->Scale1Y()->SetLogarithmic(false);
  }
}

void TFrmFFT::ShowSpectrumTable() {
  FFT1->SetSpectrumSize(CBoxSpecSize->currentData().toInt());
  const int s = SegmentStart();
  // The table makes its own check of the segment, over the same rows as CalcSpectrum, and ends
  // before the report window is touched if a cell is empty.
  if (RefuseEmptyCells(CurrentDataTable(), varix, s, varix, s + FFT1->SpectrumSize() - 1)) return;
  TFrmProtoc *report = FrmProtoc();
  if (!report) return;
  report->Init(QString());
  report->SetHelpTopicID(QStringLiteral("fft"));
  report->SButDistCalc->setVisible(false);
  // The segment is loaded and transformed afresh, in this order, so the listed values come from
  // the data as they are now and not from an earlier drawing.
  LoadSegment(*FFT1, CurrentDataTable(), varix, s);
  FFT1->Transform();
  report->Lines() << SpectrumTableLines(*FFT1);
  report->ShowTextOnly();
}

void TFrmFFT::BButApplyFilterClick() {
  // The text of the refusal is shown as the reason. The cast to void lets the result of the
  // message box be dropped in a return statement.
  if (!FRefusal.Text().isEmpty()) return (void)MsgDialog(FRefusal.Text(), mtError, {mbOK}, 0);
  QApplication::setOverrideCursor(Qt::WaitCursor);
  int mode = 0;
  for (int i = 0; i < 3; ++i)
    if (RGWriteMode[i]->isChecked()) mode = i;
  TDataTable &data = CurrentDataTable();
  if (mode == 2) {
    // The normal cursor is restored before the user is asked for a clipboard slot; on this path
    // nothing else restores it.
    QApplication::restoreOverrideCursor();
    TNTabEd *slot = AskClipboardSlot(QStringLiteral("filtered columns"));
    // Without a slot nothing is stored.
    if (!slot) return;
    StoreFilteredSignal(FilteredData, 2, varix, SegmentStart(), FFT1->SpectrumSize(), data,
                        slot->Data);
    slot->setVisible(true);
    // The clipboard mode ends here; the reset of PCAValid and the broadcast below belong to the
    // modes that write into the data matrix.
    return;
  }
  StoreFilteredSignal(FilteredData, mode, varix, SegmentStart(), FFT1->SpectrumSize(), data,
                      nullptr);
  QApplication::restoreOverrideCursor();
  // The matrix has new values, so results of a PCA made from the old ones no longer hold.
  PCAValid = false;
  BroadcastToForms(this, bcValues | bcHeadings, 0);
}

void TFrmFFT::BroadcastReceived(int ChangeBits, int NewData) {
  // NewData of 1 closes the window before the change bits are looked at, so no spectrum is
  // calculated for a window about to go.
  if (NewData == 1) return CloseFramedWindow(this);
  if (ChangeBits & (bcValues | bcHeadings)) CalcSpectrum();
}
