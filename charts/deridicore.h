// The core of the 2D chart without a window: the data and annotation lists with their adders,
// the drawing state, 16 layers with their axis scales and property objects, joint layers, the
// background description, the world-to-pixel mapping, the range core and the zoom history.
// TCustomDEridi puts a window around it; the painting steps are virtual hooks it fills.
#pragma once

#include "charts/bakgndimg.h"
#include "charts/chartitems.h"
#include "charts/chartlayout.h"
#include "charts/jointlayers.h"
#include "charts/pixelmap.h"
#include "charts/scale.h"
#include "charts/scaleprops.h"
#include "foundation/basetypes.h"
#include "foundation/chartlabels.h"
#include "foundation/fontstyles.h"

#include <QFont>
#include <QImage>
#include <QRect>
#include <QString>

#include <functional>

#include <algorithm>
#include <array>
#include <memory>
#include <set>
#include <vector>

enum TTextBkg : int { tbClear = 0, tbSolid = 1 };
// The mouse cursor a gesture asks for: the platform's default or cross, or one of the chart's four
// (hand, zoom window, zoom drag, zoom window keeping orientation).
enum TChartCursor : int {
  ccDefault = -1,
  ccCross = 0,
  ccHand = 1,
  ccZoomWindow = 2,
  ccZoomDrag = 3,
  ccZoomWindowPos = 4
};

using TMouseMoveInChartEvent =
    std::function<void(QObject *Sender, bool InChart, Qt::KeyboardModifiers Shift,
                       double rMousePosX, double rMousePosY)>;
using TChartRectEvent =
    std::function<void(QObject *Sender, int Layer, double LoX, double LoY, double HiX, double HiY)>;
using TBeforeCrossHairMoveEvent =
    std::function<void(QObject *Sender, int WhichCrossHair, int dx, int dy, bool &AllowMove)>;
using TCrossHairMoveEvent = std::function<void(QObject *Sender, int WhichCrossHair)>;
using TTextLabelMoveEvent = std::function<void(QObject *Sender, int WhichTextLabel)>;
// Sender, Canvas, Top, Left: Top and Left are subtracted from control pixels to draw on Canvas.
using TRenderEvent = std::function<void(QObject *Sender, QPainter &Canvas, int Top, int Left)>;
using TBeforeRenderCItemEvent =
    std::function<void(QObject *Sender, TrcChartItem &ChartItem, int Index, bool IsAnnotation)>;
using TBeforeRenderTextEvent =
    std::function<void(QObject *Sender, QString &Text, int Index, bool IsAnnotation)>;
using TChartMouseEvent = std::function<void(QObject *Sender, Qt::MouseButton Button,
                                            Qt::KeyboardModifiers Shift, int X, int Y)>;
inline constexpr int NrOfItemClasses = 256;
inline constexpr int ZoomStackDepth = 16;
inline constexpr int MaxMTracePoints = 5000;

// Copies Source's settings into Dest, which keeps its own change handler.
template <class T>
void AssignKeepingHandler(T &Dest, const T &Source) {
  const auto handler = Dest.OnChange;
  Dest.Assign(Source);
  Dest.OnChange = handler;
}

class QPainter;
class QPrinter;

// Where a chart's titles lie on a canvas, in the chart's pixels: the chart caption as drawn,
// trimmed so that it keeps clear of the scale captions and inside the chart, and the captions of
// the visible scales.
struct TChartTitles {
  QString Caption;
  QRect CaptionRect;  // empty when there is no caption or no room for one
  std::vector<QRect> ScaleCaptions;
};

class TDEridiCore {
 public:
  TDEridiCore();
  virtual ~TDEridiCore();
  TDEridiCore(const TDEridiCore &) = delete;
  TDEridiCore &operator=(const TDEridiCore &) = delete;

  // The defaults of the display list, drawing state, layers, scales and margins; empties both
  // lists and writes the first zoom-history entry.
  virtual void ResetComp();

  // --- size and plot area
  // Position of the control in its parent.
  virtual int Left() const { return FLeft; }
  virtual int Top() const { return FTop; }
  int Width() const { return FWidth; }
  int Height() const { return FHeight; }
  // At least LRim + RRim + ShadowWidth + 80 by TRim + BRim + ShadowWidth + 20; recentres the y
  // ranges when isometric, resizes the axis scales and recomputes the mapping.
  virtual void SetBounds(int ALeft, int ATop, int AWidth, int AHeight);
  // The left and right margins grow beyond the values set while the tick labels of a vertical
  // scale need more room (fitted at each paint of the frame) and return when they fit again.
  int MarginLeft() const { return FRcLRim; }
  void SetMarginLeft(int value);
  int MarginRight() const { return FRcRRim; }
  void SetMarginRight(int value);
  int MarginTop() const { return FRcTRim; }
  void SetMarginTop(int value);
  int MarginBottom() const { return FRcBRim; }
  void SetMarginBottom(int value);
  int ShadowWidth() const { return F3DRim; }
  void SetShadowWidth(int value);
  // One world unit as long on the y axis as on the x axis; switching it on recentres the y
  // ranges and pushes the zoom history.
  bool Isometric() const { return FIsometric; }
  void SetIsometric(bool value);

  // --- layers, scales and their property objects
  // The objects of layer sclix; outside 1..16 those of layer 1.
  TScalePropsHoriz *ScalePropsX(int sclix) const;
  TScalePropsVert *ScalePropsY(int sclix) const;
  // Copies Props into layer sclix's object; an index outside 1..16 is ignored.
  void SetScalePropsX(int sclix, const TScaleProps &Props);
  void SetScalePropsY(int sclix, const TScaleProps &Props);
  TScalePropsHoriz *Scale1X() const { return ScalePropsX(1); }
  TScalePropsHoriz *Scale2X() const { return ScalePropsX(2); }
  TScalePropsHoriz *Scale3X() const { return ScalePropsX(3); }
  TScalePropsHoriz *Scale4X() const { return ScalePropsX(4); }
  TScalePropsVert *Scale1Y() const { return ScalePropsY(1); }
  TScalePropsVert *Scale2Y() const { return ScalePropsY(2); }
  TScalePropsVert *Scale3Y() const { return ScalePropsY(3); }
  TScalePropsVert *Scale4Y() const { return ScalePropsY(4); }
  // Loading stored settings: until Loaded the mapping is not computed, so settings may pass
  // through states that could not be mapped.
  void BeginLoading() { FLoading = true; }
  // End of loading stored settings: the property objects reach their scales, their logarithmic
  // check comes into force and the mapping is computed (EQKTDEridiError for a logarithmic range
  // that is not positive).
  void Loaded();
  // The axis scales that draw layer L's axes (1..16, clamped).
  TScale &ScaleX(int L) const { return *FScalesX[ClampLayer(L) - 1]; }
  TScale &ScaleY(int L) const { return *FScalesY[ClampLayer(L) - 1]; }
  TJointLayers &JointLayers() const { return *FJointLayers; }
  TBakGndImg &BackGroundImg() const { return *FBackGroundImg; }
  // Copies a property object into its axis scale, deriving one margin from ScalePos.
  void ApplyScaleProps(TScale &Scale, const TScaleProps &Props) const;
  // Change handler of all property objects: applies them and takes their ranges as the layer
  // ranges.
  void ScalePropsChanged();
  // Zoom/pan handler of the axis scales.
  void ScaleZoomPanned() { ScalePropsChanged(); }

