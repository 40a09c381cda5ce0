// The name store of a table's rows and columns: names as a fixed name buffer keeps them, records
// only as wide as the longest name, and the moves of whole records.
#include "datatable/namecolumn.h"

#include <gtest/gtest.h>

#include <functional>
#include <iterator>
#include <string>
#include <vector>

namespace {
// Reads each name back through Text, so stores of different record widths compare equal when their
// names and order agree.
std::vector<QString> Names(const TNameColumn &n) {
  std::vector<QString> v;
  for (size_t i = 0; i < n.Size(); ++i) v.push_back(n.Text(i));
  return v;
}

// The store is sized before the names go in, because Set writes to an existing record. The names
// arrive one at a time, so records widen as a longer one comes.
TNameColumn Store(const std::vector<QString> &names) {
  TNameColumn n;
  n.Resize(names.size());
  for (size_t i = 0; i < names.size(); ++i) n.Set(i, names[i]);
  return n;
}

// "a", "bb", "ccc", "dddd", "eeeee": each record's width differs from its name's.
TNameColumn Five() {
  return Store({"a", "bb", "ccc", "dddd", "eeeee"});
}
}  // namespace

TEST(NameColumn, NamesReadBackAsAFixedNameBufferKeepsThem) {
  const QString fifty(50, u'n');
  // The edges are the empty name, one of exactly 50 characters, one of 53 that loses "cut",
  // characters beyond ASCII, and 60 omegas that are both replaced and cut.
  const QString texts[] = {"",
                           "a",
                           fifty,
                           fifty + "cut",
                           QString::fromUtf8("W\u00e9in \u20ac"),
                           QString::fromUtf8("\u03a9mega"),
                           QString(60, u'\u03a9')};
  TNameColumn n;
  n.Resize(std::size(texts));
  for (size_t i = 0; i < n.Size(); ++i) n.Set(i, texts[i]);
  // A TDTNameBuf given the same text is the reference for text, length and bytes. The bytes are
  // compared over the stored length, not up to a terminator.
  for (size_t i = 0; i < n.Size(); ++i) {
    TDTNameBuf buf;
    buf.Set(texts[i]);
    EXPECT_EQ(n.Text(i), buf.Text()) << i;
    ASSERT_EQ(n.Len(i), buf.Len) << i;
    EXPECT_EQ(std::string(reinterpret_cast<const char *>(n.Bytes(i)), size_t(n.Len(i))),
              std::string(buf.Ch.data(), buf.Len))
        << i;
  }
  EXPECT_EQ(n.Text(3), fifty);
  // An omega comes back as one question mark, so the name keeps its five characters.
  EXPECT_EQ(n.Text(5), "?mega");
  EXPECT_EQ(n.Width(), DTNameLength);
}

TEST(NameColumn, RecordsAreAsWideAsTheLongestNameHeld) {
  TNameColumn n;
  // Without a name the records need no bytes at all, yet each of the thousand still reads as
  // empty.
  n.Resize(1000);
  EXPECT_EQ(n.Width(), 0);
  EXPECT_EQ(n.Text(999), "");
  // The names run from "0" to "999", so three characters are enough for the longest.
  for (size_t i = 0; i < n.Size(); ++i) n.Set(i, QString::number(i));
  EXPECT_EQ(n.Width(), 3);
  // A longer name lays every record out anew; a shorter one leaves the width.
  n.Set(500, QString(22, u'w'));
  EXPECT_EQ(n.Width(), 22);
  n.Set(500, "x");
  EXPECT_EQ(n.Width(), 22);
  for (size_t i = 0; i < n.Size(); ++i)
    ASSERT_EQ(n.Text(i), i == 500 ? QString("x") : QString::number(i)) << i;
  // Only Fit narrows: the 22 characters are gone since "x" replaced them, and the longest name is
  // again one of three digits.
  n.Fit();
  EXPECT_EQ(n.Width(), 3);
  EXPECT_EQ(n.MaxLength(), 3);
  for (size_t i = 0; i < n.Size(); ++i)
    ASSERT_EQ(n.Text(i), i == 500 ? QString("x") : QString::number(i)) << i;
  // Growing keeps the names already held and adds empty ones behind them.
  n.Resize(1200);
  EXPECT_EQ(n.Text(999), "999");
  EXPECT_EQ(n.Text(1199), "");
}

TEST(NameColumn, StoresOfFixedWidthAreFilledInPlaceAndNarrowedOnce) {
  TNameColumn n;
  // The width is set ahead, so Store can put bytes straight into the records. Lengths 0 to 3 of
  // the same four bytes give "", "a", "ab" and "abc", and Fit then cuts the width from 50 to 3.
  n.Reset(4, 50);
  EXPECT_EQ(n.Width(), 50);
  const uint8_t bytes[] = {'a', 'b', 'c', 'd'};
  for (size_t i = 0; i < 4; ++i) n.Store(i, bytes, int(i));
  n.Fit();
  EXPECT_EQ(n.Width(), 3);
  EXPECT_EQ(Names(n), (std::vector<QString>{"", "a", "ab", "abc"}));
  // Reset drops the earlier names, and Fit has to cope with records of no width.
  n.Reset(3, 0);
  n.Fit();
  EXPECT_EQ(n.Width(), 0);
  EXPECT_EQ(Names(n), (std::vector<QString>{"", "", ""}));
}

