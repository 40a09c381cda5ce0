// The dendrogram's appearance, layout of strips and scale, the value-to-pixel transform, ranges
// and the picture copies.
#include "charts/dendrogrammodel.h"

#include "charts/deridicore.h"
#include "charts/picturecopies.h"
#include "foundation/chartprims.h"
#include "foundation/errors.h"

#include <QFontInfo>
#include <QPainter>

#include <algorithm>
#include <cmath>

namespace {
// Keeps the dendrogram's settings and turns them into a picture. Setters store a value, renew what
// depends on it and call Paint, which draws into FGrafBmp and then calls OnRepaint; while painting
// is suppressed they only store. Size, orientation and strip widths go through LayoutScale, ranges
// through ApplyScaleRange and CalcScaling. The transform that CalcScaling leaves behind serves
// both value-to-pixel and pixel-to-value conversion, so it must be renewed before Paint whenever
// size, layout or range changes.
constexpr int MinSize = 120;
// Pixels stay far inside the integer range however far a range is zoomed.
constexpr double PixelLimit = 1 << 24;
}  // namespace

// Painting is suppressed from the start, so the Paint calls made by these settings return without
// drawing.
TDendrogramModel::TDendrogramModel(QObject *owner)
    : QObject(owner),
      FScale(std::make_unique<TScale>()),
      FCrossHair(std::make_unique<TCrossHair>()) {
  FCrossHair->SetColor(0x0000FF);
  FCrossHair->SetMode(chBoth);
  FCrossHair->SetLineType(psDot);
  FCrossHair->SetLineWid(1);
  FCrossHair->OnChange = [this](QObject *) { Paint(); };
  FScale->SetColorScale(0);
  FScale->SetColorBackGnd(0xFFFFFF);
  FScale->SetDecPlaces(-2);
  FScale->SetFont(FFont);
  LayoutScale();
}

TDendrogramModel::~TDendrogramModel() = default;

int TDendrogramModel::ToPixel(double k, double d, double v) {
  // Clamped before the conversion, because converting a double outside the int range is undefined.
  // With the default rounding mode 2.5 gives 2 and 3.5 gives 4.
  return int(std::nearbyint(std::clamp(k * v + d, -PixelLimit, PixelLimit)));
}

void TDendrogramModel::StoreColor(TColor &field, TColor value) {
  if (field == value) return;
  field = value;
  Paint();
}

void TDendrogramModel::StoreFlag(bool &field, bool value) {
  if (field == value) return;
  field = value;
  Paint();
}

void TDendrogramModel::SetSize(int AWidth, int AHeight) {
  FWidth = std::max(AWidth, MinSize);
  FHeight = std::max(AHeight, MinSize);
  LayoutScale();
}

void TDendrogramModel::SetOrientation(TDirection value) {
  FOrientation = value;
  LayoutScale();
}

void TDendrogramModel::SetMargin(int value) {
  FObjMargin = std::clamp(value, 0, 200);
  LayoutScale();
}

void TDendrogramModel::SetScaleWidth(int value) {
  FHorzScaleHgt = std::clamp(value, 0, 120);
  LayoutScale();
}

void TDendrogramModel::SetScaleHeight(int value) {
  FVertScaleWid = std::clamp(value, 0, 120);
  LayoutScale();
}

// LayoutScale places the scale at 0,0. Upward trees have the label strip at the top and leftward
// ones at the left, so there the scale has to move past it by the margin.
QPoint TDendrogramModel::ScaleOffset() const {
  switch (FOrientation) {
    case dirUpward:
      return {0, FObjMargin};
    case dirLeftward:
      return {FObjMargin, 0};
    default:
      return {0, 0};
  }
}

// Without frame and margins the scale is as long as the distance axis in CalcScaling, so its
// numbers can line up with the tree. With the default leftward layout it is 250 - 120 = 130 pixels
// wide and 30 high.
void TDendrogramModel::LayoutScale() {
  FScale->SetFrameStyle(fsNone);
  FScale->SetMarginTop(0);
  FScale->SetMarginBottom(0);
  FScale->SetMarginLeft(0);
  FScale->SetMarginRight(0);
  if (VerticalTree()) {
    FScale->SetBounds(0, 0, FVertScaleWid, FHeight - FObjMargin);
    FScale->SetScaleType(sctYR);
  } else {
    FScale->SetBounds(0, 0, FWidth - FObjMargin, FHorzScaleHgt);
    FScale->SetScaleType(sctXB);
  }
  ApplyScaleRange();
  CalcScaling();
  Paint();
}

