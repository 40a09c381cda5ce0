// The 3D display's item store and its simple properties.
#include "charts/picturecopies.h"
#include "charts/rot3d.h"
#include "foundation/colors.h"

#include <QPainter>

#include <algorithm>

// Holds the user's items in FDataContainer and the settings of the display. MarkAt, Moveto, Drawto
// and Line only append; MakeVisible must run before new items reach the display list FRot that
// painting uses. Setters that affect only the look call Paint, while those that change how data is
// scaled call MakeVisible. CubeCorners and FRotMat are derived state, which Paint does not
// recompute, so whoever changes their sources must refresh them first.
TRot3D::TRot3D(QObject *owner) : QObject(owner) {
  FFont.setFamily(QStringLiteral("DejaVu Sans"));
  FFont.setPointSize(8);
  FGrafBmp = QImage(FWidth - 2, FHeight - 2, QImage::Format_RGB32);
  FMagAnchor = 4000.0 / FMagnify;
  InitCubeCorners();
  CalcRotMatrix();
}

void TRot3D::SetSize(int Width, int Height) {
  // The mouse code divides by width and height and clamps trace points to 1 up to these sizes, so
  // neither may be 0.
  Width = std::max(Width, 1);
  Height = std::max(Height, 1);
  if (Width == FWidth && Height == FHeight) return;
  FWidth = Width;
  FHeight = Height;
  Paint();
}

void TRot3D::SetAllocSize(int v) {
  if (v >= 1 && v <= 1000000) FAllocSize = v;
}

namespace {

void Append(std::vector<Tr3ChartItem> &store, int AllocSize, const Tr3ChartItem &item) {
  // Grows by a fixed step of AllocSize items instead of leaving the growth to push_back. A larger
  // step means fewer moves of the whole store but more unused memory.
  if (store.size() == store.capacity()) store.reserve(store.capacity() + AllocSize);
  store.push_back(item);
}

// Empties the store and gives its memory back.
void Release(std::vector<Tr3ChartItem> &store) {
  // Swapping with an empty temporary frees the memory; clear() would keep the capacity.
  std::vector<Tr3ChartItem>().swap(store);
}

}  // namespace

// The item keeps the colour and tag current at this call; later changes to FDataCol or FDataTag do
// not reach it. The last field holds the mark here and the line width in Drawto and Line.
void TRot3D::MarkAt(double x, double y, double z, uint8_t mk) {
  Append(FDataContainer, FAllocSize, {x, y, z, FDataCol, FDataTag, tkMarkAt, 0, 0, 0, mk});
}

void TRot3D::Moveto(double x, double y, double z) {
  Append(FDataContainer, FAllocSize, {x, y, z, FDataCol, FDataTag, tkMoveto, 0, 0, 0, 0});
}

void TRot3D::Drawto(double x, double y, double z) {
  Append(FDataContainer, FAllocSize,
         {x, y, z, FDataCol, FDataTag, tkLineto, 0, 0, 0, uint8_t(FLineWidth)});
}

// One item holds both ends. MakeVisible turns it into a move and a draw, so a Drawto that follows
// continues from the second end.
void TRot3D::Line(double x1, double y1, double z1, double x2, double y2, double z2) {
  Append(FDataContainer, FAllocSize,
         {x1, y1, z1, FDataCol, FDataTag, tkLine, x2, y2, z2, uint8_t(FLineWidth)});
}

void TRot3D::RemoveLastItem() {
  if (FDataContainer.empty()) return;
  FDataContainer.pop_back();
  if (FDataContainer.empty()) Release(FDataContainer);
}

// Later items move down by one index. FRot keeps its old BackLink values until MakeVisible
// rebuilds it.
void TRot3D::RemoveItem(int Index) {
  if (Index < 0 || Index >= NumItems()) return;
  FDataContainer.erase(FDataContainer.begin() + Index);
  if (FDataContainer.empty()) Release(FDataContainer);
}

// The background step of painting alone: the picture empty, the mouse trace gone; the window
// shows it.
void TRot3D::Clear() {
  // Clear works even while painting is suppressed, as it fills the picture without going through
  // Paint.
  FNumMTrace = 0;
  DrawCachedPicture(FGrafBmp, QSize(FWidth, FHeight), [&](QPainter &p) {
    p.fillRect(0, 0, FWidth, FHeight, TColorToQColor(FChartCol));
  });
  Release(FDataContainer);
  if (OnRepaint) OnRepaint();
}

