// The item dump: kind names, points, colours and the fields of each kind as text.
#include "charts/itemdump.h"

#include "foundation/formatting.h"
#include "foundation/stringutils.h"

#include <QStringList>

#include <array>

namespace {

// Turns a chart item into labelled text. ItemToText collects parts in a fixed order, switched on
// by flag bits, and joins them with CR LF at the end. Flags of -1 also run KindParts, which reads
// x2, y2 and the parameters according to the item's kind. The name table below is indexed by the
// numeric kind, so its order must match the kind constants; an empty entry prints no name.
const std::array<const char *, NrOfItemKinds> KindNames = {"",
                                                           "tkMarkAt",
                                                           "tkLine",
                                                           "tkLineTo",
                                                           "tkRect",
                                                           "tkRectFrame",
                                                           "tk3DBar",
                                                           "tkText",
                                                           "tkMoveTo",
                                                           "tkEllipse",
                                                           "",
                                                           "",
                                                           "tkMoveRelPix",
                                                           "tkLineRelPix",
                                                           "tkArrow",
                                                           "tkDoubleArrow",
                                                           "tkTextOfs",
                                                           "tkRectRelPix",
                                                           "tkMarkEBar",
                                                           "tkLineOffs",
                                                           "tkArc",
                                                           "tkLineRelPixOrig",
                                                           "tkCursorVert",
                                                           "tkCursorHoriz"};

QString Num(double v, int digits = 5) {
  return SigDigStr(v, 10, digits, true);
}

QString Pair(const char *label, double a, double b, int digits = 5) {
  return QString::fromLatin1(label) + u'[' + Num(a, digits) + u'/' + Num(b, digits) + u']';
}

QString Hex8(uint32_t v) {
  return HexDigits(v, 8);
}

// The parts that only the kind has.
void KindParts(const TrcChartItem &it, QStringList &parts) {
  const QString lwid = QStringLiteral("linewidth: ") + QString::number(it.LWid);
  const QString fill = QStringLiteral("fillcolor: ") + Hex8(it.FillColor);
  const QString transp = QStringLiteral("  transp.: ") +
                         (it.Transp ? QStringLiteral("TRUE") : QStringLiteral("FALSE"));
  // x2 and y2 change meaning with the kind: half axes here, but an end point, corner, error pair
  // or text offset in other cases.
  const QString halfAxes = QStringLiteral(" halfaxes: ") + Num(it.x2) + u' ' + Num(it.y2);
  // Shared by tkText and tkTextOfs. For these kinds LWid is not printed as a line width: a value
  // above 0 adds the abbreviation note.
  auto text = [&] {
    parts << QStringLiteral("     text: \"") + ReplaceNonAlnumChars(it.Text.ToString()) + u'"' +
                 (it.LWid > 0 ? QStringLiteral(" (abbrev.)") : QString())
          << QStringLiteral("     size: ") + QString::number(it.Param1)
          << QStringLiteral("    align: ") + QString::number(it.Param3);
  };
  switch (it.ItemKind) {
    case tkMarkAt:
      parts << QStringLiteral(" marktype: ") + QString::number(it.Param3);
      return;
    case tkLine:
      parts << lwid << Pair(" endpoint: ", it.x2, it.y2);
      return;
    case tkRect:
      parts << lwid << Pair("   corner: ", it.x2, it.y2) << fill << transp;
      return;
    case tkRectFrame: {
      static const std::array<const char *, 4> frames = {
          "frametype: rbLowered", "frametype: rbRaised", "frametype: rbEmbossed",
          "frametype: rbEngraved"};
      parts << lwid << Pair("   corner: ", it.x2, it.y2) << fill;
      // Styles 2 to 5 map to entries 0 to 3, so style 3 reads frames[1], rbRaised; another style
      // leaves the line out instead of reading outside the table.
      if (it.FrameStyle >= 2 && it.FrameStyle <= 5)
        parts << QString::fromLatin1(frames[it.FrameStyle - 2]);
      parts << QStringLiteral("shadowcol: ") + Hex8(it.ShadowColor)
            << QStringLiteral("hilitecol: ") + Hex8(it.HiLightColor);
      return;
    }
    // Param1 and Param2 depend on the kind as well: angle and depth here, pixel distances for
    // tkRectRelPix, scaled angles for tkArc.
    case tk3DBar:
      parts << lwid << Pair(" endpoint: ", it.x2, it.y2) << fill
            << QStringLiteral("    depth: ") + QString::number(it.Param2)
            << QStringLiteral("    angle: ") + QString::number(it.Param1);
      return;
    case tkText:
      text();
      return;
    case tkEllipse:
      parts << lwid << halfAxes << fill << transp;
      return;
    case tkArrow:
    case tkDoubleArrow:
      parts << lwid << Pair("    arrow: ", it.x2, it.y2) << fill << transp
            << QStringLiteral(" headsize: ") + QString::number(it.Param1);
      return;
    case tkTextOfs:
      text();
      parts << QStringLiteral(" offset x: '") + Num(it.x2, 0) + u'\''
            << QStringLiteral(" offset y: '") + Num(it.y2, 0) + u'\'';
      return;
    case tkRectRelPix:
      parts << lwid
            << QStringLiteral("    dx/dy: ") + QString::number(it.Param1) + u'/' +
                   QString::number(it.Param2)
            << fill << transp;
      return;
    case tkMarkEBar:
      parts << lwid << Pair("   errors: ", it.x2, it.y2)
            << QStringLiteral(" marktype: ") + QString::number(it.Param3)
            << QStringLiteral("direction: ") + QString::number(it.Param1);
      return;
    case tkLineOffs:
      parts << lwid << Pair(" endpoint: ", it.x2, it.y2)
            << QStringLiteral("   offset: [") + QString::number(it.Param1) + u'/' +
                   QString::number(it.Param2) + u']';
      return;
    // Arc angles are held as integers in units of 1e-8: a Param1 of 150000000 stands for 1.5.
    case tkArc:
      parts << lwid << halfAxes
            << QStringLiteral("   angles: ") + Num(it.Param1 / 100000000.0, 8) + u' ' +
                   Num(it.Param2 / 100000000.0, 8);
      return;
    case tkLineRelPixOrig:
      parts << lwid << QStringLiteral("    dx/dy: ") + Num(it.x2, 0) + u'/' + Num(it.y2, 0);
      return;
    // Kinds without a case, such as tkLineTo, tkMoveTo and the two cursors, add nothing beyond the
    // general parts.
    default:
      return;
  }
}

}  // namespace

