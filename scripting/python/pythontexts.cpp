// The AdaBoost templates and the texts of the read-back.
#include "scripting/python/pythontexts.h"

#include "foundation/formatting.h"

#include <QStringList>

namespace {

// Fills the three markers in turn, so a marker may stand anywhere in the text; the values are
// passed as numbers and put in as text, such as max_depth=<%1%> becoming max_depth=3 for a depth
// of 3.
QString FromTemplate(QString Text, int TreeDepth, int NrOfTrees, double LearningRate) {
  return Text.replace(QStringLiteral("<%1%>"), QString::number(TreeDepth))
      .replace(QStringLiteral("<%2%>"), QString::number(NrOfTrees))
      .replace(QStringLiteral("<%3%>"), strff(LearningRate, 1, 2));
}

// Kind completes both class names, so the booster and its tree are always of the same sort.
// Algorithm is pasted in front of n_estimators and must bring its own trailing comma and space;
// empty, it leaves a valid call. The prediction Z is one-dimensional, which the read-back of
// resmat accepts only for a result matrix of one column.
QString AdaBoostTemplate(const QString &Kind, const QString &Algorithm) {
  const QStringList lines = {QStringLiteral("import varelo as vr"),
                             QStringLiteral("from varelo import *"),
                             QStringLiteral("import numpy as np"),
                             QStringLiteral("import pickle"),
                             QStringLiteral("from sklearn.ensemble import AdaBoost") + Kind,
                             QStringLiteral("from sklearn.tree import DecisionTree") + Kind,
                             QStringLiteral("X = vr.matx"),
                             QStringLiteral("y = np.ravel(vr.maty)"),
                             QStringLiteral("bdt = AdaBoost") + Kind +
                                 QStringLiteral("(DecisionTree") + Kind +
                                 QStringLiteral("(max_depth=<%1%>), ") + Algorithm +
                                 QStringLiteral("n_estimators=<%2%>, learning_rate=<%3%>)"),
                             QStringLiteral("bdt.fit(X, y)"),
                             QStringLiteral("Z = bdt.predict(X)"),
                             QStringLiteral("vr.resmat = Z")};
  // RunScript turns these line ends into plain newlines before compiling.
  return lines.join(QStringLiteral("\r\n"));
}

}  // namespace

QString AdaBoostClassifierText(int TreeDepth, int NrOfTrees, double LearningRate) {
  const QString text =
      AdaBoostTemplate(QStringLiteral("Classifier"), QStringLiteral("algorithm=\"SAMME\", "));
  return FromTemplate(text + QStringLiteral("\r\n"), TreeDepth, NrOfTrees, LearningRate);
}

QString AdaBoostRegressorText(int TreeDepth, int NrOfTrees, double LearningRate) {
  return FromTemplate(AdaBoostTemplate(QStringLiteral("Regressor"), QString()), TreeDepth,
                      NrOfTrees, LearningRate);
}

// Applying it twice changes nothing, which lets ReadBackModule compare the old and the new comment
// in the same form: " abc " and "<p>abc</p>" both give "<p>abc</p>". Empty text gives "<p></p>".
QString CommentFromScript(const QString &Text) {
  const QString t = Text.trimmed();
  return t.startsWith(QStringLiteral("<p>")) ? t
                                             : QStringLiteral("<p>") + t + QStringLiteral("</p>");
}

// Written as Python prints a tuple: (5, 3), (5,) for one dimension and () for none.
QString ShapeText(const std::vector<long long> &Dims) {
  QStringList parts;
  for (long long d : Dims) parts << QString::number(d);
  return QStringLiteral("(") + parts.join(QStringLiteral(", ")) +
         (Dims.size() == 1 ? QStringLiteral(",)") : QStringLiteral(")"));
}

// The callers throw this text before they write any element, so the target keeps its values. Both
// shapes are rows first, then columns.
QString ShapeMismatchText(const QString &Name, const std::vector<long long> &Found,
                          const std::vector<long long> &Expected) {
  return Name + QStringLiteral(" has the shape ") + ShapeText(Found) +
         QStringLiteral(", the program needs ") + ShapeText(Expected) +
         QStringLiteral("; it was not read back");
}
