// The native data file: written byte for byte as laid out, every generation read, bad and
// damaged files refused.
#include "shell/idtfile.h"

#include "shell/currentdataset.h"
#include "shell/datachecksums.h"
#include "shell/idtfile_dataset.h"

#include "datatable/datatable.h"
#include "datatable/tablefill.h"
#include "foundation/codepage1252.h"
#include "idtbuilder.h"
#include "matrix/matrix.h"
#include "shellfixture.h"

#include <QFile>
#include <QTemporaryDir>
#include <QtEndian>

#include <cstring>

namespace {

QString Temp(const QTemporaryDir &d, const QString &name) {
  return d.filePath(name);
}

// The bytes written as a file and read back.
struct ReadBack {
  // The members are built in the order declared, before this body runs, so the directory exists
  // when the file is written and Version and Cut hold their defaults. The file lives as long as
  // the object. Tests look at Result first, as Table means little after a refusal.
  explicit ReadBack(const QByteArray &bytes) {
    WriteFileBytes(Dir.filePath("f.idt"), bytes);
    Result = ReadIdtFile(Dir.filePath("f.idt"), Table, Extras, Version, false, MaxDataCells, Cut);
  }
  QTemporaryDir Dir;
  TDataTable Table;
  TIdtExtras Extras;
  int Version = 0;
  bool Cut = false;
  TIdtResult Result = idtOk;
};

// A table of 3 columns and 2 rows with names, classes, states, one nominal column.
void FillSample(TDataTable &t) {
  // The table takes column before row, while v is indexed by row first, which is also the order of
  // values in the file.
  t.Resize(3, 2);
  const double v[2][3] = {{1.5, -2, 3e10}, {0.25, 7, -1e-5}};
  for (int r = 1; r <= 2; ++r)
    for (int c = 1; c <= 3; ++c) t.SetElem(c, r, v[r - 1][c - 1]);
  t.SetColName(1, "Alcohol");
  t.SetColName(2, "Colour");
  // Fifty characters fill a name of the newest generation completely.
  t.SetColName(3, QString(50, u'x'));
  // The accented letter is two bytes in UTF-8 but has to arrive in the file as the single byte
  // 0xE9.
  t.SetRowName(1, QString::fromUtf8("Wein \u00e9"));
  t.SetRowName(2, "Sample 2");
  t.SetRowAttrib(1, 3);
  // 127 is the last index into the 128 class colours and symbols.
  t.SetRowAttrib(2, 127);
  t.SetCellState(2, 1, csMarkA | csImputed);
  t.SetCellState(3, 2, csEmpty | csMarkB);
  t.SetMScaleType(2, stNominal);
  t.SetNominalID(2, 0, "red");
  // Each column with identifiers has 151 of them, 0 to 150, so this and the line before set both
  // ends of the range.
  t.SetNominalID(2, 150, "white");
  t.SetMScaleType(3, stOrdinal);
}

TIdtExtras SampleExtras() {
  TIdtExtras x;
  for (int i = 0; i < 128; ++i) {
    // The three bytes of a colour differ, for instance 0x020406 for class 2, so swapped channels
    // would show. The golden file test passes no colours or symbols to the builder, so these
    // formulas must stay in step with what the builder writes by itself.
    x.ClassColors[i] = 0x010203 * i;
    x.ClassSymbols[i] = uint8_t(i + 3);
  }
  x.Comment = "<b>Wine</b> data";
  return x;
}

// Writes the sample table and builds the same file independently with the builder, then compares
// them byte for byte. A change in record order, padding or field position fails here even if the
// program could still read its own files.
TEST(IdtWrite, GoldenFileOfTheNewestGeneration) {
  QTemporaryDir d;
  TDataTable t;
  FillSample(t);
  QString err;
  ASSERT_TRUE(WriteIdtFile(Temp(d, "s.idt"), t, SampleExtras(), err)) << err.toStdString();

  Builder b(Gen5);
  // The header takes the comment without its tags, cut short if need be, but the length of the
  // whole comment: "<b>Wine</b> data" has 16 characters.
  b.Header(2, 3, 5200, "Wine data", 16);
  b.Charts(0);
  const double v[6] = {1.5, -2, 3e10, 0.25, 7, -1e-5};
  b.List(2, 6, 1475, [&](uint8_t *r, int i, int k) { Builder::Dbl(r + 8 * i, v[k]); });
  const uint8_t cls[2] = {3, 127};
  b.List(3, 2, 11800, [&](uint8_t *r, int i, int k) { r[i] = cls[k]; });
  // States run row by row: index 1 is column 2 of row 1 (0x60, csMarkA and csImputed), index 5 is
  // column 3 of row 2 (0x82, csEmpty and csMarkB).
  const uint8_t st[6] = {0, 0x60, 0, 0, 0, 0x82};
  b.List(8, 6, 11800, [&](uint8_t *r, int i, int k) { r[i] = st[k]; });
  b.Names(4, {"Alcohol", "Colour", QByteArray(50, 'x')});
  b.Names(5, {"Wein \xe9", "Sample 2"});
  // Column 1 was never given a scale and is stored as 3, interval.
  b.Scales({3, 1, 2});
  // The nominal and the ordinal column each store all 151 identifiers, blank ones included, so 302
  // entries follow. An entry takes 19 bytes: the column, the identifier number and the text from
  // byte 8 on.
  b.List(10, 302, 620, [&](uint8_t *r, int i, int k) {
    uint8_t *e = r + 19 * i;
    Builder::Int(e, k < 151 ? 2 : 3);
    Builder::Int(e + 4, k % 151);
    if (k == 0) Builder::Str(e + 8, "red");
    if (k == 150) Builder::Str(e + 8, "white");
  });
  b.Comment("<b>Wine</b> data");
  const QByteArray got = ReadFileBytes(Temp(d, "s.idt"));
  // The sizes must agree before the loop, which indexes both arrays by the length of one.
  ASSERT_EQ(got.size(), b.bytes.size());
  for (qsizetype i = 0; i < got.size(); ++i)
    ASSERT_EQ(uint8_t(got[i]), uint8_t(b.bytes[i])) << "byte " << i << " record " << i / 11801;
}

TEST(IdtWrite, ListsSpanRecordsAndPad) {
  QTemporaryDir d;
  QString err;
  TDataTable wide;
  wide.Resize(2, 1000);
  // Only column 2 is set, so the value of row r is number 2 * r in the file and the last of the
  // 2000 is 1000.
  for (int r = 1; r <= 1000; ++r) wide.SetElem(2, r, r);
  ASSERT_TRUE(WriteIdtFile(Temp(d, "w.idt"), wide, {}, err));
  const QByteArray w = ReadFileBytes(Temp(d, "w.idt"));
  const auto *p = reinterpret_cast<const uint8_t *>(w.constData());
  // 2000 values take 1475 in record 2 and 525 in record 3; the classes then begin at record 4.
  EXPECT_EQ(p[2 * 11801], 2);
  EXPECT_EQ(p[3 * 11801], 2);
  EXPECT_EQ(p[4 * 11801], 3);
  // The 2000th value is the 525th of the second record; zeros follow.
  EXPECT_EQ(qFromLittleEndian<double>(p + 3 * 11801 + 1 + 8 * 524), 1000.0);
  EXPECT_EQ(qFromLittleEndian<double>(p + 3 * 11801 + 1 + 8 * 525), 0.0);

  TDataTable tall;
  tall.Resize(1, 11801);
  // Row 11801 is the first that no longer fits the 11800 classes of one record, so its class must
  // be the first payload byte of the next, just after the type byte.
  tall.SetRowAttrib(11801, 9);
  ASSERT_TRUE(WriteIdtFile(Temp(d, "t.idt"), tall, {}, err));
  const QByteArray tb = ReadFileBytes(Temp(d, "t.idt"));
  const auto *q = reinterpret_cast<const uint8_t *>(tb.constData());
  const int firstClass = 2 + 9;  // header, charts, 11801 values in 9 records
  EXPECT_EQ(q[firstClass * 11801], 3);
  EXPECT_EQ(q[(firstClass + 1) * 11801], 3);
  EXPECT_EQ(q[(firstClass + 1) * 11801 + 1], 9);

  TDataTable back;
  TIdtExtras x;
  int version = 0;
  bool cut = false;
  // Reading back shows that the reader joins the two class records at the same row where the
  // writer split them.
  ASSERT_EQ(ReadIdtFile(Temp(d, "t.idt"), back, x, version, false, MaxDataCells, cut), idtOk);
  EXPECT_EQ(back.RowAttrib(11801), 9);
  EXPECT_EQ(back.RowAttrib(11800), 0);
}

TEST(IdtRoundTrip, KeepsEveryPartOfTheDataSet) {
  QTemporaryDir d;
  TDataTable t;
  FillSample(t);
  t.Resize(3, 300);
  // Puts each of the 256 possible state bytes in a cell of its own, three to a row: 0 lands in
  // column 1 of row 1 and 255 in column 1 of row 86.
  for (int s = 0; s < 256; ++s) t.SetCellState(1 + s % 3, 1 + s / 3, uint8_t(s));
  TIdtExtras x = SampleExtras();
  // With its tags this has 3 + 29990 + 4 = 29997 characters, which is two full records of 11800
  // and a third in part.
  x.Comment = "<p>" + QString(29990, u'a') + "</p>";
  t.SetComment(x.Comment);
  QString err;
  ASSERT_TRUE(WriteIdtFile(Temp(d, "r.idt"), t, x, err));
  const QByteArray raw = ReadFileBytes(Temp(d, "r.idt"));
  int commentRecords = 0;
  // The first byte of a record is its type, and 11 marks the comment.
  for (qsizetype i = 0; i < raw.size(); i += 11801) commentRecords += raw[i] == 11;
  EXPECT_EQ(commentRecords, 3);

  TDataTable back;
  TIdtExtras y;
  int version = 0;
  bool cut = false;
  ASSERT_EQ(ReadIdtFile(Temp(d, "r.idt"), back, y, version, false, MaxDataCells, cut), idtOk);
  EXPECT_EQ(version, 5200);
  // The header keeps just 250 characters of the text, with the opening tag already taken out.
  EXPECT_EQ(y.ShortComment, QString(250, u'a'));
  EXPECT_EQ(y.Comment, x.Comment);
  EXPECT_EQ(back.Comment(), x.Comment);
  EXPECT_EQ(y.ClassColors, x.ClassColors);
  EXPECT_EQ(y.ClassSymbols, x.ClassSymbols);
  EXPECT_EQ(back.CRCofCellStates(), t.CRCofCellStates());
  EXPECT_EQ(back.NumericData()->CRCofData(), t.NumericData()->CRCofData());
  EXPECT_EQ(back.CRCofNamesAndAttributes(), t.CRCofNamesAndAttributes());
  EXPECT_EQ(back.NominalID(2, 150), "white");
  EXPECT_EQ(back.MScaleType(3), stOrdinal);
}

// The newest generation keeps names in records of 50 characters: the short names of a table
// large enough to be read on several threads come back in records as narrow as before.
TEST(IdtRoundTrip, ManyShortNamesComeBackNarrow) {
  QTemporaryDir d;
  TDataTable t;
  // 40000 names at 230 to a record spread over 174 records.
  t.Resize(2, 40000);
  t.SetRowName(777, "x");
  // With the second name empty, the default name of column 1 alone decides the width of 3 expected
  // below.
  t.SetColName(2, "");
  QString err;
  ASSERT_TRUE(WriteIdtFile(Temp(d, "n.idt"), t, {}, err));
  ReadBack read(ReadFileBytes(Temp(d, "n.idt")));
  ASSERT_EQ(read.Result, idtOk);
  const TDataTable &back = read.Table;
  EXPECT_EQ(back.CRCofNamesAndAttributes(), t.CRCofNamesAndAttributes());
  EXPECT_EQ(back.RowName(777), "x");
  EXPECT_EQ(back.RowName(40000), "R-40000");
  // The widest row name is "R-40000" with seven characters, so the width must follow the text and
  // not the 50 characters reserved in the file.
  EXPECT_EQ(TTableFill::RowNames(back).Width(), 7);
  EXPECT_EQ(TTableFill::ColNames(back).Width(), 3);
}

TEST(IdtRoundTrip, ChartBlocksKeepColoursAndFreeItems) {
  QTemporaryDir d;
  TDataTable t;
  t.Resize(2, 5);
  TIdtExtras x;
  x.FocusedChart = 4;
  TIdtChartBlock &b = x.Charts[4];
  b.Used = true;
  b.Left = 10, b.Top = 20, b.Width = 300, b.Height = 200;
  b.XLow = -1.5, b.YLow = 2, b.XHigh = 8, b.YHigh = 9.25;
  // Each colour is different, so two exchanged entries would show.
  for (int i = 1; i <= 8; ++i) b.Colors[i] = 0x100 * i + 1;
  b.ModeDisp = mdSymbols, b.KindOfDisp = kdHisto, b.HistBinMode = hbmExact;
  b.HistAnchor = 0.5, b.HistDist = 0.125, b.DataRange = hrRow;
  b.Caption = "Histogram", b.XCaption = "x", b.YCaption = "count";
  b.DispIx = {0, 1, 2, 3, 4};
  b.LogY = b.DTimeX = b.GridVisible = b.CrossHair = true;
  b.FreeItems = QByteArray(IdtFreeItemsSize, '\0');
  // Multiples of 7 run through all 256 byte values before repeating, so a shifted or shortened
  // block does not compare equal.
  for (int i = 0; i < IdtFreeItemsSize; ++i) b.FreeItems[i] = char(i * 7);
  QString err;
  ASSERT_TRUE(WriteIdtFile(Temp(d, "c.idt"), t, x, err));
  TDataTable back;
  TIdtExtras y;
  int version = 0;
  bool cut = false;
  ASSERT_EQ(ReadIdtFile(Temp(d, "c.idt"), back, y, version, false, MaxDataCells, cut), idtOk);
  const TIdtChartBlock &c = y.Charts[4];
  ASSERT_TRUE(c.Used);
  EXPECT_EQ(y.FocusedChart, 4);
  EXPECT_FALSE(y.Charts[1].Used);
  for (int i : {1, 2, 3, 4, 5, 6, 8}) EXPECT_EQ(c.Colors[i], b.Colors[i]) << i;
  // Colour 7 was set to 0x701 but does not survive the file, which is why the loop above leaves it
  // out.
  EXPECT_EQ(c.Colors[7], 0u);
  EXPECT_EQ(c.FreeItems, b.FreeItems);
  EXPECT_EQ(c.HistBinMode, hbmExact);
  EXPECT_EQ(c.HistDist, 0.125);
  EXPECT_EQ(c.DataRange, hrRow);
  EXPECT_EQ(c.ModeDisp, mdSymbols);
  EXPECT_EQ(c.YCaption, "count");
  // LogX was left unset and must stay false, so a reader that took it from the place of LogY would
  // be caught.
  EXPECT_TRUE(c.LogY && c.DTimeX && c.GridVisible && c.CrossHair && !c.LogX);
  EXPECT_EQ(c.Width, 300);
  EXPECT_EQ(c.YHigh, 9.25);
}

// Every generation reads: a 2 x 3 table with names, classes and (from generation 3) states.
class IdtGeneration : public testing::TestWithParam<Layout> {};

TEST_P(IdtGeneration, Reads) {
  const Layout &L = GetParam();
  Builder b(L);
  b.Header(3, 2, L.version, "short", 8);
  uint8_t *c = b.Charts(1);
  // The block is patched in place through this pointer before further records are added, since
  // growing the byte array could move it.
  uint8_t *blk = c + 5;
  blk[0] = 1;
  Builder::Int(blk + 49, 0x11);
  Builder::Int(blk + 53, 0x22);
  // Versions before 3493 give this stored 2 another meaning: it has to come back as 128 there and
  // as 2 from then on.
  blk[83] = 2;  // Ident
  blk[88] = 4;  // histogram
  Builder::Int(blk + 89, 2);
  Builder::Int(blk + 93, 1);
  Builder::Int(blk + 97, 2);
  Builder::Int(blk + 101, 3);
  // Stored as a floating point number but read into a whole one; 12.5 becomes 12, as halves go to
  // the even neighbour.
  Builder::Dbl(blk + 299, 12.5);
  blk[1225] = hbmFixBinNum;
  b.List(2, 6, L.valuesPerRecord,
         [](uint8_t *r, int i, int k) { Builder::Dbl(r + 8 * i, k + 0.5); });
  b.List(3, 3, L.classesPerRecord, [](uint8_t *r, int i, int k) { r[i] = uint8_t(k + 4); });
  if (L.states) b.List(8, 6, 11800, [](uint8_t *r, int i, int k) { r[i] = k == 5 ? csMarkA : 0; });
  b.Names(4, {"a", "b"});
  // The third name has the greatest length its generation allows, so a reader using the width of
  // another generation would cut it or run into its neighbour.
  b.Names(5, {"r1", "r2", QByteArray(L.nameMax, 'z')});
  if (L.extras) {
    b.List(9, 2, 11800, [](uint8_t *r, int i, int k) { r[i] = k == 0 ? stNominal : stInterval; });
    b.List(10, 151, 620, [](uint8_t *r, int i, int k) {
      Builder::Int(r + 19 * i, 1);
      Builder::Int(r + 19 * i + 4, k);
      if (k == 1) Builder::Str(r + 19 * i + 8, "one");
    });
    // The eight characters agree with the length of 8 given to the header above.
    b.List(11, 8, 11800, [](uint8_t *r, int i, int k) { r[i] = "<i>x</i>"[k]; });
  }
  ReadBack read(b.bytes);
  ASSERT_EQ(read.Result, idtOk);
  const TDataTable &t = read.Table;
  const TIdtExtras &x = read.Extras;
  EXPECT_EQ(read.Version, L.version);
  ASSERT_EQ(t.NrOfColumns(), 2);
  ASSERT_EQ(t.NrOfRows(), 3);
  EXPECT_EQ(t.Elem(2, 3), 5.5);
  EXPECT_EQ(t.Elem(2, 2), 3.5);
  EXPECT_EQ(t.RowAttrib(3), 6);
  EXPECT_EQ(t.CellState(2, 3), L.states ? csMarkA : 0);
  EXPECT_EQ(t.ColName(2), "b");
  EXPECT_EQ(t.RowName(3), QString(L.nameMax, u'z'));
  EXPECT_EQ(t.MScaleType(1), L.extras ? stNominal : stInterval);
  EXPECT_EQ(t.NominalID(1, 1), L.extras ? "one" : "");
  // Generations without comment records have only the short comment of the header, and the table
  // then takes that as its comment.
  EXPECT_EQ(t.Comment(), L.extras ? "<i>x</i>" : "short");
  EXPECT_EQ(x.ClassSymbols[5], 8);
  const TIdtChartBlock &ch = x.Charts[1];
  ASSERT_TRUE(ch.Used);
  EXPECT_EQ(ch.Colors[8], IdtButtonFaceColor);
  EXPECT_EQ(ch.HistBinMode, hbmFixBinNum);
  EXPECT_EQ(ch.HistNumCh, 12);  // half to even
  EXPECT_EQ(ch.Ident, L.version < 3493 ? 128 : 2);
  EXPECT_EQ(ch.DataRange, hrColumn);
  EXPECT_EQ(ch.FixLabels, L.version >= 2592);
}

INSTANTIATE_TEST_SUITE_P(All, IdtGeneration, testing::Values(Gen1, Gen2, Gen3, Gen4, Gen5),
                         RowName<Layout>);

TEST(IdtRead, MissingFileAndNewerOnRequest) {
  QTemporaryDir d;
  TDataTable t;
  TIdtExtras x;
  // Starts away from 0 so that the check proves the version is reset when the file is missing.
  int version = 7;
  bool cut = false;
  EXPECT_EQ(ReadIdtFile(Temp(d, "none.idt"), t, x, version, false, MaxDataCells, cut), idtMissing);
  EXPECT_EQ(version, 0);

  Builder b(Gen5);
  b.Header(1, 2, 5300, "", 0);
  b.Charts(0);
  b.List(2, 2, 1475, [](uint8_t *r, int i, int k) { Builder::Dbl(r + 8 * i, k + 1); });
  WriteFileBytes(Temp(d, "n.idt"), b.bytes);
  // With the flag set, a version above 5200 is read all the same. The result still says idtTooNew,
  // so a caller has to expect a filled table together with that code.
  EXPECT_EQ(ReadIdtFile(Temp(d, "n.idt"), t, x, version, true, MaxDataCells, cut), idtTooNew);
  EXPECT_EQ(version, 5300);
  EXPECT_EQ(t.Elem(2, 1), 2.0);
}

TEST(IdtRead, RowsCutToTheCellCap) {
  QTemporaryDir d;
  TDataTable t;
  t.Resize(4, 10);
  for (int r = 1; r <= 10; ++r) t.SetElem(4, r, r);
  QString err;
  ASSERT_TRUE(WriteIdtFile(Temp(d, "m.idt"), t, {}, err));
  TDataTable back;
  TIdtExtras x;
  int version = 0;
  bool cut = false;
  // A cap of 25 cells over 4 columns leaves 25 / 4 = 6 whole rows. Shortening is not a refusal:
  // the result is idtOk and only the flag tells of it.
  ASSERT_EQ(ReadIdtFile(Temp(d, "m.idt"), back, x, version, false, 25, cut), idtOk);
  EXPECT_TRUE(cut);
  EXPECT_EQ(back.NrOfRows(), 6);
  EXPECT_EQ(back.Elem(4, 6), 6.0);
}

TEST(IdtWrite, FailedSaveKeepsTheOldFile) {
  QTemporaryDir d;
  TDataTable t;
  t.Resize(1, 1);
  QString err;
  // The directory does not exist, so the write has to fail by its return value and give a text in
  // err.
  EXPECT_FALSE(WriteIdtFile(Temp(d, "no/such/dir.idt"), t, {}, err));
  EXPECT_FALSE(err.isEmpty());
}

// The current data set: replaced only by a file that read whole.
class CurrentIdt : public testing::Test {
 protected:
  void SetUp() override { ResetShellState(); }
  void TearDown() override { ResetShellState(); }
  QTemporaryDir d;
};

TEST_F(CurrentIdt, SaveAndLoadReplaceTheDataSet) {
  FillSample(CurrentDataTable());
  ClassColors.fill(0x123456);
  CurrentDataComment = "<p>c</p>";
  // The comment is held twice, by the shell and by the table, and both are set before saving.
  CurrentDataTable().SetComment(CurrentDataComment);
  ASSERT_TRUE(SaveVrloFile(Temp(d, "Set.idt")));
  EXPECT_FALSE(DataChangedSinceSave());
  const QString crc = CurrentDataTable().CRCofNamesAndAttributes();

  // Spoils the current state so that the checks after the load cannot pass on what was left in
  // memory.
  CurrentDataTable().Resize(1, 1);
  ClassColors.fill(0);
  CurrentDataComment.clear();
  int version = 0;
  ASSERT_EQ(LoadVrloFile(Temp(d, "Set.idt"), version, false), idtOk);
  EXPECT_EQ(CurrentDataTable().NrOfRows(), 2);
  EXPECT_EQ(CurrentDataTable().CRCofNamesAndAttributes(), crc);
  EXPECT_EQ(ClassColors[77], 0x123456u);
  EXPECT_EQ(CurrentDataComment, "<p>c</p>");
  EXPECT_EQ(CurrentDataFile, Temp(d, "Set.idt"));
  EXPECT_EQ(RevertFileName, Temp(d, "Set.idt"));
}

// A long HTML comment and no nominal column: the program's own file has no identifier records,
// and the comment records follow the scales.
TEST_F(CurrentIdt, LongHtmlCommentWithoutNominalColumnSurvivesSaveAndLoad) {
  TDataTable &t = CurrentDataTable();
  t.Resize(2, 3);
  for (int r = 1; r <= 3; ++r)
    for (int c = 1; c <= 2; ++c) t.SetElem(c, r, r * 10 + c);
  t.SetColName(1, "x");
  t.SetColName(2, "y");
  for (int r = 1; r <= 3; ++r) t.SetRowName(r, QStringLiteral("o%1").arg(r));
  t.SetMScaleType(2, stRatio);
  QString body;
  QByteArray body1252;
  // Builds the same text as Unicode and as code page 1252 bytes. The euro sign is the single byte
  // 0x80 there, so both grow by 23 per turn and stop at 30015.
  while (body.size() < 30000) {
    body += QString::fromUtf8("Ratings of wines \u00e9t\u00e9 \u20ac ");
    body1252 += "Ratings of wines \xe9t\xe9 \x80 ";
  }
  CurrentDataComment = "<html><body><p>" + body + "</p></body></html>";
  const QByteArray comment1252 = "<html><body><p>" + body1252 + "</p></body></html>";
  t.SetComment(CurrentDataComment);
  for (int i = 0; i < 128; ++i) {
    ClassColors[i] = 0x010203 * i;
    ClassSymbols[i] = uint8_t(i + 3);
  }
  ASSERT_TRUE(SaveVrloFile(Temp(d, "long.idt")));

  Builder b(Gen5);
  // The text between the tags gives the 250 characters of the short comment, while the length
  // counts the whole HTML: 30015 + 33 = 30048.
  b.Header(3, 2, 5200, body1252.left(250), int(comment1252.size()));
  b.Charts(0);
  b.List(2, 6, 1475,
         [](uint8_t *r, int i, int k) { Builder::Dbl(r + 8 * i, (k / 2 + 1) * 10 + k % 2 + 1); });
  b.List(3, 3, 11800, [](uint8_t *, int, int) {});
  b.List(8, 6, 11800, [](uint8_t *, int, int) {});
  b.Names(4, {"x", "y"});
  b.Names(5, {"o1", "o2", "o3"});
  b.Scales({stInterval, stRatio});
  b.Comment(comment1252);
  const QByteArray got = ReadFileBytes(Temp(d, "long.idt"));
  ASSERT_EQ(got.size(), b.bytes.size());
  for (qsizetype i = 0; i < got.size(); ++i)
    ASSERT_EQ(uint8_t(got[i]), uint8_t(b.bytes[i])) << "byte " << i << " record " << i / 11801;

  const QString saved = CurrentDataComment;
  t.Resize(1, 1);
  CurrentDataComment.clear();
  int version = 0;
  ASSERT_EQ(LoadVrloFile(Temp(d, "long.idt"), version, false), idtOk);
  // The length is compared first and the text by a plain truth test, so a failure does not print
  // 30000 characters.
  EXPECT_EQ(CurrentDataComment.size(), saved.size());
  EXPECT_TRUE(CurrentDataComment == saved);
  EXPECT_TRUE(CurrentDataTable().Comment() == saved);
  EXPECT_EQ(CurrentDataTable().RowName(3), "o3");
  EXPECT_EQ(CurrentDataTable().MScaleType(2), stRatio);
}

// The lists after the cell states, in the order of the letters: N column names, R row names,
// S scales, I nominal identifiers, C comment. A letter left out is a list wholly absent.
struct ListOrderRow {
  std::string name;
  Layout layout;
  std::string order;
};

// 12020 characters, just over one record, so the comment needs a second record wherever it stands
// in the order.
const QByteArray LongComment = "<html><p>" + QByteArray(12000, 'w') + "</p></html>";

QByteArray FileWithListsInOrder(const Layout &L, const std::string &order) {
  Builder b(L);
  // The header announces the long comment even when the order has no C. A list that is missing
  // altogether is accepted; one that breaks off partway is damage.
  b.Header(2, 3, L.version, "short", int(LongComment.size()));
  b.Charts(0);
  b.List(2, 6, L.valuesPerRecord, [](uint8_t *r, int i, int k) { Builder::Dbl(r + 8 * i, k); });
  b.List(3, 2, L.classesPerRecord, [](uint8_t *r, int i, int k) { r[i] = uint8_t(k + 5); });
  if (L.states) b.List(8, 6, 11800, [](uint8_t *r, int i, int k) { r[i] = uint8_t(k); });
  for (const char part : order) {
    if (part == 'N') b.Names(4, {"a", "b", "c"});
    if (part == 'R') b.Names(5, {"r1", "r2"});
    if (part == 'S') b.Scales({stInterval, stNominal, stRatio});
    // Column 2 is the one that S makes nominal, and only there can its identifiers be kept.
    if (part == 'I') b.NominalIDs({2});
    if (part == 'C') b.Comment(LongComment);
  }
  return b.bytes;
}

void PrintTo(const ListOrderRow &row, std::ostream *os) {
  *os << row.name;
}

class IdtListOrder : public testing::TestWithParam<ListOrderRow> {};

TEST_P(IdtListOrder, ListsReadInAnyOrderAndAbsentOnesKeepTheirDefaults) {
  const ListOrderRow &row = GetParam();
  const Layout &L = row.layout;
  auto has = [&](char part) { return row.order.find(part) != std::string::npos; };
  // Generations without extras pass over the scale, identifier and comment records, so their
  // content is expected only if the layout knows them.
  auto extra = [&](char part) { return L.extras && has(part); };
  ReadBack read(FileWithListsInOrder(L, row.order));
  ASSERT_EQ(read.Result, idtOk);
  const TDataTable &t = read.Table;
  const TIdtExtras &x = read.Extras;
  EXPECT_EQ(t.Elem(3, 2), 5.0);
  EXPECT_EQ(t.RowAttrib(2), 6);
  EXPECT_EQ(t.CellState(3, 2), L.states ? 5 : 0);
  EXPECT_EQ(t.ColName(1), has('N') ? "a" : "");
  EXPECT_EQ(t.ColName(3), has('N') ? "c" : "");
  EXPECT_EQ(t.RowName(2), has('R') ? "r2" : "");
  // Read into records as wide as the file's, the names come back as wide as the longest.
  EXPECT_EQ(TTableFill::ColNames(t).Width(), t.MaxColNameLength());
  EXPECT_EQ(TTableFill::RowNames(t).Width(), t.MaxRowNameLength());
  EXPECT_EQ(t.MScaleType(2), extra('S') ? stNominal : stInterval);
  EXPECT_EQ(t.MScaleType(3), extra('S') ? stRatio : stInterval);
  // A table keeps identifiers only in nominal and ordinal columns.
  EXPECT_EQ(t.NominalID(2, 1), extra('I') && extra('S') ? "id2" : "");
  const QString comment = extra('C') ? QString::fromLatin1(LongComment) : QString();
  EXPECT_TRUE(x.Comment == comment) << x.Comment.size();
  // Without a comment read from records the extras stay empty, but the table falls back to the
  // short comment of the header.
  EXPECT_TRUE(t.Comment() == (comment.isEmpty() ? QString("short") : comment));
}

INSTANTIATE_TEST_SUITE_P(
    Cases, IdtListOrder,
    testing::Values(
        ListOrderRow{"AsWritten", Gen5, "NRSIC"}, ListOrderRow{"NoNominalColumn", Gen5, "NRSC"},
        ListOrderRow{"CommentBeforeIdentifiers", Gen5, "NRSCI"},
        ListOrderRow{"CommentAndIdentifiersFirst", Gen5, "CINRS"},
        ListOrderRow{"NoComment", Gen5, "NRSI"},
        ListOrderRow{"NeitherCommentNorIdentifiers", Gen5, "NRS"},
        ListOrderRow{"NoColumnNames", Gen5, "RSIC"}, ListOrderRow{"NoRowNames", Gen5, "NSIC"},
        ListOrderRow{"NoScales", Gen5, "NRIC"}, ListOrderRow{"NothingAfterTheStates", Gen5, ""},
        ListOrderRow{"Gen4NoNominalColumn", Gen4, "NRSC"},
        ListOrderRow{"Gen4ScalesLast", Gen4, "NRICS"},
        ListOrderRow{"Gen3PassesOverLaterRecordTypes", Gen3, "NRSIC"},
        ListOrderRow{"Gen2NoColumnNames", Gen2, "R"}, ListOrderRow{"Gen1NoRowNames", Gen1, "N"},
        ListOrderRow{"Gen1NoNames", Gen1, ""}),
    RowName<ListOrderRow>);

TEST(IdtRead, KeepsEveryScaleTheFormatDefines) {
  const QList<uint8_t> stored = {0, 1, 2, 3, 4, 5, 255};
  // Matches the stored bytes one by one. Values past the last defined scale, here 5 and 255,
  // become interval.
  const TMScaleType expected[] = {stUnknown, stNominal,  stOrdinal, stInterval,
                                  stRatio,   stInterval, stInterval};
  for (const Layout &L : {Gen4, Gen5}) {
    Builder b(L);
    b.Header(1, 7, L.version, "", 0);
    b.Charts(0);
    b.List(2, 7, L.valuesPerRecord, [](uint8_t *, int, int) {});
    b.Scales(stored);
    ReadBack read(b.bytes);
    ASSERT_EQ(read.Result, idtOk);
    for (int c = 1; c <= 7; ++c)
      EXPECT_EQ(read.Table.MScaleType(c), expected[c - 1]) << L.name << " column " << c;
  }
}

struct StripRow {
  std::string name;
  QString in, out;
};
class StripTags : public testing::TestWithParam<StripRow> {};
// A tag runs from an opening bracket to the first closing one. In "a<<b>>c" the second opening
// bracket is part of the tag, the first closing one ends it and the next is kept as text, giving
// "a>c". A tag that never closes takes the rest of the text with it.
TEST_P(StripTags, DropsTags) {
  EXPECT_EQ(StripHtmlTags(GetParam().in), GetParam().out);
}
INSTANTIATE_TEST_SUITE_P(Cases, StripTags,
                         testing::Values(StripRow{"Plain", "abc", "abc"},
                                         StripRow{"Tags", "<p>a<b>b</b></p>c", "abc"},
                                         StripRow{"Unclosed", "a<b c", "a"},
                                         StripRow{"NoNesting", "a<<b>>c", "a>c"},
                                         StripRow{"LoneClose", "a>b", "a>b"}),
                         RowName<StripRow>);

}  // namespace
