// The PLS window's calculation and the texts made from a model.
#include "regression/plscalc.h"

#include "datatable/datatable.h"
#include "foundation/filesys.h"
#include "foundation/formatting.h"
#include "foundation/processors.h"
#include "matrix/matrix.h"
#include "matrix/vector.h"
#include "matrix/workpool.h"
#include "regression/mlrcalc.h"

#include <QFileInfo>

#include <algorithm>
#include <cmath>
#include <future>
#include <thread>

namespace {

// Checks the chosen columns, copies them out of the data table, computes a PLS model on the copy
// and writes its results as texts or an export file. The path runs from CheckPLSInput through
// TakePLSSetup to CalcPLS or CalcPLSWithProtocol; after the setup is taken, the calculation no
// longer touches the table. Both calculations build the model from the setup, calculate it and
// only then predict its own data. FactorSummary and PLSProtocol read a calculated model, while the
// export builds a table of its own from plain arrays.
QString CellPlace(int Col, int Row) {
  return QString::number(Col) + u',' + QString::number(Row);
}

void CopyColumns(const TDataTable &Data, const std::vector<int> &Cols, TDouble2DArray &To) {
  // The table counts columns and rows from 1 and the copy from 0, so row r lands at index r - 1.
  To.assign(Cols.size(), TDoubleArray(size_t(Data.NrOfRows())));
  for (size_t k = 0; k < Cols.size(); ++k)
    for (int r = 1; r <= Data.NrOfRows(); ++r) To[k][size_t(r - 1)] = Data.Elem(Cols[k], r);
}

// The setup's columns are laid out as the matrix keeps them.
void FillMatrix(TMatrix &M, TDouble2DArray Cols) {
  M.Mat = std::move(Cols);
  // The storage was replaced directly, so the extents have to be brought in line before the matrix
  // is used.
  M.SetMatExtentsAfterExternalMatChange();
}

// Values ten to a line, each fitted into 12 characters and followed by a blank; an empty line
// ends the block.
void AppendValues(QString &Out, const TMatrix &M, int Col, int Count) {
  // Each value takes 13 characters and the rest is for line ends: 25 values need 325 + 8, which is
  // three rows and the empty line with two characters each.
  Out.reserve(Out.size() + 13 * Count + 2 * (Count / 10 + 2));
  for (int i = 1; i <= Count; ++i) {
    AppendStrffShowing(Out, M.Elem(Col, i), 12, 6);
    Out += u' ';
    // One condition covers both cases, so a short last row is closed and a count of exactly 20
    // still gets a single line end after the last value.
    if (i % 10 == 0 || i == Count) Out += QStringLiteral("\r\n");
  }
  Out += QStringLiteral("\r\n");
}

QString Percent(double Fraction) {
  return PercentShowing(100.0 * Fraction, 1);
}

}  // namespace

TPLSCheck CheckPLSInput(const TDataTable &Data, const std::vector<int> &Predictors,
                        const std::vector<int> &Responses, bool Discriminant) {
  TPLSCheck check;
  // This only collects names; the checks below go on and can still set an error.
  for (int c : Responses)
    if (std::find(Predictors.begin(), Predictors.end(), c) != Predictors.end())
      check.ResponsesAmongPredictors << Data.ColName(c);
  // One row has no variance to explain: the covariance matrix would be reported singular.
  if (Data.NrOfRows() < 2) {
    check.ErrorKey = QStringLiteral("MSG_PLS_TOOFEWROWS");
    check.ErrorParams = QStringList{QString::number(Data.NrOfRows())};
    return check;
  }
  // There is no early exit: each hit overwrites the one before, and a filled ErrorParams
  // afterwards serves as the sign that an empty cell was found.
  for (int r = 1; r <= Data.NrOfRows(); ++r)
    for (const std::vector<int> *cols : {&Predictors, &Responses})
      for (int c : *cols)
        if (Data.IsEmpty(c, r)) check.ErrorParams = QStringList{CellPlace(c, r)};
  if (!check.ErrorParams.isEmpty()) {
    check.ErrorKey = QStringLiteral("MSG_PLS_EMPTYCELLS");
    return check;
  }
  if (Discriminant)
    for (int c : Responses) {
      double v1 = 0, v2 = 0;
      // Both the test and the order of the two values count: 0 and 1 pass, while a column coded 1
      // and 2 is refused.
      if (!Data.CheckDichotomousColumn(c, v1, v2) || v1 != 0 || v2 != 1) {
        check.ErrorKey = QStringLiteral("MSG_PLSDA_NOTDICHOTOMOUS");
        check.ErrorParams = QStringList{Data.ColName(c)};
        return check;
      }
    }
  // The first predictor is the yardstick for the others. Masking with NoNumberBits keeps other
  // state bits of a cell from counting as a difference, and with one predictor or none the loop
  // does not run.
  for (size_t k = 1; k < Predictors.size(); ++k)
    for (int r = 1; r <= Data.NrOfRows(); ++r)
      if ((Data.CellState(Predictors[k], r) & NoNumberBits) !=
          (Data.CellState(Predictors.front(), r) & NoNumberBits))
        check.ErrorParams = QStringList{CellPlace(Predictors[k], r)};
  if (!check.ErrorParams.isEmpty()) check.ErrorKey = QStringLiteral("MSG_PLS_NONEQUALROWS");
  return check;
}

