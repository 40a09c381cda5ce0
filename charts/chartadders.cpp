// The adders: each appends one item carrying the current drawing state.
#include "charts/deridicore.h"

#include <algorithm>
#include <cmath>
#include <numbers>

// Records drawing calls as items of a display list instead of executing them directly. Each public
// method picks an item kind and a coordinate mode and hands them to a helper, which opens a slot
// with BeginItem, fills in the fields that kind uses and closes it with EndItem. BeginItem stamps
// the drawing state of that moment on the item, so a later change of colour, layer, class, pen or
// tag leaves recorded items as they are. Both ends ask TargetList for the list, so the target must
// not change between them, and both must be given the same kind.
TrcChartItem &TDEridiCore::BeginItem(TrcItem kind, TCoordMode mode, double x, double y) {
  TrcChartItem &it = TargetList().NewSlot();
  it.ItemKind = kind;
  it.Layer = FActiveLayer;
  it.ItemClass = FClassDefault;
  it.x = x;
  it.y = y;
  it.Color = FDataColor;
  it.PenStyle = uint8_t(FPenStyle);
  it.Tag = FDataTag;
  it.CoordMode = mode;
  return it;
}

// Commits the slot BeginItem handed out. Only items of the chart's own data list are counted per
// kind and passed on through SyncSharedData; items that go to another target list are committed
// and nothing more. The count uses the kind given here, not the one stored in the item, so a
// mismatch would make the counters disagree with the list.
void TDEridiCore::EndItem(TrcItem kind) {
  TChartItemList &list = TargetList();
  list.Commit();
  if (&list == &FData) {
    ++FItemCount[kind];
    SyncSharedData();
  }
}

// Moves, lines to a point, marks and their relatives: a point, the line width and, for the
// drawing kinds, the fill colour.
void TDEridiCore::AddPointItem(TrcItem kind, TCoordMode mode, double x, double y) {
  TrcChartItem &it = BeginItem(kind, mode, x, y);
  it.LWid = FLineWidth;
  // The two move kinds leave FillColor as the slot came.
  if (kind != tkMoveTo && kind != tkMoveRelPix) it.FillColor = FFillColor;
  EndItem(kind);
}

// The second pair is stored in x2 and y2 whatever it means for the kind: an end point, a pixel
// offset or the axis lengths of an ellipse. With transp false the item's Transp stays as the slot
// came; rectangles and ellipses pass true, lines pass false.
void TDEridiCore::AddTwoPointItem(TrcItem kind, TCoordMode mode, double x1, double y1, double x2,
                                  double y2, bool transp) {
  TrcChartItem &it = BeginItem(kind, mode, x1, y1);
  it.x2 = x2;
  it.y2 = y2;
  it.FillColor = FFillColor;
  it.LWid = FLineWidth;
  if (transp) it.Transp = FTransparentItems;
  EndItem(kind);
}

