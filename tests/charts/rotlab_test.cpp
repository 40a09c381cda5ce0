// Rotated label: text offsets by alignment and angle, the reference point with and without
// AutoCenter, the disabled look, assignment, and a screenshot at four angles.
#include "charts/rotlab.h"
#include "charts/rotlabcontrol.h"
#include "foundation/colors.h"
#include "tests/common/testpaths.h"

#include <QGuiApplication>
#include <QPainter>
#include <QPalette>
#include <QTest>

#include <gtest/gtest.h>

namespace {

// Checks the label model mostly without a window: the tests set size, position and state on a
// TRotLab and read back the reference point or the painted pixels. Resized() takes the place of a
// resize event, its last argument saying whether there is a parent to centre in. One test goes
// through TRotLabControl to see that real window events reach the model.
TEST(RotLabTest, TextOffsetsByAlignmentAndAngle) {
  struct TCase {
    TAlignment align;
    int angle;
    QPoint offset;
  };
  const int hw = 30, hh = 8;
  // The 45 degree case turns the corner (-30, -8): x = -(30 + 8) * 0.7071 = -26.87 and y = (30 -
  // 8) * 0.7071 = 15.56, rounded to -27 and 16.
  for (const TCase c :
       {TCase{taCenter, 90, {-hh, hw}}, TCase{taCenter, 0, {-hw, -hh}},
        TCase{taCenter, 180, {hw, hh}}, TCase{taLeftJustify, 0, {0, -hh}},
        TCase{taLeftJustify, 90, {-hh, 0}}, TCase{taRightJustify, 0, {-2 * hw, -hh}},
        TCase{taRightJustify, 90, {-hh, 2 * hw}}, TCase{taCenter, 45, {-27, 16}}})
    EXPECT_EQ(RotatedTextOffset(c.align, c.angle, hw, hh), c.offset) << c.align << " " << c.angle;
}

TEST(RotLabTest, ReferencePointFollowsTheCentreOnlyWithAParent) {
  TRotLab l;
  EXPECT_EQ(QPoint(l.PosX(), l.PosY()), QPoint(10, 10));
  l.Resized(120, 60, false);
  EXPECT_EQ(QPoint(l.PosX(), l.PosY()), QPoint(10, 10));
  l.Resized(120, 60, true);
  EXPECT_EQ(QPoint(l.PosX(), l.PosY()), QPoint(60, 30));
  // While the label is centred a set position gives way to the centre, so 60 stays.
  l.SetPosX(50);
  EXPECT_EQ(l.PosX(), 60);
  l.SetAutoCenter(false);
  l.SetPosX(50);
  EXPECT_EQ(l.PosX(), 50);
  l.Resized(200, 100, true);
  EXPECT_EQ(l.PosX(), 50);
  // Switching centring back on recentres at once from the last size, 200 by 100, without another
  // resize.
  l.SetAutoCenter(true);
  EXPECT_EQ(QPoint(l.PosX(), l.PosY()), QPoint(100, 50));
}

TEST(RotLabTest, WindowWithAParentCentresOnResize) {
  QWidget parent;
  auto *w = new TRotLabControl(&parent);
  parent.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&parent));
  w->resize(80, 40);
  QApplication::processEvents();
  EXPECT_EQ(QPoint(w->Model().PosX(), w->Model().PosY()), QPoint(40, 20));
  w->setEnabled(false);
  EXPECT_FALSE(w->Model().Enabled());
}

TEST(RotLabTest, DisabledTextIsWrittenTwiceInHighlightAndShadow) {
  TRotLab l;
  l.SetCaption(QStringLiteral("Disabled"));
  // Smoothed glyph edges would blend with the background, and thin strokes might then show neither
  // pure colour.
  l.SetAntiAlias(false);
  l.SetFrameStyle(fsNone);
  l.Resized(120, 40, true);
  l.SetEnabled(false);
  QImage img(120, 40, QImage::Format_RGB32);
  img.fill(QColor(0x40, 0x80, 0x40));
  QPainter p(&img);
  l.Paint(p);
  p.end();
  const QPalette pal = QGuiApplication::palette();
  // Sums the differences of the three channels, so a small deviation still counts as a match.
  auto near = [](QColor a, QColor b) {
    return std::abs(a.red() - b.red()) + std::abs(a.green() - b.green()) +
               std::abs(a.blue() - b.blue()) <
           24;
  };
  bool light = false, dark = false;
  for (int y = 0; y < 40; ++y)
    for (int x = 0; x < 120; ++x) {
      light |= near(img.pixelColor(x, y), pal.color(QPalette::Light));
      dark |= near(img.pixelColor(x, y), pal.color(QPalette::Dark));
    }
  EXPECT_TRUE(light);
  EXPECT_TRUE(dark);
}

TEST(RotLabTest, AssignCopiesPlacementButNotLook) {
  TRotLab a, b;
  a.SetAutoCenter(false);
  a.SetPosX(33);
  a.SetTextAngle(90);
  a.SetFrameStyle(fsSimple);
  a.SetAlignment(taLeftJustify);
  a.SetTransparent(false);
  // The source differs from the defaults in each property checked, so a copied value can be told
  // from a kept one.
  b.Assign(a);
  EXPECT_FALSE(b.AutoCenter());
  EXPECT_EQ(b.PosX(), 33);
  EXPECT_EQ(b.TextAngle(), 90);
  EXPECT_EQ(b.FrameStyle(), fsSimple);
  EXPECT_EQ(b.Alignment(), taCenter);
  EXPECT_TRUE(b.Transparent());
}

TEST(RotLabTest, ScreenshotAtFourAngles) {
  QImage sheet(4 * 170, 170, QImage::Format_RGB32);
  sheet.fill(Qt::white);
  QPainter p(&sheet);
  const int angles[] = {0, 45, 90, 180};
  for (int i = 0; i < 4; ++i) {
    TRotLab l;
    l.Resized(160, 160, true);
    l.SetTransparent(false);
    l.SetColor(0xDCF8FF);
    l.SetTextAngle(angles[i]);
    l.SetCaption(QStringLiteral("angle %1").arg(angles[i]));
    p.save();
    // Each label has a cell of 170 pixels with a 5 pixel border; for i = 2 the reference point
    // (80, 80) lands at x = 345 + 80 = 425.
    p.translate(5 + 170 * i, 5);
    l.Paint(p);
    p.fillRect(QRect(l.PosX() - 1, l.PosY() - 1, 3, 3), Qt::red);  // the reference point
    p.restore();
  }
  p.end();
  sheet.save((VareloTestOutput() + QStringLiteral("/rotlab_angles.png")));
}

}  // namespace
