// The rows of the nets: every calculation that reads cells of the data matrix, as a window or a
// member of the script's TDataTable runs it, each on a given table and turned into a text of its
// results (numbers with 17 digits, report lines as shown).
#pragma once

#include "datatable/datatable.h"

#include <QSet>
#include <QString>

#include <functional>
#include <memory>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

namespace netrows {

// The empty cell of the net's table.
constexpr int EmptyCol = 2, EmptyRow = 4;

// Five columns of twelve rows, classes 1 to 3; column 3 holds treatment levels. Column 1 carries
// mark A and column 2 mark B, the blocks of the statistical tests. Cell (EmptyCol, EmptyRow) is
// empty and stores Stored.
std::unique_ptr<TDataTable> NetTable(double Stored);
// The same table with the empty cell filled (3.3), as the models are made from it.
std::unique_ptr<TDataTable> FilledNetTable();

// A row's text from this line on depends on the data's origin by nature (the constant of a fit
// and its uncertainty): the shifted net leaves it out.
inline const QString OriginPart = QStringLiteral("\nat-the-origin\n");

// How a calculation treats the empty cell.
enum TRule {
  ruPairwise,  // a pair or a pairwise measure with the empty cell is left out
  ruListwise,  // the row (object, sample value) of the empty cell is left out
  ruEmptyOutput,
  ruRefuses  // it refuses, naming the cell
};

using TNetRun = std::function<QString(const TDataTable &)>;

struct TNetRow {
  std::string name;
  const char *window;  // the registered window; empty for a member of the script
  TRule rule;
  // The rule leaves out the empty cell's row as a whole: the table without it gives the same.
  bool sameWithoutTheRow;
  TNetRun run;
};

inline void PrintTo(const TNetRow &Row, std::ostream *Out) {
  *Out << Row.name;
}

std::vector<TNetRow> NetRows();

// The rows of the script's global functions that compute from numbers, each a call in a script on
// the numbers of the table's columns; and the routines they call.
std::vector<TNetRow> ScriptFunctionRows();
QSet<QString> NettedScriptFunctions();

// The script's table members by name, run over columns LowCol..HighCol of a copy of the table.
using TMemberRun = std::function<QString(TDataTable &, int LowCol, int HighCol)>;
// The statistics members.
const std::vector<std::pair<const char *, TMemberRun>> &ScriptMembers();
// The members that copy cells out of the table or into another one, or read a column's values.
const std::vector<std::pair<const char *, TMemberRun>> &ScriptCellMembers();
// The members that write the table to files.
const std::vector<std::pair<const char *, TNetRun>> &ScriptWriters();
// Members of the statistics part that compute no statistic, and members and properties of the
// cells part that read no stored value.
extern const QSet<QString> ScriptMembersWithoutStatistics, ScriptCellMembersReadingNoValues;

}  // namespace netrows
