// 3D surface plot: a grid of heights drawn as colour-coded cells in a shaded box with three
// labelled axes, seen in a parallel projection under two view angles; the mouse turns, tilts,
// zooms and shifts it and the hit test reports the cell under the cursor. Draws on any QPainter.
#pragma once

#include "charts/picturecopies.h"
#include "foundation/basetypes.h"
#include "foundation/palette.h"
#include "matrix/intmatrix.h"
#include "matrix/matrix.h"

#include <QImage>
#include <QObject>

#include <array>
#include <cstdint>
#include <functional>
#include <vector>

// Keeps the state of a 3D surface plot and declares the steps that turn it into a picture. Callers
// fill GridMat, set the view, ranges, axes and colours, and then read Picture or hand a painter of
// their own to RenderPlot. Heights enter the box through the linear CalibrateZ, and Project turns
// box points into pixels. Bitmap, metafile and print copies come in through TPictureCopies, which
// calls the private overrides declared here. The std::function members let the owner take part in
// drawing and mouse handling.
class QPainter;
// Named only in a reference parameter, so the declaration is enough here; code that draws on it
// needs the full definition.
class TRasterCanvas;

enum TColorCodingMode : int { ccmTwoColors = 0, ccmThreeColors = 1, ccmColorArray = 2 };
enum TMeshKind : int {
  mkMesh = 0,
  mkWaterfallHorz = 1,
  mkWaterfallVert = 2,
  mkWaterfallDiag = 3,
  mkGrid = 4
};
// The values serve as indexes into the three-entry arrays for range, caption, label distance,
// decimals, ticks and visibility, so they have to stay 0, 1 and 2.
enum TP3ScaleKind : int { p3skX = 0, p3skY = 1, p3skZ = 2 };

using TMouseActionEvent =
    std::function<void(QObject *Sender, int &CenterX, int &CenterY, double &RotXAngle,
                       double &RotZAngle, double &Magnification, Qt::KeyboardModifiers Shift)>;
using TMouseMoveOverPlotEvent = std::function<void(
    QObject *Sender, bool OverPlot, Qt::KeyboardModifiers Shift, int MouseCellX, int MouseCellY)>;
using TBeforeRenderPolygonEvent =
    std::function<void(QObject *Sender, QPainter &Canvas, bool &Handled, int CellX, int CellY,
                       TQuad &quad, TColor &color)>;
using Tp3BeforeDrawScaleLabelEvent =
    std::function<void(QObject *Sender, QPainter &Canvas, TP3ScaleKind ScaleType,
                       QString &CurrentTickLabel, int ChartX, int ChartY)>;
using TPlot3DRenderEvent = std::function<void(QObject *Sender, QPainter &Canvas)>;

// An angle in degrees brought into 0..360 (360 stays, -360 becomes 360).
double NormalizeViewAngle(double v);
// Decimals of tick labels for a range: Dec unless it is -2, which chooses by the range's width
// as the axis scale does, with -2 (short exponent form) for very wide or narrow ranges.
int Plot3DDecPlaces(int Dec, double High, double Low);

// The picture copies are inherited as public methods while their hooks are overridden privately,
// so outside code can start a copy but cannot call a hook on a TPlot3D. The base TPictureCopies
// has a protected destructor, so a plot cannot be deleted through a pointer to it. There is no
// Q_OBJECT here; events go through the std::function members instead of signals.
class TPlot3D : public QObject, public TPictureCopies {
 public:
  explicit TPlot3D(QObject *owner = nullptr);

  int Width() const { return FWidth; }
  int Height() const { return FHeight; }
  // The widget passes its size on; with AutoCenter the box is recentred.
  void SetSize(int Width, int Height);

  TMatrix GridMat;
  TIntMatrix ProjMapX, ProjMapY, ProjMapZ;
  TColorArray IsoColors;

  bool SuppressPaint() const { return FSuppressPaint; }
  void SetSuppressPaint(bool v);
  void GridChanged();
  // Not const, because EnsureExtremes is called before the field is read and may change it. Code
  // inside the class that reads FMinZ directly has to make that call itself.
  double MinZ() {
    EnsureExtremes();
    return FMinZ;
  }
  double MaxZ() {
    EnsureExtremes();
    return FMaxZ;
  }

