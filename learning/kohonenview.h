// What the Kohonen map window shows, without widgets: the rows' places on the map, the drawing
// of the grid and the rows into a chart core, the class numbers and colours by neuron, and the
// list of the neuron weights.
#pragma once

#include "foundation/basetypes.h"
#include "shell/charthelpers.h"

#include <QString>

#include <vector>

class TDEridiCore;
class TDataTable;
struct TKohonenState;

// The winning neuron of every data row (the row's values of Columns, as stored); rows whose
// values find no neuron stay in (1, 1).
struct TNeuron {
  int X = 1, Y = 1;
};
std::vector<TNeuron> KohonenWinners(const TKohonenState &Map, const TDataTable &Data,
                                    const std::vector<int> &Columns);

// The place of data row Row (1-based) in its neuron: spread over a lattice of e x e places,
// e = floor(sqrt(Rows)) + 1, inside the cell, or the neuron's centre.
struct TMapPoint {
  double X = 0, Y = 0;
};
TMapPoint KohonenRowPosition(const TNeuron &N, int Row, int Rows, bool Spread);

struct TKohonenLook {
  bool Spread = true, Connect = false;
  TDataPointStyle Style;
};
// The grid in two greys, the rows at their places (tag: the row), joined in row order when
// Connect is set.
void DrawKohonenMap(TDEridiCore &Chart, const TKohonenState &Map, const TDataTable &Data,
                    const std::vector<int> &Columns, const TKohonenLook &Look);

// Class numbers by neuron are possible below 128 neurons.
bool KohonenClassesPossible(int SizeX, int SizeY);
int KohonenClassOf(const TNeuron &N, int SizeY);
// red = i * (255 div SizeX), green 128, blue = j * (255 div SizeY).
TColor KohonenClassColor(int i, int j, int SizeX, int SizeY);

// The neuron of clipboard and report row n (1-based): x runs fastest.
TNeuron KohonenNeuronOfRow(int n, int SizeX);

// The weight list of the report window (CR LF lines); Names of the selected variables.
QString KohonenWeightReport(const TKohonenState &Map, const std::vector<QString> &Names);
