// Scores of a data matrix on the components of the last principal component analysis.
#pragma once

#include <vector>

class TMatrix;
struct TEigenResult;

// Scaling of the projected data: each analysed column centred and scaled by its own mean and
// standard deviation over all rows of Data.
enum TProjectionScaling : int { psNone = 0, psMeanCenter = 1, psStandardize = 2 };

// Result becomes PCANumVars columns by the rows of Data: Result[k, r] = sum over the analysed
// variables e of GetPCAResult(k, e) (x[c, r] - mean) / sd, c = PCAVarCols[e]; with psNone the
// mean is 0 and sd 1, with psMeanCenter sd is 1, and with psStandardize a variable whose sd is
// 0 is left out of the sums. Centre and scale come from Data, not from the analysed data;
// whether the stored analysis fits Data (PCAValid) is the caller's concern. Result fires
// OnChange once.
void ProjectOntoLoadings(const TMatrix &Data, TMatrix &Result, int ScalingType);

// The same projection onto the components of Eigen, whose variables are the data columns
// Columns (1-based, in the analysis's order), without the program-wide analysis: a worker
// projects onto its own result with it. Result gets Columns.size() columns.
void ProjectOntoLoadings(const TMatrix &Data, TMatrix &Result, int ScalingType,
                         const TEigenResult &Eigen, const std::vector<int> &Columns);
