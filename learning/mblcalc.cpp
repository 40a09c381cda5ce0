// The memory-based learner window's calculations.
#include "learning/mblcalc.h"

#include "datatable/datatable.h"
#include "foundation/calcprogress.h"
#include "foundation/colors.h"
#include "foundation/formatting.h"
#include "foundation/stringutils.h"
#include "statistics/contingency.h"
#include "statistics/curvefit.h"
#include "statistics/nearesttree.h"

#include <algorithm>
#include <atomic>
#include <cmath>

namespace {

const QString CRLF = QStringLiteral("\r\n");

// The sensor of object r: its predictor values, 0 elsewhere.
TDoubleArray SensorOf(const TMemBasedLearner &L, int r) {
  const TDataTable &m = *L.ModelData;
  // Covers all memory columns, 0-based, while table columns are 1-based. The zeros in the response
  // columns are the places where the estimates are written later.
  TDoubleArray s(m.NrOfColumns(), 0.0);
  for (int c = 1; c <= m.NrOfColumns(); ++c)
    if (L.VarType(c) == mblVarIndep) s[c - 1] = m.Elem(c, r);
  return s;
}

// Calls Progress with 5 + done * 95 / n every n div 50 objects, from whichever thread.
struct TObjectProgress {
  // Held by reference: the function must outlive this object. It may be empty, in which case
  // objects are only counted.
  const std::function<void(int)> &Progress;
  int n, Step;
  // Shared by the query threads; being atomic, it gives each finished object its own number, so no
  // step is reported twice.
  std::atomic<int> Done{0};
  TObjectProgress(const std::function<void(int)> &P, int Count)
      : Progress(P), n(Count), Step(std::max(1, Count / 50)) {}
  void ObjectDone() {
    const int d = ++Done;
    // With n = 200 the step is 4, and the 100th object reports 100 * 95 / 200 + 5 = 52. The 64-bit
    // product keeps large tables from overflowing. Calls from different threads may arrive out of
    // order.
    if (Progress && d % Step == 0) Progress(int(int64_t(d) * 95 / n) + 5);
  }
};

}  // namespace

// Prepares one query, lets the threads fill the result slots of their own objects, then joins the
// lines and picks out the target column. Because no slot is shared and the joining comes last, the
// order in which threads finish does not show in the result.
TMBLEstimates CalcMBLEstimates(const TMemBasedLearner &Learner, int TargetCol, bool LeaveOneOut,
                               bool WithLines, const std::function<void(int Percent)> &Progress,
                               int Threads) {
  const TDataTable &memory = *Learner.ModelData;
  const int n = memory.NrOfRows(), nc = memory.NrOfColumns();
  TMBLEstimates e;
  e.k = Learner.NumNearestNb();
  e.Yhat.assign(n, TDoubleArray(nc, 0.0));
  e.ErrNum.assign(n, 0);
  if (Progress) Progress(5);
  const std::unique_ptr<TMBLQuery> query = Learner.PrepareQuery(Learner.NumNearestNb());
  const int maxName = memory.MaxRowNameLength();
  // One slot per object, so threads need no lock and the text can be put together in object order
  // afterwards.
  std::vector<QString> lines(WithLines ? n : 0);
  TObjectProgress progress(Progress, n);
  ForEachQueryRun(
      n,
      [&](int first, int last) {
        // One neighbour buffer per run, reused for its objects; it must not be shared between
        // runs.
        TMBLNeighbors nb;
        for (int o = first; o <= last && !CalcAbort; ++o) {
          // A reference into the result: the sensor goes in and the estimates come out in the same
          // row.
          TDoubleArray &sensor = e.Yhat[o];
          sensor = SensorOf(Learner, o + 1);
          int kShown = e.k;
          if (query) {
            // Object numbers are 1-based here, so 0 leaves nobody out.
            Learner.QueryNeighbors(*query, sensor, LeaveOneOut ? o + 1 : 0, nb);
            e.ErrNum[o] = Learner.EstimateFromNeighbors(*query, nb, e.k, sensor);
          } else {
            // A singular Mahalanobis metric: no neighbours, no estimates.
            std::fill(sensor.begin(), sensor.end(), 0.0);
            // MBLNeighbourLine marks this code with "**" but has no text for it; kShown = 0 keeps
            // the neighbour list empty.
            e.ErrNum[o] = -4;
            kShown = 0;
          }
          if (WithLines)
            lines[o] = MBLNeighbourLine(o + 1, memory.RowName(o + 1), maxName, kShown, nb.Obj,
                                        nb.Dist, e.ErrNum[o]);
          progress.ObjectDone();
        }
      },
      Threads);
  // After an abort, objects not reached keep zero estimates, error 0 and an empty line, so ErrNum
  // alone does not tell them from finished ones.
  e.Aborted = CalcAbort;
  for (const QString &l : lines) e.NeighbourLines += l;
  e.Actual.resize(n);
  e.Estimate.resize(n);
  for (int o = 0; o < n; ++o) {
    // A target column outside the table gives zeros instead of a read out of range.
    e.Actual[o] = TargetCol >= 1 && TargetCol <= nc ? memory.Elem(TargetCol, o + 1) : 0.0;
    e.Estimate[o] = TargetCol >= 1 && TargetCol <= nc ? e.Yhat[o][TargetCol - 1] : 0.0;
  }
  return e;
}

