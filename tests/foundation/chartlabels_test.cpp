/*
 * Fixes the start values, change events and copying of the cross hair, the date and time label and
 * the text label. Most tests attach an EventCounter to one object, call setters and compare the
 * count, because the setters follow different rules: some fire on each call, others only when the
 * value really changes. Copying takes the fields together with the OnChange handler and fires
 * nothing itself. After a copy, both objects therefore report to the same handler.
 */
#include "foundation/chartlabels.h"

#include "eventcounter.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

TEST(CrossHair, StartsAtZero) {
  TCrossHair ch;
  EXPECT_EQ(ch.PosX(), 0);
  EXPECT_EQ(ch.PosY(), 0);
  EXPECT_EQ(ch.Color(), 0u);
  EXPECT_EQ(ch.Mode(), chOff);
  EXPECT_EQ(ch.LineType(), psSolid);
  EXPECT_EQ(ch.LineWid(), 0);
  // Layer starts at 0, a value that SetLayer never stores, since it limits its argument to 1 to
  // 16.
  EXPECT_EQ(ch.Layer(), 0);
  EXPECT_FALSE(ch.OnChange);
}

TEST(CrossHair, EverySetterFiresAlsoWithoutChange) {
  TCrossHair ch;
  EventCounter<TCrossHair> ev(ch);
  // Apart from the first SetLayer(5), these calls store the value already held, so a setter that
  // skipped equal values would leave the count behind.
  const std::function<void()> setters[] = {
      [&] { ch.SetPosX(0); },     [&] { ch.SetPosY(0); },           [&] { ch.SetColor(0); },
      [&] { ch.SetMode(chOff); }, [&] { ch.SetLineType(psSolid); }, [&] { ch.SetLineWid(0); },
      [&] { ch.SetLayer(5); },    [&] { ch.SetLayer(5); }};
  int expected = 0;
  for (const auto &set : setters) {
    set();
    EXPECT_EQ(ev.count, ++expected);
  }
}

TEST(CrossHair, LayerIsClamped) {
  TCrossHair ch;
  EventCounter<TCrossHair> ev(ch);
  // Values outside 1 to 16 are moved to the nearer limit: 0 and -3 become 1, and 17 becomes 16.
  // The setter fires for all six rows, also where the stored layer stays the same.
  struct {
    int in, stored;
  } rows[] = {{0, 1}, {-3, 1}, {1, 1}, {16, 16}, {17, 16}, {9, 9}};
  for (const auto &r : rows) {
    ch.SetLayer(r.in);
    EXPECT_EQ(ch.Layer(), r.stored) << r.in;
  }
  EXPECT_EQ(ev.count, 6);
}

TEST(CrossHair, SetPosFiresOnlyOnAChange) {
  TCrossHair ch;
  EventCounter<TCrossHair> ev(ch);
  // Unlike SetPosX and SetPosY, SetPos compares first: the position is already (0, 0), so nothing
  // fires. A change in one coordinate is enough to fire once.
  ch.SetPos(0, 0);
  EXPECT_EQ(ev.count, 0);
  ch.SetPos(1.5, 0);
  EXPECT_EQ(ev.count, 1);
  ch.SetPos(1.5, -2);
  EXPECT_EQ(ev.count, 2);
  EXPECT_EQ(ch.PosX(), 1.5);
  EXPECT_EQ(ch.PosY(), -2);
  // The single setter fires although X is already 1.5.
  ch.SetPosX(1.5);
  EXPECT_EQ(ev.count, 3);
}

