// Reader of curvefit.txt: one key and its numbers per line.
#include "curvefitfixture.h"

#include "statistics/curvefit.h"
#include "tests/common/testpaths.h"

#include <QFile>

#include <algorithm>
#include <cmath>
#include <map>

TDoubleArray CurveFitRef(const std::string &key) {
  // Read once, on the first call, and shared by later ones.
  static const std::map<std::string, TDoubleArray> lines = [] {
    std::map<std::string, TDoubleArray> result;
    QFile file((VareloTestData() + QStringLiteral("/curvefit.txt")));
    // Without the file the map stays empty, so lookups give empty arrays.
    if (!file.open(QIODevice::ReadOnly)) return result;
    for (const QByteArray &line : file.readAll().split('\n')) {
      const QList<QByteArray> words = line.split(' ');
      // Skips the empty piece after the last line break.
      if (words.size() < 2) continue;
      TDoubleArray &values = result[words[0].toStdString()];
      // Words must be separated by single spaces: an empty word converts to 0 and would add a
      // value.
      for (qsizetype i = 1; i < words.size(); ++i) values.push_back(words[i].toDouble());
    }
    return result;
  }();
  const auto found = lines.find(key);
  return found == lines.end() ? TDoubleArray() : found->second;
}

void EnterPairs(TCurveFit &fit, const TDoubleArray &x, const TDoubleArray &y) {
  // Adds to the pairs already entered; y must be at least as long as x.
  for (size_t i = 0; i < x.size(); ++i) fit.EnterStatValue(x[i], y[i]);
}

void EnterRefPairs(TCurveFit &fit, const std::string &xKey, const std::string &yKey) {
  EnterPairs(fit, CurveFitRef(xKey), CurveFitRef(yKey));
}

double RelErr(double value, double expected) {
  // Expected 0.01 and value 0.02 give 0.01, not 1.
  return std::fabs(value - expected) / std::max(1.0, std::fabs(expected));
}
