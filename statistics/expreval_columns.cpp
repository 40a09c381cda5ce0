// TMexColumns: the executor of expreval.cpp run on columns of reals. The functions are the
// evaluator's own (expreval_realfunctions.h); the operators and lists do what it does with reals,
// in the same order, so each row keeps its bits.
#include "statistics/expreval_columns.h"

#include "foundation/spreadsums.h"

#include "statistics/expreval_realfunctions.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace {

bool IsRealUnary(TMexToken t) {
  switch (t) {
    case mtSign:
    case mtRound:
    case mtNot:
    case mtRand:
      return false;
    default:
      return true;
  }
}

bool IsRealBinary(TMexToken t) {
  return t == mtPlus || t == mtMinus || t == mtTimes || t == mtDivide || t == mtPower;
}

}  // namespace

// Walks through the code counting only stack levels, which yields the greatest depth of the value
// stack and of the list for ExpandTo to size the buffers. The translation is copied, so later
// changes to exp do not reach this object.
TMexColumns::TMexColumns(TMathExpression &exp) : FProgram(exp.Translated()) {
  int depth = 0, list = 0;
  FSupported = true;
  for (const TMexInstr &instr : FProgram.Code) {
    if (instr.Code == moRaise) FSupported = false;
    if (instr.Code == moPushConst || instr.Code == moPushVar) ++depth;
    if (instr.Code != moApply) {
      FDepth = std::max(FDepth, depth);
      continue;
    }
    const TMexToken t = instr.Token;
    switch (MexClass(t)) {
      case mcNullary:
        FSupported &= t == mtPi;
        ++depth;
        break;
      case mcUnary:
        FSupported &= depth >= 1 && IsRealUnary(t);
        break;
      case mcBinary:
        FSupported &= depth >= 2 && IsRealBinary(t);
        --depth;
        break;
      case mcComma:
        FSupported &= depth >= 1;
        // The peak is taken before a list function resets the count: sum(1,2,3) needs 3 value
        // slots and 2 list slots.
        FListDepth = std::max(FListDepth, ++list);
        --depth;
        break;
      case mcList:
        // The variance of a single value raises in every row.
        FSupported &= depth >= 1 && (t != mtVar || list > 0);
        list = 0;
        break;
      case mcNone:
        break;
    }
    FDepth = std::max(FDepth, depth);
    // After a refusal the counts mean nothing, so the walk stops.
    if (!FSupported) return;
  }
  // Run copies the top slot to Out, so at least one value must remain.
  FSupported &= depth >= 1;
}

void TMexColumns::ExpandTo(int Count) {
  // The buffers only grow, and their blocks are FCapacity apart rather than Count, so a shorter
  // run uses just the start of each block.
  if (Count <= FCapacity) return;
  FCapacity = Count;
  FStack.resize(static_cast<size_t>(FDepth) * Count);
  FList.resize(static_cast<size_t>(FListDepth) * Count);
}

void TMexColumns::Run(const double *const *Inputs, int Count, double *Out, uint8_t *Flagged) {
  ExpandTo(Count);
  std::fill(Flagged, Flagged + Count, uint8_t(0));
  std::vector<TSlot> stack;
  stack.reserve(static_cast<size_t>(FDepth));
  // The slot at level s owns the block starting at s * FCapacity. Given data, the slot merely
  // points at the caller's input without a copy; given null, it points at its own block, which the
  // caller of push fills.
  const auto push = [&](const double *data) {
    double *own = FStack.data() + stack.size() * static_cast<size_t>(FCapacity);
    stack.push_back({data ? data : own, own});
    return own;
  };
  int entries = 0;
  for (const TMexInstr &instr : FProgram.Code) {
    if (instr.Code == moPushConst) {
      double *own = push(nullptr);
      std::fill(own, own + Count, FProgram.Constants[static_cast<size_t>(instr.Arg)]);
      continue;
    }
    if (instr.Code == moPushVar) {
      push(Inputs[instr.Arg]);
      continue;
    }
    const TMexToken t = instr.Token;
    switch (MexClass(t)) {
      case mcNullary: {
        double *own = push(nullptr);
        std::fill(own, own + Count, std::numbers::pi);
        break;
      }
      case mcUnary:
        Unary(t, stack.back(), Count, Flagged);
        break;
      case mcBinary:
        Binary(t, stack[stack.size() - 2], stack.back(), Count, Flagged);
        stack.pop_back();
        break;
      case mcComma:
        // The values are copied out because the next push at this level may overwrite the block
        // they are in.
        std::copy_n(stack.back().Data, Count, FList.data() + size_t(entries++) * FCapacity);
        stack.pop_back();
        break;
      case mcList:
        List(t, stack.back(), entries, Count);
        entries = 0;
        break;
      case mcNone:
        break;
    }
  }
  // For an expression that is just a variable the top slot still points at the caller's input, so
  // the result has to be copied.
  std::copy_n(stack.back().Data, Count, Out);
}

