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
  std::vector<std::array<int, WatchMaxIndices>> Indices;  // -1 for a text that is no integer
  std::vector<std::array<QString, WatchMaxIndices>> IndexTexts;
};

// Splits Expr at every "."; the bracket group of a part is the text between its first "[" and
// its first "]", split at ",". The number of parts, -1 when a part has "[" but no "]", -2 when a
// part has more than six indices.
int ParseWatchExpression(const QString &Expr, TWatchExpr &W);