TEST(CrossHair, AssignCopiesFieldsAndHandlerWithoutEvent) {
  TCrossHair a, b;
  int fromA = 0;
  a.OnChange = [&](QObject *) { ++fromA; };
  a.SetPos(3, 4);
  a.SetColor(0x123456);
  a.SetMode(chCrossBox);
  a.SetLineType(psDot);
  a.SetLineWid(2);
  a.SetLayer(7);
  // The setters above have already fired the handler, so the count starts again to show that
  // AssignTo is silent.
  fromA = 0;
  a.AssignTo(b);
  EXPECT_EQ(fromA, 0);
  EXPECT_EQ(b.PosX(), 3);
  EXPECT_EQ(b.PosY(), 4);
  EXPECT_EQ(b.Color(), 0x123456u);
  EXPECT_EQ(b.Mode(), chCrossBox);
  EXPECT_EQ(b.LineType(), psDot);
  EXPECT_EQ(b.LineWid(), 2);
  EXPECT_EQ(b.Layer(), 7);
  // The change is made on b but counted by a's handler, which proves that the handler was copied
  // too.
  b.SetLineWid(1);
  EXPECT_EQ(fromA, 1);
}

TEST(DTLabel, StartsAtZero) {
  TDTLabel dt;
  EXPECT_EQ(dt.TimeFormat(), tfHHMMSS);
  // Unset separators are the null character, not a blank or a locale default.
  EXPECT_EQ(dt.DateSeparator(), QChar(0));
  EXPECT_EQ(dt.TimeSeparator(), QChar(0));
  EXPECT_EQ(dt.YearLength(), ylNone);
  EXPECT_FALSE(dt.MonthName());
  EXPECT_EQ(dt.DateOrder(), doMMDDYY);
  EXPECT_EQ(dt.DateForTime(), dtNone);
}

// One setter of the date and time label with its event rule. setSame passes the start value and
// setOther a different one; firesWhenSame tells whether the first call must fire as well.
struct DTSetter {
  const char *name;
  std::function<void(TDTLabel &)> setSame, setOther;
  bool firesWhenSame;
};
// googletest finds this by its name and prints the row's name instead of the raw bytes of the
// struct.
void PrintTo(const DTSetter &row, std::ostream *os) {
  *os << row.name;
}

class DTLabelSetterTest : public testing::TestWithParam<DTSetter> {};

TEST_P(DTLabelSetterTest, FiresAsItsRuleSays) {
  TDTLabel dt;
  EventCounter<TDTLabel> ev(dt);
  GetParam().setSame(dt);
  EXPECT_EQ(ev.count, GetParam().firesWhenSame ? 1 : 0);
  // Starting again at zero keeps the second check independent of whether the first call fired.
  ev.count = 0;
  GetParam().setOther(dt);
  EXPECT_EQ(ev.count, 1);
}

// SetTimeFormat and SetDateOrder fire on each call, while the other five setters fire only on a
// change. The row name becomes part of the test name, so it may hold only letters, digits and
// underscores.
INSTANTIATE_TEST_SUITE_P(
    DTLabel, DTLabelSetterTest,
    testing::Values(DTSetter{"TimeFormat", [](TDTLabel &d) { d.SetTimeFormat(tfHHMMSS); },
                             [](TDTLabel &d) { d.SetTimeFormat(tfAMPM); }, true},
                    DTSetter{"DateOrder", [](TDTLabel &d) { d.SetDateOrder(doMMDDYY); },
                             [](TDTLabel &d) { d.SetDateOrder(doYYMMDD); }, true},
                    DTSetter{"DateSeparator", [](TDTLabel &d) { d.SetDateSeparator(QChar(0)); },
                             [](TDTLabel &d) { d.SetDateSeparator('.'); }, false},
                    DTSetter{"TimeSeparator", [](TDTLabel &d) { d.SetTimeSeparator(QChar(0)); },
                             [](TDTLabel &d) { d.SetTimeSeparator(':'); }, false},
                    DTSetter{"YearLength", [](TDTLabel &d) { d.SetYearLength(ylNone); },
                             [](TDTLabel &d) { d.SetYearLength(ylYYYY); }, false},
                    DTSetter{"MonthName", [](TDTLabel &d) { d.SetMonthName(false); },
                             [](TDTLabel &d) { d.SetMonthName(true); }, false},
                    DTSetter{"DateForTime", [](TDTLabel &d) { d.SetDateForTime(dtNone); },
                             [](TDTLabel &d) { d.SetDateForTime(dtAllTicks); }, false}),
    [](const auto &info) { return std::string(info.param.name); });

