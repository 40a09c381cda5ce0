// Class colour tiles, interpolation between pivots and ".clcol" files.
#include "dataedit/classcolors.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

TClassColorTable Numbered() {
  TClassColorTable t;
  for (int i = 0; i < 128; ++i) t[size_t(i)] = TColor(i * 0x010203);
  return t;
}

QByteArray FileBytes(const QString &name) {
  QFile f(name);
  return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

TEST(ClassColors, TilesUnderTheMouse) {
  struct Case {
    double x, y;
    int Class;
  } cases[] = {{5, 2, 37},   {5.4, 1.6, 37},   {-3, -1, 0},
               {20, 9, 127}, {15.49, 0.2, 15}, {0.5, 0, 0}};
  for (const Case &k : cases) EXPECT_EQ(ClassTileAt(k.x, k.y), k.Class) << k.x << " " << k.y;
}

TEST(ClassColors, InterpolationBetweenThreePivots) {
  TClassColorTable t = Numbered();
  ASSERT_TRUE(InterpolateClassColors(t, 16, 24, 31, 0x0000FF, 0x00FF00, 0xFF0000));
  EXPECT_EQ(t[20], TColor(0x007F7F));
  EXPECT_EQ(t[16], TColor(0x0000FF));
  EXPECT_EQ(t[24], TColor(0x00FF00));
  EXPECT_EQ(t[31], TColor(0xFF0000));
  EXPECT_EQ(t[15], Numbered()[15]);
  EXPECT_EQ(t[32], Numbered()[32]);
  for (auto pivots : {std::array{20, 20, 31}, std::array{5, 4, 9}, std::array{1, 2, 128}}) {
    TClassColorTable u = Numbered();
    EXPECT_FALSE(InterpolateClassColors(u, pivots[0], pivots[1], pivots[2], 1, 2, 3));
    EXPECT_EQ(u, Numbered());
  }
}

TEST(ClassColors, FileRoundTripWritesTheClassesLineByLine) {
  QTemporaryDir dir;
  const QString name = dir.filePath("set.clcol");
  TClassColorTable t = Numbered();
  t[0] = 0x0000FF;
  ASSERT_TRUE(SaveClassColorFile(name, t));
  const QByteArray bytes = FileBytes(name);
  EXPECT_TRUE(bytes.startsWith("0 $000000FF\r\n1 $00010203\r\n"));
  EXPECT_TRUE(bytes.endsWith("127 $007FFF7D\r\n"));
  EXPECT_EQ(bytes.count("\r\n"), 128);
  TClassColorTable read{};
  int bad = -1;
  ASSERT_EQ(LoadClassColorFile(name, read, bad), 0);
  EXPECT_EQ(read, t);
}

TEST(ClassColors, ReadingChangesOnlyTheListedClasses) {
  TClassColorTable t = Numbered();
  int bad = 0, read = 0;
  ASSERT_TRUE(ReadClassColorText("3 $00ABCDEF\n\n  7 255 rest\r\n200 $FF\n-1 $1\n9 $ff00\n12 4", t,
                                 bad, read));
  EXPECT_EQ(read, 4);
  EXPECT_EQ(t[3], TColor(0xABCDEF));
  EXPECT_EQ(t[7], TColor(255));
  EXPECT_EQ(t[9], TColor(0xFF00));
  EXPECT_EQ(t[12], TColor(4));
  EXPECT_EQ(t[4], Numbered()[4]);
}

TEST(ClassColors, ADamagedFileChangesNothingAndNamesItsLine) {
  struct Case {
    QByteArray Text;
    int BadLine;
  } cases[] = {{"1 $FF\n2 $\n3 $1\n", 2},
               {"1 $FF\nred $00\n", 2},
               {"1\n", 1},
               {"0 $12\r\n1 $34\r\n\r\nx\r\n", 4},
               {"99999999999999 5\n", 1}};
  for (const Case &k : cases) {
    TClassColorTable t = Numbered();
    int bad = 0, read = 0;
    EXPECT_FALSE(ReadClassColorText(k.Text, t, bad, read)) << k.Text.constData();
    EXPECT_EQ(bad, k.BadLine) << k.Text.constData();
    EXPECT_EQ(t, Numbered());
  }
  QTemporaryDir dir;
  int bad = 0;
  TClassColorTable t = Numbered();
  EXPECT_EQ(LoadClassColorFile(dir.filePath("missing.clcol"), t, bad), -1);
}

TEST(ClassColors, AFailedSaveKeepsTheOldFile) {
  QTemporaryDir dir;
  const QString name = dir.filePath("set.clcol");
  ASSERT_TRUE(SaveClassColorFile(name, Numbered()));
  EXPECT_FALSE(SaveClassColorFile(dir.filePath("no/such/folder.clcol"), Numbered()));
  EXPECT_EQ(FileBytes(name), ClassColorFileText(Numbered()));
}

}  // namespace
