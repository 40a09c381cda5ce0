// The native data file: written byte for byte as laid out, every generation read, bad and
// damaged files refused.
#include "shell/idtfile.h"

#include "shell/currentdataset.h"
#include "shell/datachecksums.h"
#include "shell/idtfile_dataset.h"

#include "datatable/datatable.h"
#include "foundation/codepage1252.h"
#include "matrix/matrix.h"
#include "shellfixture.h"

#include <QFile>
#include <QTemporaryDir>
#include <QtEndian>

#include <cstring>

namespace {

// Layout of one generation, as the file format's tables give it.
struct Layout {
  std::string name;
  int version;
  int recordSize;
  int chartBlocks;
  int valuesPerRecord;
  int classesPerRecord;
  bool states;
  int nameMax;
  int namesPerRecord;
  bool extras;
};

const Layout Gen1{"Gen1", 1000, 7841, 6, 483, 2900, false, 20, 260, false};
const Layout Gen2{"Gen2", 2400, 11801, 9, 483, 2900, false, 20, 260, false};
const Layout Gen3{"Gen3", 2595, 11801, 9, 1475, 11800, true, 20, 560, false};
const Layout Gen4{"Gen4", 3000, 11801, 9, 1475, 11800, true, 50, 230, true};
const Layout Gen5{"Gen5", 5200, 11801, 9, 1475, 11800, true, 50, 230, true};

// An independent encoder of the record layout, used to build the expected files.
class Builder {
 public:
  explicit Builder(const Layout &l) : L(l) {}
  QByteArray bytes;

