// Painting of the axis scale: target choice, background and frame, base line, numeric ticks on
// linear and logarithmic axes with their labels and events, and the caption.
#include "charts/scalepainter.h"

#include "charts/scaleticks.h"
#include "foundation/chartprims.h"
#include "foundation/colors.h"
#include "foundation/nicesteps.h"
#include "foundation/numerics.h"

#include <QFontMetrics>
#include <QPaintDevice>
#include <QPainter>

#include <algorithm>
#include <cmath>

namespace {

// Runs of tick candidates stop here, so a unit step over a huge range cannot stall the window.
constexpr int MaxTickCandidates = 20000;

// Axis-parallel line from (x1, y1) towards (x2, y2), leaving out the end point as the charts do.
void AxisLine(QPainter &cv, int x1, int y1, int x2, int y2, const QColor &c) {
  // A line without length has no pixels once its end point is left out. From 20 to 379 the fill
  // covers 20 to 378; backwards from 10 to 3 it covers 4 to 10.
  if (x1 == x2 && y1 == y2) return;
  if (y1 == y2)
    cv.fillRect(x1 < x2 ? QRect(x1, y1, x2 - x1, 1) : QRect(x2 + 1, y1, x1 - x2, 1), c);
  else
    cv.fillRect(y1 < y2 ? QRect(x1, y1, 1, y2 - y1) : QRect(x1, y2 + 1, 1, y1 - y2), c);
}

// The next nice step above Step (1, 2, 5 times a power of ten), the first tick at Low or beyond
// it along Dir, and the minor intervals that suit the new step.
void CoarserStep(double &First, double &Step, uint16_t &NumMinor, double Low, double Dir) {
  // The small addend keeps an exact power of ten from falling into the decade below through
  // rounding. A step of 0.2 has decade 0.1 and m = 2, so the next step is 0.5.
  const double decade = std::pow(10.0, std::floor(std::log10(std::abs(Step)) + 1e-9));
  const double m = std::nearbyint(std::abs(Step) / decade);
  const double next = m < 2 ? 2 : (m < 5 ? 5 : 10);
  NumMinor = next == 2 ? 4 : 5;
  Step = Dir * next * decade;
  // The 0.001 lets a tick at Low survive a rounding error. Low = 3 with step 5 gives 5; on a
  // reversed range, Low = 97 with step -10 gives 90.
  First = std::ceil(Low / Step - 0.001) * Step;
}

}  // namespace

void TScalePainter::PaintBaseLine() {
  if (Horiz)
    AxisLine(Cv, S.FMarginLeft, A, S.FWidth - S.FMarginRight - 1, A, Pen);
  else
    AxisLine(Cv, A, S.FMarginTop, A, S.FHeight - S.FMarginBottom - 1, Pen);
}

void TScalePainter::PaintAxis() {
  // Labels keep their screen size on images, files and printers of other resolutions.
  SetCanvasFontSize(Cv, S.FFont.pointSize());
  // The results of the last paint are dropped before any kind of axis draws, and the list gets its
  // full size because RecordTick writes by index.
  S.FTickCount = 0;
  S.FTickLabelRects.clear();
  S.FScaleTickPos.assign(ScaleTickListSize, 0.0);
  if (S.FLabelType == ftDateTime) {
    DateTimeAxis();
  } else if (S.FLabelType != ftTime || !TimeAxis()) {
    // Less than one decade has too few powers of ten to label, so 1 to 5 gets linear ticks. They
    // are still placed logarithmically, as Tick goes through ConvertToPixelCoords.
    if (S.FAxLog && S.FRangeLow > 0 && S.FRangeHigh > 0 &&
        std::abs(std::log10(S.FRangeHigh / S.FRangeLow)) >= 1)
      LogTicks();
    else
      LinearTicks();
  }
  Caption();
}

void TScalePainter::FireTickDrawn(double v, int p) {
  if (S.OnScaleTickDrawn) {
    if (Horiz)
      S.OnScaleTickDrawn(&S, Cv, S.FScaleType, v, p, A);
    else
      S.OnScaleTickDrawn(&S, Cv, S.FScaleType, v, A, p);
  }
}

