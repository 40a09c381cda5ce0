// Rotatable 3D display: an item store of points, polylines and segments, the integer display
// list built from it, the rotation matrix and parallel projection, the nearest-item and lasso
// searches, the painting of cube, axes and data on any QPainter, the mouse model and the exports.
#pragma once

#include "charts/markstamps.h"
#include "charts/picturecopies.h"
#include "foundation/basetypes.h"
#include "foundation/errors.h"
#include "foundation/fontstyles.h"

#include <QFont>
#include <QImage>
#include <QObject>
#include <QPoint>
#include <QRect>

#include <array>
#include <cstdint>
#include <functional>
#include <vector>

class QFontMetrics;
class QPainter;

enum Tr3Item : uint8_t {
  tkNone = 0,
  tkMarkAt = 1,
  tkLineto = 2,
  tkLine = 3,
  tkMoveto = 4,
  tkEverything = 5
};
enum TAxDir : int { adLeftHanded = 0, adRightHanded = 1 };

struct Tr3ChartItem {
  double x = 0, y = 0, z = 0;
  TColor color = 0;
  int32_t tag = 0;
  Tr3Item ItemKind = tkNone;
  double x2 = 0, y2 = 0, z2 = 0;
  uint8_t marklw = 0;
};

class EQKTRot3DError : public EQKTError {
 public:
  using EQKTError::EQKTError;
};

using TRot3DRenderEvent = std::function<void(QObject *Sender, QPainter &Canvas)>;
using TLblRequestEvent =
    std::function<void(QObject *Sender, int obj, QString &LblText, int &dx, int &dy,
                       TAlignment &HAlign, TVerticalAlignment &VAlign, QFont &LblFont)>;

// One point of the display list: rotation units, display code (1 move, 2 line, 3 mark, 0 none)
// in the high byte of Prop over the colour, line width, symbol and the item it came from.
struct TRot3DPoint {
  int32_t x = 0, y = 0, z = 0;
  uint32_t Prop = 0;
  uint8_t LineWid = 1;
  uint8_t Mark = 0;
  int32_t BackLink = 0;
};

using TRotMatrix = std::array<std::array<int32_t, 3>, 3>;

// Rows of the rotation matrix (entries scaled by 1000, ties to even) for view angles in degrees.
TRotMatrix RotMatrix2D(double AngleX, double AngleZ, TAxDir AxDir);
TRotMatrix RotMatrix3D(double AngleX, double AngleY, double AngleZ, TAxDir AxDir);

// Brush of a cube face: channel by channel Lo + (Hi - Lo) * a / 400, a from 0 (edge-on) to 400.
TColor FaceShade(TColor Lo, TColor Hi, int a);

// Maximum number of recorded mouse trace points.
inline constexpr int MaxMTracePoints = 5000;

class TRot3D : public QObject, public TPictureCopies {
 public:
  explicit TRot3D(QObject *owner = nullptr);

  // Size of the picture in pixels (the widget passes its own on).
  int Width() const { return FWidth; }
  int Height() const { return FHeight; }
  void SetSize(int Width, int Height);

  // Item store.
  void MarkAt(double x, double y, double z, uint8_t mk);
  void Moveto(double x, double y, double z);
  void Drawto(double x, double y, double z);
  void Line(double x1, double y1, double z1, double x2, double y2, double z2);
  void RemoveLastItem();
  void RemoveItem(int Index);
  void RemoveFirstItem() { RemoveItem(0); }
  void Clear();
  Tr3ChartItem GetChartItem(int idx) const;
  void SetChartitem(int idx, const Tr3ChartItem &item);
  Tr3ChartItem GetItemParams(int Item) const { return FDataContainer[Item]; }
  void SetItemParams(int Item, const Tr3ChartItem &ItParams);
  int NumItems() const { return int(FDataContainer.size()); }
  Tr3Item TypeOfFirstItem() const;
  Tr3Item TypeOfLastItem() const;
  int AllocSize() const { return FAllocSize; }
  void SetAllocSize(int v);
  int NumAllocated() const { return int(FDataContainer.capacity()); }

