// TMeter, the analogue gauge: one or two needles on a circular linear or logarithmic scale with
// ticks, labels, a coloured scale band, limit lamps, caption, rims, anchor and frame.
#pragma once

#include "controls/drawing/controlprops.h"
#include "controls/metergeometry.h"
#include "foundation/basetypes.h"

#include <QFont>
#include <QImage>
#include <QWidget>

#include <functional>

// Holds the state of an analogue gauge and hands it to a set of const painting methods. Simple
// properties go straight through StoreAndUpdate, while those with wider effects, such as limits
// and layout, have bodies of their own. FScale is shared by the painting code, the limit
// properties and the conversions between pixels and values, so they agree on centre, radius and
// range. The two needles keep their looks in TNeedleLayout objects, which report changes through a
// callback. paintEvent shows the image that RenderImage builds.
class QPainter;

// One needle's shape and colours; every change calls OnChange.
class TNeedleLayout {
 public:
  TColor ColorBody() const { return FColorFill; }
  void SetColorBody(TColor v) { Store(FColorFill, v); }
  TColor ColorOutline() const { return FColorLine; }
  void SetColorOutline(TColor v) { Store(FColorLine, v); }
  int HeadSize() const { return FSize1; }
  void SetHeadSize(int v) { Store(FSize1, v); }
  int Thickness() const { return FThickness; }
  void SetThickness(int v) { Store(FThickness, v); }
  int PercentNeedleLength() const { return FPctNeedleLeng; }
  // A percentage of the scale radius less four pixels, so 100 ends just short of the scale line: a
  // radius of 84 gives 80 pixels, and 50 percent of it gives 40.
  void SetPercentNeedleLength(int v) { Store(FPctNeedleLeng, std::clamp(v, 0, 100)); }
  int HeadAngle() const { return FAngle1; }
  // The full opening angle at the tip in degrees; PaintNeedle turns half of it to either side of
  // the shaft.
  void SetHeadAngle(int v) { Store(FAngle1, std::clamp(v, 0, 180)); }
  // Distance from the tip back to where the shaft meets the head. With head size 10 and angle 60
  // the barbs end 8.7 pixels behind the tip, so a smaller value gives a swept-back arrow and a
  // larger one a kite.
  int HeadMidLeng() const { return FBackShift1; }
  void SetHeadMidLeng(int v) { Store(FBackShift1, v); }
  // The shadow is shifted by the negated offsets, so positive values put it to the left and above;
  // with both at 0 no shadow is drawn.
  int ShadowDx() const { return FShadowDx; }
  void SetShadowDx(int v) { Store(FShadowDx, v); }
  int ShadowDy() const { return FShadowDy; }
  void SetShadowDy(int v) { Store(FShadowDy, v); }
  TColor ShadowColor() const { return FShadowColor; }
  void SetShadowColor(TColor v) { Store(FShadowColor, v); }
  bool Visible() const { return FVisible; }
  void SetVisible(bool v) { Store(FVisible, v); }
  // Copies the settings, not OnChange.
  void Assign(const TNeedleLayout &Source);

  // Called once the field holds the new value, so a handler may read it back. Plain assignment of
  // a TNeedleLayout would overwrite this callback too, so settings have to be taken over through
  // Assign.
  std::function<void()> OnChange;

 private:
  // An equal value returns early, which also ends the recursion if a handler sets the same value
  // again.
  template <class T>
  void Store(T &field, const T &value) {
    if (field == value) return;
    field = value;
    if (OnChange) OnChange();
  }
  TColor FColorFill = 0, FColorLine = 0;
  int FSize1 = 0, FThickness = 0, FPctNeedleLeng = 0, FAngle1 = 0, FBackShift1 = 0;
  int FShadowDx = 0, FShadowDy = 0;
  TColor FShadowColor = 0;
  bool FVisible = false;
};

