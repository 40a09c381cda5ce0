// Fingerprints of vectors and matrices, and the random fills on the normal generator.
#include "matrix/intvector.h"
#include "matrix/matrix.h"
#include "matrix/vector.h"

#include "foundation/checksums.h"
#include "foundation/random.h"
#include "foundation/randomdraws.h"
#include "testhelpers.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

namespace {
const QString ZeroByteCRC = QStringLiteral("D202EF8D");

// The CRC-32 of byte j (little-endian) of every value, in order, for j = 0..7.
QString ByteLaneCRCs(const std::vector<double> &values) {
  std::vector<uint8_t> lanes[8];
  for (const double x : values) {
    uint8_t b[8];
    std::memcpy(b, &x, 8);
    for (int j = 0; j < 8; ++j) lanes[j].push_back(b[j]);
  }
  QString crcs;
  for (auto &bytes : lanes)
    crcs += QString::asprintf("%08X", CRC32OfBuffer(bytes, static_cast<int>(bytes.size())));
  return crcs;
}
}  // namespace

TEST(ContainerCRC, SingleZeroCell) {
  EXPECT_EQ(TVector().CRCofData(), ZeroByteCRC.repeated(8));
  EXPECT_EQ(TIntVector().CRCofData(), ZeroByteCRC.repeated(4));
  EXPECT_EQ(TMatrix().CRCofData(), ZeroByteCRC.repeated(8));
  TMatrix empty;
  empty.Mat.clear();
  empty.SetMatExtentsAfterExternalMatChange();
  EXPECT_EQ(empty.CRCofData(), QString());
}

TEST(ContainerCRC, EachRegisterIsTheCRCOfOneBytePosition) {
  TVector v;
  v.Resize(37);
  SetRandSeed(8);
  v.FillRandomUniform(-1e6, 1e6);
  std::vector<double> values;
  for (int i = 1; i <= v.NrOfElem(); ++i) values.push_back(v.Elem(i));
  const QString want = ByteLaneCRCs(values);
  EXPECT_EQ(v.CRCofData(), want);

  // The matrix visits the same values column by column.
  TMatrix m;
  m.Resize(1, 37);
  m.CopyFromVec(&v, 0, 0, 1, 1);
  EXPECT_EQ(m.CRCofData(), want);
  TMatrix m2;
  m2.Resize(37, 1);
  m2.CopyFromVec(&v, 0, 0, 1, 1, false);
  EXPECT_EQ(m2.CRCofData(), want);
}

// A matrix large enough to be read on several threads and in many blocks a column gives the
// registers of its cells taken column by column in one run.
TEST(ContainerCRC, LargeMatricesMatchTheCRCOfEachBytePosition) {
  TMatrix m;
  m.Resize(7, 150'001);
  SetRandSeed(5);
  m.FillRandomUniform(-1e3, 1e3);
  std::vector<double> values;
  for (int c = 0; c < m.NrOfColumns(); ++c)
    values.insert(values.end(), m.Mat[c].begin(), m.Mat[c].end());
  EXPECT_EQ(m.CRCofData(), ByteLaneCRCs(values));
}

TEST(ContainerCRC, OneFlippedBitChangesOneGroup) {
  TMatrix a;
  a.Resize(3, 4);
  a.FillRandomUniform(0, 1);
  TMatrix b;
  b.Assign(&a);
  uint64_t bits;
  std::memcpy(&bits, &b.Mat[1][2], 8);
  bits ^= uint64_t(1) << 43;
  std::memcpy(&b.Mat[1][2], &bits, 8);
  const QString ca = a.CRCofData(), cb = b.CRCofData();
  ASSERT_EQ(ca.size(), 64);
  int differing = 0;
  for (int g = 0; g < 8; ++g) differing += ca.mid(8 * g, 8) != cb.mid(8 * g, 8);
  EXPECT_EQ(differing, 1);
  EXPECT_NE(ca.mid(40, 8), cb.mid(40, 8));
}

TEST(RandomGaussFill, VectorAndMatrixDrawInOrder) {
  TVector v;
  v.Resize(5);
  TEventLog log;
  log.Watch(v);
  SetRandSeed(21);
  v.FillRandomGauss(10, 2);
  EXPECT_EQ(log.events, "C");
  EXPECT_FALSE(v.IsEmpty());
  SetRandSeed(21);
  for (int i = 1; i <= 5; ++i) EXPECT_EQ(v.Elem(i), RandomGauss() * 2 + 10);

  TMatrix m;
  m.Resize(3, 3);
  log.Watch(m);
  SetRandSeed(22);
  m.FillRandomGauss(2, 3, 0, 2, -1, 0.5);
  EXPECT_EQ(log.events, "CC");
  SetRandSeed(22);
  for (int c = 2; c <= 3; ++c)
    for (int r = 1; r <= 2; ++r) EXPECT_EQ(m.Elem(c, r), -1 + 0.5 * RandomGauss());
  EXPECT_EQ(m.Elem(2, 3), 0.0);
  m.FillRandomGauss(0, 1);
  EXPECT_NE(m.Elem(1, 1), 0.0);
}
