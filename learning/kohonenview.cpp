// The Kohonen map window's places, drawing, classes and weight list.
#include "learning/kohonenview.h"

#include "charts/deridicore.h"
#include "datatable/datatable.h"
#include "foundation/formatting.h"
#include "foundation/stringutils.h"
#include "learning/kohonen.h"
#include "regression/regressioncharts.h"
#include "shell/commdata.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr TColor Grey = 0x808080, LightGrey = 0xEEEEEE, DarkerGrey = 0xDDDDDD;

// Turns a stored, standardized weight back into data units. x, y and s are 1-based and s runs
// fastest: with SizeY = 3 and NrInSens = 2, neuron (2, 1), input 2 is at index (3 + 0) * 2 + 1 =
// 7.
double Weight(const TKohonenState &M, int x, int y, int s) {
  const double w = M.Weights[(size_t(x - 1) * M.SizeY + y - 1) * M.NrInSens + s - 1];
  return M.StdDevVec[size_t(s - 1)] * w + M.MeanVec[size_t(s - 1)];
}

}  // namespace

std::vector<TNeuron> KohonenWinners(const TKohonenState &Map, const TDataTable &Data,
                                    const std::vector<int> &Columns) {
  std::vector<TNeuron> out(size_t(Data.NrOfRows()));
  TDoubleArray v(Columns.size());
  for (int r = 1; r <= Data.NrOfRows(); ++r) {
    for (size_t k = 0; k < Columns.size(); ++k) v[k] = Data.Elem(Columns[k], r);
    TNeuron &n = out[size_t(r - 1)];
    double d;
    // The weights are in standardized units, so the row must be scaled with the map's own means
    // and deviations before distances are compared. Columns must therefore list the variables in
    // the order of the map's inputs.
    NearestNeuron(Map, StandardizedInput(Map, v), n.X, n.Y, d);
  }
  return out;
}

TMapPoint KohonenRowPosition(const TNeuron &N, int Row, int Rows, bool Spread) {
  if (!Spread) return {double(N.X), double(N.Y)};
  const int e = int(std::sqrt(double(Rows))) + 1;
  return {N.X - 0.3 + (Row % e) * 0.6 / e, N.Y - 0.3 + (Row / e) * 0.6 / e};
}

void DrawKohonenMap(TDEridiCore &Chart, const TKohonenState &Map, const TDataTable &Data,
                    const std::vector<int> &Columns, const TKohonenLook &Look) {
  TDrawing drawing(Chart);
  Chart.ClearGraf();
  // Cells are centred on whole numbers, hence half a unit more on each side.
  Chart.SetRange(1, 0.5, 0.5, Map.SizeX + 0.5, Map.SizeY + 0.5);
  Chart.ScalePropsX(1)->SetDecPlaces(0);
  Chart.ScalePropsY(1)->SetDecPlaces(0);
  Decoration(Chart, Grey);
  for (int i = 1; i <= Map.SizeX; ++i)
    for (int j = 1; j <= Map.SizeY; ++j) {
      Chart.SetFillColor(i % 2 == j % 2 ? LightGrey : DarkerGrey);
      Chart.Rectangle(i - 0.5, j - 0.5, i + 0.5, j + 0.5);
    }
  const std::vector<TNeuron> winners = KohonenWinners(Map, Data, Columns);
  const int rows = Data.NrOfRows();
  std::vector<TMapPoint> at;
  for (int r = 1; r <= rows; ++r)
    at.push_back(KohonenRowPosition(winners[size_t(r - 1)], r, rows, Look.Spread));
  DataItems(Chart);
  if (Look.Connect && rows > 0) {
    // The first DrawTo goes to this same point; after that, each segment takes the colour of the
    // row it ends at.
    Chart.MoveTo(at[0].X, at[0].Y);
    for (int r = 1; r <= rows; ++r) {
      const int cls = std::clamp(Data.RowAttrib(r), 0, 127);
      Chart.SetDataColor(Look.Style.ColorByClass ? ClassColors[size_t(cls)] : Look.Style.Color);
      Chart.DrawTo(at[size_t(r - 1)].X, at[size_t(r - 1)].Y);
    }
  }
  const int first = Columns.empty() ? 1 : Columns.front();
  for (int r = 1; r <= rows; ++r) {
    TDataPointStyle style = Look.Style;
    style.ShowMarks = Data.IfRowHasCellState(r, csMarkA | csMarkB);
    PlotDataPoint(Chart, style, r, at[size_t(r - 1)].X, at[size_t(r - 1)].Y,
                  Data.CellState(first, r) & (csMarkA | csMarkB), Data.RowAttrib(r));
  }
}

bool KohonenClassesPossible(int SizeX, int SizeY) {
  // KohonenClassOf gives 1..SizeX * SizeY, so the highest number is 127, the upper limit of the
  // colour index in DrawKohonenMap. 11 x 11 passes, 16 x 8 does not.
  return SizeX * SizeY < 128;
}

int KohonenClassOf(const TNeuron &N, int SizeY) {
  // Here y runs fastest, unlike KohonenNeuronOfRow: with SizeY = 4, neuron (2, 3) is class 7.
  return (N.X - 1) * SizeY + N.Y;
}

TColor KohonenClassColor(int i, int j, int SizeX, int SizeY) {
  // Dividing first keeps the products within a byte: SizeX = 10 gives steps of 25 and at most 250.
  // Both sizes must be at least 1.
  const int red = i * (255 / SizeX), blue = j * (255 / SizeY);
  return TColor(red | (128 << 8) | (blue << 16));
}

TNeuron KohonenNeuronOfRow(int n, int SizeX) {
  // With SizeX = 3, row 5 is neuron (2, 2).
  return {(n - 1) % SizeX + 1, (n - 1) / SizeX + 1};
}

QString KohonenWeightReport(const TKohonenState &Map, const std::vector<QString> &Names) {
  const QString eol = QStringLiteral("\r\n");
  QString s = QString(76, u'=') + eol + QStringLiteral("Weights of Kohonen Map - Neuron XY: ") +
              eol + QString(76, u'-') + eol + eol + QStringLiteral("Prototypes of Kohonen-Map") +
              eol + eol + QString(13, u' ');
  for (const QString &n : Names) s += CenterString(n, 10) + u' ';
  s += eol;
  // Surplus names still get a heading, but no weight is read beyond the map's inputs.
  const int inputs = std::min(int(Names.size()), Map.NrInSens);
  for (int n = 1; n <= Map.SizeX * Map.SizeY; ++n) {
    const TNeuron k = KohonenNeuronOfRow(n, Map.SizeX);
    s += QStringLiteral("N-%1/%2").arg(k.X).arg(k.Y).rightJustified(10) + QStringLiteral(": ");
    for (int i = 1; i <= inputs; ++i) s += strffShowing(Weight(Map, k.X, k.Y, i), 10, 4) + u' ';
    s += eol;
  }
  return s;
}