  // View.
  double ViewAngleX() const { return FViewAngle[0]; }
  // View angles are stored in X, Y, Z order, hence index 2; the Y entry has no accessor of its
  // own.
  double ViewAngleZ() const { return FViewAngle[2]; }
  void SetViewAngleX(double v);
  void SetViewAngleZ(double v);
  void SetViewAngles(double vax, double vaz);
  double GetRotMat(int ix, int iy) const;
  double Magnification() const { return FMagnify; }
  void SetMagnification(double v);
  int CentX() const { return FCentX; }
  int CentY() const { return FCentY; }
  void SetCentX(int v);
  void SetCentY(int v);
  bool AutoCenter() const { return FAutoCenter; }
  void SetAutoCenter(bool v);
  double ScaleFactX() const { return FScl[0]; }
  double ScaleFactY() const { return FScl[1]; }
  double ScaleFactZ() const { return FScl[2]; }
  // The three scale setters store the value as given and call Paint even when it is unchanged, so
  // setting X, Y and Z makes three calls.
  void SetScaleFactX(double v) {
    FScl[0] = v;
    Paint();
  }
  void SetScaleFactY(double v) {
    FScl[1] = v;
    Paint();
  }
  void SetScaleFactZ(double v) {
    FScl[2] = v;
    Paint();
  }
  void AutoScale();
  void Reset();
  void Clear();

  // Box coordinates of a node (column, row from 1) and of a height; pixels of a box point.
  double NodeX(int c) const;
  double NodeY(int r) const;
  // With the initial factor 150 and offset 0, the heights -1 and 1 of the initial Z range land at
  // -150 and 150, and 0.5 lands at 75.
  double CalibrateZ(double h) const { return FCalibZk * h + FCalibZd; }
  QPoint Project(double x, double y, double z) const;
  double CornerDepth(int k) const;

  // Ranges and colour coding.
  double RangeXLow() const { return FRange[0][0]; }
  // The first index is the axis and the second the end, 0 for low and 1 for high.
  double RangeXHigh() const { return FRange[0][1]; }
  double RangeYLow() const { return FRange[1][0]; }
  double RangeYHigh() const { return FRange[1][1]; }
  double RangeZLow() const { return FRange[2][0]; }
  double RangeZHigh() const { return FRange[2][1]; }
  void SetRangeLow(TP3ScaleKind axis, double v);
  void SetRangeHigh(TP3ScaleKind axis, double v);
  void SetRange(double xLow, double xHigh, double yLow, double yHigh, double zLow, double zHigh);
  double ColorScaleLow() const { return FColorScaleLow; }
  double ColorScaleHigh() const { return FColorScaleHigh; }
  void SetColorScaleLow(double v);
  void SetColorScaleHigh(double v);
  TColorCodingMode ColorCodingMode() const { return FColorCodingMode; }
  void SetColorCodingMode(TColorCodingMode v);
  bool ColorCodeAvg() const { return FColorCodeAvg; }
  void SetColorCodeAvg(bool v);
  TColor ValueToColor(double h) const;

  // Axes.
  QString Caption(TP3ScaleKind axis) const { return FCapt[axis]; }
  void SetCaption(TP3ScaleKind axis, const QString &s);
  int LabDist(TP3ScaleKind axis) const { return FLabDist[axis]; }
  void SetLabDist(TP3ScaleKind axis, int v);
  int DecPlace(TP3ScaleKind axis) const { return FDecPlace[axis]; }
  void SetDecPlace(TP3ScaleKind axis, int v);
  // Reads FNTicks, whose entries start at 3 for each axis.
  int MinTick(TP3ScaleKind axis) const { return FNTicks[axis]; }
  void SetMinTick(TP3ScaleKind axis, int v);
  bool VisibleCoords(TP3ScaleKind axis) const { return FVisibleAx[axis]; }
  void SetVisibleCoords(TP3ScaleKind axis, bool v);

