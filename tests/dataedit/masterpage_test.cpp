// The matrix clipboard's master page after a native data file was loaded: read from the file when
// first needed, it gives back the data set as loaded whatever happened to the current data and
// to the file's name since, and says so when another program wrote into the file itself.
#include "dataedit/frmauxmats.h"

#include "datatable/datatable.h"
#include "datatable/grid/ntabed.h"
#include "shell/commdata.h"
#include "shell/currentdataset.h"
#include "shell/idtfile_dataset.h"
#include "shell/masterfile.h"
#include "tests/controls/rowname.h"
#include "windowworld.h"

#include <QFile>
#include <QTabWidget>

#include <functional>

namespace {

class MasterPage : public WindowWorld {
 protected:
  void TearDown() override {
    DropMasterFile();
    WindowWorld::TearDown();
  }
  // The sample loaded from a native file of its own, with a name and a state to recognise.
  void LoadNative() {
    LoadSample();
    Data().SetRowName(2, "second");
    Data().SetCellState(3, 4, csImputed);
    File = FRoot.filePath("wine.idt");
    ASSERT_TRUE(SaveVrloFile(File));
    FFrm->LoadIDTFile(File, false);
    Deliver();
    Loaded.Clone(&Data());
  }
  void ExpectLoaded(const TDataTable &t) {
    ASSERT_EQ(t.NrOfColumns(), Loaded.NrOfColumns());
    ASSERT_EQ(t.NrOfRows(), Loaded.NrOfRows());
    int wrong = 0;
    for (int c = 1; c <= t.NrOfColumns(); ++c)
      for (int r = 1; r <= t.NrOfRows(); ++r)
        wrong += t.Elem(c, r) != Loaded.Elem(c, r) || t.CellState(c, r) != Loaded.CellState(c, r);
    EXPECT_EQ(wrong, 0);
    EXPECT_EQ(t.RowName(2), "second");
    EXPECT_EQ(t.ColName(1), Loaded.ColName(1));
  }
  QString File;
  TDataTable Loaded;
};

struct AfterLoadRow {
  std::string name;
  // What happens between the load and the first use of the master page.
  std::function<void(const QString &File)> meanwhile;
};

void PrintTo(const AfterLoadRow &row, std::ostream *os) {
  *os << row.name;
}

void EditCurrent() {
  CurrentDataTable().SetElem(1, 1, -99);
  CurrentDataTable().SetRowName(2, "edited");
  CurrentDataTable().SetNrOfRows(5);
}

class MasterPageAfterLoad : public MasterPage, public testing::WithParamInterface<AfterLoadRow> {};

TEST_P(MasterPageAfterLoad, GivesBackTheDataSetAsLoaded) {
  LoadNative();
  ASSERT_TRUE(MasterFilePending());
  EXPECT_EQ(Clipboard()->SlotCaption(0), "Master");
  GetParam().meanwhile(File);
  ExpectLoaded(*Clipboard()->SlotTable(0));
  EXPECT_FALSE(MasterFilePending());
  EXPECT_TRUE(Shown.isEmpty()) << Shown.join("\n").toStdString();
}

INSTANTIATE_TEST_SUITE_P(
    Cases, MasterPageAfterLoad,
    testing::Values(AfterLoadRow{"Untouched", [](const QString &) {}},
                    AfterLoadRow{"CurrentDataEdited", [](const QString &) { EditCurrent(); }},
                    AfterLoadRow{"EditedAndSavedUnderTheSameName",
                                 [](const QString &file) {
                                   EditCurrent();
                                   ASSERT_TRUE(SaveVrloFile(file));
                                 }},
                    AfterLoadRow{"FileDeleted", [](const QString &file) { QFile::remove(file); }},
                    AfterLoadRow{"AnotherFileRenamedOverIt",
                                 [](const QString &file) {
                                   QFile other(file + ".new");
                                   ASSERT_TRUE(other.open(QIODevice::WriteOnly));
                                   other.write("other");
                                   other.close();
                                   QFile::remove(file);
                                   QFile::rename(file + ".new", file);
                                 }}),
    RowName<AfterLoadRow>);

TEST_F(MasterPage, IsReadWhenTheClipboardShowsIt) {
  LoadNative();
  Clipboard()->PGCtrl->setCurrentIndex(1);
  Clipboard()->ShowClipboard();
  EXPECT_TRUE(MasterFilePending());
  Clipboard()->PGCtrl->setCurrentIndex(0);
  EXPECT_FALSE(MasterFilePending());
  ExpectLoaded(*Clipboard()->SlotGrid(0)->Data);
}

TEST_F(MasterPage, FileWrittenInPlaceByAnotherProgramIsReportedAndLeavesItEmpty) {
  LoadNative();
  QFile f(File);
  ASSERT_TRUE(f.open(QIODevice::ReadWrite));
  f.seek(2 * 11801 + 1);
  f.write(QByteArray(8, '\x7f'));
  f.close();
  const TDataTable *master = Clipboard()->SlotTable(0);
  EXPECT_EQ(master->NrOfRows(), 0);
  ASSERT_EQ(Shown.size(), 1);
  EXPECT_TRUE(Shown[0].contains("wine.idt") && Shown[0].contains("another program"))
      << Shown[0].toStdString();
  Shown.clear();
  EXPECT_EQ(Clipboard()->SlotTable(0)->NrOfRows(), 0);
  EXPECT_TRUE(Shown.isEmpty());
}

TEST_F(MasterPage, AnotherLoadOrAScriptsTableTakesThePlaceOfTheHeldFile) {
  LoadNative();
  LoadSample();
  EXPECT_FALSE(MasterFilePending());
  EXPECT_EQ(Clipboard()->SlotTable(0)->NrOfRows(), Data().NrOfRows());
  FFrm->LoadIDTFile(File, false);
  ASSERT_TRUE(MasterFilePending());
  TDataTable script;
  Clipboard()->PointSlotAt(0, &script);
  EXPECT_FALSE(MasterFilePending());
  EXPECT_EQ(Clipboard()->SlotTable(0), &script);
}

}  // namespace