  TColor ColorData() const { return FDataCol; }
  void SetColorData(TColor c) { FDataCol = c & 0xFFFFFF; }
  int DataTag() const { return FDataTag; }
  void SetDataTag(int t) { FDataTag = t; }
  int LineWidth() const { return FLineWidth; }
  void SetLineWidth(int w) { FLineWidth = w < 1 ? 1 : w > 32 ? 32 : w; }

  // Display list.
  void MakeVisible();
  int NRotObj() const { return int(FRot.size()); }
  const std::vector<TRot3DPoint> &DisplayList() const { return FRot; }

  // View.
  double ViewAngleX() const { return FViewAngle[0]; }
  double ViewAngleY() const { return FViewAngle[1]; }
  double ViewAngleZ() const { return FViewAngle[2]; }
  void SetViewAngleX(double v) { SetViewAngle(0, v); }
  void SetViewAngleY(double v) { SetViewAngle(1, v); }
  void SetViewAngleZ(double v) { SetViewAngle(2, v); }
  void SetViewAngles(double vax, double vay, double vaz);
  double GetRotMat(int ix, int iy) const;
  const TRotMatrix &RotMat() const { return FRotMat; }
  bool MouseRot3Axes() const { return FMouseRot3Axes; }
  void SetMouseRot3Axes(bool v);
  TAxDir AxDir() const { return FAxDir; }
  void SetAxDir(TAxDir v);
  double Magnification() const { return 4000.0 / FMagnify; }
  void SetMagnification(double v);
  int Magnify() const { return FMagnify; }
  int CentX() const { return FCentX; }
  int CentY() const { return FCentY; }
  void SetCentX(int v);
  void SetCentY(int v);
  // Screen position of a point in rotation units, and its depth (smaller is nearer).
  QPoint Project(int64_t px, int64_t py, int64_t pz) const;
  int64_t Depth(int64_t px, int64_t py, int64_t pz) const;

  // Scaling into rotation units.
  bool IsoMetric() const { return FIsoMetric; }
  void SetIsoMetric(bool v);
  bool AutoOrigin() const { return FAutoOrigin; }
  void SetAutoOrigin(bool v);
  bool AutoScale() const { return FAutoScale; }
  void SetAutoScale(bool v);
  double OriginX() const { return FOrigin[0]; }
  double OriginY() const { return FOrigin[1]; }
  double OriginZ() const { return FOrigin[2]; }
  void SetOrigins(double x, double y, double z);
  void SetOriginX(double v) { SetOrigins(v, FOrigin[1], FOrigin[2]); }
  void SetOriginY(double v) { SetOrigins(FOrigin[0], v, FOrigin[2]); }
  void SetOriginZ(double v) { SetOrigins(FOrigin[0], FOrigin[1], v); }
  double ScaleFactX() const { return FScaleFact[0]; }
  double ScaleFactY() const { return FScaleFact[1]; }
  double ScaleFactZ() const { return FScaleFact[2]; }
  void SetScaleFactors(double x, double y, double z);
  void SetScaleFactX(double v) { SetScaleFactors(v, FScaleFact[1], FScaleFact[2]); }
  void SetScaleFactY(double v) { SetScaleFactors(FScaleFact[0], v, FScaleFact[2]); }
  void SetScaleFactZ(double v) { SetScaleFactors(FScaleFact[0], FScaleFact[1], v); }

  // Searches: 0-based item indices, -1 when nothing qualifies.
  int FindNearestItemReal(double mx, double my, double mz, Tr3Item ItemID, double &dist) const;
  int FindNearestItemScreen(int mx, int my, Tr3Item ItemID, double &dist) const;
  // 1-based display point numbers inside the polygon (pixels), in display order.
  int FindEncircledData(const TPDblArray &pg, TIntArray &ItemList) const;

