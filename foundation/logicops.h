// Logic and comparison modes of the operations that combine bits or select values by a limit.
#pragma once

// Ordinals are used by scripts: never reorder.
enum TLogicOp : int { loAND = 0, loOR = 1, loXOR = 2, loANDNot = 3, loORNot = 4, loXORNot = 5 };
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