void TScalePainter::Tick(double v, TTickKind kind) {
  const int p = S.ConvertToPixelCoords(v);
  // AxisLine omits the end point, so the tick is len pixels long, counting the one on the axis.
  const int len = kind == ShortTick ? 4 : (Horiz ? 7 : 6);
  if (Horiz)
    AxisLine(Cv, p, A, p, A + len * Dir, Pen);
  else
    AxisLine(Cv, A, p, A + len * Dir, p, Pen);
}

void TScalePainter::DrawText(int x, int y, const QString &text) {
  const QFontMetrics fm(Cv.font(), Cv.device());
  if (!S.FTransparent)
    Cv.fillRect(QRect(x, y, fm.horizontalAdvance(text), fm.height()), TColorToQColor(S.FColorBG));
  Cv.setPen(TColorToQColor(S.FFontColor));
  // Callers pass the top left corner, while QPainter places text by its baseline; the ascent makes
  // up the difference.
  Cv.drawText(x, y + fm.ascent(), text);
}

QRect TScalePainter::LabelRect(const QString &label, int p, bool dateLine) const {
  const int w = TextWidth(label);
  const int h = TextHeight();
  if (!Horiz) {
    // A label wider than its margin moves toward the axis rather than out of the control, where
    // its sign and first digits would be lost.
    const int x = S.FScaleType == sctYL ? std::max(0, std::min(A + VertTickLabelGap, S.FWidth - w))
                                        : std::max(A - VertTickLabelGap - w, 0);
    // Centres the label on the tick; a date line sits higher. With h = 14 the top is p - 7, or p -
    // 21 for a date line.
    return QRect(x, p - (dateLine ? 3 : 1) * (h / 2), w, h);
  }
  const int a = dateLine ? A + Dir * h : A;
  int hw = w / 2, left;
  // Near an end the label slides inwards instead of being cut. With w = 40 and a width of 400, p =
  // 390 gives left = 358, and p = 10 gives left = 2.
  if (p + hw >= S.FWidth - 2) {
    left = S.FWidth - 2 * hw - 2;
  } else {
    hw = std::min(hw, p - 2);
    left = p - hw;
  }
  return QRect(left, S.FScaleType == sctXT ? a + 7 : a - 7 - h, w, h);
}

void TScalePainter::DrawLabel(QString label, double v, int p, bool dateLine) {
  // The handler may replace or empty the text, so it runs before measuring. An emptied label is
  // neither drawn nor listed in FTickLabelRects.
  if (S.OnBeforeTickLabel) S.OnBeforeTickLabel(&S, S.FScaleType, v, label);
  if (label.isEmpty()) return;
  const QRect at = LabelRect(label, p, dateLine);
  S.FTickLabelRects.push_back(at);
  DrawText(at.x(), at.y(), label);
}

// A trial run of the label loop in LinearTicks that draws nothing. Ticks advance in one direction,
// so comparing each label with the last non-empty one is enough.
bool TScalePainter::LabelsKeepApart(double first, double step, int effDec) const {
  if (S.FLabelType == ftNoFigs) return true;
  const double lo = S.FRangeLow, hi = S.FRangeHigh;
  const double dir = hi > lo ? 1 : -1;
  // Side by side a space apart; one above the other they may touch.
  const int gap = Horiz ? TextWidth(QStringLiteral(" ")) : 0;
  QRect previous;
  for (int i = 1; i <= MaxTickCandidates; ++i) {
    double v = first + (i - 1) * step;
    // A thousandth of a step is allowed past the end, so rounding cannot lose a tick that belongs
    // on it.
    if ((v - hi) * dir > std::abs(step) / 1000) break;
    const int p = S.ConvertToPixelCoords(v);
    const QString label = NumericLabel(v, hi - lo, effDec, i);
    if (label.isEmpty()) continue;
    const QRect r = LabelRect(label, p, false);
    if (!previous.isNull() && previous.adjusted(-gap, 0, gap, 0).intersects(r)) return false;
    previous = r;
  }
  return true;
}

