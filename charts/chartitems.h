// The chart's display list: the item record, item kinds and coordinate modes, and one list
// (items, counts, growth and its pool of long texts).
#pragma once

#include "foundation/basetypes.h"

#include <QString>

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

// Stored as one byte in items and files: never renumber.
enum TrcItem : uint8_t {
  tkNone = 0,
  tkMarkAt = 1,
  tkLine = 2,
  tkLineto = 3,
  tkRect = 4,
  tkRectFrame = 5,
  tk3DBar = 6,
  tkText = 7,
  tkMoveTo = 8,
  tkEllipse = 9,
  tkEverything = 10,
  tkNotMoveTo = 11,
  tkMoveRelPix = 12,
  tkLineRelPix = 13,
  tkArrow = 14,
  tkDoubleArrow = 15,
  tkTextOfs = 16,
  tkRectRelPix = 17,
  tkMarkEBar = 18,
  tkLineOffs = 19,
  tkArc = 20,
  tkLineRelPixOrig = 21,
  tkCursorVert = 22,
  tkCursorHoriz = 23
};
inline constexpr int NrOfItemKinds = 24;

// Which points of an item are pixels (offsets from the plot area's top-left corner).
enum TCoordMode : uint8_t {
  cmAllWorld = 0,
  cmAllScreen = 1,
  cmWorldMainScreenSec = 2,
  cmScreenMainWorldSec = 3,
  cmXScreenYWorld = 4,
  cmXWorldYScreen = 5
};

inline constexpr int ItemTextCapacity = 17;
// The adders keep at most this many characters in an item; longer texts go to the pool.
inline constexpr int ItemTextLength = 15;
inline constexpr int NrOfLongTexts = 50;

// An 8-bit short string (Windows-1252): length byte and up to 17 characters.
struct TItemText {
  uint8_t Length = 0;
  char Chars[ItemTextCapacity] = {};

  QString ToString() const;
  // Keeps the first MaxLen characters of text in the 8-bit code page.
  void Assign(const QString &text, int MaxLen = ItemTextLength);
};

// One item in the byte layout of the chart files (104 bytes, natural alignment); the one-byte
// fields hold TPenStyle, TFrameStyle, TrcItem and TCoordMode values.
struct TrcChartItem {
  double x = 0;
  double y = 0;
  double x2 = 0;
  double y2 = 0;
  TColor Color = 0;
  TColor FillColor = 0;
  TColor ShadowColor = 0;
  TColor HiLightColor = 0;
  uint8_t PenStyle = psSolid;
  int32_t Tag = 0;
  int32_t LWid = 0;  // line width; for the text kinds the long-text number, 0 for none
  uint8_t ItemClass = 0;
  TrcItem ItemKind = tkNone;
  int32_t Layer = 0;
  bool Transp = false;
  uint8_t FrameStyle = fsNone;
  TItemText Text;
  int32_t Param1 = 0;
  int32_t Param2 = 0;
  int32_t Param3 = 0;
  TCoordMode CoordMode = cmAllWorld;
};
static_assert(sizeof(TrcChartItem) == 104 && offsetof(TrcChartItem, Text) == 70 &&
                  offsetof(TrcChartItem, Param1) == 88 && offsetof(TrcChartItem, CoordMode) == 100,
              "the chart files store items as raw records");

using TRcItemContainer = std::vector<TrcChartItem>;

inline bool IsTextKind(TrcItem kind) {
  return kind == tkText || kind == tkTextOfs;
}

// The kinds whose (x2, y2) is a second point in the item's coordinates.
inline bool HasSecondPoint(TrcItem k) {
  return k == tkLine || k == tkRect || k == tkRectFrame || k == tk3DBar || k == tkArrow ||
         k == tkDoubleArrow || k == tkLineOffs;
}

// The kind selector of the queries and marks: tkNone selects nothing, tkEverything every kind,
// tkNotMoveTo every kind but tkMoveTo (for annotations also but tkMoveRelPix).
inline bool ItemKindSelected(TrcItem ItemID, TrcItem kind, bool anno = false) {
  switch (ItemID) {
    case tkNone:
      return false;
    case tkEverything:
      return true;
    case tkNotMoveTo:
      return kind != tkMoveTo && !(anno && kind == tkMoveRelPix);
    default:
      return kind == ItemID;
  }
}

