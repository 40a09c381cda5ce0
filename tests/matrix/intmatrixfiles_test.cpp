// TIntMatrix files: golden bytes of every format, round trips in both modes, and the readers'
// refusals and partial reads.
#include "matrix/intmatrix.h"

#include "foundation/textfile.h"
#include "intmatrixfixture.h"
#include "testhelpers.h"
#include "tests/common/filetesthelpers.h"
#include "tests/common/readfailurecheck.h"

#include <QBuffer>
#include <QtEndian>

#include <gtest/gtest.h>

#include <vector>

namespace {
// The golden matrix of the files: cell (c, r) = 10 c + r, except (2, 1) = -7 and (3, 2) = 0.
void SetGolden(TIntMatrix &m) {
  // The rows are listed as on paper, so the inner lists run along the columns: three columns and
  // two rows, with -7 at column 2 of row 1.
  SetIntRows(m, {{11, -7, 31}, {12, 22, 0}});
  m.SetDataID(QStringLiteral("counts"));
}

class IntMatrixFiles : public FileTest {};
}  // namespace

// Dense and sparse matrices must produce the same bytes. The dense one passes an empty id and
// carries "counts" as its DataID, the sparse one passes "counts" itself, so an empty id argument
// falls back on the DataID.
TEST_F(IntMatrixFiles, XMLWritesTheGoldenElement) {
  TIntMatrix m;
  SetGolden(m);
  ASSERT_TRUE(m.SaveAsXMLFile(Path("m.xml"), QString()));
  EXPECT_EQ(ReadBytes(Path("m.xml")), Golden("intmatrix_3x2.xml"));
  EXPECT_FALSE(m.SaveAsXMLFile(Unwritable(), QString()));
  auto s = Sparse(1);  // a sparse matrix writes through GetVal
  // (3, 2) is left out on purpose. The elements at column 3 and row 2 already give the 3 x 2
  // extent, and a cell without an element reads as 0, as in the golden matrix.
  s->SetVal(1, 1, 11), s->SetVal(2, 1, -7), s->SetVal(3, 1, 31), s->SetVal(1, 2, 12),
      s->SetVal(2, 2, 22);
  QBuffer out;
  out.open(QIODevice::WriteOnly);
  ASSERT_TRUE(s->WriteToXMLStream(out, true, QStringLiteral("counts")));
  EXPECT_EQ(out.data(), Golden("intmatrix_3x2.xml"));
}

TEST_F(IntMatrixFiles, XMLReadsByIdAndDimension) {
  TIntMatrix m;
  TEventLog log;
  log.Watch(m);
  // The file holds the id as "counts", so asking for "COUNTS" shows that ids are compared without
  // regard to case. The DataID afterwards takes the spelling of the file, not that of the request.
  ASSERT_TRUE(m.LoadFromXMLFile(GoldenPath("intmatrix_3x2.xml"), QStringLiteral("COUNTS")));
  EXPECT_EQ(log.events, "RCCCCCCCR");  // resize, five cells, the closing pair
  EXPECT_EQ(m.DataID(), "counts");
  EXPECT_EQ(m.NrOfColumns(), 3);
  EXPECT_EQ(m.GetVal(2, 1), -7);
  EXPECT_EQ(m.GetVal(3, 2), 0);
  // An id that does not occur and an element of another dimension are both refused. The column
  // count is still 1 afterwards, so a refusal must come before the matrix is resized.
  TIntMatrix other;
  EXPECT_FALSE(other.LoadFromXMLFile(GoldenPath("intmatrix_3x2.xml"), QStringLiteral("nope")));
  EXPECT_FALSE(other.LoadFromXMLFile(GoldenPath("mat3d_2x2x2.xml"), QString()));
  EXPECT_EQ(other.NrOfColumns(), 1);
}

TEST_F(IntMatrixFiles, XMLCellTextsAreIntegers) {
  QBuffer in;
  in.setData(
      "<matrix sig=\"QKTCSuite\" vers=\"6.0\" dim=\"2\" id=\"\">\r\n<numcols>2</numcols>\r\n"
      "<numrows>3</numrows>\r\n<cell ix=\"2\" iy=\"3\">12.9</cell>\r\n</matrix>\r\n");
  in.open(QIODevice::ReadOnly);
  TIntMatrix m;
  m.SetVal(1, 1, 5);  // kept: the reader does not clear
  ASSERT_TRUE(m.ReadFromXMLStream(in, QString()));
  EXPECT_EQ(m.NrOfRows(), 3);
  // The fraction is cut off: 12.9 gives 12, not 13. ASC import differs, as it rounds.
  EXPECT_EQ(m.GetVal(2, 3), 12);
  EXPECT_EQ(m.GetVal(1, 1), 5);
}

