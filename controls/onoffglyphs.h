// The glyphs of the toggle button, drawn by our own code at any device pixel ratio: for every
// style a sheet of 2 x 2 glyphs (top left on and enabled, top right off and enabled, bottom left
// on and disabled, bottom right off and disabled). The sheet sizes are those of the button's
// glyph resources; what lies outside a drawing is transparent.
#pragma once

#include <QImage>
#include <QSize>

class QPainter;
class QRectF;

enum TOnOffButStyle : int {
  oobsUser = 0,
  oobsCheckbox = 1,
  oobsRadioBut = 2,
  oobsSlideTB = 3,
  oobsSlideLR = 4,
  oobsColSlideTB = 5,
  oobsColSlideLR = 6,
  oobsLedRedGreen = 7,
  oobsArrowTopRgt = 8,
  oobsArrowUpDown = 9,
  oobsArrowLeftRight = 10,
  oobsTrafficLPed = 11,
  oobsBeveledLed = 12,
  oobsSmileyYellow = 13,
  oobsSmileyRedGrn = 14,
  oobsBulb = 15,
  oobsButLamp = 16,
  oobsHDLeft = 17,
  oobsHDRight = 18,
  oobsUser1 = 19,
  oobsUser2 = 20,
  oobsUser3 = 21,
  oobsUser4 = 22,
  oobsUser5 = 23
};

// The transparent colour of glyph bitmaps (0x00BBGGRR).
inline constexpr unsigned GlyphTransparentColor = 0xEBBEEB;

// Sheet size in pixels of a drawn style (twice the glyph in each direction); empty for oobsUser.
QSize GlyphSheetSize(TOnOffButStyle Style);
// One glyph of a drawn style into the rectangle.
void DrawGlyph(QPainter &p, TOnOffButStyle Style, const QRectF &r, bool on, bool enabled);
// The whole sheet of a drawn style at a device pixel ratio.
QImage GlyphSheet(TOnOffButStyle Style, qreal dpr);
