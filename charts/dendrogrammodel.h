// The dendrogram without a window: its tree (TDendrogramData), the layout in four orientations
// with a label strip and a distance scale, the value-to-pixel transform, the drawing on any
// QPainter, the mouse gestures, the node under a pixel and the picture copies.
#pragma once

#include "charts/dendrogramdata.h"
#include "charts/scale.h"
#include "foundation/chartlabels.h"

#include <QFont>
#include <QImage>
#include <QObject>

#include <functional>
#include <memory>
#include <vector>

class QPainter;

enum TMarkedObjType : int { motNone = 0, motBoldFoot = 1, motTriangle = 2 };

using TDendroShowObjLblEvent =
    std::function<void(QObject *Sender, int Obj, QString &Text, TColor &Color)>;
using TDendroMouseEvent = std::function<void(QObject *Sender, Qt::MouseButton Button,
                                             Qt::MouseButtons Buttons, int X, int Y)>;

class TDendrogramModel : public QObject, public TDendrogramData {
 public:
  // 250 x 300 pixels, painting suppressed until the host shows it (SetSuppressPaint(false)).
  explicit TDendrogramModel(QObject *owner = nullptr);
  ~TDendrogramModel() override;

  // Size in pixels; width and height below 120 become 120, and the scale is laid out again.
  int Width() const { return FWidth; }
  int Height() const { return FHeight; }
  void SetSize(int AWidth, int AHeight);

  TDirection Orientation() const { return FOrientation; }
  void SetOrientation(TDirection value);
  // Thickness of the label strip, 0..200.
  int Margin() const { return FObjMargin; }
  void SetMargin(int value);
  // Height of the scale strip of the left- and rightward trees, 0..120.
  int ScaleWidth() const { return FHorzScaleHgt; }
  void SetScaleWidth(int value);
  // Width of the scale strip of the up- and downward trees, 0..120.
  int ScaleHeight() const { return FVertScaleWid; }
  void SetScaleHeight(int value);

  // Displayed ranges; a value that would make its range empty or reversed is ignored.
  double ObjLow() const { return FObjLow; }
  void SetObjLow(double value);
  double ObjHigh() const { return FObjHigh; }
  void SetObjHigh(double value);
  double DistLow() const { return FDistLow; }
  void SetDistLow(double value);
  double DistHigh() const { return FDistHigh; }
  void SetDistHigh(double value);
  // Nothing when either pair has equal ends; each pair is stored in ascending order.
  void SetRange(double ObjLo, double ObjHi, double DistLo, double DistHi);
  // Objects 1 - 0.05 n .. 1.05 n, distances 0 .. 1.05 times the largest merge distance.
  void AutoRange();

