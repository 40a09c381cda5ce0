// Texts of numeric axis labels: the tick number format, automatic decimals, the inscription
// template and the user tick texts.
#pragma once

#include <QString>

// dec = -1: two significant digits in the form " 1.5E+03" (sign place, digit, '.', digit, 'E',
// exponent sign, two exponent digits), one character more where the exponent needs three.
// dec >= 0: fixed point with dec decimals, '.' as separator, no padding.
QString FormatTickNumber(double v, int dec);

// d unless it is -2 or -3; else -1 for spans >= 1e6 or <= 1e-4, 0 for spans >= 100, otherwise
// 2 - Round(ln(span) / 2.5).
int AutoDecPlaces(int d, double hi, double lo);

// The logarithmic variant: d unless it is -2; else -1 for spans >= 1e6 or <= 1e-4, 0 when
// lo >= 1, otherwise 1 - Round(log10(|lo|)). The bounds may come in either order.
int AutoDecPlacesLog(int d, double hi, double lo);

// An empty label stays empty. With '&' in inscript the text before the first '&' goes in front
// of the label and the rest behind it; otherwise inscript is a prefix.
QString ApplyInscript(const QString &label, const QString &inscript);

// Item m (from 1) of the '|'-separated text; past the end the last item, or empty when the text
// ends with '|'.
QString UserTickTextItem(const QString &text, int m);
