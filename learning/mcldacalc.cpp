// The multi-class discriminant window's calculation and report.
#include "learning/mcldacalc.h"

#include "datatable/datatable.h"
#include "foundation/formatting.h"
#include "foundation/spreadsums.h"
#include "foundation/stringutils.h"
#include "learning/multiclasslda.h"
#include "matrix/intvector.h"
#include "matrix/vector.h"
#include "statistics/meantests.h"

#include <cmath>

namespace {

// Checks a table for discriminant analysis, runs it and writes the result as text. CalcMCLDA does
// not call CheckMCLDAInput, so the caller has to do that first, and MCLDAReport needs a result
// whose Valid is set. Table rows and columns count from 1, while the arrays count from 0 and are
// mostly laid out as [descriptor or function][row or class]. Analyse adds F and P as the last step
// of a successful run.
const QString EOL = QStringLiteral("\r\n");

QString Header(const QString &Text) {
  return QString(10, u'*') + u' ' + Text + u' ' + QString(10, u'*') + EOL;
}

// The analysis of variance by class of each function's scores, taken of the descriptors In about
// their means: those scores differ from the others by a constant, which far from the origin
// costs their digits.
void Analyse(const TDataTable &Data, TDouble2DArray In, TMCLDAResult &R) {
  const int rows = Data.NrOfRows();
  TIntVector levels;
  levels.Resize(rows);
  for (int r = 1; r <= rows; ++r) levels.SetElem(r, Data.RowAttrib(r));
  // In is a by-value parameter, so centring changes only this function's array; the scores in
  // R.Scores stay those of the raw values.
  for (TDoubleArray &column : In) CentreOnMean(column);
  TDoubleArray x(In.size());
  for (int d = 0; d < R.NrFunctions; ++d) {
    TVector scores;
    scores.Resize(rows);
    for (int r = 1; r <= rows; ++r) {
      for (size_t v = 0; v < In.size(); ++v) x[v] = In[v][size_t(r - 1)];
      scores.SetElem(r, DiscriminantScore(R.DiscrimDirs, d, x));
    }
    double sstm, sserr, sstot, f = 0;
    int dftm, dferr, dftot;
    // Only the returned probability and F are kept; the sums of squares and degrees of freedom are
    // dropped. P and F grow by one entry per function, in step.
    R.P.push_back(Anova1F(scores, levels, sstm, sserr, sstot, dftm, dferr, dftot, f));
    R.F.push_back(f);
  }
}

// The function header of the eigenvalue and loading blocks: "DC-d" in 10 and a blank each.
QString FunctionHeader(int D) {
  // Each entry is 11 characters wide, the same step as the blank and 10-wide number used in the
  // rows below it.
  QString s;
  for (int d = 1; d <= D; ++d) s += LeftString(QStringLiteral("DC-%1").arg(d), 10) + u' ';
  return s;
}

}  // namespace

TInputRefusal CheckMCLDAInput(const TDataTable &Data, const std::vector<int> &Columns) {
  if (Columns.empty()) return {QStringLiteral("MSG_MCLDA_NODESCRIPTOR"), {}};
  // Empty cells are refused first, so that the message can name the cell before the rows are
  // compared.
  if (TInputRefusal empty = Data.RefuseEmptyCell(Columns); !empty.Passed()) return empty;
  for (int r = 1; r <= Data.NrOfRows(); ++r) {
    // The first descriptor sets the pattern for the row, so a mix of numbers and non-numbers
    // within one row is refused.
    const uint8_t first = Data.CellState(Columns[0], r) & csNotNumber;
    for (int c : Columns)
      if ((Data.CellState(c, r) & csNotNumber) != first)
        return {QStringLiteral("MSG_MCLDA_NONEQUALROWS"), {}};
  }
  // The routine only says that some class number is invalid, not which row holds it.
  for (int r = 1; r <= Data.NrOfRows(); ++r)
    if (Data.RowAttrib(r) < 1 || Data.RowAttrib(r) > Data.NrOfRows())
      return {
          // With 20 rows, classes 0 and 21 are both refused here. A gap in the numbering, such as
          // 1, 2, 4, passes this check and is left to the routine, which has code -3 for it.
          QStringLiteral("MSG_MCLDA_CLASSNUMBERS"),
          {QString::number(Data.NrOfRows()), Data.RowName(r), QString::number(Data.RowAttrib(r))}};
  return {};
}

