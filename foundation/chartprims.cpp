// Marker symbols, control frames, screen-point font sizes and the TrueType test.
#include "foundation/chartprims.h"

#include "foundation/colors.h"
#include "foundation/errors.h"

#include <QFontDatabase>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QPaintDevice>
#include <QPainter>
#include <QScreen>

#include <algorithm>
#include <array>
#include <cstdlib>
#include <initializer_list>

namespace {

// Rounded p / n for n > 0, halves upwards.
int RoundDiv(int p, int n) {
  // Rounding is floor(p / n + 1/2), with numerator and denominator doubled so that it stays in
  // integers: p = 3, n = 2 gives 8 / 4 = 2.
  const int q = 2 * p + n, d = 2 * n;
  // Integer division truncates towards zero, so a negative q is divided as the ceiling of its
  // magnitude: p = -3, n = 2 gives q = -4 and the result -1.
  return q >= 0 ? q / d : -((-q + d - 1) / d);
}

// Pen-position drawing with the pixel rules of the charts: a line leaves out its end point and
// rectangles and ellipses take exclusive right and bottom coordinates. With a thin solid pen on
// the screen, lines, rectangle outlines and polygon outlines are set pixel by pixel (spans), so
// the result does not depend on the rasteriser; wider or styled pens and printers draw through
// the painter, with flat caps on the screen. Antialiasing is off while this object lives.
class TPixelCanvas {
 public:
  // The cap style and the antialiasing hint are saved before the body changes them, and the
  // destructor puts both back, so the painter must outlive this object.
  explicit TPixelCanvas(QPainter &p)
      : P(p),
        SavedCap(p.pen().capStyle()),
        SavedAntialias(p.testRenderHint(QPainter::Antialiasing)) {
    const QPaintDevice *dev = p.device();
    OnPrinter = dev && dev->devType() == QInternal::Printer;
    const QPen &pen = p.pen();
    // A 1 x 1 rectangle covers exactly one device pixel only while the transform is at most a
    // translation; under scaling or rotation the painter draws the lines itself. The choice is
    // made once here, so the pen's width and style must not change while the object lives.
    ExactPixels = !OnPrinter && pen.style() == Qt::SolidLine && pen.widthF() <= 1 &&
                  p.worldTransform().type() <= QTransform::TxTranslate;
    P.setRenderHint(QPainter::Antialiasing, false);
    if (!OnPrinter) SetCap(Qt::FlatCap);
  }
  // The pen keeps the colour last set.
  ~TPixelCanvas() {
    SetCap(SavedCap);
    P.setRenderHint(QPainter::Antialiasing, SavedAntialias);
  }
  // A copy would restore the painter's state a second time when it is destroyed.
  TPixelCanvas(const TPixelCanvas &) = delete;
  TPixelCanvas &operator=(const TPixelCanvas &) = delete;

  QPainter &P;
  bool OnPrinter = false;

  void SetPenColor(TColor c) {
    QPen pen = P.pen();
    pen.setColor(TColorToQColor(c));
    P.setPen(pen);
  }
  // A filled unit square does not depend on the pen's width or style; only its colour is used.
  void Pixel(int x, int y) { P.fillRect(QRect(x, y, 1, 1), P.pen().color()); }
  void MoveTo(int x, int y) { Pos = QPoint(x, y); }
  void LineTo(int x, int y) {
    const QPoint to(x, y);
    if (ExactPixels)
      PaintLine(Pos, to);
    else
      P.drawLine(Pos, to);
    // The end point was not painted, but the next LineTo starts there and paints it, so in a chain
    // of lines only the very last point stays out.
    Pos = to;
  }
  void Line(int x1, int y1, int x2, int y2) {
    MoveTo(x1, y1);
    LineTo(x2, y2);
  }
  void Rectangle(int l, int t, int r, int b) {
    if (!ExactPixels) return P.drawRect(QRect(l, t, r - l - 1, b - t - 1));
    // Only the interior is filled, because the outline covers the border. A box from 0 to 7 fills
    // 1..5 and outlines 0 and 6; a box of two pixels or fewer in either direction has no interior.
    if (r - l > 2 && b - t > 2 && P.brush().style() != Qt::NoBrush)
      P.fillRect(QRect(l + 1, t + 1, r - l - 2, b - t - 2), P.brush());
    Outline({{l, t}, {l, b - 1}, {r - 1, b - 1}, {r - 1, t}});
  }
  // A stroked QRect covers one pixel more than its size in each direction.
  void Ellipse(int l, int t, int r, int b) { P.drawEllipse(QRect(l, t, r - l - 1, b - t - 1)); }
  void Polygon(std::initializer_list<QPoint> pts) {
    if (!ExactPixels) return P.drawPolygon(pts.begin(), int(pts.size()));
    const QPen pen = P.pen();
    // The fill runs without a pen, or the painter would stroke the edge by its own pixel rules.
    // The pen must be back before Outline, which takes its colour from it.
    P.setPen(Qt::NoPen);
    P.drawPolygon(pts.begin(), int(pts.size()));
    P.setPen(pen);
    Outline(pts);
  }