  // --- mapping
  // Recomputes the transform of all layers; nothing while loading. EQKTDEridiError "Logarithmic
  // axis must not be negative." for a logarithmic range with a bound <= 0 (the layers before it
  // are updated).
  virtual void CalcTransformParams();
  // World to control pixels; Layer clamped to 1..16.
  void R2M(int Layer, double xin, double yin, int &xout, int &yout) const;
  // The mapping R2M uses for Layer, as numbers.
  TLayerPixelMap PixelMap(int Layer) const;
  // Control pixels to world; Layer clamped to 1..16.
  void M2R(int Layer, int xin, int yin, double &xout, double &yout) const;
  void GetTransformParams(int Layer, double &kx, double &dx, double &ky, double &dy) const;
  int TickNumX() const { return ScaleX(FActiveLayer).NumTicks(); }
  int TickNumY() const { return ScaleY(FActiveLayer).NumTicks(); }
  // World position of tick ix (1-based) of the active layer's scales, counted from the low end.
  double GetTickPosX(int ix) const;
  double GetTickPosY(int ix) const;

  // --- range core
  // Stores a layer's range: confinement (with Confine), minimum range and logarithmic guard,
  // scale synchronisation, history push (with PushZoom, when a bound was written), transform.
  // True when a bound was written.
  bool ApplyLayerRange(int Layer, double xLo, double yLo, double xHi, double yHi, bool PushZoom,
                       bool Confine);
  // ApplyLayerRange with the joint-layer rule: controlled axes keep their master's range and the
  // layers this one controls follow; one history entry for all of them. True when a bound was
  // written.
  bool SetLayerRangeJoined(int Layer, double xLo, double yLo, double xHi, double yHi, bool PushZoom,
                           bool Confine);
  // Keeps mouse zooming and panning inside the rectangle; four zeros switch it off.
  void ConfineZoomRange(double xLo, double yLo, double xHi, double yHi);
  // Writes the current ranges of all layers into the next zoom-history entry.
  void PushZoomState();
  // Restores entry Index (-15..0, 0 the latest) on every layer whose entry is not empty.
  void ZoomHistory(int Index);
  void ClearZoomHistory();
  // Entry (1..16) of a layer's ring as stored; zeros outside.
  TRectDouble ZoomStack(int Layer, int Entry) const;
  TMouseActMode MouseAction() const { return FMouseAction; }
  void SetMouseAction(TMouseActMode value) { FMouseAction = value; }

  // --- ranges set by code, fitted to the data, equalised and recorded
  // Layer 0: all 16 layers. Degenerate ranges are widened, isometric charts recentred; pushes the
  // zoom history; repaints when AutoRedraw is on.
  void SetRange(int Layer, double xLo, double yLo, double xHi, double yHi);
  // Margin and MinRange in percent. Layer 0 fits every visible layer, confined and without a
  // history entry.
  void AutoRange(int Layer, double Margin, double MinRange = 0);
  void AutoRangeXOnly(int Layer, double Margin, double MinRange = 0);
  void AutoRangeYOnly(int Layer, double Margin, double MinRange = 0);
  // Every listed layer (1..16, others ignored) gets the union of the listed layers' ranges.
  void SetEqualRange(const std::set<int> &Layers);
  void SetEqualRangeXOnly(const std::set<int> &Layers);
  void SetEqualRangeYOnly(const std::set<int> &Layers);
  // Extent of the data items of Layer widened by Margin and then MinRange (percent) when the
  // layer has items; 0, 0, 0, 0 for an empty layer.
  void FindLayerExtent(int Layer, double Margin, double MinRange, double &xLo, double &yLo,
                       double &xHi, double &yHi) const;
  // Degenerate ranges, isometric correction, then SetLayerRangeJoined.
  bool SetLayerRange(int Layer, double xLo, double yLo, double xHi, double yHi, bool PushZoom,
                     bool Confine);
  // History entry StackIx (-15..0, 0 the latest push) of Layer (1..16); false and r untouched
  // outside.
  bool GetZoomStackEntry(int Layer, int StackIx, TRectDouble &r) const;
  // The visible scale under a control pixel: +n for y scale n, -n for x scale n, 0 for none.
  int DetectScale(int CoordX, int CoordY) const;

  // --- drawing on any painter (image, SVG, PDF, printer) in control pixels
  // The whole control drawn on Canvas at the control's size (BlackWhite: black items on white).
  void RenderChart(QPainter &Canvas, bool BlackWhite, bool IncludeCrossHairs = true);
  // The plot area alone: background, items and, when asked, the crosshairs.
  void RenderPlotOnly(QPainter &Canvas, bool BlackWhite, bool IncludeCrossHairs);

