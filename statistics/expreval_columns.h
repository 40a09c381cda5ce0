// Evaluation of a translated expression for many rows at once, giving for every row the bits that
// TMathExpression::Evaluate gives with the same variable values.
#pragma once

#include "statistics/expreval_program.h"

#include <cstdint>
#include <vector>

// Takes expressions whose every value is real: numbers, variables that the caller supplies as
// reals, pi, the arithmetic operators and power, the real functions and the lists. A row whose
// value Evaluate would give as another kind, or where it meets an error, is flagged and left to
// Evaluate.
class TMexColumns {
 public:
  // Takes the translation of exp's expression as it is now (translating it when needed).
  // Supported() tells whether it is of the kind taken; the others go through Evaluate alone.
  explicit TMexColumns(TMathExpression &exp);
  bool Supported() const { return FSupported; }
  // The variables in the order of the translation; Inputs of Run follow it.
  const std::vector<TMexVariable> &Variables() const { return FProgram.Variables; }

  // Rows 0..Count-1: Inputs[v][i] is the value of variable v in row i. Out[i] receives the value
  // of row i, Flagged[i] true where the row must be evaluated by Evaluate instead (Out[i] is then
  // meaningless). Needs Supported().
  void Run(const double *const *Inputs, int Count, double *Out, uint8_t *Flagged);

 private:
  struct TSlot {
    const double *Data;  // Count values, in the slot's own buffer or the caller's input
    double *Own;
  };

  void ExpandTo(int Count);
  void Unary(TMexToken t, TSlot &x, int n, uint8_t *bad);
  void Binary(TMexToken t, TSlot &a, const TSlot &b, int n, uint8_t *bad);
  void List(TMexToken t, TSlot &top, int entries, int n);

  TMexProgram FProgram;
  bool FSupported = false;
  int FDepth = 0, FListDepth = 0, FCapacity = 0;
  std::vector<double> FStack, FList;
};