QString MBLNeighbourLine(int Tag, const QString &Name, int MaxRowNameLen, int k,
                         const TIntArray &NearNix, const TDoubleArray &NearNDist, int ErrNum) {
  // The name field is the longest name plus three for "[", "]" and ":", so the neighbour columns
  // line up: names up to 10 characters give a width of 13. The width is capped at 255 before it is
  // narrowed to a byte.
  QString s = RightString(QString::number(Tag), 4) +
              LeftString(QLatin1Char('[') + Name + QStringLiteral("]:"),
                         uint8_t(std::min(255, MaxRowNameLen + 3))) +
              (ErrNum != 0 ? QStringLiteral("**") : QStringLiteral("  "));
  // Each neighbour takes 5 + 1 + 10 + 1 = 17 characters, the width MBLDashLine reckons with;
  // change both together. The list may hold fewer than k entries.
  for (int j = 0; j < k && j < int(NearNix.size()); ++j)
    s += RightString(QString::number(NearNix[j]), 5) + QLatin1Char(' ') +
         LeftString(SigDigStr(NearNDist[j], 0, 4, true), 10) + QLatin1Char(' ');
  if (ErrNum == -2) s += QStringLiteral(" no. of neighbors > no. of objects");
  if (ErrNum == -1) s += QStringLiteral(" sing. matrix (result set to 0.0)");
  return s + CRLF;
}

QString MBLDashLine(int k, int Extra) {
  // k = 5 with Extra = 11 gives 96; k = 15 would give 266 and is cut to 255.
  return QString(std::clamp(k * 17 + Extra, 0, 255), QLatin1Char('-'));
}

QString MBLWarning(TMBLLocalModel LocalModel, int Predictors, int k, int Objects,
                   const TMBLTr &Tr) {
  // Tested first, so when both conditions hold only this warning is given. Equality counts too: 4
  // predictors with k = 4 already warn.
  if (LocalModel == mblLMRegress && Predictors >= k)
    return Tr(QStringLiteral("MSG_MBL_TOOFEWNN"),
              {QString::number(k), QString::number(Predictors)});
  // An object has at most Objects - 1 others as neighbours, so k equal to Objects is already too
  // many.
  if (k >= Objects)
    return Tr(QStringLiteral("MSG_MBL_K_GT_NOBJ"), {QString::number(k), QString::number(Objects)});
  return {};
}

QString MBLDetailsHeader(const TMemBasedLearner &Learner, const QString &DataFileName, int k,
                         const TMBLTr &Tr) {
  const QString equals(60, QLatin1Char('='));
  auto item = [&](const char *Label, const QString &Value) {
    return RightString(Tr(QLatin1String(Label), {}), 27) + QStringLiteral(": ") + Value + CRLF;
  };
  QString s = equals + CRLF + QStringLiteral("Memory Based Learner: ") + DataFileName + CRLF +
              equals + CRLF + CRLF;
  s += item("No. of nearest neighbors", QString::number(k));
  // The learner's modes index the name tables directly, so the tables must keep the order of the
  // enumerations.
  s += item("Scaling mode", Tr(MBLScalingModeNames[Learner.ScalingMode()], {}));
  s += item("Distance measure", Tr(MBLDistModeNames[Learner.DistMode()], {}));
  s += item("Local model", Tr(MBLLocalModelNames[Learner.LocalModel()], {}));
  // The neighbour lists' rule, which decides ties at the k-th neighbour.
  s += item("Equal distances", Tr(QStringLiteral("MSG_MBL_TIEORDER"), {}));
  const QString warning = MBLWarning(Learner.LocalModel(), Learner.CountIndependentVars(), k,
                                     Learner.ModelData->NrOfRows(), Tr);
  if (!warning.isEmpty()) s += CRLF + warning + CRLF;
  s += CRLF + Tr(QStringLiteral("List of nearest neighbors"), {}) + QStringLiteral(": ") + CRLF;
  return s + MBLDashLine(k, 11) + CRLF;
}

int MBLKTraceStart(TMBLLocalModel LocalModel, int Predictors) {
  // 6 predictors start at 5; with none or one the start is still 1.
  return LocalModel == mblLMRegress ? std::max(1, Predictors - 1) : 1;
}

