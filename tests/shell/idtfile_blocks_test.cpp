// Native data files of many records, which are read and written in blocks on threads: written
// byte for byte, read back in every generation, and read record by record where a file's lists
// differ from the writer's order somewhere past the first block.
#include "shell/idtfile.h"

#include "datatable/datatable.h"
#include "foundation/codepage1252.h"
#include "idtbuilder.h"
#include "shellfixture.h"

#include <QTemporaryDir>

#include <algorithm>
#include <vector>

namespace {

// Enough cells and rows for the lists after the values to begin in a later block of records.
constexpr int Cols = 6, Rows = 12000;

double Value(int c, int r) {
  return c * 1e6 + r + 0.25;
}
uint8_t State(int c, int r) {
  return uint8_t((c * 31 + r) % 256);
}
uint8_t Class(int r) {
  return uint8_t((r * 7) % 256);
}
// Names of every length up to the longest a generation keeps, with a byte above 127.
QByteArray RowNameBytes(int r, int max) {
  return (QByteArray("r\xe9") + QByteArray::number(r) + QByteArray(r % 60, 'x')).left(max);
}

void FillTable(TDataTable &t) {
  t.Resize(Cols, Rows);
  for (int c = 1; c <= Cols; ++c) {
    t.SetColName(c, QStringLiteral("col %1").arg(c));
    for (int r = 1; r <= Rows; ++r) {
      t.SetElem(c, r, Value(c, r));
      t.SetCellState(c, r, State(c, r));
    }
  }
  for (int r = 1; r <= Rows; ++r) {
    t.SetRowAttrib(r, Class(r));
    t.SetRowName(r, DecodeWin1252(RowNameBytes(r, 50)));
  }
}

// The parts of the file after the chart record, in the writer's order unless a row says else.
enum TPart { Values, Classes, States, ColNames, RowNames };

QByteArray FileOf(const Layout &L, const std::vector<TPart> &parts) {
  Builder b(L);
  b.Header(Rows, Cols, L.version, "", 0);
  b.Charts(0);
  for (const TPart part : parts) {
    if (part == Values)
      b.List(2, Rows * Cols, L.valuesPerRecord, [](uint8_t *p, int i, int k) {
        Builder::Dbl(p + 8 * i, Value(k % Cols + 1, k / Cols + 1));
      });
    if (part == Classes)
      b.List(3, Rows, L.classesPerRecord, [](uint8_t *p, int i, int k) { p[i] = Class(k + 1); });
    if (part == States && L.states)
      b.List(8, Rows * Cols, 11800,
             [](uint8_t *p, int i, int k) { p[i] = State(k % Cols + 1, k / Cols + 1); });
    if (part == ColNames) {
      QList<QByteArray> names;
      for (int c = 1; c <= Cols; ++c) names << "col " + QByteArray::number(c);
      b.Names(4, names);
    }
    if (part == RowNames) {
      QList<QByteArray> names;
      for (int r = 1; r <= Rows; ++r) names << RowNameBytes(r, L.nameMax);
      b.Names(5, names);
    }
  }
  if (L.extras) b.Scales(QList<uint8_t>(Cols, 3));
  return b.bytes;
}

TEST(IdtBlocks, WrittenByteForByteAcrossBlocks) {
  QTemporaryDir d;
  TDataTable t;
  FillTable(t);
  // The class colours and symbols the builder's header holds.
  TIdtExtras x;
  for (int i = 0; i < 128; ++i) {
    x.ClassColors[i] = 0x010203 * i;
    x.ClassSymbols[i] = uint8_t(i + 3);
  }
  QString error;
  ASSERT_TRUE(WriteIdtFile(d.filePath("w.idt"), t, x, error)) << error.toStdString();
  const QByteArray got = ReadFileBytes(d.filePath("w.idt"));
  const QByteArray expected = FileOf(Gen5, {Values, Classes, States, ColNames, RowNames});
  ASSERT_EQ(got.size(), expected.size());
  for (qsizetype i = 0; i < got.size(); ++i)
    ASSERT_EQ(uint8_t(got[i]), uint8_t(expected[i])) << "byte " << i << " record " << i / 11801;
}

struct BlocksRow {
  std::string name;
  Layout layout;
  std::vector<TPart> parts;
};

void PrintTo(const BlocksRow &row, std::ostream *os) {
  *os << row.name;
}

class IdtBlocks : public testing::TestWithParam<BlocksRow> {};

TEST_P(IdtBlocks, ReadEveryListWhereverItLies) {
  const BlocksRow &row = GetParam();
  const Layout &L = row.layout;
  auto has = [&](TPart part) {
    return std::find(row.parts.begin(), row.parts.end(), part) != row.parts.end();
  };
  QTemporaryDir d;
  WriteFileBytes(d.filePath("f.idt"), FileOf(L, row.parts));
  TDataTable t;
  TIdtExtras x;
  int version = 0;
  bool cut = false;
  ASSERT_EQ(ReadIdtFile(d.filePath("f.idt"), t, x, version, false, MaxDataCells, cut), idtOk);
  ASSERT_EQ(t.NrOfColumns(), Cols);
  ASSERT_EQ(t.NrOfRows(), Rows);
  int wrong = 0;
  for (int r = 1; r <= Rows; ++r) {
    wrong += t.RowAttrib(r) != (has(Classes) ? Class(r) : 1);
    wrong += t.RowName(r) != (has(RowNames) ? DecodeWin1252(RowNameBytes(r, L.nameMax)) : "");
    for (int c = 1; c <= Cols; ++c) {
      wrong += t.Elem(c, r) != Value(c, r);
      wrong += t.CellState(c, r) != (L.states && has(States) ? State(c, r) : 0);
    }
  }
  EXPECT_EQ(wrong, 0);
  EXPECT_EQ(t.ColName(Cols), has(ColNames) ? "col 6" : "");
}

INSTANTIATE_TEST_SUITE_P(
    Cases, IdtBlocks,
    testing::Values(
        BlocksRow{"WriterOrder", Gen5, {Values, Classes, States, ColNames, RowNames}},
        BlocksRow{"NoClasses", Gen5, {Values, States, ColNames, RowNames}},
        BlocksRow{"StatesBeforeClasses", Gen5, {Values, States, Classes, RowNames}},
        BlocksRow{"NoRowNames", Gen5, {Values, Classes, States, ColNames}},
        BlocksRow{"RowNamesBeforeColumnNames", Gen4, {Values, Classes, States, RowNames, ColNames}},
        BlocksRow{"Gen3WriterOrder", Gen3, {Values, Classes, States, ColNames, RowNames}},
        BlocksRow{"Gen1WriterOrder", Gen1, {Values, Classes, ColNames, RowNames}}),
    RowName<BlocksRow>);

TEST(IdtBlocks, StoppedByItsProgressInAnyBlock) {
  QTemporaryDir d;
  WriteFileBytes(d.filePath("f.idt"), FileOf(Gen5, {Values, Classes, States, ColNames, RowNames}));
  for (const int64_t stopAt : {int64_t(0), int64_t(800'000)}) {
    TDataTable t;
    TIdtExtras x;
    int version = 0;
    bool cut = false;
    const TReadProgressEvent stop = [stopAt](int64_t done, int64_t) { return done < stopAt; };
    EXPECT_EQ(
        ReadIdtFile(d.filePath("f.idt"), t, x, version, false, MaxDataCells, cut, nullptr, stop),
        idtAborted)
        << stopAt;
  }
}

}  // namespace