  // --- pictures. BlkWhite: white window and plot, black frame, scales and items for the
  // duration. After each, painting is on (SuppressPaint false). Files go through a temporary
  // file; EQKTFileSysError when one cannot be written, EQKTDEridiError when a printer fails.
  // The whole chart; nothing for a null ABitmap.
  void CopyToBitmap(QImage *ABitmap, bool BlkWhite, bool IncludeCrossHairs = false);
  // The plot area alone, at its size.
  void CopyToBitmapDAOnly(QImage *ABitmap, bool BlkWhite, bool IncludeCrossHairs = false);
  void CopyToClipboard(bool BlkWhite, bool IncludeCrossHairs = false);
  void CopyToClipboardDAOnly(bool BlkWhite, bool IncludeCrossHairs = false);
  // FName with its name cut at the first "." and ".bmp" appended.
  void CopyToBMP(const QString &FName, bool BlkWhite);
  // The chart as SVG beside its bitmap on the clipboard.
  void CopyToClipboardWMF(bool BlkWhite);
  // The chart as SVG: FName with its name cut at the first "." and ".svg" appended.
  void CopyToWMF(const QString &FName, bool BlkWhite);
  // The whole chart at Dpi (drawn at that resolution) as Format ("PNG", "JPEG", "BMP") to FName.
  void CopyToImageFile(const QString &FName, const char *Format, double Dpi, bool BlkWhite);
  // The whole chart as a one-page PDF of its physical screen size.
  void CopyToPDF(const QString &FName, bool BlkWhite);
  // A print job of its own on the system's default printer, or on Printer: the chart centred
  // across the page, half an inch from the top, ScaleF = 1 its physical screen size.
  void PrintIt(double ScaleF, bool BlkWhite);
  void PrintIt(QPrinter &Printer, double ScaleF, bool BlkWhite);
  // Draws the chart on the caller's open print job at device position (x, y) and advances x and
  // y by the printed width and height.
  void CopyToOpenPrinter(QPainter &Canvas, int &x, int &y, double ScaleF, bool BlkWhite);

  // Background, shadow, frame, caption and visible scales of the whole control.
  void RendedEridiFrame(QPainter &Canvas);
  // The titles as RendedEridiFrame draws them on Canvas at the chart's size.
  TChartTitles TitleLayout(QPainter &Canvas);
  // The plot background: colour, background image (loaded once per name) or area band.
  virtual void DrawDataBackground(QPainter &Canvas, int Left, int Top, int Width, int Height);
  // Grid (when KeepGrid is 0), data and annotation items, text labels and the plot frame, with
  // the plot's top-left corner at the offset.
  virtual void RenderData(QPainter &Canvas, int OffsetX, int OffsetY, bool BlackWhite,
                          int KeepGrid);
  void RenderDataToBitmap(QImage &Bitmap, int OffsetX, int OffsetY, bool BlackWhite, int KeepGrid);
  // The mouse trace onto a painter whose origin is control pixel (LRim - dx, TRim - dy).
  void DrawMouseTrace(int dx, int dy, QPainter &Canvas);
  // The crosshairs 4..1 onto a painter whose origin is control pixel (dx, dy).
  void DrawCrossHairs(int dx, int dy, QPainter &Canvas);

  TRenderEvent OnScalesRendered;
  TRenderEvent OnBeforeRenderData;
  TRenderEvent OnDataRendered;
  TBeforeRenderCItemEvent OnBeforeRendedEridiItem;
  TBeforeRenderTextEvent OnBeforeRenderText;
  TScaleTickDrawnEvent OnScaleTickDrawn;
  TBeforeTickLabelEvent OnBeforeTickLabel;

  // --- mouse gestures in control pixels; the window forwards its mouse events here
  void MouseDown(Qt::MouseButton Button, Qt::KeyboardModifiers Shift, int X, int Y);
  void MouseMove(Qt::MouseButtons Buttons, Qt::KeyboardModifiers Shift, int X, int Y);
  void MouseUp(Qt::MouseButton Button, Qt::KeyboardModifiers Shift, int X, int Y);
  // A double click stands for a press: the release after it is ignored.
  void DblClick();
  // A move as the window receives it: MouseMove, then OnMouseMoveInChart; a move arriving while
  // one is handled is dropped.
  void MouseMoveMessage(Qt::MouseButtons Buttons, Qt::KeyboardModifiers Shift, int X, int Y);
  void MouseEntered();
  void MouseLeft();
  // The point inside the plot area (borders included).
  bool InPlotArea(int X, int Y) const;
  TZoomState ZoomState() const { return FZoomState; }
  TMouseBoxState MouseBoxState() const { return FMouseBoxState; }
  int MouseBoxX1() const { return FMouseBoxX1; }
  int MouseBoxY1() const { return FMouseBoxY1; }
  int MouseBoxX2() const { return FMouseBoxX2; }
  int MouseBoxY2() const { return FMouseBoxY2; }
  int WindAnchorX() const { return FWindAnchorX; }
  int WindAnchorY() const { return FWindAnchorY; }
  int WindOldCornerX() const { return FWindOldCornerX; }
  int WindOldCornerY() const { return FWindOldCornerY; }
  // The box of MouseBox is awaited: the next press (not right) takes its first corner.
  void BeginMouseBox();
  // The finished box in world units of the active layer, ordered; back to msNormal. False (and
  // nothing written) unless the box was finished.
  bool TakeMouseBox(double &xLo, double &yLo, double &xHi, double &yHi);
  // Box state and zoom state back to normal.
  void MouseBoxAbort();
  double MousePosX() const { return FMousePosX; }
  double MousePosY() const { return FMousePosY; }
  bool MouseCursorFixed() const { return FMCurFixed; }
  void SetMouseCursorFixed(bool value) { FMCurFixed = value; }
  double PanGridDx() const { return FPanGridDx; }
  void SetPanGridDx(double value) { FPanGridDx = value; }
  double PanGridDy() const { return FPanGridDy; }
  void SetPanGridDy(double value) { FPanGridDy = value; }
  double PanGridOffsX() const { return FPanGridOffsX; }
  void SetPanGridOffsX(double value) { FPanGridOffsX = value; }
  double PanGridOffsY() const { return FPanGridOffsY; }
  void SetPanGridOffsY(double value) { FPanGridOffsY = value; }
  int LastMouseX() const { return FLastMouseX; }
  int LastMouseY() const { return FLastMouseY; }

  // The Sender of the chart's events: the window, or none for a chart without one.
  virtual QObject *EventSender() const { return nullptr; }

  TMouseMoveInChartEvent OnMouseMoveInChart;
  TNotifyEvent OnZoomPan;
  TChartRectEvent OnSelectRect;
  TChartRectEvent OnRubberBand;
  TBeforeCrossHairMoveEvent OnBeforeCrossHairMove;
  TCrossHairMoveEvent OnCrossHairMove;
  TTextLabelMoveEvent OnTextLabelMove;
  TNotifyEvent OnMouseEnter;
  TNotifyEvent OnMouseLeave;
  TChartMouseEvent OnMouseDown;
  TChartMouseEvent OnMouseUp;
  std::function<void(QObject *Sender, Qt::KeyboardModifiers Shift, int X, int Y)> OnMouseMove;
  TNotifyEvent OnDblClick;