  // Appearance.
  TBoundingBox BoundBoxStyle() const { return FBoundBox; }
  void SetBoundBoxStyle(TBoundingBox v);
  int BoundBoxSize() const { return 2 * FBBSize; }
  void SetBoundBoxSize(int v);
  int AxSize() const { return FAxSize; }
  void SetAxSize(int v);
  bool ShowAxes() const { return FShowAxes; }
  void SetShowAxes(bool v);
  QString AxNameX() const { return FAxName[0]; }
  QString AxNameY() const { return FAxName[1]; }
  QString AxNameZ() const { return FAxName[2]; }
  void SetAxNameX(const QString &s) { SetAxName(0, s); }
  void SetAxNameY(const QString &s) { SetAxName(1, s); }
  void SetAxNameZ(const QString &s) { SetAxName(2, s); }
  // Where the name of Axis (0..2) is written, its text measured by Metrics: centred beyond the
  // axis end, moved inside the display where it would leave it.
  QRect AxisNameRect(int Axis, const QFontMetrics &Metrics) const;
  TFrameStyle FrameStyle() const { return FFrameStyle; }
  void SetFrameStyle(TFrameStyle v);
  TColorScheme ColorScheme() const { return FColorScheme; }
  void SetColorScheme(TColorScheme v);
  TColor ColorFrame() const { return FFrameCol; }
  void SetColorFrame(TColor c) { SetColor(FFrameCol, c); }
  TColor ColodEridi() const { return FChartCol; }
  void SetColodEridi(TColor c) { SetColor(FChartCol, c); }
  TColor ColorCubeFrame() const { return FColorCubeFrame; }
  void SetColorCubeFrame(TColor c) { SetColor(FColorCubeFrame, c); }
  TColor ColorCubeHidLin() const { return FColorCubeHidLin; }
  void SetColorCubeHidLin(TColor c) { SetColor(FColorCubeHidLin, c); }
  TColor ColorCubeFaceLow() const { return FColorCubeFaceLo; }
  void SetColorCubeFaceLow(TColor c) { SetColor(FColorCubeFaceLo, c); }
  TColor ColorCubeFaceHigh() const { return FColorCubeFaceHi; }
  void SetColorCubeFaceHigh(TColor c) { SetColor(FColorCubeFaceHi, c); }
  const QFont &Font() const { return FFont; }
  TColor FontColor() const { return FFontColor; }
  void SetFontColor(TColor c) { SetColor(FFontColor, c); }
  void SetFont(const QFont &f);
  int TextMarkSize() const { return FTextMarkSize; }
  void SetTextMarkSize(int v);
  TFontStyles TextFontStyle() const { return FTextFontStyle; }
  void SetTextFontStyle(TFontStyles v);

  // Mouse: positions in pixels; the widget passes the buttons held.
  TMouseActMode MouseAction() const { return FMouseAction; }
  void SetMouseAction(TMouseActMode m) { FMouseAction = m; }
  TColor MouseTraceColor() const { return FColorMTrace; }
  void SetMouseTraceColor(TColor c) { FColorMTrace = c; }
  bool MouseTraceInvert() const { return FMTraceInvert; }
  void SetMouseTraceInvert(bool v) { FMTraceInvert = v; }
  void MouseMove(int X, int Y, bool Left, bool Right);
  void MouseUp();
  int NumMTracePoints() const { return FNumMTrace; }
  // 1-based; Flag 0xFFFF outside 1..NumMTracePoints.
  TColoredPoint GetMTracePoint(int idx) const;
  void ClearMouseTrace();

  // Painting: Paint renders the picture (which discards the mouse trace) and calls OnRepaint;
  // OnTraceChanged asks the host to redraw the trace over the cached picture.
  void Paint();
  const QImage &Picture() const { return FGrafBmp; }
  void RenderData(QPainter &Canvas, bool BlkWhite);
  // The frame and the trace over a picture drawn by Paint.
  void DrawMouseTrace(QPainter &Canvas) const;
  bool SuppressPaint() const { return FSuppressPaint; }
  void SetSuppressPaint(bool v);

