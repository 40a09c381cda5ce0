// Random draws beyond the uniform ones: standard normal numbers and pronounceable words.
#pragma once

#include <QString>

// A standard normal number by the polar method on the program-wide generator. Each draw makes a
// pair; the second value is kept and given by the next call.
double RandomGauss();

// Forgets the kept second value, so that a reseeded generator repeats its normal numbers too.
void ClearRandomGaussCache();

// Len (clamped to 4..14) characters: alternating consonants and vowels (an odd length starts with
// a vowel) with two random digits at positions 7 and 8, or at the end of a shorter word.
QString RandomPronounceableWord(int Len);
