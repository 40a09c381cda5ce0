// The spectrum of a weighted segment against numpy's FFT (gen_signaltools.py), the band filter
// against numpy's irfft of the masked spectrum, the band's limits, the write-back modes, the
// opening spectrum size and the report's table.
#include "dataedit/fftspectrum.h"

#include "datatable/datatable.h"
#include "signalfixture.h"
#include "statistics/fastfourier.h"
#include "tests/common/testpaths.h"

#include <QFile>

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

namespace {

// Tables count columns and rows from 1, the vector from 0, hence v[r - 1].
std::unique_ptr<TDataTable> Column(const TDoubleArray &v) {
  auto t = std::make_unique<TDataTable>();
  t->Resize(1, int(v.size()));
  for (int r = 1; r <= int(v.size()); ++r) t->SetElem(1, r, v[r - 1]);
  return t;
}

// The size is the largest power of two below the row count, held between 8 and 32768. It must lie
// strictly below: 128 rows give 64 and 129 give 128.
TEST(FFTSpectrum, SizeOnOpening) {
  for (const auto &[rows, n] :
       {std::pair{100, 64}, {128, 64}, {129, 128}, {10, 8}, {3, 8}, {1000000, 32768}})
    EXPECT_EQ(DefaultSpectrumSize(rows), n) << rows;
}

TEST(FFTSpectrum, EveryKindMatchesNumpysTransformOfTheWeightedSegment) {
  const auto fix = SignalFixture();
  const auto t = Column(fix.value("fftdata"));
  // The names are the first half of the fixture's keys, such as "hamming_power".
  const std::pair<const char *, TFastFourierWgtWin> windows[] = {
      {"rectangle", fwRectangle}, {"hamming", fwHamming}, {"blkmharris", fwBlkmHarris}};
  // The position in this array is cast to TSpectrumKind, so the order must follow that enum.
  const char *kinds[] = {"magnitude", "power", "phase", "cosine", "sine", "real", "imag"};
  for (const auto &[name, window] : windows) {
    TFastFourier f;
    f.SetSpectrumSize(64);
    f.SetWeightingWindow(window);
    TDoubleArray segment;
    LoadSegment(f, *t, 1, 5, &segment);
    // The segment starts at row 5, which is index 4 of the fixture. The value is unweighted under
    // each window: the weights go into the transform, not into this copy.
    EXPECT_EQ(segment[0], fix.value("fftdata")[4]);
    f.Transform();
    for (int kind = 0; kind < 7; ++kind) {
      const TDoubleArray want = fix.value(QStringLiteral("%1_%2").arg(name, kinds[kind]));
      // A real signal of 64 values has 64 / 2 + 1 = 33 distinct lines, 0 to 32.
      ASSERT_EQ(want.size(), 33u) << name << kinds[kind];
      for (int k = 0; k <= 32; ++k) {
        // SpectrumValue() counts lines from 0, but RealSpec() and ImagSpec() from 1, hence the k +
        // 1 below.
        double got = SpectrumValue(f, TSpectrumKind(kind), k);
        // Angles of pi and -pi are the same (the sign of a zero imaginary part decides).
        if (kind == skPhase && std::fabs(std::fabs(got) - M_PI) < 1e-9) got = want[k];
        // The phase of a line that is zero up to rounding says nothing.
        if (kind == skPhase && std::hypot(f.RealSpec(k + 1), f.ImagSpec(k + 1)) < 1e-9) continue;
        // The tolerance is absolute for values up to 1 and relative above, as power values can be
        // large.
        EXPECT_NEAR(got, want[k], 1e-9 * std::max(1.0, std::fabs(want[k])))
            << name << ' ' << kinds[kind] << ' ' << k;
      }
    }
  }
}

TEST(FFTSpectrum, BandFilterGivesNumpysInverseOfTheMaskedSpectrum) {
  const auto fix = SignalFixture();
  const auto t = Column(fix.value("fftdata"));
  TFastFourier f;
  f.SetSpectrumSize(64);
  LoadSegment(f, *t, 1, 5);
  f.Transform();
  const TSpectralBand one = BandOfCrossHairs(f, 6.2 / 64, 5.9 / 64);
  EXPECT_EQ(one.A, 6);
  EXPECT_EQ(one.B, 6);
  const TDoubleArray y = BandFilteredSignal(f, one);
  const TDoubleArray want = fix.value("band6");
  ASSERT_EQ(y.size(), want.size());
  for (size_t i = 0; i < y.size(); ++i) EXPECT_NEAR(y[i], want[i], 1e-12) << i;
  const TSpectralBand low = BandOfCrossHairs(f, -0.2, 3.0 / 64);
  EXPECT_EQ(low.Left, 0);
  EXPECT_EQ(low.A, 0);
  const TDoubleArray y0 = BandFilteredSignal(f, low);
  for (size_t i = 0; i < y0.size(); ++i) EXPECT_NEAR(y0[i], fix.value("band0to3")[i], 1e-12);
  // The whole band gives the segment back, line 0 and N/2 included.
  TDoubleArray segment;
  LoadSegment(f, *t, 1, 5, &segment);
  f.Transform();
  // 0.7 is cut to 0.5, the highest frequency. The segment returns unchanged only because no
  // tapering window is set.
  const TDoubleArray all = BandFilteredSignal(f, BandOfCrossHairs(f, 0, 0.7));
  for (size_t i = 0; i < all.size(); ++i) EXPECT_NEAR(all[i], segment[i], 1e-12);
}

TEST(FFTSpectrum, BandLimitsAndMask) {
  TFastFourier f;
  f.SetSpectrumSize(16);
  const TSpectralBand b = BandOfCrossHairs(f, 0.8, 0.1);
  EXPECT_EQ(b.Left, 0.1);
  EXPECT_EQ(b.Right, 0.5);
  EXPECT_EQ(b.A, 2);
  EXPECT_EQ(b.B, 8);
  EXPECT_EQ(MakeBandMask(16, 0, 2), (std::vector<uint8_t>{1, 1, 0, 0, 0, 0, 0, 0}));
  EXPECT_EQ(MakeBandMask(16, 7, 3), (std::vector<uint8_t>{0, 0, 1, 1, 1, 1, 1, 0}));
}

TEST(FFTSpectrum, WriteBackModes) {
  auto dataPtr = Column({1, 2, 3, 4, 5, 6});
  TDataTable &data = *dataPtr;
  data.SetRowName(2, "two");
  // The four values are placed from row 2 on and the rest of the 6 rows is 0. Starting at row 5,
  // just two values fit and the others are dropped.
  const TDoubleArray rows = FilteredRows({10, 20, 30, 40}, 2, 6);
  EXPECT_EQ(rows, (TDoubleArray{0, 10, 20, 30, 40, 0}));
  EXPECT_EQ(FilteredRows({10, 20, 30, 40}, 5, 6), (TDoubleArray{0, 0, 0, 0, 10, 20}));
  // Mode 0 overwrites rows 2 to 5 of the source column; rows 1 and 6 keep their values, not the
  // zeros of the padding.
  StoreFilteredSignal(rows, 0, 1, 2, 4, data, nullptr);
  for (const auto &[r, v] : {std::pair{1, 1.0}, {2, 10.0}, {5, 40.0}, {6, 6.0}})
    EXPECT_EQ(data.Elem(1, r), v) << r;
  // Mode 1 appends a column. Outside rows 2 to 5 its cells hold 0 but are flagged as empty, so the
  // padding isn't taken for data.
  StoreFilteredSignal(rows, 1, 1, 2, 4, data, nullptr);
  ASSERT_EQ(data.NrOfColumns(), 2);
  EXPECT_EQ(data.Elem(2, 1), 0);
  EXPECT_EQ(data.Elem(2, 3), 20);
  for (int r = 1; r <= 6; ++r) EXPECT_EQ(data.IsEmpty(2, r), r < 2 || r > 5) << r;
  TDataTable slot;
  slot.Resize(4, 2);
  // Mode 2 writes to the separate table, which drops its former 4 x 2 shape and takes over the row
  // names.
  StoreFilteredSignal(rows, 2, 1, 2, 4, data, &slot);
  ASSERT_EQ(slot.NrOfColumns(), 1);
  ASSERT_EQ(slot.NrOfRows(), 6);
  EXPECT_EQ(slot.RowName(2), "two");
  EXPECT_EQ(slot.Elem(1, 4), 30);
  EXPECT_TRUE(slot.IsEmpty(1, 6));
  EXPECT_FALSE(slot.IsEmpty(1, 5));
}

TEST(FFTSpectrum, ReportTableAsGoldenText) {
  auto t = Column({1, -2, 3, 0.5, 2, -1, 0, 4});
  TFastFourier f;
  f.SetSpectrumSize(8);
  LoadSegment(f, *t, 1, 1);
  f.Transform();
  QFile golden((VareloSourceDir() + QStringLiteral("/tests/dataedit/data/spectrumtable8.txt")));
  ASSERT_TRUE(golden.open(QIODevice::ReadOnly));
  // join() puts no newline after the last line, so one is added. The file is read without text
  // conversion, so its line ends must be plain newlines.
  EXPECT_EQ(SpectrumTableLines(f).join(u'\n') + u'\n', QString::fromLatin1(golden.readAll()));
}

}  // namespace
