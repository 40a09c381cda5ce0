// TMat3D files: golden XML element and record file, refusals, progress and the cut file.
#include "matrix/mat3d.h"

#include "testhelpers.h"
#include "tests/common/filetesthelpers.h"
#include "tests/common/readfailurecheck.h"

#include <QBuffer>
#include <QtEndian>

#include <gtest/gtest.h>

#include <vector>

namespace {
// Checks how TMat3D writes and reads its two file forms, the XML element and the binary record
// file, by comparing saved bytes with golden files and loading golden files back. An event log
// watches loads and a percent handler watches saves. Refusals are provoked with missing files,
// files of other matrix kinds and damaged copies of the golden record file. The binary loader is
// asked both for its return code and for the byte offset and reason it keeps afterwards.
class Mat3DFiles : public FileTest {};

// Gives each cell a value that tells its place, x + 10y + 100z, so cell (3, 2, 100) holds 3 + 20 +
// 10000 = 10023. The store is indexed column, row, layer from 0, while GetVal and SetVal count
// from 1.
void FillScan(TMat3D &a) {
  a.Resize(3, 2, 100);
  for (int z = 1; z <= 100; ++z)
    for (int y = 1; y <= 2; ++y)
      for (int x = 1; x <= 3; ++x) a.Mat[x - 1][y - 1][z - 1] = x + 10 * y + 100 * z;
  a.SetDataID(QStringLiteral("scan"));
}
}  // namespace

TEST_F(Mat3DFiles, XMLWritesTheGoldenElement) {
  TMat3D a;
  a.Resize(2, 2, 2);
  a.SetVal(2, 1, 2, 0.5);
  a.SetVal(1, 2, 1, -1.25e-7);
  a.SetVal(1, 1, 1, std::nan(""));  // not written
  a.SetDataID(QStringLiteral("cube"));
  ASSERT_TRUE(a.SaveAsXMLFile(Path("a.xml"), QString()));
  EXPECT_EQ(ReadBytes(Path("a.xml")), Golden("mat3d_2x2x2.xml"));
  EXPECT_FALSE(a.SaveAsXMLFile(Unwritable(), QString()));
}

TEST_F(Mat3DFiles, XMLReadsDimensionThreeOnly) {
  TMat3D a;
  TEventLog log;
  log.Watch(a);
  ASSERT_TRUE(a.LoadFromXMLFile(GoldenPath("mat3d_2x2x2.xml"), QStringLiteral("Cube")));
  EXPECT_EQ(a.NrOfLayers(), 2);
  EXPECT_EQ(a.GetVal(2, 1, 2), 0.5);
  EXPECT_EQ(a.GetVal(1, 2, 1), -1.25e-7);
  EXPECT_EQ(a.DataID(), "cube");
  // Just the first two and last two events are pinned; what fires in between is left open.
  EXPECT_EQ(log.events.substr(0, 2), "CR");
  EXPECT_EQ(log.events.substr(log.events.size() - 2), "CR");
  TMat3D b;
  EXPECT_FALSE(b.LoadFromXMLFile(GoldenPath("intmatrix_3x2.xml"), QString()));
  EXPECT_FALSE(b.LoadFromXMLFile(Path("none.xml"), QString()));
  QBuffer in;
  in.setData(
      "<matrix sig=\"QKTCSuite\" dim=\"3\" id=\"x\">\r\n<numcols>2</numcols>\r\n"
      "<numrows>1</numrows>\r\n<numplanes>4</numplanes>\r\n"
      "<cell ix=\"2\" iy=\"1\" iz=\"4\">2.5E1</cell>\r\n<bogus>1</bogus>\r\n</matrix>\r\n");
  in.open(QIODevice::ReadOnly);
  EXPECT_FALSE(b.ReadFromXMLStream(in, QString()));  // an unknown tag ends it
  EXPECT_EQ(b.NrOfLayers(), 4);
  EXPECT_EQ(b.GetVal(2, 1, 4), 25);  // kept
}