  // Appearance; colours are the 13 of the black-and-white list plus the line colours.
  TBoundingBox BoundBoxStyle() const { return FBoundBox; }
  void SetBoundBoxStyle(TBoundingBox v);
  TMeshKind MeshKind() const { return FMeshKind; }
  void SetMeshKind(TMeshKind v);
  bool MeshVisible() const { return FMeshVisible; }
  void SetMeshVisible(bool v);
  TFrameStyle FrameStyle() const { return FFrameStyle; }
  void SetFrameStyle(TFrameStyle v);
  TColorScheme ColorScheme() const { return FColorScheme; }
  void SetColorScheme(TColorScheme v);
  // One value type for the whole set, so a set can be taken over or put aside in a single
  // assignment; a colour added here is then carried along without further code. The initialisers
  // give a new TColors the standard colours.
  struct TColors {
    TColor High = 0x00FFFF, Mid = 0xFF0000, Low = 0, Mesh = 0;
    TColor XAx = 0x0000FF, YAx = 0xFF0000, ZAx = 0;
    TColor CubeFrame = 0x404040, CubeHidLin = 0xB0B0B0, CubeFaceHi = 0xFEEEEE,
           CubeFaceLo = 0xC0C0C0;
    TColor Frame = 0, BakGnd = 0xFFFFFF;
  };
  // Refers to the live set. To change several colours with one repaint, copy it, edit the copy and
  // pass that to SetColors.
  const TColors &Colors() const { return FColors; }
  // Changes the colours and repaints.
  void SetColors(const TColors &c);
  // Each colour by itself; every write repaints.
  TColor ColorHigh() const { return FColors.High; }
  // The setters for single colours pass their field by reference to SetColor, so storing and
  // repainting are handled in one place. Changing several colours this way repaints for each one.
  void SetColorHigh(TColor c) { SetColor(FColors.High, c); }
  TColor ColorMid() const { return FColors.Mid; }
  void SetColorMid(TColor c) { SetColor(FColors.Mid, c); }
  TColor ColorLow() const { return FColors.Low; }
  void SetColorLow(TColor c) { SetColor(FColors.Low, c); }
  TColor ColorMesh() const { return FColors.Mesh; }
  void SetColorMesh(TColor c) { SetColor(FColors.Mesh, c); }
  TColor ColorXCoords() const { return FColors.XAx; }
  void SetColorXCoords(TColor c) { SetColor(FColors.XAx, c); }
  TColor ColorYCoords() const { return FColors.YAx; }
  void SetColorYCoords(TColor c) { SetColor(FColors.YAx, c); }
  TColor ColorZCoords() const { return FColors.ZAx; }
  void SetColorZCoords(TColor c) { SetColor(FColors.ZAx, c); }
  TColor ColorCubeFrame() const { return FColors.CubeFrame; }
  void SetColorCubeFrame(TColor c) { SetColor(FColors.CubeFrame, c); }
  TColor ColorCubeHidLin() const { return FColors.CubeHidLin; }
  void SetColorCubeHidLin(TColor c) { SetColor(FColors.CubeHidLin, c); }
  TColor ColorCubeFaceHigh() const { return FColors.CubeFaceHi; }
  void SetColorCubeFaceHigh(TColor c) { SetColor(FColors.CubeFaceHi, c); }
  TColor ColorCubeFaceLow() const { return FColors.CubeFaceLo; }
  void SetColorCubeFaceLow(TColor c) { SetColor(FColors.CubeFaceLo, c); }
  TColor ColorFrame() const { return FColors.Frame; }
  void SetColorFrame(TColor c) { SetColor(FColors.Frame, c); }
  TColor ColorBakGnd() const { return FColors.BakGnd; }
  void SetColorBakGnd(TColor c) { SetColor(FColors.BakGnd, c); }

  // The two line colours are kept outside TColors, so SetColors does not reach them and a saved
  // colour set does not contain them.
  TColor GrayLine() const { return FColGrayLine; }
  TColor WhiteLine() const { return FColWhiteLine; }

  // Mouse.
  TMouseActMode MouseAction() const { return FMouseAction; }
  // Only stores the mode; nothing is repainted.
  void SetMouseAction(TMouseActMode m) { FMouseAction = m; }
  void MouseMove(int x, int y, bool Left, bool Right, Qt::KeyboardModifiers Shift = {});
  // The cell (column, row from 1) under pixel (x, y) by the maps of the last painting; false
  // and (0, 0) when none.
  bool CellAt(int x, int y, int &CellX, int &CellY) const;

  // Painting.
  void Paint();
  // A reference to the plot's own image, whose content changes with later painting. Copy the
  // QImage to keep a picture; the copy shares its pixels until one side is modified.
  const QImage &Picture() const { return FGrafBmp; }
  void RenderPlot(QPainter &Canvas, bool BlkWhite);
  void DrawOnForeignCanvas(QPainter &cv);

  // The handlers start empty, and calling an empty std::function throws, so each one must be
  // tested before it is called.
  TPlot3DRenderEvent OnDataRendered;
  // Centre, angles and magnification are passed by reference, so a handler can change them as well
  // as read them.
  TMouseActionEvent OnMouseAction;
  // The quad and its colour are passed by reference, so a handler can alter the cell; Handled is
  // its way to report back that it has dealt with it.
  TBeforeRenderPolygonEvent OnBeforeRenderPolygon;
  // The label text is passed by reference and may be replaced by the handler; the position is
  // passed by value.
  Tp3BeforeDrawScaleLabelEvent OnBeforeDrawScaleLabel;
  TMouseMoveOverPlotEvent OnMouseMoveOverPlot;
  TZoomPanEvent OnZoomPan;
  std::function<void()> OnRepaint;

