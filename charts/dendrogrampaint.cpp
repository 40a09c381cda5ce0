// Drawing the dendrogram: strip backgrounds, legs and joins in class colours, object labels
// (upright, staggered or beside the leaves), the distance scale, the strip borders and the grip,
// the marked object and the crosshair.
#include "charts/chartreplay.h"
#include "charts/dendrogrammodel.h"
#include "foundation/colors.h"

#include <QFontMetrics>
#include <QPainter>

#include <algorithm>

// One drawing of the tree on one canvas.
class TDendrogramModel::TPainter {
 public:
  // SW holds the height of the horizontal scale strip and SH the width of the vertical one. The
  // font metrics are taken once from the font cv has now, so a font set later does not change the
  // text measures. Data must be present, as its row count is read here.
  TPainter(TDendrogramModel &d, QPainter &cv)
      : D(d),
        Cv(cv),
        Fm(cv.font(), cv.device()),
        W(d.FWidth),
        H(d.FHeight),
        M(d.FObjMargin),
        SW(d.FHorzScaleHgt),
        SH(d.FVertScaleWid),
        N(d.Data->NrOfRows()),
        Base(cv.worldTransform()) {
    TextH = Fm.height();
    Ascent = Fm.ascent();
    // Number of staggered label rows that fit in the strip: M 60 and TextH 14 give 56 / 16 = 3. At
    // least 1, because Label takes a remainder by it.
    Rows = std::max(1, (M - 4) / (TextH + 2));
    Upright = d.VerticalTree() && d.FIsTTFont && !d.FForceStaggered;
  }

  void Backgrounds();
  void Tree();
  void Strips();
  void MarkedObject();
  void CrossHair();

 private:
  // Pixel of an object-axis and a distance-axis coordinate.
  QPoint At(int obj, int dist) const {
    return D.VerticalTree() ? QPoint(obj, dist) : QPoint(dist, obj);
  }
  // x2 and y2 are exclusive, and an empty or reversed area draws nothing.
  void Fill(int x1, int y1, int x2, int y2, TColor c) {
    if (x2 > x1 && y2 > y1) Cv.fillRect(QRect(x1, y1, x2 - x1, y2 - y1), TColorToQColor(c));
  }
  // Skips setting a pen equal to the last one. This holds only while nobody else sets pens on Cv,
  // which is why Strips resets PenColor. Widths up to 1 become 0, Qt's cosmetic pen, which stays
  // one pixel wide under any transform.
  void UsePen(TColor c, int width = 1, Qt::PenStyle style = Qt::SolidLine) {
    if (c == PenColor && width == PenWidth && style == PenStyle) return;
    PenColor = c;
    PenWidth = width;
    PenStyle = style;
    Cv.setPen(QPen(TColorToQColor(c), width <= 1 ? 0 : width, style));
  }
  void Line(QPoint a, QPoint b) { Cv.drawLine(a, b); }
  // The distance pixel held back from the label strip.
  int ClipDist(int p) const;
  TColor ClassColor(int node) const;
  void Member(int m, double height, int top, TColor legColor);
  void Label(int obj, int p, TColor color);
  void Text(int x, int y, const QString &s, TColor color);

  TDendrogramModel &D;
  QPainter &Cv;
  QFontMetrics Fm;
  const int W, H, M, SW, SH, N;
  // The caller's transform, which Label combines with its rotation and then restores.
  const QTransform Base;
  int TextH = 0, Ascent = 0, Rows = 1;
  bool Upright = false;
  TColor PenColor = 0xFFFFFFFF;
  int PenWidth = 0;
  // No solid pen matches this starting style, so the first UsePen gets through.
  Qt::PenStyle PenStyle = Qt::NoPen;
};

// Upright trees leave the scale strip unfilled here. In the sideways cases the label fill also
// covers the corner beside the scale, which Strips paints over later.
void TDendrogramModel::TPainter::Backgrounds() {
  switch (D.FOrientation) {
    case dirUpward:
      Fill(SH, M, W, H, D.FColorBackGnd);
      Fill(SH, 0, W, M, D.FColorLabelsBG);
      break;
    case dirDownward:
      Fill(SH, 0, W, H - M, D.FColorBackGnd);
      Fill(SH, H - M, W, H, D.FColorLabelsBG);
      break;
    case dirLeftward:
      Fill(M, SW - 1, W, H, D.FColorBackGnd);
      Fill(0, 0, M + 1, H, D.FColorLabelsBG);
      break;
    default:
      Fill(0, SW - 1, W - M, H, D.FColorBackGnd);
      Fill(W - M, 0, W, H, D.FColorLabelsBG);
      break;
  }
  Cv.setBrush(Qt::NoBrush);
}

