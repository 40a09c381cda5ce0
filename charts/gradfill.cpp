// Gradient patterns, hatch and frame of the gradient fill, and its settings.
#include "charts/gradfill.h"

#include "foundation/chartprims.h"
#include "foundation/colors.h"

#include <QPainter>
#include <QPolygon>

#include <algorithm>
#include <cmath>
#include <numbers>

// Paints a two-colour gradient into an off-screen image and copies it to the canvas. Paint creates
// the image, and DrawGradient layers the pattern, then the grid lines, then the frame, so later
// layers cover earlier ones. DrawPattern splits the area into FNrColors steps and takes their
// colours from GradStepColor, with GradMulDiv as the shared rounding rule. Setters store a value
// and call Invalidate, which only notifies OnInvalidate; drawing waits for Paint.
int GradMulDiv(int64_t a, int64_t b, int64_t c) {
  if (c == 0) return -1;
  const int64_t n = a * b;
  // Doubling both sides rounds to nearest with halves away from zero: 5/2 gives (10 + 2) / 4 = 3,
  // and the sign put back below makes -5/2 give -3.
  const int64_t q = (std::abs(n) * 2 + std::abs(c)) / (std::abs(c) * 2);
  return int((n < 0) != (c < 0) ? -q : q);
}

namespace {

uint8_t Channel(TColor c, int shift) {
  return uint8_t((c >> shift) & 0xFF);
}

void Fill(QPainter &p, const QRect &r, TColor c) {
  p.fillRect(r, TColorToQColor(c));
}

// The ellipse in the pixels x1..x2 - 1, y1..y2 - 1, outline included; at least its centre.
void Ellipse(QPainter &p, int x1, int y1, int x2, int y2, TColor c) {
  if (x2 - x1 <= 1 || y2 - y1 <= 1) {
    Fill(p, QRect(x1, y1, std::max(x2 - x1, 1), std::max(y2 - y1, 1)), c);
    return;
  }
  p.setPen(TColorToQColor(c));
  p.setBrush(TColorToQColor(c));
  // With a one-pixel pen, drawEllipse covers one pixel more than its rectangle each way, hence the
  // extra - 1.
  p.drawEllipse(QRect(x1, y1, x2 - x1 - 1, y2 - y1 - 1));
}

void Triangle(QPainter &p, const QPolygon &poly, TColor c) {
  p.setPen(TColorToQColor(c));
  p.setBrush(TColorToQColor(c));
  p.drawPolygon(poly);
}

void HLine(QPainter &p, int y, int W, TColor c) {
  Fill(p, QRect(0, y, W, 1), c);
}

void VLine(QPainter &p, int x, int H, TColor c) {
  Fill(p, QRect(x, 0, 1, H), c);
}

}  // namespace

// Interpolates each 8-bit channel separately: k = 0 gives First and k = n gives Last. Keep k
// within 0..n, or the cast to uint8_t wraps. From 0 to 255, step 3 of 4 gives 191.
TColor GradStepColor(TColor First, TColor Last, int k, int n) {
  if (n == 0) return First & 0xFFFFFF;
  TColor out = 0;
  for (int shift : {0, 8, 16}) {
    const int c1 = Channel(First, shift), d = Channel(Last, shift) - c1;
    out |= TColor(uint8_t(c1 + GradMulDiv(k, d, n))) << shift;
  }
  return out;
}

TGradFill::TGradFill(QObject *owner) : QObject(owner) {}