// Whether the x or y of an item's first or second point is in pixels under its mode.
inline bool IsPixelX(TCoordMode mode, bool second) {
  return mode == cmAllScreen || mode == cmXScreenYWorld ||
         mode == (second ? cmWorldMainScreenSec : cmScreenMainWorldSec);
}
inline bool IsPixelY(TCoordMode mode, bool second) {
  return mode == cmAllScreen || mode == cmXWorldYScreen ||
         mode == (second ? cmWorldMainScreenSec : cmScreenMainWorldSec);
}

// Items read from files may hold infinities or NaN: such items are kept but never drawn or
// turned into pixels.
bool ItemIsFinite(const TrcChartItem &item);

// What charts that share a data list hold together: the item array and its long texts.
struct TChartListStore {
  TRcItemContainer Items = TRcItemContainer(1);
  std::array<QString, NrOfLongTexts> LongTexts;
  int NumLongTexts = 0;
};

// One display list. Items 0..Count-1 are valid; the array may be longer (stale or zero slots).
// The store is held by reference so that charts can share one data list; each list keeps its own
// count and recorded capacity.
class TChartItemList {
 public:
  TChartItemList();

  int Count() const { return FCount; }
  int Allocated() const { return FNumAlloc; }
  int AllocSize() const { return FAllocSize; }
  // Ignored outside 1..1,000,000.
  void SetAllocSize(int value);

  // The slot for a new item: the recorded capacity grows by AllocSize when full (the array
  // itself grows geometrically). The slot comes cleared; Commit makes it an item.
  TrcChartItem &NewSlot();
  void Commit() { ++FCount; }

  // A copy of item idx; outside the list only ItemKind of Dflt is set to tkNone.
  TrcChartItem Get(int idx, TrcChartItem Dflt = {}) const;
  // Ignored outside the list.
  void Set(int idx, const TrcChartItem &item);
  const TrcChartItem &operator[](int idx) const { return FStore->Items[size_t(idx)]; }
  TrcChartItem &operator[](int idx) { return FStore->Items[size_t(idx)]; }
  // Removes item idx, keeping the order of the others; false outside the list.
  bool Remove(int idx);
  // Drops the last item; false for an empty list.
  bool RemoveLast();
  // Removes every item for which Drop answers true, keeping the order of the others; Dropped
  // sees each removed item. Answers the number removed.
  template <class Pred, class Seen>
  int RemoveIf(Pred Drop, Seen Dropped);
  // Appends the items behind the list; the array and the recorded capacity become exactly
  // count + items.size().
  void Append(TRcItemContainer items);
  // One unused slot, recorded capacity 0; the long texts stay (ClearLongTexts forgets them).
  void Clear();

  // Long texts of the text kinds, numbers 1..50.
  int NumLongTexts() const { return FStore->NumLongTexts; }
  // Text number n (1..50); empty outside.
  QString LongText(int n) const;
  // Stores text in the next free number; 0 when all 50 are in use.
  int AddLongText(const QString &text);
  void ClearLongTexts();
  // Full text of a text item: its pool entry when LWid > 0, else its short text.
  QString ItemText(const TrcChartItem &item) const;
  // Sets the text of a text item: up to 15 characters in the item (LWid 0), longer ones in its
  // pool entry (a new one when it has none and one is free), the item keeping 15 characters.
  void SetItemText(TrcChartItem &item, const QString &text);

  // Takes Source's store (shared from now on), count and recorded capacity.
  void ShareWith(const TChartItemList &Source);
  // Ends sharing: the list keeps a copy of its items and long texts of its own.
  void Unshare();
  bool SharesWith(const TChartItemList &Other) const { return FStore == Other.FStore; }

 private:
  std::shared_ptr<TChartListStore> FStore;
  int FCount = 0;
  int FNumAlloc = 0;
  int FAllocSize = 1000;
};

template <class Pred, class Seen>
int TChartItemList::RemoveIf(Pred Drop, Seen Dropped) {
  TRcItemContainer &items = FStore->Items;
  int kept = 0;
  for (int i = 0; i < FCount; ++i) {
    const TrcChartItem &it = items[size_t(i)];
    if (Drop(it)) {
      Dropped(it);
    } else {
      if (kept != i) items[size_t(kept)] = it;
      ++kept;
    }
  }
  const int removed = FCount - kept;
  FCount = kept;
  return removed;
}