  // --- appearance; the setters repaint when AutoRedraw is on
  TColor ChartFrameColor() const { return FChartFrameColor; }
  void SetChartFrameColor(TColor value);
  TColor ShadowColor() const { return FShadowColor; }
  void SetShadowColor(TColor value);
  TColor ShadowBakColor() const { return FShadowBakColor; }
  void SetShadowBakColor(TColor value);
  TColor ChartColor() const { return FChartColor; }
  void SetChartColor(TColor value);
  TColor WindColor() const { return FWindColor; }
  void SetWindColor(TColor value);
  TColor GridColor() const { return FGridColor; }
  void SetGridColor(TColor value);
  TShadowStyle ShadowStyle() const { return FShadowStyle; }
  void SetShadowStyle(TShadowStyle value);
  const QString &Caption() const { return FCaption; }
  void SetCaption(const QString &value);
  // Percent of the plot width; 0 switches trimming off, other values are limited to 5..100.
  int CaptionTrim() const { return FCaptionTrim; }
  void SetCaptionTrim(int value);
  int CaptionPosX() const { return FCaptionPosX; }
  void SetCaptionPosX(int value);
  int CaptionPosY() const { return FCaptionPosY; }
  void SetCaptionPosY(int value);
  TAlignment CaptionAlignment() const { return FCaptionAlignment; }
  void SetCaptionAlignment(TAlignment value);
  TCaptionAnchorHoriz CaptionAnchorHoriz() const { return FCaptionAnchorHoriz; }
  void SetCaptionAnchorHoriz(TCaptionAnchorHoriz value);
  TCaptionAnchorVert CaptionAnchorVert() const { return FCaptionAnchorVert; }
  void SetCaptionAnchorVert(TCaptionAnchorVert value);
  GridStyleType GridStyle() const { return FGridStyle; }
  void SetGridStyle(GridStyleType value);
  // 0: at the ticks; > 0 a spacing; on a logarithmic axis -1, -2, -3 decades, 1-2-5 and every
  // multiple. Values below -3 are ignored.
  double GridDx() const { return FGridDx; }
  void SetGridDx(double value);
  double GridDy() const { return FGridDy; }
  void SetGridDy(double value);
  bool AvoidDuplicateMarks() const { return FAvoidDupMarks; }
  void SetAvoidDuplicateMarks(bool value);
  // 1..3 pixels.
  int MinDupMarkDist() const { return FMinDupMarkDist; }
  void SetMinDupMarkDist(int value);
  // The layout recorded by the last reset or Assign; setting it applies one of the seven.
  TrcLayout StandardLayout() const { return FStandardLayout; }
  void SetStandardLayout(TrcLayout value);
  void SetJointLayers(const TJointLayers &value);
  void SetBackGroundImg(const TBakGndImg &value);
  // The pixel aspect values of the display.
  double Xasp() const { return Fxasp; }
  double Yasp() const { return Fyasp; }

  // --- crosshairs 1..4 (other numbers clamped for the object, ignored by the setters)
  TCrossHair &CrossHair(int n) const { return *FCrossHairs[std::clamp(n, 1, NrOfCrossHairs) - 1]; }
  double CrossHairPosX(int chnum) const;
  void SetCrossHairPosX(int chnum, double value);
  double CrossHairPosY(int chnum) const;
  void SetCrossHairPosY(int chnum, double value);
  void CrossHairSetPos(int chnum, double x, double y);
  void CrossHairSetup(int ch, TColor chColor, TCrossHMode Mode, TPenStyle LineType, int LineWidth);

  // --- text labels 1..50
  TCustomTextLabel &TextLabel(int n) const {
    return *FTextLabels[std::clamp(n, 1, NrOfTextLabels) - 1];
  }
  // Fills the first free label (Mode tlOff) and returns its number; 0 when all are in use.
  // PropertyTemplate 1..50 names a label whose settings are taken; other values none.
  int AddTextLabel(double PosX, double PosY, TColor TxtColor, const QString &Txt,
                   int PropertyTemplate);
  // As AddTextLabel on label Idx (1..50; others do nothing), free or not.
  void SetTextLabel(int Idx, double PosX, double PosY, TColor TxtColor, const QString &Txt,
                    int PropertyTemplate);
  void HideAllTextLabels();
  void ClearAllTextLabels();

  // --- display list
  int NumItems() const { return FData.Count(); }
  int NumAnnos() const { return FAnno.Count(); }
  TrcChartItem GetChartItem(int idx, TrcChartItem Dflt = {}) const { return FData.Get(idx, Dflt); }
  void SetChartItem(int idx, const TrcChartItem &item) { FData.Set(idx, item); }
  TrcChartItem GetAnnoItem(int idx, TrcChartItem Dflt = {}) const { return FAnno.Get(idx, Dflt); }
  void SetAnnoItem(int idx, const TrcChartItem &item) { FAnno.Set(idx, item); }
  QString GetDataLongText(int idx) const { return ListLongText(FData, idx); }
  void SetDataLongText(int idx, const QString &text) { SetListLongText(FData, idx, text); }
  QString GetAnnoLongText(int idx) const { return ListLongText(FAnno, idx); }
  void SetAnnoLongText(int idx, const QString &text) { SetListLongText(FAnno, idx, text); }
  const TChartItemList &DataList() const { return FData; }
  const TChartItemList &AnnoList() const { return FAnno; }
  // Per-kind count of the data list; 0 for other values.
  int ItemCount(int kind) const;
  TrcItem TypeOfFirstItem() const;
  TrcItem TypeOfLastItem() const;
  int AllocSize() const { return FData.AllocSize(); }
  void SetAllocSize(int value);
  int LastElemOnShow() const { return FLastElemOnShow; }

  bool AnnoMode() const { return FAnnoMode; }
  void SetAnnoMode(bool value);
  bool AnnoBelowChart() const { return FAnnoBelowChart; }
  void SetAnnoBelowChart(bool value);
  bool AnnoTextOnTop() const { return FAnnoTextOnTop; }
  void SetAnnoTextOnTop(bool value);
  bool AnnosVisible() const { return FAnnosVisible; }
  void SetAnnosVisible(bool value);

  int NumMTracePoints() const { return FNumMTrace; }
  // Point idx (1-based); outside, Dflt with Flag 0xFFFF.
  TColoredPoint GetMTracePoint(int idx, TColoredPoint Dflt = {}) const;
  TColor MouseTraceColor() const { return FColorMTrace; }
  void SetMouseTraceColor(TColor value) { FColorMTrace = value; }
  bool MouseTraceInvert() const { return FMTraceInvert; }
  void SetMouseTraceInvert(bool value) { FMTraceInvert = value; }

