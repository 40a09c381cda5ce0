// Repeated PLS cross validation and its log.
#include "regression/plscrossval.h"

#include "datatable/datatable.h"
#include "foundation/formatting.h"
#include "foundation/safesave.h"
#include "matrix/vector.h"
#include "statistics/plsmodel.h"

#include <QFileInfo>
#include <QIODevice>

#include <algorithm>
#include <cmath>

namespace {

// Cross-validates a PLS model repeatedly for a rising number of factors, logs each repetition and
// writes the outcome as protocol lines or a log file. The constructor fixes the factor range and
// sizes the log and the means; Run then sets one factor after the other on the model and passes
// completed repetitions to RecordRepetition, which fills both and notifies the listener. The log
// position only moves forward through an array of fixed size, so an object serves a single Run.
// The protocol functions read the run afterwards through its accessors.
QString Dec4(double v) {
  return strffShowing(v, 1, 4);
}

QString Left(const QString &s, int w) {
  // The result is exactly w characters long: longer text is cut, shorter text is padded.
  return s.left(w).leftJustified(w);
}

QString Right(const QString &s, int w) {
  // Cuts at the end as well, so an overlong text keeps its first w characters.
  return s.left(w).rightJustified(w);
}

// Mean and sample deviation (0 for fewer than three values).
void MeanAndDeviation(const TDoubleArray &v, double &Mean, double &Dev) {
  Mean = Dev = 0;
  if (v.empty()) return;
  for (double x : v) Mean += x;
  Mean /= double(v.size());
  if (v.size() < 3) return;
  double ss = 0;
  for (double x : v) ss += (x - Mean) * (x - Mean);
  // Divides by n - 1: the values 1, 2 and 3 have the mean 2 and a sum of squares of 2, which gives
  // a deviation of 1.
  Dev = std::sqrt(ss / double(v.size() - 1));
}

QString TextLogLine(const TCvdLog &Log, size_t r) {
  QString line;
  for (int c = 0; c < 3; ++c)
    line += Right(QString::number(std::lround(Log[size_t(c)][r])), 4) + u' ';
  // Numbers wider than their field push the line on rather than lose digits.
  line += strff(Log[3][r], 8, 3) + u' ';
  for (int c = 4; c < CvdLogColumns; ++c) line += strff(Log[size_t(c)][r], 10, 8) + u' ';
  return line;
}

}  // namespace

int CvdHighestFactor(const TCvdSettings &S) {
  // With 10 predictors, 20 objects, a test set of 12 and a cap of 15 the limit is 8, the number of
  // objects left for the model. It falls to 0 or below when the test set takes all objects; the
  // constructor allows for that.
  int L = S.Predictors;
  if (S.Objects - S.TestSize < L) L = S.Objects - S.TestSize;
  if (S.FactorCap < L) L = S.FactorCap;
  return L;
}

int CvdRepetitions(const TCvdSettings &S) {
  // The log size and the means use this number and not the setting, so a test size of 1 or less
  // has to come out as 1 in all places.
  return S.TestSize <= 1 ? 1 : S.Repetitions;
}

bool CvdStartFits(const TCvdSettings &S) {
  // A start one past the highest factor is accepted; such a run has nothing to do and ends at
  // once.
  return S.FirstFactor >= 1 && S.FirstFactor <= CvdHighestFactor(S) + 1;
}

const QStringList &CvdLogColumnNames() {
  static const QStringList names = {QStringLiteral("NFact"),   QStringLiteral("Repeat"),
                                    QStringLiteral("Class"),   QStringLiteral("Time"),
                                    QStringLiteral("RMS(EP)"), QStringLiteral("TP Rate"),
                                    QStringLiteral("FP Rate"), QStringLiteral("MCC")};
  return names;
}

TPLSCrossValidation::TPLSCrossValidation(const TCvdSettings &Settings, int Responses)
    : FSet(Settings), FResponses(std::max(Responses, 0)) {
  FHighest = CvdHighestFactor(FSet);
  FReps = CvdRepetitions(FSet);
  // First factor 3 and highest 8 make 6 factors; with 10 repetitions and 2 responses the log gets
  // 120 rows. A start beyond the highest factor gives 0 rows instead of a negative size.
  const int factors = std::max(0, FHighest - FSet.FirstFactor + 1);
  FLog.assign(CvdLogColumns,
              TDoubleArray(size_t(factors) * size_t(std::max(FReps, 0)) * size_t(FResponses), 0.0));
  // Ordered by quantity, response and factor - 1. The factor index starts at factor 1 whatever the
  // first factor is, so factors before it keep 0.
  FMeans.assign(
      4, TDouble2DArray(size_t(FResponses), TDoubleArray(size_t(std::max(FHighest, 0)), 0.0)));
  // No factor is complete yet, and a loop from the first factor up to this one does nothing.
  FLastComplete = FSet.FirstFactor - 1;
}

