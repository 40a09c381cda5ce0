// Bulk edits of the chart's data list: marking by class, moving and scaling, recolouring,
// replacing items and removing them.
#include "charts/deridicore.h"

#include <cmath>

namespace {

// Edits items of the data list in place. MarkAllItems and MarkItemsInWindow set ItemClass, and the
// class-based scaling, recolouring and removal select by it later. FItemCount holds the number of
// items per kind, so code that replaces or removes data items must adjust it and then call
// SyncSharedData. Scaling, marking and recolouring leave kinds and counts alone and make no such
// call. Annotations live in FAnno and are removed without counting.
void ScaleRecord(TrcChartItem &it, double kx, double dx, double ky, double dy) {
  it.x = kx * it.x + dx;
  it.y = ky * it.y + dy;
  // Here x2 and y2 are a position and get the shift too: with kx = 2 and dx = 5, an x2 of 3
  // becomes 11.
  if (HasSecondPoint(it.ItemKind)) {
    it.x2 = kx * it.x2 + dx;
    it.y2 = ky * it.y2 + dy;
  } else if (it.ItemKind == tkEllipse || it.ItemKind == tkArc) {
    // For these kinds x2 and y2 are treated as extents: no shift is added, and the absolute factor
    // keeps a mirroring kx = -1 from flipping their sign.
    it.x2 *= std::abs(kx);
    it.y2 *= std::abs(ky);
  } else if (it.ItemKind == tkMarkEBar) {
    // One factor serves both fields: kx when Param1 is non-zero, ky when it is 0.
    const double k = std::abs(it.Param1 != 0 ? kx : ky);
    it.x2 *= k;
    it.y2 *= k;
  }
}

}  // namespace

void TDEridiCore::MarkAllItems(TrcItem ItemID, uint8_t ClassNumber) {
  // Class 255 is not assigned here, because NewColorOfClassItems takes it to mean every item.
  if (ClassNumber == 255 || ItemID == tkNone) return;
  for (int i = 0; i < FData.Count(); ++i)
    if (ItemKindSelected(ItemID, FData[i].ItemKind)) FData[i].ItemClass = ClassNumber;
}

int TDEridiCore::MarkItemsInWindow(double xLo, double YLo, double XHi, double YHi, TrcItem ItemID,
                                   uint8_t ClassNumber) {
  if (ClassNumber == 255 || ItemID == tkNone) return 0;
  // The corners may come in either order. Only the first point of an item is tested, borders
  // included, and a NaN coordinate fails the test.
  if (xLo > XHi) std::swap(xLo, XHi);
  if (YLo > YHi) std::swap(YLo, YHi);
  int n = 0;
  for (int i = 0; i < FData.Count(); ++i) {
    TrcChartItem &it = FData[i];
    if (ItemKindSelected(ItemID, it.ItemKind) && xLo <= it.x && it.x <= XHi && YLo <= it.y &&
        it.y <= YHi) {
      it.ItemClass = ClassNumber;
      ++n;
    }
  }
  return n;
}

void TDEridiCore::ScaleItem(int Item, double kx, double dx, double ky, double dy) {
  if (Item >= 0 && Item < FData.Count()) ScaleRecord(FData[Item], kx, dx, ky, dy);
}

void TDEridiCore::ScaleSelectedItems(double kx, double dx, double ky, double dy,
                                     uint8_t ClassNumber) {
  for (int i = 0; i < FData.Count(); ++i)
    if (FData[i].ItemClass == ClassNumber) ScaleRecord(FData[i], kx, dx, ky, dy);
}

void TDEridiCore::ScaleAllItems(double kx, double dx, double ky, double dy) {
  for (int i = 0; i < FData.Count(); ++i) ScaleRecord(FData[i], kx, dx, ky, dy);
}

void TDEridiCore::NewColorOfClassItems(TColor Newcol, uint8_t ClassNumber) {
  for (int i = 0; i < FData.Count(); ++i)
    if (ClassNumber == 255 || FData[i].ItemClass == ClassNumber) FData[i].Color = Newcol;
}

TrcChartItem TDEridiCore::GetItemParams(int Item) const {
  return FData.Get(Item);
}

void TDEridiCore::SetItemParams(int Item, const TrcChartItem &ItParams) {
  const TrcItem kind = ItParams.ItemKind;
  // The kind indexes FItemCount below, so values from NrOfItemKinds up must not get past this
  // test.
  if (Item < 0 || Item >= FData.Count() || kind == tkNone || kind == tkEverything ||
      kind >= NrOfItemKinds)
    return;
  // The old kind has to be uncounted before the assignment overwrites it.
  RemoveCounted(FData[Item]);
  FData[Item] = ItParams;
  ++FItemCount[kind];
  SyncSharedData();
}

void TDEridiCore::RemoveCounted(const TrcChartItem &it) {
  if (it.ItemKind < NrOfItemKinds) --FItemCount[it.ItemKind];
}

void TDEridiCore::RemoveItem(int Index) {
  if (Index >= 0 && Index < FData.Count()) {
    // Removing the only item goes through Clear, which also resets the recorded capacity, and
    // zeroes all the counts instead of lowering one.
    if (FData.Count() == 1) {
      FData.Clear();
      FItemCount.fill(0);
    } else {
      RemoveCounted(FData[Index]);
      FData.Remove(Index);
    }
  }
  SyncSharedData();
}

void TDEridiCore::RemoveLastItem() {
  if (FData.Count() > 0) {
    RemoveCounted(FData[FData.Count() - 1]);
    FData.RemoveLast();
    if (FData.Count() == 0) {
      FData.Clear();
      FItemCount.fill(0);
    }
  }
  SyncSharedData();
}

int TDEridiCore::RemoveItemsByClass(uint8_t ClassNumber) {
  // RemoveIf hands each dropped item to the second lambda before its slot can be overwritten, so
  // the counts follow the kinds really removed.
  const int n = FData.RemoveIf([&](const TrcChartItem &it) { return it.ItemClass == ClassNumber; },
                               [this](const TrcChartItem &it) { RemoveCounted(it); });
  SyncSharedData();
  return n;
}

int TDEridiCore::RemoveItemsByLayer(int Layer) {
  const int n = FData.RemoveIf([&](const TrcChartItem &it) { return it.Layer == Layer; },
                               [this](const TrcChartItem &it) { RemoveCounted(it); });
  SyncSharedData();
  return n;
}

void TDEridiCore::RemoveAnnoItem(int Index) {
  if (Index < 0 || Index >= FAnno.Count()) return;
  if (FAnno.Count() == 1)
    FAnno.Clear();
  else
    FAnno.Remove(Index);
}
