// TFastFourier against numpy.fft and scipy windows, and the spectrum readers on small signals.
#include "statistics/fastfourier.h"
#include "tests/common/testpaths.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QStringList>

#include <cmath>
#include <map>
#include <numbers>
#include <string>
#include <vector>

namespace {

using TRows = std::vector<std::vector<double>>;

// Blocks "name count" followed by count lines of numbers, from gen_fastfourier.py.
const std::map<std::string, TRows> &Reference() {
  // The lambda runs once, on the first call, so the fixture is parsed a single time and references
  // into the map stay valid afterwards.
  static const std::map<std::string, TRows> blocks = [] {
    std::map<std::string, TRows> result;
    QFile f((VareloTestData() + QStringLiteral("/fastfourier.txt")));
    // An unreadable file yields an empty map; Block then reports each name it cannot find.
    if (!f.open(QIODevice::ReadOnly)) return result;
    const QStringList lines = QString::fromLatin1(f.readAll()).split(u'\n', Qt::SkipEmptyParts);
    for (qsizetype i = 0; i < lines.size();) {
      const QStringList head = lines[i++].split(u' ');
      TRows &rows = result[head[0].toStdString()];
      // The count from the header ends the block, and the second condition stops at the end of a
      // file that is cut short. Reading head[1] requires a blank and a count in each header line.
      for (int r = head[1].toInt(); r > 0 && i < lines.size(); --r) {
        std::vector<double> row;
        for (const QString &v : lines[i++].split(u' ')) row.push_back(v.toDouble());
        rows.push_back(row);
      }
    }
    return result;
  }();
  return blocks;
}

const TRows &Block(const std::string &name) {
  static const TRows none;
  const auto it = Reference().find(name);
  EXPECT_NE(it, Reference().end()) << "fixture block " << name;
  // EXPECT_NE records a failure but does not leave the function, so the end iterator is tested
  // again before it is dereferenced. The static empty block keeps the returned reference valid.
  return it == Reference().end() ? none : it->second;
}

void Load(TFastFourier &ff, const TRows &values) {
  // The size comes first because writes past the current size, 256 in a new component, are
  // dropped. The number of rows has to be a power of two, otherwise this call throws.
  ff.SetSpectrumSize(int(values.size()));
  for (size_t i = 0; i < values.size(); ++i) {
    ff.SetRealSpec(int(i) + 1, values[i][0]);
    ff.SetImagSpec(int(i) + 1, values[i][1]);
  }
}

// The window itself: ones through the forward and back transform.
std::vector<double> WindowOf(TFastFourierWgtWin win, int n, double alpha = 0) {
  TFastFourier ff;
  ff.SetSpectrumSize(n);
  ff.SetWeightingWindow(win);
  ff.SetTukeyAlpha(alpha);
  for (int i = 1; i <= n; ++i) ff.SetRealSpec(i, 1.0);
  ff.Transform();
  // The forward transform applies the window, and the inverse neither removes it nor applies it
  // again, so the ones come back as the weights themselves.
  ff.InverseTransform();
  std::vector<double> w;
  for (int i = 1; i <= n; ++i) w.push_back(ff.RealSpec(i));
  return w;
}

}  // namespace

TEST(FastFourier, ForwardTransformMatchesNumpy) {
  for (const int n : {1, 2, 8, 1024}) {
    SCOPED_TRACE(n);
    TFastFourier ff;
    Load(ff, Block("input" + std::to_string(n)));
    ff.Transform();
    const TRows &want = Block("forward" + std::to_string(n));
    // The fatal form is needed here: the loop below would index past the end of a block that is
    // missing or too short.
    ASSERT_EQ(want.size(), size_t(n));
    for (int i = 0; i < n; ++i) {
      EXPECT_NEAR(ff.RealSpec(i + 1), want[size_t(i)][0], 1e-11) << i;
      EXPECT_NEAR(ff.ImagSpec(i + 1), want[size_t(i)][1], 1e-11) << i;
    }
  }
}

