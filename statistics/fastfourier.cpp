// Windows, the in-place radix-2 transform and the spectrum readers of TFastFourier.
#include "statistics/fastfourier.h"

#include <immintrin.h>
#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <new>
#include <numbers>
#include <utility>
#include <vector>

namespace {
constexpr double Pi = std::numbers::pi;
constexpr int MaxSpectrumSize = 1 << 23;
}  // namespace

TFastFourier::TFastFourier(QObject *owner) : QObject(owner) {
  SetSpectrumSize(256);
  std::fill(FUserWgt.begin(), FUserWgt.end(), 1.0);
}

void TFastFourier::SetSpectrumSize(int value) {
  if (value < 1 || value > MaxSpectrumSize || (value & (value - 1)) != 0)
    RaiseComponentError<EQKTFourierError>(this, QStringLiteral("data length must be power of 2"));
  try {
    TDoubleArray data(2 * size_t(value), 0.0);
    TDoubleArray weights(size_t(value), 0.0);
    FData.swap(data);
    FUserWgt.swap(weights);
  } catch (const std::bad_alloc &) {
    RaiseComponentError<EQKTFourierError>(this, MsgNotEnoughMemory);
  }
  FNumData = value;
  MaxValuesValid = false;
}

void TFastFourier::SetTukeyAlpha(double value) {
  FTukAlpha = std::clamp(value, 0.0, 1.0);
}

double TFastFourier::RealSpec(int ix) const {
  return ix >= 1 && ix <= FNumData ? Re(ix - 1) : 0.0;
}

double TFastFourier::ImagSpec(int ix) const {
  return ix >= 1 && ix <= FNumData ? Im(ix - 1) : 0.0;
}

void TFastFourier::SetRealSpec(int ix, double value) {
  if (ix < 1 || ix > FNumData) return;
  FData[2 * size_t(ix - 1)] = value;
  MaxValuesValid = false;
}

void TFastFourier::SetImagSpec(int ix, double value) {
  if (ix < 1 || ix > FNumData) return;
  FData[2 * size_t(ix - 1) + 1] = value;
  MaxValuesValid = false;
}

double TFastFourier::WgtFunction(int ix) const {
  return ix >= 1 && ix <= FNumData ? FUserWgt[size_t(ix - 1)] : 0.0;
}

void TFastFourier::SetWgtFunction(int ix, double value) {
  if (ix >= 1 && ix <= FNumData) FUserWgt[size_t(ix - 1)] = value;
}

void TFastFourier::Clear() {
  std::fill(FData.begin(), FData.end(), 0.0);
  MaxValuesValid = false;
}

void TFastFourier::ClearReal() {
  for (size_t k = 0; k < FData.size(); k += 2) FData[k] = 0;
  MaxValuesValid = false;
}

void TFastFourier::ClearImag() {
  for (size_t k = 1; k < FData.size(); k += 2) FData[k] = 0;
  MaxValuesValid = false;
}

// Weight of position i (1..N); the triangle is applied in pairs by ApplyWindow.
double TFastFourier::WindowAt(int i) const {
  const double n = FNumData;
  const double c = 2 * Pi * (i - n / 2) / n;
  switch (FWgtWin) {
    case fwCos2: {
      const double h = std::cos(c / 2);
      return h * h;
    }
    case fwGauss: {
      const double g = 6 * (i - n / 2) / n;
      return std::exp(-0.5 * g * g);
    }
    case fwHamming:
      return 0.543478261 + 0.456521739 * std::cos(c);
    case fwBlackman:
      return 0.42659 + 0.49656 * std::cos(c) + 0.076848 * std::cos(2 * c);
    case fwBlkmHarris:
      return 0.35875 + 0.48829 * std::cos(c) + 0.14128 * std::cos(2 * c) +
             0.01168 * std::cos(3 * c);
    case fwBlkmNuttall:
      return 0.3635819 + 0.4891775 * std::cos(c) + 0.1365995 * std::cos(2 * c) +
             0.0106411 * std::cos(3 * c);
    case fwTukey: {
      const double edge = FTukAlpha * n / 2;
      if (i < edge) return 0.5 * (1 - std::cos(2 * Pi * i / (FTukAlpha * n)));
      if (i > n - edge) return 0.5 * (1 - std::cos(2 * Pi * (n - i) / (FTukAlpha * n)));
      return 1;
    }
    case fwUserDef:
      return FUserWgt[size_t(i - 1)];
    default:
      return 1;
  }
}

