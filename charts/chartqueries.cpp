// Queries over the chart's lists: searching and counting by tag, class and kind, the layers in
// use, extents, the items inside a polygon and the items nearest to a point.
#include "charts/deridicore.h"

#include "statistics/polygontests.h"

#include <cmath>
#include <cstdint>

namespace {

// Answers queries by walking the data and annotation lists from front to back. Searches return the
// first match and nearest-item queries feed a distance function to Nearest, with -1 as the answer
// when nothing qualifies. Huge doubles as the starting minimum and as the mark for items left out,
// so a left-out item can never win. Indices are zero-based except in FindEncircledData, whose list
// counts from 1.
constexpr double Huge = 1.7e308;

// Only the bits in the mask are compared: with mask 0x0F the tags 0x23 and 0x13 match, since both
// leave 3. A mask of 0 accepts every item.
bool TagMatches(const TrcChartItem &it, int Tag, uint32_t TagMask) {
  return TagMask == 0 || (uint32_t(it.Tag) & TagMask) == (uint32_t(Tag) & TagMask);
}

// Index of the first item with the smallest measure (list order, strictly smaller replaces);
// Measure answers Huge for items it leaves out. best receives the smallest measure.
template <class Measure>
int Nearest(const TChartItemList &list, Measure measure, double &best) {
  best = Huge;
  int found = -1;
  for (int i = 0; i < list.Count(); ++i) {
    const double d = measure(list[i], i);
    // A NaN measure fails this comparison, so such an item is passed over.
    if (d < best) {
      best = d;
      found = i;
    }
  }
  return found;
}

}  // namespace

// ItemClass 255 and tkEverything switch off their tests. A negative start gives -1, as does one
// past the end, so callers can continue with the last hit + 1.
int TDEridiCore::SearchItem(const TChartItemList &list, int StartIx, int Tag, uint32_t TagMask,
                            int ItemClass, TrcItem ItemKind) const {
  if (StartIx < 0) return -1;
  for (int i = StartIx; i < list.Count(); ++i) {
    const TrcChartItem &it = list[i];
    if (TagMatches(it, Tag, TagMask) && (ItemKind == tkEverything || it.ItemKind == ItemKind) &&
        (ItemClass == 255 || it.ItemClass == ItemClass))
      return i;
  }
  return -1;
}

int TDEridiCore::SearchDataItem(int StartIx, int Tag, uint32_t TagMask, int ItemClass,
                                TrcItem ItemKind) const {
  return SearchItem(FData, StartIx, Tag, TagMask, ItemClass, ItemKind);
}

int TDEridiCore::SearchAnnoItem(int StartIx, int Tag, uint32_t TagMask, int ItemClass,
                                TrcItem ItemKind) const {
  return SearchItem(FAnno, StartIx, Tag, TagMask, ItemClass, ItemKind);
}

int TDEridiCore::CountAnnos(int Tag, uint32_t TagMask, int ItemClass, TrcItem ItemKind) const {
  int n = 0;
  // Each search resumes just behind the last hit, so the list is walked only once in total.
  for (int i = SearchAnnoItem(0, Tag, TagMask, ItemClass, ItemKind); i >= 0;
       i = SearchAnnoItem(i + 1, Tag, TagMask, ItemClass, ItemKind))
    ++n;
  return n;
}

int TDEridiCore::CountAnnoByClass(const std::vector<uint8_t> &ClList) const {
  std::array<int, NrOfItemClasses> perClass{};
  // One pass tallies every class, so a long ClList costs no further walks. A class listed twice is
  // added twice: {2, 2} with three items of class 2 gives 6.
  for (int i = 0; i < FAnno.Count(); ++i) ++perClass[FAnno[i].ItemClass];
  int n = 0;
  for (uint8_t c : ClList) n += perClass[c];
  return n;
}

