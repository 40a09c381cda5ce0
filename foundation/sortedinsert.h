// Insertion into sorted lists of fixed length (the last element drops out).
#pragma once

#include <cstdint>
#include <span>

// Inserts Value at its place in the sorted list Data and gives that index; -1 (Data unchanged)
// when Value falls beyond the last element, when Data is empty, or when AllowDuplicates is false
// and Value is already at its place.
int FindInsertPos(std::span<double> Data, bool Ascending, double Value, bool AllowDuplicates);

// Stores Value at Index, moving the elements from Index up by one; nothing when Index is outside
// Values.
void InsertIntoIntArray(std::span<int32_t> Values, int Value, int Index);
