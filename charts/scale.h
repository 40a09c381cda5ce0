// The axis scale: one axis with base line, ticks, tick labels and caption, its value-to-pixel
// mapping and its drag zoom and pan. It paints into its own image or onto a host's painter (the
// charts draw their axes this way); the window that shows a scale of its own is TScaleControl.
#pragma once

#include "charts/paintedpanel.h"
#include "foundation/basetypes.h"
#include "foundation/chartlabels.h"

#include <QFontMetrics>
#include <QImage>
#include <QObject>
#include <QRect>
#include <QString>

#include <functional>
#include <vector>

class QPainter;

enum TScaleUnitAnchor : int { uaSclTopLft = 0, uaSclCenter = 1, uaSclBotRgt = 2 };

class TScale;
using TScaleTickDrawnEvent =
    std::function<void(QObject *Sender, QPainter &Canvas, TScaleType ScaleType,
                       double CurrentTickPos, int ChartX, int ChartY)>;
using TBeforeTickLabelEvent = std::function<void(QObject *Sender, TScaleType ScaleType,
                                                 double CurrentTickPos, QString &TickLabel)>;
using TScaleRenderedEvent = std::function<void(QObject *Sender, QPainter &Canvas)>;

// The date and time label settings of a new axis: tfHHMMSS, '-', ':', ylYYYY, month names,
// dtOnePerDay, doDDMMYY. Fires the object's OnChange for each setting that changes.
void ResetScaleDateFormat(TDTLabel &DateFormat);

// Places of the tick list recorded at each paint.
inline constexpr int ScaleTickListSize = 250;
// Pixels between a vertical scale's axis and its tick labels.
inline constexpr int VertTickLabelGap = 8;

class TScale : public TPaintedPanel {
 public:
  // 400 x 400 pixels, all defaults; painting stays suppressed until a window shows the scale
  // (TScaleControl) or a host paints it with ForcePaint.
  explicit TScale(QObject *owner = nullptr);

  // Restores every default; font, size and position stay.
  void ResetComp();
  // Copies the settings of another scale (not the font, mouse action, OnZoomPan, foreign
  // painter, size or drag state) and redraws.
  void Assign(const TScale &Source);
  void AssignTo(TScale &Dest) const { Dest.Assign(*this); }
  // End of loading: the mapping is computed and the logarithmic range check comes into force.
  void BeginLoading() { FLoading = true; }
  void Loaded();

  // Geometry of the control. SetBounds recomputes the mapping and redraws.
  void SetBounds(int ALeft, int ATop, int AWidth, int AHeight);
  int Left() const { return FLeft; }
  int Top() const { return FTop; }
  // The colour of the labels and the caption (QFont carries none); black by default.
  TColor FontColor() const { return FFontColor; }
  void SetFontColor(TColor value);

  // Value to pixel along the axis, rounded halves to even and limited to +-2147483647.
  int ConvertToPixelCoords(double Value) const;
  // Pixel to value; a degenerate mapping (k = 0) gives +-infinity or NaN.
  double ConvertPixelToScale(int PixelCoord) const;
  // Forwards the mapping pixel = k * value + d (k * ln(value) + d when logarithmic).
  double TransformK() const { return FTransf_k; }
  double TransformD() const { return FTransf_d; }

  // Draws onto Canvas at (x, y) from now on instead of the own image; nullptr returns to the own
  // image. Nothing is redrawn. The painter must stay valid while it is set.
  void UseForeignCanvas(QPainter *ForeignCv, int x, int y);
  QPainter *ForeignCanvas() const { return FForeignCv; }
  // The own image (Width x Height) as last painted.
  const QImage &Image() const { return FImage; }
  // Redraws once even while SuppressPaint is set.
  void ForcePaint();
  // Redraws; the change handler of the date format.
  void Changed(QObject *Sender);
  // Paints the whole scale on its target now (nothing when invisible, loading or suppressed).
  void Paint();

  // Tick ix (1-based) of the last paint; 0 outside 1..NumTicks.
  double GetTickPos(int ix) const;
  int NumTicks() const { return FTickCount; }
  // Where the tick labels of the last paint lay, in the painter's pixels, in drawing order.
  const std::vector<QRect> &TickLabelRects() const { return FTickLabelRects; }
  double Center() const { return (FRangeLow + FRangeHigh) / 2; }