  // Layer flags are defined for 1..16 (false outside; writes outside are ignored), class flags
  // for 0..255.
  bool GetMAffLayer(int layer) const;
  void SetMAffLayer(int layer, bool value);
  bool GetLayerVisib(int layer) const;
  void SetLayerVisib(int layer, bool value);
  bool GetClassVisib(int cnum) const;
  void SetClassVisib(int cnum, bool value);
  bool GetAnnoClassVisib(int cnum) const;
  void SetAnnoClassVisib(int cnum, bool value);

  // --- drawing state copied into new items
  TColor DataColor() const { return FDataColor; }
  void SetDataColor(TColor value) { FDataColor = value; }
  TColor FillColor() const { return FFillColor; }
  void SetFillColor(TColor value) { FFillColor = value; }
  TColor TextBkColor() const { return FFillColor; }
  void SetTextBkColor(TColor value) { FFillColor = value; }
  TPenStyle PenStyle() const { return FPenStyle; }
  void SetPenStyle(TPenStyle value) { FPenStyle = value; }
  uint8_t LineWidth() const { return FLineWidth; }
  void SetLineWidth(uint8_t value) { FLineWidth = value; }
  uint8_t ClassDefault() const { return FClassDefault; }
  // 255 is the wildcard of the queries and is ignored.
  void SetClassDefault(uint8_t value);
  int32_t DataTag() const { return FDataTag; }
  void SetDataTag(int32_t value) { FDataTag = value; }
  int ActiveLayer() const { return FActiveLayer; }
  // Ignored outside 1..16; repaints when AutoRedraw is on.
  void SetActiveLayer(int value);
  bool TransparentItems() const { return FTransparentItems; }
  void SetTransparentItems(bool value) { FTransparentItems = value; }
  TAlignment TextAlignment() const { return FTextAlignment; }
  void SetTextAlignment(TAlignment value);
  TTextBkg TextBkStyle() const { return FTextBkStyle; }
  void SetTextBkStyle(TTextBkg value) { FTextBkStyle = value; }
  const QFont &TextFont() const { return FTextFont; }
  void SetTextFont(const QFont &value) { FTextFont = value; }
  TFontStyles TextFontStyle() const;
  void SetTextFontStyle(TFontStyles value);
  bool AutoRedraw() const { return FAutoRedraw; }
  void SetAutoRedraw(bool value) { FAutoRedraw = value; }
  bool SuppressPaint() const { return FSuppressPaint; }
  // Switching it off repaints once.
  virtual void SetSuppressPaint(bool value);

  // --- adders: every one appends one item (to the annotation list while AnnoMode is on)
  void MoveTo(double x, double y);
  void MoveTo(int x, int y);
  void MoveTo(int x, double y);
  void MoveTo(double x, int y);
  void DrawTo(double x, double y);
  void DrawTo(int x, int y);
  void DrawTo(int x, double y);
  void DrawTo(double x, int y);
  void MoveToRelPix(int dx, int dy);
  void DrawToRelPix(int dx, int dy);
  void DrawToRelPix(double x, double y, int dx, int dy);
  void Line(double x1, double y1, double x2, double y2);
  void Line(int x1, int y1, int x2, int y2);
  void Line(double x1, double y1, int x2, int y2);
  void Line(int x1, int y1, double x2, double y2);
  void LineOffset(double x1, double y1, double x2, double y2, int dx, int dy);
  void Arrow(double x1, double y1, double x2, double y2, int HeadSize);
  void Arrow(int x1, int y1, int x2, int y2, int HeadSize);
  void Arrow(double x1, double y1, int x2, int y2, int HeadSize);
  void Arrow(int x1, int y1, double x2, double y2, int HeadSize);
  void Arrow(int x1, double y1, int x2, double y2, int HeadSize);
  void Arrow(double x1, int y1, double x2, int y2, int HeadSize);
  void DoubleArrow(double x1, double y1, double x2, double y2, int HeadSize);
  void DoubleArrow(int x1, int y1, int x2, int y2, int HeadSize);
  void DoubleArrow(double x1, double y1, int x2, int y2, int HeadSize);
  void DoubleArrow(int x1, int y1, double x2, double y2, int HeadSize);
  void DoubleArrow(int x1, double y1, int x2, double y2, int HeadSize);
  void DoubleArrow(double x1, int y1, double x2, int y2, int HeadSize);
  void Rectangle(double x1, double y1, double x2, double y2);
  void Rectangle(int x1, int y1, int x2, int y2);
  void Rectangle(double x1, double y1, int x2, int y2);
  void Rectangle(int x1, int y1, double x2, double y2);
  void RectangleRelPix(double centx, double centy, int dx, int dy);
  void RectFrame(double x1, double y1, double x2, double y2, TFrameStyle FrameStyle,
                 TColor ShadowColor, TColor HiLightColor);
  void RectFrame(int x1, int y1, int x2, int y2, TFrameStyle FrameStyle, TColor ShadowColor,
                 TColor HiLightColor);
  void RectFrame(double x1, double y1, int x2, int y2, TFrameStyle FrameStyle, TColor ShadowColor,
                 TColor HiLightColor);
  void RectFrame(int x1, int y1, double x2, double y2, TFrameStyle FrameStyle, TColor ShadowColor,
                 TColor HiLightColor);
  void Bar3D(double llx, double lly, double urx, double ury, int Depth, int Angle);
  void Ellipse(double cx, double cy, double HorizAxLeng, double VertAxLeng);
  // Angles in radians, each limited to -pi..pi and stored times 10^8.
  void Arc(double cx, double cy, double HorizAxLeng, double VertAxLeng, double Angle1,
           double Angle2);
  void MarkAt(double x, double y, uint8_t mk);
  void MarkAt(int x, int y, uint8_t mk);
  void MarkErrorBar(double x, double y, double dlower, double dupper, TOrientation Dir, uint8_t mk);
  void Text(double x, double y, int size, const QString &txt);
  void Text(int x, int y, int size, const QString &txt);
  void Text(int x, double y, int size, const QString &txt);
  void Text(double x, int y, int size, const QString &txt);
  // A tkTextOfs item shifted by (dx, dy) pixels, or tkText when both are 0.
  void Text(double x, double y, int size, const QString &txt, int dx, int dy, TAlignment Alignment);
  void CursorVert(double x);
  void CursorVert(int x);
  void CursorHoriz(double y);
  void CursorHoriz(int y);

