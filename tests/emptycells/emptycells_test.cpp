// Every calculation that reads cells of the data matrix, run on a small table with an empty cell:
// once with 0 stored under the empty state and once with 1e300. Each result must be the same both
// times, so no calculation reads the stored number; where a calculation's rule leaves out the
// empty cell's whole row (listwise, or the pair of the cell), the result must also equal the one
// of the table without that row. Every registered window is a row of the table or stands on one
// of the two lists below, so that a new window cannot slip past the net.
#include "app/programwindows.h"
#include "netrows.h"
#include "scripting/bindings/datatablebinding.h"
#include "shell/windowregistry.h"

#include <QRegularExpression>
#include <QSet>

#include <gtest/gtest.h>

namespace {

using namespace netrows;

// The text without the lines that count what was left out, which the table without the row lacks.
QString WithoutLeftOutCounts(const QString &Text) {
  QStringList lines = Text.split(u'\n');
  lines.removeIf(
      [](const QString &l) { return l.startsWith(QStringLiteral("MSG_PAIRS_LEFT_OUT")); });
  return lines.join(u'\n');
}

class EmptyCellNet : public testing::TestWithParam<TNetRow> {};

TEST_P(EmptyCellNet, TheStoredNumberUnderTheEmptyCellChangesNothing) {
  const TNetRow &row = GetParam();
  const QString withZero = row.run(*NetTable(0));
  const QString withHuge = row.run(*NetTable(1e300));
  EXPECT_EQ(withZero, withHuge);
  EXPECT_FALSE(withHuge.contains(QStringLiteral("e+300")));
  if (row.rule == ruRefuses) {
    // By the column's name and the row's name or number, or as "column,row".
    const QRegularExpression cell(
        QStringLiteral("\\bV%1\\b[^\\n]*\\bR?%2\\b|\\bR?%2\\b[^\\n]*\\bV%1\\b|\\b%1,%2\\b")
            .arg(EmptyCol)
            .arg(EmptyRow));
    EXPECT_TRUE(withZero.contains(cell))
        << "the refusal names the cell: " << withZero.toStdString();
  }
  if (row.sameWithoutTheRow) {
    auto without = NetTable(0);
    without->RemoveRow(EmptyRow);
    EXPECT_EQ(WithoutLeftOutCounts(withZero), row.run(*without));
  }
}

INSTANTIATE_TEST_SUITE_P(Calculations, EmptyCellNet, testing::ValuesIn(NetRows()),
                         [](const testing::TestParamInfo<TNetRow> &info) {
                           return info.param.name;
                         });

// Windows that compute nothing from the cells of the data matrix: dialogs of settings, colours
// and choices, file imports (they read files and write cells), generators that only write cells,
// and the script and chart windows (the script functions are netted apart). The editor's tool
// panel only opens the tools; the interpolation reads the points typed into its own grid; the
// clipboard stack shows the slots as they stand; the identifier editor edits a nominal column's
// list of names.
const QSet<QString> ReadNoCells = {
    "TFrmAssignClSy",    "TFrmAuxmSel",    "TFrmChart",       "TFrmClCol",
    "TFrmDataEditTools", "TFrmDateGen",    "TFrmDigitize",    "TFrmDistCalc",
    "TFrmEditCalPoint",  "TFrmImportCsv",  "TFrmImportText",  "TFrmImportXLS",
    "TFrmInterpol",      "TFrmMarkColors", "TFrmMatrixStack", "TFrmMemoDialog",
    "TFrmNomEdit",       "TFrmPyScript",   "TFrmRandGen",     "TFrmScriptEdit",
    "TFrmSearchScripts", "TFrmSelMarks",   "TFrmSetupPlot",   "TFrmSimpleTextImport",
    "TFrmVrloScripts",   "TFrm2DDesigner"};

TEST(EmptyCellNetWindows, EveryRegisteredWindowIsInTheNetOrListed) {
  RegisterProgramWindows();
  QSet<QString> netted;
  for (const TNetRow &row : NetRows())
    if (*row.window) netted.insert(QLatin1String(row.window));
  for (const QString &name : RegisteredWindowClasses()) {
    const int places = int(netted.contains(name)) + int(ReadNoCells.contains(name));
    EXPECT_EQ(places, 1) << name.toStdString()
                         << ": a row of the net, or on the list of those that read no cells";
  }
  const QStringList registered = RegisteredWindowClasses();
  for (const QSet<QString> *list : {&ReadNoCells, &std::as_const(netted)})
    for (const QString &name : *list)
      EXPECT_TRUE(registered.contains(name)) << name.toStdString() << " is not registered";
}

// The head's name: "function MeanVarOfNumCells (LowCol ..." gives "MeanVarOfNumCells".
QString HeadName(const QString &Decl) {
  const QStringList words = Decl.simplified().split(u' ');
  return words.value(1).section(u'(', 0, 0).section(u';', 0, 0).section(u':', 0, 0);
}

// Every member and property of the script's TDataTable: a row of the net, or on the list of its
// part that reads no stored value.
TEST(EmptyCellNetScript, EveryMemberOfTheTableIsInTheNetOrListed) {
  struct TPart {
    std::vector<QString> Heads;
    const std::vector<std::pair<const char *, TMemberRun>> *Netted;
    const QSet<QString> *Listed;
  };
  std::vector<QString> statHeads, cellHeads;
  for (const TBindingRow &row : DataTableStatMembers()) statHeads.push_back(HeadName(row.Decl));
  for (const TBindingRow &row : DataTableCellMembers()) cellHeads.push_back(HeadName(row.Decl));
  for (const TPropertyRow &row : DataTableProperties()) cellHeads.push_back(row.Name);
  QSet<QString> writers;
  for (const auto &[member, run] : ScriptWriters()) writers.insert(QLatin1String(member));
  for (const TPart &part :
       {TPart{statHeads, &ScriptMembers(), &ScriptMembersWithoutStatistics},
        TPart{cellHeads, &ScriptCellMembers(), &ScriptCellMembersReadingNoValues}}) {
    QSet<QString> netted = part.Netted == &ScriptMembers() ? writers : QSet<QString>();
    for (const auto &[member, run] : *part.Netted) netted.insert(QLatin1String(member));
    QSet<QString> heads;
    for (const QString &name : part.Heads) {
      heads.insert(name);
      const int places = int(netted.contains(name)) + int(part.Listed->contains(name));
      EXPECT_EQ(places, 1) << name.toStdString()
                           << ": a row of the net, or on exactly one of the two lists";
    }
    for (const QString &name : netted + *part.Listed)
      EXPECT_TRUE(heads.contains(name)) << name.toStdString() << " is no member of the script";
  }
}

}  // namespace
