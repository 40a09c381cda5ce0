// Colour arithmetic on TColor values (0x00BBGGRR), conversion to QColor, grey values, hue/
// saturation/intensity, a normalised colour distance, hexadecimal texts and the named colours.
#pragma once

#include "foundation/basetypes.h"

#include <QColor>
#include <QString>

#include <array>

// The arithmetic reads only the three low bytes of a colour and produces colours with a zero top
// byte; the hexadecimal texts and the name lookup keep all 32 bits.

struct TNamedColor {
  TColor Value;
  const char *Name;
};

inline constexpr int NrOfNamedColors = 466;

// Entry number n (1-based) is NamedColors[n - 1]. Several values occur more than once.
extern const std::array<TNamedColor, NrOfNamedColors> NamedColors;

// Number of the first (lowest-numbered) entry whose value equals Cl in all 32 bits; 0 if none.
int NamedColorIndex(TColor Cl);

// The 32-bit value as eight upper-case hex digits, no prefix.
QString ColorToHexStr(TColor Cl);

// Hex digits after optional blanks and an optional "$" (either case); reading stops at the first
// other character and keeps the low 32 bits. "" gives 0, "ff" 255, "12G4" 18.
TColor HexStrToColor(const QString &HexStr);

// "$" and eight hex digits; for a named colour (the first entry of that exact value) with
// AddHex that text followed by " (cl<name>)", without AddHex the name alone.
QString ColorToHexText(TColor Cl, bool AddHex);

// Opaque QColor of Cl and back (the alpha channel is dropped).
QColor TColorToQColor(TColor Cl);
TColor QColorToTColor(const QColor &Color);

// Per channel trunc(c1 + (c2 - c1) * Fraction); Fraction is clamped to 0..1 (NaN counts as 0).
TColor InterpolateColor(TColor Color1, TColor Color2, double Fraction);

// InterpolateColor at 0.5: the mean of 0 and 255 is 127.
TColor MeanColor(TColor Color1, TColor Color2);

// Each channel c becomes 255 - c.
TColor InvertColor(TColor Cl);

// Exchanges the red and the blue byte.
TColor ReverseRGBColor(TColor cl);

// round(0.3 R + 0.59 G + 0.11 B), halves to even, from the exact decimal value.
int RGBToGrayValue(int R, int G, int B);

// The grey g * 0x010101 of the grey value g (its low byte).
TColor RGBToGrayColor(int R, int G, int B);
int ColorToGrayValue(TColor Cl);
TColor ColorToGrayColor(TColor Cl);

// Euclidean RGB distance scaled so that black to white is 1.
double ColorDistance(TColor Color1, TColor Color2);

// Hexcone model: Hue in degrees (below 0 or from 360 on counts as 0), Sat and Intens clamped to
// 0..1; channels rounded with halves to even. Not the inverse of RGBToHSI, whose saturation is
// that of the HSI model (based on the channel mean).
void HSIToRGB(double Hue, double Sat, double Intens, int &R, int &G, int &B);

// Intens is the channel mean / 255; black gives Hue 0 and Sat 0, a grey Hue -1 and Sat 0. Not the
// inverse of HSIToRGB (see there).
void RGBToHSI(int R, int G, int B, double &Hue, double &Sat, double &Intens);
