// Chart helpers of the signal windows: a column drawn as a signal over its row numbers (broken
// where a cell holds no number, in pieces of their own colours), value ranges padded for the
// chart, the shaded stretch or band between two vertical crosshairs, and series of values drawn
// as polylines or spectral lines.
#pragma once

#include "foundation/basetypes.h"

class TDEridiCore;
class TDataTable;

// A colour from its red, green and blue parts (0x00BBGGRR).
constexpr TColor SignalRGB(int r, int g, int b) {
  return static_cast<TColor>(r) | (static_cast<TColor>(g) << 8) | (static_cast<TColor>(b) << 16);
}

inline constexpr TColor clSignalSilver = 0xC0C0C0;
inline constexpr TColor clSignalBlack = 0x000000;
inline constexpr TColor clSignalGrey = 0x808080;
inline constexpr TColor clMoneyGreen = 0xC0DCC0;

// The extremes widened by 5 % below and then by 5 % of the new span above; equal extremes give
// Min - 1 .. Max + 1.
void PadRange(double Min, double Max, double &Lo, double &Hi);
// The padded range of the numbers of column Col in rows 1..N; a column without numbers
// gives -1 .. 1.
void PaddedColumnRange(const TDataTable &Data, int Col, double &Lo, double &Hi);

// Round to the nearest integer, halves to the even neighbour.
int RoundEven(double x);
// The stretch of rows between two crosshair positions: each rounded, ordered.
void StretchFromCrossHairs(double x1, double x2, int &First, int &Last);

// Adds the polyline of column Col over rows FirstRow..LastRow (x = row number, clamped to the
// table) in Color; a cell without a number breaks it and the next number starts a new piece.
void DrawColumnSignal(TDEridiCore &Chart, const TDataTable &Data, int Col, int FirstRow,
                      int LastRow, TColor Color);
// The column in three pieces: rows 1..First and Last..N in Outside, First..Last in Inside (the
// boundary rows belong to both).
void DrawColumnStretch(TDEridiCore &Chart, const TDataTable &Data, int Col, int First, int Last,
                       TColor Outside, TColor Inside);

// Adds the polyline through (X0 + i, Values[i]); a NaN (an empty cell) breaks it.
void DrawValues(TDEridiCore &Chart, double X0, const TDoubleArray &Values);

// Crosshair n of Chart becomes a vertical line in Color and LineType on layer 1 at x.
void SetVerticalCrossHair(TDEridiCore &Chart, int n, TColor Color, TPenStyle LineType, double x);
// The background area of Chart in Mode and Color spans Left..Right (in either order).
void SetBackgroundStripe(TDEridiCore &Chart, int Mode, TColor Color, double Left, double Right);
// The background stripe follows crosshairs 1 and 2.
void StripeBetweenCrossHairs(TDEridiCore &Chart);
