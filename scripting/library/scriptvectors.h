// Script arrays carried into the program's vector and matrix objects for the routines that take
// those, and back.
#pragma once

#include "foundation/basetypes.h"

#include <memory>

class TIntVector;
class TMatrix;
class TVector;

// A vector of the array's length holding its values from element 1 (an empty array gives the
// one-element vector every vector has at least).
std::unique_ptr<TVector> VectorOf(const TDoubleArray &Data);
std::unique_ptr<TIntVector> IntVectorOf(const TIntArray &Data);
// Data[c][r] at (c + 1, r + 1), as many rows as the first column has; shorter columns leave 0.
std::unique_ptr<TMatrix> MatrixOf(const TDouble2DArray &Data);
// Elements 1 .. NrOfElem.
TDoubleArray ArrayOf(const TVector &Vec);
