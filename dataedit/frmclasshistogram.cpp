// The class histogram.
#include "dataedit/frmclasshistogram.h"

#include "charts/deridi.h"
#include "shell/commdata.h"
#include "shell/frmsmalldialog.h"

namespace {

double LowLimit(const TDEridi &Chart) {
  return Chart.ScalePropsY(1)->Logarithmic() ? 0.2 : 0;
}

}  // namespace

TDEridi *NewClassHistogram(QWidget *Owner) {
  auto *chart = new TDEridi(Owner);
  chart->setObjectName(QStringLiteral("RCHisto"));
  chart->SetCaption(TranslatedCaption(QStringLiteral("BF_Distribution of Class Numbers")));
  chart->setMinimumSize(240, 160);
  return chart;
}

void DrawClassHistogram(TDEridi &Chart, const TClassCounts &Counts) {
  const THistogramFrame f = ClassHistogramFrame(Counts);
  Chart.SetSuppressPaint(true);
  const double low = LowLimit(Chart);
  Chart.SetRange(1, f.XLow, low, f.XHigh, f.YHigh);
  Chart.ScalePropsY(2)->SetRangeLow(low);
  Chart.ScalePropsY(2)->SetRangeHigh(f.YHigh);
  Chart.ClearGraf();
  Chart.SetLineWidth(3);
  for (int d = 0; d < NrOfClasses; ++d) {
    // An empty class gets no bar, since 0 has no place on a logarithmic axis. A single row still
    // shows there, from 0.2 up to 1.
    if (Counts[d] == 0) continue;
    Chart.SetDataColor(ClassColors[d]);
    Chart.Line(double(d), low, double(d), double(Counts[d]));
  }
  Chart.SetSuppressPaint(false);
  Chart.ShowGraf();
}

void SetHistogramLogAxis(TDEridi &Chart, bool Log) {
  Chart.SetSuppressPaint(true);
  for (int y = 1; y <= 2; ++y) {
    Chart.ScalePropsY(y)->SetLogarithmic(Log);
    Chart.ScalePropsY(y)->SetRangeLow(Log ? 0.2 : 0);
  }
  Chart.SetSuppressPaint(false);
}