// The scale's numbers run the way the tree's distances do.
void TDendrogramModel::ApplyScaleRange() {
  // The first value is the distance at the bottom or left end of the axis. CalcScaling puts the
  // high distance there for upward and rightward trees, hence the swapped ends.
  if (FOrientation == dirUpward || FOrientation == dirRightward)
    FScale->SetRange(FDistHigh, FDistLow);
  else
    FScale->SetRange(FDistLow, FDistHigh);
}

// Computes pixel = k * value + d for both axes. The default leftward tree, 250 pixels wide with
// margin 120 and distances 0..110, gets k = 130 / 110 and d = 120, so 0 lands on 120 and 110 on
// 250. A rightward tree gets k = -130 / 110 and d = 130, so 110 lands on 0 and 0 on 130. Both
// spans are divisors, so the range setters must never store an empty range.
void TDendrogramModel::CalcScaling() {
  const double W = FWidth, H = FHeight, M = FObjMargin;
  const double objSpan = FObjHigh - FObjLow, distSpan = FDistHigh - FDistLow;
  const double objStart = VerticalTree() ? FVertScaleWid : FHorzScaleHgt;
  const double objLen = VerticalTree() ? W - FVertScaleWid : H - FHorzScaleHgt;
  const double distLen = VerticalTree() ? H - M : W - M;
  FScaleObj_k = objLen / objSpan;
  FScaleObj_d = objStart - FObjLow * FScaleObj_k;
  if (FOrientation == dirUpward || FOrientation == dirLeftward) {
    FScaleDist_k = distLen / distSpan;
    FScaleDist_d = M - FDistLow * FScaleDist_k;
  } else {
    FScaleDist_k = -distLen / distSpan;
    FScaleDist_d = FDistHigh * distLen / distSpan;
  }
}

// The default leftward tree covers X 120..250 and Y 30..300, ends included. For upward and
// downward trees the left and right edges do not count.
bool TDendrogramModel::InPlotArea(int X, int Y) const {
  const int W = FWidth, H = FHeight, M = FObjMargin;
  const int SW = FHorzScaleHgt, SH = FVertScaleWid;
  switch (FOrientation) {
    case dirUpward:
      return X > SH && X < W && Y >= M && Y <= H;
    case dirDownward:
      return X > SH && X < W && Y >= 0 && Y <= H - M;
    case dirLeftward:
      return X >= M && X <= W && Y >= SW && Y <= H;
    default:
      return X >= 0 && X <= W - M && Y >= SW && Y <= H;
  }
}

void TDendrogramModel::SetObjLow(double value) {
  // Written as a negation so that NaN, which fails every comparison, is refused too.
  if (!(value < FObjHigh)) return;
  FObjLow = value;
  CalcScaling();
  Paint();
}

void TDendrogramModel::SetObjHigh(double value) {
  if (!(value > FObjLow)) return;
  FObjHigh = value;
  // The scale shows distances only, so an object range needs no ApplyScaleRange.
  CalcScaling();
  Paint();
}

void TDendrogramModel::SetDistLow(double value) {
  if (!(value < FDistHigh)) return;
  FDistLow = value;
  ApplyScaleRange();
  CalcScaling();
  Paint();
}

void TDendrogramModel::SetDistHigh(double value) {
  if (!(value > FDistLow)) return;
  FDistHigh = value;
  ApplyScaleRange();
  CalcScaling();
  Paint();
}

// Sets both ends of each pair together, so a range can move entirely past the old one; SetDistLow
// alone ignores a value above the current high end.
void TDendrogramModel::SetRange(double ObjLo, double ObjHi, double DistLo, double DistHi) {
  if (ObjLo == ObjHi || DistLo == DistHi) return;
  // One sum tests all four values, since an infinity or NaN among them leaves the sum infinite or
  // NaN.
  if (!std::isfinite(ObjLo + ObjHi + DistLo + DistHi)) return;
  FObjLow = std::min(ObjLo, ObjHi);
  FObjHigh = std::max(ObjLo, ObjHi);
  FDistLow = std::min(DistLo, DistHi);
  FDistHigh = std::max(DistLo, DistHi);
  ApplyScaleRange();
  CalcScaling();
  Paint();
}