uint32_t TDEridiCore::FindUsedLayers() const {
  uint32_t used = 0;
  for (int i = 0; i < FData.Count(); ++i)
    if (LayerOk(FData[i].Layer)) used |= uint32_t(1) << FData[i].Layer;
  return used;
}

void TDEridiCore::FindMinMax(int Layer, double RangeLoX, double RangeLoY, double RangeHiX,
                             double RangeHiY, double &MinX, double &MinY, double &MaxX,
                             double &MaxY) const {
  // If no point qualifies, these values remain, and the caller can tell by MinX being greater than
  // MaxX.
  MinX = MinY = Huge;
  MaxX = MaxY = -Huge;
  if (RangeLoX > RangeHiX) std::swap(RangeLoX, RangeHiX);
  if (RangeLoY > RangeHiY) std::swap(RangeLoY, RangeHiY);
  auto take = [&](double x, double y) {
    // The bounds are exclusive, so a point on the border does not count. The negated form also
    // rejects NaN coordinates.
    if (!(RangeLoX < x && x < RangeHiX && RangeLoY < y && y < RangeHiY)) return;
    MinX = std::min(MinX, x);
    MaxX = std::max(MaxX, x);
    MinY = std::min(MinY, y);
    MaxY = std::max(MaxY, y);
  };
  for (int i = 0; i < FData.Count(); ++i) {
    const TrcChartItem &it = FData[i];
    // Layer 0 takes the items of all layers.
    if ((Layer != 0 && it.Layer != Layer) || it.ItemKind == tkMoveRelPix ||
        it.ItemKind == tkLineRelPix)
      continue;
    take(it.x, it.y);
    // The second point is tested by itself, so an item that is partly in range contributes just
    // the point inside.
    if (HasSecondPoint(it.ItemKind)) take(it.x2, it.y2);
  }
}

void TDEridiCore::FindDataExtent(int Layer, double &xmin, double &xmax, double &ymin, double &ymax,
                                 double Margin, double MinRange) const {
  FindLayerExtent(Layer, Margin, MinRange, xmin, ymin, xmax, ymax);
}

// Only marks and texts are considered, by their first point. ItemList is emptied first and its
// final size is returned.
int TDEridiCore::FindEncircledData(const TPDblArray &pg, TIntArray &ItemList) const {
  const TPolygonIndex polygon(pg);
  ItemList.clear();
  for (int i = 0; i < FData.Count(); ++i) {
    const TrcChartItem &it = FData[i];
    if ((it.ItemKind == tkMarkAt || it.ItemKind == tkText) && polygon.Contains(it.x, it.y))
      ItemList.push_back(i + 1);
  }
  ItemList.shrink_to_fit();
  return int(ItemList.size());
}

// Class 255 accepts any class, and layer visibility matters only when VisLayersOnly is set.
bool TDEridiCore::ItemSelected(const TrcChartItem &it, TrcItem ItemID, uint8_t ClassNumber,
                               bool VisLayersOnly, bool anno) const {
  return ItemKindSelected(ItemID, it.ItemKind, anno) &&
         (ClassNumber == 255 || it.ItemClass == ClassNumber) &&
         (!VisLayersOnly || GetLayerVisib(it.Layer));
}

int TDEridiCore::FindNearestItemReal(double mx, double my, TrcItem ItemID, uint8_t ClassNumber,
                                     bool VisLayersOnly, double &Dist) const {
  const int found = Nearest(
      FData,
      [&](const TrcChartItem &it, int) {
        if (!ItemSelected(it, ItemID, ClassNumber, VisLayersOnly)) return Huge;
        // Squared distances order items the same way, so the root is taken once for the winner:
        // offsets 3 and 4 give 25 and then 5. With no match, Dist becomes the root of Huge, about
        // 1.3e154.
        return (it.x - mx) * (it.x - mx) + (it.y - my) * (it.y - my);
      },
      Dist);
  Dist = std::sqrt(Dist);
  return found;
}