  // A filled shape takes the pen colour as brush; an outline is drawn with a clear brush, after
  // which the brush is solid again.
  template <class Draw>
  void Filled(Draw draw) {
    // The brush stays in the pen colour afterwards; DrawChartElement puts the caller's colour
    // back.
    P.setBrush(P.pen().color());
    draw();
  }
  template <class Draw>
  void Outlined(Draw draw) {
    // The colour is read first because setting Qt::NoBrush replaces the whole brush, colour
    // included. Setting a plain colour afterwards yields a solid brush.
    const QColor brushColor = P.brush().color();
    P.setBrush(Qt::NoBrush);
    draw();
    P.setBrush(brushColor);
  }
  void SetBrushSolid() { P.setBrush(P.brush().color()); }

 private:
  void SetCap(Qt::PenCapStyle cap) {
    QPen pen = P.pen();
    pen.setCapStyle(cap);
    P.setPen(pen);
  }

  // The closed outline through pts: every corner starts an edge, so each is painted.
  void Outline(std::initializer_list<QPoint> pts) {
    // The last point joins back to the first. PaintLine leaves out its end, so each corner is
    // painted by the edge that starts there.
    for (auto it = pts.begin(); it != pts.end(); ++it)
      PaintLine(*it, it + 1 == pts.end() ? *pts.begin() : *(it + 1));
  }

  // From a up to, not including, b.
  void PaintLine(QPoint a, QPoint b) {
    const QColor color = P.pen().color();
    const int dx = b.x() - a.x(), dy = b.y() - a.y();
    if (dy == 0 && dx != 0) {
      // A leftward line still includes a and leaves out b: from column 5 to column 2 it fills
      // 3..5. The vertical case below works the same way.
      const int x1 = dx > 0 ? a.x() : b.x() + 1, x2 = dx > 0 ? b.x() - 1 : a.x();
      return P.fillRect(QRect(QPoint(x1, a.y()), QPoint(x2, a.y())), color);
    }
    if (dx == 0 && dy != 0) {
      const int y1 = dy > 0 ? a.y() : b.y() + 1, y2 = dy > 0 ? b.y() - 1 : a.y();
      return P.fillRect(QRect(QPoint(a.x(), y1), QPoint(a.x(), y2)), color);
    }
    // One pixel is set per step along the longer axis. From (0, 0) to (4, 2), n is 4 and the rows
    // are 0, 1, 1, 2. Equal points give n = 0 and paint nothing.
    const int n = std::max(std::abs(dx), std::abs(dy));
    for (int i = 0; i < n; ++i)
      P.fillRect(QRect(a.x() + RoundDiv(i * dx, n), a.y() + RoundDiv(i * dy, n), 1, 1), color);
  }

