// Helpers of the data-table file tests: byte files, the example tables and a full comparison.
#pragma once

#include "datatable/datatable.h"
#include "tests/common/testpaths.h"

#include <QFile>
#include <QString>

#include <gtest/gtest.h>

inline QByteArray ReadBytes(const QString &path) {
  QFile f(path);
  return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

inline void WriteBytes(const QString &path, const QByteArray &bytes) {
  QFile f(path);
  ASSERT_TRUE(f.open(QIODevice::WriteOnly));
  f.write(bytes);
}

inline QString FixturePath(const char *name) {
  return (VareloTestData() + QStringLiteral("/")) + QString::fromLatin1(name);
}

// Two columns, the second nominal (cat, dog), three rows: the table of the file examples.
inline void FillTwoColumns(TDataTable &t) {
  t.Resize(2, 3);
  t.SetComment("Two columns");
  t.SetColName(1, "mass");
  t.SetColName(2, "species");
  t.AddNominalID(2, "cat");
  t.AddNominalID(2, "dog");
  t.SetElem(1, 1, 72.5);
  t.SetElem(1, 2, 70.1);
  t.SetCellState(1, 2, csImputed);
  t.SetElem(2, 2, 1);
  t.SetCellState(1, 3, csEmpty);
  t.SetCellState(2, 3, csNaN);
  t.SetRowAttrib(1, 1);
  t.SetRowAttrib(2, 1);
  t.SetRowAttrib(3, 2);
  t.SetRowName(3, "");
}

// Every cell state, a nominal, an ordinal and a ratio column, awkward names and identifiers.
inline void FillAwkward(TDataTable &t) {
  t.Resize(4, 5);
  t.SetComment(QString::fromUtf8("Größe & <Maß> \"quoted\""));
  t.SetColName(1, QString(50, u'L'));
  t.SetColName(2, QString::fromUtf8(" a \"b\" <c> & d "));
  t.SetColName(3, "x\"y");
  t.SetColName(4, QString::fromUtf8("Müller"));
  t.SetRowName(1, "");
  t.SetRowName(2, "two words");
  t.SetRowName(3, "\"");
  t.SetRowName(4, QString::fromUtf8("é<&>"));
  t.SetMScaleType(2, stOrdinal);
  t.SetNominalID(2, 0, "lo");
  t.SetNominalID(2, 2, "h<i>&");
  t.AddNominalID(3, QString::fromUtf8("Straße"));
  t.AddNominalID(3, "a b");
  t.SetMScaleType(4, stRatio);
  const uint8_t states[5] = {0, csNaN, csEmpty, csImputed, 0x40 | 0x80};
  for (int c = 1; c <= 4; ++c)
    for (int r = 1; r <= 5; ++r) {
      t.SetElem(c, r, c == 1 ? -1234567.125 * r : (r + c) % 2);
      t.SetCellState(c, r, states[(r + c) % 5]);
      t.SetRowAttrib(r, r * 3 - 7);
    }
  t.SetColAttrib(2, 9);
  t.SetElem(1, 5, 1.5e-3);
}

// Everything a file carries: sizes, comment, names, attributes, scales, identifiers, values
// of number cells and states.
inline void ExpectSameTable(const TDataTable &a, const TDataTable &b, bool states = true) {
  ASSERT_EQ(a.NrOfColumns(), b.NrOfColumns());
  ASSERT_EQ(a.NrOfRows(), b.NrOfRows());
  EXPECT_EQ(a.Comment(), b.Comment());
  for (int c = 1; c <= a.NrOfColumns(); ++c) {
    EXPECT_EQ(a.ColName(c).trimmed(), b.ColName(c).trimmed()) << c;
    EXPECT_EQ(a.MScaleType(c), b.MScaleType(c)) << c;
    for (int o = 0; o <= MaxNominalOrdinal; ++o) EXPECT_EQ(a.NominalID(c, o), b.NominalID(c, o));
    for (int r = 1; r <= a.NrOfRows(); ++r) {
      if (states) {
        EXPECT_EQ(a.CellState(c, r), b.CellState(c, r)) << c << "," << r;
      }
      if (a.IsNumber(c, r)) {
        EXPECT_EQ(a.Elem(c, r), b.Elem(c, r)) << c << "," << r;
      }
    }
  }
  for (int r = 1; r <= a.NrOfRows(); ++r) {
    EXPECT_EQ(a.RowName(r).trimmed(), b.RowName(r).trimmed()) << r;
    EXPECT_EQ(a.RowAttrib(r), b.RowAttrib(r)) << r;
  }
}
