// The correlation tables (report and grid) and the Fourier spectrum table on data scaled by 1e-4
// and 1e4: every number shows at least four significant digits.
#include "dataedit/corrtable.h"
#include "dataedit/fftspectrum.h"
#include "datatable/datatable.h"
#include "datatable/grid/gridtext.h"
#include "foundation/formatting.h"
#include "matrix/matrix.h"
#include "shell/commdata.h"
#include "statistics/fastfourier.h"
#include "tests/common/reportdigits.h"
#include "tests/common/rowname.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

// 32 rows of four signals of different size and shape, multiplied by Scale.
void FillScaledSignals(TDataTable &Table, double Scale) {
  Table.Resize(4, 32);
  for (int r = 1; r <= 32; ++r) {
    const double values[] = {r + 3 * std::sin(2.1 * r), std::cos(0.9 * r), 0.01 * std::sin(1.3 * r),
                             50 + 2 * r - 4 * std::cos(0.9 * r) + 5 * std::sin(1.7 * r)};
    for (int c = 1; c <= 4; ++c) {
      Table.SetElem(c, r, Scale * values[c - 1]);
      Table.SetCellState(c, r, 0);
    }
  }
}

// The report's lines and the grid's texts of the lower triangle.
template <int Mode>
QStringList ScaledCorrTableLines(const TDataTable &T) {
  TDataTable data;
  data.Assign(&T);
  TMatrix m;
  EXPECT_TRUE(CalcCorrelationTable(data, Mode, m));
  TDataTable tab;
  FillCorrelationTable(tab, m, data);
  QStringList lines = CorrTableReport(tab, data, Mode, {"table", "File", "x.asc", "o", "n", ""});
  for (int c = 1; c <= tab.NrOfColumns(); ++c)
    for (int r = c; r <= tab.NrOfRows(); ++r)
      lines << GridCellText(tab, c, r, ReportDigits, CorrColumnDecimals(tab, c));
  return lines;
}

// The spectrum of the last signal (its sine terms of lines 0 and N/2 are 0).
QStringList ScaledSpectrumLines(const TDataTable &T) {
  TFastFourier f;
  f.SetSpectrumSize(32);
  LoadSegment(f, T, 4, 1);
  f.Transform();
  return SpectrumTableLines(f).mid(1, 17);
}

class DataToolReportsScaled : public testing::TestWithParam<TScaledReport> {};

TEST_P(DataToolReportsScaled, ShowFourSignificantDigits) {
  TDataTable t;
  FillScaledSignals(t, GetParam().scale);
  const QStringList lines = GetParam().lines(t);
  ASSERT_GT(lines.size(), 10);
  EXPECT_EQ(ScaledReportFindings(GetParam(), lines), QStringList())
      << lines.join(u'\n').toStdString();
}

INSTANTIATE_TEST_SUITE_P(
    Scales, DataToolReportsScaled,
    testing::Values(TScaledReport{"CorrelationsSmall", 1e-4, ScaledCorrTableLines<cmCorr>},
                    TScaledReport{"RankCorrelationsLarge", 1e4, ScaledCorrTableLines<cmRankCorr>},
                    TScaledReport{"DeterminationsSmall", 1e-4, ScaledCorrTableLines<cmDeter>},
                    TScaledReport{"CovariancesSmall", 1e-4, ScaledCorrTableLines<cmCovar>},
                    TScaledReport{"CovariancesLarge", 1e4, ScaledCorrTableLines<cmCovar>},
                    TScaledReport{"ScatterSmall", 1e-4, ScaledCorrTableLines<cmScatter>},
                    TScaledReport{"ScatterLarge", 1e4, ScaledCorrTableLines<cmScatter>},
                    TScaledReport{"SquaredDifferencesSmall", 1e-4, ScaledCorrTableLines<cmPress>,
                                  true},
                    TScaledReport{"SpectrumSmall", 1e-4, ScaledSpectrumLines, true},
                    TScaledReport{"SpectrumLarge", 1e4, ScaledSpectrumLines, true}),
    RowName<TScaledReport>);

}  // namespace