TEST(FastFourier, SpectrumReadersMatchNumpy) {
  TFastFourier ff;
  Load(ff, Block("input1024"));
  ff.Transform();
  const TRows &power = Block("power1024");
  const TRows &magni = Block("magnitude1024");
  const TRows &phase = Block("phase1024");
  ASSERT_EQ(power.size(), 513u);
  for (int k = 0; k <= 512; ++k) {
    // The power is a square and can be large, so its tolerance scales with the expected value,
    // while magnitude and phase use fixed ones.
    EXPECT_NEAR(ff.PowerSpec(k), power[size_t(k)][0], 1e-10 * (1 + power[size_t(k)][0])) << k;
    EXPECT_NEAR(ff.Magnitude(k), magni[size_t(k)][0], 1e-12) << k;
    EXPECT_NEAR(ff.Phase(k), phase[size_t(k)][0], 1e-11) << k;
  }
  // Line numbers outside 0 to 512 read as 0 instead of raising an error.
  EXPECT_EQ(ff.PowerSpec(513), 0);
  EXPECT_EQ(ff.Magnitude(-1), 0);
}

TEST(FastFourier, InverseRestoresTheData) {
  TFastFourier ff;
  const TRows &input = Block("input1024");
  Load(ff, input);
  ff.Transform();
  // The inverse includes the factor 1/n; without it the values would come back 1024 times too
  // large.
  ff.InverseTransform();
  for (int i = 0; i < 1024; ++i) {
    EXPECT_NEAR(ff.RealSpec(i + 1), input[size_t(i)][0], 1e-13);
    EXPECT_NEAR(ff.ImagSpec(i + 1), input[size_t(i)][1], 1e-13);
  }
}

// The name serves twice, as the key of the fixture block and as the name of the test instance, so
// it has to be unique and made of letters, digits and underscores. Rows for windows other than
// Tukey pass 0 as alpha.
struct TWindowCase {
  const char *name;
  TFastFourierWgtWin window;
  double alpha;
};

class FastFourierWindow : public testing::TestWithParam<TWindowCase> {};

TEST_P(FastFourierWindow, MatchesScipy) {
  const TRows &want = Block(GetParam().name);
  const std::vector<double> got = WindowOf(GetParam().window, 64, GetParam().alpha);
  ASSERT_EQ(want.size(), got.size());
  for (size_t i = 0; i < got.size(); ++i) EXPECT_NEAR(got[i], want[i][0], 1e-9) << i + 1;
}

INSTANTIATE_TEST_SUITE_P(Windows, FastFourierWindow,
                         testing::Values(TWindowCase{"cos2_64", fwCos2, 0},
                                         TWindowCase{"gauss_64", fwGauss, 0},
                                         TWindowCase{"hamming_64", fwHamming, 0},
                                         TWindowCase{"blackman_64", fwBlackman, 0},
                                         TWindowCase{"blkmharris_64", fwBlkmHarris, 0},
                                         TWindowCase{"blkmnuttall_64", fwBlkmNuttall, 0},
                                         TWindowCase{"tukey50_64", fwTukey, 0.5},
                                         TWindowCase{"tukey100_64", fwTukey, 1.0}),
                         [](const auto &info) { return std::string(info.param.name); });

TEST(FastFourier, TriangleRectangleTukeyZeroAndUserWindows) {
  const std::vector<double> tri = WindowOf(fwTriangle, 8);
  // With an even length no single element is the centre: the weights rise in steps of 1/4 to 1 at
  // elements 4 and 5, then fall again without reaching 0 at the ends.
  const std::vector<double> wantTri = {0.25, 0.5, 0.75, 1, 1, 0.75, 0.5, 0.25};
  for (size_t i = 0; i < 8; ++i) EXPECT_NEAR(tri[i], wantTri[i], 1e-15) << i;
  for (const double w : WindowOf(fwRectangle, 8)) EXPECT_NEAR(w, 1, 1e-15);
  // With alpha 0 the Tukey window has no tapered part left and equals the rectangle.
  for (const double w : WindowOf(fwTukey, 8, 0)) EXPECT_NEAR(w, 1, 1e-15);

  TFastFourier ff;
  EXPECT_EQ(ff.WgtFunction(1), 1.0);  // a new component weights by 1
  ff.SetSpectrumSize(8);
  ff.SetWeightingWindow(fwUserDef);
  for (int i = 1; i <= 8; ++i) ff.SetRealSpec(i, 1.0);
  ff.Transform();
  for (int i = 1; i <= 8; ++i) EXPECT_EQ(ff.RealSpec(i), 0) << "resize zeroes the user window";
  ff.SetWgtFunction(3, 0.5);
  EXPECT_EQ(ff.WgtFunction(3), 0.5);
  EXPECT_EQ(ff.WgtFunction(9), 0);
}