void TFastFourier::ApplyWindow() {
  const auto scale = [this](int i, double w) {
    FData[2 * size_t(i - 1)] *= w;
    FData[2 * size_t(i - 1) + 1] *= w;
  };
  if (FWgtWin == fwRectangle) return;
  if (FWgtWin == fwTriangle) {
    for (int i = 1; i <= FNumData / 2; ++i) {
      const double w = 2.0 * i / FNumData;
      scale(i, w);
      scale(FNumData + 1 - i, w);
    }
    return;
  }
  for (int i = 1; i <= FNumData; ++i) scale(i, WindowAt(i));
}

namespace {

// The twiddles of the stage whose butterflies span h points, from the trigonometric recurrence
// in its order: w[t] for t = 0..h-1.
void StageTwiddles(int sign, size_t h, std::vector<std::pair<double, double>> &w) {
  const double theta = sign * 2 * Pi / double(2 * h);
  const double s = std::sin(theta / 2);
  const double wpr = -2 * s * s;
  const double wpi = std::sin(theta);
  w.resize(h);
  double wr = 1, wi = 0;
  for (auto &[r, i] : w) {
    r = wr;
    i = wi;
    const double wtemp = wr;
    wr = wr + (wpr * wr - wpi * wi);
    wi = wi + (wpr * wi + wpi * wtemp);
  }
}

// One butterfly: lo, hi := lo + w hi, lo - w hi (complex points as (re, im) pairs).
inline void Butterfly(double *lo, double *hi, double r, double i) {
  const double tr = r * hi[0] - i * hi[1];
  const double ti = r * hi[1] + i * hi[0];
  hi[0] = lo[0] - tr;
  hi[1] = lo[1] - ti;
  lo[0] += tr;
  lo[1] += ti;
}

// Two butterflies side by side, of the points t and t + 1 (w the two twiddles): the products and
// sums of Butterfly, term for term.
[[gnu::target("avx2")]] inline void ButterflyPair(double *lo, double *hi, const double *w) {
  const __m256d x = _mm256_loadu_pd(hi);
  const __m256d ww = _mm256_loadu_pd(w);
  const __m256d a = _mm256_mul_pd(_mm256_movedup_pd(x), ww);  // hr r, hr i
  const __m256d b = _mm256_mul_pd(_mm256_permute_pd(x, 0xF), _mm256_permute_pd(ww, 0x5));
  const __m256d t = _mm256_addsub_pd(a, b);  // r hr - i hi, r hi + i hr
  const __m256d l = _mm256_loadu_pd(lo);
  _mm256_storeu_pd(hi, _mm256_sub_pd(l, t));
  _mm256_storeu_pd(lo, _mm256_add_pd(l, t));
}

using TTwiddle = std::pair<double, double>;

// The butterflies of the stage of span h over the points 0..n-1 of d.
void Stage(double *d, size_t n, size_t h, const TTwiddle *w) {
  for (size_t block = 0; block < n; block += 2 * h)
    for (size_t t = 0; t < h; ++t)
      Butterfly(d + 2 * (block + t), d + 2 * (block + t + h), w[t].first, w[t].second);
}

[[gnu::target("avx2")]] void StageWide(double *d, size_t n, size_t h, const TTwiddle *w) {
  if (h == 1 && n >= 4) {
    // Points 0, 2 and 1, 3 of each four side by side.
    const double w2[4] = {w[0].first, w[0].second, w[0].first, w[0].second};
    for (size_t block = 0; block < n; block += 4) {
      double *p = d + 2 * block;
      const __m256d p01 = _mm256_loadu_pd(p), p23 = _mm256_loadu_pd(p + 4);
      alignas(32) double lo[4], hi[4];
      _mm256_store_pd(lo, _mm256_permute2f128_pd(p01, p23, 0x20));
      _mm256_store_pd(hi, _mm256_permute2f128_pd(p01, p23, 0x31));
      ButterflyPair(lo, hi, w2);
      const __m256d l = _mm256_load_pd(lo), u = _mm256_load_pd(hi);
      _mm256_storeu_pd(p, _mm256_permute2f128_pd(l, u, 0x20));
      _mm256_storeu_pd(p + 4, _mm256_permute2f128_pd(l, u, 0x31));
    }
    return;
  }
  for (size_t block = 0; block < n; block += 2 * h)
    for (size_t t = 0; t < h; t += 2)
      ButterflyPair(d + 2 * (block + t), d + 2 * (block + t + h), &w[t].first);
}

// The stages of spans h and 2h in one pass: of four points a, a + h, a + 2h, a + 3h, first the two
// butterflies of span h, then the two of span 2h.
void TwoStages(double *d, size_t n, size_t h, const TTwiddle *w1, const TTwiddle *w2) {
  for (size_t block = 0; block < n; block += 4 * h)
    for (size_t t = 0; t < h; ++t) {
      double *a = d + 2 * (block + t), *b = a + 2 * h, *c = b + 2 * h, *e = c + 2 * h;
      Butterfly(a, b, w1[t].first, w1[t].second);
      Butterfly(c, e, w1[t].first, w1[t].second);
      Butterfly(a, c, w2[t].first, w2[t].second);
      Butterfly(b, e, w2[t + h].first, w2[t + h].second);
    }
}

[[gnu::target("avx2")]] void TwoStagesWide(double *d, size_t n, size_t h, const TTwiddle *w1,
                                           const TTwiddle *w2) {
  for (size_t block = 0; block < n; block += 4 * h)
    for (size_t t = 0; t < h; t += 2) {
      double *a = d + 2 * (block + t), *b = a + 2 * h, *c = b + 2 * h, *e = c + 2 * h;
      ButterflyPair(a, b, &w1[t].first);
      ButterflyPair(c, e, &w1[t].first);
      ButterflyPair(a, c, &w2[t].first);
      ButterflyPair(b, e, &w2[t + h].first);
    }
}

// Points a block takes through all the stages that stay inside it, so it stays in the cache.
constexpr size_t kCacheBlock = 2048;

// i with its lowest bits bits in reverse order.
uint32_t BitReversed(uint32_t i, int bits) {
  i = ((i >> 1) & 0x55555555u) | ((i & 0x55555555u) << 1);
  i = ((i >> 2) & 0x33333333u) | ((i & 0x33333333u) << 2);
  i = ((i >> 4) & 0x0F0F0F0Fu) | ((i & 0x0F0F0F0Fu) << 4);
  i = __builtin_bswap32(i);
  return bits == 0 ? 0 : i >> (32 - bits);
}

// Spans whose twiddles are kept (1 MB a direction).
constexpr size_t kKeptSpans = size_t(1) << 16;

// The twiddles of the stages of spans h = 1, 2, 4, .. below kKeptSpans one after the other, the
// stage of span h from place h - 1; the same for every transform of a direction, so made once.
const std::vector<TTwiddle> &KeptTwiddles(int sign) {
  const auto make = [](int direction) {
    std::vector<TTwiddle> all, w;
    for (size_t h = 1; h < kKeptSpans; h *= 2) {
      StageTwiddles(direction, h, w);
      all.insert(all.end(), w.begin(), w.end());
    }
    return all;
  };
  static const std::vector<TTwiddle> tables[2] = {make(-1), make(1)};
  return tables[sign > 0];
}

// The vector unit of ButterflyPair is there.
const bool HaveWide = __builtin_cpu_supports("avx2");

}  // namespace

