// Colour arithmetic on TColor values and the lookup in the named-colour table.
#include "foundation/colors.h"

#include "foundation/numtotext.h"
#include "foundation/scanning.h"
#include "foundation/stringutils.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace {

int RedOf(TColor c) {
  return int(c & 0xFF);
}
int GreenOf(TColor c) {
  return int((c >> 8) & 0xFF);
}
int BlueOf(TColor c) {
  return int((c >> 16) & 0xFF);
}

// Channels are cut to their low byte, not clamped: 256 would become 0, -1 would become 255.
TColor MakeColor(int r, int g, int b) {
  return TColor(r & 0xFF) | (TColor(g & 0xFF) << 8) | (TColor(b & 0xFF) << 16);
}

// NaN counts as the lower bound, so no routine of this file produces an undefined integer.
double Clamp01(double x) {
  return x > 0 ? std::min(x, 1.0) : 0.0;
}

int RoundHalfEven(double x) {
  return int(std::nearbyint(x));
}

// Both ends lie in 0..255, so trunc rounds down whichever way the colours run: 10 to 21 at 0.25 is
// 12.75 and gives 12.
int InterpolateChannel(int c1, int c2, double f) {
  return int(std::trunc(c1 + (c2 - c1) * f));
}

}  // namespace

int NamedColorIndex(TColor Cl) {
  const auto it = std::find_if(NamedColors.begin(), NamedColors.end(),
                               [Cl](const TNamedColor &nc) { return nc.Value == Cl; });
  return it == NamedColors.end() ? 0 : int(it - NamedColors.begin()) + 1;
}

QString ColorToHexStr(TColor Cl) {
  return Hex(int(Cl), 8);
}

TColor HexStrToColor(const QString &HexStr) {
  const QString s = StripLTBlanks(HexStr);
  if (s.isEmpty()) return 0;
  int pos = 1;  // the scanner steps over a "$" in the first place itself
  return TColor(ScanHexAt(s, pos));
}

QString ColorToHexText(TColor Cl, bool AddHex) {
  const QString hex = QStringLiteral("$") + ColorToHexStr(Cl);
  const int nr = NamedColorIndex(Cl);
  if (nr == 0) return hex;
  const QString name = QString::fromLatin1(NamedColors[nr - 1].Name);
  return AddHex ? hex + QStringLiteral(" (cl") + name + QStringLiteral(")") : name;
}

QColor TColorToQColor(TColor Cl) {
  return QColor(RedOf(Cl), GreenOf(Cl), BlueOf(Cl));
}

TColor QColorToTColor(const QColor &Color) {
  return MakeColor(Color.red(), Color.green(), Color.blue());
}

TColor InterpolateColor(TColor Color1, TColor Color2, double Fraction) {
  const double f = Clamp01(Fraction);
  return MakeColor(InterpolateChannel(RedOf(Color1), RedOf(Color2), f),
                   InterpolateChannel(GreenOf(Color1), GreenOf(Color2), f),
                   InterpolateChannel(BlueOf(Color1), BlueOf(Color2), f));
}

TColor MeanColor(TColor Color1, TColor Color2) {
  return InterpolateColor(Color1, Color2, 0.5);
}

TColor InvertColor(TColor Cl) {
  // The complement also sets the top byte, which the mask clears: 0x00102030 becomes 0xFFEFDFCF,
  // then 0x00EFDFCF.
  return (~Cl) & 0x00FFFFFF;
}

TColor ReverseRGBColor(TColor cl) {
  return MakeColor(BlueOf(cl), GreenOf(cl), RedOf(cl));
}

int RGBToGrayValue(int R, int G, int B) {
  // In hundredths the weighted sum is an exact integer, so ties are decided exactly.
  const int64_t v = 30 * int64_t(R) + 59 * int64_t(G) + 11 * int64_t(B);
  int64_t q = v / 100;
  int64_t rem = v % 100;
  // Division truncates toward zero; this turns it into floor and remainder: -50 gives q 0, rem
  // -50, then q -1, rem 50, and the tie below ends at 0.
  if (rem < 0) {
    rem += 100;
    --q;
  }
  // A tie moves only an odd q: 7650 (pure red) stays at 76, 150 goes from 1 to 2.
  if (rem > 50 || (rem == 50 && (q & 1) != 0)) ++q;
  return int(q);
}

TColor RGBToGrayColor(int R, int G, int B) {
  return TColor(RGBToGrayValue(R, G, B) & 0xFF) * 0x010101;
}

int ColorToGrayValue(TColor Cl) {
  return RGBToGrayValue(RedOf(Cl), GreenOf(Cl), BlueOf(Cl));
}

TColor ColorToGrayColor(TColor Cl) {
  return RGBToGrayColor(RedOf(Cl), GreenOf(Cl), BlueOf(Cl));
}

double ColorDistance(TColor Color1, TColor Color2) {
  const double dr = RedOf(Color1) - RedOf(Color2);
  const double dg = GreenOf(Color1) - GreenOf(Color2);
  const double db = BlueOf(Color1) - BlueOf(Color2);
  // 195075 is 3 * 255 * 255, the largest possible sum of squares.
  return std::sqrt((dr * dr + dg * dg + db * db) / 195075.0);
}

void HSIToRGB(double Hue, double Sat, double Intens, int &R, int &G, int &B) {
  Sat = Clamp01(Sat);
  Intens = Clamp01(Intens);
  // Written as a negated range test so that NaN, too, becomes 0.
  if (!(Hue >= 0 && Hue < 360)) Hue = 0;
  if (Sat == 0) {
    R = G = B = RoundHalfEven(255 * Intens);
    return;
  }
  const double h = Hue / 60;
  // The sector picks the row, f is the place within it: Hue 90 with Sat and Intens 1 gives h 1.5,
  // sector 1, f 0.5 and q 0.5, so {q, v, p} ends as 128, 255, 0.
  const int sector = int(std::trunc(h));
  const double f = h - sector;
  const double v = Intens;
  const double p = Intens * (1 - Sat);
  const double q = Intens * (1 - Sat * f);
  const double t = Intens * (1 - Sat * (1 - f));
  const double rgb[6][3] = {{v, t, p}, {q, v, p}, {p, v, t}, {p, q, v}, {t, p, v}, {v, p, q}};
  const double *c = rgb[std::clamp(sector, 0, 5)];
  R = RoundHalfEven(255 * c[0]);
  G = RoundHalfEven(255 * c[1]);
  B = RoundHalfEven(255 * c[2]);
}

void RGBToHSI(int R, int G, int B, double &Hue, double &Sat, double &Intens) {
  const int mx = std::max({R, G, B});
  const int mn = std::min({R, G, B});
  Intens = (double(R) + G + B) / 3 / 255;
  // Black must leave before the division by Intens, which is 0 for it.
  if (mx == 0) {
    Sat = 0;
    Hue = 0;
    return;
  }
  Sat = 1 - (mn / 255.0) / Intens;
  // For a grey the mean equals the channel exactly, so Sat is exactly 0 and the division by d, 0
  // here, is not reached.
  if (Sat == 0) {
    Hue = -1;
    return;
  }
  const double d = mx - mn;
  if (R >= G && R >= B)
    Hue = (G - B) / d;
  else if (G >= B)
    Hue = (B - R) / d + 2;
  else
    Hue = (R - G) / d + 4;
  Hue *= 60;
  // Red as the maximum with blue above green gives a negative angle: 200, 100, 150 gives -0.5,
  // then -30, and becomes 330.
  if (Hue < 0) Hue += 360;
}
