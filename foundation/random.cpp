/*
 * Keeps one engine beside the seed last set; reseeding replaces both and drops the cached normal
 * value, so equal seeds repeat equal draws.
 */
#include "foundation/random.h"

#include "foundation/randomdraws.h"

#include <chrono>

namespace {
uint64_t gSeed = 5489u;
TRandomEngine gEngine{gSeed};
}  // namespace

double Random() {
  // The top 53 bits fill a double's significand exactly, so the result stays below 1.
  return static_cast<double>(gEngine() >> 11) * 0x1.0p-53;
}

int Random(int range) {
  if (range <= 0) return 0;
  std::uniform_int_distribution<int> dist(0, range - 1);
  return dist(gEngine);
}

void SetRandSeed(uint64_t seed) {
  gSeed = seed;
  gEngine.seed(seed);
  // A cached second normal value would come from before the reseed.
  ClearRandomGaussCache();
}

uint64_t RandSeed() { return gSeed; }

void Randomize() {
  SetRandSeed(static_cast<uint64_t>(
      std::chrono::high_resolution_clock::now().time_since_epoch().count()));
}

TRandomEngine &RandomEngine() { return gEngine; }