// Bit reversal, then the butterflies of every stage with the twiddles of the recurrence. Each
// point meets the same butterflies in the same order as stage after stage over the whole array;
// only the order of independent butterflies changes: the short stages run block by block, the
// long ones two at a time, which keeps memory traffic low.
void TFastFourier::FourierPass(int sign) {
  const size_t n = size_t(FNumData);
  double *x = FData.data();
  const int bits = std::countr_zero(n);
  for (size_t i = 1; i < n; ++i) {
    const size_t j = BitReversed(uint32_t(i), bits);
    if (j > i) {
      const __m128d a = _mm_loadu_pd(x + 2 * i);
      _mm_storeu_pd(x + 2 * i, _mm_loadu_pd(x + 2 * j));
      _mm_storeu_pd(x + 2 * j, a);
    }
  }
  const size_t block = std::min(n, kCacheBlock);
  const TTwiddle *kept = KeptTwiddles(sign).data();
  for (size_t b = 0; b < n; b += block)
    for (size_t h = 1; h < block; h *= 2)
      (HaveWide && block >= 4 ? StageWide : Stage)(x + 2 * b, block, h, kept + h - 1);
  std::vector<TTwiddle> w1, w2;
  // The twiddles of span h: kept, or made into w.
  const auto twiddles = [&](size_t h, std::vector<TTwiddle> &w) {
    if (h < kKeptSpans) return kept + h - 1;
    StageTwiddles(sign, h, w);
    return static_cast<const TTwiddle *>(w.data());
  };
  size_t h = block;
  for (; 4 * h <= n; h *= 4)
    (HaveWide ? TwoStagesWide : TwoStages)(x, n, h, twiddles(h, w1), twiddles(2 * h, w2));
  if (2 * h <= n) (HaveWide && h > 1 ? StageWide : Stage)(x, n, h, twiddles(h, w1));
  MaxValuesValid = false;
}

void TFastFourier::Transform() {
  ApplyWindow();
  FourierPass(1);
}

void TFastFourier::InverseTransform() {
  FourierPass(-1);
  const double n = FNumData;
  for (double &v : FData) v /= n;
}

double TFastFourier::PairPower(int k) const {
  const int m = FNumData - k;
  return Re(k) * Re(k) + Im(k) * Im(k) + Re(m) * Re(m) + Im(m) * Im(m);
}

