// The program-wide uniform random generator. Every random draw of the program comes from here,
// so a set seed makes a whole run reproducible. User-interface thread only.
#pragma once

#include <cstdint>
#include <random>

using TRandomEngine = std::mt19937_64;

// Uniform in [0, 1).
double Random();

// Uniform integer in 0 .. range-1; 0 when range <= 0.
int Random(int range);

// Seeds the generator; RandSeed() gives back the seed last set.
void SetRandSeed(uint64_t seed);
uint64_t RandSeed();

// Seeds from the clock; called once at program start.
void Randomize();

// The engine itself, for std::shuffle and the standard distributions.
TRandomEngine &RandomEngine();
