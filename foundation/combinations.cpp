// NextCombination: the rightmost element that can still grow grows, the rest follow it closely.
#include "foundation/combinations.h"

bool NextCombination(uint8_t *Comb, int N) {
  const int k = Comb[0];
  for (int i = k; i >= 1; --i) {
    if (Comb[i] < N - k + i) {
      ++Comb[i];
      for (int j = i + 1; j <= k; ++j) Comb[j] = uint8_t(Comb[j - 1] + 1);
      return true;
    }
  }
  return false;
}
