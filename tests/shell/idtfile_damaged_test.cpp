// Damaged and foreign native data files: refused with the place and the reason of the fault, the
// current data set left as it was.
#include "shell/idtfile.h"

#include "datatable/datatable.h"
#include "foundation/readfailure.h"
#include "idtbuilder.h"
#include "shell/currentdataset.h"
#include "shell/idtfile_dataset.h"
#include "shellfixture.h"

#include <QTemporaryDir>

#include <functional>

namespace {

// Size in bytes of one record on disk: a type byte and 11800 bytes of payload. Records are
// numbered from 0 in the expected offsets below, so n * Rec is the first byte of record n.
constexpr int Rec = 11801;

// Header, chart record, values and classes of a rows x cols table of the newest generation.
Builder Start(int rows, int cols, int commentLength = 0) {
  // Header is record 0, charts are record 1 and the values begin at record 2. The damage cases
  // append to this file or cut it, and their offsets depend on this order. Start(2, 2) makes four
  // records, with the classes in record 3.
  Builder b(Gen5);
  b.Header(rows, cols, 5200, "", commentLength);
  b.Charts(0);
  b.List(2, rows * cols, 1475, [](uint8_t *r, int i, int) { Builder::Dbl(r + 8 * i, 1); });
  b.List(3, rows, 11800, [](uint8_t *r, int i, int) { r[i] = 2; });
  return b;
}

// Drops bytes from the end; dropping exactly Rec removes the last record whole, so the list it
// belonged to ends early at a record boundary.
QByteArray Chopped(const Builder &b, qsizetype bytes) {
  return b.bytes.left(b.bytes.size() - bytes);
}

// Numbers run from 1, so Numbered("c", 3) gives c1, c2, c3.
QList<QByteArray> Numbered(const char *prefix, int count) {
  QList<QByteArray> names;
  for (int i = 1; i <= count; ++i) names << prefix + QByteArray::number(i);
  return names;
}

// Lets a case choose the version and signature that Start fixes. There is no class record, because
// the cases using it expect the refusal to come from the header.
QByteArray WithHeader(int rows, int cols, int version, const QByteArray &signature) {
  Builder b(Gen5);
  b.Header(rows, cols, version, "", 0, signature);
  b.Charts(0);
  b.List(2, rows * cols, 1475, [](uint8_t *, int, int) {});
  return b.bytes;
}

struct DamagedRow {
  std::string name;
  // A function and not the bytes, so a file is built only when its own case runs and the parameter
  // list stays small.
  std::function<QByteArray()> file;
  int result;
  int64_t offset;  // where the failure is placed
  QString reason;  // a part of the failure's reason
};

// Googletest finds this overload by argument-dependent lookup and shows the case name where it
// would otherwise dump the raw bytes of the struct.
void PrintTo(const DamagedRow &row, std::ostream *os) {
  *os << row.name;
}

// The current data set, class colours and file name are global, so they are reset on both sides of
// each case to keep one case from leaking into the next.
class IdtDamaged : public testing::TestWithParam<DamagedRow> {
 protected:
  void SetUp() override { ResetShellState(); }
  void TearDown() override { ResetShellState(); }
};

// Each file is refused twice: first by ReadIdtFile into local objects, then by LoadVrloFile
// against a current data set filled with recognisable values. Both must report the same result and
// offset, and the values must still be there afterwards.
TEST_P(IdtDamaged, IsRefusedWithPlaceAndReasonAndChangesNothing) {
  const DamagedRow &row = GetParam();
  QTemporaryDir d;
  const QString file = d.filePath("x.idt");
  WriteFileBytes(file, row.file());
  TDataTable t;
  TIdtExtras x;
  int version = 0;
  bool cut = false;
  TReadFailure failure;
  EXPECT_EQ(ReadIdtFile(file, t, x, version, false, MaxDataCells, cut, &failure), row.result);
  EXPECT_EQ(failure.Offset, row.offset);
  EXPECT_TRUE(failure.Reason.contains(row.reason)) << failure.Reason.toStdString();

  // Arguments go column first, then row, here and in SetElem and Elem. The marks are set before
  // the load so that a partial take-over would show in at least one of them.
  CurrentDataTable().Resize(4, 4);
  CurrentDataTable().SetElem(4, 4, 42);
  CurrentDataTable().SetColName(2, "kept");
  ClassColors.fill(0x0000FF);
  CurrentDataComment = "kept";
  CurrentDataFile = "before.idt";
  // Without this the offset left by the first read would satisfy the check after the second.
  failure.Clear();
  EXPECT_EQ(LoadVrloFile(file, version, false, nullptr, &failure), row.result);
  EXPECT_EQ(failure.Offset, row.offset);
  EXPECT_EQ(CurrentDataTable().NrOfRows(), 4);
  EXPECT_EQ(CurrentDataTable().Elem(4, 4), 42.0);
  EXPECT_EQ(CurrentDataTable().ColName(2), "kept");
  EXPECT_EQ(ClassColors[3], 0x0000FFu);
  EXPECT_EQ(CurrentDataComment, "kept");
  EXPECT_EQ(CurrentDataFile, "before.idt");
}

// Small offsets are places in the header: 1 row count, 5 column count, 521 version, 907 signature,
// 924 comment length. A count that cannot be right is reported where it is stored, while a list
// that stops early is reported at the record where its next part was due. The signature is judged
// before the version, hence idtBadSignature for version 32043 with a foreign signature.
INSTANTIATE_TEST_SUITE_P(
    Cases, IdtDamaged,
    testing::Values(
        DamagedRow{"TooShortForASignature", [] { return Start(2, 2).bytes.left(100); },
                   idtBadSignature, 907, "$(IDT-Varelo)$"},
        DamagedRow{"NewerVersionWithoutSignature",
                   [] { return WithHeader(2, 2, 32043, "a0-3f.b7"); }, idtBadSignature, 907,
                   "a0-3f.b7"},
        DamagedRow{"WrongSignature", [] { return WithHeader(2, 2, 5200, "$(IDT-Varelo)"); },
                   idtBadSignature, 907, "$(IDT-Varelo)"},
        DamagedRow{"VersionBelow511", [] { return WithHeader(2, 2, 510, "$(IDT-Varelo)$"); },
                   idtTooOld, 521, "510"},
        DamagedRow{"VersionAbove5200", [] { return WithHeader(2, 2, 5300, "$(IDT-Varelo)$"); },
                   idtTooNew, 521, "5300"},
        DamagedRow{"FirstRecordNotAHeader",
                   [] {
                     QByteArray b = Start(2, 2).bytes;
                     // Byte 0 is the type of the first record, so the signature stays intact and
                     // only the record type is wrong.
                     b[0] = 5;
                     return b;
                   },
                   idtDamaged, 0, "type 5"},
        DamagedRow{"HeaderRecordCutShort", [] { return Start(2, 2).bytes.left(1000); }, idtDamaged,
                   0, "1000 of 11801 bytes"},
        DamagedRow{"LastRecordCutShort", [] { return Chopped(Start(2, 2), 5); }, idtDamaged,
                   3 * Rec, "11796 of 11801 bytes"},
        DamagedRow{"NoChartRecord", [] { return Start(2, 2).bytes.left(Rec); }, idtDamaged, Rec,
                   "chart"},
        DamagedRow{"NoValueRecord", [] { return Start(2, 2).bytes.left(2 * Rec); }, idtDamaged, 1,
                   "2 x 2"},
        DamagedRow{"NegativeRows", [] { return WithHeader(-1, 2, 5200, "$(IDT-Varelo)$"); },
                   idtDamaged, 1, "-1"},
        DamagedRow{"ColumnsBeyondTheCellCap",
                   [] { return WithHeader(0, 600'000'000, 5200, "$(IDT-Varelo)$"); }, idtDamaged, 5,
                   "600000000"},
        DamagedRow{"NoRowsThreeMillionColumns",
                   [] { return WithHeader(0, 3'000'000, 5200, "$(IDT-Varelo)$"); }, idtDamaged, 5,
                   "3000000"},
        DamagedRow{"ThreeMillionRowsNoColumns",
                   [] { return WithHeader(3'000'000, 0, 5200, "$(IDT-Varelo)$"); }, idtDamaged, 1,
                   "3000000"},
        DamagedRow{"NoRowsMillionColumnsEndingInTheNames",
                   [] {
                     // No rows means no cells, so a limit on rows times columns alone would let a
                     // million columns through.
                     Builder b = Start(0, 1'000'000);
                     // 1840 names fill eight records of 230. The refusal is still expected at the
                     // column count in the header and not where the names run out.
                     b.List(4, 1840, 230, [](uint8_t *, int, int) {});
                     return b.bytes;
                   },
                   idtDamaged, 5, "1000000"},
        DamagedRow{"CommentLongerThanTheFile", [] { return Start(1, 1, 1'000'000'000).bytes; },
                   idtDamaged, 924, "1000000000"},
        DamagedRow{"ValuesInterrupted",
                   [] {
                     Builder b(Gen5);
                     b.Header(1000, 2, 5200, "", 0);
                     b.Charts(0);
                     // Only 1475 of the 1000 x 2 = 2000 values are written. The class record that
                     // follows is record 3, where the second value record was due.
                     b.List(2, 1475, 1475, [](uint8_t *, int, int) {});
                     b.List(3, 1000, 11800, [](uint8_t *, int, int) {});
                     return b.bytes;
                   },
                   idtDamaged, 3 * Rec, "1475 of 2000 values"},
        DamagedRow{"ClassesEndTheFile", [] { return Chopped(Start(11801, 1), Rec); }, idtDamaged,
                   12 * Rec, "11800 of 11801 class numbers"},
        DamagedRow{"StatesEndTheFile",
                   [] {
                     // 11801 values need nine records, 2 to 10, and the classes take 11 and 12.
                     // The states are then 13 and 14, and chopping the last one ends the file at
                     // 14 * Rec.
                     Builder b = Start(11801, 1);
                     b.List(8, 11801, 11800, [](uint8_t *, int, int) {});
                     return Chopped(b, Rec);
                   },
                   idtDamaged, 14 * Rec, "11800 of 11801 cell states"},
        DamagedRow{"ColumnNamesEndTheFile",
                   [] {
                     // Names go 230 to a record, so 300 of them fill records 4 and 5, and the chop
                     // leaves the first 230.
                     Builder b = Start(1, 300);
                     b.Names(4, Numbered("c", 300));
                     return Chopped(b, Rec);
                   },
                   idtDamaged, 5 * Rec, "230 of 300 column names"},
        DamagedRow{"ColumnNamesInterrupted",
                   [] {
                     Builder b = Start(1, 300);
                     b.Names(4, Numbered("c", 230));
                     // Here the file goes on, but with row names in the place of the second column
                     // name record; the reader has to notice the change of type and not just the
                     // end of the file.
                     b.Names(5, {"r1"});
                     return b.bytes;
                   },
                   idtDamaged, 5 * Rec, "230 of 300 column names"},
        DamagedRow{"RowNamesEndTheFile",
                   [] {
                     Builder b = Start(300, 1);
                     b.Names(4, {"c1"});
                     b.Names(5, Numbered("r", 300));
                     return Chopped(b, Rec);
                   },
                   idtDamaged, 6 * Rec, "230 of 300 row names"},
        DamagedRow{"NominalIdentifiersEndTheFile",
                   [] {
                     // Five columns of 151 identifiers make 755 entries, 620 to a record. The
                     // first record covers four columns (604 entries) and 16 entries of the fifth,
                     // which is the count the reason gives.
                     Builder b = Start(1, 5);
                     b.NominalIDs({1, 2, 3, 4, 5});
                     return Chopped(b, Rec);
                   },
                   idtDamaged, 5 * Rec, "16 of 151"},
        DamagedRow{"CommentEndsTheFile",
                   [] {
                     // The header announces 12000 characters, which need one record of 11800 and
                     // another for the remaining 200.
                     Builder b = Start(1, 1, 12000);
                     b.Comment(QByteArray(12000, 'c'));
                     return Chopped(b, Rec);
                   },
                   idtDamaged, 5 * Rec, "11800 of 12000 comment characters"}),
    RowName<DamagedRow>);

class CurrentIdtDamaged : public testing::Test {
 protected:
  void SetUp() override { ResetShellState(); }
  void TearDown() override {
    // The handler set by a test may throw, so it is removed before the reset touches the table.
    CurrentDataTable().OnChange = nullptr;
    ResetShellState();
  }
  QTemporaryDir d;
};

TEST_F(CurrentIdtDamaged, DamagedFileLeavesEverythingAsItWas) {
  CurrentDataTable().Resize(3, 2);
  CurrentDataTable().SetColName(1, "Alcohol");
  ASSERT_TRUE(SaveVrloFile(d.filePath("good.idt")));
  QByteArray bytes = ReadFileBytes(d.filePath("good.idt"));
  // Three bytes less leave the last record incomplete while everything before it is as the program
  // wrote it.
  WriteFileBytes(d.filePath("bad.idt"), bytes.left(bytes.size() - 3));
  CurrentDataTable().Resize(5, 5);
  CurrentDataTable().SetElem(5, 5, 42);
  ClassColors.fill(0x0000FF);
  CurrentDataComment = "kept";
  CurrentDataFile = "before.idt";
  const QString crc = CurrentDataTable().CRCofNamesAndAttributes();
  int version = 0;
  // Starts as true so that the check after the load proves the flag was cleared on a refused file
  // too.
  bool cut = true;
  EXPECT_EQ(LoadVrloFile(d.filePath("bad.idt"), version, false, &cut), idtDamaged);
  EXPECT_FALSE(cut);
  EXPECT_EQ(CurrentDataTable().NrOfColumns(), 5);
  EXPECT_EQ(CurrentDataTable().Elem(5, 5), 42.0);
  EXPECT_EQ(CurrentDataTable().CRCofNamesAndAttributes(), crc);
  EXPECT_EQ(ClassColors[3], 0x0000FFu);
  EXPECT_EQ(CurrentDataComment, "kept");
  EXPECT_EQ(CurrentDataFile, "before.idt");
  EXPECT_FALSE(SaveVrloFile(d.filePath("no/dir/x.idt")));
}

TEST_F(CurrentIdtDamaged, ATakeOverThatRaisesIsADamagedFile) {
  CurrentDataTable().Resize(3, 3);
  CurrentDataTable().SetElem(3, 3, 7);
  const QString file = d.filePath("good.idt");
  ASSERT_TRUE(SaveVrloFile(file));
  // The file holds 7 and the table now 8, so the value found at the end tells whether the old data
  // set survived.
  CurrentDataTable().SetElem(3, 3, 8);
  CurrentDataFile = "before.idt";
  // A handler of the current table that cannot follow the new data set.
  CurrentDataTable().OnChange = [](QObject *) {
    throw EQKTDataTableError("not enough memory on heap");
  };
  int version = 0;
  TReadFailure failure;
  // Starts as idtOk, so a load that threw before assigning would also fail the next check.
  int result = idtOk;
  EXPECT_NO_THROW(result = LoadVrloFile(file, version, false, nullptr, &failure));
  EXPECT_EQ(result, idtDamaged);
  EXPECT_TRUE(failure.Reason.contains("memory")) << failure.Reason.toStdString();
  EXPECT_EQ(CurrentDataTable().Elem(3, 3), 8.0);
  EXPECT_EQ(CurrentDataFile, "before.idt");
}

}  // namespace
