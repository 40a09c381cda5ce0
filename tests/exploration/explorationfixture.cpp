// The exploration tests' temporary world.
#include "explorationfixture.h"

#include "matrix/fileparts.h"
#include "platform/registry.h"
#include "tests/common/testpaths.h"

void ExplorationWorld::SetUp() {
  // A fatal failure in SetUp also keeps the test body from running, so no test goes on without its
  // own folder.
  ASSERT_TRUE(FRoot.isValid());
  SetRegistryFolder(FRoot.path() + QStringLiteral("/registry"));
}

void ExplorationWorld::TearDown() {
  SetRegistryFolder(QString());
}

// Values counts from 0 and the table from 1. State and class are reset too, so nothing of the
// table's earlier use remains.
void FillColumn(TDataTable &Table, const std::vector<double> &Values) {
  Table.Resize(1, int(Values.size()));
  for (int r = 1; r <= int(Values.size()); ++r) {
    Table.SetElem(1, r, Values[r - 1]);
    Table.SetCellState(1, r, 0);
    Table.SetRowAttrib(r, 0);
  }
}

bool LoadWine(TDataTable &Table) {
  bool cut = false;
  return Table.ImportASC((VareloSourceDir() + QStringLiteral("/resources/samples/wine.asc")), 1'000'000, cut) == ascOK;
}
