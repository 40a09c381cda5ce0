// Watch expressions of the script debugger: a variable followed by ".property" parts, each with an
// optional group of up to six indices ("dtab.elem[3,5]", "chartbook.charts[2].caption").
#pragma once

#include <QString>
#include <QStringList>

#include <array>
#include <vector>

constexpr int WatchMaxIndices = 6;

struct TWatchExpr {
  QStringList Parts;  // lower case, without their bracket groups
  std::vector<int> IndexCounts;
  std::vector<std::array<int, WatchMaxIndices>> Indices;         // -1 for a text that is no integer
  std::vector<std::array<QString, WatchMaxIndices>> IndexTexts;  // as written
  // Every part is a name with at most one bracket group after it; anything else (operators,
  // literals) is an expression for the engine to evaluate whole.
  bool IsPath = true;
};

// Splits Expr at every "." outside brackets, parentheses and quotes; the bracket group of a part
// is the text between its first "[" and the "]" that closes it, split at the commas outside
// nested brackets, so an index may be an expression itself ("elem[idx[j], i + 1]"). The number of
// parts, -1 when a part's brackets do not match, -2 when a part has more than six indices.
int ParseWatchExpression(const QString &Expr, TWatchExpr &W);
