// TMatView: the picture.
#include "controls/drawing/controlcolors.h"
#include "controls/drawing/pixelpaint.h"
#include "controls/matview.h"
#include "datatable/datatable.h"
#include "foundation/bitfield.h"

#include <QPaintEvent>
#include <QPainter>

using namespace VclColors;

namespace {

// Builds the matrix picture in an off-screen image and copies it to the widget. paintEvent calls
// RenderImage, which draws the frame and then either placeholder lines, when there is no matrix,
// or the sampled columns with the selection marks over them. Columns and marks take their
// positions from the same TMatViewLayout, so a mark lies on its cells. Marks and cursor lines
// invert the pixels below them and so must come after the cells. The cursor goes straight onto the
// widget and is not part of the image RenderImage returns.
const QColor EmptyCellColor = ToQColor(0xBCABAA);

}  // namespace

void TMatView::PaintFrame(QPainter &p) const {
  const int W = width(), H = height(), L = FLeftRim, T = FTopRim;
  const QColor black = ToQColor(FColBlackLine), grey = ToQColor(FColGrayLine),
               white = ToQColor(FColWhiteLine);
  const QColor pen = FFrameStyle == fsNone       ? ToQColor(FColorWinBakg)
                     : FFrameStyle == fsEmbossed ? white
                                                 : grey;
  const bool full = FFrameStyle == fsSimple || FFrameStyle == fsLowered || FFrameStyle == fsRaised;
  // The bold, embossed and engraved styles get a rectangle one pixel shorter, and lowerRight then
  // draws their line at X and Y.
  const int shrink = full ? 0 : 1;
  PixelRectangle(p, L, T, W - FRightRim - shrink, H - FBottomRim - shrink, pen,
                 ToQColor(FColorWinBakg));
  const int X = W - FRightRim - 1, Y = H - FBottomRim - 1;
  auto lowerRight = [&](const QColor &c) { PixelPolyline(p, {{L + 1, Y}, {X, Y}, {X, T}}, c); };
  switch (FFrameStyle) {
    case fsNone:
    case fsSimple:
      break;
    case fsLowered:
      lowerRight(white);
      break;
    case fsLoweredBold:
      PixelPolyline(p, {{L + 1, Y - 2}, {L + 1, T + 1}, {X - 1, T + 1}}, black);
      lowerRight(white);
      break;
    case fsRaised:
      PixelPolyline(p, {{L, Y}, {L, T}, {X, T}}, white);
      break;
    case fsRaisedBold:
      PixelPolyline(p, {{L + 1, Y}, {L + 1, T + 1}, {X, T + 1}}, white);
      PixelPolyline(p, {{L, Y}, {L, T}, {X, T}}, ToQColor(clSilver));
      lowerRight(black);
      break;
    case fsEmbossed:
      PixelPolyline(p, {{L + 1, Y - 2}, {L + 1, T + 1}, {X - 1, T + 1}}, grey);
      lowerRight(grey);
      break;
    case fsEngraved:
      PixelPolyline(p, {{L + 1, Y - 1}, {L + 1, T + 1}, {X - 1, T + 1}}, white);
      lowerRight(white);
      break;
  }
}

void TMatView::PaintPlaceholder(QPainter &p, TMatViewLayout &lay) const {
  // Replaces the cell sizes in the caller's layout with those of a dummy table of 3 columns and 30
  // rows. Each line covers the middle 80 percent of its column: with fx = 100 the first runs from
  // x0 + 10 to x0 + 90.
  lay.fx = (lay.W - 4 - lay.L - lay.Rr - 2 * lay.M) / 3.0;
  lay.fy = (lay.H - 4 - lay.T - lay.Br - 2 * lay.M) / 30.0;
  const QColor c = ToQColor(FColorData);
  const int x0 = lay.L + lay.M + 2, y0 = lay.T + lay.M + 2;
  for (int q = 1; q <= 3; ++q)
    for (int i = 1; i <= 30; ++i) {
      const int y = y0 + RoundInt((i - 0.5) * lay.fy);
      PixelLine(p, x0 + RoundInt((q - 0.9) * lay.fx), y, x0 + RoundInt((q - 0.1) * lay.fx), y, c);
    }
}

void TMatView::PaintColumn(QPainter &p, const TMatViewLayout &lay, int q, double lo,
                           double hi) const {
  const TDataTable &t = *FDMatrix;
  const int r = lay.Rows, xc = lay.CenterX(q);
  // lo and hi are copies, so a column's own range does not carry over to the next column.
  if (FScaleMode == smColumns) t.MinMaxOfValidCells(q, 1, q, r, lo, hi);
  auto holdsNumber = [&](int k) { return t.IsNumber(q, k) && !t.IsEmpty(q, k); };
  // The number of rows in this column without a valid number; it decides below which kind of cell
  // is sampled.
  const int e = r - t.CountValidCells(q, 1, q, r);
  const QColor data = ToQColor(FColorData);
  auto pass = [&](bool numbers, int step) {
    for (int k = step; k <= r; k += step) {
      if (holdsNumber(k) != numbers) continue;
      const int yc = lay.CenterY(k);
      // A range of zero width would make MatViewBoxScale divide by zero, so each cell becomes a
      // single dot.
      if (hi == lo) {
        p.fillRect(xc, yc, 1, 1, data);
        continue;
      }
      int bw, bh;
      lay.BoxSize(numbers ? MatViewBoxScale(t.Elem(q, k), lo, hi) : 0.7, bw, bh);
      const QColor c = numbers ? data : EmptyCellColor;
      // Both rows belong to the box: bh = 10 gives yc - 4 to yc + 5, which is ten rows.
      const int top = yc + 1 - bh / 2, bottom = yc + bh - bh / 2;
      if (bw == 1 && bh == 1)
        p.fillRect(xc, yc, 1, 1, c);
      else if (bw == 1)
        PixelLine(p, xc, top, xc, bottom, c);
      else if (numbers)
        p.fillRect(xc - bw / 2, top, 2 * (bw / 2), bh, c);
      else
        PixelPolyline(p,
                      {{xc - bw / 2, top},
                       {xc + bw / 2, top},
                       {xc + bw / 2, bottom},
                       {xc - bw / 2, bottom},
                       {xc - bw / 2, top}},
                      c);
    }
  };
  // The rarer kind of cell is never lost to sampling.
  if (e > r / 2) {
    // With 1000 rows, rs = 4 and 600 empty cells, the empty ones are drawn only at rows 4, 8, 12
    // and so on, then all 400 numbers over them.
    pass(false, lay.rs);
    pass(true, 1);
  } else {
    pass(true, lay.rs);
    // Without empty cells the second walk over all rows is saved.
    if (e > 0) pass(false, 1);
  }
}