double TPLSCrossValidation::Mean(int q, int j, int f) const {
  // Anything out of range reads as 0, so callers need not check; q and j count from 0, f from 1.
  if (q < 0 || q >= 4 || j < 0 || j >= FResponses || f < 1 || f > FHighest) return 0;
  return FMeans[size_t(q)][size_t(j)][size_t(f - 1)];
}

void TPLSCrossValidation::RecordRepetition(TPLSModel &Model, int Factor, int Repeat, double m) {
  TCvdRepetition rep;
  rep.Factor = Factor;
  rep.Repeat = Repeat;
  rep.Mean = m;
  rep.Values.assign(4, TDoubleArray(size_t(FResponses), 0.0));
  // This order is shared by the log columns from 4 on and the first index of the means; changing
  // it here alone would mix up the quantities.
  const TVector *sources[4] = {Model.CvdRmsEP(), Model.CvdTPRate(), Model.CvdFPRate(),
                               Model.CvdMCC()};
  // Read once per repetition, so all responses of it carry the same time; without a clock the
  // column holds 0.
  const double seconds = Seconds ? Seconds() : 0.0;
  for (int j = 0; j < FResponses; ++j) {
    const double row[4] = {double(Factor), double(Repeat), double(j + 1), seconds};
    for (int c = 0; c < 4; ++c) FLog[size_t(c)][size_t(FLogRow)] = row[c];
    for (int q = 0; q < 4; ++q) {
      const double v = sources[q]->Elem(j + 1);
      rep.Values[size_t(q)][size_t(j)] = v;
      FLog[size_t(4 + q)][size_t(FLogRow)] = v;
      // Each repetition adds its share: with 4 repetitions a value of 0.2 adds 0.05. The sum is a
      // mean only after the last repetition, which is why incomplete factors must be told apart.
      FMeans[size_t(q)][size_t(j)][size_t(Factor - 1)] += v / FReps;
    }
    ++FLogRow;
  }
  if (OnRepetition) OnRepetition(rep);
}

void TPLSCrossValidation::Run(TPLSModel &Model, const std::atomic<bool> &Abort) {
  for (int F = FSet.FirstFactor; F <= FHighest && !FAborted; ++F) {
    Model.SetFactors(F);
    TDoubleArray values;
    for (int r = 1; r <= FReps; ++r) {
      const double m = Model.CrossValidateModel(FSet.TestSize);
      // The flag is read after the calculation, so a repetition during which it was set is
      // discarded. A negative result ends the run in the same way.
      if (Abort || m < 0) {
        FAborted = true;
        break;
      }
      values.push_back(m);
      RecordRepetition(Model, F, r, m);
    }
    // A factor without a completed repetition has no mean: its row stays empty.
    if (FAborted && values.empty()) break;
    TCvdListRow row;
    row.Factor = F;
    MeanAndDeviation(values, row.Mean, row.StdDev);
    row.Repetitions = values.size();
    FRows.push_back(row);
    // A factor cut short still gets its row, made from the repetitions it has, and is reported
    // with false, but it does not count as complete.
    if (!FAborted) FLastComplete = F;
    if (OnFactorDone) OnFactorDone(row, !FAborted);
  }
}

QStringList CvdProtocolHead(const TCvdTranslate &Tr, const QString &Time, const QString &DataFile,
                            const TCvdSettings &S) {
  // The title line below has the same width, 42 + 30 characters.
  const QString rule(72, u'=');
  return {
      rule,
      Left(Tr(QStringLiteral("PLS Cross Validation")), 42) + Right(Time, 30),
      rule,
      Tr(QStringLiteral("File")) + QStringLiteral(": ") + DataFile,
      Tr(QStringLiteral("Size of data set")) + QStringLiteral(": ") + QString::number(S.Objects),
      Tr(QStringLiteral("Size of test set")) + QStringLiteral(": ") + QString::number(S.TestSize),
      Tr(QStringLiteral("Number of repetitions per factor")) + QStringLiteral(": ") +
          QString::number(S.Repetitions),
      QString(),
      Tr(QStringLiteral("Quality of the model")),
      Tr(QStringLiteral("No.Fact.  Mean(RMSEP)  StdDev(RMSEP)"))};
}