  // --- data sharing
  // The chart whose data list this chart shows, or nullptr.
  TDEridiCore *UseDataOf() const { return FUseDataOf; }
  // Shows the data list of Source (of its master when Source uses another's) from now on;
  // nullptr ends sharing and keeps a copy of the data. EQKTDEridiError when Source is this chart,
  // when this chart serves others, or when the master has 4 users already.
  void SetUseDataOf(TDEridiCore *Source);
  int DataUsersNum() const { return FDataUsersNum; }
  // The charts that use this chart's data list.
  TDEridiCore *DataUser(int i) const {
    return i >= 0 && i < FDataUsersNum ? FDataUsers[i] : nullptr;
  }
  // Hands this chart's data list state to its master and to every chart that uses the same data.
  void SyncSharedData();

  // --- showing and clearing
  // Marks all data items as shown and shows the data list (the plot area only when AutoRedraw).
  void ShowGraf();
  // Draws the data items added since the last showing over the plot area.
  void ShowGrafNewOnly();
  // Empties the data list, its long texts, its counts and the mouse trace; no repaint;
  // annotations stay.
  void ClearGraf();
  // Empties the annotation list and its long texts; repaints.
  void ClearAnnotations();
  void ClearMouseTrace();

  // --- queries over the lists. Indices are 0-based; class 255 and tkEverything match all.
  // Tag filter: TagMask 0 or (item Tag and TagMask) = (Tag and TagMask).
  // The first item at or after StartIx that passes the tag, class and kind tests; -1 when none
  // or StartIx < 0.
  int SearchDataItem(int StartIx, int Tag, uint32_t TagMask, int ItemClass, TrcItem ItemKind) const;
  int SearchAnnoItem(int StartIx, int Tag, uint32_t TagMask, int ItemClass, TrcItem ItemKind) const;
  int CountAnnos(int Tag, uint32_t TagMask, int ItemClass, TrcItem ItemKind) const;
  // Annotations whose class is listed; a class listed twice counts twice.
  int CountAnnoByClass(const std::vector<uint8_t> &ClList) const;
  // Bit L set for every layer L (1..16) that holds a data item.
  uint32_t FindUsedLayers() const;
  // Extremes of the item points strictly inside the window (bounds in either order) on Layer
  // (0: all layers); 1.7e308 and -1.7e308 when no point lies inside.
  void FindMinMax(int Layer, double RangeLoX, double RangeLoY, double RangeHiX, double RangeHiY,
                  double &MinX, double &MinY, double &MaxX, double &MaxY) const;
  // FindLayerExtent in the argument order of the autorange callers.
  void FindDataExtent(int Layer, double &xmin, double &xmax, double &ymin, double &ymax,
                      double Margin, double MinRange) const;
  // Marks and texts whose first point lies inside the polygon (world units): ItemList receives
  // their index + 1 in list order; answers their number.
  int FindEncircledData(const TPDblArray &pg, TIntArray &ItemList) const;
  // Nearest-item searches. ItemID tkNone selects nothing, tkNotMoveTo all kinds but tkMoveTo;
  // ClassNumber 255 every class; VisLayersOnly only items on visible layers. Ties go to the lower
  // index. Nothing found: -1 with Dist the square root of 1.7e308 (1.7e308 along an axis).
  // Euclidean distance of the first points in world units, all layers alike.
  int FindNearestItemReal(double mx, double my, TrcItem ItemID, uint8_t ClassNumber,
                          bool VisLayersOnly, double &Dist) const;
  int FindNearestItemReal(double mx, double my, TrcItem ItemID, uint8_t ClassNumber,
                          double &Dist) const;
  // The same in pixels: the point and every item's first point mapped with the active layer.
  int FindNearestItemScreen(double mx, double my, TrcItem ItemID, uint8_t ClassNumber,
                            bool VisLayersOnly, double &Dist) const;
  int FindNearestItemScreen(double mx, double my, TrcItem ItemID, uint8_t ClassNumber,
                            double &Dist) const;
  // Pixel distance along one axis (atZAxis: -1) of the active layer; two-point kinds count
  // with their midpoint, texts with their pixel offset.
  int FindNearestItemAlongAxis(double pos, TAxis Axis, TrcItem ItemID, uint8_t ClassNumber,
                               bool VisLayersOnly, double &dist) const;
  int FindNearestItemAlongAxis(double pos, TAxis Axis, TrcItem ItemID, uint8_t ClassNumber,
                               double &dist) const;
  // The annotation whose drawn shape lies nearest to the world point (pixels of the active
  // layer; 0 inside filled shapes). tkNotMoveTo also leaves out tkMoveRelPix here.
  int FindNearestAnnoElem(double mx, double my, TrcItem ItemID, uint8_t ClassNumber,
                          bool VisLayersOnly, double &Dist);

  // --- bulk edits of the data list; none repaints. ClassNumber 255 or ItemID tkNone mark nothing.
  void MarkAllItems(TrcItem ItemID, uint8_t ClassNumber);
  // Marks the selected items whose first point lies in the closed window (bounds in either
  // order); answers their number.
  int MarkItemsInWindow(double xLo, double YLo, double XHi, double YHi, TrcItem ItemID,
                        uint8_t ClassNumber);
  // x := kx * x + dx, y := ky * y + dy, also for the second point of the two-point kinds; the
  // half-axes of ellipses and arcs and the error lengths of error bars scale by |k| of their
  // axis. An index outside the list is ignored; ScaleSelectedItems takes 255 as a class.
  void ScaleItem(int Item, double kx, double dx, double ky, double dy);
  void ScaleSelectedItems(double kx, double dx, double ky, double dy, uint8_t ClassNumber);
  void ScaleAllItems(double kx, double dx, double ky, double dy);
  // Colour of the items of a class (255: of all items).
  void NewColorOfClassItems(TColor Newcol, uint8_t ClassNumber);
  // A copy of data item Item; kind tkNone outside the list.
  TrcChartItem GetItemParams(int Item) const;
  // Replaces data item Item and moves the kind counts; ignored outside the list and for records
  // of kind tkNone, tkEverything or no kind at all.
  void SetItemParams(int Item, const TrcChartItem &ItParams);
  // Removal keeps the order of the other items and lowers the kind counts; removing the only
  // item empties the list. Long texts stay in their slots.
  void RemoveItem(int Index);
  void RemoveFirstItem() { RemoveItem(0); }
  void RemoveLastItem();
  // Answer the number removed (255 is a class here).
  int RemoveItemsByClass(uint8_t ClassNumber);
  int RemoveItemsByLayer(int Layer);
  // Ignored outside the annotation list.
  void RemoveAnnoItem(int Index);

