// The item dump: hexadecimal digits, the parts chosen by the flags, the kinds' own parts and the
// dump file.
#include "charts/itemdump.h"
#include "charts/deridicore.h"

#include "../common/filetesthelpers.h"

namespace {

// Pins the text form of chart items down to the character, spaces and CR LF included. HexDigits
// supplies fixed-width numbers, ItemToText joins the parts that its flag bits select, and
// SaveDataASC writes one such text per item under a numbered heading. The digit count is held
// within 1 to 16: 0 and -3 give one digit, 20 gives sixteen.
TEST(HexDigits, CountsAndLimits) {
  EXPECT_EQ(HexDigits(255, 2), "FF");
  EXPECT_EQ(HexDigits(255, 0), "F");
  EXPECT_EQ(HexDigits(1, 8), "00000001");
  EXPECT_EQ(HexDigits(0xDEADBEEF, 20), "00000000DEADBEEF");
  EXPECT_EQ(HexDigits(0xABC, -3), "C");
}

TrcChartItem Sample(TrcItem kind) {
  TrcChartItem it;
  it.ItemKind = kind;
  it.x = 1.5;
  it.y = -2;
  // Together with y2 this shows the rounding to five significant digits: 12345.678 becomes 12346
  // and 0.001234567 becomes 0.0012346.
  it.x2 = 12345.678;
  it.y2 = 0.001234567;
  it.Tag = 0x1F;
  it.Color = 0xFF;
  it.ItemClass = 3;
  it.LWid = 1;
  it.FillColor = 0xC0C0C0;
  it.ShadowColor = 0x808080;
  it.HiLightColor = 0xFFFFFF;
  return it;
}

// The part that the kinds have in common. It begins with a line break because breaks stand between
// parts, not after the last one.
const QString Head = QStringLiteral(
    "\r\n      tag: 0000001F\r\n    color: 000000FF\r\n penstyle: 00\r\n classnum: 3");
const QString Ends = QStringLiteral(" endpoint: [12346/0.0012346]");

TEST(ItemToText, PartsOfEachKind) {
  TrcChartItem mark = Sample(tkMarkAt);
  mark.CoordMode = cmAllScreen;
  mark.Param3 = 4;
  TrcChartItem text = Sample(tkTextOfs);
  text.Text.Assign(QStringLiteral("a b"));
  // A nonzero LWid marks the text as shortened, which the dump shows as (abbrev.); for the line
  // kinds the same field is printed as the line width.
  text.LWid = 2;
  // The end point is printed with four decimals, but the same numbers appear as whole offsets: 3.6
  // becomes 4 and -2.4 becomes -2.
  text.x2 = 3.6;
  text.y2 = -2.4;
  text.Param1 = 12;
  text.Param3 = 2;
  TrcChartItem arc = Sample(tkArc);
  // Angles are stored as integers in units of 1e-8 radians, so -157079633 prints as -1.5707963.
  arc.Param1 = -157079633;
  arc.Param2 = 314159265;
  TrcChartItem frame = Sample(tkRectFrame);
  frame.FrameStyle = fsRaised;
  TrcChartItem ellipse = Sample(tkEllipse);
  ellipse.Transp = true;
  const struct {
    TrcChartItem item;
    QString dump;
  } cases[] = {
      {mark, "elemtype: tkMarkAt\r\n startpnt: [1.5000/-2.0000] (screen coords)\r\n" + Ends + Head +
                 "\r\n marktype: 4"},
      {text, "elemtype: tkTextOfs\r\n startpnt: [1.5000/-2.0000]\r\n endpoint: [3.6000/-2.4000]" +
                 Head +
                 "\r\n     text: \"a_b\" (abbrev.)\r\n     size: 12\r\n    align: 2"
                 "\r\n offset x: '4'\r\n offset y: '-2'"},
      {arc,
       "elemtype: tkArc\r\n startpnt: [1.5000/-2.0000]\r\n" + Ends + Head +
           "\r\nlinewidth: 1\r\n halfaxes: 12346 0.0012346\r\n   angles: -1.5707963 3.1415927"},
      {frame, "elemtype: tkRectFrame\r\n startpnt: [1.5000/-2.0000]\r\n" + Ends + Head +
                  "\r\nlinewidth: 1\r\n   corner: [12346/0.0012346]\r\nfillcolor: 00C0C0C0"
                  "\r\nframetype: rbRaised\r\nshadowcol: 00808080\r\nhilitecol: 00FFFFFF"},
      {ellipse, "elemtype: tkEllipse\r\n   center: [1.5000/-2.0000]\r\n" + Ends + Head +
                    "\r\nlinewidth: 1\r\n halfaxes: 12346 0.0012346\r\nfillcolor: 00C0C0C0"
                    "\r\n  transp.: TRUE"},
      {Sample(tkLineto), "elemtype: tkLineTo\r\n startpnt: [1.5000/-2.0000]\r\n" + Ends + Head},
      {Sample(tkNone), "elemtype: \r\n startpnt: [1.5000/-2.0000]\r\n" + Ends + Head},
  };
  // -1 has all bits set and so selects all parts.
  for (const auto &c : cases) EXPECT_EQ(ItemToText(c.item, -1), c.dump) << int(c.item.ItemKind);
}

TEST(ItemToText, FlagsChooseTheParts) {
  const TrcChartItem cursor = Sample(tkCursorVert), horiz = Sample(tkCursorHoriz);
  // 3 is 1 + 2: bit 1 adds the kind's name and bit 2 the position with the end point. A vertical
  // cursor shows only its x, a horizontal one only its y.
  EXPECT_EQ(ItemToText(cursor, 3), "elemtype: tkCursorVert\r\n position: [1.5000]\r\n" + Ends);
  EXPECT_EQ(ItemToText(horiz, 2), " position: [-2.0000]\r\n" + Ends);
  EXPECT_EQ(ItemToText(cursor, 8 + 16), "      tag: 0000001F\r\n classnum: 3");
  // Bit 4 brings colour and pen style together.
  EXPECT_EQ(ItemToText(cursor, 4), "    color: 000000FF\r\n penstyle: 00");
  EXPECT_EQ(ItemToText(cursor, 0), "");
}

TEST(SaveDataASC, DumpsEveryItem) {
  QTemporaryDir dir;
  TDEridiCore chart;
  chart.SetDataTag(0x1F);
  chart.MarkAt(1.5, -2.0, 4);
  chart.CursorHoriz(3.0);
  const QString f = dir.filePath(QStringLiteral("dump.txt"));
  chart.SaveDataASC(f);
  // The expected text is built with ItemToText itself, so this comparison covers the headings, the
  // order and the line breaks around the items.
  EXPECT_EQ(QString::fromLatin1(ReadBytes(f)), "\r\n------ item 0 ------\r\n  " +
                                                   ItemToText(chart.GetChartItem(0), -1) +
                                                   "\r\n\r\n------ item 1 ------\r\n  " +
                                                   ItemToText(chart.GetChartItem(1), -1) + "\r\n");
  // Checks against a literal that the mark type passed to MarkAt reached the dump.
  EXPECT_TRUE(ItemToText(chart.GetChartItem(0), -1).endsWith(" marktype: 4"));
}

}  // namespace