  void SetRange(double LowVal, double HighVal);
  double RangeLow() const { return FRangeLow; }
  void SetRangeLow(double value);
  double RangeHigh() const { return FRangeHigh; }
  void SetRangeHigh(double value);
  void SetMarginTop(int value);
  void SetMarginBottom(int value);
  void SetMarginLeft(int value);
  void SetMarginRight(int value);
  TScaleType ScaleType() const { return FScaleType; }
  void SetScaleType(TScaleType value);
  int DecPlaces() const { return FDecPlaces; }
  void SetDecPlaces(int value);
  int MinTicks() const { return FNumTicks; }
  void SetMinTicks(int value);
  bool Logarithmic() const { return FAxLog; }
  void SetLogarithmic(bool value);
  TFigType LabelType() const { return FLabelType; }
  void SetLabelType(TFigType value);
  const TDTLabel &DateFormat() const { return FDTFormat; }
  TDTLabel &DateFormat() { return FDTFormat; }
  void SetDateFormat(const TDTLabel &value);
  bool ShortTicks() const { return FShortTicks; }
  void SetShortTicks(bool value);
  TColor ColorBackGnd() const { return FColorBG; }
  void SetColorBackGnd(TColor value);
  TColor ColorScale() const { return FColorFG; }
  void SetColorScale(TColor value);
  bool IsHelperComponent() const { return FIsHelper; }
  void SetIsHelperComponent(bool value);
  const QString &Caption() const { return FUnitLabel; }
  void SetCaption(const QString &value);
  const QString &UserTickText() const { return FUserTicktext; }
  void SetUserTickText(const QString &value);
  const QString &ScaleInscript() const { return FScaleInscript; }
  void SetScaleInscript(const QString &value);
  bool ShowBaseLine() const { return FDrawBaseLine; }
  void SetShowBaseLine(bool value);
  bool Transparent() const { return FTransparent; }
  void SetTransparent(bool value);
  int CaptionPosX() const { return FLblPosX; }
  void SetCaptionPosX(int value);
  int CaptionPosY() const { return FLblPosY; }
  void SetCaptionPosY(int value);
  TAlignment CaptionAlignment() const { return FLblAlign; }
  void SetCaptionAlignment(TAlignment value);
  TScaleUnitAnchor CaptionAnchor() const { return FLblAnchor; }
  void SetCaptionAnchor(TScaleUnitAnchor value);
  // Where the caption lies in the scale's own pixels, its text measured by Metrics; empty
  // without a caption.
  QRect CaptionRect(const QFontMetrics &Metrics) const;
  int ForeignCanvasPosX() const { return FForCvPosX; }
  void SetForeignCanvasPosX(int value);
  int ForeignCanvasPosY() const { return FForCvPosY; }
  void SetForeignCanvasPosY(int value);

  // Mouse handling of the window: a drag with the left button held pans or zooms.
  void MouseMove(bool LeftButtonDown, int X, int Y);
  void MouseUp();
  // maPan and maZoom exchange places; other actions stay.
  void DblClick();

  TScaleTickDrawnEvent OnScaleTickDrawn;
  TBeforeTickLabelEvent OnBeforeTickLabel;
  TZoomPanEvent OnZoomPan;
  TScaleRenderedEvent OnBeforeScaleRendered;
  TScaleRenderedEvent OnAfterScaleRendered;

 private:
  friend class TScalePainter;

  void Repaint() override { RefreshScale(); }
  bool Horizontal() const { return FScaleType == sctXB || FScaleType == sctXT; }
  // The caption's place with the axis at AxisPos across it.
  QRect CaptionRectAt(const QFontMetrics &Metrics, int AxisPos) const;
  void CalcScaleTransform();
  void RefreshScale();
  void RecordTick(double pos);

  TColor FColorFG = 0;
  TColor FColorBG = 0;
  bool FAxLog = false;
  double FTransf_k = 1;
  double FTransf_d = 0;
  double FRangeHigh = 100;
  double FRangeLow = 0;
  bool FShortTicks = true;
  int FTickCount = 0;
  int FNumTicks = 3;
  int FDecPlaces = -2;
  bool FNotYetLoaded = true;
  bool FLoading = false;
  bool FDrawBaseLine = true;
  bool FTransparent = false;
  TFigType FLabelType = ftNum;
  TDTLabel FDTFormat;
  bool FIsHelper = false;
  int FLblPosX = 4;
  int FLblPosY = 4;
  TAlignment FLblAlign = taCenter;
  TScaleUnitAnchor FLblAnchor = uaSclTopLft;
  int FMAnchorX = 0;
  int FMAnchorY = 0;
  double FMAnchorWorldLow = 0;
  double FMAnchorWorldHigh = 0;
  bool FLButtonWasDown = false;
  QString FUserTicktext;
  QString FScaleInscript;
  TDoubleArray FScaleTickPos;
  std::vector<QRect> FTickLabelRects;
  QString FUnitLabel;
  QPainter *FForeignCv = nullptr;
  int FForCvPosX = 0;
  int FForCvPosY = 0;
  TScaleType FScaleType = sctXB;

  int FLeft = 0;
  int FTop = 0;
  TColor FFontColor = 0;
  QImage FImage;
};