QString HexDigits(uint32_t Value, int Count) {
  // Digits beyond the eighth are zeros, as Value has only 32 bits.
  Count = Count <= 0 ? 1 : std::min(Count, 16);
  QString s(Count, u'0');
  uint64_t v = Value;
  // Fills from the right, four bits per step, so high digits that do not fit are dropped: 0x1A2B
  // with Count 2 writes B, then 2, giving 2B.
  for (int i = Count - 1; i >= 0; --i, v >>= 4) s[i] = QLatin1Char("0123456789ABCDEF"[v & 15]);
  return s;
}

QString ItemToText(const TrcChartItem &item, int Flags) {
  QStringList parts;
  // A kind beyond the table gets an empty name rather than an out-of-range read.
  if (Flags & 1)
    parts << QStringLiteral("elemtype: ") +
                 QString::fromLatin1(item.ItemKind < NrOfItemKinds ? KindNames[item.ItemKind] : "");
  if (Flags & 2) {
    // Only these two coordinate modes add the screen note, and it goes on the first point, not on
    // the end point below.
    const QString screen = item.CoordMode == cmAllScreen || item.CoordMode == cmScreenMainWorldSec
                               ? QStringLiteral(" (screen coords)")
                               : QString();
    // A cursor is dumped with a single coordinate: x for the vertical one, y for the horizontal
    // one.
    if (item.ItemKind == tkCursorVert)
      parts << QStringLiteral(" position: [") + Num(item.x) + u']' + screen;
    else if (item.ItemKind == tkCursorHoriz)
      parts << QStringLiteral(" position: [") + Num(item.y) + u']' + screen;
    else if (item.ItemKind == tkEllipse)
      parts << Pair("   center: ", item.x, item.y) + screen;
    else
      parts << Pair(" startpnt: ", item.x, item.y) + screen;
    // Printed for every kind from the raw fields, so an ellipse shows its half axes here as an end
    // point too.
    parts << Pair(" endpoint: ", item.x2, item.y2);
  }
  // The bit values do not set the order: the tag (8) comes ahead of the colours (4). The cast
  // shows a tag of -1 as FFFFFFFF.
  if (Flags & 8) parts << QStringLiteral("      tag: ") + HexDigits(uint32_t(item.Tag), 8);
  if (Flags & 4)
    parts << QStringLiteral("    color: ") + Hex8(item.Color)
          << QStringLiteral(" penstyle: ") + HexDigits(item.PenStyle, 2);
  if (Flags & 16) parts << QStringLiteral(" classnum: ") + QString::number(item.ItemClass);
  // Needs exactly -1: 31 sets all five tested bits yet leaves out the kind's own fields.
  if (Flags == -1) KindParts(item, parts);
  return parts.join(QStringLiteral("\r\n"));
}