void TMatView::PaintMarks(QPainter &p, const TMatViewLayout &lay) const {
  p.setCompositionMode(QPainter::RasterOp_SourceXorDestination);
  const int x0 = lay.L + lay.M + 2, y0 = lay.T + lay.M + 2;
  const int bottom = lay.H - lay.Br - lay.M, right = lay.W - lay.Rr - lay.M - 2;
  // x2 and y2 lie just outside the rectangle, and an empty or reversed one is skipped. White
  // combined by XOR flips every colour bit.
  auto invert = [&](int x1, int y1, int x2, int y2) {
    if (x2 > x1 && y2 > y1) p.fillRect(QRect(x1, y1, x2 - x1, y2 - y1), Qt::white);
  };
  if (FDSelMode == slColumns) {
    for (int q = 1; q <= lay.Cols; ++q) {
      if (!FSelFlags->GetBit(q)) continue;
      if (lay.fx > 1)  // a black outline leaves the border as it is
        invert(x0 + RoundInt((q - 1) * lay.fx) + 1, y0 + 1, x0 + RoundInt(q * lay.fx) - 1,
               bottom - 1);
      else
        invert(x0 + RoundInt(q * lay.fx), y0, x0 + RoundInt(q * lay.fx) + 1, bottom);
    }
  } else {
    for (int k = 1; k <= lay.Rows; ++k) {
      if (!FSelFlags->GetBit(k)) continue;
      // Rows of one pixel or less could round to a band of no height, which invert would skip, so
      // they get a line one pixel high.
      if (lay.fy > 1) {
        // White outline and white brush: the whole band is inverted.
        invert(x0, y0 + RoundInt((k - 1) * lay.fy), right, y0 + RoundInt(k * lay.fy));
      } else {
        const int y = y0 + RoundInt((k - 1) * lay.fy);
        invert(x0, y, right, y + 1);
      }
    }
  }
  // Put back so that later drawing with the same painter covers pixels instead of inverting them.
  p.setCompositionMode(QPainter::CompositionMode_SourceOver);
}

void TMatView::PaintCursor(QPainter &p) const {
  const int W = width(), H = height();
  p.setCompositionMode(QPainter::RasterOp_SourceXorDestination);
  // maCurBigCross meets this condition and the next, so it draws both lines.
  if (FMouseAction == maCurBigCross || FMouseAction == maCurHorizLine)
    PixelLine(p, FLeftRim + 2, FLastPosY, W - FRightRim - 2, FLastPosY, Qt::white);
  if (FMouseAction == maCurBigCross || FMouseAction == maCurVertLine)
    PixelLine(p, FLastPosX, FTopRim + 2, FLastPosX, H - FBottomRim - 2, Qt::white);
  p.setCompositionMode(QPainter::CompositionMode_SourceOver);
}

QImage TMatView::RenderImage(qreal dpr, const QRect &Region) const {
  QImage image = NewPicture(size(), dpr, ToQColor(FColorOutBakG));
  QPainter p(&image);
  p.setFont(font());
  PaintFrame(p);
  TMatViewLayout lay = Layout();
  if (!FDMatrix) {
    PaintPlaceholder(p, lay);
  } else {
    double lo = 0, hi = 0;
    // Found once for the whole table so that box sizes compare across columns; with smColumns,
    // PaintColumn finds the range itself.
    if (FScaleMode == smAllData) FDMatrix->MinMaxOfValidCells(1, 1, lay.Cols, lay.Rows, lo, hi);
    // Starts at cs, as the row passes start at their step: cs = 3 with 10 columns draws columns 3,
    // 6 and 9.
    for (int q = lay.cs; q <= lay.Cols; q += lay.cs) {
      // Only the columns whose boxes can reach into the region.
      const int xc = lay.CenterX(q), reach = int(lay.cs * lay.fx) / 2 + 2;
      // An empty Region means the whole picture, so no column is skipped.
      if (!Region.isEmpty() && (xc + reach < Region.left() || xc - reach > Region.right()))
        continue;
      PaintColumn(p, lay, q, lo, hi);
    }
    PaintMarks(p, lay);
  }
  return image;
}

void TMatView::paintEvent(QPaintEvent *event) {
  if (FSuppressPaint) return;
  QPainter p(this);
  // RenderImage leaves out columns beyond the event's rectangle, so the image may be incomplete
  // there; the clip keeps those parts off the widget.
  p.setClipRegion(event->region());
  p.drawImage(0, 0, RenderImage(devicePixelRatioF(), event->rect()));
  PaintCursor(p);
}