int MCLDAExpectedCount(int Rows, int Descriptors) {
  // Doubles keep n * n from overflowing an int. For 100 rows and 2 descriptors the sum is 2400 +
  // 12677 - 14812 + 1579.4 - 443 = 1401.4, giving 1401. With 10 descriptors it falls to -10341,
  // and the lower bound of 1000 applies.
  const double n = Rows, p = Descriptors;
  const double count = 12 * n * p + 12677 - 7406 * p + 394.85 * p * p - 0.0443 * n * n;
  return std::max(int(std::lround(count)), 1000);
}

TMCLDAResult CalcMCLDA(const TDataTable &Data, const std::vector<int> &Columns) {
  TMCLDAResult R;
  const int rows = Data.NrOfRows(), p = int(Columns.size());
  TDouble2DArray in(static_cast<size_t>(p), TDoubleArray(static_cast<size_t>(rows)));
  TIntArray classes(static_cast<size_t>(rows));
  for (int r = 1; r <= rows; ++r) {
    classes[size_t(r - 1)] = Data.RowAttrib(r);
    for (int v = 0; v < p; ++v) in[size_t(v)][size_t(r - 1)] = Data.Elem(Columns[size_t(v)], r);
  }
  R.Code = MultiClassLDA(in, classes, R.NClasses, R.ClassCnt, R.ClassMeans, R.ClassVars,
                         R.DiscrimDirs, R.Eigenvals);
  // On failure Valid stays false and Code tells why; scores, shares, F and P remain empty.
  if (R.Code != 0) return R;
  R.Valid = true;
  // Three classes and five descriptors give 2 functions; a single class gives 0, and the loops
  // below then do nothing.
  R.NrFunctions = std::max(std::min(R.NClasses - 1, p), 0);
  double sum = 0;
  for (int d = 0; d < R.NrFunctions; ++d) sum += R.Eigenvals[size_t(d)];
  TDoubleArray x(static_cast<size_t>(p));
  R.Scores.assign(size_t(R.NrFunctions), TDoubleArray(size_t(rows)));
  for (int r = 1; r <= rows; ++r) {
    for (int v = 0; v < p; ++v) x[size_t(v)] = Data.Elem(Columns[size_t(v)], r);
    for (int d = 0; d < R.NrFunctions; ++d)
      R.Scores[size_t(d)][size_t(r - 1)] = DiscriminantScore(R.DiscrimDirs, d, x);
  }
  // Eigenvalues 3 and 1 give shares of 75 and 25. A sum of 0 would divide by zero, so the shares
  // are then 0.
  for (int d = 0; d < R.NrFunctions; ++d)
    R.Shares.push_back(sum == 0 ? 0.0 : R.Eigenvals[size_t(d)] * 100 / sum);
  // The move gives up the input array, so this has to stay after MultiClassLDA, its other user.
  Analyse(Data, std::move(in), R);
  return R;
}

QString MCLDAErrorText(int Code) {
  // A code without a text of its own, 0 included, gives a null string.
  switch (Code) {
    case -5:
      return QStringLiteral("cannot perform eigenanalysis");
    case -4:
      return QStringLiteral("class matrix is not invertible");
    case -3:
      return QStringLiteral("class vector does not contain contiguous class numbers (1..NCls)");
    case -2:
      return QStringLiteral("class vector contains invalid class numbers");
    case -1:
      return QStringLiteral("lengths of InData and ClassVec do not match");
    default:
      return {};
  }
}

