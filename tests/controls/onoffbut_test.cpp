// The toggle button: radio groups, mouse actions and modes, spaces, user glyphs, the drawn glyph
// sheets and pictures of every style.
#include "controls/onoffbut.h"

#include "screenshot.h"
#include "tests/common/testpaths.h"

#include <QPainter>
#include <QTest>

#include <gtest/gtest.h>

namespace {

// Three radio buttons in group 99 with the first one on and all-off forbidden, the state from
// which both group tests start.
class RadioGroup : public testing::Test {
 protected:
  RadioGroup() {
    // A new button starts on, so it is switched off before it joins the group. The panel is the Qt
    // parent and deletes the buttons, which is why plain pointers are enough here.
    for (auto &b : buttons) {
      b = new TOnOffBut(&panel);
      b->SetButtonStyle(oobsRadioBut);
      b->SetMouseAction(oomaPlain);
      b->SetOnOff(false);
      b->SetGroupIndex(99);
    }
    // One button goes on before all-off is forbidden, so the group already meets the rule when the
    // rule starts to apply.
    buttons[0]->SetOnOff(true);
    buttons[0]->SetAllowAllOff(false);
    panel.show();
  }
  QWidget panel;
  std::array<TOnOffBut *, 3> buttons{};
};

TEST_F(RadioGroup, OneButtonOnAtATime) {
  EXPECT_FALSE(buttons[1]->AllowAllOff()) << "passed on to the group";
  QTest::mouseClick(buttons[1], Qt::LeftButton, {}, QPoint(5, 5));
  EXPECT_FALSE(buttons[0]->OnOff());
  EXPECT_TRUE(buttons[1]->OnOff());
  QTest::mouseClick(buttons[1], Qt::LeftButton, {}, QPoint(5, 5));
  EXPECT_TRUE(buttons[1]->OnOff()) << "clicking the button that is on leaves it on";
  buttons[1]->SetOnOff(false);
  EXPECT_TRUE(buttons[1]->OnOff()) << "switching off directly is refused";
  buttons[2]->SetOnOff(true);
  EXPECT_FALSE(buttons[1]->OnOff());
}

TEST_F(RadioGroup, AllowAllOffLetsTheLastButtonGo) {
  // The permission is set on the third button and used by the first, which shows that it holds for
  // the whole group.
  buttons[2]->SetAllowAllOff(true);
  QTest::mouseClick(buttons[0], Qt::LeftButton, {}, QPoint(5, 5));
  EXPECT_FALSE(buttons[0]->OnOff() || buttons[1]->OnOff() || buttons[2]->OnOff());
}

TEST(OnOffBut, UngroupedButtonsToggleFreely) {
  QWidget panel;
  // Both buttons are declared after the panel, so they are destroyed first and leave its child
  // list. In the other order the panel would try to delete objects on the stack.
  TOnOffBut a(&panel), b(&panel);
  a.SetMouseAction(oomaPlain);
  b.SetOnOff(true);
  int clicks = 0;
  a.OnClick = [&](QObject *) { ++clicks; };
  // Both buttons start on and have no group, so the click turns a off and leaves b as it was.
  QTest::mouseClick(&a, Qt::LeftButton, {}, QPoint(5, 5));
  EXPECT_FALSE(a.OnOff());
  EXPECT_TRUE(b.OnOff());
  EXPECT_EQ(clicks, 1);
  QTest::mouseClick(&a, Qt::RightButton, {}, QPoint(5, 5));
  EXPECT_FALSE(a.OnOff()) << "only the left button toggles";
}

TEST(OnOffBut, FocusedActionNeedsThePressOnTheGlyph) {
  // The mouse action stays at its default here. The checkbox glyph is 16 pixels wide and starts at
  // x = 1, so a click at x = 8 hits it, while x = 60 lands beside it and must not toggle.
  TOnOffBut b;
  b.resize(120, 30);
  b.SetAutoCenter(false);
  b.SetButtonStyle(oobsCheckbox);
  b.SetLeftSpace(1);
  b.SetTopSpace(2);
  b.SetRightText("BF_MDI Form");
  QTest::mouseClick(&b, Qt::LeftButton, {}, QPoint(60, 10));
  EXPECT_TRUE(b.OnOff());
  QTest::mouseClick(&b, Qt::LeftButton, {}, QPoint(8, 10));
  EXPECT_FALSE(b.OnOff());
  // With oomaPlain the same click at x = 60 does toggle, and with oomaNone even a click on the
  // glyph is ignored.
  b.SetMouseAction(oomaPlain);
  QTest::mouseClick(&b, Qt::LeftButton, {}, QPoint(60, 10));
  EXPECT_TRUE(b.OnOff());
  b.SetMouseAction(oomaNone);
  QTest::mouseClick(&b, Qt::LeftButton, {}, QPoint(8, 10));
  EXPECT_TRUE(b.OnOff());
}

TEST(OnOffBut, SpeedButtonIsOnWhilePressed) {
  TOnOffBut b;
  b.SetMouseAction(oomaPlain);
  // Entering speed button mode leaves the button off, although a new button starts on. It is then
  // on just between press and release, and the pair counts as one click.
  b.SetMode(oobmSpeedBut);
  EXPECT_FALSE(b.OnOff());
  int clicks = 0;
  b.OnClick = [&](QObject *) { ++clicks; };
  QTest::mousePress(&b, Qt::LeftButton, {}, QPoint(5, 5));
  EXPECT_TRUE(b.OnOff());
  QTest::mouseRelease(&b, Qt::LeftButton, {}, QPoint(5, 5));
  EXPECT_FALSE(b.OnOff());
  EXPECT_EQ(clicks, 1);
}

TEST(OnOffBut, SpacesAndCentring) {
  QWidget panel;
  TOnOffBut b(&panel);
  panel.show();
  b.SetButtonStyle(oobsCheckbox);
  b.resize(120, 18);
  // The 16 pixel glyph is centred in 120 x 18, which gives 52 on the left and 1 at the top.
  EXPECT_EQ(b.LeftSpace(), (120 - 16) / 2);
  EXPECT_EQ(b.TopSpace(), 1);
  b.SetLeftSpace(3);
  EXPECT_EQ(b.LeftSpace(), 52) << "centred instead";
  b.SetAutoCenter(false);
  // With centring off, 500 is cut to 18, the height of the button. A negative space is ignored,
  // not cut to 0, so 18 stays.
  b.SetTopSpace(500);
  EXPECT_EQ(b.TopSpace(), 18);
  b.SetTopSpace(-2);
  EXPECT_EQ(b.TopSpace(), 18);
}

TEST(OnOffBut, DisabledIgnoresTheMouse) {
  TOnOffBut b;
  b.SetMouseAction(oomaPlain);
  b.SetEnabled(false);
  // The button starts on, so a click that got through would show as off.
  QTest::mouseClick(&b, Qt::LeftButton, {}, QPoint(5, 5));
  EXPECT_TRUE(b.OnOff());
}

TEST(OnOffBut, UserGlyphQuartersWithTransparentKeyColour) {
  // A user sheet holds four quarters: on at the left, off at the right, enabled above, disabled
  // below. This one has quarters of 20 x 10, hence the glyph width of 20 below.
  QImage sheet(40, 20, QImage::Format_RGB32);
  sheet.fill(qRgb(0xEB, 0xBE, 0xEB));
  // Each temporary painter ends with its own statement, so the next one can open on the same
  // image.
  QPainter(&sheet).fillRect(QRect(0, 0, 10, 10), Qt::red);    // on, enabled
  QPainter(&sheet).fillRect(QRect(20, 0, 10, 10), Qt::blue);  // off, enabled
  TOnOffBut b;
  b.SetAutoCenter(false);
  b.SetColorBackgnd(0x00FF00);
  b.SetFrameStyle(fsNone);
  b.SetUserGlyph(sheet);
  EXPECT_EQ(b.ButtonStyle(), oobsUser);
  EXPECT_EQ(b.GlyphWidth(), 20);
  const QPoint glyph(b.LeftSpace() + 3, b.TopSpace() + 3),
      clear(b.LeftSpace() + 15, b.TopSpace() + 15);
  QImage on = b.RenderImage(1);
  EXPECT_EQ(QColor(on.pixel(glyph)), QColor(Qt::red));
  EXPECT_EQ(QColor(on.pixel(clear)), QColor(Qt::green)) << "key colour shows the background";
  // Switching off moves the drawn part to the right half of the sheet, where the blue square
  // starts at x = 20.
  b.SetOnOff(false);
  EXPECT_EQ(QColor(b.RenderImage(1).pixel(glyph)), QColor(Qt::blue));
  EXPECT_FALSE(b.LoadUserGlyph("/nonexistent/glyph.bmp"));
}

// The target keeps its own group index 0. Had it joined group 95, copying the state could have
// switched other buttons.
TEST(OnOffBut, AssignCopiesLooksButNotTheGroup) {
  TOnOffBut a, b;
  a.SetButtonStyle(oobsBulb);
  a.SetRightText("Lamp");
  a.SetOnOff(false);
  a.SetGroupIndex(95);
  b.Assign(a);
  EXPECT_EQ(b.ButtonStyle(), oobsBulb);
  EXPECT_EQ(b.RightText(), "Lamp");
  EXPECT_FALSE(b.OnOff());
  EXPECT_EQ(b.GroupIndex(), 0);
}

TEST(OnOffBut, TransparentLeavesTheBackgroundClear) {
  TOnOffBut b;
  b.SetFrameStyle(fsNone);
  // Without a frame, pixel (1, 1) shows bare background, so its alpha tells whether the background
  // was painted.
  b.SetTransparent(true);
  EXPECT_EQ(qAlpha(b.RenderImage(1).pixel(1, 1)), 0);
  b.SetTransparent(false);
  EXPECT_EQ(qAlpha(b.RenderImage(1).pixel(1, 1)), 255);
}

TEST(OnOffButGlyphs, SheetsOfEveryStyleAtBothPixelRatios) {
  // QImage::save does not create missing folders.
  QDir().mkpath(VareloTestOutput());
  const int styles = oobsUser5 - oobsCheckbox + 1;
  for (const int dpr : {1, 2}) {
    // Six styles fit in a row, and adding 5 before dividing rounds the row count up: 7 styles need
    // 12 / 6 = 2 rows. The image is sized in device pixels. Once its pixel ratio is set, the
    // painter works in logical ones.
    QImage all(QSize(6 * 110, ((styles + 5) / 6) * 110) * dpr, QImage::Format_ARGB32_Premultiplied);
    all.setDevicePixelRatio(dpr);
    all.fill(QColor(240, 240, 240));
    QPainter p(&all);
    for (int s = oobsCheckbox; s <= oobsUser5; ++s) {
      const auto style = TOnOffButStyle(s);
      const QImage sheet = GlyphSheet(style, dpr);
      ASSERT_EQ(sheet.size(), GlyphSheetSize(style) * dpr) << s;
      // The half size is in logical pixels, but copy() cuts in device pixels, so each offset and
      // size below is multiplied by dpr.
      const QSize half = GlyphSheetSize(style) / 2;
      // on and off differ, enabled and disabled differ
      EXPECT_NE(sheet.copy(QRect(QPoint(0, 0), half * dpr)),
                sheet.copy(QRect(QPoint(half.width() * dpr, 0), half * dpr)))
          << s;
      EXPECT_NE(sheet.copy(QRect(QPoint(0, 0), half * dpr)),
                sheet.copy(QRect(QPoint(0, half.height() * dpr), half * dpr)))
          << s;
      const int i = s - oobsCheckbox;
      p.drawImage(QPoint((i % 6) * 110 + 5, (i / 6) * 110 + 5), sheet);
    }
    // The painter is ended first, so that the image is complete and no longer being painted when
    // it is saved.
    p.end();
    EXPECT_TRUE(all.save((VareloTestOutput() + QStringLiteral("/onoffbut-glyphs-dpr%1.png")).arg(dpr)));
  }
}

TEST(OnOffButPictures, CheckboxAndRadioAsTheWindowsUseThem) {
  TOnOffBut check;
  check.resize(140, 20);
  check.SetAutoCenter(false);
  check.SetButtonStyle(oobsCheckbox);
  check.SetFrameStyle(fsNone);
  check.SetLeftSpace(1);
  check.SetTopSpace(1);
  check.SetRightText("BF_MDI Form");
  SaveScreenshots(check, "onoffbut-checkbox");
  check.SetEnabled(false);
  check.SetOnOff(false);
  SaveScreenshots(check, "onoffbut-checkbox-disabled");
  // This button keeps its default style, frame and centring, and carries texts on three sides.
  TOnOffBut slide;
  slide.resize(160, 60);
  slide.SetLeftText("off");
  slide.SetRightText("on");
  slide.SetTopText("Power");
  SaveScreenshots(slide, "onoffbut-slider-framed");
}

}  // namespace