// Whatever would reach into the label strip is pulled back to its border: upward with M 100, pixel
// 40 becomes 100.
int TDendrogramModel::TPainter::ClipDist(int p) const {
  switch (D.FOrientation) {
    case dirUpward:
    case dirLeftward:
      return std::max(p, M);
    case dirDownward:
      return std::min(p, H - M);
    default:
      return std::min(p, W - M);
  }
}

TColor TDendrogramModel::TPainter::ClassColor(int node) const {
  const int cl = D.ClassOfNode(node);
  // A node without a class, reported as -1, gets the plain tree colour.
  return cl == -1 ? D.FColorDendrogram : D.GetClassColor(cl);
}

// Step k joins two nodes. Numbers up to N are objects; above N, node m is the cluster made in step
// m - N. With N = 5, node 7 comes from step 2, so its leg starts at the height of step 2 and ends
// at the height of the step that joins it. The last cluster joins nothing further and so gets no
// leg.
void TDendrogramModel::TPainter::Tree() {
  const TIntMatrix &merges = D.ClustResult();
  const TVector &heights = D.ClustDist();
  const bool classes = D.FShowClassColors;
  UsePen(D.FColorDendrogram);
  for (int k = 1; k < N; ++k) {
    const int m1 = merges.Elem(1, k), m2 = merges.Elem(2, k);
    const int top = ClipDist(D.DistToPixel(heights.Elem(k)));
    TColor leg = D.FColorDendrogram;
    for (const int m : {m1, m2}) {
      if (classes) leg = ClassColor(m);
      Member(m, m > N ? heights.Elem(m - N) : 0, top, leg);
    }
    // Member has left the pen in the second node's colour. The join keeps it when both nodes share
    // a class and turns plain otherwise.
    if (classes && D.ClassOfNode(m1) != D.ClassOfNode(m2)) UsePen(D.FColorDendrogram);
    Line(At(D.ObjToPixel(D.DendroCoord().Elem(m1)), top),
         At(D.ObjToPixel(D.DendroCoord().Elem(m2)), top));
  }
}

void TDendrogramModel::TPainter::Member(int m, double height, int top, TColor legColor) {
  const int p = D.ObjToPixel(D.DendroCoord().Elem(m));
  if (m <= N) Label(m, p, legColor);
  const int start = ClipDist(D.DistToPixel(height));
  // Set after the label, which may have switched the pen to another colour.
  UsePen(legColor);
  Line(At(p, start), At(p, top));
  // The clipped pixels are stored, so FindClusterAtPos matches the leg as drawn. The test keeps
  // the node number within the vector that RenderDendrogram sized.
  if (m >= 1 && m < int(D.FClPixelCoords.size())) D.FClPixelCoords[m] = {start, top, p, true};
}

