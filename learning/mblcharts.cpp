// The memory-based learner's classification bands and warning label.
#include "learning/mblcharts.h"

#include "charts/deridicore.h"
#include "regression/plscharts.h"

#include <algorithm>

namespace {

// Draws the classification chart, with one band per response side by side, and the boxed warning
// label. DrawMBLBands puts band b at x = b + 1 and hands a dichotomous one to DrawBand; another
// gets an empty box with a notice. DrawBand and CountMBLBand both rely on HigherClass and
// BandRight, so point colours and corner counts follow one rule. The colour constants hold red in
// the low byte.
constexpr TColor Black = 0x000000, Red = 0x0000FF, Grey = 0x808080, Green = 0x008000,
                 Orange = 0x00A5FF, Cream = 0xF0FBFF, Maroon = 0x000080, White = 0xFFFFFF;

// With Low 0 and High 1 the cut is 0.5, and an actual value of exactly 0.5 counts as lower.
bool HigherClass(const TMBLBand &B, size_t i) {
  return B.Actual[i] > (B.Low + B.High) / 2;
}

// An estimate equal to Threshold is right for the lower class and wrong for the higher one. A NaN
// estimate fails both comparisons and so counts as wrong in either class.
bool BandRight(const TMBLBand &B, size_t i) {
  return HigherClass(B, i) ? B.Estimate[i] > B.Threshold : B.Estimate[i] <= B.Threshold;
}

// The shorter array sets the count, so arrays of unequal length are not read past their end.
size_t Objects(const TMBLBand &B) {
  return std::min(B.Actual.size(), B.Estimate.size());
}

void DrawBand(TDEridiCore &C, const TPointLook &Look, const TMBLBand &B, double s) {
  const double lo = B.Low - 0.2, hi = B.High + 0.2;
  Decoration(C, Grey);
  C.SetFillColor(Cream);
  C.Rectangle(s - 0.4, lo, s + 0.4, hi);
  Decoration(C, Grey, psDot);
  C.Line(s - 0.4, B.Low, s + 0.4, B.Low);
  C.Line(s - 0.4, B.High, s + 0.4, B.High);
  C.Line(s, lo, s, hi);
  Decoration(C, Red, psDot);
  C.Line(s - 0.4, B.Threshold, s + 0.4, B.Threshold);
  Decoration(C, Red);
  C.Text(s, B.Threshold, 8, QString::number(B.Threshold, 'f', 3), 0, -10, taCenter);
  DataItems(C);
  // Works on a copy, so the caller's look keeps its own column and style for the next band.
  TPointLook look = Look;
  look.MarkColumn = B.Column;
  look.Style.ColorByClass = false;
  look.Style.LabelMode = plSymbol;
  look.Style.Symbol = 26;
  for (size_t i = 0; i < Objects(B); ++i) {
    const bool higher = HigherClass(B, i);
    look.Style.Color = BandRight(B, i) ? (higher ? Green : Grey) : Orange;
    // The higher class stands left of the centre line and the lower class right of it. The tag is
    // i + 1 because tags are 1-based.
    DrawRowPoint(C, look, {int(i + 1), higher ? s - 0.1 : s + 0.1, B.Estimate[i]});
  }
  const TMBLBandCounts n = CountMBLBand(B);
  Decoration(C, Black);
  // The counts stand on the side of their class: higher on the left, lower on the right. Wrong
  // higher objects are counted at the bottom left, wrong lower ones at the top right.
  C.Text(s - 0.4, B.Low, 8, QString::number(n.HighWrong), 4, -8, taLeftJustify);
  C.Text(s - 0.4, B.High, 8, QString::number(n.HighRight), 4, 8, taLeftJustify);
  C.Text(s + 0.4, B.High, 8, QString::number(n.LowWrong), -4, 8, taRightJustify);
  C.Text(s + 0.4, B.Low, 8, QString::number(n.LowRight), -4, -8, taRightJustify);
}

}  // namespace

TMBLBandCounts CountMBLBand(const TMBLBand &B) {
  TMBLBandCounts n;
  for (size_t i = 0; i < Objects(B); ++i) {
    const bool right = BandRight(B, i);
    if (HigherClass(B, i))
      ++(right ? n.HighRight : n.HighWrong);
    else
      ++(right ? n.LowRight : n.LowWrong);
  }
  return n;
}

void DrawMBLBands(TDEridiCore &C, const TPointLook &Look, const std::vector<TMBLBand> &Bands,
                  const QString &Caption, const QStringList &NotDichotomous) {
  TDrawing d(C);
  C.ScalePropsX(1)->SetCaption({});
  C.ScalePropsY(1)->SetCaption({});
  for (size_t b = 0; b < Bands.size(); ++b) {
    const TMBLBand &band = Bands[b];
    const double s = double(b + 1);
    // The name above the band (the band of values other than 0 and 1 reaches higher).
    const double top = std::max(1.4, band.Dichotomous ? band.High + 0.4 : 1.4);
    // A High of 1 puts the name at 1.4, a High of 3 at 3.4; it never sits lower than 1.4.
    AddBandLabel(C, s, top, band.Name);
    // An invisible mark above the name keeps it inside the auto-ranged chart.
    Decoration(C, Black);
    C.MarkAt(s, top + 0.2, 0);
    if (band.Dichotomous) {
      DrawBand(C, Look, band, s);
      continue;
    }
    Decoration(C, Grey);
    C.SetFillColor(White);
    C.Rectangle(s - 0.4, -0.2, s + 0.4, 1.2);
    C.AddTextLabel(s, 0.8, Red, NotDichotomous.join(QLatin1Char('\n')), 0);
  }
  C.SetCaption(Caption);
  // Comes after the loop, so that the range takes in every band and its invisible mark.
  C.AutoRange(1, 5);
}

void ShowWarningLabel(TDEridiCore &C, const QString &Warning) {
  if (Warning.isEmpty()) return;
  const int label = C.AddTextLabel(C.MarginLeft() + 8, C.MarginTop() + 8, Maroon, Warning, 0);
  if (label < 1) return;
  TCustomTextLabel &l = C.TextLabel(label);
  l.SetAttachToData(tlamNone);
  l.SetAlignment(taLeftJustify);
  l.SetVerticalAlignment(vaTop);
  l.SetMode(tlBox);
  l.SetColorBorder(Maroon);
  l.SetColorBkg(White);
  l.SetTransparent(false);
  l.SetVisible(true);
}
