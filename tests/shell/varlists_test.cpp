// Variable lists of the analysis windows in the settings and on the clipboard: round trips on a
// temporary settings folder, lists of other data files ignored, pasting by name into reordered
// columns, and the pastes that are refused.
#include "shell/varlists.h"

#include "controls/reportlistdata.h"
#include "datatable/datatable.h"
#include "foundation/registryhelpers.h"
#include "shell/commdata.h"
#include "shell/currentdataset.h"
#include "shellfixture.h"

#include <QClipboard>
#include <QGuiApplication>

namespace {

// Stores, loads, copies and pastes lists of column numbers and compares the rows that come back
// with the current data table. That table is shared state: loading and pasting take column names
// from it, so UseColumns has to run before AddRows, and a second call within a test stands for
// data with other columns. RefusedPastes runs on the same setup and expects an untouched list
// after each refusal.
class VarLists : public ShellWorld {
 protected:
  void SetUp() override {
    ShellWorld::SetUp();
    UseColumns({"Ca", "K", "Mg", "Na", "SO4", "Cl", "Fe", "Zn", "Cu", "Pb", "Cd", "Hg"});
  }
  void TearDown() override {
    CurrentDataTable().Resize(1, 1);
    ShellWorld::TearDown();
  }
  static void UseColumns(const QStringList &names) {
    TDataTable &t = CurrentDataTable();
    t.Resize(int(names.size()), 3);
    for (int c = 1; c <= names.size(); ++c) t.SetColName(c, names[c - 1]);
    t.SetMScaleType(5, stNominal);
  }
  // Appends to the rows already there. Columns 0 and 1 both get the number; column 2 stays unset,
  // because loading fills it with the scale type.
  static void AddRows(TRLData &list, std::initializer_list<int> cols) {
    list.SetNrOfColumns(3);
    for (int c : cols) {
      const int r = list.NrOfRows() + 1;
      list.SetNrOfRows(r);
      list.SetElem(0, r, QString::number(c));
      list.SetElem(1, r, QString::number(c));
      list.SetElem(3, r, CurrentDataTable().ColName(c));
    }
  }
  static QStringList Column(const TRLData &list, int col) {
    QStringList texts;
    for (int r = 1; r <= list.NrOfRows(); ++r) texts << list.GetElem(col, r);
    return texts;
  }
};

TEST_F(VarLists, StoredListsComeBackForTheSameDataFile) {
  TRLData desc, target;
  AddRows(desc, {3, 5, 12});
  AddRows(target, {1});
  StoreVarListsInRegistry("/data/sets/Minwater.IDT", "MLRDataFName", "MLRInVars", "MLRTarget",
                          &desc, &target);
  // The file name is kept in lower case without its folder, and each number is followed by a
  // space, the last one included.
  EXPECT_EQ(MainValue("MLRDataFName"), "minwater.idt");
  EXPECT_EQ(MainValue("MLRInVars"), "3 5 12 ");
  EXPECT_EQ(MainValue("MLRTarget"), "1 ");

  TRLData desc2, target2;
  desc2.SetNrOfColumns(3);
  target2.SetNrOfColumns(3);
  // Another folder and a key in different case still match. The list pointers are passed target
  // first here, the reverse of storing, while the keys keep their order.
  ASSERT_EQ(LoadVarListsFromRegistry("/elsewhere/minwater.idt", "MLRDataFName", "mlrinvars",
                                     "MLRTarget", &target2, &desc2),
            0);
  EXPECT_EQ(Column(desc2, 0), QStringList({"3", "5", "12"}));
  EXPECT_EQ(Column(desc2, 1), QStringList({"3", "5", "12"}));
  EXPECT_EQ(Column(desc2, 2), QStringList({"Interval", "Nominal", "Interval"}));
  EXPECT_EQ(Column(desc2, 3), QStringList({"Mg", "SO4", "Hg"}));
  EXPECT_EQ(desc2.CommonHeader(), "List of Descriptors [3 of 12]");
  EXPECT_EQ(Column(target2, 3), QStringList({"Ca"}));
}

TEST_F(VarLists, ListsOfAnotherDataFileAreIgnored) {
  TRLData desc;
  AddRows(desc, {3, 5});
  StoreVarListsInRegistry("minwater.idt", "PCADataFName", "PCAInVars", "", &desc, nullptr);
  TRLData restored;
  restored.SetNrOfColumns(3);
  EXPECT_EQ(LoadVarListFromRegistry("/data/other.idt", "PCADataFName", "PCAInVars", &restored), -1);
  EXPECT_EQ(restored.NrOfRows(), 0);
  // This call differs from the stored entry only in letter case, so it loads the two rows that the
  // other file name was denied.
  EXPECT_EQ(LoadVarListFromRegistry("MINWATER.idt", "pcadatafname", "PCAInvars", &restored), 0);
  EXPECT_EQ(restored.NrOfRows(), 2);
}

TEST_F(VarLists, CopiedListsPasteByNameIntoReorderedColumns) {
  TRLData list;
  AddRows(list, {3, 1});
  list.SetCommonHeader("Dataset: minwater.idt");
  EXPECT_EQ(VarListClipboardText(list, 1, 3, false), "3\tMg\r\n1\tCa\r\n");
  EXPECT_EQ(VarListClipboardText(list, 1, 3, true), "Dataset: minwater.idt\r\n3\tMg\r\n1\tCa\r\n");
  CopyVarListToClipboard(list, 1, 3, true);

  UseColumns({"Na", "Ca", "K", "Mg"});
  TRLData pasted;
  pasted.SetNrOfColumns(3);
  // By name, Mg and Ca are found at their new places 4 and 2, whatever numbers the text carries.
  // The copied header line adds no row, so the result is 2.
  ASSERT_EQ(PasteVarListFromClipboard(pasted, 1, 3, true), 2);
  EXPECT_EQ(Column(pasted, 0), QStringList({"4", "2"}));
  EXPECT_EQ(Column(pasted, 1), QStringList({"4", "2"}));
  EXPECT_EQ(Column(pasted, 3), QStringList({"Mg", "Ca"}));
  // By number, the same text picks columns 3 and 1, now K and Na; its names are ignored, and the
  // two rows replace those of the first paste.
  ASSERT_EQ(PasteVarListFromClipboard(pasted, 1, 3, false), 2);
  EXPECT_EQ(Column(pasted, 3), QStringList({"K", "Na"}));
}

struct TRefusedPaste {
  std::string name;
  QString text;
  bool byName;
  int numCol, nameCol;
  int result;
};

class RefusedPastes : public VarLists, public testing::WithParamInterface<TRefusedPaste> {};

TEST_P(RefusedPastes, LeaveTheListAsItWas) {
  const TRefusedPaste &c = GetParam();
  TRLData list;
  AddRows(list, {2});
  EXPECT_EQ(PasteVarListFromText(c.text, list, c.numCol, c.nameCol, c.byName), c.result);
  EXPECT_EQ(Column(list, 3), QStringList({"K"}));
}

// The first two cases open with a good line, so a single bad one must refuse the whole paste: Xe
// is no column, and 13 exceeds the 12 columns. AddRows gives the list three columns, which puts
// name column 4 outside it and yields -2.
INSTANTIATE_TEST_SUITE_P(
    Cases, RefusedPastes,
    testing::Values(TRefusedPaste{"NameNotInTheData", "3\tMg\r\n9\tXe\r\n", true, 1, 3, -1},
                    TRefusedPaste{"NumberBeyondTheColumns", "3\tMg\r\n13\tXe\r\n", false, 1, 3, -1},
                    TRefusedPaste{"NumberThatIsNoNumber", "x\tMg\r\n", false, 1, 3, -1},
                    TRefusedPaste{"EmptyText", "", true, 1, 3, -1},
                    TRefusedPaste{"OnlyAHeaderAndEmptyLines", "Dataset: a\r\n\r\n", false, 1, 3,
                                  -1},
                    TRefusedPaste{"ColumnOutsideTheList", "3\tMg\r\n", true, 1, 4, -2}),
    RowName<TRefusedPaste>);

}  // namespace