void TDEridiCore::MoveTo(double x, double y) {
  AddPointItem(tkMoveTo, cmAllWorld, x, y);
}
// The argument types alone choose the coordinate mode: MoveTo(10, 20) means pixels, MoveTo(10.0,
// 20.0) world units, and MoveTo(10, 2.5) puts x at pixel 10 and y at world 2.5. Dropping a decimal
// point in a call therefore moves the item.
void TDEridiCore::MoveTo(int x, int y) {
  AddPointItem(tkMoveTo, cmAllScreen, x, y);
}
void TDEridiCore::MoveTo(int x, double y) {
  AddPointItem(tkMoveTo, cmXScreenYWorld, x, y);
}
void TDEridiCore::MoveTo(double x, int y) {
  AddPointItem(tkMoveTo, cmXWorldYScreen, x, y);
}
void TDEridiCore::DrawTo(double x, double y) {
  AddPointItem(tkLineto, cmAllWorld, x, y);
}
void TDEridiCore::DrawTo(int x, int y) {
  AddPointItem(tkLineto, cmAllScreen, x, y);
}
void TDEridiCore::DrawTo(int x, double y) {
  AddPointItem(tkLineto, cmXScreenYWorld, x, y);
}
void TDEridiCore::DrawTo(double x, int y) {
  AddPointItem(tkLineto, cmXWorldYScreen, x, y);
}
// The offsets are pixels although the mode says cmAllWorld; for the relative kinds the item kind,
// not the mode, tells how x and y are to be read.
void TDEridiCore::MoveToRelPix(int dx, int dy) {
  AddPointItem(tkMoveRelPix, cmAllWorld, dx, dy);
}
void TDEridiCore::DrawToRelPix(int dx, int dy) {
  AddPointItem(tkLineRelPix, cmAllWorld, dx, dy);
}
// Mixes units in one item: x and y are a world point, while x2 and y2 hold the pixel offset from
// it.
void TDEridiCore::DrawToRelPix(double x, double y, int dx, int dy) {
  AddTwoPointItem(tkLineRelPixOrig, cmAllWorld, x, y, dx, dy, false);
}

void TDEridiCore::Line(double x1, double y1, double x2, double y2) {
  AddTwoPointItem(tkLine, cmAllWorld, x1, y1, x2, y2, false);
}
void TDEridiCore::Line(int x1, int y1, int x2, int y2) {
  AddTwoPointItem(tkLine, cmAllScreen, x1, y1, x2, y2, false);
}
// Lines mix units by end point, not by axis as MoveTo and DrawTo do: the first point is in world
// units, the second in pixels. A call that mixes types within one point, such as Line(1, 2.5, 3.0,
// 4.0), matches no overload best and does not compile.
void TDEridiCore::Line(double x1, double y1, int x2, int y2) {
  AddTwoPointItem(tkLine, cmWorldMainScreenSec, x1, y1, x2, y2, false);
}
void TDEridiCore::Line(int x1, int y1, double x2, double y2) {
  AddTwoPointItem(tkLine, cmScreenMainWorldSec, x1, y1, x2, y2, false);
}

// The offset goes to Param1 and Param2 because x2 and y2 are already taken by the end point.
void TDEridiCore::LineOffset(double x1, double y1, double x2, double y2, int dx, int dy) {
  TrcChartItem &it = BeginItem(tkLineOffs, cmAllWorld, x1, y1);
  it.x2 = x2;
  it.y2 = y2;
  it.Param1 = dx;
  it.Param2 = dy;
  it.FillColor = FFillColor;
  it.LWid = FLineWidth;
  EndItem(tkLineOffs);
}

// Shared by single and double arrows, which differ only in the kind. The head size travels in
// Param1, and the transparency setting is recorded for every arrow, unlike for lines.
void TDEridiCore::AddArrow(TrcItem kind, TCoordMode mode, double x1, double y1, double x2,
                           double y2, int HeadSize) {
  TrcChartItem &it = BeginItem(kind, mode, x1, y1);
  it.x2 = x2;
  it.y2 = y2;
  it.Param1 = HeadSize;
  it.FillColor = FFillColor;
  it.LWid = FLineWidth;
  it.Transp = FTransparentItems;
  EndItem(kind);
}

