// The contour grid, its colours and the colour file.
#include "exploration/contourcalc.h"

#include "foundation/safesave.h"
#include "matrix/matrixblock.h"

#include <QFile>

#include <algorithm>
#include <cmath>

namespace {

// Lays out and estimates a contour grid, maps values to colours and stores the three base colours
// in a text file. CalcContourGrid copies the sample, has ContourLayout set ranges and grid
// positions, and then fills the grid; Valid is set only after all that succeeded, and
// ContourCellAt depends on it. All colours come from BlendColors, running from Low over Mid to
// High. Constant coordinates are widened by 0.1 on both sides first, since later steps divide by
// the width of the range.
void WidenConstant(double &Low, double &High) {
  if (Low == High) {
    Low -= 0.1;
    High += 0.1;
  }
}

int Channel(TColor c, int shift) {
  return int((c >> shift) & 0xFF);
}

// Rounding a NaN or an infinity has no defined result, so these become 1 beforehand. 7.6 gives 8
// and 0.3 gives 1.
int AtLeastOne(double v) {
  return std::max(1, int(std::lround(std::isfinite(v) ? v : 1)));
}

}  // namespace

void ContourLayout(const TXYZSample &Sample, const TContourOptions &Options,
                   TContourResult &Result) {
  double xmin = Sample.XMin, xmax = Sample.XMax, ymin = Sample.YMin, ymax = Sample.YMax;
  double zmin = Sample.ZMin, zmax = Sample.ZMax;
  WidenConstant(xmin, xmax);
  WidenConstant(ymin, ymax);
  WidenConstant(zmin, zmax);
  // A margin of 2 percent on each side: data from 0 to 10 give a range from -0.2 to 10.2.
  Result.XLow = xmin - 0.02 * (xmax - xmin);
  Result.XHigh = xmax + 0.02 * (xmax - xmin);
  Result.YLow = ymin - 0.02 * (ymax - ymin);
  Result.YHigh = ymax + 0.02 * (ymax - ymin);
  Result.ColorLow = zmin;
  Result.ColorHigh = zmax;
  if (Options.Interquartile && Sample.Rows() > 0) {
    // Sorts a copy, because the Z values must stay in step with X and Y of the sample.
    std::vector<double> z = Sample.Z;
    std::sort(z.begin(), z.end());
    double q1, q2, q3;
    QuartilesOfSorted(z, q1, q2, q3);
    // The median plus and minus the interquartile range: quartiles 2, 5 and 9 give colour limits
    // -2 and 12. If the quartiles coincide, so do the limits, and ColorOfValue returns Mid.
    Result.ColorLow = q2 - std::fabs(q3 - q1);
    Result.ColorHigh = q2 + std::fabs(q3 - q1);
  }
  Result.R = AtLeastOne(Options.Resolution);
  Result.Dx = (Result.XHigh - Result.XLow) / Result.R;
  Result.Dy = (Result.YHigh - Result.YLow) / Result.R;
  Result.Xs.resize(Result.R);
  Result.Ys.resize(Result.R);
  // The positions run from one step above the low limit up to the high limit itself: a range from
  // 0 to 8 with R 4 gives 2, 4, 6, 8.
  for (int i = 1; i <= Result.R; ++i) {
    Result.Xs[i - 1] = Result.XLow + (Result.XHigh - Result.XLow) * i / Result.R;
    Result.Ys[i - 1] = Result.YLow + (Result.YHigh - Result.YLow) * i / Result.R;
  }
}

bool CalcContourGrid(const TXYZSample &Sample, const TContourOptions &Options,
                     TContourResult &Result, const std::function<bool(int Done)> &Progress) {
  // Clears leftovers of an earlier run. Sample must therefore not refer to Result.Sample, which is
  // emptied here before it is copied.
  Result = TContourResult{};
  Result.Sample = Sample;
  if (Sample.Rows() < 1) return false;
  ContourLayout(Result.Sample, Options, Result);
  // On false the layout is already in Result, but Valid stays false.
  if (!GridEstimates(Result.Sample, Result.Xs, Result.Ys, AtLeastOne(Options.NumNb),
                     int(Options.Weighting), Options.Smoothing, Result.Grid, Progress))
    return false;
  Result.Valid = true;
  return true;
}

