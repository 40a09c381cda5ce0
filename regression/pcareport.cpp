// The PCA report and the names of the score copy.
#include "regression/pcareport.h"

#include "foundation/formatting.h"
#include "foundation/stringutils.h"
#include "matrix/matrix.h"
#include "statistics/pca.h"

namespace {

// Turns a finished analysis into one report string and names the columns of copied scores.
// CreatePCAProtocString appends four sections in a fixed order, each opened by Title and filled
// through Label and Number. TReportWriter holds the separator, so the same calls yield either
// aligned columns or separated values.
const QString CrLf = QStringLiteral("\r\n");

class TReportWriter {
 public:
  TReportWriter(QChar Sep, QChar DecimalSep) : FSep(Sep), FDecimal(DecimalSep) {}
  QString Text;

  void Title(const QString &Name, int Dim) {
    const QString stars(10, u'*');
    Text += stars + u' ' + Name + u' ' + stars + CrLf;
    Text += QString(18, u' ') + FSep;
    // A heading advances by 10 characters plus the separator, as does a number of width 10; change
    // both together or the columns drift apart.
    for (int i = 1; i <= Dim; ++i)
      Text += LeftString(QStringLiteral("PC-") + QString::number(i), 10) + FSep;
    Text += CrLf;
  }
  void Label(const QString &Name) {
    Text += FSep == u' ' ? RightString(Name, 12) + QStringLiteral(": ") : Name;
  }
  void Number(double v) {
    QString s = FormatFloatFit(v, 10, 4);
    if (FSep != u' ' && FDecimal != u'.') s.replace(u'.', FDecimal);
    Text += FSep + s;
  }

 private:
  QChar FSep, FDecimal;
};

}  // namespace

double PCACommunality(const TEigenResult &Eigen, int Var, int Comp) {
  double sum = 0;
  for (int q = 1; q <= Comp; ++q) {
    const double l = Eigen.Value(q, Var);
    // Loadings 0.6 and 0.8 with eigenvalues 1.5 and 0.5 give 0.54 + 0.32 = 0.86.
    sum += l * l * Eigen.Value(q, 0);
  }
  return sum;
}

QString CreatePCAProtocString(const TPCAReportInput &In, QChar SepChar, QChar DecimalSep) {
  const TEigenResult &e = *In.Eigen;
  const int d = e.Dim;
  const TMatrix &scores = *In.Scores;
  const int rows = scores.NrOfRows();
  TReportWriter w(SepChar, DecimalSep);
  // Only a size estimate to spare reallocations: 100 rows and 5 components reserve 127 lines of 71
  // characters. The casts keep the product out of int arithmetic.
  w.Text.reserve(qsizetype(rows + 3 * d + 12) * (16 + 11 * qsizetype(d)));
  const auto name = [](const std::vector<QString> &names, int i) {
    // A missing name becomes empty text instead of an access past the end.
    return i >= 1 && i <= int(names.size()) ? names[size_t(i - 1)] : QString();
  };

  w.Title(In.Titles[0], d);
  w.Text += QString(13, u' ');
  for (int i = 1; i <= d; ++i) w.Number(e.Value(i, 0));
  w.Text += CrLf + CrLf;

  w.Title(In.Titles[1], d);
  for (int j = 1; j <= d; ++j) {
    w.Label(name(In.VarNames, j));
    for (int k = 1; k <= d; ++k) w.Number(e.Value(k, j));
    w.Text += CrLf;
  }
  w.Text += CrLf;

  w.Title(In.Titles[2], d);
  for (int j = 1; j <= d; ++j) {
    w.Label(name(In.VarNames, j));
    // Column k accumulates components 1 to k, so the last column holds the communality over all of
    // them.
    for (int k = 1; k <= d; ++k) w.Number(PCACommunality(e, j, k));
    w.Text += CrLf;
  }
  w.Text += CrLf;

  w.Title(In.Titles[3], d);
  for (int r = 1; r <= rows; ++r) {
    w.Label(name(In.RowNames, r));
    for (int c = 1; c <= scores.NrOfColumns(); ++c)
      w.Number(scores.Mat[size_t(c - 1)][size_t(r - 1)]);
    w.Text += CrLf;
  }
  return w.Text;
}

std::vector<QString> PCAScoreColumnNames(const TDoubleArray &Values) {
  double total = 0;
  for (double v : Values) total += v;
  std::vector<QString> names;
  // Eigenvalues 3 and 1 yield "PC-1 (75.00%)" and "PC-2 (25.00%)".
  for (size_t c = 0; c < Values.size(); ++c)
    names.push_back(QStringLiteral("PC-") + QString::number(c + 1) + QStringLiteral(" (") +
                    strff(100 / total * Values[c], 1, 2) + QStringLiteral("%)"));
  return names;
}