  Qt::PenCapStyle SavedCap;
  bool SavedAntialias;
  bool ExactPixels = false;
  QPoint Pos;
};

// 7 x 7 screen glyphs, rows from dy = -3 downwards, columns from dx = -3 to the right.
using TGlyph = std::array<const char *, 7>;

// The index is the arm length minus one: the glyphs reach 1, 2 and 3 pixels from the centre, here
// and in the diagonal set.
const TGlyph PlusGlyphs[3] = {
    {".......", ".......", "...#...", "..###..", "...#...", ".......", "......."},
    {".......", "...#...", "...#...", ".#####.", "...#...", "...#...", "......."},
    {"...#...", "...#...", "...#...", "#######", "...#...", "...#...", "...#..."}};
const TGlyph DiagonalGlyphs[3] = {
    {".......", ".......", "..#.#..", "...#...", "..#.#..", ".......", "......."},
    {".......", ".#...#.", "..#.#..", "...#...", "..#.#..", ".#...#.", "......."},
    {"#.....#", ".#...#.", "..#.#..", "...#...", "..#.#..", ".#...#.", "#.....#"}};
const TGlyph CheckerGlyph = {"#.#.#.#", ".#.#.#.", "#.#.#.#", ".#.#.#.",
                             "#.#.#.#", ".#.#.#.", "#.#.#.#"};

void DrawGlyph(TPixelCanvas &c, const TGlyph &glyph, int X, int Y) {
  // Adding 3 turns the offsets -3..3 into the indexes 0..6, so the middle character of the middle
  // row falls on (X, Y).
  for (int dy = -3; dy <= 3; ++dy)
    for (int dx = -3; dx <= 3; ++dx)
      if (glyph[dy + 3][dx + 3] == '#') c.Pixel(X + dx, Y + dy);
}

// Kinds 1..6 and 18: pixel glyphs on the screen, lines on a printer.
void DrawSmallCross(TPixelCanvas &c, int kind, int X, int Y) {
  if (kind == 18) {
    if (!c.OnPrinter) return DrawGlyph(c, CheckerGlyph, X, Y);
    // Fields whose offsets have an even sum are marked, the same pattern as CheckerGlyph: the
    // corner (-3, -3) has the sum -6 and is drawn, its neighbour (-2, -3) is not.
    for (int dy = -3; dy <= 3; ++dy)
      for (int dx = -3; dx <= 3; ++dx)
        if ((dx + dy) % 2 == 0) c.Line(X + dx, Y + dy, X + dx, Y + dy);
    return;
  }
  const bool plus = kind <= 3;
  // Kinds 1..3 and 4..6 both map to arms 1..3, so kind 5 is the diagonal cross with arm 2.
  const int arm = plus ? kind : kind - 3;
  if (!c.OnPrinter) return DrawGlyph(c, plus ? PlusGlyphs[arm - 1] : DiagonalGlyphs[arm - 1], X, Y);
  // The printer lines extend arm + 1 to both sides of the centre: kind 3 runs from X - 4 to X + 4.
  const int k = arm + 1;
  if (plus) {
    c.Line(X - k, Y, X + k, Y);
    c.Line(X, Y - k, X, Y + k);
  } else {
    c.Line(X - k, Y - k, X + k, Y + k);
    c.Line(X - k, Y + k, X + k, Y - k);
  }
}

void DrawLineDiamond(TPixelCanvas &c, int X, int Y) {
  // The path returns to its starting point, so every corner is the start of one of the four lines
  // and none is left open.
  c.MoveTo(X - 3, Y);
  c.LineTo(X, Y + 3);
  c.LineTo(X + 3, Y);
  c.LineTo(X, Y - 3);
  c.LineTo(X - 3, Y);
}

void DrawThickCross(TPixelCanvas &c, int X, int Y) {
  const int e = c.OnPrinter ? 1 : 0;  // a printer reaches one pixel further along each line
  // Each diagonal consists of three parallel lines, the outer two shifted by one pixel to either
  // side, which makes the stroke thick.
  c.Line(X - 3, Y - 3, X + 3 + e, Y + 3 + e);
  c.Line(X - 3, Y - 2, X + 2 + e, Y + 3 + e);
  c.Line(X - 2, Y - 3, X + 3 + e, Y + 2 + e);
  c.Line(X - 3, Y + 3, X + 3 + e, Y - 3 - e);
  c.Line(X - 3, Y + 2, X + 2 + e, Y - 3 - e);
  c.Line(X - 2, Y + 3, X + 3 + e, Y - 2 - e);
}

// Kinds 7..19 except 18.
void DrawSquaresAndDiamonds(TPixelCanvas &c, int kind, int X, int Y) {
  if (kind <= 9) {
    const int k = kind - 6;
    // The + 1 makes up for the exclusive right and bottom coordinates: kind 9 has k = 3 and covers
    // X - 3..X + 3, seven pixels.
    c.Filled([&] { c.Rectangle(X - k, Y - k, X + k + 1, Y + k + 1); });
  } else if (kind <= 12) {
    // Kinds 10..12 are open squares drawn as a closed chain of lines, so they leave the brush
    // untouched.
    const int k = kind - 9;
    c.MoveTo(X - k, Y - k);
    c.LineTo(X - k, Y + k);
    c.LineTo(X + k, Y + k);
    c.LineTo(X + k, Y - k);
    c.LineTo(X - k, Y - k);
  } else if (kind == 13 || kind == 19) {
    DrawLineDiamond(c, X, Y);
    if (kind == 13) c.Pixel(X, Y);
  } else if (kind <= 15) {
    // Kind 13 was taken by the branch above, so only 14 and 15 arrive here, with k = 2 and 3.
    const int k = kind - 12;
    c.Filled([&] { c.Polygon({{X - k, Y}, {X, Y + k}, {X + k, Y}, {X, Y - k}}); });
  } else {
    const int k = kind - 14;
    c.Outlined([&] { c.Ellipse(X - k, Y - k, X + k + 1, Y + k + 1); });
  }
}

// Kinds 20..32.
void DrawVeesAndCircles(TPixelCanvas &c, int kind, int X, int Y) {
  if (kind <= 23) {
    // Kinds 20 and 21 open downwards, 22 and 23 upwards, each pair with k = 3 and 4. Both lines
    // start at (X, Y), so the apex is painted.
    const int k = kind <= 21 ? kind - 17 : kind - 19;
    const int dy = kind <= 21 ? k : -k;
    c.Line(X, Y, X - k, Y + dy);
    c.Line(X, Y, X + k, Y + dy);
  } else if (kind == 24) {
    c.Filled([&] { c.Ellipse(X - 3, Y - 3, X + 4, Y + 4); });
  } else if (kind == 25) {
    DrawThickCross(c, X, Y);
  } else if (kind == 26) {
    c.Filled([&] { c.Ellipse(X - 2, Y - 2, X + 3, Y + 3); });
  } else if (kind == 27) {
    // With the exclusive edge at X + 2 this circle and kind 28 span four pixels, X - 2..X + 1,
    // while kind 26 spans five and is symmetrical about X.
    c.Outlined([&] { c.Ellipse(X - 2, Y - 2, X + 2, Y + 2); });
  } else if (kind == 28) {
    c.Filled([&] { c.Ellipse(X - 2, Y - 2, X + 2, Y + 2); });
  } else {
    // Kinds 29 and 30 are filled, 31 and 32 open, each pair with k = 2 and 3. The third corner
    // lies below the other two, so the triangle points down.
    const int k = kind <= 30 ? kind - 27 : kind - 29;
    const auto draw = [&] { c.Polygon({{X - k, Y}, {X, Y + k}, {X + k, Y}}); };
    kind <= 30 ? c.Filled(draw) : c.Outlined(draw);
  }
}

// Kinds 33..36 and 40..47: triangles, open for the first kind of each pair, filled for the second.
void DrawTriangle(TPixelCanvas &c, int kind, int X, int Y) {
  struct TTriangle {
    int kind;
    int p[3][2];
  };
  // Corner offsets from (X, Y), stored under the open kind of each pair; the filled kind is one
  // higher, so 34 uses the row of 33. As y grows downwards, that row's tip at (0, 4) points down.
  static const TTriangle triangles[] = {
      {33, {{-4, -3}, {0, 4}, {4, -3}}}, {35, {{-4, 3}, {0, -4}, {4, 3}}},
      {40, {{3, -2}, {-2, 0}, {3, 2}}},  {42, {{4, -3}, {-3, 0}, {4, 3}}},
      {44, {{-3, -2}, {2, 0}, {-3, 2}}}, {46, {{-4, -3}, {3, 0}, {-4, 3}}}};
  for (const TTriangle &t : triangles) {
    if (kind != t.kind && kind != t.kind + 1) continue;
    const auto draw = [&] {
      c.Polygon({{X + t.p[0][0], Y + t.p[0][1]},
                 {X + t.p[1][0], Y + t.p[1][1]},
                 {X + t.p[2][0], Y + t.p[2][1]}});
    };
    kind == t.kind ? c.Outlined(draw) : c.Filled(draw);
  }
}

// Kinds 37..39 and 48..51.
void DrawBarsAndTargets(TPixelCanvas &c, int kind, int X, int Y) {
  switch (kind) {
    case 37:
      c.Line(X - 3, Y, X + 4, Y);
      c.Line(X, Y, X, Y - 8);
      break;
    case 38:
      c.Line(X - 3, Y - 2, X + 4, Y - 2);
      c.Line(X - 3, Y + 2, X + 4, Y + 2);
      c.Line(X, Y - 2, X, Y + 2);
      break;
    case 39:
    case 48:
      // Both kinds share the cross below. Its ends at + 4 are exclusive, so the arms stop at X + 3
      // and Y + 3, on the frame itself.
      c.Outlined([&] {
        kind == 39 ? c.Ellipse(X - 3, Y - 3, X + 4, Y + 4)
                   : c.Rectangle(X - 3, Y - 3, X + 4, Y + 4);
      });
      c.Line(X - 3, Y, X + 4, Y);
      c.Line(X, Y - 3, X, Y + 4);
      break;
    case 49:
      c.Outlined([&] { c.Rectangle(X - 2, Y - 2, X + 3, Y + 3); });
      c.Line(X - 4, Y, X + 5, Y);
      c.Line(X, Y - 4, X, Y + 5);
      break;
    default:  // 50, 51
      // These two kinds consist of lines only, so nothing else here would turn a patterned or
      // clear brush into a solid one, as the filled and outlined symbols do.
      c.SetBrushSolid();
      c.Line(X - 4, Y, X + 5, Y);
      c.Line(X, Y - 4, X, Y + 5);
      if (kind == 50) {
        c.Line(X - 3, Y - 3, X + 4, Y + 4);
        c.Line(X - 3, Y + 3, X + 4, Y - 4);
      } else {
        // Four strokes of three pixels close the ends of a cross at distance 3 from the centre,
        // while its arms reach one pixel beyond them.
        c.Line(X - 1, Y - 3, X + 2, Y - 3);
        c.Line(X - 1, Y + 3, X + 2, Y + 3);
        c.Line(X - 3, Y - 1, X - 3, Y + 2);
        c.Line(X + 3, Y - 1, X + 3, Y + 2);
      }
  }
}

void DrawSymbol(TPixelCanvas &c, int kind, int X, int Y) {
  // The order of the tests matters: 18 has to be picked out before the kind <= 19 test, whose
  // branch would draw it as a circle.
  if (kind == 0)
    c.Pixel(X, Y);
  else if (kind <= 6 || kind == 18)
    DrawSmallCross(c, kind, X, Y);
  else if (kind <= 19)
    DrawSquaresAndDiamonds(c, kind, X, Y);
  else if (kind <= 32)
    DrawVeesAndCircles(c, kind, X, Y);
  else if ((kind >= 33 && kind <= 36) || (kind >= 40 && kind <= 47))
    DrawTriangle(c, kind, X, Y);
  else
    DrawBarsAndTargets(c, kind, X, Y);
}

void DrawCharacter(QPainter &Canvas, int kind, int X, int Y) {
  // Codes 200..209 are lowered by 152 to the character codes 48..57, so 203 writes the digit 3.
  const QString s(QChar(kind >= 200 && kind <= 209 ? kind - 152 : kind));
  Canvas.setBrush(Qt::NoBrush);
  Canvas.setBackgroundMode(Qt::TransparentMode);
  // The metrics are taken for the painter's own device, so the centring also holds where its
  // resolution differs from the screen's.
  const QFontMetrics fm(Canvas.font(), Canvas.device());
  const int w = fm.horizontalAdvance(s);
  const int h = fm.height();
  // The point given to drawText is the left end of the baseline, hence the ascent added to the top
  // edge. With width 7, height 16 and ascent 12 the text starts at (X - 3, Y + 4).
  Canvas.drawText(QPoint(X - w / 2, Y - h / 2 + fm.ascent()), s);
}

int ScreenDpiY() {
  // Without a GUI application or a screen the resolution falls back to 96.
  const QScreen *screen = qGuiApp ? QGuiApplication::primaryScreen() : nullptr;
  return screen ? qRound(screen->logicalDotsPerInchY()) : 96;
}

}  // namespace

