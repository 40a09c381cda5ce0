// Comparison modes of the operations that select values by one or two limits.
#pragma once

// Ordinals are used by scripts: never reorder.
enum TCompareMode : int {
  cmLT = 0,
  cmGT = 1,
  cmLE = 2,
  cmGE = 3,
  cmEQ = 4,
  cmNE = 5,
  cmInRange = 6,
  cmOutOfRange = 7
};