  TRot3DRenderEvent OnBeforeRenderData, OnDataRendered;
  TLblRequestEvent OnLblRequest;
  std::function<void()> OnRepaint, OnTraceChanged;

 private:
  void SetViewAngle(int i, double v);
  void SetAxName(int i, const QString &s);
  void SetColor(TColor &field, TColor c);
  void CalcRotMatrix();
  void InitCubeCorners();
  QSize CopySize() const override { return {FWidth, FHeight}; }
  QString CopyTitle() const override { return objectName(); }
  void DrawCopy(QPainter &Canvas, bool BlkWhite, bool IncludeFrame, int Enlarge) override;
  void BeginCopy(bool BlkWhite) override;
  void EndCopy() override;
  void DrawOwnFrame(QPainter &Canvas, TColor Simple) const;
  void RenderCube(QPainter &Canvas, int K) const;
  void RenderAxes(QPainter &Canvas) const;
  void RenderEdges(QPainter &Canvas, int From, TColor Color) const;
  void RenderDisplayList(QPainter &Canvas, bool BlkWhite);
  void RenderAxisNames(QPainter &Canvas) const;
  void DrawLabel(QPainter &Canvas, int k, QPoint p);
  void MouseRotate(int X, int Y);
  void MouseZoom(int Y);
  void AddTracePoint(int X, int Y);
  int KeyCorner() const;
  int64_t CornerDepth(int i) const;

  int FWidth = 450, FHeight = 300;
  std::array<std::array<int32_t, 3>, 8> CubeCorners{};
  std::array<double, 3> FViewAngle{110, 150, 210};
  std::array<double, 3> FAngleAnchor{110, 150, 210};
  TRotMatrix FRotMat{};
  QImage FGrafBmp;
  TMouseActMode FMouseAction = maRotate;
  TColor FDataCol = 0;
  int FLineWidth = 1;
  TAxDir FAxDir = adLeftHanded;
  int FDataTag = 0;
  TColor FFrameCol = 0, FChartCol = 0xFFFFFF;
  TColorScheme FColorScheme = csSystem;
  TColor FColorCubeFrame = 0x404040, FColorCubeHidLin = 0xB0B0B0;
  TColor FColorCubeFaceHi = 0xEEEEEE, FColorCubeFaceLo = 0xC0C0C0;
  std::vector<TColoredPoint> FMTrace = std::vector<TColoredPoint>(MaxMTracePoints);
  int FNumMTrace = 0;
  TColor FColorMTrace = 0xFFFFFF;
  bool FMTraceInvert = true;
  TBoundingBox FBoundBox = bbFaces;
  int FBBSize = 400, FAxSize = 700;
  bool FShowAxes = true, FIsoMetric = false, FAutoOrigin = true, FAutoScale = true;
  TFrameStyle FFrameStyle = fsLowered;
  std::array<TColor, 3> FCopySaved{};  // frame, data and background colours during a copy
  std::array<double, 3> FOrigin{0, 0, 0}, FScaleFact{1, 1, 1};
  std::array<QString, 3> FAxName{QStringLiteral("X"), QStringLiteral("Y"), QStringLiteral("Z")};
  bool FMouseRot3Axes = false, FSuppressPaint = false;
  int FMagnify = 5000;
  int FCentX = 225, FCentY = 150;
  int MouseAnchorX = 0, MouseAnchorY = 0, FCentXAnchor = 225, FCentYAnchor = 150;
  double FMagAnchor = 0.8;
  QFont FFont;
  TColor FFontColor = 0;
  int FTextMarkSize = 8;
  TFontStyles FTextFontStyle = 0;
  int FAllocSize = 1000;
  std::vector<Tr3ChartItem> FDataContainer;
  std::vector<TRot3DPoint> FRot;
  TMarkStamps FStamps;
};
