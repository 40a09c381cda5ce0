// Reader of models.txt for the regression and classifier tests.
#include "modelsfixture.h"

#include "linalgfixture.h"
#include "matrix/matrix.h"

// Fetches named blocks of the fixture as column arrays, as a single first column, or as a matrix.
TDouble2DArray ModelsBlock(const std::string &name) {
  return FixtureBlock("models.txt", name);
}

TDoubleArray ModelsVector(const std::string &name) {
  const TDouble2DArray m = ModelsBlock(name);
  return m.empty() ? TDoubleArray() : m[0];
}

void BlockToMatrix(const TDouble2DArray &block, TMatrix &M) {
  // The block must not be empty, as block[0] gives the row count.
  M.Resize(static_cast<int>(block.size()), static_cast<int>(block[0].size()));
  M.Mat = block;
  M.SetMatExtentsAfterExternalMatChange();
}