void TDEridiCore::Arrow(double x1, double y1, double x2, double y2, int HeadSize) {
  AddArrow(tkArrow, cmAllWorld, x1, y1, x2, y2, HeadSize);
}
void TDEridiCore::Arrow(int x1, int y1, int x2, int y2, int HeadSize) {
  AddArrow(tkArrow, cmAllScreen, x1, y1, x2, y2, HeadSize);
}
void TDEridiCore::Arrow(double x1, double y1, int x2, int y2, int HeadSize) {
  AddArrow(tkArrow, cmWorldMainScreenSec, x1, y1, x2, y2, HeadSize);
}
void TDEridiCore::Arrow(int x1, int y1, double x2, double y2, int HeadSize) {
  AddArrow(tkArrow, cmScreenMainWorldSec, x1, y1, x2, y2, HeadSize);
}
// Besides mixing by end point, arrows can mix by axis: here both x values are pixels and both y
// values are world units, so the one mode covers the two points.
void TDEridiCore::Arrow(int x1, double y1, int x2, double y2, int HeadSize) {
  AddArrow(tkArrow, cmXScreenYWorld, x1, y1, x2, y2, HeadSize);
}
void TDEridiCore::Arrow(double x1, int y1, double x2, int y2, int HeadSize) {
  AddArrow(tkArrow, cmXWorldYScreen, x1, y1, x2, y2, HeadSize);
}
void TDEridiCore::DoubleArrow(double x1, double y1, double x2, double y2, int HeadSize) {
  AddArrow(tkDoubleArrow, cmAllWorld, x1, y1, x2, y2, HeadSize);
}
void TDEridiCore::DoubleArrow(int x1, int y1, int x2, int y2, int HeadSize) {
  AddArrow(tkDoubleArrow, cmAllScreen, x1, y1, x2, y2, HeadSize);
}
void TDEridiCore::DoubleArrow(double x1, double y1, int x2, int y2, int HeadSize) {
  AddArrow(tkDoubleArrow, cmWorldMainScreenSec, x1, y1, x2, y2, HeadSize);
}
void TDEridiCore::DoubleArrow(int x1, int y1, double x2, double y2, int HeadSize) {
  AddArrow(tkDoubleArrow, cmScreenMainWorldSec, x1, y1, x2, y2, HeadSize);
}
void TDEridiCore::DoubleArrow(int x1, double y1, int x2, double y2, int HeadSize) {
  AddArrow(tkDoubleArrow, cmXScreenYWorld, x1, y1, x2, y2, HeadSize);
}
void TDEridiCore::DoubleArrow(double x1, int y1, double x2, int y2, int HeadSize) {
  AddArrow(tkDoubleArrow, cmXWorldYScreen, x1, y1, x2, y2, HeadSize);
}

void TDEridiCore::Rectangle(double x1, double y1, double x2, double y2) {
  AddTwoPointItem(tkRect, cmAllWorld, x1, y1, x2, y2, true);
}
void TDEridiCore::Rectangle(int x1, int y1, int x2, int y2) {
  AddTwoPointItem(tkRect, cmAllScreen, x1, y1, x2, y2, true);
}
void TDEridiCore::Rectangle(double x1, double y1, int x2, int y2) {
  AddTwoPointItem(tkRect, cmWorldMainScreenSec, x1, y1, x2, y2, true);
}
void TDEridiCore::Rectangle(int x1, int y1, double x2, double y2) {
  AddTwoPointItem(tkRect, cmScreenMainWorldSec, x1, y1, x2, y2, true);
}

// The centre is in the world units the mode names; dx and dy are kept apart from it in the integer
// parameters.
void TDEridiCore::RectangleRelPix(double centx, double centy, int dx, int dy) {
  TrcChartItem &it = BeginItem(tkRectRelPix, cmAllWorld, centx, centy);
  it.Param1 = dx;
  it.Param2 = dy;
  it.FillColor = FFillColor;
  it.LWid = FLineWidth;
  it.Transp = FTransparentItems;
  EndItem(tkRectRelPix);
}

void TDEridiCore::AddRectFrame(TCoordMode mode, double x1, double y1, double x2, double y2,
                               TFrameStyle FrameStyle, TColor ShadowColor, TColor HiLightColor) {
  TrcChartItem &it = BeginItem(tkRectFrame, mode, x1, y1);
  it.x2 = x2;
  it.y2 = y2;
  it.FrameStyle = uint8_t(FrameStyle);
  it.ShadowColor = ShadowColor;
  it.HiLightColor = HiLightColor;
  it.FillColor = FFillColor;
  // The width is fixed at 1, so the current line width has no influence on frames. The style and
  // the two edge colours come from the arguments, the fill colour from the drawing state.
  it.LWid = 1;
  EndItem(tkRectFrame);
}

