// Cross terms of chosen variables: squares, mixed products of two and all products of three.
#pragma once

#include "foundation/basetypes.h"

class TDataTable;

enum TCrossTermKind : unsigned { ctSquares = 1, ctMixed = 2, ctThirdOrder = 4 };

// n for the squares, n(n-1)/2 for the mixed terms, C(n+2, 3) for the third order, as checked.
int CrossTermCount(int n, unsigned Kinds);

// Terms of the columns Cols (1-based, in their order) of Source, one column each in the order
// squares, mixed (i < j), third order (i <= j <= k), with the union of the factors' cell states
// and the names "sqr(a)", "a*b", "a*b*c" (cut to the name length). A column outside the table
// gives 0, state 0 and an empty name. Terms gets CrossTermCount columns and Source's rows.
// Returns the number of terms left without a number because a factor held none.
int MakeCrossTerms(const TDataTable &Source, const TIntArray &Cols, unsigned Kinds,
                   TDataTable &Terms);

// Widens Table by the columns of Terms and copies their values, states and names there.
void AppendTerms(TDataTable &Table, const TDataTable &Terms);