void TDendrogramModel::TPainter::Label(int obj, int p, TColor color) {
  QString text = QString::number(obj);
  // The handler starts from the object number and the plain tree colour, not the class colour, and
  // may change both. It runs before the text is measured, so the width fits its text.
  if (D.OnBeforeShowObjLabel) {
    color = D.FColorDendrogram;
    D.OnBeforeShowObjLabel(&D, obj, text, color);
  }
  const int tw = Fm.horizontalAdvance(text);
  // Labels wholly off the canvas are skipped: they would leave no pixel.
  const int half = std::max(tw, TextH);
  if (p + half < 0 || p - half > (D.VerticalTree() ? W : H)) return;
  if (Upright) {
    // Upright text starts at y and runs upwards. Downward trees therefore add the text width,
    // which puts the end of the text 4 pixels below the border.
    const int y = D.FOrientation == dirUpward ? M - 3 : H - M + 4 + tw;
    UsePen(color);
    Cv.setWorldTransform(QTransform(0, -1, 1, 0, p - TextH / 2, y) * Base);
    Cv.drawText(0, Ascent, text);
    // Without this the lines that follow would be rotated too.
    Cv.setWorldTransform(Base);
    return;
  }
  switch (D.FOrientation) {
    case dirUpward:
    case dirDownward: {
      // The row follows the leaf's place in the tree, not its object number, so neighbours get
      // different rows: with 3 rows, places 1 to 4 use rows 0, 1, 2, 0. Rounding first keeps a
      // place such as 2.9999 from being cut to 2.
      const int r = int(std::nearbyint(D.DendroCoord().Elem(obj) - 1)) % Rows;
      const int y = D.FOrientation == dirUpward ? M - 3 - TextH - r * (TextH + 2)
                                                : H - M + 4 + r * (TextH + 2);
      Text(p - tw / 2, y, text, color);
      break;
    }
    case dirLeftward:
      Text(M - tw - 4, p - TextH / 2, text, color);
      break;
    default:
      Text(W - M + 5, p - TextH / 2, text, color);
      break;
  }
}

// y is the top of the text, while drawText expects the baseline, hence the ascent.
void TDendrogramModel::TPainter::Text(int x, int y, const QString &s, TColor color) {
  UsePen(color);
  Cv.drawText(x, y + Ascent, s);
}

// Runs after the tree and the scale, so the corner between the strips and the borders lie on top
// of both.
void TDendrogramModel::TPainter::Strips() {
  PenColor = 0xFFFFFFFF;  // the scale has set pens of its own
  const TColor scaleColor = D.FScale->ColorScale();
  switch (D.FOrientation) {
    case dirUpward:
      Fill(0, 0, SH, M + 1, D.FColorEmptyArea);
      break;
    case dirDownward:
      Fill(0, H - M, SH, H, D.FColorEmptyArea);
      break;
    case dirLeftward:
      Fill(0, 0, M + 1, SW, D.FColorEmptyArea);
      break;
    default:
      Fill(W - M, 0, W, SW, D.FColorEmptyArea);
      break;
  }
  UsePen(scaleColor);
  // The border of the label strip and, towards the label side, the grip across the scale strip.
  const int border = D.FOrientation == dirUpward || D.FOrientation == dirLeftward ? M
                     : D.FOrientation == dirDownward                              ? H - M
                                                                                  : W - M;
  // Pixel direction from the border into the label strip; the grip lines lie 3 and 6 pixels that
  // way.
  const int toLabels = D.FOrientation == dirUpward || D.FOrientation == dirLeftward ? -1 : 1;
  const int scaleStrip = D.VerticalTree() ? SH : SW;
  const auto across = [&](int dist, int from, int to) {
    Line(D.VerticalTree() ? QPoint(from, dist) : QPoint(dist, from),
         D.VerticalTree() ? QPoint(to, dist) : QPoint(dist, to));
  };
  across(border, 0, D.VerticalTree() ? W : H);
  if (D.FMarginIsMoveable) {
    UsePen(0x808080);
    for (const int off : {3, 6}) across(border + toLabels * off, 4, scaleStrip - 3);
    UsePen(scaleColor);
  }
  if (D.VerticalTree())
    Line({SH - 1, 0}, {SH - 1, H});
  else
    Line({0, SW - 1}, {W, SW - 1});
}