  // --- chart files (records headed "[DATAFORMAT]" or "[ANNOFORMAT]") and the item dump
  // Through a temporary file; EQKTFileSysError when it cannot be written (the old file stays).
  void SaveData(const QString &FName) const;
  void SaveAnno(const QString &FName) const;
  // The number of items read; -2 for a file of the other kind, -1 for a file that cannot be read
  // or is damaged. On failure the list is as before. AppendIt keeps the items there are.
  int LoadData(const QString &FName, bool AppendIt);
  int LoadAnno(const QString &FName, bool AppendIt);
  // Copies the annotations of SrcChart whose class is listed (all for an empty filter) behind
  // this chart's (AppendIt) or in place of them; long texts get slots of this chart while free
  // ones remain. Repaints.
  void CopyAnnoFrom(const TDEridiCore &SrcChart, const std::vector<uint8_t> &ClassFilter,
                    bool AppendIt);
  // The data list as readable text, CR LF lines in Windows-1252; EQKTFileSysError on failure.
  void SaveDataASC(const QString &FName) const;

 protected:
  // Painting steps of the window; the core alone paints nothing.
  virtual bool ChartVisible() const { return true; }
  // The full paint of the control.
  virtual void Repaint() {}
  // The lists or settings changed: the next paint renders anew, even while painting is off.
  virtual void PictureChanged() {}
  // Draws the plot background and the data items first..NumItems-1 into the plot area and
  // shows it (Clear false: over what is there).
  virtual void ShowPlotArea(int first, bool clear) {}
  // Resizes and clears the plot area's image.
  virtual void ClearPlotArea() {}
  // The full paint, unless painting is suppressed or the chart is hidden.
  void RepaintChart();
  // A setting changed that repaints when AutoRedraw is on.
  void RedrawIfAuto();
  // A crosshair moved: shows the last picture with the crosshairs drawn anew.
  virtual void CrossHairsChanged() {}
  // Copies the core's settings, lists, layers and owned objects from Source (Assign of the
  // window); the data-sharing links are not copied.
  void AssignCore(const TDEridiCore &Source);
  // The text of a text item as the renderer draws it (the window's OnBeforeRenderText applies).
  void FilterItemText(QString &Text, int Index, bool IsAnnotation);
  // The font of the caption.
  virtual QFont ChartFont() const { return FTextFont; }
  // The scales report to the chart, which passes their events on as its own.
  void WireScaleEvents();
  // A rubber band, window, mouse box or trace segment changed: the overlays are drawn anew.
  virtual void MouseOverlayChanged() {}
  virtual void SetChartCursor(TChartCursor Cursor) {}
  // The mouse box was finished or aborted.
  virtual void MouseBoxEnded() {}

 private:
  static int ClampLayer(int L) { return L < 1 ? 1 : (L > NrOfLayers ? NrOfLayers : L); }
  static bool LayerOk(int L) { return L >= 1 && L <= NrOfLayers; }
  TChartItemList &TargetList() { return FAnnoMode ? FAnno : FData; }
  // The slot of a new item with the common fields set.
  TrcChartItem &BeginItem(TrcItem kind, TCoordMode mode, double x, double y);
  void EndItem(TrcItem kind);
  void AddPointItem(TrcItem kind, TCoordMode mode, double x, double y);
  void AddTwoPointItem(TrcItem kind, TCoordMode mode, double x1, double y1, double x2, double y2,
                       bool transp);
  void AddArrow(TrcItem kind, TCoordMode mode, double x1, double y1, double x2, double y2,
                int HeadSize);
  void AddRectFrame(TCoordMode mode, double x1, double y1, double x2, double y2,
                    TFrameStyle FrameStyle, TColor ShadowColor, TColor HiLightColor);
  void AddText(TCoordMode mode, double x, double y, int size, const QString &txt, int dx, int dy,
               TAlignment Alignment);
  void AddCursor(TrcItem kind, TCoordMode mode, double x, double y);
  QString ListLongText(const TChartItemList &list, int idx) const;
  int SearchItem(const TChartItemList &list, int StartIx, int Tag, uint32_t TagMask, int ItemClass,
                 TrcItem ItemKind) const;
  bool ItemSelected(const TrcChartItem &it, TrcItem ItemID, uint8_t ClassNumber, bool VisLayersOnly,
                    bool anno = false) const;
  void ItemScreenCorners(const TrcChartItem &it, int &x1, int &y1, int &x2, int &y2) const;
  double AnnoMeasure(const TrcChartItem &it, int Index, int mpx, int mpy, double mx, double my);
  void TextBox(const TrcChartItem &it, int Index, int &MaxWidth, int &TotalHeight, int &LineHeight);
  void RemoveCounted(const TrcChartItem &it);
  void SaveList(const TChartItemList &list, const QString &FName, bool anno) const;
  int LoadList(TChartItemList &list, const QString &FName, bool anno, bool AppendIt);
  void SetListLongText(TChartItemList &list, int idx, const QString &text);
  void ResetLayers();
  void ResetLists();
  void ResetMouse();
  // The titles once the scales hold their properties.
  TChartTitles Titles(QPainter &Canvas) const;
  void DrawCaption(QPainter &Canvas);
  void DrawShadow(QPainter &Canvas);
  void DrawBackgroundImage(QPainter &Canvas, int Width, int Height);
  bool Armed() const { return FLButtonWasDown; }
  void TakeAnchors(int X, int Y);
  void ClampToPlot(int &X, int &Y) const;
  bool InScaleDragBand(const TScaleProps &p, int X, int Y) const;
  bool DragScales(int X, int Y);
  void PanLayers(int X, int Y);
  void ZoomDragLayers(int X, int Y);
  void DragCrossHair(int X, int Y);
  void DragLabel(int X, int Y);
  void AddTracePoint(int X, int Y);
  void FinishWindow(Qt::MouseButton Button);
  void UpdateCursor(int X, int Y);
  int NearestLabel(int X, int Y) const;
  void ResetDrawingState();
  void TakeDataOf(const TDEridiCore &Source);
  void RepaintSharingCharts();
  void LeaveMaster();
  void ApplyAllScaleProps();
  void LayoutScales();
  // Scales, isometric ranges and mapping after a change of size or margins.
  void LayoutPlotArea();
  // Paints background, shadow, caption and visible scales.
  void PaintFrameAndScales(QPainter &Canvas);
  // Left and right margins that hold the widest tick label of each visible vertical scale of the
  // last paint, never below the margins set; true when they changed.
  bool FitRimsToLabels();
  void IsometricRecentre(int Layer);
  // The y range centred on yLo..yHi that gives one x unit of xLo..xHi the same length.
  void IsometricRange(double xLo, double xHi, double &yLo, double &yHi) const;
  double TickPos(const TScale &s, const TScaleProps &p, int ix) const;