void TDendrogramModel::AutoRange() {
  // Needed for the case where SetRange refuses the new range and returns before its own
  // CalcScaling.
  CalcScaling();
  const int n = Data->NrOfRows();
  double top = 0;
  // Looks at every merge, so the heights need not be ascending. Ten objects with a largest
  // distance of 20 give objects 0.5..10.5 and distances 0..21. If no distance is above 0, both
  // distance ends are 0 and SetRange keeps the old range.
  for (int k = 1; k < n; ++k) top = std::max(top, ClustDist().Elem(k));
  SetRange(1 - 0.05 * n, 1.05 * n, 0, 1.05 * top);
}

void TDendrogramModel::SetColorScale(TColor value) {
  FScale->SetColorScale(value);
  FScale->SetFontColor(value);
  Paint();
}

void TDendrogramModel::SetColorScaleBackGnd(TColor value) {
  FScale->SetColorBackGnd(value);
  Paint();
}

void TDendrogramModel::SetColorScheme(TColorScheme value) {
  if (value == FColorScheme) return;
  FColorScheme = value;
  Paint();
}

void TDendrogramModel::SetDecPlaces(int value) {
  FScale->SetDecPlaces(value);
  Paint();
}

void TDendrogramModel::SetCrossHair(const TCrossHair &value) {
  // CrossHair() hands out this very object, so a caller can pass it back in.
  if (&value == FCrossHair.get()) return;
  AssignKeepingHandler(*FCrossHair, value);
  Paint();
}

void TDendrogramModel::SetFrameStyle(TFrameStyle value) {
  if (value == FFrameStyle) return;
  FFrameStyle = value;
  Paint();
}

// The family Qt resolved is installed, so the test cannot fail on a name that is not; a
// machine without any font gives staggered labels.
void TDendrogramModel::SetFont(const QFont &value) {
  FFont = value;
  try {
    FIsTTFont = IsTrueTypeFont(QFontInfo(FFont).family());
  } catch (const EQKTError &) {
    FIsTTFont = false;
  }
  FScale->SetFont(FFont);
  Paint();
}

void TDendrogramModel::SetMarkedObject(int value) {
  value = std::clamp(value, 0, Data->NrOfRows());
  if (value == FMarkedObj) return;
  FMarkedObj = value;
  Paint();
}

void TDendrogramModel::SetMarkedObjType(TMarkedObjType value) {
  if (value == FMarkedObjType) return;
  FMarkedObjType = value;
  Paint();
}

void TDendrogramModel::SetSuppressPaint(bool value) {
  // Changes made while suppressed were stored without drawing; this one Paint shows them all.
  const bool paint = FSuppressPaint && !value;
  FSuppressPaint = value;
  if (paint) Paint();
}

void TDendrogramModel::Paint() {
  if (FSuppressPaint) return;
  // The picture must be finished before OnRepaint, because the host shows Picture() in answer to
  // it.
  DrawCachedPicture(FGrafBmp, QSize(FWidth, FHeight), [&](QPainter &p) { DrawPicture(p, true); });
  if (OnRepaint) OnRepaint();
}

void TDendrogramModel::DrawPicture(QPainter &Canvas, bool IncludeFrame) {
  Canvas.save();
  Canvas.setRenderHint(QPainter::Antialiasing, false);
  Canvas.setFont(FFont);
  RenderDendrogram(Canvas);
  // Drawn last, so the frame lies over the tree and the strips.
  if (IncludeFrame)
    DrawFrame(Canvas, FFrameStyle, 0, 0, FWidth - 1, FHeight - 1, 0xFFFFFF, 0xC0C0C0, 0x808080, 0,
              0);
  Canvas.restore();
}

void TDendrogramModel::CopyToBitmap(QImage *ABitmap, bool IncludeFrame) {
  // Draws anew instead of copying FGrafBmp, so the frame can be left out and suppressed painting
  // does not matter. A null target is ignored.
  if (ABitmap)
    *ABitmap =
        PictureImage(QSize(FWidth, FHeight), [&](QPainter &p) { DrawPicture(p, IncludeFrame); });
}

void TDendrogramModel::CopyToClipboard(bool IncludeFrame) {
  QImage img;
  CopyToBitmap(&img, IncludeFrame);
  PictureToClipboard(img);
}

void TDendrogramModel::CopyToBMP(const QString &FName, bool IncludeFrame) {
  QImage img;
  CopyToBitmap(&img, IncludeFrame);
  SaveBitmapFile(FName, img);
}
