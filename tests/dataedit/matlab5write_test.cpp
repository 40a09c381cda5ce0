// Writing level-5 MAT files: byte-for-byte against golden files laid out by data/gen_mat.py,
// the written names of nested arrays, reading back, and failures that keep the old file.
#include "dataedit/matlab5workspace.h"

#include "../common/filetesthelpers.h"
#include "foundation/platformtext.h"

#include <QDateTime>

namespace {

// The golden files' clock: Tue Mar 05 14:07:09.
TDateTime GoldenClock() {
  // The creation time is part of the file's header text, so it has to be fixed for a byte-for-byte
  // comparison.
  return QDateTimeToDateTime(QDateTime(QDate(2024, 3, 5), QTime(14, 7, 9), Qt::UTC));
}

class Matlab5Write : public FileTest {
 protected:
  // Reads a file already on disk with the project's own reader, which makes each reload a check of
  // writer and reader together.
  int Reload(TMatlab5Workspace &ws, const QString &path) {
    QFile f(path);
    EXPECT_TRUE(f.open(QIODevice::ReadOnly));
    return ws.LoadMATFile(f);
  }
};

// The values run on down each column and into the next, so a misplaced cell shows: Table(3, 2, 1)
// is {1, 2}, {3, 4}, {5, 6}.
TDouble2DArray Table(int cols, int rows, double start) {
  TDouble2DArray a(static_cast<size_t>(cols), TDoubleArray(static_cast<size_t>(rows)));
  for (int c = 0; c < cols; ++c)
    for (int r = 0; r < rows; ++r) a[c][r] = start + r + rows * c;
  return a;
}

TEST_F(Matlab5Write, EmptyWorkspaceWritesNoFile) {
  TMatlab5Workspace ws;
  EXPECT_EQ(ws.SaveMATFile(Path(QStringLiteral("e.mat")), GoldenClock()), ml5sEmpty);
  // The result code alone is not enough: no empty file may be left behind either.
  EXPECT_FALSE(QFile::exists(Path(QStringLiteral("e.mat"))));
}

TEST_F(Matlab5Write, OneTwoByThreeArrayGivesTheGoldenFile) {
  TMatlab5Workspace ws;
  ASSERT_EQ(ws.Add2DMat(QStringLiteral("A"), Table(3, 2, 1)), 1);
  ASSERT_EQ(ws.SaveMATFile(Path(QStringLiteral("a.mat")), GoldenClock()), ml5sOK);
  const QByteArray ours = ReadBytes(Path(QStringLiteral("a.mat")));
  // 128 bytes of header, then 8 for the array's tag, 16 each for flags, dimensions and name, and 8
  // + 6 * 8 = 56 for the values.
  EXPECT_EQ(ours.size(), 240);
  EXPECT_TRUE(
      ours.startsWith("MATLAB 5.0 MAT-file, Platform: Linux, Created on: Tue Mar 05 14:07:09 2024 "));
  EXPECT_EQ(ours, Golden(QStringLiteral("golden_one.mat")));
}

TEST_F(Matlab5Write, EveryKindGivesTheGoldenFile) {
  TMatlab5Workspace ws;
  TDouble2DArray x{{1.0, 4.0}, {-2.0, 1e-300}, {3.5, M_PI}};
  TDouble3DArray y(3, TDouble2DArray(2, TDoubleArray(4)));
  TDouble4DArray z(3, TDouble3DArray(2, TDouble2DArray(4, TDoubleArray(5))));
  for (int k = 0; k < 120; ++k) {
    // k is the position of a value in the file, where the row runs fastest, then column, layer and
    // the fourth dimension. For k = 7 that is r = 1, c = 0, l = 1, t = 0, so y[0][1][1] is 0.875
    // and z[0][1][1][0] is -53. The 3D array has 2 * 3 * 4 = 24 cells, hence the limit in the next
    // line.
    const int r = k % 2, c = k / 2 % 3, l = k / 6 % 4, t = k / 24;
    if (k < 24) y[c][r][l] = k / 8.0;
    z[c][r][l][t] = k - 60;
  }
  // The char array comes last whatever the order of adding.
  ASSERT_EQ(ws.AddCharArray(QStringLiteral("txt"), QStringLiteral("hello")), 1);
  // Each kind counts its own indices, so all four adds return 1.
  ASSERT_EQ(ws.Add4DMat(QStringLiteral("Z"), z), 1);
  ASSERT_EQ(ws.Add3DMat(QStringLiteral("Y"), y), 1);
  ASSERT_EQ(ws.Add2DMat(QStringLiteral("X"), x), 1);
  ASSERT_EQ(ws.SaveMATFile(Path(QStringLiteral("all.mat")), GoldenClock()), ml5sOK);
  EXPECT_EQ(ReadBytes(Path(QStringLiteral("all.mat"))), Golden(QStringLiteral("golden_all.mat")));

  TMatlab5Workspace back;
  ASSERT_EQ(Reload(back, Path(QStringLiteral("all.mat"))), ml5OK);
  EXPECT_FALSE(back.MATFileHeader().ByteSwapping);
  EXPECT_EQ(back.MATFileHeader().Version, 0x0100);
  TDouble4DArray z2;
  ASSERT_EQ(back.CopyTo4DMat(1, z2), 0);
  EXPECT_EQ(z2, z);
  TDouble3DArray y2;
  // A name that is not found gives -1, which the copy refuses, so the lookup is checked along with
  // the values.
  ASSERT_EQ(back.CopyTo3DMat(back.Find3DMat(QStringLiteral("Y")), y2), 0);
  EXPECT_EQ(y2, y);
  QString text;
  EXPECT_EQ(back.CopyCharArrayToString(back.FindCharArray(QStringLiteral("txt")), text), 0);
  EXPECT_EQ(text, QStringLiteral("hello"));
}

// Short columns fill the write buffer many times; long ones (3000 rows) go to the file as they
// stand, after a buffer left half full by the element's head and a short array before them.
TEST_F(Matlab5Write, LargeArraysReadBack) {
  TMatlab5Workspace ws, back;
  const TDouble2DArray a = Table(90, 100, -7.25);  // 9000 values, more than one buffer
  const TDouble2DArray longer = Table(3, 3000, 0.5);
  ASSERT_EQ(ws.Add2DMat(QStringLiteral("big"), a), 1);
  ASSERT_EQ(ws.Add2DMat(QStringLiteral("longer"), longer), 2);
  // No clock is passed because the arrays are compared here, not the bytes.
  ASSERT_EQ(ws.SaveMATFile(Path(QStringLiteral("big.mat"))), ml5sOK);
  ASSERT_EQ(Reload(back, Path(QStringLiteral("big.mat"))), ml5OK);
  TDouble2DArray b;
  ASSERT_EQ(back.CopyTo2DMat(1, b), 0);
  EXPECT_EQ(b, a);
  EXPECT_EQ(back.GetNameOf2DMatrix(1), QStringLiteral("big"));
  // b still holds the 90 x 100 values and must take on the new shape of 3 x 3000.
  ASSERT_EQ(back.CopyTo2DMat(2, b), 0);
  EXPECT_EQ(b, longer);
}

TEST_F(Matlab5Write, NestedNamesAreWrittenAsPlainNames) {
  TMatlab5Workspace ws, back;
  ASSERT_EQ(Reload(ws, GoldenPath(QStringLiteral("v5.mat"))), ml5OK);
  ASSERT_EQ(ws.SaveMATFile(Path(QStringLiteral("n.mat"))), ml5sOK);
  ASSERT_EQ(Reload(back, Path(QStringLiteral("n.mat"))), ml5OK);
  // Equal counts show that no matrix was dropped when its name was changed for writing.
  EXPECT_EQ(back.NrOf2DMats(), ws.NrOf2DMats());
  // A nested name such as s.c{2} is reduced to its last part, with an underscore for each brace:
  // c_2_.
  for (const char *name : {"c_1_", "c_2_", "a", "c_2_", "x"})
    EXPECT_GT(back.Find2DMat(QLatin1String(name)), 0) << name;
  EXPECT_GT(back.FindCharArray(QStringLiteral("b")), 0);
}

TEST_F(Matlab5Write, FailedSaveKeepsTheOldFile) {
  TMatlab5Workspace ws;
  ASSERT_EQ(ws.Add2DMat(QStringLiteral("A"), Table(1, 1, 0)), 1);
  EXPECT_EQ(ws.SaveMATFile(Unwritable()), ml5sNotWritten);
  const QString old = WriteFile(QStringLiteral("old.mat"), "old");
  // Without write permission on the directory no file can be created or replaced in it, although
  // an existing one may still be opened for writing.
  QFile::setPermissions(FDir.path(), QFile::ReadOwner | QFile::ExeOwner);
  const int code = ws.SaveMATFile(old);
  // The permission is given back before anything is checked, so the directory can be cleaned up
  // whatever the outcome.
  QFile::setPermissions(FDir.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
  if (code == ml5sNotWritten) {  // root may write anyway
    EXPECT_EQ(ReadBytes(old), QByteArray("old"));
  }
}

}  // namespace
