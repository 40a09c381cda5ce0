// The block of descriptive statistics as memo lines or HTML, and the bivariate block of two
// columns or two rows.
#pragma once

#include "shell/univariatestats.h"

#include <QString>
#include <QStringList>

// Confidence levels 0..6: 90 % to 99.99 %.
inline constexpr int NumConfidenceLevels = 7;
double ConfidenceAlpha(int ConfIx);
QString ConfidenceText(int ConfIx);

// Appends the lines for data of measurement scale MScale (0 unknown .. 4 ratio).
void FormatUnivariateStats(QStringList &Memo, int ConfIx, int MScale,
                           const TUnivariateResult &R = UnivariateResult);
QString FormatUnivariateStatsHtml(int ConfIx, const TUnivariateResult &R = UnivariateResult);

// Empty when the columns are the same or either is nominal.
QString FormatBivariateStatsHtml(int Col1, int Col2, const TDataTable &Table = CurrentDataTable());
// Empty when the rows are the same.
QString FormatBivariateStatsHtmlRows(int Row1, int Row2,
                                     const TDataTable &Table = CurrentDataTable());