TEST(FastFourier, SpectrumSizeMustBeAPowerOfTwo) {
  TFastFourier ff;
  EXPECT_EQ(ff.SpectrumSize(), 256);
  ff.setObjectName(QStringLiteral("FFT1"));
  // 1 << 24 is a power of two but too large, and it is refused with the same message as the
  // others; 1 << 23 is accepted below.
  for (const int bad : {1000, 0, -4, 1 << 24, (1 << 24) + 1}) {
    try {
      ff.SetSpectrumSize(bad);
      ADD_FAILURE() << bad << " accepted";
    } catch (const EQKTFourierError &e) {
      EXPECT_EQ(e.Message(), QStringLiteral("Component \"FFT1\": data length must be power of 2"));
    }
  }
  // A refused size leaves the previous one in place.
  EXPECT_EQ(ff.SpectrumSize(), 256);
  ff.SetSpectrumSize(1024);
  EXPECT_EQ(ff.SpectrumSize(), 1024);
  ff.SetSpectrumSize(1 << 23);
  EXPECT_EQ(ff.SpectrumSize(), 1 << 23);
}

TEST(FastFourier, ConstantAndCosineSignals) {
  TFastFourier ff;
  ff.SetSpectrumSize(8);
  for (int i = 1; i <= 8; ++i) ff.SetRealSpec(i, 1.0);
  ff.Transform();
  EXPECT_NEAR(ff.RealSpec(1), 8, 1e-14);
  for (int i = 2; i <= 8; ++i) EXPECT_NEAR(std::hypot(ff.RealSpec(i), ff.ImagSpec(i)), 0, 1e-14);
  EXPECT_NEAR(ff.PowerSpec(0), 8, 1e-13);
  EXPECT_NEAR(ff.Magnitude(0), 1, 1e-15);
  EXPECT_NEAR(ff.FourSerCosCoeff(0), 1, 1e-15);
  EXPECT_NEAR(ff.RMS(0, 4), 1, 1e-15);

  ff.Clear();
  for (int n = 0; n < 8; ++n) ff.SetRealSpec(n + 1, std::cos(2 * std::numbers::pi * n / 8));
  ff.Transform();
  EXPECT_NEAR(ff.RealSpec(2), 4, 1e-14);
  EXPECT_NEAR(ff.RealSpec(8), 4, 1e-14);
  EXPECT_NEAR(ff.Magnitude(1), 1, 1e-15);
  EXPECT_NEAR(ff.FourSerCosCoeff(1), 1, 1e-15);
  EXPECT_NEAR(ff.FourSerSinCoeff(1), 0, 1e-15);
  EXPECT_EQ(ff.FourSerSinCoeff(0), 0);
  // The tolerance of 0 demands the identical number when the bounds are swapped.
  EXPECT_NEAR(ff.RMS(4, 1), ff.RMS(1, 4), 0);
}

// Over all lines the RMS is the signal's (Parseval), the Nyquist line counted once: the first 64
// values of Wind in R's airquality (numpy, data/gen_fft_rms.py) once gave 11.407; one value
// with seven zeros gave 3|x|/8 instead of |x|/sqrt(8).
TEST(FastFourier, RMSOfAllLinesIsTheSignalsRMS) {
  const double wind[64] = {
      7.4,  8.0,  12.6, 11.5, 14.3, 14.9, 8.6,  13.8, 20.1, 8.6, 6.9, 9.7,  9.2,  10.9, 13.2, 11.5,
      12.0, 18.4, 11.5, 9.7,  9.7,  16.6, 9.7,  12.0, 16.6, 14.9, 8.0, 12.0, 14.9, 5.7,  7.4,  8.6,
      9.7,  16.1, 9.2,  8.6,  14.3, 9.7,  6.9,  13.8, 11.5, 10.9, 9.2, 8.0,  13.8, 11.5, 14.9, 20.7,
      9.2,  11.5, 10.3, 6.3,  1.7,  4.6,  6.3,  8.0,  8.0,  10.3, 11.5, 14.9, 8.0, 4.1,  9.2,  9.2};
  struct TCase {
    std::vector<double> x;
    // rms is the value expected after the data have been multiplied by scale, not that of x alone.
    double scale, rms;
  };
  // The square of 2^1000 is 2^2000, far past the largest double just below 2^1024, so a plain sum
  // of squares would become infinite, and with 2^-1000 it would become 0. The value 1e300
  // overflows in the same way without any scaling.
  const TCase cases[] = {
      {std::vector<double>(wind, wind + 64), 1, 11.403110869407524},
      {{1.5, 0, 0, 0, 0, 0, 0, 0}, 1, 1.5 / std::sqrt(8.0)},
      // Scaled by powers of two the RMS scales exactly, without overflow or underflow.
      {std::vector<double>(wind, wind + 64), 0x1p1000, 11.403110869407524 * 0x1p1000},
      {std::vector<double>(wind, wind + 64), 0x1p-1000, 11.403110869407524 * 0x1p-1000},
      {{1e300, 0, 0, 0, 0, 0, 0, 0}, 1, 1e300 / std::sqrt(8.0)},
  };
  for (const TCase &c : cases) {
    TFastFourier ff;
    ff.SetSpectrumSize(int(c.x.size()));
    for (size_t i = 0; i < c.x.size(); ++i) ff.SetRealSpec(int(i + 1), c.x[i] * c.scale);
    ff.Transform();
    const int n = int(c.x.size());
    EXPECT_NEAR(ff.RMS(0, n / 2), c.rms, 1e-13 * c.rms) << c.rms;
    // Only the rows scaled by a power of two go on to the second check. Such a factor changes the
    // exponents and leaves the digits alone, so the two results must agree exactly, not just
    // within a tolerance.
    if (c.scale == 1) continue;
    TFastFourier plain;
    plain.SetSpectrumSize(n);
    for (size_t i = 0; i < c.x.size(); ++i) plain.SetRealSpec(int(i + 1), c.x[i]);
    plain.Transform();
    EXPECT_EQ(ff.RMS(0, n / 2), plain.RMS(0, n / 2) * c.scale);
  }
}

