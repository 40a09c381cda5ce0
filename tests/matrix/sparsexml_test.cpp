// Our own sparse XML files read back at any size they declare up to the cell cap: a file of few
// values vouches for the storage of its counts by the zero cells its writer adds, and stays far
// smaller than the storage.
#include "foundation/declaredsize.h"
#include "matrix/intmatrix.h"
#include "matrix/mat3d.h"
#include "matrix/mat4d.h"
#include "matrix/matrix.h"
#include "matrix/matrixxmlparts.h"
#include "tests/common/filetesthelpers.h"

#include <QFileInfo>

#include <gtest/gtest.h>

namespace {

class SparseXMLReadBack : public FileTest {
 protected:
  // Writes the matrix make() sets up (freed before the reading), reads it into a new one and
  // hands that to check(); storageBytes tells how small the file must stay.
  template <class M, class Make, class Check>
  void RoundTrip(Make make, Check check, int64_t storageBytes) {
    const QString path = Path(QStringLiteral("m.xml"));
    {
      M m;
      make(m);
      ASSERT_TRUE(m.SaveAsXMLFile(path, QStringLiteral("id")));
    }
    EXPECT_LT(QFileInfo(path).size(), storageBytes / DeclaredStoragePerByte * 2);
    M back;
    ASSERT_TRUE(back.LoadFromXMLFile(path, QString()))
        << back.LastReadFailure().Reason.toStdString();
    check(back);
  }
};

// 9 million doubles: beyond what any file may declare without vouching for it.
constexpr int Side = 3000;

TEST_F(SparseXMLReadBack, MatrixBeyondTheBudget) {
  RoundTrip<TMatrix>(
      [](TMatrix &m) {
        m.Resize(Side, Side);
        m.SetVal(Side, Side, 2.5);
      },
      [](const TMatrix &m) {
        EXPECT_EQ(m.NrOfColumns(), Side);
        EXPECT_EQ(m.NrOfRows(), Side);
        EXPECT_EQ(m.GetVal(Side, Side), 2.5);
        EXPECT_EQ(m.GetVal(1, 1), 0);
      },
      int64_t(Side) * Side * 8);
}

TEST_F(SparseXMLReadBack, Mat3DAndMat4DBeyondTheBudget) {
  RoundTrip<TMat3D>(
      [](TMat3D &m) {
        m.Resize(300, 300, 100);
        m.SetVal(2, 3, 100, -1);
      },
      [](const TMat3D &m) {
        EXPECT_EQ(m.NrOfLayers(), 100);
        EXPECT_EQ(m.GetVal(2, 3, 100), -1);
      },
      int64_t(300) * 300 * 100 * 8);
  RoundTrip<TMat4D>(
      [](TMat4D &m) {
        m.Resize(100, 100, 30, 30);
        m.SetVal(100, 1, 2, 30, 7);
      },
      [](const TMat4D &m) {
        EXPECT_EQ(m.NrOfTimeSlots(), 30);
        EXPECT_EQ(m.GetVal(100, 1, 2, 30), 7);
      },
      int64_t(100) * 100 * 30 * 30 * 8);
}

// At the cell cap (MaxCellsFromFile cells, a round trip of which takes a minute and gigabytes):
// the zero cells a writer adds, each of the shortest cell line, vouch for the storage even when
// the reader measures the file only behind the first of them and the end tag follows the last.
TEST(SparseXMLQuota, VouchesAtTheCellCap) {
  constexpr int side = 1 << 14;
  static_assert(int64_t(side) * side == MaxCellsFromFile);
  for (const int64_t cellBytes : {int64_t(sizeof(int)), int64_t(sizeof(double))}) {
    const TDeclaredStorage storage = DeclaredCells(cellBytes, side, side);
    ASSERT_FALSE(storage.FitsSource(0));
    TZeroCellQuota zeros(storage, MinXMLCellBytes);
    int64_t n = 0;
    while (zeros.Take()) ++n;
    EXPECT_TRUE(
        storage.FitsSource((n - 1) * MinXMLCellBytes + int64_t(sizeof("</matrix>\r\n")) - 1))
        << cellBytes;
    EXPECT_LT(n * MinXMLCellBytes, storage.Bytes() / 32) << cellBytes;
  }
}

}  // namespace
