// Contingency analysis of two categorical columns.
#include "exploration/contingencycalc.h"

#include "datatable/datatable.h"
#include "foundation/formatting.h"
#include "foundation/openarrays_stats.h"
#include "statistics/contingency.h"

#include <cmath>

namespace {

// Builds the count table of two categorical columns and derives its titles and a page of formatted
// association measures. AnalyzeContingency has the data table do the counting, then names the
// categories and passes the table to ResultRows, which adds further rows for 2 x 2 tables and for
// empty categories. The helpers rely on one layout: the last entry of each dimension holds sums
// and the last cell holds the number of counted rows, so the number of categories is the size less
// 1.
QString Fixed4(double v) {
  return ReportNumber(v, 4);
}

QString WithP(double chi2, double p) {
  return Fixed4(chi2) + QStringLiteral("  (p=") + PValueShowing(p, 4) + QLatin1Char(')');
}

// Entry j stands for ordinal Low + j: Low 2 and Count 3 give the titles of categories 2, 3 and 4,
// then the sum's. That makes one title per table entry, sums included.
QStringList Titles(const TDataTable &Data, int Col, int Low, int Count) {
  QStringList titles;
  for (int j = 0; j < Count; ++j) titles << CategoryTitle(Data, Col, Low + j);
  return titles << QStringLiteral("Sum");
}

// The rows that only 2 x 2 tables get.
void Add2x2Rows(const TInt2DArray &T, double chi2, double N, TResultRows &rows, const TTextTr &Tr) {
  double chiY = 0, pY = 0;
  Chi2OfContTabYates(T, chiY, pY);
  // Position 4 is directly behind Pearson's Chi2, the fourth row built by ResultRows. Rows added
  // or moved before it there need a new position here.
  rows.insert(rows.begin() + 4,
              {TrText(Tr, QStringLiteral("P.'s Chi2 (Yates corr.)")), WithP(chiY, pY)});
  // A chi2 of 18 with 200 data gives the square root of 0.09, which is 0.3.
  rows.emplace_back(TrText(Tr, QStringLiteral("Phi")),
                    N > 0 ? Fixed4(std::sqrt(chi2 / N))
                          : TrText(Tr, QStringLiteral("not defined")));
  // The tests below get the four counts only, without the sums that T carries in its third row and
  // column.
  const TInt2DArray freq{{T[0][0], T[0][1]}, {T[1][0], T[1][1]}};
  double prob = 0;
  const int code = Prob2x2Contingency(freq, prob);
  rows.emplace_back(TrText(Tr, QStringLiteral("p(Contingency Table)")),
                    code == 0 ? Fixed4(prob) : QStringLiteral("error ") + QString::number(code));
  double low = 0, high = 0, two = 0;
  // The three probabilities are shown only when the code is 0; otherwise all three rows carry the
  // error text.
  const bool ok = FisherExactTest(freq, low, high, two) == 0;
  const QString failed = QStringLiteral("error: max. data exceeded");
  rows.emplace_back(TrText(Tr, QStringLiteral("Fisher's Exact Test, pLower")),
                    ok ? PValueShowing(low, 4) : failed);
  rows.emplace_back(TrText(Tr, QStringLiteral("Fisher's Exact Test, pUpper")),
                    ok ? PValueShowing(high, 4) : failed);
  rows.emplace_back(TrText(Tr, QStringLiteral("Fisher's Exact Test, 2-tailed")),
                    ok ? PValueShowing(two, 4) : failed);
}

// The categories of column 1 (first index) and of column 2 that no counted row holds.
std::pair<int, int> EmptyCategories(const TInt2DArray &T) {
  // The last entries are sums, so a category is empty exactly when its sum is 0. T needs at least
  // one row, or the subtraction would wrap around.
  const size_t k1 = T.size() - 1, k2 = T[0].size() - 1;
  int empty1 = 0, empty2 = 0;
  for (size_t i = 0; i < k1; ++i) empty1 += T[i][k2] == 0;
  for (size_t j = 0; j < k2; ++j) empty2 += T[k1][j] == 0;
  return {empty1, empty2};
}

TResultRows ResultRows(const TDataTable &Data, int Col1, int Col2, const TInt2DArray &T,
                       const TTextTr &Tr) {
  const int k1 = int(T.size()) - 1, k2 = int(T[0].size()) - 1;
  const double N = T[size_t(k1)][size_t(k2)];
  int lo = 0, hi = 0, at[4];
  // The range stops before the sums, which would otherwise supply the maximum. The positions in at
  // are required by the call but not used.
  MinMaxOfInt2DArrayRange(T, 0, 0, k1 - 1, k2 - 1, lo, hi, at[0], at[1], at[2], at[3]);
  double chi2 = 0, p = 0;
  Chi2OfContTab(T, chi2, p);
  // Empty categories take no part in the degrees of freedom, nor in Cramer's V.
  const auto [empty1, empty2] = EmptyCategories(T);
  // The smaller number of categories in use. With 4 categories, one of them empty, against 3, q is
  // 3 and Cramer's V divides by 2.
  const int q = std::min(k1 - empty1, k2 - empty2);
  // With q at 1 Cramer's V would divide by 0, and without data so would both coefficients.
  const bool defined = q > 1 && N > 0;
  const QString none = TrText(Tr, QStringLiteral("not defined"));
  double lambdaRow = 0, lambdaCol = 0;
  // The categories of column 2 are the grid's rows, so lambdaRow is labelled with the name of
  // column 2 and lambdaCol with that of column 1.
  GoodmanLambda(T, lambdaRow, lambdaCol);
  TResultRows rows{
      {TrText(Tr, QStringLiteral("No. of Data")), QString::number(int(N))},
      {TrText(Tr, QStringLiteral("Minimum")), QString::number(lo)},
      {TrText(Tr, QStringLiteral("Maximum")), QString::number(hi)},
      {TrText(Tr, QStringLiteral("Pearson's Chi2")), WithP(chi2, p)},
      {TrText(Tr, QStringLiteral("Cramer's V")),
       defined ? Fixed4(std::sqrt(chi2 / N / (q - 1))) : none},
      {TrText(Tr, QStringLiteral("Contingency Coefficient")),
       defined ? Fixed4(std::sqrt(chi2 / (chi2 + N))) : none},
      {TrText(Tr, QStringLiteral("Lambda (col)"), {Data.ColName(Col1)}), Fixed4(lambdaCol)},
      {TrText(Tr, QStringLiteral("Lambda (row)"), {Data.ColName(Col2)}), Fixed4(lambdaRow)},
      {TrText(Tr, QStringLiteral("Adjusted Rand Index")), Fixed4(AdjustedRandIx(T))}};
  // Decided by the full number of categories, so a 2 x 2 table with an empty category gets these
  // rows too. They must come before the next block for its note to stay last.
  if (k1 == 2 && k2 == 2) Add2x2Rows(T, chi2, N, rows, Tr);
  if (empty1 + empty2 > 0)
    rows.emplace_back(TrText(Tr, QStringLiteral("MSG_CONTING_EMPTYCATEGORIES")),
                      TrText(Tr, QStringLiteral("MSG_CONTING_EMPTYCOUNTS"),
                             {QString::number(empty1), Data.ColName(Col1),
                              QString::number(empty2), Data.ColName(Col2),
                              QString::number(ContTabDegreesOfFreedom(T))}));
  return rows;
}

}  // namespace

