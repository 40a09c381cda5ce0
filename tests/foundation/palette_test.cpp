/*
 * The tests drive a colour palette through its public calls and compare its entries, its change
 * events and its text form. Entries are numbered from 1, while the vectors used for comparison
 * start at 0; the helpers at the top convert between the two. An event counter is attached after
 * the start entries are set, so that it sees only the calls under test. The file tests read and
 * write through memory buffers where they can, and check that a refused header leaves the entries
 * as they were.
 */
#include "foundation/palette.h"

#include "eventcounter.h"
#include "tests/common/readfailurecheck.h"

#include <QBuffer>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <vector>

namespace {

constexpr TColor kBlack = 0x00000000, kWhite = 0x00FFFFFF, kRed = 0x000000FF;

std::vector<TColor> Entries(const TColorArray &p) {
  std::vector<TColor> v;
  for (int i = 1; i <= p.Size(); ++i) v.push_back(p.ColorElem(i));
  return v;
}

// A palette of the given entries.
void SetEntries(TColorArray &p, const std::vector<TColor> &v) {
  // The size comes first, because writes beyond the palette are ignored. An empty list would not
  // empty the palette, as a size of 0 is ignored too.
  p.SetSize(int(v.size()));
  for (int i = 1; i <= int(v.size()); ++i) p.SetColorElem(i, v[size_t(i - 1)]);
}

using Events = EventCounter<TColorArray>;

TEST(ColorArray, NewPaletteIsTheDefaultSpectrum) {
  TColorArray p;
  EXPECT_EQ(p.Size(), 1000);
  EXPECT_EQ(p.ColorElem(1), 0x00400020u);
  EXPECT_EQ(p.ColorElem(100), 0x00800060u);  // second key colour, reached exactly
  EXPECT_EQ(p.ColorElem(500), 0x0000FF18u);  // sixth key colour
  EXPECT_EQ(p.ColorElem(1000), 0x00000040u);
  // Reading outside the palette gives the nearest end entry, unlike writing, which does nothing
  // there.
  EXPECT_EQ(p.ColorElem(0), p.ColorElem(1));
  EXPECT_EQ(p.ColorElem(-7), p.ColorElem(1));
  EXPECT_EQ(p.ColorElem(5000), p.ColorElem(1000));
  const std::vector<TColor> original = Entries(p);
  p.Fill(kRed);
  p.Restore();  // the constructor made a backup
  EXPECT_EQ(Entries(p), original);
}

TEST(ColorArray, SizeKeepsEntriesAndAddsBlack) {
  TColorArray p;
  Events ev(p);
  const std::vector<TColor> original = Entries(p);
  // Zero, a negative size and the present size are ignored, and none of them fires an event.
  p.SetSize(0);
  p.SetSize(-3);
  p.SetSize(1000);
  EXPECT_EQ(p.Size(), 1000);
  EXPECT_EQ(ev.count, 0);
  p.SetSize(1200);
  EXPECT_EQ(ev.count, 1);
  const std::vector<TColor> grown = Entries(p);
  EXPECT_TRUE(std::equal(original.begin(), original.end(), grown.begin()));
  EXPECT_TRUE(std::all_of(grown.begin() + 1000, grown.end(), [](TColor c) { return c == 0; }));
  p.Restore();  // the backup grew with the entries
  EXPECT_EQ(p.Size(), 1200);
  EXPECT_EQ(p.ColorElem(1200), 0u);
  // Shrinking cuts off the end and keeps the leading entries.
  p.SetSize(3);
  EXPECT_EQ(Entries(p), std::vector<TColor>(original.begin(), original.begin() + 3));
}

TEST(ColorArray, SetColorElemOutsideIsIgnoredWithoutEvent) {
  TColorArray p;
  p.SetSize(3);
  // Attached after SetSize, whose own event would otherwise be counted.
  Events ev(p);
  p.SetColorElem(0, kRed);
  p.SetColorElem(4, kRed);
  EXPECT_EQ(ev.count, 0);
  p.SetColorElem(3, kRed);
  EXPECT_EQ(ev.count, 1);
  EXPECT_EQ(p.ColorElem(3), kRed);
}

// Each case fills a palette of size entries from the key colours. With levels 0 the colours run
// smoothly; a positive number rounds the positions to that many steps.
struct FillCase {
  const char *name;
  int size, levels;
  std::vector<TColor> keys, expected;
};
void PrintTo(const FillCase &row, std::ostream *os) {
  *os << row.name;
}

class FillByInterpolationTest : public testing::TestWithParam<FillCase> {};

TEST_P(FillByInterpolationTest, MatchesTheRule) {
  const FillCase &c = GetParam();
  TColorArray p;
  p.SetSize(c.size);
  Events ev(p);
  p.FillByInterpolation(c.levels, c.keys);
  EXPECT_EQ(Entries(p), c.expected);
  // One event for the whole fill, not one per entry.
  EXPECT_EQ(ev.count, 1);
}

// Half of 255 is 127.5, cut to 127 = 0x7F in each channel.
constexpr TColor kGrey = 0x007F7F7F;
// Entry i of n lies at i / n of the way, so the last key is reached exactly and the first is not:
// of 4 entries the first is at a quarter, 63.75 cut to 0x3F. With 2 levels the position is rounded
// to 0, a half or 1: entry 3 of 10 gives Round(0.6) = 1 step, thus grey. In LevelsRoundHalfToEven
// entry 1 of 4 gives Round(0.5) = 0, black, and entry 3 gives Round(1.5) = 2, white.
INSTANTIATE_TEST_SUITE_P(
    ColorArray, FillByInterpolationTest,
    testing::Values(
        FillCase{"BlackToWhite", 4, 0, {kBlack, kWhite}, {0x003F3F3F, kGrey, 0x00BFBFBF, kWhite}},
        FillCase{"ThreeKeys", 4, 0, {kBlack, kWhite, kBlack}, {kGrey, kWhite, kGrey, kBlack}},
        FillCase{"TwoLevels",
                 10,
                 2,
                 {kBlack, kWhite},
                 {kBlack, kBlack, kGrey, kGrey, kGrey, kGrey, kGrey, kWhite, kWhite, kWhite}},
        FillCase{"LevelsRoundHalfToEven", 4, 2, {kBlack, kWhite}, {kBlack, kGrey, kWhite, kWhite}},
        FillCase{"HugeLevelsActLikeNone",
                 4,
                 2147483647,
                 {kBlack, kWhite},
                 {0x003F3F3F, kGrey, 0x00BFBFBF, kWhite}},
        FillCase{"PerChannel", 2, 0, {0x00000000, 0x00FF8040}, {0x007F4020, 0x00FF8040}}),
    [](const auto &info) { return std::string(info.param.name); });

// With fewer than two keys there is nothing to blend: no entry changes and no event fires.
TEST(ColorArray, FillByInterpolationNeedsTwoKeys) {
  TColorArray p;
  Events ev(p);
  const std::vector<TColor> before = Entries(p);
  p.FillByInterpolation(0, {kRed});
  p.FillByInterpolation(5, {});
  EXPECT_EQ(Entries(p), before);
  EXPECT_EQ(ev.count, 0);
}

// Each entry holds its own number, so after a move its value tells where it came from.
std::vector<TColor> Serial(int n) {
  std::vector<TColor> v;
  for (int i = 1; i <= n; ++i) v.push_back(TColor(i));
  return v;
}

TEST(ColorArray, LogTransform) {
  TColorArray p;
  SetEntries(p, Serial(10));
  Events ev(p);
  // A strength of 0 or less leaves the entries as they are but still fires an event.
  p.LogTransform(0);
  EXPECT_EQ(Entries(p), Serial(10));
  p.LogTransform(-1);
  EXPECT_EQ(Entries(p), Serial(10));
  EXPECT_EQ(ev.count, 2);
  p.LogTransform(1);
  // The low entries are spread apart and the high ones crowd together: place 2 now shows entry 4,
  // and the last three places all show entry 10.
  EXPECT_EQ(Entries(p), (std::vector<TColor>{1, 4, 6, 7, 8, 9, 9, 10, 10, 10}));
  SetEntries(p, Serial(10));
  p.LogTransform(7);  // clamped to 1
  EXPECT_EQ(Entries(p), (std::vector<TColor>{1, 4, 6, 7, 8, 9, 9, 10, 10, 10}));
  // A palette of one entry has no range to stretch; it stays as it is and the event still fires.
  TColorArray one;
  SetEntries(one, {kRed});
  Events evOne(one);
  one.LogTransform(1);
  EXPECT_EQ(Entries(one), std::vector<TColor>{kRed});
  EXPECT_EQ(evOne.count, 1);
}

TEST(ColorArray, MirrorInvertAndReverse) {
  TColorArray p;
  SetEntries(p, {0x00123456, 0x00FF0000, 0x01000001});
  Events ev(p);
  p.MirrorColors();
  EXPECT_EQ(Entries(p), (std::vector<TColor>{0x01000001, 0x00FF0000, 0x00123456}));
  // Only the low three bytes are inverted and the top byte is cleared: 0x01000001 becomes
  // 0x00FFFFFE.
  p.InvertColors();
  EXPECT_EQ(Entries(p), (std::vector<TColor>{0x00FFFFFE, 0x0000FFFF, 0x00EDCBA9}));
  // The lowest and the third byte change places, so 0x00EDCBA9 becomes 0x00A9CBED.
  p.ReverseRGB();
  EXPECT_EQ(Entries(p), (std::vector<TColor>{0x00FEFFFF, 0x00FFFF00, 0x00A9CBED}));
  EXPECT_EQ(ev.count, 3);
}

TEST(ColorArray, BackupIsSilentRestoreFires) {
  TColorArray p;
  SetEntries(p, {1, 2});
  Events ev(p);
  p.Backup();
  EXPECT_EQ(ev.count, 0);
  p.Fill(kRed);
  p.Restore();
  EXPECT_EQ(Entries(p), (std::vector<TColor>{1, 2}));
  // One event from Fill and one from Restore.
  EXPECT_EQ(ev.count, 2);
}

TEST(ColorArray, ColorToIndex) {
  TColorArray p;
  SetEntries(p, {kWhite, kRed, 0x00800000, kRed});
  double d = -1;
  EXPECT_EQ(p.ColorToIndex(kRed, d), 2);  // the first of two equal entries
  EXPECT_EQ(d, 0);
  // 0xF0 is only 15 away from the red entry in one channel, so entry 2 is nearest, now with a
  // distance above 0.
  EXPECT_EQ(p.ColorToIndex(0x000000F0, d), 2);
  EXPECT_GT(d, 0);
  EXPECT_EQ(p.ColorToIndex(0x00700000, d), 3);
  TColorArray white;
  SetEntries(white, {kWhite, kWhite});
  EXPECT_EQ(white.ColorToIndex(kBlack, d), 1);  // nothing nearer than 1
  EXPECT_EQ(d, 1);
}

TEST(ColorArray, CopyFromClampsAndSkips) {
  TColorArray src, dst;
  SetEntries(src, Serial(10));
  const std::vector<TColor> before = Entries(dst);
  Events ev(dst);
  // Entries 5 to 10 would land at 998 to 1003; the palette ends at 1000, so only 5, 6 and 7
  // arrive.
  dst.CopyFrom(&src, 5, 10, 998);
  std::vector<TColor> expected = before;
  expected[997] = 5, expected[998] = 6, expected[999] = 7;
  EXPECT_EQ(Entries(dst), expected);
  EXPECT_EQ(ev.count, 1);
  // Entry k goes to place k - 2, so entries 3 to 10 fill places 1 to 8.
  dst.CopyFrom(&src, 20, -4, -1);  // reversed and clamped to 1..10; targets -1 and 0 skipped
  for (int k = 3; k <= 10; ++k) expected[size_t(k - 3)] = TColor(k);
  EXPECT_EQ(Entries(dst), expected);
  dst.CopyFrom(nullptr, 1, 2, 1);
  // A null source is ignored without an event; the 2 come from the copies above.
  EXPECT_EQ(ev.count, 2);
}

TEST(ColorArray, CopyWithinOnePaletteDoesNotSmear) {
  TColorArray p;
  SetEntries(p, Serial(5));
  // The target overlaps the source one place further on. Copying upwards entry by entry would
  // carry the first value along and give 1, 1, 1, 1, 5.
  p.CopyFrom(&p, 1, 3, 2);
  EXPECT_EQ(Entries(p), (std::vector<TColor>{1, 1, 2, 3, 5}));
}

TEST(ColorArray, AssignAndIsEqual) {
  TColorArray a, b;
  EXPECT_TRUE(a.IsEqual(&b));
  EXPECT_FALSE(a.IsEqual(nullptr));
  SetEntries(a, {1, 2, 3});
  // The backup is taken before entry 2 changes, so the two differ and the test can tell whether
  // both were assigned.
  a.Backup();
  a.SetColorElem(2, 9);
  EXPECT_FALSE(a.IsEqual(&b));
  int aEvents = 0;
  // The assignment must not bring this handler to b, or the later change of b would be counted
  // here.
  a.OnChange = [&](QObject *) { ++aEvents; };
  Events ev(b);
  a.AssignTo(b);
  EXPECT_EQ(ev.count, 0);
  EXPECT_TRUE(a.IsEqual(&b));
  b.SetColorElem(1, 1);  // b keeps its own handler
  EXPECT_EQ(ev.count, 1);
  EXPECT_EQ(aEvents, 0);
  b.Restore();  // the backup came along
  EXPECT_EQ(Entries(b), (std::vector<TColor>{1, 2, 3}));
  EXPECT_FALSE(a.IsEqual(&b));  // backups are not compared, entries are
  b.SetColorElem(2, 9);
  EXPECT_TRUE(a.IsEqual(&b));
  // The entries that both have are equal; the different size alone makes the palettes unequal.
  TColorArray shorter;
  SetEntries(shorter, {1, 9});
  EXPECT_FALSE(a.IsEqual(&shorter));
}

QByteArray Written(const TColorArray &p, int first, int last) {
  QBuffer buf;
  buf.open(QIODevice::WriteOnly);
  EXPECT_TRUE(p.WriteToOpenTextFile(buf, first, last));
  return buf.data();
}

TEST(ColorArrayFile, WritesHeaderAndHexLines) {
  TColorArray p;
  SetEntries(p, {kRed, 0x00ABCDEF, 0xFF000000});
  // Each entry is written with eight upper-case hex digits, the top byte included, and every line
  // ends with a carriage return and a line feed.
  EXPECT_EQ(Written(p, 1, 3), QByteArray("1 3\r\n000000FF\r\n00ABCDEF\r\nFF000000\r\n"));
  EXPECT_EQ(Written(p, 0, 2), QByteArray("1 2\r\n000000FF\r\n00ABCDEF\r\n"));
  // The first index 9 is cut to 3, and the range 3..2 is then exchanged to 2..3. The header shows
  // the corrected range.
  EXPECT_EQ(Written(p, 9, 2), QByteArray("2 3\r\n00ABCDEF\r\nFF000000\r\n"));
}

TEST(ColorArrayFile, FailedWriteSaysSo) {
  TColorArray p;
  QBuffer buf;
  buf.open(QIODevice::ReadOnly);
  EXPECT_FALSE(p.WriteToOpenTextFile(buf, 1, 10));
  EXPECT_FALSE(p.StoreOnFile(1, 2, QStringLiteral("/nonexistent-folder/palette.txt")));
}

TEST(ColorArrayFile, StoreAndLoadWithAdjustSize) {
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  const QString name = dir.filePath(QStringLiteral("pal.txt"));
  TColorArray p;
  ASSERT_TRUE(p.StoreOnFile(0, 2, name));
  QFile f(name);
  ASSERT_TRUE(f.open(QIODevice::ReadOnly));
  // The header of the single-entry text takes five bytes, \"2 2\" and the line end; mid(5) drops
  // them and leaves the colour line.
  EXPECT_EQ(f.readAll(), QByteArray("1 2\r\n00400020\r\n") + Written(p, 2, 2).mid(5));
  TColorArray q;
  // The new palette starts with 1000 entries and shrinks to the last index in the header.
  EXPECT_TRUE(q.LoadFromFile(name, true));
  EXPECT_EQ(q.Size(), 2);
  EXPECT_EQ(Entries(q), (std::vector<TColor>{p.ColorElem(1), p.ColorElem(2)}));
  EXPECT_FALSE(q.LoadFromFile(dir.filePath(QStringLiteral("missing.txt")), true));
}

// Reads text into a palette of the given entries; events counted.
struct ReadResult {
  bool ok;
  std::vector<TColor> entries;
  int events;
};

ReadResult Read(const QByteArray &text, const std::vector<TColor> &start, bool adjust) {
  TColorArray p;
  SetEntries(p, start);
  // Connected after the start entries are set, so events holds only what reading fires.
  Events ev(p);
  QBuffer buf;
  buf.setData(text);
  buf.open(QIODevice::ReadOnly);
  const bool ok = p.ReadFromOpenTextFile(buf, adjust);
  return {ok, Entries(p), ev.count};
}

TEST(ColorArrayFile, ColourLinesReadLikeTheHexScanner) {
  const ReadResult r =
      Read("1 5\r\n  $FF\r\n$ff\r\n0000ff\r\n  00ABCDEF  \r\n12G4\r\n", {7, 7, 7, 7, 7}, false);
  EXPECT_TRUE(r.ok);
  // A $ is accepted at the start of a line but not after blanks, where the line gives 0; plain
  // digits may have blanks before them. Scanning stops at the first other character, so 12G4 gives
  // 0x12.
  EXPECT_EQ(r.entries, (std::vector<TColor>{0, 255, 255, 0x00ABCDEF, 0x12}));
}

TEST(ColorArrayFile, FreeFormatHeader) {
  // The two header numbers may stand on different lines with blank ones between, and the rest of
  // the second number's line is ignored. Bare line feeds will do as line ends.
  EXPECT_EQ(Read("  2\n\n 3 and more words\nFF\nFF00\n", {7, 7, 7}, false).entries,
            (std::vector<TColor>{7, 0xFF, 0xFF00}));
}

TEST(ColorArrayFile, MissingLinesAtTheEndGiveBlack) {
  const ReadResult r = Read("1 4\r\n000000FF\r\n", {7, 7, 7, 7, 7}, false);
  EXPECT_TRUE(r.ok);
  // Entries 2 to 4 are named by the header but have no line and turn black; entry 5 lies outside
  // the range and keeps its 7.
  EXPECT_EQ(r.entries, (std::vector<TColor>{0xFF, 0, 0, 0, 7}));
}

TEST(ColorArrayFile, BadHeaderChangesNothing) {
  // Covered are empty and blank texts, a number with a letter attached, a missing second number,
  // one too large for an int and a last index above the size limit. Even with size adjustment on,
  // the palette is not resized.
  for (const char *text : {"", "   \r\n", "1x 2\r\nFF\r\n", "1\r\n", "1 99999999999\r\nFF\r\n",
                           "1 2000000\r\nFF\r\n"}) {
    const ReadResult r = Read(text, {7, 7}, true);
    EXPECT_FALSE(r.ok) << text;
    EXPECT_EQ(r.entries, (std::vector<TColor>{7, 7})) << text;
    EXPECT_EQ(r.events, 0) << text;
  }
}

// Unlike a bad header, a well-formed one that asks for more entries than there are fires an event,
// although nothing is read.
TEST(ColorArrayFile, TooFewEntriesReadsNothingButFires) {
  const ReadResult r = Read("1 3\r\nFF\r\nFF\r\nFF\r\n", {7, 7}, false);
  EXPECT_FALSE(r.ok);
  EXPECT_EQ(r.entries, (std::vector<TColor>{7, 7}));
  EXPECT_EQ(r.events, 1);
}

TEST(ColorArrayFile, IndicesOutsideThePaletteAreSkipped) {
  // The lines for indices -1 and 0 are used up without being stored, so the third line goes to
  // entry 1 and the fourth to entry 2.
  const ReadResult r = Read("-1 2\r\n11\r\n22\r\n33\r\n44\r\n", {7, 7, 7}, false);
  EXPECT_TRUE(r.ok);
  EXPECT_EQ(r.entries, (std::vector<TColor>{0x33, 0x44, 7}));
  // A far-away first index ends at the end of the text instead of walking every index.
  const ReadResult far = Read("-2000000000 2\r\n11\r\n", {7, 7, 7}, false);
  EXPECT_TRUE(far.ok);
  EXPECT_EQ(far.entries, (std::vector<TColor>{0, 0, 7}));
}

TEST(ColorArrayFile, AdjustSizeTakesTheLastIndex) {
  const ReadResult r = Read("1 3\r\n11\r\n22\r\n33\r\n", {7}, true);
  EXPECT_TRUE(r.ok);
  EXPECT_EQ(r.entries, (std::vector<TColor>{0x11, 0x22, 0x33}));
  // Shrinking to 2 keeps entry 1, which the header does not name.
  const ReadResult shrink = Read("2 2\r\n22\r\n", {7, 7, 7}, true);
  EXPECT_EQ(shrink.entries, (std::vector<TColor>{7, 0x22}));
}

}  // namespace

TEST(ColorArrayFile, FailuresNameTheHeaderLine) {
  struct Case {
    QByteArray text;
    bool adjust;
    const char *reason;
  };
  for (const Case &c :
       {Case{"\r\n1 x\r\n", false, "expected the first and the last entry as two whole numbers"},
        Case{"1 9\r\n", false, "the last entry is 9, the palette has 5"},
        Case{"1 2000000\r\n", true, "the last entry is 2000000, more than the 1048576"}}) {
    TColorArray p;
    // Gives the size that the second reason quotes; the third case allows resizing and so meets
    // the fixed limit instead.
    p.SetSize(5);
    QBuffer buf;
    buf.setData(c.text);
    buf.open(QIODevice::ReadOnly);
    EXPECT_FALSE(p.ReadFromOpenTextFile(buf, c.adjust)) << c.reason;
    EXPECT_TRUE(FailsAt(p.LastReadFailure(), c.text.startsWith("\r\n") ? 2 : 1, 0, c.reason));
  }
}