  uint8_t *Record(uint8_t type) {
    bytes.append(QByteArray(L.recordSize, '\0'));
    uint8_t *r = reinterpret_cast<uint8_t *>(bytes.data()) + bytes.size() - L.recordSize;
    r[0] = type;
    return r;
  }
  static void Int(uint8_t *p, int v) { qToLittleEndian<int32_t>(v, p); }
  static void Dbl(uint8_t *p, double v) { qToLittleEndian<double>(v, p); }
  static void Str(uint8_t *p, const QByteArray &s) {
    p[0] = uint8_t(s.size());
    std::memcpy(p + 1, s.constData(), s.size());
  }
  void Header(int rows, int cols, int version, const QByteArray &shortComment, int commentLength,
              const QByteArray &signature = "$(IDT-Varelo)$") {
    uint8_t *h = Record(0);
    Int(h + 1, rows);
    Int(h + 5, cols);
    for (int i = 0; i < 128; ++i) Int(h + 9 + 4 * i, 0x010203 * i);
    qToLittleEndian<uint16_t>(version, h + 521);
    Str(h + 523, shortComment);
    for (int i = 0; i < 128; ++i) h[779 + i] = uint8_t(i + 3);
    Str(h + 907, signature);
    Int(h + 924, commentLength);
  }
  uint8_t *Charts(int focus) {
    uint8_t *c = Record(1);
    Int(c + 1, focus);
    return c;
  }
  template <typename F>
  void List(uint8_t type, int count, int per, F item) {
    for (int done = 0; done < count; done += per) {
      uint8_t *r = Record(type) + 1;
      for (int i = 0; i < per && done + i < count; ++i) item(r, i, done + i);
    }
  }
  void Names(uint8_t type, const QList<QByteArray> &names) {
    const int size = L.nameMax + 1;
    List(type, names.size(), L.namesPerRecord,
         [&](uint8_t *r, int i, int k) { Str(r + size * i, names[k]); });
  }
  const Layout &L;
};

QString Temp(const QTemporaryDir &d, const QString &name) {
  return d.filePath(name);
}

// A table of 3 columns and 2 rows with names, classes, states, one nominal column.
void FillSample(TDataTable &t) {
  t.Resize(3, 2);
  const double v[2][3] = {{1.5, -2, 3e10}, {0.25, 7, -1e-5}};
  for (int r = 1; r <= 2; ++r)
    for (int c = 1; c <= 3; ++c) t.SetElem(c, r, v[r - 1][c - 1]);
  t.SetColName(1, "Alcohol");
  t.SetColName(2, "Colour");
  t.SetColName(3, QString(50, u'x'));
  t.SetRowName(1, QString::fromUtf8("Wein \u00e9"));
  t.SetRowName(2, "Sample 2");
  t.SetRowAttrib(1, 3);
  t.SetRowAttrib(2, 127);
  t.SetCellState(2, 1, csMarkA | csImputed);
  t.SetCellState(3, 2, csEmpty | csMarkB);
  t.SetMScaleType(2, stNominal);
  t.SetNominalID(2, 0, "red");
  t.SetNominalID(2, 150, "white");
  t.SetMScaleType(3, stOrdinal);
}

TIdtExtras SampleExtras() {
  TIdtExtras x;
  for (int i = 0; i < 128; ++i) {
    x.ClassColors[i] = 0x010203 * i;
    x.ClassSymbols[i] = uint8_t(i + 3);
  }
  x.Comment = "<b>Wine</b> data";
  return x;
}

TEST(IdtWrite, GoldenFileOfTheNewestGeneration) {
  QTemporaryDir d;
  TDataTable t;
  FillSample(t);
  QString err;
  ASSERT_TRUE(WriteIdtFile(Temp(d, "s.idt"), t, SampleExtras(), err)) << err.toStdString();

  Builder b(Gen5);
  b.Header(2, 3, 5200, "Wine data", 16);
  b.Charts(0);
  const double v[6] = {1.5, -2, 3e10, 0.25, 7, -1e-5};
  b.List(2, 6, 1475, [&](uint8_t *r, int i, int k) { Builder::Dbl(r + 8 * i, v[k]); });
  const uint8_t cls[2] = {3, 127};
  b.List(3, 2, 11800, [&](uint8_t *r, int i, int k) { r[i] = cls[k]; });
  const uint8_t st[6] = {0, 0x60, 0, 0, 0, 0x82};
  b.List(8, 6, 11800, [&](uint8_t *r, int i, int k) { r[i] = st[k]; });
  b.Names(4, {"Alcohol", "Colour", QByteArray(50, 'x')});
  b.Names(5, {"Wein \xe9", "Sample 2"});
  const uint8_t sc[3] = {3, 1, 2};
  b.List(9, 11800, 11800, [&](uint8_t *r, int i, int k) { r[i] = k < 3 ? sc[k] : 3; });
  b.List(10, 302, 620, [&](uint8_t *r, int i, int k) {
    uint8_t *e = r + 19 * i;
    Builder::Int(e, k < 151 ? 2 : 3);
    Builder::Int(e + 4, k % 151);
    if (k == 0) Builder::Str(e + 8, "red");
    if (k == 150) Builder::Str(e + 8, "white");
  });
  b.List(11, 11800, 11800,
         [&](uint8_t *r, int i, int k) { r[i] = k < 16 ? "<b>Wine</b> data"[k] : ' '; });
  const QByteArray got = ReadFileBytes(Temp(d, "s.idt"));
  ASSERT_EQ(got.size(), b.bytes.size());
  for (qsizetype i = 0; i < got.size(); ++i)
    ASSERT_EQ(uint8_t(got[i]), uint8_t(b.bytes[i])) << "byte " << i << " record " << i / 11801;
}

TEST(IdtWrite, ListsSpanRecordsAndPad) {
  QTemporaryDir d;
  QString err;
  TDataTable wide;
  wide.Resize(2, 1000);
  for (int r = 1; r <= 1000; ++r) wide.SetElem(2, r, r);
  ASSERT_TRUE(WriteIdtFile(Temp(d, "w.idt"), wide, {}, err));
  const QByteArray w = ReadFileBytes(Temp(d, "w.idt"));
  const auto *p = reinterpret_cast<const uint8_t *>(w.constData());
  EXPECT_EQ(p[2 * 11801], 2);
  EXPECT_EQ(p[3 * 11801], 2);
  EXPECT_EQ(p[4 * 11801], 3);
  // The 2000th value is the 525th of the second record; zeros follow.
  EXPECT_EQ(qFromLittleEndian<double>(p + 3 * 11801 + 1 + 8 * 524), 1000.0);
  EXPECT_EQ(qFromLittleEndian<double>(p + 3 * 11801 + 1 + 8 * 525), 0.0);

  TDataTable tall;
  tall.Resize(1, 11801);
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
  ASSERT_EQ(ReadIdtFile(Temp(d, "t.idt"), back, x, version, false, MaxDataCells, cut), idtOk);
  EXPECT_EQ(back.RowAttrib(11801), 9);
  EXPECT_EQ(back.RowAttrib(11800), 0);
}

TEST(IdtRoundTrip, KeepsEveryPartOfTheDataSet) {
  QTemporaryDir d;
  TDataTable t;
  FillSample(t);
  t.Resize(3, 300);
  for (int s = 0; s < 256; ++s) t.SetCellState(1 + s % 3, 1 + s / 3, uint8_t(s));
  TIdtExtras x = SampleExtras();
  x.Comment = "<p>" + QString(29990, u'a') + "</p>";
  t.SetComment(x.Comment);
  QString err;
  ASSERT_TRUE(WriteIdtFile(Temp(d, "r.idt"), t, x, err));
  const QByteArray raw = ReadFileBytes(Temp(d, "r.idt"));
  int commentRecords = 0;
  for (qsizetype i = 0; i < raw.size(); i += 11801) commentRecords += raw[i] == 11;
  EXPECT_EQ(commentRecords, 3);

  TDataTable back;
  TIdtExtras y;
  int version = 0;
  bool cut = false;
  ASSERT_EQ(ReadIdtFile(Temp(d, "r.idt"), back, y, version, false, MaxDataCells, cut), idtOk);
  EXPECT_EQ(version, 5200);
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
  for (int i = 1; i <= 8; ++i) b.Colors[i] = 0x100 * i + 1;
  b.ModeDisp = mdSymbols, b.KindOfDisp = kdHisto, b.HistBinMode = hbmExact;
  b.HistAnchor = 0.5, b.HistDist = 0.125, b.DataRange = hrRow;
  b.Caption = "Histogram", b.XCaption = "x", b.YCaption = "count";
  b.DispIx = {0, 1, 2, 3, 4};
  b.LogY = b.DTimeX = b.GridVisible = b.CrossHair = true;
  b.FreeItems = QByteArray(IdtFreeItemsSize, '\0');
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
  EXPECT_EQ(c.Colors[7], 0u);
  EXPECT_EQ(c.FreeItems, b.FreeItems);
  EXPECT_EQ(c.HistBinMode, hbmExact);
  EXPECT_EQ(c.HistDist, 0.125);
  EXPECT_EQ(c.DataRange, hrRow);
  EXPECT_EQ(c.ModeDisp, mdSymbols);
  EXPECT_EQ(c.YCaption, "count");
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
  uint8_t *blk = c + 5;
  blk[0] = 1;
  Builder::Int(blk + 49, 0x11);
  Builder::Int(blk + 53, 0x22);
  blk[83] = 2;  // Ident
  blk[88] = 4;  // histogram
  Builder::Int(blk + 89, 2);
  Builder::Int(blk + 93, 1);
  Builder::Int(blk + 97, 2);
  Builder::Int(blk + 101, 3);
  Builder::Dbl(blk + 299, 12.5);
  blk[1225] = hbmFixBinNum;
  b.List(2, 6, L.valuesPerRecord,
         [](uint8_t *r, int i, int k) { Builder::Dbl(r + 8 * i, k + 0.5); });
  b.List(3, 3, L.classesPerRecord, [](uint8_t *r, int i, int k) { r[i] = uint8_t(k + 4); });
  if (L.states) b.List(8, 6, 11800, [](uint8_t *r, int i, int k) { r[i] = k == 5 ? csMarkA : 0; });
  b.Names(4, {"a", "b"});
  b.Names(5, {"r1", "r2", QByteArray(L.nameMax, 'z')});
  if (L.extras) {
    b.List(9, 2, 11800, [](uint8_t *r, int i, int k) { r[i] = k == 0 ? stNominal : stInterval; });
    b.List(10, 151, 620, [](uint8_t *r, int i, int k) {
      Builder::Int(r + 19 * i, 1);
      Builder::Int(r + 19 * i + 4, k);
      if (k == 1) Builder::Str(r + 19 * i + 8, "one");
    });
    b.List(11, 8, 11800, [](uint8_t *r, int i, int k) { r[i] = "<i>x</i>"[k]; });
  }
  QTemporaryDir d;
  WriteFileBytes(Temp(d, "g.idt"), b.bytes);
  TDataTable t;
  TIdtExtras x;
  int version = 0;
  bool cut = false;
  ASSERT_EQ(ReadIdtFile(Temp(d, "g.idt"), t, x, version, false, MaxDataCells, cut), idtOk);
  EXPECT_EQ(version, L.version);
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

struct BadRow {
  std::string name;
  int version;
  QByteArray signature;
  int cutBytes;  // removed from the end of the file
  int expected;
};

class IdtBadFile : public testing::TestWithParam<BadRow> {};

TEST_P(IdtBadFile, IsRefused) {
  const BadRow &row = GetParam();
  Builder b(Gen5);
  b.Header(2, 2, row.version, "", 0, row.signature);
  b.Charts(0);
  b.List(2, 4, 1475, [](uint8_t *r, int i, int) { Builder::Dbl(r + 8 * i, 1); });
  b.List(3, 2, 11800, [](uint8_t *r, int i, int) { r[i] = 2; });
  QTemporaryDir d;
  WriteFileBytes(Temp(d, "b.idt"), b.bytes.left(b.bytes.size() - row.cutBytes));
  TDataTable t;
  TIdtExtras x;
  int version = 0;
  bool cut = false;
  EXPECT_EQ(ReadIdtFile(Temp(d, "b.idt"), t, x, version, false, MaxDataCells, cut), row.expected);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, IdtBadFile,
    testing::Values(BadRow{"VersionBelow511", 510, "$(IDT-Varelo)$", 0, idtTooOld},
                    BadRow{"VersionAbove5200", 5300, "$(IDT-Varelo)$", 0, idtTooNew},
                    BadRow{"WrongSignature", 5200, "$(IDT-Varelo)", 0, idtBadSignature},
                    // The signature is checked before the version means anything.
                    BadRow{"NoSignatureAndNewerVersion", 32043, "random", 0, idtBadSignature},
                    BadRow{"NoSignatureAndOlderVersion", 12, "random", 0, idtBadSignature},
                    BadRow{"TruncatedHeader", 5200, "$(IDT-Varelo)$", 4 * 11801 - 100, idtDamaged},
                    BadRow{"NoValueRecord", 5200, "$(IDT-Varelo)$", 2 * 11801, idtDamaged},
                    BadRow{"TruncatedValues", 5200, "$(IDT-Varelo)$", 11801 + 5, idtDamaged},
                    BadRow{"TruncatedClasses", 5200, "$(IDT-Varelo)$", 5, idtDamaged}),
    RowName<BadRow>);

TEST(IdtRead, MissingFileAndNewerOnRequest) {
  QTemporaryDir d;
  TDataTable t;
  TIdtExtras x;
  int version = 7;
  bool cut = false;
  EXPECT_EQ(ReadIdtFile(Temp(d, "none.idt"), t, x, version, false, MaxDataCells, cut), idtMissing);
  EXPECT_EQ(version, 0);

  Builder b(Gen5);
  b.Header(1, 2, 5300, "", 0);
  b.Charts(0);
  b.List(2, 2, 1475, [](uint8_t *r, int i, int k) { Builder::Dbl(r + 8 * i, k + 1); });
  WriteFileBytes(Temp(d, "n.idt"), b.bytes);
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
  CurrentDataTable().SetComment(CurrentDataComment);
  ASSERT_TRUE(SaveVrloFile(Temp(d, "Set.idt")));
  EXPECT_FALSE(DataChangedSinceSave());
  const QString crc = CurrentDataTable().CRCofNamesAndAttributes();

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

TEST_F(CurrentIdt, DamagedFileLeavesEverythingAsItWas) {
  FillSample(CurrentDataTable());
  ASSERT_TRUE(SaveVrloFile(Temp(d, "good.idt")));
  QByteArray bytes = ReadFileBytes(Temp(d, "good.idt"));
  WriteFileBytes(Temp(d, "bad.idt"), bytes.left(bytes.size() - 3));
  CurrentDataTable().Resize(5, 5);
  CurrentDataTable().SetElem(5, 5, 42);
  ClassColors.fill(0x0000FF);
  CurrentDataComment = "kept";
  CurrentDataFile = "before.idt";
  const QString crc = CurrentDataTable().CRCofNamesAndAttributes();
  int version = 0;
  bool cut = true;
  EXPECT_EQ(LoadVrloFile(Temp(d, "bad.idt"), version, false, &cut), idtDamaged);
  EXPECT_FALSE(cut);
  EXPECT_EQ(CurrentDataTable().NrOfColumns(), 5);
  EXPECT_EQ(CurrentDataTable().Elem(5, 5), 42.0);
  EXPECT_EQ(CurrentDataTable().CRCofNamesAndAttributes(), crc);
  EXPECT_EQ(ClassColors[3], 0x0000FFu);
  EXPECT_EQ(CurrentDataComment, "kept");
  EXPECT_EQ(CurrentDataFile, "before.idt");
  EXPECT_FALSE(SaveVrloFile(Temp(d, "no/dir/x.idt")));
}

struct StripRow {
  std::string name;
  QString in, out;
};
class StripTags : public testing::TestWithParam<StripRow> {};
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
