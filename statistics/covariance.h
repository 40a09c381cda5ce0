// Covariance, correlation and related cross-product matrices of a block of a data matrix, and the
// within- and between-class scatter matrices. Data arrays are [column][row], 0-based; objects in
// rows, variables in columns.
#pragma once

#include "foundation/basetypes.h"

#include <vector>

class TMatrix;

// Modes of CalcCovCorrMatrix; every other mode gives a matrix of zeros.
enum TCovMode : int {
  covCrossProducts = 0,  // sum x_i x_k / (n - 1), no centring
  covCovariance = 1,
  covCorrelation = 2,  // unit diagonal; a constant column correlates 0 with every other
  covSqrCorrelation = 3,
  covSqrDifferences = 4  // sum (x_i - x_k)^2 / (n - 1)
};

// The p x p matrix of the columns FirstCol..LastCol over the rows FirstRow..LastRow (1-based,
// inclusive; 0, 0 means all; bounds are clamped to the data and reversed bounds exchanged) into
// the top left block of Result. Clears CalcAbort first; progress: one tick per row of the mean
// pass (modes above 0), n per matrix element. False when Result is smaller than p x p or fewer
// than two rows are given (nothing changed), or when aborted (Result incomplete).
bool CalcCovCorrMatrix(const TDouble2DArray &Data, TDouble2DArray &Result, int FirstCol,
                       int LastCol, int FirstRow, int LastRow, int Mode);

// The same on the matrix objects; ResultMat fires OnChange when written.
bool CalcCovCorrMatrix(const TMatrix *DataMat, TMatrix *ResultMat, int FirstCol, int LastCol,
                       int FirstRow, int LastRow, int Mode);

// Class means, variances and scatter matrices of the objects in InData ([variable][object]) with
// the class numbers ClassVec (one per object, running from 1 without gaps). NClasses receives the
// number of classes, ClCnt their sizes; ClMeans and ClVars are [variable][class], SBetwCl and
// SWithinCl [variable][variable]. A single-object class has variance 0.
// Result: 0; -1 when ClassVec does not hold one entry per object (or the variables differ in
// length); -2 when a class number lies outside 1..number of objects; -3 when the classes have
// gaps. The outputs are then incomplete.
int ClassScatterMatrices(const TDouble2DArray &InData, const TIntArray &ClassVec, int &NClasses,
                         TIntArray &ClCnt, TDouble2DArray &ClMeans, TDouble2DArray &ClVars,
                         TDouble2DArray &SBetwCl, TDouble2DArray &SWithinCl);

// Core of CalcCovCorrMatrix: the same ranges, rules and progress, with the p x p matrix written
// column by column into Out (resized to p * p) when the result has room for it (ResultCols
// columns, ResultRows rows). p receives the number of columns of the block (0 when false before
// any work).
bool CovCorrOfBlock(const TDouble2DArray &Data, int FirstCol, int LastCol, int FirstRow,
                    int LastRow, int Mode, size_t ResultCols, size_t ResultRows, TDoubleArray &Out,
                    size_t &p);