using TmtBeforeDrawScaleLabelEvent = std::function<void(
    QObject *Sender, QPainter &Canvas, QString &CurrentTickLabel, int ChartX, int ChartY)>;
using TMeterRenderedEvent = std::function<void(QObject *Sender, QPainter &Canvas)>;
using TMouseMoveInMeterEvent = std::function<void(QObject *Sender, bool WithinRange,
                                                  Qt::KeyboardModifiers Shift, double MeterValue)>;
using TBeforeDrawNeedleEvent =
    std::function<void(QObject *Sender, QPainter &Canvas, bool &NeedleDrawn)>;
using TMeterNotifyEvent = std::function<void(QObject *Sender)>;

// Events are std::function members, so each holds one handler and a new assignment replaces the
// old. Handlers that get a QPainter run in the middle of RenderImage and draw into the unfinished
// picture.
class TMeter : public QWidget {
  Q_OBJECT

 public:
  explicit TMeter(QWidget *owner = nullptr);

  double Value() const { return FValue; }
  void SetValue(double v);
  double ValueSec() const { return FValue2; }
  void SetValueSec(double v);
  double MeterMinValue() const { return FScale.Min; }
  void SetMeterMinValue(double v);
  double MeterMaxValue() const { return FScale.Max; }
  void SetMeterMaxValue(double v);
  double ThresholdLow() const { return FLowThreshold; }
  void SetThresholdLow(double v);
  double ThresholdHigh() const { return FHighThreshold; }
  void SetThresholdHigh(double v);
  bool Logarithmic() const { return FScale.Logarithmic; }
  void SetLogarithmic(bool v);
  TMeterLayout MeterLayout() const { return FMeterLayout; }
  void SetMeterLayout(TMeterLayout v);
  int MeterNrTicks() const { return FNrTicks; }
  void SetMeterNrTicks(int v) { StoreAndUpdate(this, FNrTicks, std::clamp(v, 2, 21)); }
  // Also affects where labels sit: PaintScale formats the upper limit with this setting and moves
  // the labels inwards by half that width.
  int MeterDecPlaces() const { return FDecPlaces; }
  void SetMeterDecPlaces(int v) { StoreAndUpdate(this, FDecPlaces, std::clamp(v, 0, 4)); }
  bool MeterShortTicks() const { return FShortTicks; }
  void SetMeterShortTicks(bool v) { StoreAndUpdate(this, FShortTicks, v); }
  bool MeterScaleLine() const { return FScaleLine; }
  void SetMeterScaleLine(bool v) { StoreAndUpdate(this, FScaleLine, v); }
  bool ScaleVisible() const { return FScaleVis; }
  void SetScaleVisible(bool v) { StoreAndUpdate(this, FScaleVis, v); }
  bool ScaleBkVisible() const { return FScaleBkVis; }
  void SetScaleBkVisible(bool v) { StoreAndUpdate(this, FScaleBkVis, v); }
  // Percentage of the radius that the coloured band reaches inwards: at radius 80 a width of 25
  // puts the inner edge at 60.
  double ScaleBkWidth() const { return FScaleBakWidth; }
  void SetScaleBkWidth(double v) {
    StoreAndUpdate(this, FScaleBakWidth, std::clamp(v, 0.0, 100.0));
  }
  TColor ColorScale() const { return FColorScale; }
  void SetColorScale(TColor v) { StoreAndUpdate(this, FColorScale, v); }
  TColor ColorSclBkLow() const { return FColorBakGLow; }
  void SetColorSclBkLow(TColor v) { StoreAndUpdate(this, FColorBakGLow, v); }
  TColor ColorSclBkNorm() const { return FColorBakGNorm; }
  void SetColorSclBkNorm(TColor v) { StoreAndUpdate(this, FColorBakGNorm, v); }
  TColor ColorSclBkHigh() const { return FColorBakGHigh; }
  void SetColorSclBkHigh(TColor v) { StoreAndUpdate(this, FColorBakGHigh, v); }
  // Besides the plain background this colour fills the disc inside the scale band and draws the
  // fsSimple frame.
  TColor ColorBakG() const { return FColorBakG; }
  void SetColorBakG(TColor v) { StoreAndUpdate(this, FColorBakG, v); }
  TColor ColorCover() const { return FColorCover; }
  void SetColorCover(TColor v) { StoreAndUpdate(this, FColorCover, v); }
  TColorScheme ColorScheme() const { return FColorScheme; }
  void SetColorScheme(TColorScheme v);
  TFrameStyle FrameStyle() const { return FFrameStyle; }
  void SetFrameStyle(TFrameStyle v) { StoreAndUpdate(this, FFrameStyle, v); }
  // The geometry follows at the next resize or layout change.
  int RimTop() const { return FTRim; }
  void SetRimTop(int v) { StoreAndUpdate(this, FTRim, v); }
  int RimSide() const { return FSRim; }
  void SetRimSide(int v) { StoreAndUpdate(this, FSRim, v); }
  int RimBottom() const { return FBRim; }
  void SetRimBottom(int v) { StoreAndUpdate(this, FBRim, v); }
  const QString &Caption() const { return FCaption; }
  void SetCaption(const QString &v) { StoreAndUpdate(this, FCaption, v); }
  const QFont &FontCaption() const { return FFontCaption; }
  void SetFontCaption(const QFont &v) { StoreAndUpdate(this, FFontCaption, v); }
  // A radius in pixels, not a width: 24 gives a disc 48 across.
  int AnchorSize() const { return FSizeAnchor; }
  void SetAnchorSize(int v) { StoreAndUpdate(this, FSizeAnchor, v); }
  bool AnchorCovered() const { return FAnchorCovrd; }
  void SetAnchorCovered(bool v) { StoreAndUpdate(this, FAnchorCovrd, v); }
  // A name of a missing or unreadable file is cleared.
  const QString &AnchorImage() const { return FACoverFName; }
  void SetAnchorImage(const QString &v);
  const QString &BackGroundImg() const { return FBakGndFName; }
  void SetBackGroundImg(const QString &v);
  TBkgFill BkgndFillMode() const { return FBGFillMode; }
  void SetBkgndFillMode(TBkgFill v) { StoreAndUpdate(this, FBGFillMode, v); }
  bool LimWatchHighOn() const { return FLimWatHighOn; }
  void SetLimWatchHighOn(bool v) { StoreAndUpdate(this, FLimWatHighOn, v); }
  bool LimWatchLowOn() const { return FLimWatLowOn; }
  void SetLimWatchLowOn(bool v) { StoreAndUpdate(this, FLimWatLowOn, v); }
  TColor LimWatchActColor() const { return FLimWatActCol; }
  void SetLimWatchActColor(TColor v) { StoreAndUpdate(this, FLimWatActCol, v); }
  TColor LimWatchPsvColor() const { return FLimWatPsvCol; }
  void SetLimWatchPsvColor(TColor v) { StoreAndUpdate(this, FLimWatPsvCol, v); }
  TNeedleLayout &NeedleLayout() { return FNeedleLayout; }
  void SetNeedleLayout(const TNeedleLayout &v) { FNeedleLayout.Assign(v); }
  TNeedleLayout &NeedleLayoutSec() { return FNeedle2Layout; }
  void SetNeedleLayoutSec(const TNeedleLayout &v) { FNeedle2Layout.Assign(v); }