// Columns must be the list given to CalcMCLDA, in the same order, because its positions index the
// means, variances and loadings. Data must still have the same rows, since the scores are read by
// row number.
QString MCLDAReport(const TDataTable &Data, const std::vector<int> &Columns, const TMCLDAResult &R,
                    const std::function<QString(const QString &Key)> &Tr) {
  const int D = R.NrFunctions, p = int(Columns.size());
  QString s = Header(Tr(QStringLiteral("MSG_MCLDAProt_Summary")));
  // The 17 blanks and the one before each name match the 18-wide row labels, so the 12-wide names
  // stand right above their numbers.
  s += QStringLiteral("number of classes: %1").arg(R.NClasses) + EOL + QString(17, u' ');
  for (int c : Columns) s += u' ' + RightString(Data.ColName(c), 12);
  s += EOL;
  for (int k = 0; k < R.NClasses; ++k) {
    s += QStringLiteral("class %1 [%2]").arg(k + 1).arg(R.ClassCnt[size_t(k)]) + EOL;
    s += LeftString(QStringLiteral("  mean"), 18);
    for (int v = 0; v < p; ++v)
      s += FormatFloatFit(R.ClassMeans[size_t(v)][size_t(k)], 12, 4) + u' ';
    s += EOL + LeftString(QStringLiteral("  std.dev"), 18);
    // The result holds variances, so the root is taken here to print standard deviations.
    for (int v = 0; v < p; ++v)
      s += FormatFloatFit(std::sqrt(R.ClassVars[size_t(v)][size_t(k)]), 12, 4) + u' ';
    s += EOL;
  }
  s += EOL + Header(Tr(QStringLiteral("MSG_MCLDAProt_DiscriminationPower")));
  s += QStringLiteral("component   %var        F        p") + EOL;
  // The share is printed without its sign; the value in R keeps it.
  for (int d = 0; d < D; ++d)
    s += LeftString(QStringLiteral("  DC-%1  ").arg(d + 1), 8) + u' ' +
         PercentShowing(std::fabs(R.Shares[size_t(d)]), 8) + QStringLiteral("   ") +
         FormatFloatFit(R.F[size_t(d)], 8, 4) + u' ' + strffShowing(R.P[size_t(d)], 8, 4) + EOL;
  s += EOL + Header(Tr(QStringLiteral("MSG_MCLDAProt_Eigenvalues")));
  s += QString(19, u' ') + FunctionHeader(D) + EOL + QString(13, u' ');
  for (int d = 0; d < D; ++d) s += u' ' + FormatFloatFit(R.Eigenvals[size_t(d)], 10, 4);
  s += EOL + EOL + Header(Tr(QStringLiteral("MSG_MCLDAProt_Loadings")));
  s += QString(19, u' ') + FunctionHeader(D) + EOL;
  for (int v = 0; v < p; ++v) {
    s += RightString(Data.ColName(Columns[size_t(v)]), 12) + QStringLiteral(": ");
    for (int d = 0; d < D; ++d)
      s += u' ' + FormatFloatFit(R.DiscrimDirs[size_t(v)][size_t(d)], 10, 4);
    s += EOL;
  }
  s += EOL + Header(Tr(QStringLiteral("MSG_MCLDAProt_Scores")));
  // The row label takes 6 + 1 + 12 + 2 = 21 characters and a blank follows, so the first score
  // fills columns 23 to 32. After 28 blanks, "DC-1" ends in column 32 too.
  s += QString(28, u' ') + FunctionHeader(D) + EOL;
  for (int r = 1; r <= Data.NrOfRows(); ++r) {
    s += LeftString(QString::number(r), 6) + u' ' + RightString(Data.RowName(r), 12) +
         QStringLiteral(": ");
    for (int d = 0; d < D; ++d)
      s += u' ' + FormatFloatFit(R.Scores[size_t(d)][size_t(r - 1)], 10, 4);
    s += EOL;
  }
  return s;
}