void TMexColumns::Unary(TMexToken t, TSlot &x, int n, uint8_t *bad) {
  // Unary plus must not reach MexRealUnary, whose default branch truncates: 2.5 would become 2.
  if (t == mtUnaryPlus) return;
  const double *a = x.Data;
  // Results go to the slot's own block, since Data may be the caller's input. Where both are the
  // same block, each element is read before it is overwritten.
  double *o = x.Own;
  for (int i = 0; i < n; ++i) {
    int error = 0;
    o[i] = MexRealUnary(t, a[i], error);
    bad[i] |= error != 0;
  }
  x.Data = o;
}

void TMexColumns::Binary(TMexToken t, TSlot &x, const TSlot &y, int n, uint8_t *bad) {
  const double *a = x.Data, *b = y.Data;
  double *o = x.Own;
  switch (t) {
    case mtPlus:
      for (int i = 0; i < n; ++i) o[i] = a[i] + b[i];
      break;
    case mtMinus:
      for (int i = 0; i < n; ++i) o[i] = a[i] - b[i];
      break;
    case mtTimes:
      for (int i = 0; i < n; ++i) o[i] = a[i] * b[i];
      break;
    case mtDivide:
      for (int i = 0; i < n; ++i) {
        // The division is done even for a zero divisor; the flag tells the caller to ignore the
        // resulting infinity or NaN.
        bad[i] |= b[i] == 0;
        o[i] = a[i] / b[i];
      }
      break;
    default:
      // Only a positive base with a non-zero exponent gives a real; the rest goes to Evaluate.
      for (int i = 0; i < n; ++i) {
        // For 2^3 this gives exp(3 ln 2), about 8.
        const bool real = a[i] > 0 && b[i] != 0;
        bad[i] |= !real;
        o[i] = real ? std::exp(b[i] * std::log(a[i])) : 0;
      }
  }
  x.Data = o;
}

void TMexColumns::List(TMexToken t, TSlot &top, int entries, int n) {
  const double *x = top.Data;
  double *o = top.Own;
  // The top value is not in FList, hence the 1 added.
  const double count = double(entries) + 1;
  for (int i = 0; i < n; ++i) {
    // The sum starts with the top value and then takes the list in the order it was filled.
    // Another order could round differently and break the bitwise agreement with Evaluate.
    double run = x[i], sum = run;
    for (int j = 0; j < entries; ++j) {
      const double v = FList[size_t(j) * FCapacity + i];
      sum += v;
      if ((t == mtMax && v > run) || (t == mtMin && v < run)) run = v;
    }
    switch (t) {
      case mtSum:
        o[i] = sum;
        break;
      case mtMean:
        o[i] = sum / count;
        break;
      case mtVar:
        // The divisor is at least 1, because the constructor refuses mtVar without list entries;
        // for three values it is 2.
        o[i] = SpreadSums([&](auto visit) {
                 visit(x[i]);
                 for (int j = 0; j < entries; ++j) visit(FList[size_t(j) * FCapacity + i]);
               }).Sxx /
               (count - 1);
        break;
      default:
        o[i] = run;
    }
  }
  top.Data = o;
}