  TColor ColorDendrogram() const { return FColorDendrogram; }
  void SetColorDendrogram(TColor value) { StoreColor(FColorDendrogram, value); }
  TColor ColorDendrogramBackGnd() const { return FColorBackGnd; }
  void SetColorDendrogramBackGnd(TColor value) { StoreColor(FColorBackGnd, value); }
  TColor ColorLabelsBG() const { return FColorLabelsBG; }
  void SetColorLabelsBG(TColor value) { StoreColor(FColorLabelsBG, value); }
  TColor ColorEmptyArea() const { return FColorEmptyArea; }
  void SetColorEmptyArea(TColor value) { StoreColor(FColorEmptyArea, value); }
  // The scale's colours; ColorScale colours its numbers too.
  TColor ColorScale() const { return FScale->ColorScale(); }
  void SetColorScale(TColor value);
  TColor ColorScaleBackGnd() const { return FScale->ColorBackGnd(); }
  void SetColorScaleBackGnd(TColor value);
  TColorScheme ColorScheme() const { return FColorScheme; }
  void SetColorScheme(TColorScheme value);
  int DecPlaces() const { return FScale->DecPlaces(); }
  void SetDecPlaces(int value);
  // The control's own crosshair: PosX on the object axis, PosY a distance. Any change repaints;
  // the setter copies the given settings.
  TCrossHair &CrossHair() const { return *FCrossHair; }
  void SetCrossHair(const TCrossHair &value);
  bool ForceStaggeredLabels() const { return FForceStaggered; }
  void SetForceStaggeredLabels(bool value) { StoreFlag(FForceStaggered, value); }
  TFrameStyle FrameStyle() const { return FFrameStyle; }
  void SetFrameStyle(TFrameStyle value);
  bool ShowClassColors() const { return FShowClassColors; }
  void SetShowClassColors(bool value) { StoreFlag(FShowClassColors, value); }
  // Lets the user drag the border of the label strip at the grip.
  bool MarginIsMoveable() const { return FMarginIsMoveable; }
  void SetMarginIsMoveable(bool value) { StoreFlag(FMarginIsMoveable, value); }
  // What a drag with the left button does: maPan, maPanHoriz, maPanVert, maZoomWind, maZoomDrag
  // or maDragCrossH; other values do nothing.
  TMouseActMode MouseAction() const { return FMouseAction; }
  void SetMouseAction(TMouseActMode value) { FMouseAction = value; }
  // Labels and scale; labels of the up- and downward trees turn upright with a scalable font.
  const QFont &Font() const { return FFont; }
  void SetFont(const QFont &value);
  bool IsTTFont() const { return FIsTTFont; }
  // 0 marks nothing; values are clamped to 0..n.
  int MarkedObject() const { return FMarkedObj; }
  void SetMarkedObject(int value);
  TMarkedObjType MarkedObjType() const { return FMarkedObjType; }
  void SetMarkedObjType(TMarkedObjType value);
  bool SuppressPaint() const { return FSuppressPaint; }
  void SetSuppressPaint(bool value);

  // Value to pixel along each axis (rounded, halves to even) and back.
  int ObjToPixel(double v) const { return ToPixel(FScaleObj_k, FScaleObj_d, v); }
  int DistToPixel(double v) const { return ToPixel(FScaleDist_k, FScaleDist_d, v); }
  double PixelToObj(int p) const { return (p - FScaleObj_d) / FScaleObj_k; }
  double PixelToDist(int p) const { return (p - FScaleDist_d) / FScaleDist_k; }
  bool InPlotArea(int X, int Y) const;
  // The crosshair to the object and distance under the pixel (X, Y), when it lies in the plot
  // area (false, nothing moved, otherwise).
  bool MoveCrossHairTo(int X, int Y);

  // Paints the picture (nothing while suppressed) and asks the host to show it.
  void Paint();
  const QImage &Picture() const { return FGrafBmp; }
  // Backgrounds, tree, labels, scale, strips, marked object and crosshair in the control's
  // pixels; records where every leg went.
  void RenderDendrogram(QPainter &Canvas);
  // RenderDendrogram with the control's frame when asked.
  void DrawPicture(QPainter &Canvas, bool IncludeFrame);
  void CopyToBitmap(QImage *ABitmap, bool IncludeFrame);
  void CopyToClipboard(bool IncludeFrame);
  // To FName's folder, its name cut at the first "." and ".bmp"; EQKTFileSysError on failure.
  void CopyToBMP(const QString &FName, bool IncludeFrame);

  // Mouse: positions in pixels; Buttons are the buttons held.
  void MouseDown(Qt::MouseButton Button, Qt::MouseButtons Buttons, int X, int Y);
  void MouseMove(Qt::MouseButtons Buttons, int X, int Y);
  void MouseUp(Qt::MouseButton Button, Qt::MouseButtons Buttons, int X, int Y);
  TZoomState ZoomState() const { return FZoomState; }
  // The zoom window being drawn: the fixed corner and the opposite one.
  QPoint ZoomWindowAnchor() const { return {FWindAnchorX, FWindAnchorY}; }
  QPoint ZoomWindowCorner() const { return {FWindOldCornX, FWindOldCornY}; }
  double MousePosObj() const { return FMousePosObj; }
  double MousePosDist() const { return FMousePosDist; }
  // The node whose leg lies under the pixel in the last drawing; 0 when none.
  int FindClusterAtPos(int X, int Y) const;