Tr3ChartItem TRot3D::GetChartItem(int idx) const {
  if (idx < 0 || idx >= NumItems()) return {};
  return FDataContainer[idx];
}

void TRot3D::SetChartitem(int idx, const Tr3ChartItem &item) {
  if (idx >= 0 && idx < NumItems()) FDataContainer[idx] = item;
}

// Item must be a valid index into the store. Parameters of kind tkNone or tkEverything are
// ignored.
void TRot3D::SetItemParams(int Item, const Tr3ChartItem &ItParams) {
  if (ItParams.ItemKind != tkNone && ItParams.ItemKind != tkEverything)
    FDataContainer[Item] = ItParams;
}

Tr3Item TRot3D::TypeOfFirstItem() const {
  return FDataContainer.empty() ? tkNone : FDataContainer.front().ItemKind;
}

Tr3Item TRot3D::TypeOfLastItem() const {
  return FDataContainer.empty() ? tkNone : FDataContainer.back().ItemKind;
}

void TRot3D::SetColor(TColor &field, TColor c) {
  field = c;
  Paint();
}

void TRot3D::SetBoundBoxStyle(TBoundingBox v) {
  if (v == FBoundBox) return;
  FBoundBox = v;
  Paint();
}

void TRot3D::SetBoundBoxSize(int v) {
  if (v == 2 * FBBSize) return;
  // FBBSize is half the edge, since the corners lie at plus and minus this value: 300 gives 150,
  // and the limit of 4000 gives 2000. An odd size loses one unit.
  FBBSize = std::min(std::max(v, 0), 4000) / 2;
  InitCubeCorners();
  Paint();
}

void TRot3D::SetAxSize(int v) {
  v = std::clamp(v, 0, 4000);
  if (v == FAxSize) return;
  FAxSize = v;
  Paint();
}

void TRot3D::SetShowAxes(bool v) {
  if (v == FShowAxes) return;
  FShowAxes = v;
  Paint();
}

void TRot3D::SetAxName(int i, const QString &s) {
  if (s == FAxName[i]) return;
  FAxName[i] = s;
  Paint();
}

void TRot3D::SetFrameStyle(TFrameStyle v) {
  if (v == FFrameStyle) return;
  FFrameStyle = v;
  Paint();
}

void TRot3D::SetColorScheme(TColorScheme v) {
  if (v == FColorScheme) return;
  FColorScheme = v;
  Paint();
}

void TRot3D::SetFont(const QFont &f) {
  FFont = f;
  Paint();
}

void TRot3D::SetTextMarkSize(int v) {
  FTextMarkSize = std::clamp(v, 0, 255);
  Paint();
}

void TRot3D::SetTextFontStyle(TFontStyles v) {
  FTextFontStyle = v;
  Paint();
}

void TRot3D::SetIsoMetric(bool v) {
  if (v == FIsoMetric) return;
  FIsoMetric = v;
  // The points in FRot are already scaled, so a repaint alone would not show the new setting.
  MakeVisible();
}

void TRot3D::SetAutoOrigin(bool v) {
  if (v == FAutoOrigin) return;
  FAutoOrigin = v;
  MakeVisible();
}

void TRot3D::SetAutoScale(bool v) {
  if (v == FAutoScale) return;
  FAutoScale = v;
  MakeVisible();
}

void TRot3D::SetOrigins(double x, double y, double z) {
  if (x == FOrigin[0] && y == FOrigin[1] && z == FOrigin[2]) return;
  // Painting does not read the origin; it enters the points in MakeVisible, which replaces it by
  // the mean when FAutoOrigin is on.
  FOrigin = {x, y, z};
  Paint();
}

void TRot3D::SetScaleFactors(double x, double y, double z) {
  if (x == FScaleFact[0] && y == FScaleFact[1] && z == FScaleFact[2]) return;
  FScaleFact = {x, y, z};
  Paint();
}

void TRot3D::SetSuppressPaint(bool v) {
  FSuppressPaint = v;
  if (!v) Paint();
}
