// The chart file: a header record, the items as 104-byte little-endian records and the long
// texts as Windows-1252 lines ending in CR LF.
#pragma once

#include "charts/chartitems.h"

#include <QString>

#include <vector>

inline constexpr int ChartRecordSize = 104;

// Writes every field at its offset into the zeroed record; text bytes behind the length are 0.
void EncodeChartRecord(const TrcChartItem &item, char *rec);
// False when a byte is out of range: kind (0..23), layer (1..16), coordinate mode, pen style,
// frame style or text length.
bool DecodeChartRecord(const char *rec, TrcChartItem &item);

// The header record of a data or an annotation file with N items and M long texts.
TrcChartItem ChartFileHeader(bool anno, int N, int M);

// What a chart file holds: its items and the long-text lines that ended in CR LF.
struct TChartFileContent {
  TRcItemContainer Items;
  std::vector<QString> Lines;
};
// Reads a whole file: N on success, -2 for a file of the other kind, -1 for a file that cannot be
// read or is damaged. At most MaxLines lines are read.
int ReadChartFile(const QString &FName, bool anno, int MaxLines, TChartFileContent &Content);
// False (with the system's message in ErrorText) when the file cannot be written; a previous
// file then stays as it was.
bool WriteChartFile(const QString &FName, bool anno, const TChartItemList &list,
                    QString &ErrorText);
