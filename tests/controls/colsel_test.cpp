// The colour selector: entries, palettes, selecting by colour, names, the colour dialog from the
// swatch, and the drawing of its items.
#include "controls/colsel.h"

#include "controls/drawing/controlcolors.h"
#include "tests/common/testpaths.h"

#include <QDir>
#include <QMouseEvent>
#include <QPainter>
#include <QTest>

#include <gtest/gtest.h>

using namespace VclColors;

namespace {

// Each test gets a fresh selector, sized and passed through Loaded, and drives it by direct calls,
// an emitted signal or synthetic mouse input. What it checks comes back through the getters, the
// callbacks it installs, or pixels drawn into an image. Two numberings run side by side: the Array
// calls and DrawColorItem count entries from 1, while currentIndex, itemText and activated count
// items from 0, so entry 10 is item 9.
class ColSel : public testing::Test {
 protected:
  ColSel() {
    sel.resize(180, 24);
    sel.Loaded();
  }
  TColSel sel;
};

TEST_F(ColSel, StartsWithTwentyNamedColours) {
  EXPECT_EQ(sel.count(), 20);
  EXPECT_EQ(sel.SelColor(), clBlack);
  EXPECT_EQ(sel.SelColorID(), "clBlack");
  EXPECT_EQ(sel.GetArrayColorName(17), "clMoneyGreen");
  // Entries run from 1 to 20 here, so 0 and 21 lie just outside either end; both answer 0 instead
  // of failing.
  EXPECT_EQ(sel.GetArrayColor(0), 0u);
  EXPECT_EQ(sel.GetArrayColor(21), 0u);
}

TEST_F(ColSel, SelectingByColourFindsOrReplacesAnEntry) {
  sel.SetSelColor(clRed);
  EXPECT_EQ(sel.currentIndex(), 9);
  EXPECT_EQ(sel.SelColorID(), "clRed");
  sel.OnColorNameChange = [](QObject *, QString &name) { name = "custom " + name; };
  // No entry holds this colour, so it overwrites entry 10, where clRed stood. The callback
  // receives the proposed name "$00123456" by reference, and what it leaves there becomes both the
  // ID and the item's text.
  sel.SetSelColor(0x00123456);
  EXPECT_EQ(sel.GetArrayColor(10), 0x00123456u);
  EXPECT_EQ(sel.SelColorID(), "custom $00123456");
  EXPECT_EQ(sel.itemText(9), "custom $00123456");
}

TEST_F(ColSel, SystemColoursMatchByTheirRGBValue) {
  // clWindow is found by the RGB value it stands for, so the selection reads back as clWhite. This
  // holds only while the system's window colour is white.
  sel.SetSelColor(clWindow);
  EXPECT_EQ(sel.currentIndex(), 15);
  EXPECT_EQ(sel.SelColor(), clWhite);
}

TEST_F(ColSel, NumColorsAndPalettes) {
  // Both 256 and 0 are refused, which leaves the 20 entries as they were.
  sel.SetNumColors(256);
  sel.SetNumColors(0);
  EXPECT_EQ(sel.NumColors(), 20);
  // clNavy is entry 5 and so survives the cut to five as item 4. The selection still returns to
  // clBlack, so it is the resizing that resets it, not the loss of the chosen entry.
  sel.SetSelColor(clNavy);
  sel.SetNumColors(5);
  EXPECT_EQ(sel.count(), 5);
  EXPECT_EQ(sel.itemText(4), "clNavy");
  EXPECT_EQ(sel.SelColor(), clBlack);
  sel.LoadWindowsSystemPalette();
  EXPECT_EQ(sel.count(), 27);
  EXPECT_EQ(sel.itemText(0), "clActiveBorder");
  EXPECT_GE(sel.findText("clNone"), 0);
  EXPECT_GE(sel.findText("clDefault"), 0);
  sel.LoadBasicVGAPalette();
  EXPECT_EQ(sel.count(), 16);
  sel.LoadStandardPalette();
  EXPECT_EQ(sel.count(), 47);
}

TEST_F(ColSel, InvalidIndexesChangeNothing) {
  int events = 0;
  // The callback serves as a probe: a refused index must not even reach the naming step, while the
  // valid entry 2 further down reaches it once.
  sel.OnColorNameChange = [&](QObject *, QString &) { ++events; };
  sel.SetArrayColor(0, clRed);
  sel.SetArrayColor(21, clRed);
  sel.SetArrayAllowEdit(21, true);
  EXPECT_EQ(events, 0);
  EXPECT_FALSE(sel.GetArrayAllowEdit(21));
  sel.SetArrayColor(2, clRed);
  EXPECT_EQ(events, 1);
  EXPECT_EQ(sel.GetArrayColorName(2), "clRed");
}

TEST_F(ColSel, ChoosingAnItemFiresClickThenChange) {
  QStringList seen;
  sel.OnClick = [&](QObject *) { seen << "click " + sel.SelColorID(); };
  sel.OnChange = [&](QObject *) { seen << "change " + sel.SelColorID(); };
  // Item 4 is entry 5, clNavy. Both callbacks read the selection, so it must already have changed
  // before the first of them runs.
  emit sel.activated(4);
  EXPECT_EQ(seen, QStringList({"click clNavy", "change clNavy"}));
}

TEST_F(ColSel, SwatchOfAnEditableEntryOpensTheColourDialog) {
  sel.SetArrayAllowEdit(1, true);
  int changes = 0, drops = 0;
  sel.OnChange = [&](QObject *) { ++changes; };
  sel.OnDropDown = [&](QObject *) { ++drops; };
  sel.ChooseColor = [](TColor &color) {
    color = 0x00336699;
    return true;
  };
  // The selector learns from mouse moves which area the pointer is over, so a move onto the swatch
  // has to come before showPopup. The assertion on area code 1 ends the test if that did not
  // happen.
  QMouseEvent move(QEvent::MouseMove, QPointF(5, 5), sel.mapToGlobal(QPointF(5, 5)), Qt::NoButton,
                   {}, {});
  QApplication::sendEvent(&sel, &move);
  ASSERT_EQ(sel.MouseAreaCode(), 1);
  sel.showPopup();
  sel.hidePopup();
  EXPECT_EQ(sel.SelColor(), 0x00336699u);
  EXPECT_EQ(sel.SelColorID(), "$00336699");
  EXPECT_EQ(changes, 1);
  EXPECT_EQ(drops, 1);
  sel.ChooseColor = [](TColor &) { return false; };  // cancelled: nothing changes
  sel.showPopup();
  sel.hidePopup();
  EXPECT_EQ(sel.SelColor(), 0x00336699u);
  EXPECT_EQ(changes, 1);
}

// Pixel colour of an item picture in logical coordinates.
QColor At(const QImage &image, int x, int y) {
  // QImage::pixel takes raw image pixels; these match logical coordinates because the image drawn
  // on has a pixel ratio of 1.
  return QColor(image.pixel(x, y));
}

TEST_F(ColSel, EditMarkContrastsWithTheSwatch) {
  sel.SetAllColorEditFlags();
  const int h = sel.ItemHeight();
  QImage image(60, h, QImage::Format_ARGB32);
  image.fill(Qt::white);
  // All draws go to the same image, so each must repaint the sampled pixel for the next check to
  // mean anything.
  auto draw = [&](int entry) {
    QPainter p(&image);
    sel.DrawColorItem(p, QRect(0, 0, 60, h), entry);
  };
  draw(5);  // clNavy: a white mark
  EXPECT_EQ(At(image, 5, 6), QColor(Qt::white));
  draw(12);  // clYellow: a black mark
  EXPECT_EQ(At(image, 5, 6), QColor(Qt::black));
  // At this width the mark is left out, so the same pixel shows the swatch's own yellow.
  sel.SetColorBarWidth(11);
  draw(12);
  EXPECT_EQ(At(image, 5, 6), QColor(Qt::yellow)) << "no mark in a narrow swatch";
}

TEST_F(ColSel, PicturesAtBothPixelRatios) {
  sel.SetArrayAllowEdit(3, true);
  // QImage::save does not create folders, so the output folder has to exist first.
  QDir().mkpath(VareloTestOutput());
  for (const int dpr : {1, 2}) {
    const QImage list = sel.RenderListImage(dpr);
    EXPECT_EQ(list.height(), sel.ItemHeight() * 20 * dpr);
    EXPECT_TRUE(list.save((VareloTestOutput() + QStringLiteral("/colsel-list-dpr%1.png")).arg(dpr)));
  }
  sel.SetSelColor(clTeal);
  EXPECT_TRUE(sel.grab().save((VareloTestOutput() + QStringLiteral("/colsel-closed-dpr1.png"))));
  sel.SetEnabled(false);
  EXPECT_TRUE(sel.RenderListImage(2).save((VareloTestOutput() + QStringLiteral("/colsel-list-disabled-dpr2.png"))));
}

}  // namespace
