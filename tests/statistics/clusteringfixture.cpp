// Reader of the clustering reference file.
#include "clusteringfixture.h"

#include "matrix/matrix.h"
#include "tests/common/testpaths.h"

#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <sstream>

// The file is read once, on the first call, and kept for the whole run. If it cannot be opened the
// map stays empty and each lookup fails its test.
TDoubleArray ClusteringRef(const std::string &name) {
  static const std::map<std::string, TDoubleArray> refs = [] {
    std::map<std::string, TDoubleArray> m;
    std::ifstream in((VareloTestData() + "/clustering.txt").toStdString());
    std::string line;
    while (std::getline(in, line)) {
      std::istringstream s(line);
      std::string key;
      size_t n = 0;
      // A line holds a name, the number of values and then the values.
      s >> key >> n;
      TDoubleArray v(n);
      for (double &x : v) s >> x;
      m[key] = v;
    }
    return m;
  }();
  const auto it = refs.find(name);
  EXPECT_NE(it, refs.end()) << name;
  return it == refs.end() ? TDoubleArray{} : it->second;
}

// Values beyond the last full row are dropped by the whole-number division.
void FillRowsFrom(TMatrix &Mat, const TDoubleArray &values, int Cols) {
  const int rows = int(values.size()) / Cols;
  Mat.Resize(Cols, rows);
  for (int r = 0; r < rows; ++r)
    for (int c = 0; c < Cols; ++c) Mat.Mat[c][r] = values[size_t(r) * Cols + c];
}