void TDEridiCore::RectFrame(double x1, double y1, double x2, double y2, TFrameStyle FrameStyle,
                            TColor ShadowColor, TColor HiLightColor) {
  AddRectFrame(cmAllWorld, x1, y1, x2, y2, FrameStyle, ShadowColor, HiLightColor);
}
void TDEridiCore::RectFrame(int x1, int y1, int x2, int y2, TFrameStyle FrameStyle,
                            TColor ShadowColor, TColor HiLightColor) {
  AddRectFrame(cmAllScreen, x1, y1, x2, y2, FrameStyle, ShadowColor, HiLightColor);
}
void TDEridiCore::RectFrame(double x1, double y1, int x2, int y2, TFrameStyle FrameStyle,
                            TColor ShadowColor, TColor HiLightColor) {
  AddRectFrame(cmWorldMainScreenSec, x1, y1, x2, y2, FrameStyle, ShadowColor, HiLightColor);
}
void TDEridiCore::RectFrame(int x1, int y1, double x2, double y2, TFrameStyle FrameStyle,
                            TColor ShadowColor, TColor HiLightColor) {
  AddRectFrame(cmScreenMainWorldSec, x1, y1, x2, y2, FrameStyle, ShadowColor, HiLightColor);
}

void TDEridiCore::Bar3D(double llx, double lly, double urx, double ury, int Depth, int Angle) {
  TrcChartItem &it = BeginItem(tk3DBar, cmAllWorld, llx, lly);
  it.x2 = urx;
  it.y2 = ury;
  // Angle is stored in Param1 and Depth in Param2, the reverse of the argument order, so code
  // reading the item must not go by the signature. A negative angle becomes 0.
  it.Param1 = std::max(Angle, 0);
  it.Param2 = Depth;
  it.FillColor = FFillColor;
  it.LWid = FLineWidth;
  EndItem(tk3DBar);
}

// The two lengths end up in x2 and y2, so for this kind they are not a second corner and must not
// be treated as a position.
void TDEridiCore::Ellipse(double cx, double cy, double HorizAxLeng, double VertAxLeng) {
  AddTwoPointItem(tkEllipse, cmAllWorld, cx, cy, HorizAxLeng, VertAxLeng, true);
}

namespace {
// Packs an angle in radians into an integer in steps of 1e-8, since the item's parameters are
// integers: pi/2 becomes 157079633. The clamp keeps the result within about 314159265 either way,
// well inside 32 bits; without it an angle beyond roughly 21.47 would overflow. Angles outside -pi
// to pi are cut off, not wrapped, so 4.0 is stored as pi.
int32_t ArcAngle(double a) {
  return int32_t(std::nearbyint(std::clamp(a, -std::numbers::pi, std::numbers::pi) * 1e8));
}
}  // namespace

// The axis lengths occupy x2 and y2, as for an ellipse; the limiting angles go to Param1 and
// Param2 in the fixed-point form of ArcAngle and have to be divided by 1e8 when read back.
void TDEridiCore::Arc(double cx, double cy, double HorizAxLeng, double VertAxLeng, double Angle1,
                      double Angle2) {
  TrcChartItem &it = BeginItem(tkArc, cmAllWorld, cx, cy);
  it.x2 = HorizAxLeng;
  it.y2 = VertAxLeng;
  it.Param1 = ArcAngle(Angle1);
  it.Param2 = ArcAngle(Angle2);
  it.FillColor = FFillColor;
  it.LWid = FLineWidth;
  it.Transp = FTransparentItems;
  EndItem(tkArc);
}