void TScalePainter::SpreadForLabels(double &first, double &step, uint16_t &nsub,
                                    int effDec) const {
  const double lo = S.FRangeLow, hi = S.FRangeHigh;
  const double dir = hi > lo ? 1 : -1;
  // Goes from 1 to 2, 5, 10 and so on until the labels fit, which can leave fewer ticks than
  // FNumTicks asks for. The limit of 30 rounds covers ten decades.
  for (int k = 0; k < 30 && !LabelsKeepApart(first, step, effDec); ++k) {
    double f = first, st = step;
    uint16_t n = nsub;
    CoarserStep(f, st, n, lo, dir);
    // The coarser values are tried on copies and dropped if their first tick lies past the end. On
    // 1 to 9 a step of 5 stays, because a step of 10 would start at 10.
    if ((f - hi) * dir > std::abs(st) / 1000) return;  // keep at least one labelled tick
    first = f;
    step = st;
    nsub = n;
  }
}

QString TScalePainter::FinishLabel(QString label, int m) const {
  if (label.size() > 14) label.truncate(14);
  // User text replaces the number altogether; m is the number of the tick, counted from 1.
  if (S.FLabelType == ftUserText) return UserTickTextItem(S.FUserTicktext, m);
  return ApplyInscript(label, S.FScaleInscript);
}

QString TScalePainter::NumericLabel(double &v, double span, int effDec, int m) const {
  QString label;
  // Stepping can leave a tiny remainder where zero is meant. v is a reference, so the caller gets
  // the exact 0 as well.
  if (std::abs(v / span) < 1e-14) {
    v = 0;
    if (std::abs(span) > 100000)
      label = effDec == 0 ? QStringLiteral("0") : QStringLiteral("0.0");
    else
      label = FormatTickNumber(0, effDec);
  } else {
    label = FormatTickNumber(v, effDec);
  }
  if (label.size() > 14) label.truncate(14);
  // With no decimals allowed, a number that is not whole is blanked rather than rounded: ticks at
  // 0, 0.5 and 1 show only 0 and 1.
  if (S.FDecPlaces == 0 && std::abs(v - std::nearbyint(v)) > 1e-6) label.clear();
  return FinishLabel(label, m);
}

void TScalePainter::LinearTicks() {
  double first = 0, step = 0;
  uint16_t nsub = 1;
  const double lo = S.FRangeLow, hi = S.FRangeHigh;
  const double dir = hi > lo ? 1 : -1;
  CalcNiceSteps(S.FNumTicks, first, step, lo, hi, nsub);
  // A step against the direction of the range is turned round and its start recomputed: 9.5 down
  // to 0.5 begins at 9 with step -1.
  if (step * dir < 0) {  // unit steps run with the range, also on a mirrored one
    step = -step;
    first = dir > 0 ? std::ceil(lo - 0.001) : std::floor(lo + 0.001);
  }
  if (step == 0) return;
  const int effDec = AutoDecPlaces(S.FDecPlaces, hi, lo);
  // Unit steps (no tick count) are the user's explicit choice and stay.
  if (S.FNumTicks > 0) SpreadForLabels(first, step, nsub, effDec);
  const double sub = step / nsub;
  if (S.FShortTicks) {
    // Starts one step early to fill the stretch before the first long tick. With lo = 3, first =
    // 5, step = 5 and nsub = 5, candidates run from 0 and drawing begins at 3.
    double s = first - step;
    for (int j = 1; j <= MaxTickCandidates; ++j) {
      if (dir * s >= dir * lo) {
        Tick(s, ShortTick);
        S.RecordTick(s);
        FireTickDrawn(s, S.ConvertToPixelCoords(s));
      }
      // Computed from the start each time, since adding sub repeatedly would pile up rounding
      // errors.
      s = (first - step) + j * sub;
      if ((s - hi) * dir > std::abs(sub) / 1000) break;
    }
  }
  double v = first;
  for (int i = 1; i <= MaxTickCandidates; ++i) {
    const int p = S.ConvertToPixelCoords(v);
    Tick(v, LongTick);
    // With short ticks on, the pass above has already recorded these positions, and recording them
    // here would list them twice.
    if (!S.FShortTicks) S.RecordTick(v);
    double shown = v;
    // The order decides what lies on top: the handler draws over the label on a horizontal axis
    // and under it on a vertical one.
    if (Horiz) {
      if (S.FLabelType != ftNoFigs) DrawLabel(NumericLabel(shown, hi - lo, effDec, i), shown, p);
      FireTickDrawn(shown, p);
    } else {
      FireTickDrawn(v, p);
      if (S.FLabelType != ftNoFigs) DrawLabel(NumericLabel(shown, hi - lo, effDec, i), shown, p);
    }
    v = first + i * step;
    if ((v - hi) * dir > std::abs(step) / 1000) break;
  }
}

