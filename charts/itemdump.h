// The readable text of chart items: what the item dump of a chart file shows.
#pragma once

#include "charts/chartitems.h"

#include <QString>

#include <cstdint>

// The lowest Count (1..16; 0 counts as 1) hexadecimal digits of Value, upper case.
QString HexDigits(uint32_t Value, int Count);

// The dump of one item as CR LF separated parts chosen by the bits of Flags: 1 kind, 2 points,
// 8 tag, 4 colour and pen style, 16 class; -1 all of them and the kind's own fields.
QString ItemToText(const TrcChartItem &item, int Flags);