void DrawChartElement(QPainter &Canvas, uint8_t Kind, int X, int Y) {
  if (Kind >= 52) return DrawCharacter(Canvas, Kind, X, Y);
  // Filled symbols set the brush to the pen colour, so the caller's colour is kept here. Only the
  // colour is put back at the end; the style stays as the symbol left it.
  const QColor brushColor = Canvas.brush().color();
  {
    TPixelCanvas c(Canvas);
    DrawSymbol(c, Kind, X, Y);
  }
  QBrush brush = Canvas.brush();
  brush.setColor(brushColor);
  Canvas.setBrush(brush);
}

void DrawFrame(QPainter &Canvas, TFrameStyle FrameStyle, int Left, int Top, int Right, int Bottom,
               TColor ColorHighlight, TColor ColorLight, TColor ColorShadow, TColor ColorDarkShadow,
               TColor ColorSimple) {
  const int style = int(FrameStyle) & 0x7F;
  // This test also guards the table lookup below, where style - fsLowered must select one of four
  // rows.
  if (style < fsSimple || style > fsEngraved) return;
  TPixelCanvas c(Canvas);
  if (style == fsSimple) {
    c.SetPenColor(ColorSimple);
    c.MoveTo(Left, Top);
    c.LineTo(Left, Bottom);
    c.LineTo(Right, Bottom);
    c.LineTo(Right, Top);
    c.LineTo(Left, Top);
    return;
  }
  // Outer left/top, outer right/bottom, inner left/top, inner right/bottom.
  const std::array<TColor, 4> colors[4] = {
      {ColorShadow, ColorHighlight, ColorDarkShadow, ColorLight},   // fsLowered
      {ColorHighlight, ColorDarkShadow, ColorLight, ColorShadow},   // fsRaised
      {ColorHighlight, ColorShadow, ColorShadow, ColorHighlight},   // fsEmbossed
      {ColorShadow, ColorHighlight, ColorHighlight, ColorShadow}};  // fsEngraved
  const std::array<TColor, 4> &col = colors[style - fsLowered];
  c.SetPenColor(col[0]);
  // The stroke runs up the left side and along the top. Ending at Right + 1 puts the unpainted end
  // point outside the frame, so the top right corner gets this colour.
  c.MoveTo(Left, Bottom);
  c.LineTo(Left, Top);
  c.LineTo(Right + 1, Top);
  c.MoveTo(Right, Top + 1);
  c.SetPenColor(col[1]);
  c.LineTo(Right, Bottom);
  // Ending at Left - 1 repaints the bottom left corner, which therefore takes the right/bottom
  // colour. Swapping the two strokes would change that corner.
  c.LineTo(Left - 1, Bottom);
  c.SetPenColor(col[2]);
  // The inner ring repeats the two strokes one pixel further in; its exclusive ends at Right and
  // Left make it cover Right - 1 and Left + 1.
  c.MoveTo(Left + 1, Bottom - 1);
  c.LineTo(Left + 1, Top + 1);
  c.LineTo(Right, Top + 1);
  c.MoveTo(Right - 1, Top + 2);
  c.SetPenColor(col[3]);
  c.LineTo(Right - 1, Bottom - 1);
  c.LineTo(Left, Bottom - 1);
}

void SetCanvasFontSize(QPainter &Canvas, int Size) {
  if (Size < 1) return;
  const int screenDpi = ScreenDpiY();
  const QPaintDevice *dev = Canvas.device();
  QFont font = Canvas.font();
  // Where the resolutions agree, points already have the right height. Otherwise Size * dpi / 72
  // is rounded by adding half of 72: 10 points at 96 dpi give 996 / 72 = 13 pixels. The 64-bit
  // product keeps large sizes from overflowing.
  if (!dev || dev->logicalDpiY() == screenDpi)
    font.setPointSize(Size);
  else
    font.setPixelSize(int((int64_t(Size) * screenDpi + 36) / 72));
  Canvas.setFont(font);
}

bool IsTrueTypeFont(const QString &FontName) {
  const QStringList families = QFontDatabase::families();
  // The scalability query gets the database's own spelling of the family, not the caller's, which
  // may differ in case.
  for (const QString &family : families)
    if (family.compare(FontName, Qt::CaseInsensitive) == 0)
      return QFontDatabase::isSmoothlyScalable(family);
  throw EQKTError(
      RoutineErrorMessage(QStringLiteral("IsTrueTypeFont"),
                          QStringLiteral("the font \"%1\" is not installed").arg(FontName)));
}