QString TScalePainter::LogLabel(double v, double f, double decadeMult, int effDec, int n) const {
  QString label;
  // Here only whole decades get a label, namely their exponent: 1000 is formatted from 3, and the
  // ticks between stay blank.
  if (effDec == -3)
    label = std::nearbyint(f) == 1 ? FormatTickNumber(std::nearbyint(std::log10(decadeMult)), 0)
                                   : QString();
  else
    label = FormatTickNumber(v, effDec);
  if (label.size() > 14) label.truncate(14);
  // Turns 0.50 into 0.5 and 2.00 into 2. Without a decimal point, or with an exponent, trailing
  // zeros carry value and must stay.
  if (S.FDecPlaces == -2 && label.contains(QLatin1Char('.')) && !label.contains(QLatin1Char('e')) &&
      !label.contains(QLatin1Char('E'))) {
    while (label.endsWith(QLatin1Char('0'))) label.chop(1);
    if (label.endsWith(QLatin1Char('.'))) label.chop(1);
  }
  return FinishLabel(label, n);
}

void TScalePainter::LogTicks() {
  const double decades = std::log10(S.FRangeHigh / S.FRangeLow);
  // Ticks inside the decades appear only if the decades alone are too few: for 1 to 1000,
  // FNumTicks = 3 gives none and 4 gives them.
  const bool dense = S.FNumTicks > std::abs(decades) + 0.5;
  const double lo = std::min(S.FRangeLow, S.FRangeHigh), hi = std::max(S.FRangeLow, S.FRangeHigh);
  const int effDec = AutoDecPlacesLog(S.FDecPlaces, hi, lo);
  int n = 0;
  // The factor makes an exact power of ten start one decade lower, so lo = 100 begins at 10. The
  // range test in tick discards what lies below lo.
  const double decade = std::pow(10.0, FloorInt(std::log10(lo * 0.999999999)));
  double mult = 1;
  auto tick = [&](double f, bool labelled) {
    const double v = f * decade * mult;
    if (!(v / 0.999999999 > lo && 0.999999999 * v < hi)) return;
    const int p = S.ConvertToPixelCoords(v);
    Tick(v, labelled ? LongTick : ShortTick);
    S.RecordTick(v);
    FireTickDrawn(v, p);
    // n advances only for labelled ticks within the range, so user texts count from the first one
    // shown.
    if (labelled && S.FLabelType != ftNoFigs)
      DrawLabel(LogLabel(v, f, decade * mult, effDec, ++n), v, p);
  };
  for (int k = 0; k < 700; ++k) {
    tick(1, true);
    if (dense)
      for (int j = 2; j <= 9; ++j) {
        if (j == 2 || j == 5)
          tick(j, true);
        else if (S.FShortTicks)
          tick(j, false);
      }
    mult *= 10;
    if (hi < 0.999999999 * decade * mult) break;
  }
}

void TScalePainter::Caption() {
  if (S.FUnitLabel.isEmpty()) return;
  const QRect at = S.CaptionRectAt(QFontMetrics(Cv.font(), Cv.device()), A);
  DrawText(at.x(), at.y(), S.FUnitLabel);
}

QRect TScale::CaptionRectAt(const QFontMetrics &Metrics, int AxisPos) const {
  if (FUnitLabel.isEmpty()) return {};
  const bool horiz = Horizontal();
  const int w = Metrics.horizontalAdvance(FUnitLabel);
  // Anchor along the axis: its start, middle or end.
  const int start = horiz ? FMarginLeft : FMarginTop;
  const int len =
      horiz ? FWidth - FMarginLeft - FMarginRight : FHeight - FMarginTop - FMarginBottom;
  const int along = start + (FLblAnchor == uaSclCenter   ? len / 2
                             : FLblAnchor == uaSclBotRgt ? len
                                                         : 0);
  // The offset counts from the anchor along the axis and from the axis line across it. With width
  // 400, margins of 20, a centre anchor, offset 4 and w = 60, centring gives x = 204 - 30 = 174.
  int x = FLblPosX + (horiz ? along : AxisPos);
  const int y = FLblPosY + (horiz ? AxisPos : along);
  if (FLblAlign == taRightJustify)
    x -= w;
  else if (FLblAlign == taCenter)
    x -= w / 2;
  return QRect(x, y, w, Metrics.height());
}