TEST_F(IntMatrixFiles, BinaryWritesTheGoldenRecords) {
  TIntMatrix m;
  SetGolden(m);
  ASSERT_TRUE(m.SaveBinary(Path("m.bin")));
  EXPECT_EQ(ReadBytes(Path("m.bin")), Golden("intmatrix_3x2.bin"));
  // The conversion happens in place, so the same cells are written once from the dense and once
  // from the sparse storage, and the file must not reveal which one it was.
  m.ArrayToSparse(1);
  ASSERT_TRUE(m.SaveBinary(Path("s.bin")));
  EXPECT_EQ(ReadBytes(Path("s.bin")), Golden("intmatrix_3x2.bin"));
  EXPECT_FALSE(m.SaveBinary(Unwritable()));
}

TEST_F(IntMatrixFiles, BinaryReadsAndRefuses) {
  TIntMatrix m;
  // LoadBinary returns 0 on success and a negative code for each kind of refusal: -5 for a file
  // that does not exist, -1 for the file of a TMatrix, -2 for that of a 3D array and -3 for sizes
  // that cannot be right.
  EXPECT_EQ(m.LoadBinary(GoldenPath("intmatrix_3x2.bin")), 0);
  EXPECT_EQ(m.DataID(), "counts");
  EXPECT_EQ(m.GetVal(2, 1), -7);
  EXPECT_EQ(m.GetVal(1, 2), 12);
  int nc, nr, format;
  QString id;
  EXPECT_TRUE(m.ReadBinaryHeader(GoldenPath("intmatrix_3x2.bin"), nc, nr, id, format));
  EXPECT_EQ(format, 2);
  EXPECT_EQ(m.LoadBinary(Path("none.bin")), -5);
  EXPECT_EQ(m.LoadBinary(GoldenPath("matrix_3x2.bin")), -1);  // a TMatrix file
  EXPECT_EQ(m.LoadBinary(GoldenPath("mat3d_3x2x100.bin")), -2);
  EXPECT_FALSE(m.ReadBinaryHeader(GoldenPath("mat3d_3x2x100.bin"), nc, nr, id, format));
  // The first two little-endian 32-bit fields of the header hold the matrix sizes. With 1 << 20 in
  // both, the file claims 2^40 cells, a count that neither fits an int nor matches the few records
  // present.
  QByteArray huge = Golden("intmatrix_3x2.bin");
  qToLittleEndian<int32_t>(1 << 20, huge.data());
  qToLittleEndian<int32_t>(1 << 20, huge.data() + 4);
  EXPECT_EQ(m.LoadBinary(WriteFile("huge.bin", huge)), -3);
  // The matrix still holds the cells of the first load, so none of the refused files may touch it.
  EXPECT_EQ(m.GetVal(2, 1), -7);
}

TEST_F(IntMatrixFiles, BinaryOfThreeBy500HasTwoDataRecordsAndReportsProgress) {
  TIntMatrix m;
  m.Resize(3, 500);
  m.FillSerial(1, 1);
  std::vector<int> percents;
  m.OnPercentDone = [&](QObject *, int p) { percents.push_back(p); };
  ASSERT_TRUE(m.SaveBinary(Path("big.bin")));
  // 1500 cells of 4 bytes are 6000 bytes, which need two records of 4096. Together with the header
  // record that makes 3 * 4096 bytes, the last record being filled up to its full length.
  EXPECT_EQ(ReadBytes(Path("big.bin")).size(), 3 * 4096);
  // Progress comes once per percent and not once per cell: 100 calls for 1500 cells, the last one
  // reporting 100.
  EXPECT_EQ(percents.size(), 100u);
  EXPECT_EQ(percents.back(), 100);
  TIntMatrix back;
  ASSERT_EQ(back.LoadBinary(Path("big.bin")), 0);
  EXPECT_EQ(back.CRCofData(), m.CRCofData());
}

TEST_F(IntMatrixFiles, TextBlockGoldenAndReadBack) {
  TIntMatrix m;
  SetGolden(m);
  // Four zeros as block bounds stand for the whole matrix.
  ASSERT_TRUE(m.StoreOnFile(0, 0, 0, 0, Path("m.txt")));
  EXPECT_EQ(ReadBytes(Path("m.txt")), Golden("intmatrix_3x2.txt"));
  EXPECT_FALSE(m.StoreOnFile(0, 0, 0, 0, Unwritable()));
  // The second argument of LoadFromFile permits resizing. A new matrix has one cell, so the 3 x 2
  // block is refused with false and taken with true.
  TIntMatrix small, back;
  EXPECT_FALSE(small.LoadFromFile(GoldenPath("intmatrix_3x2.txt"), false));
  ASSERT_TRUE(back.LoadFromFile(GoldenPath("intmatrix_3x2.txt"), true));
  EXPECT_EQ(back.Mat, m.Mat);
  EXPECT_FALSE(back.LoadFromFile(Path("none.txt"), true));
}

