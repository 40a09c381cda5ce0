// Reader of the numpy reference fixtures of the open-array linear algebra tests, and a test base
// that restores the global calculation state.
#pragma once

#include "foundation/basetypes.h"
#include "foundation/calcprogress.h"

#include <gtest/gtest.h>

#include <charconv>
#include <fstream>
#include <map>
#include <sstream>
#include <string>

// One case: named blocks of rows ("A", "inv", "eig") and scalar lines ("det").
struct TLinalgCase {
  std::string Name;
  int N = 0;
  std::map<std::string, std::vector<TDoubleArray>> Blocks;
  std::map<std::string, double> Scalars;

  // The block as a table of columns: Table(b)[c][r] is row r, column c of the text.
  TDouble2DArray Table(const std::string &block) const {
    const auto &rows = Blocks.at(block);
    TDouble2DArray t(rows[0].size(), TDoubleArray(rows.size()));
    for (size_t r = 0; r < rows.size(); ++r)
      for (size_t c = 0; c < rows[r].size(); ++c) t[c][r] = rows[r][c];
    return t;
  }
};

inline TDoubleArray ParseNumbers(const std::string &line) {
  TDoubleArray v;
  const char *p = line.data(), *end = line.data() + line.size();
  while (p < end) {
    while (p < end && *p == ' ') ++p;
    if (p == end) break;
    double x;
    const auto [next, ec] = std::from_chars(p, end, x);
    if (ec != std::errc()) break;
    v.push_back(x);
    p = next;
  }
  return v;
}

// "case <name> <n>", then block names each followed by their rows, or "<name> <value>".
inline std::vector<TLinalgCase> ReadLinalgCases(const std::string &path) {
  std::ifstream in(path);
  std::vector<TLinalgCase> cases;
  std::string line, block;
  while (std::getline(in, line)) {
    std::istringstream words(line);
    std::string head;
    words >> head;
    if (head == "case") {
      cases.emplace_back();
      words >> cases.back().Name >> cases.back().N;
    } else if (head == "A" || head == "inv" || head == "eig") {
      block = head;
    } else if (head == "det") {
      cases.back().Scalars[head] = ParseNumbers(line.substr(4))[0];
    } else {
      cases.back().Blocks[block].push_back(ParseNumbers(line));
    }
  }
  return cases;
}

// Clears the progress hook and the abort flag after each test.
class TCalcStateTest : public testing::Test {
 protected:
  void TearDown() override {
    OnCalcProgress = nullptr;
    CalcAbort = false;
  }
};
