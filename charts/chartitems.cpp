// Display list storage: growth, element access, removal and the long-text pool.
#include "charts/chartitems.h"

#include "foundation/codepage1252.h"

#include <algorithm>
#include <cmath>
#include <cstring>

// Keeps the items and long texts of a list in a store that several lists may hold at once, while
// count and recorded capacity belong to each list. A new item is filled in the slot from NewSlot
// and joins the list when Commit raises the count. Remove and RemoveLast only lower the count and
// leave the array at its length. Changes to a shared store reach the other lists, but their counts
// stay as they were until ShareWith is called again.
QString TItemText::ToString() const {
  return DecodeWin1252(QByteArrayView(Chars, std::min<int>(Length, ItemTextCapacity)));
}

void TItemText::Assign(const QString &text, int MaxLen) {
  const QByteArray bytes = EncodeWin1252(QStringView(text).left(MaxLen));
  // The array limits the length as well as MaxLen: a MaxLen of 40 still stores at most 17 bytes.
  Length = uint8_t(std::min<qsizetype>(bytes.size(), std::min(MaxLen, ItemTextCapacity)));
  std::memset(Chars, 0, sizeof Chars);
  std::memcpy(Chars, bytes.constData(), Length);
}

TChartItemList::TChartItemList() : FStore(std::make_shared<TChartListStore>()) {}

void TChartItemList::SetAllocSize(int value) {
  if (value >= 1 && value <= 1000000) FAllocSize = value;
}

TrcChartItem &TChartItemList::NewSlot() {
  TRcItemContainer &items = FStore->Items;
  // With AllocSize 1000, item 2001 raises the recorded capacity to 3000, but a vector with room
  // for 2000 reserves 4000, so item 3001 moves nothing. Growth can move the array, which makes
  // earlier references to items invalid.
  if (FCount >= FNumAlloc) {
    FNumAlloc += FAllocSize;
    if (size_t(FNumAlloc) > items.capacity())
      items.reserve(std::max(size_t(FNumAlloc), items.capacity() * 2));
    items.resize(size_t(FNumAlloc));
  }
  // A slot freed by a removal still holds the old item's fields.
  items[size_t(FCount)] = TrcChartItem{};
  return items[size_t(FCount)];
}

TrcChartItem TChartItemList::Get(int idx, TrcChartItem Dflt) const {
  if (idx < 0 || idx >= FCount) {
    Dflt.ItemKind = tkNone;
    return Dflt;
  }
  return FStore->Items[size_t(idx)];
}

void TChartItemList::Set(int idx, const TrcChartItem &item) {
  if (idx >= 0 && idx < FCount) FStore->Items[size_t(idx)] = item;
}

bool TChartItemList::Remove(int idx) {
  if (idx < 0 || idx >= FCount) return false;
  TRcItemContainer &items = FStore->Items;
  // Copying forwards is right for this overlap, as the target lies before the source. Removing
  // item 1 of A B C D gives A C D, with a stale D behind the count.
  std::copy(items.begin() + idx + 1, items.begin() + FCount, items.begin() + idx);
  --FCount;
  return true;
}

// Keeps the storage: a chart is mostly cleared to be filled again with as many items.
void TChartItemList::Clear() {
  FStore->Items.assign(1, TrcChartItem{});
  FCount = 0;
  // The zero makes the next NewSlot lengthen the array again, which now has a single slot.
  FNumAlloc = 0;
}

int TChartItemList::AddLongText(const QString &text) {
  TChartListStore &st = *FStore;
  if (st.NumLongTexts >= NrOfLongTexts) return 0;
  // The text goes to the old count as index and the new count is its number: the first text has
  // index 0 and number 1, which leaves 0 free to mean none.
  st.LongTexts[size_t(st.NumLongTexts++)] = text;
  return st.NumLongTexts;
}

QString TChartItemList::LongText(int n) const {
  return n >= 1 && n <= NrOfLongTexts ? FStore->LongTexts[size_t(n - 1)] : QString();
}

void TChartItemList::ClearLongTexts() {
  for (QString &t : FStore->LongTexts) t.clear();
  FStore->NumLongTexts = 0;
}

QString TChartItemList::ItemText(const TrcChartItem &item) const {
  // Any other LWid falls back to the short text in the item.
  if (item.LWid >= 1 && item.LWid <= FStore->NumLongTexts)
    return FStore->LongTexts[size_t(item.LWid - 1)];
  return item.Text.ToString();
}

void TChartItemList::SetItemText(TrcChartItem &item, const QString &text) {
  item.Text.Assign(text);
  // A text of 15 characters stays in the item and one of 16 goes to the pool. If the pool is full,
  // AddLongText gives 0 and only the first 15 characters remain.
  if (text.size() <= ItemTextLength)
    item.LWid = 0;
  else if (item.LWid >= 1 && item.LWid <= NrOfLongTexts)
    FStore->LongTexts[size_t(item.LWid - 1)] = text;
  else
    item.LWid = AddLongText(text);
}

void TChartItemList::ShareWith(const TChartItemList &Source) {
  FStore = Source.FStore;
  FCount = Source.FCount;
  FNumAlloc = Source.FNumAlloc;
}

void TChartItemList::Unshare() {
  // A sole owner needs no copy.
  if (FStore.use_count() > 1) FStore = std::make_shared<TChartListStore>(*FStore);
}

bool TChartItemList::RemoveLast() {
  if (FCount == 0) return false;
  --FCount;
  return true;
}

void TChartItemList::Append(TRcItemContainer items) {
  TRcItemContainer &store = FStore->Items;
  // The total is taken before the move below, which empties items.
  const int n = FCount + int(items.size());
  if (FCount == 0) {
    store = std::move(items);
  } else {
    // Stale slots behind the count are cut off, or the new items would land after them.
    store.resize(size_t(FCount));
    store.insert(store.end(), items.begin(), items.end());
  }
  // An empty list keeps one slot, as it does after construction and Clear.
  if (store.empty()) store.resize(1);
  FCount = FNumAlloc = n;
}

bool ItemIsFinite(const TrcChartItem &item) {
  return std::isfinite(item.x) && std::isfinite(item.y) && std::isfinite(item.x2) &&
         std::isfinite(item.y2);
}
