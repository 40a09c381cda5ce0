// Replay of a chart's display list onto a painter: grid, data and annotation items by kind,
// text labels and the plot frame.
#pragma once

#include "foundation/basetypes.h"

#include <QPen>
#include <QRect>
#include <QString>

class QFontMetrics;
class QPainter;
class TDEridiCore;

// Pen style of the platform as Qt's.
Qt::PenStyle QtPenStyle(TPenStyle Style);

// Draws what the chart's RenderData draws; the plot area's top-left corner lands at the offset.
void ReplayDisplayList(TDEridiCore &Chart, QPainter &Canvas, int OffsetX, int OffsetY,
                       bool BlackWhite, int KeepGrid);

// The rectangle whose outline and fill cover l..r-1 and t..b-1.
QRect BoxRect(int l, int t, int r, int b);

// Caption cut to room pixels: its first n - 2 characters and "...", n being its share of the
// characters that fit; unchanged when it fits.
QString TrimCaption(const QString &Caption, const QFontMetrics &fm, int room);

// Number of lines of Text (split at line feeds), the widest line, the line height (text height
// + 1) and the total height.
int MeasureText(const QString &Text, QPainter &Canvas, int &MaxWidth, int &TotalHeight,
                int &LineHeight);
