// The variable importance chart of the random forest window.
#include "learning/rndforestcharts.h"

#include "charts/deridicore.h"
#include "learning/rndforestreport.h"
#include "regression/regressioncharts.h"

namespace {
constexpr TColor Black = 0x000000, Red = 0x0000FF;
}

void DrawImportanceChart(TDEridiCore &Chart, const TDoubleArray &Importance,
                         const std::vector<bool> &Checked, const QString &Caption) {
  TDrawing d(Chart);
  Chart.SetCaption(Caption);
  const int width = ImportanceLineWidth(int(Importance.size()));
  for (size_t i = 0; i < Importance.size(); ++i) {
    const bool on = i < Checked.size() && Checked[i];
    Decoration(Chart, on ? Red : Black, psSolid, width);
    Chart.SetDataTag(int(i + 1));
    Chart.Line(double(i + 1), 0.0, double(i + 1), Importance[i]);
  }
  Chart.AutoRange(1, 2);
  // The first and the last line stay clear of the frame.
  Chart.SetRange(1, 0.5, Chart.ScaleY(1).RangeLow(), Importance.size() + 0.5,
                 Chart.ScaleY(1).RangeHigh());
}
