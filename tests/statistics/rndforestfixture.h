// Small training sets for the random forest tests.
#pragma once

class TRndForest;

// N samples of NVars uniform inputs; the target is 1 when input 1 plus half of input 2 exceeds
// 0.75, else 0. Every cell holds a number.
void FillTwoBlobs(TRndForest &Forest, int N, int NVars);
