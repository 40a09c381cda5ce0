// Chart files: the golden files of gen_chartfiles.py written byte for byte and read back,
// appending, files of the other kind, damaged files, long texts, and copying annotations.
#include "charts/chartfile.h"
#include "charts/deridicore.h"
#include "foundation/errors.h"

#include "../common/filetesthelpers.h"

#include <QtEndian>

#include <cmath>
#include <cstring>
#include <functional>

namespace {

// The dash and the euro sign do not exist in Latin-1, so a file that kept texts in that encoding
// would lose them.
const QString Euro = QStringLiteral("Long text \u2013 \u20ac and \u00fc more");
// Long texts are stored as lines at the end of the file, so a line break inside a text has to
// survive without ending its line.
const QString TwoLines = QStringLiteral("two\nlines of a long text");

// One row is one item of a golden file. The fields here are those that cannot be computed from the
// row number, and an empty longText means that the item has none.
struct TRow {
  TrcItem kind;
  uint8_t pen, frame;
  TCoordMode mode;
  QString text, longText;
};

// The rows and field formulas of gen_chartfiles.py.
const std::vector<TRow> DataRows = {
    {tkMarkAt, 0, 0, cmAllWorld, {}, {}},
    {tkLine, 1, 0, cmAllScreen, {}, {}},
    {tkLineto, 2, 0, cmWorldMainScreenSec, {}, {}},
    {tkRect, 3, 0, cmScreenMainWorldSec, {}, {}},
    {tkRectFrame, 4, 2, cmXScreenYWorld, {}, {}},
    {tkRectFrame, 0, 5, cmXWorldYScreen, {}, {}},
    {tk3DBar, 5, 0, cmAllWorld, {}, {}},
    {tkText, 6, 0, cmAllWorld, "short", {}},
    {tkText, 7, 0, cmAllScreen, {}, Euro},
    {tkMoveTo, 8, 0, cmAllWorld, {}, {}},
    {tkEllipse, 0, 0, cmAllWorld, {}, {}},
    {tkMoveRelPix, 0, 0, cmAllScreen, {}, {}},
    {tkLineRelPix, 0, 0, cmAllScreen, {}, {}},
    {tkArrow, 0, 0, cmAllWorld, {}, {}},
    {tkDoubleArrow, 0, 0, cmAllWorld, {}, {}},
    {tkTextOfs, 0, 0, cmAllWorld, {}, TwoLines},
    {tkTextOfs, 1, 0, cmAllWorld, "ofs", {}},
    {tkRectRelPix, 0, 0, cmAllWorld, {}, {}},
    {tkMarkEBar, 0, 0, cmAllWorld, {}, {}},
    {tkLineOffs, 0, 0, cmAllWorld, {}, {}},
    {tkArc, 0, 0, cmAllWorld, {}, {}},
    {tkLineRelPixOrig, 0, 0, cmAllWorld, {}, {}},
    {tkCursorVert, 0, 0, cmAllWorld, {}, {}},
    {tkCursorHoriz, 0, 0, cmAllWorld, {}, {}},
};
const std::vector<TRow> AnnoRows = {
    {tkMarkAt, 0, 0, cmAllWorld, {}, {}},
    {tkText, 0, 0, cmAllWorld, {}, QStringLiteral("Annotation with a long text")},
    {tkCursorVert, 2, 0, cmAllScreen, {}, {}},
};

// Fills each field from the row number by a different formula, so a field written to the wrong
// place or skipped shows up as a wrong value. For row 1, x is 1.25, y is -2.5 and Tag is -1007.
// The golden files depend on these formulas, so a change here breaks the byte comparison.
TrcChartItem RowItem(int i, const TRow &r) {
  TrcChartItem it;
  it.x = i + 0.25;
  it.y = -2.5 * i;
  it.x2 = 1000.0 / (i + 1);
  it.y2 = i * 1e-3;
  it.Color = (0x010203u * uint32_t(i + 1)) & 0xFFFFFF;
  it.FillColor = 0x00FF8000u ^ uint32_t(i);
  it.ShadowColor = 8421504u + uint32_t(i);
  it.HiLightColor = 0xFFFFFFu - uint32_t(i);
  it.PenStyle = r.pen;
  it.Tag = -1000 * i - 7;
  // Text kinds use LWid for the slot number of their long text, so it starts at 0 and is filled in
  // when the long text is set.
  it.LWid = IsTextKind(r.kind) ? 0 : i % 4;
  // The remainder keeps the class within one byte: row 7 gives 259 % 256 = 3.
  it.ItemClass = uint8_t(i * 37 % 256);
  it.ItemKind = r.kind;
  // Layers run from 1 to 16 and start over, so row 16 is on layer 1 again.
  it.Layer = 1 + i % 16;
  it.Transp = i % 2 != 0;
  it.FrameStyle = r.frame;
  it.Text.Assign(r.text);
  it.Param1 = i * 1000 - 5000;
  it.Param2 = -i;
  it.Param3 = i * i;
  it.CoordMode = r.mode;
  return it;
}

// The rows as items of the data or the annotation list.
void Build(TDEridiCore &chart, const std::vector<TRow> &rows, bool anno) {
  chart.SetAnnoMode(anno);
  for (size_t i = 0; i < rows.size(); ++i) {
    // Adds a plain mark as a placeholder, which is then replaced by the wanted item. This way the
    // kinds need no drawing call of their own.
    chart.MarkAt(0.0, 0.0, 1);
    const int ix = (anno ? chart.NumAnnos() : chart.NumItems()) - 1;
    const TrcChartItem it = RowItem(int(i), rows[i]);
    if (anno) {
      chart.SetAnnoItem(ix, it);
      // The long text has to follow the item, because the item carries LWid 0 and would overwrite
      // the slot number.
      if (!rows[i].longText.isEmpty()) chart.SetAnnoLongText(ix, rows[i].longText);
    } else {
      chart.SetChartItem(ix, it);
      if (!rows[i].longText.isEmpty()) chart.SetDataLongText(ix, rows[i].longText);
    }
  }
  // Leaves the chart adding to the data list again, whichever list was built.
  chart.SetAnnoMode(false);
}

// Compares whole groups of fields as vectors, so a failure prints all values of the group. Doubles
// must match exactly, since the files store them without rounding.
void ExpectSameItem(const TrcChartItem &a, const TrcChartItem &b, int i) {
  SCOPED_TRACE(i);
  EXPECT_EQ(std::vector<double>({a.x, a.y, a.x2, a.y2}),
            std::vector<double>({b.x, b.y, b.x2, b.y2}));
  EXPECT_EQ(std::vector<uint32_t>({a.Color, a.FillColor, a.ShadowColor, a.HiLightColor}),
            std::vector<uint32_t>({b.Color, b.FillColor, b.ShadowColor, b.HiLightColor}));
  EXPECT_EQ(std::vector<int>({a.PenStyle, a.Tag, a.LWid, a.ItemClass, a.ItemKind, a.Layer, a.Transp,
                              a.FrameStyle, a.Param1, a.Param2, a.Param3, a.CoordMode}),
            std::vector<int>({b.PenStyle, b.Tag, b.LWid, b.ItemClass, b.ItemKind, b.Layer, b.Transp,
                              b.FrameStyle, b.Param1, b.Param2, b.Param3, b.CoordMode}));
  EXPECT_EQ(a.Text.ToString(), b.Text.ToString());
}

struct ChartFileTest : FileTest {
  TDEridiCore chart;
};

TEST_F(ChartFileTest, WriterReproducesTheGoldenFiles) {
  Build(chart, DataRows, false);
  Build(chart, AnnoRows, true);
  // Both lists are filled in the same chart, so each file must hold its own list alone.
  chart.SaveData(Path("d.bin"));
  chart.SaveAnno(Path("a.bin"));
  EXPECT_EQ(ReadBytes(Path("d.bin")), Golden("chart_data.bin"));
  EXPECT_EQ(ReadBytes(Path("a.bin")), Golden("chart_anno.bin"));
}

TEST_F(ChartFileTest, ReaderReadsTheGoldenFiles) {
  TDEridiCore built;
  // The expected items come from the same builder as in the writer test, so reading is checked
  // field by field against what was written.
  Build(built, DataRows, false);
  Build(built, AnnoRows, true);
  ASSERT_EQ(chart.LoadData(GoldenPath("chart_data.bin"), false), 24);
  ASSERT_EQ(chart.LoadAnno(GoldenPath("chart_anno.bin"), false), 3);
  ASSERT_EQ(chart.NumItems(), 24);
  for (int i = 0; i < 24; ++i) ExpectSameItem(chart.GetChartItem(i), built.GetChartItem(i), i);
  for (int i = 0; i < 3; ++i) ExpectSameItem(chart.GetAnnoItem(i), built.GetAnnoItem(i), i);
  // Rows 8 and 15 carry the two long texts, which the reader must attach to the right items.
  EXPECT_EQ(chart.GetDataLongText(8), Euro);
  EXPECT_EQ(chart.GetDataLongText(15), TwoLines);
  EXPECT_EQ(chart.GetAnnoLongText(1), QStringLiteral("Annotation with a long text"));
  // The counts per kind are not merely reset: they have to be rebuilt from the items read.
  EXPECT_EQ(chart.ItemCount(tkRectFrame), 2);
  EXPECT_EQ(chart.ItemCount(tkText), 2);
  EXPECT_EQ(chart.ItemCount(tkNone), 0);
}

TEST_F(ChartFileTest, AppendingAndReplacing) {
  const QString f = GoldenPath("chart_data.bin");
  EXPECT_EQ(chart.LoadData(f, true), 24);
  EXPECT_EQ(chart.LoadData(f, true), 24);
  EXPECT_EQ(chart.NumItems(), 48);
  EXPECT_EQ(chart.ItemCount(tkTextOfs), 4);
  // The first load took slots 1 and 2, so the long texts of the second must be renumbered. Its row
  // 8 is now item 32 and gets slot 3.
  EXPECT_EQ(chart.GetChartItem(24 + 8).LWid, 3);
  EXPECT_EQ(chart.GetDataLongText(24 + 15), TwoLines);
  EXPECT_EQ(chart.LoadData(f, false), 24);
  EXPECT_EQ(chart.NumItems(), 24);
  // Replacing must release the four slots in use, leaving just the two of the new list.
  EXPECT_EQ(chart.DataList().NumLongTexts(), 2);
  EXPECT_EQ(chart.ItemCount(tkTextOfs), 2);
}

// Sixty long texts: the first fifty take the slots, the others keep their abbreviation.
TEST_F(ChartFileTest, SixtyLongTexts) {
  ASSERT_EQ(chart.LoadData(GoldenPath("chart_sixty.bin"), false), 60);
  EXPECT_EQ(chart.DataList().NumLongTexts(), 50);
  EXPECT_EQ(chart.GetChartItem(49).LWid, 50);
  EXPECT_EQ(chart.GetDataLongText(49), QStringLiteral("long text no 49 is long"));
  EXPECT_EQ(chart.GetChartItem(50).LWid, 0);
  // The abbreviation is the first 15 characters, and the text of item 59 is cut right after its
  // number.
  EXPECT_EQ(chart.GetDataLongText(59), QStringLiteral("long text no 59"));
}

TEST_F(ChartFileTest, LastLineWithoutLineEnd) {
  QByteArray bytes = Golden("chart_data.bin");
  // Cuts off the line end of the last long text, while the items and the first long text stay
  // whole.
  bytes.chop(2);
  ASSERT_EQ(chart.LoadData(WriteFile("cut.bin", bytes), false), 24);
  EXPECT_EQ(chart.GetDataLongText(8), Euro);
  EXPECT_EQ(chart.GetDataLongText(15), TwoLines.left(15));  // its line did not end: abbreviation
}

TEST_F(ChartFileTest, NonFiniteCoordinatesLoad) {
  QByteArray bytes = Golden("chart_data.bin");
  // The first item follows the header, which takes one record, and x is at its start. The value is
  // the bit pattern of a NaN, which the reader must accept like any other coordinate.
  qToLittleEndian<quint64>(0x7FF8000000000000ull, bytes.data() + ChartRecordSize);
  ASSERT_EQ(chart.LoadData(WriteFile("nan.bin", bytes), false), 24);
  EXPECT_TRUE(std::isnan(chart.GetChartItem(0).x));
}

// One way to spoil an intact file, and the code LoadData must answer: -1 for contents that cannot
// be read, -2 for a header that is not one of a data file.
struct TDamage {
  const char *name;
  std::function<void(QByteArray &)> damage;
  int expect;
};

// Numbers in the file are little-endian on every machine, so the bytes are converted explicitly.
void Put32(QByteArray &b, int ofs, int32_t v) {
  qToLittleEndian<qint32>(v, b.data() + ofs);
}

// Byte ofs of record 1 + i (0 the header).
int At(int rec, int ofs) {
  return rec * ChartRecordSize + ofs;
}

// Each case spoils one thing in the golden file of 24 items. Counts are tried just past the data,
// far past it and below zero, since the reader must check them before it reserves memory or reads.
// Most field cases use the first value outside the range, such as layers 0 and 17 around the valid
// 1 to 16.
const TDamage Damages[] = {
    {"empty file", [](QByteArray &b) { b.clear(); }, -1},
    {"truncated header", [](QByteArray &b) { b.truncate(50); }, -1},
    {"truncated records", [](QByteArray &b) { b.truncate(At(6, 50)); }, -1},
    {"N beyond the file", [](QByteArray &b) { Put32(b, 88, 25); }, -1},
    {"huge N", [](QByteArray &b) { Put32(b, 88, 0x7FFFFFFF); }, -1},
    {"negative N", [](QByteArray &b) { Put32(b, 88, -1); }, -1},
    {"negative M", [](QByteArray &b) { Put32(b, 92, -3); }, -1},
    {"M beyond the file", [](QByteArray &b) { Put32(b, 92, 100000); }, -1},
    {"kind 24", [](QByteArray &b) { b[At(3, 61)] = char(24); }, -1},
    {"kind 255", [](QByteArray &b) { b[At(3, 61)] = char(255); }, -1},
    {"layer 0", [](QByteArray &b) { Put32(b, At(4, 64), 0); }, -1},
    {"layer 17", [](QByteArray &b) { Put32(b, At(4, 64), 17); }, -1},
    {"coordinate mode 6", [](QByteArray &b) { b[At(5, 100)] = char(6); }, -1},
    {"pen style 9", [](QByteArray &b) { b[At(5, 48)] = char(9); }, -1},
    {"frame style 6", [](QByteArray &b) { b[At(5, 69)] = char(6); }, -1},
    {"text length 18", [](QByteArray &b) { b[At(24, 70)] = char(18); }, -1},
    {"header LWid not negative", [](QByteArray &b) { Put32(b, 56, 0); }, -2},
    {"annotation mark", [](QByteArray &b) { std::memcpy(b.data() + 71, "[ANNOFORMAT]", 12); }, -2},
    {"header text length", [](QByteArray &b) { b[70] = char(11); }, -2},
};

class DamagedChartFile : public FileTest, public ::testing::WithParamInterface<TDamage> {};

// A damaged file answers its code and leaves the chart exactly as it was.
TEST_P(DamagedChartFile, AnswersItsCodeAndChangesNothing) {
  TDEridiCore chart;
  chart.MarkAt(1.0, 2.0, 3);
  chart.Text(0.0, 0.0, 8, QStringLiteral("a text of more than fifteen"));
  // Showing the chart sets the number of drawn items to 2, which a failed load must not reset.
  chart.ShowGraf();
  QByteArray bytes = Golden("chart_data.bin");
  GetParam().damage(bytes);
  const QString f = WriteFile("damaged.bin", bytes);
  // The chart is not rebuilt between the two passes, so damage done by replacing would also show
  // up when appending.
  for (bool append : {false, true}) {
    EXPECT_EQ(chart.LoadData(f, append), GetParam().expect);
    EXPECT_EQ(chart.NumItems(), 2);
    EXPECT_EQ(chart.DataList().Allocated(), 1000);
    EXPECT_EQ(chart.ItemCount(tkMarkAt), 1);
    EXPECT_EQ(chart.GetDataLongText(1), QStringLiteral("a text of more than fifteen"));
    EXPECT_EQ(chart.LastElemOnShow(), 2);
  }
}

INSTANTIATE_TEST_SUITE_P(Cases, DamagedChartFile, ::testing::ValuesIn(Damages),
                         [](const auto &info) {
                           // GoogleTest allows only letters, digits and underscores in test names,
                           // so "kind 24" becomes "kind_24". The cast is needed because isalnum is
                           // undefined for negative characters.
                           std::string n = info.param.name;
                           for (char &c : n)
                             if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
                           return n;
                         });

TEST_F(ChartFileTest, FilesOfTheOtherKindAndMissingFiles) {
  chart.MarkAt(0.0, 0.0, 1);
  // A file of the other list gives -2 and a missing file gives -1, and neither call may change the
  // chart.
  EXPECT_EQ(chart.LoadData(GoldenPath("chart_anno.bin"), false), -2);
  EXPECT_EQ(chart.LoadAnno(GoldenPath("chart_data.bin"), false), -2);
  EXPECT_EQ(chart.LoadData(Path("missing.bin"), false), -1);
  EXPECT_EQ(chart.NumItems(), 1);
  EXPECT_EQ(chart.NumAnnos(), 0);
}

TEST_F(ChartFileTest, FailedSaveRaisesAndKeepsTheOldFile) {
  chart.MarkAt(0.0, 0.0, 1);
  EXPECT_THROW(chart.SaveData(Unwritable()), EQKTFileSysError);
  EXPECT_THROW(chart.SaveAnno(Unwritable()), EQKTFileSysError);
  EXPECT_THROW(chart.SaveDataASC(Unwritable()), EQKTFileSysError);
  const QString f = WriteFile("old.bin", "old");
  chart.SaveData(f);
  // A good save replaces the three old bytes by the header and one item record, with no long texts
  // after them.
  EXPECT_EQ(ReadBytes(f).size(), 2 * ChartRecordSize);
}

TEST_F(ChartFileTest, CopyingAnnotations) {
  TDEridiCore src;
  Build(src, AnnoRows, true);
  chart.SetAnnoMode(true);
  // This text occupies slot 1, so the long text copied next cannot keep the number it has in the
  // source.
  chart.Text(0.0, 0.0, 8, QStringLiteral("my own long annotation"));
  chart.SetAnnoMode(false);
  // An empty set of classes selects all annotations, and true appends them: 1 + 3 = 4. The
  // source's annotation 1 lands at index 2 and gets slot 2.
  chart.CopyAnnoFrom(src, {}, true);
  EXPECT_EQ(chart.NumAnnos(), 4);
  EXPECT_EQ(chart.GetAnnoItem(2).LWid, 2);
  EXPECT_EQ(chart.GetAnnoLongText(2), QStringLiteral("Annotation with a long text"));
  // Replacing drops the chart's own annotation and its slot, so the long text has slot 1 again,
  // just as in the source.
  chart.CopyAnnoFrom(src, {}, false);
  ASSERT_EQ(chart.NumAnnos(), 3);
  for (int i = 0; i < 3; ++i) ExpectSameItem(chart.GetAnnoItem(i), src.GetAnnoItem(i), i);
  EXPECT_EQ(chart.AnnoList().NumLongTexts(), 1);
  // The three source annotations have classes 0, 37 and 74, so choosing the last one's class
  // copies a single item.
  const uint8_t cls2 = src.GetAnnoItem(2).ItemClass;
  chart.CopyAnnoFrom(src, {cls2}, false);
  ASSERT_EQ(chart.NumAnnos(), 1);
  EXPECT_EQ(chart.GetAnnoItem(0).ItemKind, tkCursorVert);
  // Source and destination are the same list here. The copy must stop after the one item that was
  // there at the start, not run on over what it appends.
  chart.CopyAnnoFrom(chart, {}, true);  // from itself
  EXPECT_EQ(chart.NumAnnos(), 2);
}

}  // namespace