double TFastFourier::PairMagnitude(int k) const {
  const int m = FNumData - k;
  return std::hypot(Re(k) + Re(m), Im(k) - Im(m));
}

double TFastFourier::PowerSpec(int ix) const {
  if (!ValidLine(ix)) return 0;
  if (ix == 0) return (Re(0) * Re(0) + Im(0) * Im(0)) / FNumData;
  return PairPower(ix) / FNumData;
}

double TFastFourier::Magnitude(int ix) const {
  if (!ValidLine(ix)) return 0;
  if (ix == 0) return std::hypot(Re(0), Im(0)) / FNumData;
  return PairMagnitude(ix) / FNumData;
}

double TFastFourier::FourSerCosCoeff(int n) const {
  if (!ValidLine(n)) return 0;
  if (n == 0) return Re(0) / FNumData;
  return (Re(n) + Re(FNumData - n)) / FNumData;
}

double TFastFourier::FourSerSinCoeff(int n) const {
  if (!ValidLine(n) || n == 0) return 0;
  return (Im(n) - Im(FNumData - n)) / FNumData;
}

// The four-quadrant angle, so that a negative real line reads pi, not 0.
double TFastFourier::Phase(int ix) const {
  if (!ValidLine(ix) || ix == 0) return 0;
  if (Re(ix) == 0) return Im(ix) > 0 ? Pi / 2 : -Pi / 2;
  return std::atan2(Im(ix), Re(ix));
}

double TFastFourier::FreqOfLine(int ix, double SampleTime) const {
  if (ix < 1 || ix > FNumData / 2) return 0;
  return ix / (SampleTime * FNumData);
}

int TFastFourier::LineOfFreq(double f, double SampleTime) const {
  const double a = std::nearbyint(FNumData * f * SampleTime);
  return a >= 1 && a <= FNumData / 2 ? int(a) : 0;
}

double TFastFourier::RMS(int FirstIx, int LastIx) const {
  FirstIx = std::clamp(FirstIx, 0, FNumData / 2);
  LastIx = std::clamp(LastIx, 0, FNumData / 2);
  if (FirstIx > LastIx) std::swap(FirstIx, LastIx);
  // The points of the band: line 0 and the Nyquist line once, the others with their mirror, so
  // that the whole band gives the signal's RMS (Parseval).
  std::vector<int> points;
  for (int k = FirstIx; k <= LastIx; ++k) {
    points.push_back(k);
    if (k > 0 && 2 * k != FNumData) points.push_back(FNumData - k);
  }
  // Squares of the values scaled by a power of two, which neither overflow nor underflow and
  // scale back exactly.
  double big = 0;
  for (int k : points) big = std::max({big, std::fabs(Re(k)), std::fabs(Im(k))});
  if (!(big > 0) || !std::isfinite(big)) return big == 0 ? 0.0 : big;
  const int e = std::ilogb(big);
  double sum = 0;
  for (int k : points) {
    const double re = std::ldexp(Re(k), -e), im = std::ldexp(Im(k), -e);
    sum += re * re + im * im;
  }
  return std::ldexp(std::sqrt(sum) / FNumData, e);
}

void TFastFourier::UpdateExtremes() {
  if (MaxValuesValid) return;
  FMaxReal = FMaxImag = -1.7e308;
  FMinReal = FMinImag = 1.7e308;
  for (int k = 0; k < FNumData; ++k) {
    FMaxReal = std::max(FMaxReal, Re(k));
    FMinReal = std::min(FMinReal, Re(k));
    FMaxImag = std::max(FMaxImag, Im(k));
    FMinImag = std::min(FMinImag, Im(k));
  }
  FMaxPower = FMaxMagni = 0;
  for (int k = 1; k <= FNumData / 2; ++k) {
    if (k < FNumData / 2) FMaxPower = std::max(FMaxPower, PairPower(k));
    FMaxMagni = std::max(FMaxMagni, PairMagnitude(k));
  }
  FMaxPower /= FNumData;
  FMaxMagni /= FNumData;
  MaxValuesValid = true;
}

double TFastFourier::RealMax() {
  UpdateExtremes();
  return FMaxReal;
}

double TFastFourier::ImagMax() {
  UpdateExtremes();
  return FMaxImag;
}

double TFastFourier::RealMin() {
  UpdateExtremes();
  return FMinReal;
}

double TFastFourier::ImagMin() {
  UpdateExtremes();
  return FMinImag;
}

double TFastFourier::PowerMax() {
  UpdateExtremes();
  return FMaxPower;
}

double TFastFourier::MagniMax() {
  UpdateExtremes();
  return FMaxMagni;
}