  bool Overflow() const { return FOFL; }
  bool Underflow() const { return FUFL; }
  double ScaleRadius() const { return FScale.Radius; }
  int OriginX() const { return FScale.CenterX; }
  int OriginY() const { return FScale.CenterY; }
  const TMeterScale &Scale() const { return FScale; }

  double CalcNeedleAngle(double value) const { return FScale.NeedleAngle(value); }
  void ConvertToPixelCoords(double value, double pctradius, int &X, int &Y) const;
  bool ConvertPixelToValue(int XPos, int YPos, double &MeterValue) const {
    return FScale.ValueAt(XPos, YPos, MeterValue);
  }

  // The values of the long ticks and whether each gets a label, and the short ticks.
  void ScaleTicks(std::vector<std::pair<double, bool>> &Long, std::vector<double> &Short) const;
  QImage RenderImage(qreal dpr) const;

  // A handler that sets NeedleDrawn to true takes over both needles; PaintNeedle is then skipped.
  TBeforeDrawNeedleEvent OnBeforeDrawNeedle;
  // ChartX and ChartY give the top left corner of the label. Changing CurrentTickLabel changes
  // what is drawn, and an empty text leaves the tick without a label.
  TmtBeforeDrawScaleLabelEvent OnBeforeDrawScaleLabel;
  // Fires when needles, rims, anchor and lamps are in place but before the frame, which overpaints
  // whatever a handler draws along the outermost pixels.
  TMeterRenderedEvent OnMeterRendered;
  TMouseMoveInMeterEvent OnMouseMoveInMeter;
  TMeterNotifyEvent OnNormalRange, OnOverFlow, OnUnderFlow;