int PLSFactorLimit(int Predictors, int Rows) {
  // The outer max turns a negative count into 0.
  return std::max(0, std::min(Predictors, Rows));
}

TPLSSetup TakePLSSetup(const TDataTable &Data, const std::vector<int> &Predictors,
                       const std::vector<int> &Responses, int Factors, TPLSSclMode Scaling,
                       bool Discriminant) {
  TPLSSetup s;
  s.Predictors = Predictors;
  s.Responses = Responses;
  for (int c : Predictors) s.PredNames << Data.ColName(c);
  for (int c : Responses) s.RespNames << Data.ColName(c);
  CopyColumns(Data, Predictors, s.X);
  CopyColumns(Data, Responses, s.Y);
  // Seven requested factors with five predictors and four rows become four.
  s.Factors = std::min(Factors, PLSFactorLimit(int(Predictors.size()), Data.NrOfRows()));
  s.Scaling = Scaling;
  s.Discriminant = Discriminant;
  return s;
}

TDouble2DArray PredictOwnData(const TPLSModel &Model) {
  TMatrix yhat;
  Model.Predict(Model.XMat(), &yhat);
  // A member of a local variable is not moved on return by itself; without std::move the whole
  // matrix of estimates would be copied.
  return std::move(yhat.Mat);
}

namespace {

// X the model's predictor columns: on large data a copy costs as much as the prediction.
std::unique_ptr<TPLSModel> ModelOnColumns(const TPLSSetup &Setup, TDouble2DArray X) {
  auto m = std::make_unique<TPLSModel>();
  FillMatrix(*m->XMat(), std::move(X));
  FillMatrix(*m->YMat(), Setup.Y);
  m->SetXMat(m->XMat());
  // The setup's name lists count from 0, the model's columns from 1.
  for (int k = 0; k < Setup.PredNames.size(); ++k) m->SetPredName(k + 1, Setup.PredNames[k]);
  for (int k = 0; k < Setup.RespNames.size(); ++k) m->SetRespoName(k + 1, Setup.RespNames[k]);
  m->SetFactors(Setup.Factors);
  m->SetScalingMode(Setup.Scaling);
  m->SetIsDiscriminantModel(Setup.Discriminant);
  return m;
}

}  // namespace

std::unique_ptr<TPLSModel> NewPLSModel(const TPLSSetup &Setup) {
  // X is passed by value, so the setup keeps its predictors and can be used for another
  // calculation.
  return ModelOnColumns(Setup, Setup.X);
}

TPLSResult CalcPLS(const TPLSSetup &Setup) {
  TPLSResult r;
  r.Model = NewPLSModel(Setup);
  r.Model->CalculateModel();
  r.YHat = PredictOwnData(*r.Model);
  return r;
}

TPLSResult CalcPLSWithProtocol(TPLSSetup &Setup, const QString &Header, const QString &DataFileName,
                               QString &Protocol) {
  TPLSResult r;
  // From here on the predictors belong to the model. If the calculation throws, the setup has
  // already lost them and must be taken anew before another attempt.
  r.Model = ModelOnColumns(Setup, std::move(Setup.X));
  // A moved-from vector has no guaranteed content, so clearing it makes X reliably empty.
  Setup.X.clear();
  r.Model->CalculateModel();
  // Both only read the model.
  auto text =
      std::async(std::launch::async, [&] { return PLSProtocol(*r.Model, Header, DataFileName); });
  r.YHat = PredictOwnData(*r.Model);
  // Waits for the formatting and passes on an exception thrown in it. The task refers to r and the
  // caller's strings, so it has to end before this function does; should the prediction throw, the
  // destructor of the future waits for it.
  Protocol = text.get();
  return r;
}

std::vector<TFactorSummaryRow> FactorSummary(const TPLSModel &Model, int Factors) {
  std::vector<TFactorSummaryRow> rows;
  double cumX = 0, cumY = 0;
  for (int f = 1; f <= Factors; ++f) {
    TFactorSummaryRow row;
    row.Factor = QString::number(f);
    const double vx = Model.VarX()->Elem(f), vy = Model.VarY()->Elem(f);
    // The model's values are fractions. With 0.7, 0.2 and 0.15 the sums are 0.7, 0.9 and 1.05, so
    // the third factor shows stars in both texts and loses its point.
    cumX += vx;
    cumY += vy;
    row.ValueX = 100.0 * vx;
    row.ValueY = 100.0 * vy;
    // The first factor keeps its point even when its fraction exceeds 1, although its texts then
    // show stars.
    row.ShowX = f == 1 || cumX <= 1;
    row.ShowY = f == 1 || cumY <= 1;
    const QString stars = QStringLiteral("*****");
    row.PctX = cumX > 1 ? stars : Percent(vx);
    row.CumX = cumX > 1 ? stars : Percent(cumX);
    row.PctY = cumY > 1 ? stars : Percent(vy);
    row.CumY = cumY > 1 ? stars : Percent(cumY);
    rows.push_back(row);
  }
  return rows;
}

