// The matrix clipboard's master page after a native, an ASC or a CSV data file was loaded: read
// from the file when first needed, it gives back the data set as loaded whatever happened to the
// current data and to the file's name since, and says so when another program wrote into the file
// itself. Loads without a file to read again leave a copy; the page's columns show whole numbers.
#include "dataedit/frmauxmats.h"

#include "dataedit/frmpreviewinstall.h"
#include "datatable/csvexport.h"
#include "datatable/csvimport.h"
#include "datatable/datatable.h"
#include "datatable/grid/gridtext.h"
#include "datatable/grid/ntabed.h"
#include "shell/commdata.h"
#include "shell/currentdataset.h"
#include "shell/idtfile_dataset.h"
#include "shell/masterfile.h"
#include "windowworld.h"

#include <QFile>
#include <QFontMetrics>
#include <QTabWidget>

#include <functional>
#include <tuple>

namespace {

// A kind of data file the master page holds: how the current data set is saved as one and loaded.
struct FileKind {
  std::string name;
  const char *suffix;
  std::function<bool(const QString &File)> save;
  std::function<void(TFrmVarelo &Main, const QString &File)> load;
};

const FileKind NativeKind{
    "Native", "idt", [](const QString &file) { return SaveVrloFile(file); },
    [](TFrmVarelo &main, const QString &file) { main.LoadIDTFile(file, false); }};
const FileKind ASCKind{
    "ASC", "asc",
    [](const QString &file) { return CurrentDataTable().ExportAsASC(file, 10).isEmpty(); },
    [](TFrmVarelo &main, const QString &file) { main.LoadASCFile(file, false); }};

// R's write.csv, as the CSV import reads it: comma, row and column headings.
const TCSVImportChoice RCsv{csvComma, u'.', true, true};
const FileKind CSVKind{
    "CSV", "csv",
    [](const QString &file) {
      return ExportAsCSVWithProgress(CurrentDataTable(), file, {csvComma, u'.', 17}, {}).isEmpty();
    },
    [](TFrmVarelo &main, const QString &file) { main.LoadCSVFile(file, RCsv); }};

class MasterPage : public WindowWorld {
 protected:
  void TearDown() override {
    DropMasterFile();
    WindowWorld::TearDown();
  }
  // The sample loaded from a file of its own of the kind, with a name and a state to recognise.
  void LoadOwn(const FileKind &Kind = NativeKind) {
    LoadSample();
    Data().SetRowName(2, "second");
    Data().SetCellState(3, 4, csImputed);
    File = FRoot.filePath(QStringLiteral("wine.") + QLatin1String(Kind.suffix));
    ASSERT_TRUE(Kind.save(File));
    Kind.load(*FFrm, File);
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
  std::function<void(const QString &File, const FileKind &Kind)> meanwhile;
};

void PrintTo(const FileKind &kind, std::ostream *os) {
  *os << kind.name;
}

void PrintTo(const AfterLoadRow &row, std::ostream *os) {
  *os << row.name;
}

void EditCurrent() {
  CurrentDataTable().SetElem(1, 1, -99);
  CurrentDataTable().SetRowName(2, "edited");
  CurrentDataTable().SetNrOfRows(5);
}

class MasterPageAfterLoad : public MasterPage,
                            public testing::WithParamInterface<std::tuple<FileKind, AfterLoadRow>> {
};

TEST_P(MasterPageAfterLoad, GivesBackTheDataSetAsLoaded) {
  const auto &[kind, row] = GetParam();
  LoadOwn(kind);
  ASSERT_TRUE(MasterFilePending());
  EXPECT_EQ(Clipboard()->SlotCaption(0), "Master");
  row.meanwhile(File, kind);
  ExpectLoaded(*Clipboard()->SlotTable(0));
  EXPECT_FALSE(MasterFilePending());
  EXPECT_TRUE(Shown.isEmpty()) << Shown.join("\n").toStdString();
}

INSTANTIATE_TEST_SUITE_P(
    Cases, MasterPageAfterLoad,
    testing::Combine(
        testing::Values(NativeKind, ASCKind, CSVKind),
        testing::Values(AfterLoadRow{"Untouched", [](const QString &, const FileKind &) {}},
                        AfterLoadRow{"CurrentDataEdited",
                                     [](const QString &, const FileKind &) { EditCurrent(); }},
                        AfterLoadRow{"EditedAndSavedUnderTheSameName",
                                     [](const QString &file, const FileKind &kind) {
                                       EditCurrent();
                                       ASSERT_TRUE(kind.save(file));
                                     }},
                        AfterLoadRow{"FileDeleted", [](const QString &file,
                                                       const FileKind &) { QFile::remove(file); }},
                        AfterLoadRow{"AnotherFileRenamedOverIt",
                                     [](const QString &file, const FileKind &) {
                                       QFile other(file + ".new");
                                       ASSERT_TRUE(other.open(QIODevice::WriteOnly));
                                       other.write("other");
                                       other.close();
                                       QFile::remove(file);
                                       QFile::rename(file + ".new", file);
                                     }})),
    [](const testing::TestParamInfo<std::tuple<FileKind, AfterLoadRow>> &info) {
      return std::get<0>(info.param).name + std::get<1>(info.param).name;
    });

TEST_F(MasterPage, IsReadWhenTheClipboardShowsIt) {
  LoadOwn();
  Clipboard()->PGCtrl->setCurrentIndex(1);
  Clipboard()->ShowClipboard();
  EXPECT_TRUE(MasterFilePending());
  Clipboard()->PGCtrl->setCurrentIndex(0);
  EXPECT_FALSE(MasterFilePending());
  ExpectLoaded(*Clipboard()->SlotGrid(0)->Data);
}

TEST_F(MasterPage, FileWrittenInPlaceByAnotherProgramIsReportedAndLeavesItEmpty) {
  LoadOwn();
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
  LoadOwn();
  LoadSample();
  ASSERT_TRUE(MasterFilePending());
  EXPECT_EQ(Clipboard()->SlotTable(0)->RowName(2), Data().RowName(2));
  EXPECT_NE(Clipboard()->SlotTable(0)->RowName(2), "second");
  FFrm->LoadIDTFile(File, false);
  ASSERT_TRUE(MasterFilePending());
  TDataTable script;
  Clipboard()->PointSlotAt(0, &script);
  EXPECT_FALSE(MasterFilePending());
  EXPECT_EQ(Clipboard()->SlotTable(0), &script);
}

// R's airquality (write.csv) loaded after an ASC file: the page holds the CSV's data, its size
// and numbers, each column wide enough for the numbers it shows.
TEST_F(MasterPage, HoldsTheCsvLoadedAfterAnAscFileWithItsNumbersWhole) {
  LoadSample();
  ASSERT_TRUE(MasterFilePending());
  FFrm->LoadCSVFile(VareloSourceDir() + "/tests/shell/data/emptycells.csv", RCsv);
  Deliver();
  Clipboard()->ShowClipboard();
  Clipboard()->PGCtrl->setCurrentIndex(0);
  TNTabEd *grid = Clipboard()->SlotGrid(0);
  const TDataTable &master = *grid->Data;
  ASSERT_EQ(master.NrOfColumns(), 4);
  ASSERT_EQ(master.NrOfRows(), 8);
  EXPECT_EQ(Clipboard()->SlotCaption(0), "Master");
  EXPECT_EQ(master.ColName(2), "Solar.R");
  EXPECT_EQ(master.Elem(2, 1), 190);
  EXPECT_EQ(master.Elem(3, 3), 12.6);
  EXPECT_TRUE(master.IsEmpty(2, 3));
  const QFontMetrics fm(grid->font());
  for (int c = 1; c <= 4; ++c)
    for (int r = 1; r <= 8; ++r) {
      const QString text = GridCellText(master, c, r, grid->NumWidth(), grid->GetDecPlaces(c));
      EXPECT_LT(fm.horizontalAdvance(text) + 2, grid->GetColWidths(c)) << text.toStdString();
    }
  Screenshot(Clipboard(), "masterpage_csv");
}

// A data set copied in from an importer's preview has no file: the page takes a copy.
TEST_F(MasterPage, TakesACopyOfADataSetWithoutFile) {
  LoadOwn();
  TDataTable preview;
  preview.Resize(2, 3);
  preview.SetElem(2, 3, 1234567.25);
  preview.SetRowName(1, "preview");
  Answer = mbOK;
  InstallPreviewAsDataSet(nullptr, preview);
  EXPECT_FALSE(MasterFilePending());
  const TDataTable *master = Clipboard()->SlotTable(0);
  ASSERT_EQ(master->NrOfColumns(), 2);
  ASSERT_EQ(master->NrOfRows(), 3);
  EXPECT_EQ(master->Elem(2, 3), 1234567.25);
  EXPECT_EQ(master->RowName(1), "preview");
}

}  // namespace