 protected:
  void paintEvent(QPaintEvent *event) override;
  void resizeEvent(QResizeEvent *event) override;
  void mouseMoveEvent(QMouseEvent *event) override;

 private:
  void StoreValue(double &field, double v, const TNeedleLayout &layout);
  // RenderImage calls these in painting order. They may leave pen, brush or font changed, so
  // whatever follows one of them has to set its own.
  void PaintBackground(QPainter &p) const;
  void PaintScaleBand(QPainter &p) const;
  void PaintScale(QPainter &p) const;
  void PaintNeedle(QPainter &p, double value, const TNeedleLayout &layout) const;
  void PaintAnchor(QPainter &p) const;
  void PaintLamp(QPainter &p, int L, int T, bool on) const;
  void PaintFrame(QPainter &p) const;

  bool FAnchorCovrd = true;
  // PaintAnchor reads AuxACMaskBmp at the coordinates of AuxACBmp, so the two have to match in
  // size; a mask pixel with alpha 0 makes the picture transparent there.
  QImage AuxBGBmp, AuxACBmp, AuxACMaskBmp;
  // The painting code tests these names, not the images, to decide whether there is a picture, so
  // a name should be set just when its image is loaded.
  QString FBakGndFName, FACoverFName;
  TBkgFill FBGFillMode = bfSimple;
  bool FScaleVis = true;
  int FSizeAnchor = 24;
  bool FLimWatHighOn = true, FLimWatLowOn = true;
  TColor FLimWatActCol, FLimWatPsvCol;
  bool FOFL = false, FUFL = false;
  TColor FColorScale;
  QString FCaption;
  TFrameStyle FFrameStyle = fsRaised;
  int FDecPlaces = 1, FNrTicks = 3;
  int FBRim = 10, FSRim = 10, FTRim = 8;
  bool FShortTicks = true, FScaleLine = true;
  TColor FColorBakG, FColorCover, FColGrayLine, FColWhiteLine;
  TColorScheme FColorScheme = csBWG;
  TColor FColorBakGLow, FColorBakGNorm, FColorBakGHigh;
  QFont FFontCaption;
  double FScaleBakWidth = 0;
  bool FScaleBkVis = false;
  // PaintScaleBand relies on Min, low threshold, high threshold and Max being in rising order.
  double FLowThreshold = 0, FHighThreshold = 1;
  TNeedleLayout FNeedleLayout, FNeedle2Layout;
  TMeterLayout FMeterLayout = mlCirc90;
  // ComputeMeterGeometry fills in sweep, centre and radius and leaves the limits and Logarithmic
  // alone, so computing a new layout keeps the range.
  TMeterScale FScale;
  double FValue = 0, FValue2 = 0;
};