  TDendroShowObjLblEvent OnBeforeShowObjLabel;
  TZoomPanEvent OnZoomPan;
  TNotifyEvent OnCrossHairMove;
  TDendroMouseEvent OnMouseDown, OnMouseUp;
  std::function<void(QObject *Sender, Qt::MouseButtons Buttons, int X, int Y)> OnMouseMove;
  // Set by the host: show Picture() again; redraw the zoom window over it; take this cursor.
  std::function<void()> OnRepaint, OnOverlayChanged;
  std::function<void(Qt::CursorShape Shape)> OnSetCursor;

 protected:
  void TreeChanged() override { Paint(); }
  QObject *DendroSender() const override { return const_cast<TDendrogramModel *>(this); }

 private:
  // Where a node's leg went in the last drawing, in pixels.
  struct TLegPixels {
    int Start = 0, End = 0, Obj = 0;
    bool Drawn = false;
  };
  class TPainter;

  static int ToPixel(double k, double d, double v);
  void StoreColor(TColor &field, TColor value);
  void StoreFlag(bool &field, bool value);
  void LayoutScale();
  void CalcScaling();
  void ApplyScaleRange();
  QPoint ScaleOffset() const;
  bool VerticalTree() const { return FOrientation == dirUpward || FOrientation == dirDownward; }
  bool OnGrip(int X, int Y, int &NewMargin) const;
  void RecordAnchor(int X, int Y);
  void Pan(int X, int Y);
  void ZoomDrag(int X, int Y);
  void DrawZoomWindow(int X, int Y);
  void EndZoomWindow(Qt::MouseButton Button);
  void SetCursorShape(Qt::CursorShape Shape);

  int FWidth = 250, FHeight = 300;
  double FObjLow = 0, FObjHigh = 1, FDistLow = 0, FDistHigh = 110;
  int FObjMargin = 120, FHorzScaleHgt = 30, FVertScaleWid = 60;
  TDirection FOrientation = dirLeftward;
  double FScaleObj_k = 1, FScaleObj_d = 0, FScaleDist_k = 1, FScaleDist_d = 0;
  QImage FGrafBmp;
  std::unique_ptr<TScale> FScale;
  std::unique_ptr<TCrossHair> FCrossHair;
  std::vector<TLegPixels> FClPixelCoords;
  QFont FFont;
  bool FIsTTFont = false;
  int FMarkedObj = 1;
  TMarkedObjType FMarkedObjType = motBoldFoot;
  TColor FColorDendrogram = 0, FColorBackGnd = 0xC0DCC0, FColorLabelsBG = 0xCCFFFF;
  TColor FColorEmptyArea = 0xFFFFFF;
  TColorScheme FColorScheme = csBWG;
  TFrameStyle FFrameStyle = fsLowered;
  bool FForceStaggered = false, FShowClassColors = false, FMarginIsMoveable = false;
  bool FSuppressPaint = true;

  TMouseActMode FMouseAction = maNone;
  TZoomState FZoomState = zsNormal;
  bool FLButWasDown = false;
  double FMousePosObj = 0, FMousePosDist = 0;
  int FWindAnchorX = 0, FWindAnchorY = 0, FWindOldCornX = 0, FWindOldCornY = 0;
  int FMAnchorScrX = 0, FMAnchorScrY = 0;
  double FMAnchorObjLo = 0, FMAnchorObjHi = 0, FMAnchorDistLo = 0, FMAnchorDistHi = 0;
  Qt::CursorShape FCursor = Qt::ArrowCursor;
};
