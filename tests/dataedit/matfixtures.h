// The expected arrays of a MAT fixture (written by data/gen_mat.py from loadmat) and their
// comparison with a workspace.
#pragma once

#include "dataedit/matlab5workspace.h"
#include "foundation/platformtext.h"

#include <QFile>
#include <QStringList>

#include <gtest/gtest.h>

// Expected arrays are read from a text file, one array per line, and then looked up one after the
// other in a loaded workspace. The reader turns each line into a kind, a name, dimensions and a
// flat list of values; the comparison turns the position in that list back into column, row, layer
// and time. Both sides rely on the same column-major order.
struct TExpectedArray {
  QString Kind, Name;  // "2d", "3d", "4d" or "char"
  std::vector<int> Dims;
  std::vector<double> Values;  // column-major; character codes for "char"
};

inline std::vector<TExpectedArray> ReadExpected(const QString &path) {
  std::vector<TExpectedArray> out;
  QFile f(path);
  EXPECT_TRUE(f.open(QIODevice::ReadOnly)) << path.toStdString();
  for (const QByteArray &line : f.readAll().split('\n')) {
    const QStringList w = QString::fromLatin1(line).split(QLatin1Char(' '), Qt::SkipEmptyParts);
    // Skips blank lines, among them the empty piece that split leaves after a final newline.
    if (w.size() < 2) continue;
    TExpectedArray a{w[0], w[1], {}, {}};
    // The leading digit of the kind is the number of dimensions that follow the name, so the
    // values of a "3d" line start at word 5. A "char" line has no dimensions.
    const int nd = a.Kind == QLatin1String("char") ? 0 : w[0].left(1).toInt();
    for (int k = 0; k < nd; ++k) a.Dims.push_back(w[2 + k].toInt());
    for (int k = 2 + nd; k < w.size(); ++k) {
      double v = 0;
      EXPECT_TRUE(TextToFloat(w[k], v)) << w[k].toStdString();
      a.Values.push_back(v);
    }
    out.push_back(a);
  }
  return out;
}

// The workspace holds exactly the expected arrays, in their order within each kind.
inline void ExpectWorkspaceHolds(const TMatlab5Workspace &ws,
                                 const std::vector<TExpectedArray> &expected) {
  // The workspace numbers each kind separately and from 1, so every kind has its own counter,
  // raised before use.
  int n2 = 0, n3 = 0, n4 = 0, nc = 0;
  for (const TExpectedArray &e : expected) {
    SCOPED_TRACE(e.Name.toStdString());
    if (e.Kind == QLatin1String("char")) {
      QString text;
      ASSERT_EQ(ws.CopyCharArrayToString(++nc, text), 0);
      EXPECT_EQ(ws.GetNameOfCharacterArray(nc), e.Name);
      ASSERT_EQ(text.size(), qsizetype(e.Values.size()));
      for (qsizetype k = 0; k < text.size(); ++k)
        EXPECT_EQ(text[k].unicode(), int(e.Values[size_t(k)]));
      continue;
    }
    const int rows = e.Dims[0], cols = e.Dims[1];
    const int layers = e.Dims.size() > 2 ? e.Dims[2] : 1, times = e.Dims.size() > 3 ? e.Dims[3] : 1;
    int idx = 0;
    if (e.Kind == QLatin1String("2d")) idx = ++n2;
    if (e.Kind == QLatin1String("3d")) idx = ++n3;
    if (e.Kind == QLatin1String("4d")) idx = ++n4;
    for (size_t k = 0; k < e.Values.size(); ++k) {
      // The row runs fastest. With 2 rows and 3 columns, k = 5 gives r = 1, c = 2, l = 0, which is
      // read as column 3, row 2, layer 1.
      const int r = int(k % rows), c = int(k / rows % cols), l = int(k / rows / cols % layers),
                t = int(k / rows / cols / layers);
      // The preset makes a value that was not written stand out in the comparison below.
      double v = -12345;
      if (e.Kind == QLatin1String("2d")) {
        ASSERT_EQ(ws.CellOf2DMat(idx, c + 1, r + 1, v), 0);
      } else if (e.Kind == QLatin1String("3d")) {
        ASSERT_EQ(ws.CellOf3DMat(idx, c + 1, r + 1, l + 1, v), 0);
      } else {
        ASSERT_EQ(ws.CellOf4DMat(idx, c + 1, r + 1, l + 1, t + 1, v), 0);
      }
      EXPECT_EQ(v, e.Values[k]) << "value " << k;
    }
    if (e.Kind == QLatin1String("2d")) {
      EXPECT_EQ(ws.GetNameOf2DMatrix(idx), e.Name);
      EXPECT_EQ(ws.DimOf2DMat(idx, dimX), cols);
      EXPECT_EQ(ws.DimOf2DMat(idx, dimY), rows);
    } else if (e.Kind == QLatin1String("3d")) {
      EXPECT_EQ(ws.GetNameOf3DMatrix(idx), e.Name);
      EXPECT_EQ(ws.DimOf3DMat(idx, dimL), layers);
    } else {
      EXPECT_EQ(ws.GetNameOf4DMatrix(idx), e.Name);
      EXPECT_EQ(ws.DimOf4DMat(idx, dimT), times);
    }
  }
  // The loop above looks up expected arrays and would miss surplus ones; the totals catch those.
  EXPECT_EQ(ws.NrOf2DMats(), n2);
  EXPECT_EQ(ws.NrOf3DMats(), n3);
  EXPECT_EQ(ws.NrOf4DMats(), n4);
  EXPECT_EQ(ws.NrOfCharArrays(), nc);
}