TColor BlendColors(TColor C1, TColor C2, double F) {
  TColor c = 0;
  for (int shift : {0, 8, 16}) {
    const int a = Channel(C1, shift), b = Channel(C2, shift);
    // Each channel is blended on its own: from 0 to 200 with F 0.25 gives 50. The clamp keeps an F
    // outside 0 to 1 from spilling into the neighbouring channel.
    c |= TColor(std::clamp(int(std::lround(a + F * (b - a))), 0, 255)) << shift;
  }
  return c;
}

TColor ColorOfValue(double z, double Low, double High, const TContourColors &Colors) {
  // Also taken when a limit is NaN, and it keeps the division below from dividing by 0.
  if (!(High > Low)) return Colors.Mid;
  const double t = (std::clamp(z, Low, High) - Low) / (High - Low);
  // Each half of the range is stretched to 0 to 1: t 0.75 is halfway from Mid to High, t 0.25
  // halfway from Low to Mid.
  if (t >= 0.5) return BlendColors(Colors.Mid, Colors.High, 2 * (t - 0.5));
  return BlendColors(Colors.Low, Colors.Mid, 2 * t);
}

TColor ColorBarLine(int K, const TContourColors &Colors) {
  const int half = ColorBarLines / 2;
  // K counts from 0, which gives Low; K equal to half gives exactly Mid.
  if (K < half) return BlendColors(Colors.Low, Colors.Mid, double(K) / half);
  return BlendColors(Colors.Mid, Colors.High, double(K - half) / half);
}

bool WriteContourColors(const QString &FileName, const TContourColors &Colors) {
  return SaveThroughTemporary(FileName, [&](QIODevice &f) {
    // One decimal number per line, in the order ReadContourColors expects.
    for (TColor c : {Colors.Low, Colors.Mid, Colors.High})
      if (f.write(QString::number(c).toLatin1() + "\r\n") < 0) return false;
    return true;
  });
}

bool ReadContourColors(const QString &FileName, TContourColors &Colors, int &BadLine) {
  // When the result is false, 0 means the file could not be opened, and 1 to 3 is the line that
  // could not be used.
  BadLine = 0;
  QFile f(FileName);
  if (!f.open(QIODevice::ReadOnly)) return false;
  // Colors is assigned only after all three lines were read, so a bad file leaves the caller's
  // colours unchanged.
  TColor read[3];
  for (int i = 0; i < 3; ++i) {
    // A colour file is three short lines; a longer line is not one.
    const QString line = QString::fromLatin1(f.readLine(64)).trimmed();
    // Only leading digits count and text behind them is ignored, so "255 x" reads as 255. A sign
    // or an empty line gives no digits and is a bad line.
    int digits = 0;
    while (digits < line.size() && digits < 10 && line[digits].isDigit()) ++digits;
    bool ok = digits > 0;
    const long long v = ok ? line.left(digits).toLongLong(&ok) : 0;
    if (!ok || v > 0xFFFFFF) {
      BadLine = i + 1;
      return false;
    }
    read[i] = TColor(v);
  }
  Colors = {read[0], read[1], read[2]};
  return true;
}

bool ContourCellAt(const TContourResult &Result, double X, double Y, int &I, int &J) {
  if (!Result.Valid || !(Result.Dx > 0) || !(Result.Dy > 0)) return false;
  // Cell i covers XLow + (i - 1) dx .. XLow + (i + 1) dx; cells are painted with i, then j,
  // rising, so the highest of the covering cells shows.
  const auto cell = [&](double v, double low, double step, int &k) {
    const double f = (v - low) / step;
    // The last cell reaches one step beyond the high limit, hence R + 1. The negated comparison
    // also turns away NaN.
    if (!(f >= 0) || f > Result.R + 1) return false;
    // With R 4, an f of 2.3 lies in cells 2 and 3, and 3 is taken; an f of 4.6 would give 5 and is
    // held at 4.
    k = std::min(int(std::floor(f)) + 1, Result.R);
    return true;
  };
  return cell(X, Result.XLow, Result.Dx, I) && cell(Y, Result.YLow, Result.Dy, J);
}