QString ResidualSCaption(double SumOfSquares, int Objects, int Factors) {
  // Each factor and the intercept cost one degree of freedom: 20 objects and 3 factors leave 16,
  // and a sum of squares of 4 then gives s = 0.5.
  const int df = Objects - Factors - 1;
  // Also keeps the division from meeting zero and the root from a negative value.
  if (df <= 0) return QStringLiteral("s=undef.");
  return QStringLiteral("s=") + ShownNumber(std::sqrt(SumOfSquares / df));
}

QString PLSProtocol(const TPLSModel &Model, const QString &Header, const QString &DataFileName) {
  const QString rule = QString(60, u'=') + QStringLiteral("\r\n");
  const TMatrix &coeff = *Model.RegCoeff();
  const int p = Model.XMat()->NrOfColumns(), n = Model.XMat()->NrOfRows();
  const int q = Model.YMat()->NrOfColumns(), F = Model.Factors();
  struct TBlock {
    QString Title;
    const TMatrix *M;
    int Col, Count;
  };
  // The order of this list is the order of the text. Two responses and three factors make 2 + 4 *
  // 3 = 14 blocks. The intercept in a coefficient title comes from the last row of the matrix,
  // while the block below it lists the first p rows.
  std::vector<TBlock> blocks;
  for (int j = 1; j <= q; ++j)
    blocks.push_back({QStringLiteral("Regression Coefficients - Variable ") + QString::number(j) +
                          QStringLiteral(": \"") + Model.GetRespoName(j) +
                          QStringLiteral("\"\r\nIntercept: ") +
                          strffShowing(coeff.Elem(j, coeff.NrOfRows()), 10, 4),
                      &coeff, j, p});
  const struct {
    const char *Title;
    const TMatrix *M;
    int Count;
  } groups[] = {{"Loadings of X-Block - Factor ", Model.LoadX(), p},
                {"Scores of X-Block - Factor ", Model.ScoreX(), n},
                {"Loadings of Y-Block - Factor ", Model.LoadY(), q},
                {"Scores of Y-Block - Factor ", Model.ScoreY(), n}};
  for (const auto &g : groups)
    for (int f = 1; f <= F; ++f)
      blocks.push_back({QLatin1String(g.Title) + QString::number(f), g.M, f, g.Count});
  // The blocks are formatted side by side: on large data the numbers cost more than the model.
  std::vector<QString> texts(blocks.size());
  // Each call writes just its own element of texts, which was sized beforehand, and reads blocks
  // that no longer change. The tasks therefore need no lock, and the order of the text does not
  // depend on which one ends first.
  TWorkPool pool(int(blocks.size()), [&](int i) {
    const TBlock &b = blocks[size_t(i)];
    texts[size_t(i)] = b.Title + QStringLiteral("\r\n");
    AppendValues(texts[size_t(i)], *b.M, b.Col, b.Count);
  });
  // The joining below relies on the blocks being finished when Run returns.
  pool.Run(int(std::clamp(UsableProcessorCount(), 1, 8)), false);
  QString out =
      rule + Header + DataFileName + QStringLiteral("\r\n") + rule + QStringLiteral("\r\n");
  qsizetype total = out.size();
  for (const QString &t : texts) total += t.size();
  out.reserve(total);
  for (const QString &t : texts) out += t;
  return out;
}

QString PLSExportFileName(const QString &FileName, int Filter) {
  // A Filter other than 2 is treated as ASC, here and in the export.
  return StripFileExt(FileName) + (Filter == 2 ? QStringLiteral(".csv") : QStringLiteral(".asc"));
}

QString ExportPLSResults(const TPLSExport &E, const QString &FileName, int Filter,
                         TCSVDelimiters Delimiter) {
  const int q = int(E.Y.size());
  // The row count comes from the first response, so each array in Y and YHat must hold at least
  // that many values, and YHat as many responses as Y.
  const int n = q > 0 ? int(E.Y.front().size()) : 0;
  TDataTable table;
  table.Resize(2 * q, n);
  for (int j = 0; j < q; ++j) {
    // Actual and estimated values sit side by side: the second response (j = 1) fills columns 3
    // and 4. A missing name reads as an empty text.
    table.SetColName(2 * j + 1, E.RespNames.value(j));
    table.SetColName(2 * j + 2, QStringLiteral("Est(") + E.RespNames.value(j) + u')');
    for (int i = 0; i < n; ++i) {
      table.SetElem(2 * j + 1, i + 1, E.Y[size_t(j)][size_t(i)]);
      table.SetElem(2 * j + 2, i + 1, E.YHat[size_t(j)][size_t(i)]);
    }
  }
  // With fewer names than rows, the remaining rows are not given one.
  for (int i = 0; i < n && i < E.RowNames.size(); ++i) table.SetRowName(i + 1, E.RowNames[i]);
  const QString name = PLSExportFileName(FileName, Filter);
  return Filter == 2 ? table.ExportAsCSV(name, 12, Delimiter, true, true)
                     : table.ExportAsASC(name, 12);
}
