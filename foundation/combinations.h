// Stepping through the k-element subsets of 1..N in lexicographic order.
#pragma once

#include <cstdint>

// Comb[0] holds k (1 to 255), Comb[1..k] the chosen numbers in strictly increasing order, each in
// 1..N (N at most 255). Replaces the combination by its successor and answers true; answers false,
// leaving Comb unchanged, when Comb already is N-k+1, ..., N.
bool NextCombination(uint8_t *Comb, int N);
