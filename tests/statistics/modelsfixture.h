// Matrices of the regression and classifier fixture models.txt.
#pragma once

#include "foundation/basetypes.h"

#include <string>

class TMatrix;

// The block of that name of models.txt as [column][row].
TDouble2DArray ModelsBlock(const std::string &name);
TDoubleArray ModelsVector(const std::string &name);
// The block copied into M (resized to it).
void BlockToMatrix(const TDouble2DArray &block, TMatrix &M);
