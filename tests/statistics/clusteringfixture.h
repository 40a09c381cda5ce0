// Reference numbers of clustering.txt (scipy, sklearn, matplotlib) and matrices built from them.
#pragma once

#include "foundation/basetypes.h"

#include <string>

class TMatrix;

// The values of one named line of clustering.txt; fails the test when it is missing.
TDoubleArray ClusteringRef(const std::string &name);
// Values given row by row, Cols to a row, into Mat (resized).
void FillRowsFrom(TMatrix &Mat, const TDoubleArray &values, int Cols);
