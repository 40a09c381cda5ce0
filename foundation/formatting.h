// Reals, Booleans, tri-states, variants and arrays as text: the program's own locale-free formats.
#pragma once

#include "foundation/basetypes.h"

#include <QString>
#include <QVariant>

#include <cstdint>
#include <span>

// The workhorse. DecP >= 0: fixed form with DecP decimals (at most 216), right-aligned with
// blanks in |FieldWidth| characters and never cut. DecP < 0: scientific form of max(W, 10)
// characters with a four-digit exponent; DecP = -2 gives a two-digit exponent in W characters
// (asterisks when the exponent needs three digits). Magnitudes above 2^119 or below about 1E-35
// always take the scientific form. A negative FieldWidth pads with zeros instead of blanks.
// Rounding is half away from zero on the 18-significant-digit expansion of r.
// Infinities and NaN give "+Inf", "-Inf", "Nan" (always blank-padded).
QString strff(double r, int FieldWidth, int DecP);
// strff for the program's data files, so that every number reads back with the DecP significant
// digits it was written for: the fixed form with DecP decimals where it keeps them (so files
// read as they always did), else the exponent form with DecP significant digits (two at least)
// right-aligned in |FieldWidth|. From 17 digits on the text reads back as r itself and holds
// no more digits than the shortest text that does (one decimal at least). Zero keeps its sign.
// Other DecP as strff, except that an exponent of three digits is written whole, never as
// asterisks.
QString strffKeepingDigits(double r, int FieldWidth, int DecP);
// The least number of significant digits a report or result grid shows.
inline constexpr int ReportDigits = 4;
// strff for reports and result grids: the fixed form with DecP decimals where it shows
// ReportDigits significant digits (or the number is 0) and has at most 17 integer digits, else
// the exponent form with that many,
// right-aligned in FieldWidth; exponent forms (DecP < 0) are widened to hold them and never cut
// to asterisks. Blank-padded only.
QString strffShowing(double r, int FieldWidth, int DecP);
// strff's text appended to Out without a string of its own (long number lists).
void AppendStrff(QString &Out, double r, int FieldWidth, int DecP);

// strff's text with a "+" for non-negative numbers, taking the place of a pad where there is one.
QString FormatFloatWDSigned(double r, int FieldWidth, int DecP);

// value with NSigDig significant digits fitted into Width; the exponent form may be wider, and
// an exponent of three digits is written whole, never as asterisks.
QString FormatFloatFit(double value, int Width, int NSigDig);

// FormatFloatFit for data files: zero keeps its sign; from 17 digits on as
// strffKeepingDigits(value, Width, NSigDig).
QString FormatFloatFitWhole(double value, int Width, int NSigDig);

// FormatFloatFit, with leading and trailing blanks removed when NoBlanks is true.
QString SigDigStr(double Data, int Width, int NSigDig, bool NoBlanks);

// value with N significant digits (N clamped to 2 .. 16), no blanks.
QString FormatFloatSig(double value, int N);

// FormatFloatSig with every "." replaced by "," when comma is true.
QString FormatFloatSigComma(double value, int N, bool comma);

// Styles 0 .. 7: TRUE/FALSE, T/F, .T./.F., 1/0, -1/0, FF/00, YES/NO, GOOD/BAD; others as 0.
QString BoolToText(bool value, int style);

// "true", "1", "+1", "yes" -> tsTrue; "false", "-1", "no" -> tsFalse; else tsUndefined.
// Case and surrounding blanks do not matter.
TTriState TextToTriState(const QString &text);

// Style 1: "-1"/"1"/"0"; style 2: "no"/"yes"/"unknown"; others: "false"/"true"/"".
QString TriStateToText(TTriState value, int style);

// One variant value: "NULL" for nullptr, integers in decimal, reals as strff(v, 12, -2),
// Booleans as BoolToText(v, 0), texts (QString, and QByteArray as Windows-1252) as they are,
// a QVariantList as "array of variant";
// anything else "(unknown type: <QMetaType id>)", so an invalid variant gives "(unknown type: 0)".
QString SimpleVariantToText(const QVariant &v);

// A value, or a QVariantList nested up to three levels, as a short multi-line listing
// (at most 12 items per line, 10 lines per layer and 3 layers).
QString VariantToText(const QVariant &v);

// Comma-separated lists, "[...]" when brackets is set; MaxCount > 0 limits the items shown
// (then "..." stands for the rest); TrailComma appends a "," so a caller can add items.
QString IntArrayToStr(std::span<const int32_t> values, bool TrailComma, int MaxCount,
                      bool brackets);
QString IntDynArrayToStr(const TIntArray &values, bool TrailComma, int MaxCount, bool brackets);
QString BoolArrayToStr(const TBoolArray &values, bool TrailComma, int MaxCount, bool brackets);
// Items as FormatFloatSig(item, SigDig).
QString DoubleArrayToStr(std::span<const double> values, bool TrailComma, int MaxCount, int SigDig,
                         bool brackets);
QString DoubleDynArrayToStr(const TDoubleArray &values, bool TrailComma, int MaxCount, int SigDig,
                            bool brackets);
// strffShowing's text appended to Out without a string of its own (long number lists).
void AppendStrffShowing(QString &Out, double r, int FieldWidth, int DecP);
// A share in per cent for reports and result grids: strffShowing with 2 decimals, but below 10
// as many decimals as ReportDigits significant digits need (4 below 1), down to 0.1.
QString PercentShowing(double Percent, int FieldWidth);
// The standard deviation of a number of runs as ReportNumber with 4 decimals, or "-" when fewer
// than Least runs gave none (a single run has no spread; it is not 0).
QString SpreadShowing(double Dev, size_t Runs, size_t Least);

// strffShowing without blanks: a number within the text of a report's line.
QString ReportNumber(double r, int DecP);
// A number a window shows outside its reports (labels, chart captions, read-outs), without
// blanks: ReportDigits significant digits, at least MinDecimals decimals, fixed from 1E-4 to
// 1E7, else the exponent form (a three-digit exponent written whole).
QString ShownNumber(double r, int MinDecimals = 0);
// A p value as ReportNumber, so a small one keeps its exponent; one that underflowed to 0 reads
// "< 1E-300", never 0.
QString PValueShowing(double p, int DecP);

// A number of a table's column (DecP >= 0): strff's fixed form with DecP decimals where it shows
// ReportDigits significant digits (or the number is 0) within FieldWidth, else those digits with
// as many decimals as they need in FieldWidth (FormatFloatFit), the exponent form only where that
// does not fit.
QString ReportColumnNumber(double r, int FieldWidth, int DecP);
