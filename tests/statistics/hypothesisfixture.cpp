// Reads hypothesistests.json, tails.json and offsets.json once each.
#include "hypothesisfixture.h"

#include "matrix/intvector.h"
#include "matrix/vector.h"
#include "tests/common/testpaths.h"

#include <QFile>
#include <QJsonDocument>

#include <algorithm>
#include <cmath>

namespace {

// Loads JSON reference data for the statistical tests and converts it into the containers used
// there. HypothesisRef, TailsRef and OffsetsRef each keep their parsed root object in a
// function-local static, so a file that cannot be opened or parsed gives an empty object for the
// rest of the run, and lookups in it give undefined values. Doubles, GroupsToVectors and
// GroupsToArrays turn such entries into arrays or vectors, and RelDiff measures the distance of a
// computed result from its reference.
QJsonObject ReadFixture(const QString &fileName) {
  QFile file((VareloTestData() + QStringLiteral("/")) + fileName);
  if (!file.open(QIODevice::ReadOnly)) return QJsonObject();
  return QJsonDocument::fromJson(file.readAll()).object();
}

}  // namespace

QJsonValue HypothesisRef(const char *name) {
  static const QJsonObject root = ReadFixture(QStringLiteral("hypothesistests.json"));
  return root.value(QString::fromLatin1(name));
}

QJsonValue TailsRef(const char *name) {
  static const QJsonObject root = ReadFixture(QStringLiteral("tails.json"));
  return root.value(QString::fromLatin1(name));
}

QJsonValue OffsetsRef(const char *name) {
  static const QJsonObject root = ReadFixture(QStringLiteral("offsets.json"));
  return root.value(QString::fromLatin1(name));
}

// A value that is not an array gives an empty result, and an element that is not a number becomes
// 0.
TDoubleArray Doubles(const QJsonValue &list) {
  TDoubleArray values;
  for (const QJsonValue &v : list.toArray()) values.push_back(v.toDouble());
  return values;
}

// The groups [[5, 6], [7]] give values 5, 6, 7 and levels 1, 1, 2. An empty group adds no values
// but still uses up its level number.
void GroupsToVectors(const QJsonValue &groups, TVector &values, TIntVector &levels) {
  TDoubleArray all;
  std::vector<int> level;
  int g = 0;
  for (const QJsonValue &group : groups.toArray()) {
    ++g;
    for (double v : Doubles(group)) {
      all.push_back(v);
      level.push_back(g);
    }
  }
  // The copies below write through raw pointers and cannot grow the vectors, so both need their
  // final size first.
  values.Resize(static_cast<int>(all.size()));
  levels.Resize(static_cast<int>(all.size()));
  std::copy(all.begin(), all.end(), values.Values());
  std::copy(level.begin(), level.end(), levels.Values());
}

void GroupsToArrays(const QJsonValue &groups, TDouble2DArray &data, TIntArray &sizes) {
  data.clear();
  sizes.clear();
  for (const QJsonValue &group : groups.toArray()) {
    data.push_back(Doubles(group));
    sizes.push_back(static_cast<int>(data.back().size()));
  }
}

// The floor of 1 turns this into an absolute error for small references: 0.002 against 0.001 gives
// 0.001, not 1.
double RelDiff(double value, double expected) {
  return std::fabs(value - expected) / std::max(1.0, std::fabs(expected));
}
