// The painter of one axis scale on one canvas: ticks and labels of every kind (numeric, time and
// date-time), the events fired per tick, the base line and the caption.
#pragma once

#include "charts/scale.h"
#include "foundation/colors.h"

#include <QColor>
#include <QFontMetrics>
#include <QPainter>
#include <QString>
#include <QStringList>

struct TTimeTickSet;

// One paint of one scale on one canvas at axis position a.
class TScalePainter {
 public:
  TScalePainter(TScale &s, QPainter &cv, int a) : S(s), Cv(cv), A(a) {
    Horiz = s.Horizontal();
    Dir = (s.FScaleType == sctXT || s.FScaleType == sctYL) ? 1 : -1;
    Pen = TColorToQColor(s.FColorFG);
  }

  void PaintAxis();
  void PaintBaseLine();

 private:
  enum TTickKind { ShortTick, LongTick };

  void LinearTicks();
  void LogTicks();
  // Time ticks; false when the range does not suit them.
  bool TimeAxis();
  void DateTimeAxis();
  void DrawTimeTicks(const TTimeTickSet &set);
  // Lines written at the middle of the axis in place of ticks.
  void AxisMessage(const QStringList &lines);
  void Tick(double v, TTickKind kind);
  QString NumericLabel(double &v, double span, int effDec, int m) const;
  QString LogLabel(double v, double f, double decadeMult, int effDec, int n) const;
  QString FinishLabel(QString label, int m) const;
  // Fires OnBeforeTickLabel and draws the label of the tick at pixel p; a date line goes one
  // text line further from the axis (vertical scales: above the time label).
  void DrawLabel(QString label, double v, int p, bool dateLine = false);
  QRect LabelRect(const QString &label, int p, bool dateLine) const;
  // True when the numeric labels of the ticks from first by step keep apart.
  bool LabelsKeepApart(double first, double step, int effDec) const;
  // Coarser steps until the labels keep apart, so a short axis gets fewer ticks.
  void SpreadForLabels(double &first, double &step, uint16_t &nsub, int effDec) const;
  void FireTickDrawn(double v, int p);
  void DrawText(int x, int y, const QString &text);
  int TextWidth(const QString &text) const {
    return QFontMetrics(Cv.font(), Cv.device()).horizontalAdvance(text);
  }
  int TextHeight() const { return QFontMetrics(Cv.font(), Cv.device()).height(); }
  void Caption();

  TScale &S;
  QPainter &Cv;
  int A;
  bool Horiz;
  int Dir;  // direction of ticks and labels across the axis
  QColor Pen;
};