TEST_F(IntMatrixFiles, StreamBlockGoldenAndReadBack) {
  TIntMatrix m;
  SetGolden(m);
  // SaveToStream takes the pointer by reference and creates the buffer when it is null. The caller
  // owns that buffer, hence the delete further down.
  QBuffer *out = nullptr;
  ASSERT_TRUE(m.SaveToStream(out, 0, 0, 0, 0));
  EXPECT_EQ(out->data(), Golden("intmatrix_3x2_stream.bin"));
  // After writing, the position is at the end of the buffer. Without going back to 0 the load
  // would find nothing to read.
  out->seek(0);
  TIntMatrix back;
  TEventLog log;
  log.Watch(back);
  ASSERT_TRUE(back.LoadFromStream(out, true));
  EXPECT_EQ(back.Mat, m.Mat);
  out->seek(0);
  TIntMatrix small;
  log.Watch(small);
  log.events.clear();
  EXPECT_FALSE(small.LoadFromStream(out, false));
  // The load returns false and still fires a change and a resize event, so listeners must not take
  // these events as a sign of success.
  EXPECT_EQ(log.events, "CR");
  delete out;
  QBuffer cut;
  // Ten bytes cannot hold six 4-byte cells, so the data ends early and the load must report it.
  cut.setData(Golden("intmatrix_3x2_stream.bin").left(10));
  cut.open(QIODevice::ReadOnly);
  EXPECT_FALSE(back.LoadFromStream(&cut, true));
  EXPECT_FALSE(back.LoadFromStream(nullptr, true));
}

TEST_F(IntMatrixFiles, ASCGoldenWithCustomData) {
  TIntMatrix m;
  SetGolden(m);
  // The outer array has two entries here, and import returns the same shape. An array of three
  // empty entries is refused with -2.
  const TStr2DArray cust = {{QStringLiteral("unit")}, {QStringLiteral("pieces & boxes")}};
  ASSERT_EQ(m.ExportAsASC(Path("m.asc"), QStringLiteral("counts table"), cust), 0);
  EXPECT_EQ(ReadBytes(Path("m.asc")), Golden("intmatrix_3x2.asc"));
  EXPECT_EQ(m.ExportAsASC(Unwritable(), QString()), -1);
  EXPECT_EQ(m.ExportAsASC(Path("x.asc"), QString(), TStr2DArray(3)), -2);
  ASSERT_EQ(m.ExportAsASC(Path("plain.asc"), QString()), 0);
  TTextFile f(Path("plain.asc"));
  // Without a comment text the first line becomes a default one, which names the file without its
  // directory.
  EXPECT_EQ(f.ReadLine(), "Exported by QKT TMatrix component: plain.asc");

  TIntMatrix back;
  QString comment;
  TStr2DArray custBack;
  ASSERT_EQ(back.ImportASC(GoldenPath("intmatrix_3x2.asc"), comment, custBack), 0);
  EXPECT_EQ(comment, "counts table");
  EXPECT_EQ(back.Mat, m.Mat);
  ASSERT_EQ(custBack.size(), 2u);
  // The ampersand must come back unchanged, whatever form it has in the file.
  EXPECT_EQ(custBack[1][0], "pieces & boxes");
  EXPECT_EQ(back.ImportASC(Path("none.asc"), comment), -8);
}

TEST_F(IntMatrixFiles, ASCCellsRoundMissingAndBad) {
  // Four head lines: a comment, the two sizes and the flags. With all flags FALSE there are no
  // names or attributes to read, and each data row starts with a tab before its first cell.
  const QByteArray head =
      "t\r\n2\t;nr. of columns\r\n3\t;nr. of rows\r\n"
      "FALSE FALSE FALSE FALSE\t;row attributes, column names, row names, nominal variables\r\n";
  TIntMatrix m;
  QString comment;
  ASSERT_EQ(
      m.ImportASC(WriteFile("a.asc", head + "\t2.5\tNAN\r\n\t-3.5\t###\r\n\t9e9\t1\r\n"), comment),
      0);
  // Halves go to the even neighbour: 2.5 gives 2 and -3.5 gives -4. NAN becomes 0, and 9e9, too
  // large for an int, is held at the greatest int instead of failing the import.
  EXPECT_EQ(m.GetVal(1, 1), 2);
  EXPECT_EQ(m.GetVal(2, 1), 0);
  EXPECT_EQ(m.GetVal(1, 2), -4);
  EXPECT_EQ(m.GetVal(1, 3), 2147483647);
  EXPECT_EQ(m.ImportASC(WriteFile("b.asc", head + "\t1\t2\r\n\t3\tabc\r\n\t5\t6\r\n"), comment),
            -6);
  // The file announces three rows and fails in its second one. The matrix had three rows from the
  // first import and ends with two, so a failed import does change it.
  EXPECT_EQ(m.NrOfRows(), 2);
}

