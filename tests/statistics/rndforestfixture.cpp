// Small training sets for the random forest tests.
#include "tests/statistics/rndforestfixture.h"

#include "datatable/datatable.h"
#include "foundation/random.h"
#include "statistics/rndforest.h"

// Draws the inputs sample by sample from a fixed seed, so equal sizes give equal data. NVars must
// be at least 2: inputs 0.5 and 0.6 add up to 0.8, class 1.
void FillTwoBlobs(TRndForest &Forest, int N, int NVars) {
  std::mt19937_64 engine(1234);
  std::uniform_real_distribution<double> uniform(0.0, 1.0);
  Forest.ResizeTrnData(NVars, N);
  TDataTable &x = *Forest.TrnDataX();
  x.SetAllCellStates(0);
  for (int v = 1; v <= NVars; ++v) x.SetColName(v, QStringLiteral("in%1").arg(v));
  for (int i = 1; i <= N; ++i) {
    for (int v = 1; v <= NVars; ++v) x.SetElem(v, i, uniform(engine));
    Forest.SetTrnDataY(i, x.Elem(1, i) + 0.5 * x.Elem(2, i) > 0.75 ? 1 : 0);
  }
}