TEST(FastFourier, PhaseUsesAllFourQuadrants) {
  TFastFourier ff;
  ff.SetSpectrumSize(4);
  const struct {
    double re, im, phase;
  } cases[] = {{-1, 0, std::numbers::pi},
               {-1, -1, -0.75 * std::numbers::pi},
               {0, 0, -std::numbers::pi / 2},
               {0, 2, std::numbers::pi / 2},
               {1, 1, 0.25 * std::numbers::pi}};
  for (const auto &c : cases) {
    ff.SetRealSpec(2, c.re);
    ff.SetImagSpec(2, c.im);
    EXPECT_DOUBLE_EQ(ff.Phase(1), c.phase) << c.re << " " << c.im;
  }
  EXPECT_EQ(ff.Phase(0), 0);
}

TEST(FastFourier, ExtremesAreRecomputedAfterChanges) {
  TFastFourier ff;
  ff.SetSpectrumSize(8);
  for (int i = 1; i <= 8; ++i) {
    ff.SetRealSpec(i, i);
    ff.SetImagSpec(i, -i);
  }
  EXPECT_EQ(ff.RealMax(), 8);
  EXPECT_EQ(ff.RealMin(), 1);
  EXPECT_EQ(ff.ImagMax(), -1);
  EXPECT_EQ(ff.ImagMin(), -8);
  ff.SetRealSpec(3, 100);
  EXPECT_EQ(ff.RealMax(), 100);
  double power = 0, magni = 0;
  for (int k = 1; k < 4; ++k) power = std::max(power, ff.PowerSpec(k));
  for (int k = 1; k <= 4; ++k) magni = std::max(magni, ff.Magnitude(k));
  EXPECT_DOUBLE_EQ(ff.PowerMax(), power);  // the Nyquist line is left out of the power maximum
  EXPECT_DOUBLE_EQ(ff.MagniMax(), magni);
  ff.ClearReal();
  EXPECT_EQ(ff.RealMax(), 0);
  ff.ClearImag();
  EXPECT_EQ(ff.ImagMin(), 0);
}

TEST(FastFourier, FrequenciesAndLines) {
  TFastFourier ff;
  EXPECT_EQ(ff.LineOfFreq(100, 0.001), 26);
  EXPECT_DOUBLE_EQ(ff.FreqOfLine(26, 0.001), 101.5625);
  EXPECT_EQ(ff.FreqOfLine(0, 0.001), 0);
  // The last line of 256 points is 128. The next check asks for 1000, which is above half the
  // sampling rate, 500, and gets 0 too.
  EXPECT_EQ(ff.FreqOfLine(129, 0.001), 0);
  EXPECT_EQ(ff.LineOfFreq(1000, 0.001), 0);
  ff.SetTukeyAlpha(3);
  EXPECT_EQ(ff.TukeyAlpha(), 1);
  EXPECT_EQ(ff.RealSpec(0), 0);
  // Element 257 lies past the end: the write is dropped without an error and the read gives 0.
  ff.SetRealSpec(257, 5);
  EXPECT_EQ(ff.RealSpec(257), 0);
}