TEST_F(IntMatrixFiles, SparseFileGolden) {
  auto s = Sparse(2);
  s->SetVal(5, 2, -7);
  // A zero that was set explicitly remains an element. The reading test relies on it: it counts
  // three elements and gets its 100 rows from this one alone.
  s->SetVal(12, 100, 0);
  s->SetVal(1, 9, 3);
  ASSERT_TRUE(s->StoreSparseMat(Path("s.txt")));
  EXPECT_EQ(ReadBytes(Path("s.txt")), Golden("intmatrix_sparse.txt"));
  auto e = Sparse(1);
  ASSERT_TRUE(e->StoreSparseMat(Path("e.txt")));
  EXPECT_EQ(ReadBytes(Path("e.txt")), Golden("intmatrix_sparse_empty.txt"));
  TIntMatrix dense;
  EXPECT_FALSE(dense.StoreSparseMat(Path("d.txt")));
  EXPECT_EQ(ReadBytes(Path("d.txt")), "this matrix is not a sparse matrix\r\n");
  EXPECT_FALSE(s->StoreSparseMat(Unwritable()));
}

TEST_F(IntMatrixFiles, SparseFileReading) {
  auto s = Sparse(1);
  ASSERT_TRUE(s->LoadSparseMat(GoldenPath("intmatrix_sparse.txt")));
  EXPECT_EQ(s->SparseNumElem(), 3);
  EXPECT_EQ(s->GetVal(5, 2), -7);
  EXPECT_EQ(s->NrOfRows(), 100);
  TIntMatrix dense;
  // Six columns and nine rows hold (5, 2) and (1, 9). A dense target keeps its size, and dropping
  // the element outside does not make the load fail.
  dense.Resize(6, 9);
  ASSERT_TRUE(dense.LoadSparseMat(GoldenPath("intmatrix_sparse.txt")));
  EXPECT_EQ(dense.GetVal(1, 9), 3);  // (12, 100) falls outside and is dropped
  EXPECT_FALSE(dense.IsSparse());

  auto t = Sparse(1);
  // The key word is found in the middle of the first line and in mixed case. The load fails only
  // because three elements are announced and two follow.
  EXPECT_FALSE(t->LoadSparseMat(
      WriteFile("short.txt",
                "Header: qkt_SPARSE_matrix v1\r\n     3  // n\r\n\r\n\r\n[1,1]=4\r\n[2,3]=5\r\n")));
  EXPECT_EQ(t->GetVal(2, 3), 5);  // what was read stays
  EXPECT_FALSE(t->LoadSparseMat(
      WriteFile("noeq.txt", "QKT_sparse_matrix\r\n2\r\n\r\n\r\n[1,1]=4\r\n[2,2]\r\n")));
  EXPECT_FALSE(t->LoadSparseMat(WriteFile("other.txt", "something else\r\n1\r\n")));
  EXPECT_FALSE(t->LoadSparseMat(Path("none.txt")));
}

TEST_F(IntMatrixFiles, SparseFileNamesTheLineOfAFailure) {
  const QByteArray head = "QKT_sparse_matrix\r\n     2  // n\r\n\r\n\r\n";
  const TFaultCase cases[] = {
      {"NotSparse", "this matrix is not a sparse matrix\r\n", 0, 1, 0,
       "the first line is \"this matrix is not a sparse matrix\", expected QKT_sparse_matrix"},
      {"NoEquals", head + "[1,1]=4\r\n[2,2]\r\n", 0, 6, 0,
       "an element line without \"=\": \"[2,2]\""},
      {"FewerElements", head + "[1,1]=4\r\n", 0, 2, 0, "the file announces 2 elements and holds 1"},
      {"NumberOutOfRange", head + "[1,1]=4\r\n[2,2]=99999999999\r\n", 0, 6, 0,
       "a number of the line is out of range"},
  };
  for (const TFaultCase &c : cases) {
    auto s = Sparse(1);
    EXPECT_FALSE(s->LoadSparseMat(WriteFile("bad.txt", c.text))) << c.name;
    EXPECT_TRUE(FailsAt(s->LastReadFailure(), c.line, c.field, c.reason)) << c.name;
  }
  auto s = Sparse(1);
  EXPECT_FALSE(s->LoadSparseMat(Path("none.txt")));
  EXPECT_TRUE(FailsAt(s->LastReadFailure(), 0, 0, "the file cannot be opened"));
  // The same object has just failed, so this shows that a successful load clears the earlier
  // failure.
  ASSERT_TRUE(s->LoadSparseMat(WriteFile("good.txt", head + "[1,1]=4\r\n[2,2]=5\r\n")));
  EXPECT_FALSE(s->LastReadFailure().IsSet());
}