  void ApplyLayout(TrcLayout value);
  // The settings of a property object; its handlers stay the chart's.
  static void CopyScaleProps(TScaleProps &Dest, const TScaleProps &Source);
  void ResetAppearance();
  void ResetLabels();
  void FitLayer(int Layer, double Margin, double MinRange, bool fitX, bool fitY);
  void FitAllLayers(double Margin, double MinRange, bool fitX, bool fitY, bool visibleOnly);
  void FitAxes(int Layer, double Margin, double MinRange, bool fitX, bool fitY);
  void EqualRange(const std::set<int> &Layers, bool eqX, bool eqY);
  void FillTextLabel(int target, double PosX, double PosY, TColor TxtColor, const QString &Txt,
                     int PropertyTemplate);
  void SetAllLabels(bool clear);

  TColor FChartFrameColor = 0;
  TColor FShadowColor = clGrayText;
  TColor FShadowBakColor = clBtnFace;
  TColor FChartColor = 0xFFFFFF;
  TColor FWindColor = clBtnFace;
  TColor FGridColor = 0;
  TShadowStyle FShadowStyle = ssFlying;
  QString FCaption;
  int FCaptionTrim = 100;
  int FCaptionPosX = 0;
  int FCaptionPosY = -15;
  TAlignment FCaptionAlignment = taRightJustify;
  TCaptionAnchorHoriz FCaptionAnchorHoriz = cahChartRight;
  TCaptionAnchorVert FCaptionAnchorVert = cavChartTop;
  GridStyleType FGridStyle = gsNone;
  double FGridDx = 0;
  double FGridDy = 0;
  bool FAvoidDupMarks = false;
  int FMinDupMarkDist = 1;
  TrcLayout FStandardLayout = rcl_X1Bottom_Y1Left;
  std::array<std::unique_ptr<TCrossHair>, NrOfCrossHairs> FCrossHairs;
  std::array<std::unique_ptr<TCustomTextLabel>, NrOfTextLabels> FTextLabels;

  int FLeft = 0;
  int FTop = 0;
  int FWidth = 280;
  int FHeight = 200;
  int FRcLRim = 50;
  int FRcRRim = 10;
  // The left and right margins as set; FRcLRim and FRcRRim may be wider to hold tick labels.
  int FSetLRim = 50;
  int FSetRRim = 10;
  int FRcTRim = 16;
  int FRcBRim = 32;
  int F3DRim = 0;
  bool FIsometric = false;
  bool FLoading = false;
  double Fxasp = 1;
  double Fyasp = 1;

  std::array<std::unique_ptr<TScale>, NrOfLayers> FScalesX;
  std::array<std::unique_ptr<TScale>, NrOfLayers> FScalesY;
  std::array<std::unique_ptr<TScalePropsHoriz>, NrOfLayers> FScalePropsX;
  std::array<std::unique_ptr<TScalePropsVert>, NrOfLayers> FScalePropsY;
  std::unique_ptr<TJointLayers> FJointLayers;
  std::unique_ptr<TBakGndImg> FBackGroundImg;
  bool FInScaleSync = false;

  std::array<double, NrOfLayers> FCpkx{}, FCpdx{}, FCpky{}, FCpdy{};

  std::array<std::array<TRectDouble, ZoomStackDepth>, NrOfLayers> FZoomStack{};
  int FZStackPoi = 1;
  std::array<double, 4> FZoomRange{};
  TMouseActMode FMouseAction = maNone;

  TChartItemList FData;
  TChartItemList FAnno;
  std::array<int32_t, NrOfItemKinds> FItemCount{};
  int FLastElemOnShow = 0;
  TDEridiCore *FUseDataOf = nullptr;
  std::array<TDEridiCore *, 4> FDataUsers{};
  int FDataUsersNum = 0;
  bool FAnnoMode = false;
  bool FAnnoBelowChart = false;
  bool FAnnoTextOnTop = true;
  bool FAnnosVisible = true;

  std::vector<TColoredPoint> FMTrace;
  int FNumMTrace = 0;
  TColor FColorMTrace = 0xFFFFFF;
  bool FMTraceInvert = true;

  std::array<bool, NrOfLayers> FMouseAffLayer{};
  std::array<bool, NrOfLayers> FLayerVisib{};
  std::array<bool, NrOfItemClasses> FItClassVisib{};
  std::array<bool, NrOfItemClasses> FAnnoClassVisib{};

  TColor FDataColor = 0;
  TColor FFillColor = 12632256;
  TPenStyle FPenStyle = psSolid;
  uint8_t FLineWidth = 1;
  uint8_t FClassDefault = 0;
  int32_t FDataTag = 0;
  int FActiveLayer = 1;
  bool FTransparentItems = false;
  TAlignment FTextAlignment = taCenter;
  TTextBkg FTextBkStyle = tbClear;
  QFont FTextFont;
  bool FAutoRedraw = true;
  bool FSuppressPaint = true;

  QImage FBkgImage;
  QString FBkgImageName;

  TZoomState FZoomState = zsNormal;
  TMouseBoxState FMouseBoxState = msNormal;
  int FMouseBoxX1 = 0, FMouseBoxY1 = 0, FMouseBoxX2 = 0, FMouseBoxY2 = 0;
  int FWindAnchorX = 0, FWindAnchorY = 0, FWindOldCornerX = 0, FWindOldCornerY = 0;
  bool FLButtonWasDown = false;
  std::array<int, NrOfLayers> FMAnchorScrX{}, FMAnchorScrY{};
  std::array<double, NrOfLayers> FMAnchorRcLoX{}, FMAnchorRcLoY{}, FMAnchorRcHiX{}, FMAnchorRcHiY{};
  int FCHNext = 0;
  int FTLNext = 0;
  int FLastMouseX = 0, FLastMouseY = 0;
  double FMousePosX = 0, FMousePosY = 0;
  bool FMCurFixed = true;
  bool FWasDblClk = false;
  bool FInMouseMove = false;
  double FPanGridDx = 1, FPanGridDy = 1, FPanGridOffsX = 0, FPanGridOffsY = 0;
};

// Limits both coordinates to -30000..30000; true when one of them was changed.
bool ClampScreenCoords(int &x, int &y);