TEST(NameColumn, WritersOfManyNamesWidenAheadAndFitAtTheEnd) {
  TNameColumn n;
  n.Resize(60);
  n.Set(0, "abcd");
  for (size_t i = 1; i < 51; ++i) n.SetAhead(i, QString(int(i), u'k'));
  EXPECT_EQ(n.Width(), 50);
  // A name of 70 characters is cut to 50, so widening ahead stops at that limit too.
  n.SetAhead(51, QString(70, u'k'));
  EXPECT_EQ(n.Len(51), 50);
  // Clearing records 51 and 50 removes both names of 50 characters. The longest left is record 49
  // with 49, which is the width Fit must find.
  n.Set(51, "");
  n.Set(50, "");
  n.Fit();
  EXPECT_EQ(n.Width(), 49);
  EXPECT_EQ(n.Text(0), "abcd");
  EXPECT_EQ(n.Text(49), QString(49, u'k'));
  // Twice the width at once: five characters into records of four give eight.
  TNameColumn m = Store({"abcd"});
  m.SetAhead(0, "abcde");
  EXPECT_EQ(m.Width(), 8);
}

TEST(NameColumn, WholeRecordsMove) {
  using TEdit = std::function<void(TNameColumn &)>;
  const struct {
    const char *what;
    TEdit edit;
    std::vector<QString> expected;
  } cases[] = {
      {"MoveForward", [](TNameColumn &n) { n.Move(1, 3); }, {"a", "ccc", "dddd", "bb", "eeeee"}},
      {"MoveBackward", [](TNameColumn &n) { n.Move(4, 0); }, {"eeeee", "a", "bb", "ccc", "dddd"}},
      {"MoveInPlace", [](TNameColumn &n) { n.Move(2, 2); }, {"a", "bb", "ccc", "dddd", "eeeee"}},
      {"Swap", [](TNameColumn &n) { n.Swap(0, 4); }, {"eeeee", "bb", "ccc", "dddd", "a"}},
      {"Reverse", [](TNameColumn &n) { n.Reverse(); }, {"eeeee", "dddd", "ccc", "bb", "a"}},
      {"Compact",
       [](TNameColumn &n) {
         // A true flag drops its record: 0 and 2 go, and the others close up in their old order.
         n.Compact({true, false, true, false, false});
       },
       {"bb", "dddd", "eeeee"}},
      {"Reorder",
       [](TNameColumn &n) {
         // Entry i is the old index of the record that comes to place i, so the leading 2 brings
         // "ccc" to the front.
         n.Reorder({2, 0, 4, 1, 3});
       },
       {"ccc", "a", "eeeee", "bb", "dddd"}},
      {"CopyFromAWiderStore",
       [](TNameColumn &n) {
         // The source records are 20 wide and the target's 5, so the target must widen without
         // harm to the names it keeps. The arguments are target index, source, first source record
         // and count.
         n.CopyFrom(1, Store({"x", QString(20, u'y')}), 0, 2);
       },
       {"a", "x", QString(20, u'y'), "dddd", "eeeee"}},
      {"CopyFromItsOwnWidth",
       [](TNameColumn &n) { n.CopyFrom(0, Five(), 3, 2); },
       {"dddd", "eeeee", "ccc", "dddd", "eeeee"}},
      {"Slice", [](TNameColumn &n) { n = n.Slice(1, 3); }, {"bb", "ccc"}},
      {"EmptySlice", [](TNameColumn &n) { n = n.Slice(2, 2); }, {}},
  };
  // Each edit starts from a fresh store, so no case depends on the one before. The end of a slice
  // is exclusive: Slice(1, 3) holds records 1 and 2.
  for (const auto &c : cases) {
    TNameColumn n = Five();
    c.edit(n);
    EXPECT_EQ(Names(n), c.expected) << c.what;
  }
}

TEST(NameColumn, MovesAlongSlotsTakeWholeRecords) {
  TNameColumn n = Five();
  // Slot 0 is record 1 here. "bb" is taken out before slot 2's "dddd" overwrites it, and is then
  // put into slot 2, record 3. The slots' Move names the target first, unlike the store's own
  // Move.
  TNameColumn::TSlots s = n.Slots(1);
  const TNameColumn::TRecord first = s.Take(0);
  s.Move(0, 2);
  s.Put(2, first);
  EXPECT_EQ(Names(n), (std::vector<QString>{"a", "dddd", "ccc", "bb", "eeeee"}));
}

TEST(NameColumn, CopiesAreIndependentAndMovesLeaveAnEmptyStore) {
  TNameColumn a = Five();
  TNameColumn b = a;
  // The longer name widens b to 30; a must keep both its name and its width of 5.
  b.Set(0, QString(30, u'z'));
  EXPECT_EQ(a.Text(0), "a");
  EXPECT_EQ(a.Width(), 5);
  a = b;
  EXPECT_EQ(a.Text(0), QString(30, u'z'));
  TNameColumn c = std::move(b);
  EXPECT_EQ(c.Size(), 5u);
  // The store moved from is empty and still usable: the swap below hands it the five records of a.
  EXPECT_EQ(b.Size(), 0u);
  swap(a, b);
  EXPECT_EQ(a.Size(), 0u);
  EXPECT_EQ(b.Text(4), "eeeee");
}
