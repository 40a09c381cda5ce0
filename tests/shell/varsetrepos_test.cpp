// The variable-set repository: its lines and file as bytes, renaming, deleting, a failed save,
// and the repository window's list, filter and entries.
#include "shell/varsetrepos.h"

#include "controls/reportlistview.h"
#include "shell/commdata.h"
#include "shell/frmvarsellist.h"
#include "shell/progdirs.h"
#include "shellfixture.h"
#include "tests/common/testpaths.h"

#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QTest>

namespace {

// Changes the variable-set list through its functions and compares the list in memory with the
// bytes of the file that each successful change rewrites. VarSetList and WorkDir are shared state
// outside the fixture, so the list is emptied before and after each test and WorkDir is pointed at
// a folder of the test. The folder must exist before the first AddVarSet, or saving fails. The
// last test drives the same list through the repository window.
class VarSetRepository : public ShellWorld {
 protected:
  void SetUp() override {
    ShellWorld::SetUp();
    WorkDir = Path("work/");
    QDir().mkpath(WorkDir);
    VarSetList.clear();
  }
  void TearDown() override {
    VarSetList.clear();
    ShellWorld::TearDown();
  }
  QByteArray FileBytes() const { return ReadFileBytes(WorkDir + VarSetFileName); }
  // Set 2, for example, becomes "set2.idt;2:C2" and a tab. A failed assertion here leaves only
  // this helper, and the calling test goes on.
  void AddSets(int n) {
    QString error;
    for (int i = 1; i <= n; ++i)
      ASSERT_TRUE(AddVarSet(QStringLiteral("set%1.idt;%1:C%1\t").arg(i), error))
          << error.toStdString();
  }
};

TEST_F(VarSetRepository, AStoredSelectionIsOneLineOfTheFile) {
  const QString line = MakeVarSetLine("/data/minwater.idt", {{3, "Ca"}, {5, "K"}});
  EXPECT_EQ(line, "minwater.idt;3:Ca\t5:K\t");
  QString error;
  ASSERT_TRUE(
      AddVarSet(MakeVarSetLine("/data/minwater.idt", {{3, "Ca"}, {4, "Mg"}, {7, "SO4"}}), error));
  ASSERT_TRUE(AddVarSet(MakeVarSetLine("wässer.idt", {{2, "µS"}}), error));
  // The file holds one byte per character, E4 for ä and B5 for µ, and ends each line with CR LF.
  // The tab after the last entry is kept.
  EXPECT_EQ(FileBytes(),
            QByteArray("minwater.idt;3:Ca\t4:Mg\t7:SO4\t\r\nw\xE4sser.idt;2:\xB5S\t\r\n"));
}

TEST_F(VarSetRepository, LinesSplitIntoIdentifierSummaryAndEntries) {
  const QString line = "minwater.idt;3:Ca\t4:Mg\tnoindex\t";
  EXPECT_EQ(VarSetIdentifier(line), "minwater.idt");
  EXPECT_EQ(VarSetSummary(line), "3:Ca 4:Mg noindex ");
  const auto entries = VarSetEntries(line);
  ASSERT_EQ(entries.size(), 3u);
  EXPECT_EQ(entries[1].Index, "4");
  EXPECT_EQ(entries[1].Name, "Mg");
  EXPECT_EQ(entries[2].Index, "");
  EXPECT_EQ(entries[2].Name, "noindex");
  // Without a semicolon there is no identifier, and the whole line is read as entries.
  EXPECT_EQ(VarSetIdentifier("no separator\there"), "");
  EXPECT_EQ(VarSetEntries("no separator\there").size(), 2u);
  QString longLine = "x;";
  for (int i = 1; i <= 60; ++i) longLine += QStringLiteral("%1:Var%1\t").arg(i);
  // The 60 entries would give 9 * 7 + 51 * 9 = 522 characters, so the summary is cut at 225. The
  // entries themselves are not cut.
  EXPECT_EQ(VarSetSummary(longLine).size(), 225);
  EXPECT_EQ(VarSetEntries(longLine).size(), 60u);
}

TEST_F(VarSetRepository, RenamingReplacesSemicolonsAndDeletingRenumbers) {
  AddSets(5);
  QString error;
  // A semicolon ends the identifier within a line, so one in the new name would split it at the
  // wrong place. Sets are counted from 0 here, unlike the rows of the window.
  ASSERT_TRUE(RenameVarSet(0, "a;b", error));
  EXPECT_EQ(VarSetList[0], "a_b;1:C1\t");
  ASSERT_TRUE(DeleteVarSet(1, error));
  EXPECT_EQ(VarSetList,
            QStringList({"a_b;1:C1\t", "set3.idt;3:C3\t", "set4.idt;4:C4\t", "set5.idt;5:C5\t"}));
  EXPECT_EQ(FileBytes(), "a_b;1:C1\t\r\nset3.idt;3:C3\t\r\nset4.idt;4:C4\t\r\nset5.idt;5:C5\t\r\n");
  // An index past the end counts as success and leaves the list unchanged.
  EXPECT_TRUE(DeleteVarSet(9, error));
  EXPECT_EQ(VarSetList.size(), 4);
}

TEST_F(VarSetRepository, AFailedSaveKeepsTheChangeInMemoryAndTheOldFile) {
  AddSets(1);
  WorkDir = Path("missing/");
  QString error;
  EXPECT_FALSE(AddVarSet("later.idt;1:A\t", error));
  EXPECT_FALSE(error.isEmpty());
  EXPECT_EQ(VarSetList.size(), 2);
  // FileBytes reads from the current WorkDir, so it has to point back to the folder of the earlier
  // save.
  WorkDir = Path("work/");
  EXPECT_EQ(FileBytes(), "set1.idt;1:C1\t\r\n");
}

TEST_F(VarSetRepository, TheWindowListsFiltersAndShowsTheSets) {
  AddSets(3);
  QString error;
  ASSERT_TRUE(AddVarSet(MakeVarSetLine("minwater.idt", {{3, "Ca"}, {4, "Mg"}, {7, "SO4"}}), error));
  TFrmVarselList window;
  window.SetSelectionMode(false);
  window.show();
  TReportListView *sets = window.ReposList();
  ASSERT_EQ(sets->NrOfRows(), 4);
  EXPECT_EQ(sets->GetElem(1, 4), "004");
  EXPECT_EQ(sets->GetElem(2, 4), "minwater.idt");
  EXPECT_EQ(sets->GetElem(3, 4), "3:Ca 4:Mg 7:SO4 ");
  EXPECT_EQ(window.CountLabel()->text(), "4 [4]");
  QTest::keyClicks(window.Filter(), "mg");
  // The label shows the matching sets, then the total in brackets. The filter ignores case and
  // finds "mg" in the entry 4:Mg; rows that do not match are disabled, not removed, so the set
  // keeps row 4.
  EXPECT_EQ(window.CountLabel()->text(), "1 [4]");
  EXPECT_FALSE(sets->RowEnabled(1));
  EXPECT_TRUE(sets->RowEnabled(4));
  window.ShowSet(4);
  EXPECT_EQ(window.SetList()->CommonHeader(), "Dataset: minwater.idt");
  EXPECT_EQ(window.SetList()->Header(2), "Name of Variables [3]");
  const auto entries = window.ChosenEntries();
  ASSERT_EQ(entries.size(), 3u);
  EXPECT_EQ(entries[2].Index, "7");
  EXPECT_EQ(entries[2].Name, "SO4");
  QDir().mkpath(VareloTestOutput());
  window.Filter()->clear();
  EXPECT_TRUE(window.grab().save((VareloTestOutput() + QStringLiteral("/shell_varsetrepository.png"))));
  sets->SelectRow(2);
  window.DeleteSelectedSet();
  EXPECT_EQ(window.CountLabel()->text(), "3 [3]");
  EXPECT_EQ(VarSetList.size(), 3);
}

}  // namespace