// Searches once with the largest k and keeps the lists, then only repeats the cheaper estimate for
// each k.
std::vector<TMBLKTracePoint> MBLKTrace(const TMemBasedLearner &Learner, int TargetCol,
                                       bool LeaveOneOut, int First, int Last,
                                       const std::function<void(int Percent)> &Progress) {
  std::vector<TMBLKTracePoint> trace;
  const TDataTable &memory = *Learner.ModelData;
  const int n = memory.NrOfRows();
  // Must precede PrepareQuery, which has to provide for the largest k that the loop below will ask
  // for.
  Last = std::min(Last, MBLMaxNeighbors);
  const std::unique_ptr<TMBLQuery> query = Learner.PrepareQuery(Last);
  // No usable metric or no valid target column: the trace stays empty.
  if (!query || TargetCol < 1 || TargetCol > memory.NrOfColumns()) return trace;
  std::vector<TMBLNeighbors> nb(n);
  ForEachQueryRun(n, [&](int first, int last) {
    for (int o = first; o <= last; ++o)
      Learner.QueryNeighbors(*query, SensorOf(Learner, o + 1), LeaveOneOut ? o + 1 : 0, nb[o]);
  });
  TDoubleArray est(n);
  TCurveFit stats;
  for (int k = std::max(1, First); k <= Last && !CalcAbort; ++k) {
    ForEachQueryRun(n, [&](int first, int last) {
      for (int o = first; o <= last; ++o) {
        // Built anew for each k, as the estimate overwrites the response places with the previous
        // result.
        TDoubleArray sensor = SensorOf(Learner, o + 1);
        Learner.EstimateFromNeighbors(*query, nb[o], k, sensor);
        est[o] = sensor[TargetCol - 1];
      }
    });
    // The statistics object is reused, so the pairs of the previous k must be cleared first.
    stats.Init();
    for (int o = 0; o < n; ++o) stats.EnterStatValue(memory.Elem(TargetCol, o + 1), est[o]);
    const double r = stats.CorrCoeff();
    trace.push_back({k, stats.RMSDiff(), r * r});
    if (Progress) Progress(int(int64_t(k - First + 1) * 100 / std::max(1, Last - First + 1)));
  }
  return trace;
}

TMBLContingency MBLContingency(TMemBasedLearner &Learner, int TargetCol, int k) {
  TMBLContingency c;
  c.Code = Learner.CalcContingencyTable(TargetCol, k, c.Table);
  // The names and measures stay at their defaults when the learner reports an error; callers must
  // look at Code first.
  if (c.Code != 0) return c;
  const TDataTable &m = *Learner.ModelData;
  int lo = 0;
  // Lets the first usable value set lo; starting from 0 would give a wrong minimum when the
  // classes begin at 3.
  bool any = false;
  for (int r = 1; r <= m.NrOfRows(); ++r)
    if (m.IsNumber(TargetCol, r) && !m.IsEmpty(TargetCol, r)) {
      const int v = int(std::nearbyint(m.Elem(TargetCol, r)));
      lo = any ? std::min(lo, v) : v;
      any = true;
    }
  // The last row holds the sums. With classes 3 to 5 the table has 4 rows, lo is 3, and the names
  // are those of 3, 4 and 5, then "Sum".
  const int classes = int(c.Table.size()) - 1;
  for (int i = 0; i < classes; ++i) {
    const QString id = m.NominalID(TargetCol, lo + i);
    c.Names << (id.isEmpty() ? QStringLiteral("cl-") + QString::number(lo + i) : id);
  }
  c.Names << QStringLiteral("Sum");
  c.RandIx = AdjustedRandIx(c.Table);
  GoodmanLambda(c.Table, c.LambdaRow, c.LambdaCol);
  return c;
}

TColor MBLContingencyCellColor(int Count, int Total, int Columns) {
  if (Total <= 0) return 0xFFFFFF;
  // The full colour is reached at a share of 1 / (Columns - 1), and larger shares are capped
  // there. With 5 columns, 10 of 100 gives 0.1 * 4 = 0.4 of the way.
  return InterpolateColor(0xFFFFFF, 6455757, std::min(1.0, double(Count) / Total * (Columns - 1)));
}

TMBLMatch MatchMBLModelColumns(const TMemBasedLearner &Model, const TDataTable &Data) {
  TMBLMatch match;
  const TDataTable &memory = *Model.ModelData;
  for (int mc = 1; mc <= memory.NrOfColumns(); ++mc) {
    const TMBLVarType type = Model.VarType(mc);
    if (type == mblVarIgnore) continue;
    const QString key = memory.ColName(mc).trimmed().toLower();
    bool found = false;
    for (int dc = 1; dc <= Data.NrOfColumns(); ++dc)
      if (Data.ColName(dc).trimmed().toLower() == key) {
        (type == mblVarIndep ? match.Predictors : match.Responses).push_back({dc, mc});
        found = true;
      }
    // Only a missing predictor clears the flag; a response without a matching column is simply
    // left out of the list.
    if (type == mblVarIndep && !found) match.AllPredictorsFound = false;
  }
  return match;
}

bool StoreMBLModel(TMemBasedLearner &Learner, const QString &FileName) {
  // Replaces the comment of the learner passed in, which therefore cannot be const and keeps the
  // new comment after the call.
  Learner.SetComment(QStringLiteral("dummy comment"));
  return Learner.StoreModelBin(FileName, QStringLiteral("MBLVarelo"));
}
