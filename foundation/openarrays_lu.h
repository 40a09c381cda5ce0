// Open arrays: inversion by Crout factorisation with implicit scaling, LU and LUP factorisation,
// determinant. Tables are lists of columns: A[c][r] is the matrix element in row r, column c.
#pragma once

#include "foundation/basetypes.h"

// Replaces Data by its inverse: 0; -1 empty or not square; -2 no working storage; -3 singular
// (a row of zeros, or a pivot below 1E-100) or aborted through CalcAbort. Data is unchanged on
// failure. Two progress steps per column (factorisation, solution); the hook is rate-limited.
int InvertMatrix(TDouble2DArray &Data);

// data = MatL * MatU without pivoting; MatL and MatU are sized n x n. 0; -1 empty or not square;
// -2 a zero pivot (MatL all zeros, MatU the partly factorised values).
int LUdecomposition(const TDouble2DArray &data, TDouble2DArray &MatL, TDouble2DArray &MatU);

// The same with partial pivoting: MatP starts as the identity and has its first-index vectors
// exchanged with every row exchange, NumPerm counts the exchanges.
int LUPdecomposition(const TDouble2DArray &data, TDouble2DArray &MatL, TDouble2DArray &MatU,
                     TInt2DArray &MatP, int &NumPerm);

// By LUP factorisation; 0 when InData is not square or the factorisation meets a zero pivot.
double Determinant(const TDouble2DArray &InData);