namespace {
// The transform stage after stage over the whole array: bit reversal, then for every span the
// twiddles of the recurrence and all butterflies of that span.
std::vector<double> StageByStage(std::vector<double> d, int sign) {
  // The array holds real and imaginary parts in turn, so nn doubles are n complex values.
  const size_t nn = d.size(), n = nn / 2;
  for (size_t i = 0, j = 0; i < n; ++i) {
    // j is i with its bits reversed. Swapping only when j > i exchanges each pair once instead of
    // twice: for n = 8, 1 is swapped with 4 and 3 with 6.
    if (j > i) std::swap(d[2 * i], d[2 * j]), std::swap(d[2 * i + 1], d[2 * j + 1]);
    // This adds one to j from the top bit downwards: leading ones are cleared, then the first zero
    // bit is set. The test m >= 1 ends the loop when j has all its bits set.
    size_t m = n / 2;
    while (m >= 1 && j >= m) j -= m, m /= 2;
    j += m;
  }
  for (size_t h = 1; h < n; h *= 2) {
    const double theta = sign * 2 * std::numbers::pi / double(2 * h);
    // wpr is cos(theta) - 1 written as -2 sin^2(theta / 2), which keeps its digits for small
    // angles. The results are compared to the bit, so neither this form nor the order of the
    // operations below can be rearranged freely.
    const double s = std::sin(theta / 2), wpr = -2 * s * s, wpi = std::sin(theta);
    double wr = 1, wi = 0;
    for (size_t t = 0; t < h; ++t) {
      for (size_t a = t; a < n; a += 2 * h) {
        double *lo = &d[2 * a], *hi = &d[2 * (a + h)];
        const double tr = wr * hi[0] - wi * hi[1], ti = wr * hi[1] + wi * hi[0];
        // hi is computed from the old lo, so lo has to be updated last.
        hi[0] = lo[0] - tr, hi[1] = lo[1] - ti, lo[0] += tr, lo[1] += ti;
      }
      // The update of wi needs the value wr had before the line that follows.
      const double wtemp = wr;
      wr = wr + (wpr * wr - wpi * wi);
      wi = wi + (wpr * wi + wpi * wtemp);
    }
  }
  return d;
}
}  // namespace

TEST(FastFourier, SameNumbersAsTheTransformStageByStage) {
  // Sizes below, at and beyond the cache blocks, both directions, to the bit.
  for (int size : {1, 2, 8, 1024, 2048, 4096, 8192, 16384, 32768}) {
    TFastFourier ff;
    ff.SetSpectrumSize(size);
    std::vector<double> data(2 * size_t(size));
    for (int i = 1; i <= size; ++i) {
      ff.SetRealSpec(i, std::sin(0.37 * i) + (i % 7 == 0 ? -0.0 : (i * 7919 % 1000) / 1000.0));
      ff.SetImagSpec(i, std::cos(0.011 * i * i));
      // Reading the values back makes both calculations start from the same stored doubles.
      data[2 * size_t(i - 1)] = ff.RealSpec(i);
      data[2 * size_t(i - 1) + 1] = ff.ImagSpec(i);
    }
    ff.Transform();
    std::vector<double> want = StageByStage(data, 1);
    for (int i = 1; i <= size; ++i) {
      // The fatal assertion stops at the first difference instead of reporting thousands of them.
      ASSERT_EQ(ff.RealSpec(i), want[2 * size_t(i - 1)]) << size << " forward " << i;
      ASSERT_EQ(ff.ImagSpec(i), want[2 * size_t(i - 1) + 1]) << size << " forward " << i;
    }
    ff.InverseTransform();
    // The reference continues from its own forward result and leaves out the factor 1/n, which is
    // why the comparison divides by size. For a power of two that division loses no digits.
    want = StageByStage(want, -1);
    for (int i = 1; i <= size; ++i) {
      ASSERT_EQ(ff.RealSpec(i), want[2 * size_t(i - 1)] / size) << size << " inverse " << i;
      ASSERT_EQ(ff.ImagSpec(i), want[2 * size_t(i - 1) + 1] / size) << size << " inverse " << i;
    }
  }
}