// The mark code is stored in Param3. No fill colour is recorded, so a mark carries only the data
// colour from BeginItem.
void TDEridiCore::MarkAt(double x, double y, uint8_t mk) {
  TrcChartItem &it = BeginItem(tkMarkAt, cmAllWorld, x, y);
  it.Param3 = mk;
  it.LWid = FLineWidth;
  EndItem(tkMarkAt);
}

void TDEridiCore::MarkAt(int x, int y, uint8_t mk) {
  TrcChartItem &it = BeginItem(tkMarkAt, cmAllScreen, x, y);
  it.Param3 = mk;
  it.LWid = FLineWidth;
  EndItem(tkMarkAt);
}

// x2 and y2 carry dlower and dupper rather than a second point, whatever direction Param1 holds.
void TDEridiCore::MarkErrorBar(double x, double y, double dlower, double dupper, TOrientation Dir,
                               uint8_t mk) {
  TrcChartItem &it = BeginItem(tkMarkEBar, cmAllWorld, x, y);
  it.x2 = dlower;
  it.y2 = dupper;
  it.Param1 = Dir;
  it.Param3 = mk;
  it.LWid = FLineWidth;
  EndItem(tkMarkEBar);
}

void TDEridiCore::AddText(TCoordMode mode, double x, double y, int size, const QString &txt, int dx,
                          int dy, TAlignment Alignment) {
  // A text with any offset gets a kind of its own. Passing 0 for both offsets yields a plain
  // tkText item, even through the overload that takes offsets, and it is counted as such.
  const TrcItem kind = dx != 0 || dy != 0 ? tkTextOfs : tkText;
  TrcChartItem &it = BeginItem(kind, mode, x, y);
  it.x2 = dx;
  it.y2 = dy;
  it.Param1 = size;
  it.Param2 = FTextBkStyle;
  it.Param3 = Alignment;
  it.FillColor = FFillColor;
  it.LWid = 0;
  // The text is handed over through the list that owns the slot, and this has to happen before
  // EndItem commits the item.
  TargetList().SetItemText(it, txt);
  EndItem(kind);
}

void TDEridiCore::Text(double x, double y, int size, const QString &txt) {
  AddText(cmAllWorld, x, y, size, txt, 0, 0, FTextAlignment);
}
void TDEridiCore::Text(int x, int y, int size, const QString &txt) {
  AddText(cmAllScreen, x, y, size, txt, 0, 0, FTextAlignment);
}
void TDEridiCore::Text(int x, double y, int size, const QString &txt) {
  AddText(cmXScreenYWorld, x, y, size, txt, 0, 0, FTextAlignment);
}
void TDEridiCore::Text(double x, int y, int size, const QString &txt) {
  AddText(cmXWorldYScreen, x, y, size, txt, 0, 0, FTextAlignment);
}
// The only overload that takes its alignment from the caller; the others use the chart's current
// text alignment.
void TDEridiCore::Text(double x, double y, int size, const QString &txt, int dx, int dy,
                       TAlignment Alignment) {
  AddText(cmAllWorld, x, y, size, txt, dx, dy, Alignment);
}

void TDEridiCore::AddCursor(TrcItem kind, TCoordMode mode, double x, double y) {
  TrcChartItem &it = BeginItem(kind, mode, x, y);
  it.FillColor = FFillColor;
  it.LWid = FLineWidth;
  EndItem(kind);
}

// A cursor needs one coordinate, so the other is stored as 0. The type again selects the unit:
// CursorVert(3) is pixel 3, CursorVert(3.0) is world position 3.
void TDEridiCore::CursorVert(double x) {
  AddCursor(tkCursorVert, cmAllWorld, x, 0);
}
void TDEridiCore::CursorVert(int x) {
  AddCursor(tkCursorVert, cmAllScreen, x, 0);
}
void TDEridiCore::CursorHoriz(double y) {
  AddCursor(tkCursorHoriz, cmAllWorld, 0, y);
}
void TDEridiCore::CursorHoriz(int y) {
  AddCursor(tkCursorHoriz, cmAllScreen, 0, y);
}
