// Helpers of the matrix tests: the numpy/scipy reference fixture and quick matrix set-up.
#pragma once

#include "matrix/matrix.h"
#include "tests/common/testpaths.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <initializer_list>

// tests/matrix/data/matrixlinalg.json, read once.
inline QJsonObject LinalgFixture() {
  static const QJsonObject root = [] {
    QFile f((VareloTestData() + QStringLiteral("/matrixlinalg.json")));
    if (!f.open(QIODevice::ReadOnly)) return QJsonObject();
    return QJsonDocument::fromJson(f.readAll()).object();
  }();
  return root;
}

// A [column][row] table of a fixture.
inline TDouble2DArray ColumnsOf(const QJsonValue &v) {
  TDouble2DArray cols;
  for (const QJsonValue &c : v.toArray()) {
    cols.emplace_back();
    for (const QJsonValue &x : c.toArray()) cols.back().push_back(x.toDouble());
  }
  return cols;
}

// m takes the columns without events.
inline void SetColumns(TMatrix &m, const TDouble2DArray &cols) {
  m.Mat = cols;
  m.SetMatExtentsAfterExternalMatChange();
}

// m takes the rows given, as they would be written on paper.
inline void SetRows(TMatrix &m, std::initializer_list<std::initializer_list<double>> rows) {
  const int nr = static_cast<int>(rows.size()), nc = static_cast<int>(rows.begin()->size());
  TDouble2DArray cols(nc, TDoubleArray(nr));
  int r = 0;
  for (const auto &row : rows) {
    int c = 0;
    for (double x : row) cols[c++][r] = x;
    ++r;
  }
  SetColumns(m, cols);
}