TEST(DTLabel, AssignCopiesFieldsAndHandler) {
  TDTLabel a, b;
  int fromA = 0;
  a.SetTimeFormat(tfHHhMM);
  a.SetDateSeparator('/');
  a.SetTimeSeparator('h');
  a.SetYearLength(ylYY);
  a.SetMonthName(true);
  a.SetDateOrder(doDDMMYY);
  a.SetDateForTime(dtOnePerDay);
  // Attached after the setters, so fromA is still 0 when the copy is made and any event from
  // Assign would show.
  a.OnChange = [&](QObject *) { ++fromA; };
  b.Assign(a);
  EXPECT_EQ(fromA, 0);
  EXPECT_EQ(b.TimeFormat(), tfHHhMM);
  EXPECT_EQ(b.DateSeparator(), QChar('/'));
  EXPECT_EQ(b.TimeSeparator(), QChar('h'));
  EXPECT_EQ(b.YearLength(), ylYY);
  EXPECT_TRUE(b.MonthName());
  EXPECT_EQ(b.DateOrder(), doDDMMYY);
  EXPECT_EQ(b.DateForTime(), dtOnePerDay);
  // The value is the one b already holds, but SetDateOrder fires regardless, so the copied handler
  // must count 1.
  b.SetDateOrder(doDDMMYY);
  EXPECT_EQ(fromA, 1);
}

TEST(TextLabel, Defaults) {
  TCustomTextLabel tl;
  EXPECT_EQ(tl.PosX(), 100.0);
  EXPECT_EQ(tl.PosY(), 10.0);
  EXPECT_EQ(tl.Layer(), 1);
  EXPECT_EQ(tl.ShadowDx(), 0);
  EXPECT_EQ(tl.ShadowDy(), 0);
  EXPECT_EQ(tl.ColorShadow(), 0x808080u);
  EXPECT_EQ(tl.Alignment(), taCenter);
  // The start values are not all zero: the label is centred, bottom-aligned, visible and on layer
  // 1, in contrast to the cross hair.
  EXPECT_EQ(tl.VerticalAlignment(), vaBottom);
  EXPECT_EQ(tl.AttachToData(), tlamNone);
  EXPECT_EQ(tl.ColorBkg(), 0xC0C0C0u);
  EXPECT_EQ(tl.ColorBorder(), 0u);
  EXPECT_FALSE(tl.Transparent());
  EXPECT_EQ(tl.Font(), QFont());
  EXPECT_TRUE(tl.Caption().isEmpty());
  EXPECT_EQ(tl.Mode(), tlsimple);
  EXPECT_TRUE(tl.Visible());
}

TEST(TextLabel, EverySetterFiresAlsoWithoutChange) {
  TCustomTextLabel tl;
  EventCounter<TCustomTextLabel> ev(tl);
  // Where the start value is known from the test above, the call repeats it; each call must add
  // exactly one event.
  const std::function<void()> setters[] = {[&] { tl.SetPosX(100); },
                                           [&] { tl.SetPosY(10); },
                                           [&] { tl.SetAttachToData(tlamNone); },
                                           [&] { tl.SetAlignment(taCenter); },
                                           [&] { tl.SetVerticalAlignment(vaBottom); },
                                           [&] { tl.SetColorBkg(0xC0C0C0); },
                                           [&] { tl.SetColorBorder(0); },
                                           [&] { tl.SetColorShadow(0x808080); },
                                           [&] { tl.SetShadowDx(0); },
                                           [&] { tl.SetShadowDy(0); },
                                           [&] { tl.SetTransparent(false); },
                                           [&] { tl.SetMode(tlsimple); },
                                           [&] { tl.SetVisible(true); },
                                           [&] { tl.SetLayer(1); },
                                           [&] { tl.SetFont(tl.Font()); },
                                           [&] { tl.SetFontColor(0); },
                                           [&] { tl.SetCaption(QString()); }};
  int expected = 0;
  for (const auto &set : setters) {
    set();
    EXPECT_EQ(ev.count, ++expected);
  }
}