TEST_F(Mat3DFiles, BinaryGoldenRecordsAndProgress) {
  TMat3D a;
  FillScan(a);
  std::vector<int> percents;
  a.OnPercentDone = [&](QObject *, int p) { percents.push_back(p); };
  ASSERT_TRUE(a.SaveBinary(Path("a.bin")));
  EXPECT_EQ(ReadBytes(Path("a.bin")), Golden("mat3d_3x2x100.bin"));
  // 600 cells give 100 reports, and the 10000 cells of the larger array below give 100 as well.
  EXPECT_EQ(percents.size(), 100u);
  EXPECT_FALSE(a.SaveBinary(Unwritable()));

  TMat3D big;
  big.Resize(10, 10, 100);
  percents.clear();
  big.OnPercentDone = a.OnPercentDone;
  ASSERT_TRUE(big.SaveBinary(Path("big.bin")));
  // front() and back() need a filled vector, so a wrong count has to end the test here.
  ASSERT_EQ(percents.size(), 100u);
  EXPECT_EQ(percents.front(), 1);
  EXPECT_EQ(percents.back(), 100);
}

TEST_F(Mat3DFiles, BinaryReadsAndRefuses) {
  TMat3D a;
  TEventLog log;
  log.Watch(a);
  ASSERT_EQ(a.LoadBinary(GoldenPath("mat3d_3x2x100.bin")), 0);
  EXPECT_EQ(log.events, "CRC");  // the resize, then one change for all cells
  EXPECT_EQ(a.GetVal(3, 2, 100), 3 + 20 + 10000);
  EXPECT_EQ(a.DataID(), "scan");
  int nc, nr, nl, nt, format;
  QString id;
  EXPECT_TRUE(a.ReadBinaryHeader(GoldenPath("mat3d_3x2x100.bin"), nc, nr, nl, nt, id, format));
  EXPECT_EQ(nl, 100);
  EXPECT_FALSE(a.ReadBinaryHeader(GoldenPath("matrix_3x2.bin"), nc, nr, nl, nt, id, format));
  EXPECT_EQ(a.LoadBinary(GoldenPath("matrix_3x2.bin")), -2);  // no layers
  EXPECT_EQ(a.LoadBinary(GoldenPath("intmatrix_3x2.bin")), -2);
  EXPECT_EQ(a.LoadBinary(Path("none.bin")), -5);
  QByteArray bytes = Golden("mat3d_3x2x100.bin");
  // The format number is a little-endian 32-bit integer at byte 272 of the header; a 2 there is
  // refused with -1.
  qToLittleEndian<int32_t>(2, bytes.data() + 272);
  EXPECT_EQ(a.LoadBinary(WriteFile("fmt.bin", bytes)), -1);
  // After the 4096 header bytes the 600 cells need 4800 more; 800 bytes hold just 100 of them.
  EXPECT_EQ(a.LoadBinary(WriteFile("cut.bin", Golden("mat3d_3x2x100.bin").left(4096 + 800))), -3);
  EXPECT_EQ(a.NrOfLayers(), 100);  // refused before anything changed
}

TEST_F(Mat3DFiles, BinaryFaultsPointAtTheirPlace) {
  TMat3D a;
  EXPECT_EQ(a.LoadBinary(GoldenPath("matrix_3x2.bin")), mbrBadDimensions);
  // Columns, rows and layers stand at bytes 0, 4 and 8, so offset 8 points at the layer count.
  EXPECT_TRUE(FailsAtByte(a.LastReadFailure(), 8, "the header holds no layers, expected some"));
  EXPECT_EQ(a.LoadBinary(WriteFile("cut.bin", Golden("mat3d_3x2x100.bin").left(4096 + 800))),
            mbrBadSize);
  EXPECT_TRUE(FailsAtByte(a.LastReadFailure(), 0, "3 columns, 2 rows, 100 layers"));
  ASSERT_EQ(a.LoadBinary(GoldenPath("mat3d_3x2x100.bin")), mbrOK);
  // A good load must clear the failure left by the refused one before it.
  EXPECT_FALSE(a.LastReadFailure().IsSet());
}