QString CvdProtocolFactorLine(const TCvdListRow &Row) {
  // The number of repetitions goes along because the spread means little without it:
  // MeanAndDeviation returns 0 for one or two values.
  return Right(QString::number(Row.Factor), 5) + QString(5, u' ') + Dec4(Row.Mean) +
         QString(8, u' ') + SpreadShowing(Row.StdDev, Row.Repetitions, 3);
}

QStringList CvdProtocolTail(const TCvdTranslate &Tr, const TPLSCrossValidation &Run,
                            const QStringList &RespNames, bool Discriminant) {
  QStringList out{QString()};
  out << Tr(Discriminant
                ? QStringLiteral("Means of RMSEP, tp-rate, fp-rate and MCC of individual target "
                                 "variables")
                : QStringLiteral("Means of RMSEP of individual target variables"));
  QString names(9, u' '), head = Tr(QStringLiteral("No.Fact.")) + u' ';
  for (int j = 0; j < Run.Responses(); ++j) {
    names += u' ' + Left(RespNames.value(j), Discriminant ? 31 : 14);
    head += Discriminant ? QStringLiteral(" RMSEP    TP     FP     MCC    ")
                         : QStringLiteral(" RMSEP         ");
  }
  out << names << head;
  // Leaves out a factor that was cut short, as its stored means lack the shares of the missing
  // repetitions.
  for (int f = Run.FirstFactor(); f <= Run.LastCompleteFactor(); ++f) {
    QString line = Right(QString::number(f), 5);
    for (int j = 0; j < Run.Responses(); ++j) {
      line += QString(5, u' ') + Dec4(Run.Mean(cqRMSEP, j, f));
      if (Discriminant)
        for (int q : {cqTPRate, cqFPRate, cqMCC}) line += u' ' + Dec4(Run.Mean(q, j, f));
    }
    out << line;
  }
  if (Run.Aborted()) out << QString() << Tr(QStringLiteral("cross validation aborted by user"));
  out << QString(72, u'=');
  return out;
}

int SaveCvdLog(const TCvdLog &Log, const QString &FileName, TCSVDelimiters Delimiter,
               QString &ErrorText) {
  ErrorText.clear();
  // Returns -1 with an empty ErrorText before anything is written; a failed write gives -2,
  // success 0.
  if (FileName.isEmpty() || Log.size() != CvdLogColumns) return -1;
  const size_t rows = Log.front().size();
  // The extension alone picks the format, in upper or lower case; anything but asc and csv gets
  // the text with fixed columns.
  const QString ext = QFileInfo(FileName).suffix().toLower();
  if (ext == QLatin1String("asc") || ext == QLatin1String("csv")) {
    TDataTable table;
    table.Resize(CvdLogColumns, int(rows));
    for (int c = 0; c < CvdLogColumns; ++c) {
      table.SetColName(c + 1, CvdLogColumnNames()[c]);
      for (size_t r = 0; r < rows; ++r) table.SetElem(c + 1, int(r + 1), Log[size_t(c)][r]);
    }
    if (ext == QLatin1String("asc")) {
      // Column 2 holds the response number, so the rows of one response share an attribute in the
      // ASC file.
      for (size_t r = 0; r < rows; ++r) table.SetRowAttrib(int(r + 1), int(std::lround(Log[2][r])));
      ErrorText = table.ExportAsASC(FileName, 8);
    } else {
      ErrorText = table.ExportAsCSV(FileName, 8, Delimiter, true, false);
    }
    return ErrorText.isEmpty() ? 0 : -2;
  }
  const bool saved = SaveThroughTemporary(
      FileName,
      [&](QIODevice &F) {
        QByteArray text = "NFact Rep  Class   Time      RMSEP    TP-rate    FP-rate     MCC\r\n";
        for (size_t r = 0; r < rows; ++r) text += TextLogLine(Log, r).toLatin1() + "\r\n";
        // A write that takes fewer bytes than the text has is reported as a failure.
        return F.write(text) == text.size();
      },
      ErrorText);
  return saved ? 0 : -2;
}