TEST(TextLabel, LayerOutsideOneToSixteenIsIgnored) {
  TCustomTextLabel tl;
  EventCounter<TCustomTextLabel> ev(tl);
  // Here a layer out of range is dropped without an event, whereas the cross hair moves it to the
  // nearest limit and fires.
  for (int bad : {0, -1, 17}) tl.SetLayer(bad);
  EXPECT_EQ(tl.Layer(), 1);
  EXPECT_EQ(ev.count, 0);
  tl.SetLayer(16);
  EXPECT_EQ(tl.Layer(), 16);
  EXPECT_EQ(ev.count, 1);
}

TEST(TextLabel, CaptionControlCharactersBecomeBlanks) {
  TCustomTextLabel tl;
  const QString given = QStringLiteral("a\tb\r\nc") + QChar(1) + QChar(31) + "d";
  tl.SetCaption(given);
  // The line feed is kept as the line separator. Tab, carriage return and the characters 1 and 31
  // turn into one blank each, which leaves a blank before the line break and two between c and d.
  EXPECT_EQ(tl.Caption(), QStringLiteral("a b \nc  d"));
  // The caller's string must keep its control characters; only the label's copy is changed.
  EXPECT_EQ(given, QStringLiteral("a\tb\r\nc") + QChar(1) + QChar(31) + "d");
}

TEST(TextLabel, FontIsCopiedIntoTheLabelsOwn) {
  TCustomTextLabel tl;
  QFont f(QStringLiteral("DejaVu Sans"), 17);
  f.setBold(true);
  tl.SetFont(f);
  // This changes the caller's font after the call, so an italic label font would mean that the two
  // are still tied together.
  f.setItalic(true);
  EXPECT_EQ(tl.Font().pointSize(), 17);
  EXPECT_TRUE(tl.Font().bold());
  EXPECT_FALSE(tl.Font().italic());
}

TEST(TextLabel, AssignCopiesEverythingAndTheHandler) {
  TCustomTextLabel a, b;
  int events = 0;
  // The numbers 1 to 9 are all different, so a copy that mixed up two of these fields would be
  // noticed.
  a.SetPosX(1);
  a.SetPosY(2);
  a.SetLayer(3);
  a.SetShadowDx(4);
  a.SetShadowDy(5);
  a.SetColorShadow(6);
  a.SetAlignment(taRightJustify);
  a.SetVerticalAlignment(vaTop);
  a.SetAttachToData(tlamBoth);
  a.SetColorBkg(7);
  a.SetColorBorder(8);
  a.SetTransparent(true);
  a.SetFont(QFont(QStringLiteral("DejaVu Sans"), 21));
  a.SetFontColor(9);
  a.SetCaption(QStringLiteral("two\nlines"));
  a.SetMode(tlShadow);
  a.SetVisible(false);
  // Set last, so the events of the setters above are not counted and the copy can be checked for
  // silence.
  a.OnChange = [&](QObject *) { ++events; };
  b.Assign(a);
  EXPECT_EQ(events, 0);
  EXPECT_EQ(b.PosX(), 1);
  EXPECT_EQ(b.PosY(), 2);
  EXPECT_EQ(b.Layer(), 3);
  EXPECT_EQ(b.ShadowDx(), 4);
  EXPECT_EQ(b.ShadowDy(), 5);
  EXPECT_EQ(b.ColorShadow(), 6u);
  EXPECT_EQ(b.Alignment(), taRightJustify);
  EXPECT_EQ(b.VerticalAlignment(), vaTop);
  EXPECT_EQ(b.AttachToData(), tlamBoth);
  EXPECT_EQ(b.ColorBkg(), 7u);
  EXPECT_EQ(b.ColorBorder(), 8u);
  EXPECT_TRUE(b.Transparent());
  EXPECT_EQ(b.Font().pointSize(), 21);
  EXPECT_EQ(b.FontColor(), 9u);
  EXPECT_EQ(b.Caption(), QStringLiteral("two\nlines"));
  EXPECT_EQ(b.Mode(), tlShadow);
  EXPECT_FALSE(b.Visible());
  a.SetVisible(true);
  b.SetVisible(true);
  EXPECT_EQ(events, 2);  // both labels report to the same handler
}

}  // namespace
