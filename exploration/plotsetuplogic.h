// The numbers behind the plot set-up dialog: ranges rounded outwards to scale ticks and the
// check of fixed zoom ranges typed by the user.
#pragma once

#include "foundation/basetypes.h"

#include <QString>

#include <vector>

// Lo and Hi rounded outwards to the scale ticks Ticks (ascending): a bound more than 1e-10
// beyond its outermost tick moves one tick distance beyond it, else onto it. Fewer than two
// ticks keep Lo and Hi.
void RoundRangeToTicks(const std::vector<double> &Ticks, double Lo, double Hi, double &RLo,
                       double &RHi);

// A real number typed in an edit (exponent form allowed, blanks around it ignored); false when
// the text is not one number.
bool ReadReal(const QString &Text, double &Value);

// The fixed ranges of the four edits (low x, high x, low y, high y) into Range (Left..Right the
// x range, Top..Bottom the y range). The message key of the first fault, or empty: a text that is
// not a number "MSG_FIXEDRANGE_NOTNUMBER", a low end not below its high end
// "MSG_FIXEDRANGE_ORDER", a bound at or below 0 on a logarithmic axis "MSG_FIXEDRANGE_LOG".
QString CheckFixedRanges(const QString &LowX, const QString &HighX, const QString &LowY,
                         const QString &HighY, bool LogX, bool LogY, TRectDouble &Range);