 private:
  void SetColor(TColor &field, TColor c);
  void CalcRotMatrix();
  void CalcZCalibration();
  void EnsureExtremes();
  // Asked for after BeginCopy. Metafile copies add one pixel each way to it, so 650 by 500 becomes
  // 651 by 501.
  QSize CopySize() const override { return {FWidth, FHeight}; }
  // Serves as the SVG title and the print job's name; it is empty until the object is given a
  // name.
  QString CopyTitle() const override { return objectName(); }
  // Enlarge is 1 for metafile copies and 0 for the others. A metafile copy to the clipboard calls
  // this twice between one BeginCopy and its EndCopy, so a call must not use up state that the
  // next one needs.
  void DrawCopy(QPainter &Canvas, bool BlkWhite, bool IncludeFrame, int Enlarge) override;
  void BeginCopy(bool BlkWhite) override;
  // Called from a destructor, which is noexcept by default: an exception leaving this method would
  // end the program.
  void EndCopy() override;
  void DrawOwnFrame(QPainter &Canvas) const;
  void RenderWalls(QPainter &Canvas, int n) const;
  void RenderEdges(QPainter &Canvas, int From, TColor Color) const;
  std::vector<uint8_t> ProjectNodes(std::vector<QPoint> &Points) const;
  void RenderSurface(QPainter &Canvas);
  void DrawCell(QPainter &Canvas, const TQuad &quad, TColor color) const;
  void DrawCell(TRasterCanvas &Canvas, const TQuad &quad, TColor color) const;
  void RenderAxes(QPainter &Canvas);
  // Taken holds the rectangles of the axis texts drawn so far; a text is kept clear of them.
  void DrawAxis(QPainter &Canvas, TP3ScaleKind kind, QPoint A, QPoint B, double Low, double High,
                std::vector<QRect> &Taken);
  // Takes its list of text rectangles by reference like DrawAxis, so the order of the calls
  // matters: texts placed earlier are the ones later texts have to avoid.
  void DrawCaption(QPainter &Canvas, TP3ScaleKind kind, QPoint A, QPoint B,
                   std::vector<QRect> &Taken);
  QPoint CornerPoint(int k) const;
  void MouseRotate(int x, int y, bool Clip, Qt::KeyboardModifiers Shift);
  void MouseZoom(int y, Qt::KeyboardModifiers Shift);
  void FireMouseAction(Qt::KeyboardModifiers Shift);
  void Repaint();

  int FWidth = 650, FHeight = 500;
  QImage FGrafBmp;
  // FCopySaved has room for one set of colours only.
  TColors FColors, FCopySaved;
  TMouseActMode FMouseAction = maRotate;
  std::array<std::array<double, 2>, 3> FRange{{{-1, 1}, {-1, 1}, {-1, 1}}};
  std::array<QString, 3> FCapt{QStringLiteral("X"), QStringLiteral("Y"), QStringLiteral("Z")};
  // Entries are in X, Y, Z order. The Z decimals start at -2, which lets Plot3DDecPlaces choose
  // them from the range, while X and Y start with one fixed decimal.
  std::array<int, 3> FLabDist{40, 40, 20}, FDecPlace{1, 1, -2}, FNTicks{3, 3, 3};
  std::array<bool, 3> FVisibleAx{true, true, true};
  TBoundingBox FBoundBox = bbFaces;
  TMeshKind FMeshKind = mkMesh;
  // The colour scale is separate from the Z range: it starts at 0 to 100 while FRange starts at -1
  // to 1, so setting one pair of fields leaves the other as it was.
  double FColorScaleLow = 0, FColorScaleHigh = 100;
  TColorCodingMode FColorCodingMode = ccmTwoColors;
  TColor FColGrayLine = 0x808080, FColWhiteLine = 0xFFFFFF;
  TColorScheme FColorScheme = csSystem;
  TFrameStyle FFrameStyle = fsLowered;
  // The anchors here and below start equal to the values they belong to; a changed default needs
  // the same change in its anchor.
  std::array<double, 3> FViewAngle{60, 0, 15}, FAngleAnchor{60, 0, 15};
  // The same closed interval that NormalizeViewAngle brings an angle into, with 360 itself
  // allowed.
  std::array<double, 3> FViewAngLimLow{0, 0, 0}, FViewAngLimHigh{360, 360, 360};
  double FMagnify = 1.0, FMagAnchor = 1.0;
  bool FMeshVisible = true;
  double FCalibZk = 150, FCalibZd = 0;
  bool FColorCodeAvg = false;
  // Half of the initial size, 650 / 2 = 325 and 500 / 2 = 250, so the box starts centred; these
  // belong together with FWidth and FHeight.
  int FCentX = 325, FCentY = 250;
  bool FAutoCenter = true;
  int FCentXAnchor = 325, FCentYAnchor = 250;
  double FMinZ = 0, FMaxZ = 0;
  bool FExtremesStale = false;
  std::array<double, 3> FScl{1, 1, 1};
  // Initialised to true, unlike the same switch in TPaintedPanel, so painting starts out held
  // back.
  bool FSuppressPaint = true;
  // Starts as zeros and not as the identity, so CalcRotMatrix has to fill it before it can serve
  // as a rotation; a zero matrix would send every point to the origin.
  std::array<std::array<double, 3>, 3> FRotMat{};
  int MouseAnchorX = 0, MouseAnchorY = 0;
};