QString CategoryTitle(const TDataTable &Data, int Col, int Ordinal) {
  // An identifier wins whatever the scale type; the prefix with the number is the fallback.
  const QString id = Data.NominalID(Col, Ordinal);
  if (!id.isEmpty()) return id;
  return (Data.MScaleType(Col) == stNominal ? QStringLiteral("nom: ") : QStringLiteral("ord: ")) +
         QString::number(Ordinal);
}

int AnalyzeContingency(const TDataTable &Data, int Col1, int Col2, TContingencyResult &Result,
                       const TTextTr &Tr) {
  // Everything is built in a local result and moved out at the end, so an error code leaves the
  // caller's Result as it was.
  TContingencyResult r;
  const int code =
      Data.CreateContingencyTable(Col1, Col2, 1, Data.NrOfRows(), r.Table, r.Low1, r.Low2);
  if (code != 0) return code;
  const int k1 = int(r.Table.size()) - 1, k2 = int(r.Table[0].size()) - 1;
  r.ColTitles = Titles(Data, Col1, r.Low1, k1);
  r.RowTitles = Titles(Data, Col2, r.Low2, k2);
  // ResultRows needs at least one category in each dimension. Otherwise Rows stays empty, while
  // table and titles are still delivered.
  if (k1 > 0 && k2 > 0) r.Rows = ResultRows(Data, Col1, Col2, r.Table, Tr);
  Result = std::move(r);
  return 0;
}