void TGradFill::DrawPattern(QPainter &p, int W, int H) const {
  const int N = FNrColors;
  const TColor c1 = FColorFirst & 0xFFFFFF, c2 = FColorLast & 0xFFFFFF;
  auto C = [c1, c2](int k, int n) { return GradStepColor(c1, c2, k, n); };
  const int cx = W / 2, cy = H / 2;
  const bool single = N == 1 && (FGradType == gtEllipticFull || FGradType == gtEllipticFit ||
                                 FGradType == gtRadial || FGradType == gtRect);
  // One colour would make the divisor N - 1 zero in the elliptic and rectangular cases, and
  // flatten the radial triangles to a line.
  if (single) {
    Fill(p, QRect(0, 0, W, H), c1);
    return;
  }
  switch (FGradType) {
    case gtHoriz:
    case gtVert:
    case gtMidBandHoriz:
    case gtMidBandVert: {
      const bool horiz = FGradType == gtHoriz || FGradType == gtMidBandHoriz;
      const bool mid = FGradType == gtMidBandHoriz || FGradType == gtMidBandVert;
      const int len = horiz ? H : W;
      for (int k = 0; k < N; ++k) {
        // Each band ends where the next begins, so rounding leaves no gaps: length 10 in 4 bands
        // has edges 0, 3, 5, 8, 10.
        const int a = GradMulDiv(k, len, N), b = GradMulDiv(k + 1, len, N);
        // The middle band gets the last colour: with N = 5, m runs 0, 1, 2, 1, 0 out of 2.
        const int m = k <= N / 2 ? k : N - k - 1;
        const TColor c = mid ? C(m, N / 2) : C(k, N);
        Fill(p, horiz ? QRect(0, a, W, b - a) : QRect(a, 0, b - a, H), c);
      }
      break;
    }
    case gtEllipticFull:
    case gtEllipticFit: {
      int rx = cx, ry = cy;
      if (FGradType == gtEllipticFit) {
        Fill(p, QRect(0, 0, W, H), c2);
      } else {
        // An ellipse through the corners needs half-axes √2 times the half-sides; the extra pixel
        // absorbs rounding.
        rx = int(std::lround(std::sqrt(2.0) * cx)) + 1;
        ry = int(std::lround(std::sqrt(2.0) * cy)) + 1;
      }
      // Largest first, so each smaller ellipse leaves only a ring of the previous one visible.
      for (int k = N - 1; k >= 0; --k) {
        const int a = GradMulDiv(k, rx, N - 1), b = GradMulDiv(k, ry, N - 1);
        Ellipse(p, cx - a, cy - b, cx + a, cy + b, C(k, N));
      }
      break;
    }
    case gtRadial: {
      const double R = std::lround(0.5 * std::sqrt(double(W) * W + double(H) * H));
      for (int k = 0; k < N; ++k) {
        // Angles run from straight down (k = 0) to straight up, and the second triangle mirrors
        // the first to the left half.
        const double a0 = std::numbers::pi * k / N, a1 = std::numbers::pi * (k + 1) / N;
        const int x0 = int(std::lround(R * std::sin(a0))), y0 = int(std::lround(R * std::cos(a0)));
        const int x1 = int(std::lround(R * std::sin(a1))), y1 = int(std::lround(R * std::cos(a1)));
        Triangle(p, QPolygon({QPoint(cx, cy), QPoint(cx + x0, cy + y0), QPoint(cx + x1, cy + y1)}),
                 C(k, N));
        Triangle(p, QPolygon({QPoint(cx, cy), QPoint(cx - x0, cy + y0), QPoint(cx - x1, cy + y1)}),
                 C(k, N));
      }
      break;
    }
    case gtDiagGrid: {
      Fill(p, QRect(0, 0, W, H / 2), c1);
      Fill(p, QRect(0, H / 2, W, H - H / 2), c2);
      const int q = H / 4;
      // Even rows fade over the upper half and odd rows over the lower; for H = 100 these are rows
      // 0..50 and 49..99. The even columns then overwrite both.
      for (int k = 0; k <= q; ++k) HLine(p, 2 * k, W, C(k, q));
      for (int k = 0; k <= q; ++k) HLine(p, 2 * k + 2 * q - 1, W, C(k, q));
      const int pw = W / 2;
      for (int k = 0; k <= pw; ++k) VLine(p, 2 * k, H, C(k, pw));
      break;
    }
    case gtRect:
      for (int k = N - 1; k >= 0; --k) {
        const int a = GradMulDiv(k, W / 2, N - 1), b = GradMulDiv(k, H / 2, N - 1);
        Fill(p, QRect(cx - a, cy - b, 2 * a + 1, 2 * b + 1), C(k, N));
      }
      break;
  }
}

void TGradFill::DrawGradient(QImage &bmp) const {
  if (bmp.isNull()) return;
  const int W = bmp.width(), H = bmp.height();
  QPainter p(&bmp);
  DrawPattern(p, W, H);
  if (FGridMode == gmVert || FGridMode == gmBoth)
    for (int i = 0; i <= W / 2; ++i) VLine(p, 2 * i, H, FGridColor);
  if (FGridMode == gmHoriz || FGridMode == gmBoth)
    for (int i = 0; i <= H / 2; ++i) HLine(p, 2 * i, W, FGridColor);
  // Goes by FWidth and FHeight, which match the image Paint creates.
  DrawFrame(p, FFrameStyle, 0, 0, FWidth - 1, FHeight - 1, 0xFFFFFF, 0xC0C0C0, 0x808080, 0, 0);
}

void TGradFill::Paint(QPainter &Canvas) {
  if (FWidth > 0 && FHeight > 0) {
    QImage bmp(FWidth, FHeight, QImage::Format_RGB32);
    // A new QImage holds uninitialised pixels, so any the pattern misses show white.
    bmp.fill(Qt::white);
    DrawGradient(bmp);
    Canvas.drawImage(0, 0, bmp);
  }
  // Runs even when the size is zero and no image was drawn.
  if (OnPaint) OnPaint(this);
}

void TGradFill::Invalidate() {
  if (OnInvalidate) OnInvalidate();
}

void TGradFill::SetSize(int AWidth, int AHeight) {
  FWidth = std::max(AWidth, 0);
  FHeight = std::max(AHeight, 0);
  Invalidate();
}

// The Org fields keep the unflipped pair, so while flipped the new first colour is stored as the
// original last one and survives flipping back.
void TGradFill::SetColorFirst(TColor value) {
  FColorFirst = value;
  (FColorsFlipped ? FColLastOrg : FColFirstOrg) = value;
  Invalidate();
}

void TGradFill::SetColorLast(TColor value) {
  FColorLast = value;
  (FColorsFlipped ? FColFirstOrg : FColLastOrg) = value;
  Invalidate();
}

// Derives both colours from the Org pair instead of swapping them, so setting the same value twice
// changes nothing.
void TGradFill::SetColorFlipped(bool value) {
  FColorsFlipped = value;
  FColorFirst = value ? FColLastOrg : FColFirstOrg;
  FColorLast = value ? FColFirstOrg : FColLastOrg;
  Invalidate();
}

void TGradFill::SetFillType(TGradType value) {
  if (value == FGradType) return;
  FGradType = value;
  Invalidate();
}

void TGradFill::SetFrameStyle(TFrameStyle value) {
  FFrameStyle = value;
  Invalidate();
}

void TGradFill::SetGridColor(TColor value) {
  FGridColor = value;
  Invalidate();
}

void TGradFill::SetGridMode(TGridMode value) {
  FGridMode = value;
  Invalidate();
}

// At least 1 keeps the divisions by N in DrawPattern valid.
void TGradFill::SetNrColors(int value) {
  FNrColors = std::clamp(value, 1, 255);
  Invalidate();
}