int TDEridiCore::FindNearestItemReal(double mx, double my, TrcItem ItemID, uint8_t ClassNumber,
                                     double &Dist) const {
  return FindNearestItemReal(mx, my, ItemID, ClassNumber, false, Dist);
}

int TDEridiCore::FindNearestItemScreen(double mx, double my, TrcItem ItemID, uint8_t ClassNumber,
                                       bool VisLayersOnly, double &Dist) const {
  // Every item is measured through the active layer's mapping, whatever its own layer, so Dist is
  // in pixels of that layer.
  const TLayerPixelMap m = PixelMap(FActiveLayer);
  const double px = m.MapX(mx), py = m.MapY(my);
  const int found = Nearest(
      FData,
      [&](const TrcChartItem &it, int) {
        if (!ItemSelected(it, ItemID, ClassNumber, VisLayersOnly) || !ItemIsFinite(it)) return Huge;
        const double dx = m.MapX(it.x) - px, dy = m.MapY(it.y) - py;
        return dx * dx + dy * dy;
      },
      Dist);
  Dist = std::sqrt(Dist);
  return found;
}

int TDEridiCore::FindNearestItemScreen(double mx, double my, TrcItem ItemID, uint8_t ClassNumber,
                                       double &Dist) const {
  return FindNearestItemScreen(mx, my, ItemID, ClassNumber, false, Dist);
}

int TDEridiCore::FindNearestItemAlongAxis(double pos, TAxis Axis, TrcItem ItemID,
                                          uint8_t ClassNumber, bool VisLayersOnly,
                                          double &dist) const {
  dist = Huge;
  // There is no pixel position along the z axis, so the answer is -1 with dist left at Huge.
  if (Axis == atZAxis) return -1;
  const TLayerPixelMap m = PixelMap(FActiveLayer);
  const bool onX = Axis == atXAxis;
  const int ref = onX ? m.MapX(pos) : m.MapY(pos);
  return Nearest(
      FData,
      [&](const TrcChartItem &it, int) {
        if (!ItemSelected(it, ItemID, ClassNumber, VisLayersOnly) || !ItemIsFinite(it)) return Huge;
        // The 64-bit sum cannot overflow when two pixel values are added. An item with two points
        // counts by its middle: 100 and 140 give 120, which is 10 from a ref of 110. For text
        // kinds x2 or y2 is a pixel offset added to the position.
        int64_t s = onX ? m.MapX(it.x) : m.MapY(it.y);
        if (HasSecondPoint(it.ItemKind))
          s = (s + (onX ? m.MapX(it.x2) : m.MapY(it.y2))) / 2;
        else if (IsTextKind(it.ItemKind))
          s += RoundPixel(onX ? it.x2 : it.y2);
        return std::abs(double(s - ref));
      },
      dist);
}

int TDEridiCore::FindNearestItemAlongAxis(double pos, TAxis Axis, TrcItem ItemID,
                                          uint8_t ClassNumber, double &dist) const {
  return FindNearestItemAlongAxis(pos, Axis, ItemID, ClassNumber, false, dist);
}

int TDEridiCore::FindNearestAnnoElem(double mx, double my, TrcItem ItemID, uint8_t ClassNumber,
                                     bool VisLayersOnly, double &Dist) {
  const TLayerPixelMap m = PixelMap(FActiveLayer);
  const int mpx = m.MapX(mx), mpy = m.MapY(my);
  const int found = Nearest(
      FAnno,
      [&](const TrcChartItem &it, int i) {
        if (!ItemSelected(it, ItemID, ClassNumber, VisLayersOnly, true) || !ItemIsFinite(it))
          return Huge;
        return AnnoMeasure(it, i, mpx, mpy, mx, my);
      },
      Dist);
  // AnnoMeasure's result is treated as a squared distance, so any change there has to keep it
  // squared.
  Dist = std::sqrt(Dist);
  return found;
}