void TDendrogramModel::TPainter::MarkedObject() {
  const int obj = D.FMarkedObj;
  if (obj < 1 || obj > N || D.FMarkedObjType == motNone) return;
  int step = 0;
  // Finds the step that joins the object; its height is where the object's leg ends.
  for (int k = 1; k < N && step == 0; ++k)
    if (D.ClustResult().Elem(1, k) == obj || D.ClustResult().Elem(2, k) == obj) step = k;
  if (step == 0) return;
  const int p = D.ObjToPixel(D.DendroCoord().Elem(obj));
  // A leaf scrolled under the scale strip gets no mark.
  if (p <= (D.VerticalTree() ? SH : SW) - 2) return;
  int a = D.DistToPixel(0), b = D.DistToPixel(D.ClustDist().Elem(step));
  const bool outward = D.FOrientation == dirUpward || D.FOrientation == dirLeftward;
  if (outward) {
    // The mark stays clear of the border and of the join: upward with M 100, a leg from 100 to 180
    // becomes 101 to 179. If the join is at the border or beyond it, nothing is left to mark.
    a = std::max(a + 1, M + 1);
    if (--b <= M) return;
  } else {
    const int edge = (D.FOrientation == dirDownward ? H : W) - M;
    a = std::min(a - 1, edge - 1);
    if (++b >= edge) return;
  }
  if (D.FMarkedObjType == motBoldFoot) {
    UsePen(D.FColorDendrogram, 3);
    Line(At(p, a), At(p, b));
    UsePen(D.FColorDendrogram);
    return;
  }
  UsePen(D.FColorDendrogram);
  const int dir = outward ? -1 : 1;
  // A solid triangle of eight rows, two each of width 1, 3, 5 and 7, with its tip at a and
  // widening towards the labels.
  for (int i = 0; i <= 3; ++i)
    for (const int row : {a + dir * 2 * i, a + dir * (2 * i + 1)})
      Line(At(p - i, row), At(p + i, row));
}

void TDendrogramModel::TPainter::CrossHair() {
  const TCrossHair &ch = *D.FCrossHair;
  if (ch.Mode() == chOff || ch.Mode() == chCrossBox) return;
  // PosX is the object coordinate and PosY the distance in each orientation, as MoveCrossHairTo
  // stores them; At turns them into x and y.
  const QPoint c = At(D.ObjToPixel(ch.PosX()), D.DistToPixel(ch.PosY()));
  const int cx = c.x(), cy = c.y();
  Cv.setBrush(TColorToQColor(D.FColorBackGnd));
  if (ch.Mode() == chBox) {
    UsePen(ch.Color());
    Line({cx - 10, cy}, {cx + 10, cy});
    Line({cx, cy - 10}, {cx, cy + 10});
    // Drawn after the arms, so its background brush hides their crossing inside the box.
    Cv.drawRect(QRect(cx - 2, cy - 2, 4, 4));
    Cv.setBrush(Qt::NoBrush);
    return;
  }
  const int w = ch.LineWid();
  UsePen(ch.Color(), w, QtPenStyle(ch.LineType()));
  // The plot area and whether each line lies beyond the strips.
  int left = 0, top = 0, right = W, bottom = H;
  bool horiz = false, vert = false;
  switch (D.FOrientation) {
    case dirUpward:
      left = SH, top = M, horiz = cy > M, vert = cx > SH;
      break;
    case dirDownward:
      left = SH, bottom = H - M, horiz = cy<H - M, vert = cx> SH;
      break;
    case dirLeftward:
      left = M, top = SW, horiz = cy > SW, vert = cx > M;
      break;
    default:
      right = W - M, top = SW, horiz = cy > SW, vert = cx < W - M;
      break;
  }
  // The ends are drawn in by half the line width, so a thick line does not run over the strips:
  // width 4 starts at left + 3 and stops at right - 2.
  if (horiz && (ch.Mode() == chHoriz || ch.Mode() == chBoth))
    Line({left + w / 2 + 1, cy}, {right - w / 2, cy});
  if (vert && (ch.Mode() == chVert || ch.Mode() == chBoth))
    Line({cx, top + w / 2 + 1}, {cx, bottom - w / 2});
  UsePen(ch.Color());
  Cv.setBrush(Qt::NoBrush);
}

void TDendrogramModel::RenderDendrogram(QPainter &Canvas) {
  const int n = Data->NrOfRows();
  // Nodes are numbered from 1, so element 0 stays unused. Starting afresh drops the legs of the
  // previous drawing.
  FClPixelCoords.assign(2 * n + 1, TLegPixels{});
  TPainter p(*this, Canvas);
  p.Backgrounds();
  p.Tree();
  const QPoint off = ScaleOffset();
  FScale->UseForeignCanvas(&Canvas, off.x(), off.y());
  FScale->ForcePaint();
  // The canvas belongs to the caller, so the scale must not keep it after this drawing.
  FScale->UseForeignCanvas(nullptr, 0, 0);
  Canvas.setFont(FFont);
  p.Strips();
  p.MarkedObject();
  p.CrossHair();
}