namespace {
// Axis position across the axis: in the scale's own bitmap, or on the target when transparent.
int AxisPosition(TScaleType t, int w, int h, int ml, int mt, int mr, int mb, int ox, int oy) {
  switch (t) {
    case sctXB:
      // The last pixel before the margin, matching CalcScaleTransform: h = 400 and mb = 20 give
      // 379.
      return oy + h - mb - 1;
    case sctXT:
      return oy + mt;
    case sctYL:
      return ox + ml;
    default:
      return ox + w - mr - 1;
  }
}
}  // namespace

QRect TScale::CaptionRect(const QFontMetrics &Metrics) const {
  return CaptionRectAt(Metrics, AxisPosition(FScaleType, FWidth, FHeight, FMarginLeft, FMarginTop,
                                             FMarginRight, FMarginBottom, 0, 0));
}

void TScale::Paint() {
  if (!FVisible || FLoading || FSuppressPaint || FWidth <= 0 || FHeight <= 0) return;
  QImage own;
  QPainter ownPainter;
  QPainter *target = FForeignCv;
  if (!target) {
    own = QImage(FWidth, FHeight, QImage::Format_ARGB32_Premultiplied);
    own.fill(Qt::transparent);
    ownPainter.begin(&own);
    target = &ownPainter;
  }
  target->setFont(FFont);
  // This runs before the background exists; on an opaque scale the finished bitmap is then laid
  // over whatever the handler drew.
  if (OnBeforeScaleRendered) OnBeforeScaleRendered(this, *target);
  if (FTransparent) {
    // Drawing goes straight onto the target, so the axis position includes the host's offset. The
    // opaque branch works from 0, 0 and applies the offset when it places its bitmap.
    const int a =
        AxisPosition(FScaleType, FWidth, FHeight, FMarginLeft, FMarginTop, FMarginRight,
                     FMarginBottom, FForeignCv ? FForCvPosX : 0, FForeignCv ? FForCvPosY : 0);
    TScalePainter sp(*this, *target, a);
    sp.PaintAxis();
    if (FDrawBaseLine) sp.PaintBaseLine();
    if (OnAfterScaleRendered) OnAfterScaleRendered(this, *target);
  } else {
    QImage bmp(FWidth, FHeight, QImage::Format_ARGB32_Premultiplied);
    bmp.fill(TColorToQColor(FColorBG));
    {
      // The block ends this painter before bmp is used as the source of another one.
      QPainter bp(&bmp);
      bp.setFont(FFont);
      const int a = AxisPosition(FScaleType, FWidth, FHeight, FMarginLeft, FMarginTop, FMarginRight,
                                 FMarginBottom, 0, 0);
      TScalePainter sp(*this, bp, a);
      sp.PaintAxis();
      if (FDrawBaseLine) sp.PaintBaseLine();
      if (OnAfterScaleRendered) OnAfterScaleRendered(this, bp);
      // The frame comes last, so ticks, labels and the handler's drawing cannot cover it.
      DrawFrame(bp, FFrameStyle, 0, 0, FWidth - 1, FHeight - 1, FColBlackLine, FColBlackLine,
                FColGrayLine, 0xC0C0C0, FColWhiteLine);
    }
    if (FForeignCv)
      FForeignCv->drawImage(FForCvPosX, FForCvPosY, bmp);
    else
      ownPainter.drawImage(0, 0, bmp);
  }
  if (!FForeignCv) {
    // Painting must be finished before the image is handed over. FImage and OnImageChanged concern
    // only the own image; with a foreign painter both stay untouched.
    ownPainter.end();
    FImage = own;
    if (OnImageChanged) OnImageChanged();
  }
}
