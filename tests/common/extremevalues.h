// Numbers at the edges of the double range and of the decimal forms, for the writers of the data
// files, and the check that a number read back kept the significant digits it was written with.
#pragma once

#include <gtest/gtest.h>

#include <cstdio>
#include <tuple>
#include <limits>
#include <string>
#include <vector>

// The default setting of the exported digits, and its highest.
inline constexpr int DefaultExportDigits = 6;
inline constexpr int HighestExportDigits = 20;

// Each with its negative.
inline std::vector<double> ExtremeValues() {
  const std::vector<double> positive = {0.0,
                                        5e-324,
                                        2.2250738585072014e-308,
                                        1e-300,
                                        1.6e-19,
                                        1e-7,
                                        0.0009683,
                                        0.1,
                                        1.0 / 3,
                                        9007199254740993.0,  // 2^53 + 1, stored as 2^53
                                        1e15,
                                        1e308,
                                        std::numeric_limits<double>::max()};
  std::vector<double> all = positive;
  for (const double v : positive) all.push_back(-v);
  return all;
}

// Digits of v rounded to n significant ones, for comparing.
inline std::string SignificantDigits(double v, int n) {
  char buf[64];
  std::snprintf(buf, sizeof buf, "%.*e", n - 1, v);
  return buf;
}

// From 17 digits on a number must read back as itself (zero of either sign as zero); below, with
// the digits it was written for.
inline ::testing::AssertionResult KeptDigits(double written, double read, int digits) {
  const bool kept = read == written || (digits < 17 && SignificantDigits(read, digits) ==
                                                           SignificantDigits(written, digits));
  if (kept) return ::testing::AssertionSuccess();
  char buf[96];
  std::snprintf(buf, sizeof buf, "%.17g read back as %.17g", written, read);
  return ::testing::AssertionFailure() << buf << " at " << digits << " digits";
}

// The test name of a (writer, digits) parameter: the writer's Name, "_" and the digits.
struct TWriterDigitsName {
  template <class Param>
  std::string operator()(const ::testing::TestParamInfo<Param> &info) const {
    return std::string(std::get<0>(info.param).Name) + "_" +
           std::to_string(std::get<1>(info.param));
  }
};
