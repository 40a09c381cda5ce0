// Clustering the dendrogram's objects, class numbers of the tree, cutting it and its report.
#include "charts/dendrogramdata.h"

#include "foundation/calcprogress.h"
#include "foundation/codepage1252.h"
#include "foundation/errors.h"
#include "foundation/formatting.h"
#include "foundation/safesave.h"

#include <QIODevice>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <future>
#include <memory>
#include <thread>

namespace {
// Builds the cluster tree of a table's rows and keeps a class for each node. A change of the table
// or of a clustering setting leads to DoClusterAnalysis, which runs RunClustering unless
// suppressed and then derives the cluster classes from the row attributes. CalcClasses and
// SetClassSubTree work the other way: they walk the finished tree, write row attributes and derive
// the cluster classes again. Objects are nodes 1..n and merge k makes node n + k, so the root is
// 2n - 1.
constexpr std::array<TColor, 16> BaseClassColors = {
    0x000000, 0x000080, 0x008000, 0x008080, 0x800000, 0x800080, 0x808000, 0x808080,
    0xC0C0C0, 0x0000FF, 0x00FF00, 0x00FFFF, 0xFF0000, 0xFF00FF, 0xFFFF00, 0xFFFFFF};
const std::array<QString, 6> DistModeNames = {"Jaccard coefficient", "Manhattan",
                                              "Euclidean",           "squared Euclidean",
                                              "Dice coefficient",    "user defined"};

// What the worker clusters and what it gives back.
struct TClusterJob {
  TMatrix Values;
  TIntMatrix Merges;
  TVector Heights, Positions;
  std::atomic<double> Percent{-1};
};

template <class Dest, class Src>
void CopyVector(Dest &d, const Src &s) {
  // An empty source still leaves one element in the target, which the loop does not write.
  d.SetNrOfElem(std::max(s.NrOfElem(), 1));
  for (int i = 1; i <= s.NrOfElem(); ++i) d.SetElem(i, s.Elem(i));
}

void CopyMerges(TIntMatrix &d, const TIntMatrix &s) {
  d.Resize(3, std::max(s.NrOfRows(), 1));
  for (int r = 1; r <= s.NrOfRows(); ++r)
    for (int c = 1; c <= 3; ++c) d.SetElem(c, r, s.Elem(c, r));
}
}  // namespace

TDendrogramData::TDendrogramData() {
  Data = new TDataTable;
  Data->OnChange = [this](QObject *) { DoClusterAnalysis(); };
  // The 16 colours repeat, so class 17 starts with the colour of class 1.
  for (int cl = 0; cl < 256; ++cl) FClassColors[cl] = BaseClassColors[cl % 16];
  // Cleared directly, since SetSuppressClustAnal(false) would cluster the new table at once.
  FSuppressClustAnal = false;
}

TDendrogramData::~TDendrogramData() {
  delete Data;
}

void TDendrogramData::SetDistMeasure(TDistMode value) {
  if (value == FDistMeasure) return;
  FDistMeasure = value;
  DoClusterAnalysis();
  TreeChanged();
}

void TDendrogramData::SetClusterMethod(TClusterMethod value) {
  if (value == FClusterMethod) return;
  FClusterMethod = value;
  DoClusterAnalysis();
  TreeChanged();
}

void TDendrogramData::SetFlexAlpha(double value) {
  value = std::clamp(value, 0.5, 1.0);
  if (value == FFlexAlpha) return;
  FFlexAlpha = value;
  // The other methods do not depend on alpha here, so their tree is kept; TreeChanged is called
  // either way.
  if (FClusterMethod == cmFlexLink) DoClusterAnalysis();
  TreeChanged();
}

void TDendrogramData::SetSuppressClustAnal(bool value) {
  // Only the change from suppressed to not suppressed starts a run; clearing a flag that is
  // already clear does nothing.
  const bool run = FSuppressClustAnal && !value;
  FSuppressClustAnal = value;
  if (run) DoClusterAnalysis();
}

TColor TDendrogramData::GetClassColor(int cl) const {
  return FClassColors[std::clamp(cl, 0, 255)];
}

void TDendrogramData::SetClassColor(int cl, TColor color) {
  FClassColors[std::clamp(cl, 0, 255)] = color;
  TreeChanged();
}

void TDendrogramData::Relay(double Percent) const {
  // Once CalcAbort is set, no more progress is reported.
  if (!CalcAbort && OnProgress) OnProgress(DendroSender(), static_cast<int>(std::lround(Percent)));
}

void TDendrogramData::DoClusterAnalysis() {
  if (FSuppressClustAnal) return;
  // Event handlers called during a run can get here again, for example by changing the table. The
  // call is only noted, so the run in progress keeps its members to itself, and several such calls
  // end in one further run.
  if (FIsProcessing) {
    FRunPending = true;
    return;
  }
  do {
    FRunPending = false;
    RunClustering();
  } while (FRunPending && !FSuppressClustAnal);
}

void TDendrogramData::RunClustering() {
  FIsProcessing = true;
  if (OnDendroBegin) OnDendroBegin(DendroSender());
  const int n = NrOfObjects();
  FClassnum.SetNrOfElem(2 * n - 1);
  CalcProgressCount = 0;
  // OnCalcDistance is the caller's own function, so this case stays in the calling thread and
  // writes straight into the members.
  if (FDistMeasure == dmUserDef) {
    HierarchicalClustering(
        DendroSender(), Data->NumericData(), FDistMeasure, FClusterMethod, FFlexAlpha,
        &FClustResult, &FClustDist, &FDendroCoord,
        [this](QObject *, double, double Percent) { Relay(Percent); }, OnCalcDistance);
  } else {
    auto job = std::make_shared<TClusterJob>();
    const TMatrix &src = *Data->NumericData();
    job->Values.Resize(src.NrOfColumns(), src.NrOfRows());
    // The worker gets its own values because handlers called from the waiting loop may change the
    // table meanwhile.
    job->Values.CopyFrom(&src, 1, 1, src.NrOfColumns(), src.NrOfRows(), 1, 1);
    // The worker only counts; the progress hook and OnProgress are called here.
    const auto hook = std::exchange(OnCalcProgress, nullptr);
    std::future<void> done = std::async(std::launch::async, [job, mode = FDistMeasure,
                                                             method = FClusterMethod,
                                                             alpha = FFlexAlpha] {
      HierarchicalClustering(
          nullptr, &job->Values, mode, method, alpha, &job->Merges, &job->Heights, &job->Positions,
          [&job](QObject *, double, double Percent) { job->Percent = Percent; }, nullptr);
    });
    Relay(0);
    double relayed = 0;
    // Runs in the calling thread at each 20 ms poll. The hook gets the counter every time, while
    // the percentage is passed on only when it differs from the last one relayed.
    const auto relay = [&] {
      if (hook) hook(CalcProgressCount);
      if (const double p = job->Percent; p != relayed) Relay(relayed = p);
    };
    while (done.wait_for(std::chrono::milliseconds(20)) != std::future_status::ready) relay();
    done.get();
    // Passes on a percentage the worker set after the last poll.
    relay();
    OnCalcProgress = hook;
    // Up to this point the members hold the previous tree, as the worker wrote only into the job.
    CopyMerges(FClustResult, job->Merges);
    CopyVector(FClustDist, job->Heights);
    CopyVector(FDendroCoord, job->Positions);
  }
  RetrieveClusterClasses();
  if (OnDendroDone) OnDendroDone(DendroSender());
  // Cleared after OnDendroDone, so a change made by that handler also becomes a pending run
  // instead of a nested one.
  FIsProcessing = false;
}

// Goes through the merges in ascending order, so a cluster's members must have their classes
// before the cluster is reached. With object classes 2, 2, 3 and merges (1,2) and (4,3), node 4
// gets 2 and the root, node 5, gets -1.
void TDendrogramData::RetrieveClusterClasses() {
  const int n = NrOfObjects();
  for (int r = 1; r <= n; ++r) FClassnum.SetElem(r, Data->RowAttrib(r));
  for (int k = 1; k < n; ++k) {
    const int c1 = FClassnum.Elem(FClustResult.Elem(1, k));
    const int c2 = FClassnum.Elem(FClustResult.Elem(2, k));
    FClassnum.SetElem(n + k, c1 == c2 ? c1 : -1);
  }
}

bool TDendrogramData::CalcClasses(double Threshold) {
  const bool saved = FSuppressClustAnal;
  // Until the flag is restored, DoClusterAnalysis returns at once, so the tree being cut cannot be
  // replaced. Restoring the field directly starts no run.
  FSuppressClustAnal = true;
  Relay(0);
  const int n = NrOfObjects();
  TIntVector cls;
  cls.SetNrOfElem(std::max(2 * n - 1, 1));
  cls.SetElem(2 * n - 1, 1);
  int v = 0;
  bool tooMany = false;
  // Hands out 1, 2, 3 and so on; after 255 it keeps returning 255, so the remaining branches share
  // that class.
  const auto next = [&] {
    if (v < 255)
      ++v;
    else
      tooMany = true;
    return v;
  };
  // From the root down, so a cluster has its class before its members read it. Take merges (1,2)
  // at distance 1 and (4,3) at distance 5. Threshold 2 cuts only the root: node 4 gets 1, object 3
  // gets 2, and objects 1 and 2 inherit 1. Threshold 0.5 cuts both, and the objects get 3, 4 and
  // 2.
  for (int k = n - 1; k >= 1; --k) {
    const int m1 = FClustResult.Elem(1, k), m2 = FClustResult.Elem(2, k);
    if (Threshold < FClustDist.Elem(k)) {
      cls.SetElem(m1, next());
      cls.SetElem(m2, next());
    } else {
      cls.SetElem(m1, cls.Elem(n + k));
      cls.SetElem(m2, cls.Elem(n + k));
    }
  }
  Relay(3);
  ClassifyRows(cls);
  Relay(5);
  // Clusters that are cut again use up numbers no object carries, such as 1 in the case 3, 4, 2,
  // so the classes are renumbered before the clusters read them.
  CloseClassGaps();
  RetrieveClusterClasses();
  Relay(100);
  FSuppressClustAnal = saved;
  TreeChanged();
  return tooMany;
}

void TDendrogramData::ClassifyRows(const TIntVector &cls) const {
  for (int r = 1; r <= NrOfObjects(); ++r) Data->SetRowAttrib(r, std::max(cls.Elem(r), 0));
}

void TDendrogramData::CloseClassGaps() {
  const int n = NrOfObjects();
  std::array<bool, 256> used{};
  Relay(10);
  for (int r = 1; r <= n; ++r) {
    const int a = Data->RowAttrib(r);
    if (a >= 0 && a <= 255) used[a] = true;
  }
  Relay(15);
  // Fills each free number with the highest class in use: 3, 4, 2 becomes 3, 1, 2. Class 0 is
  // never moved, and once a reaches the highest used class there is nothing left to fill.
  for (int a = 1; a <= 255; ++a) {
    Relay(a / 255.0 * 75 + 15);
    if (used[a]) continue;
    int p = 255;
    while (p > 0 && !used[p]) --p;
    if (a >= p) continue;
    for (int r = 1; r <= n; ++r)
      if (Data->RowAttrib(r) == p) Data->SetRowAttrib(r, a);
    used[a] = true;
    used[p] = false;
  }
}

void TDendrogramData::SetClassSubTree(int ClustIx, int ClassNr) {
  ClassNr = std::clamp(ClassNr, 0, 255);
  const int n = NrOfObjects();
  // The root, 2n - 1, is outside the accepted range, as is any index below 1.
  if (ClustIx < 1 || ClustIx > 2 * n - 2) return;
  // An explicit stack instead of recursion, so a long chain of merges does not deepen the call
  // stack.
  std::vector<int> open = {ClustIx};
  while (!open.empty()) {
    const int node = open.back();
    open.pop_back();
    if (node <= n) {
      Data->SetRowAttrib(node, ClassNr);
      continue;
    }
    // Second member pushed first, so the first member's objects are visited first.
    open.push_back(FClustResult.Elem(2, node - n));
    open.push_back(FClustResult.Elem(1, node - n));
  }
  RetrieveClusterClasses();
  TreeChanged();
}

int TDendrogramData::FindObject(int ObjCoord) const {
  const int n = NrOfObjects();
  if (ObjCoord < 1 || ObjCoord > n) return 0;
  int best = 1;
  double bestDiff = -1;
  for (int i = 1; i <= n; ++i) {
    const double d = FDendroCoord.Elem(i) - ObjCoord;
    // A negative bestDiff means nothing has been compared yet. The strict comparison gives a tie
    // to the lower object number.
    if (bestDiff < 0 || d * d < bestDiff) {
      bestDiff = d * d;
      best = i;
    }
  }
  return best;
}

void TDendrogramData::StoreProtocol(const QString &FName) const {
  QString text = " distance measure: " + DistModeNames[FDistMeasure] + "\r\n";
  text += "clustering method: " + ClusterMethodNames[FClusterMethod] + "\r\n\r\n";
  text += " Obj.1 Obj.2  New Cluster   Distance\r\n";
  for (int k = 1; k < NrOfObjects(); ++k)
    text += strff(FClustResult.Elem(1, k), 4, 0) + "  " + strff(FClustResult.Elem(2, k), 4, 0) +
            "      " + strff(FClustResult.Elem(3, k), 4, 0) + "        " +
            strff(FClustDist.Elem(k), 1, 4) + "\r\n";
  // The whole text is encoded before the file is written, so a short write shows as a byte count
  // that differs.
  const QByteArray bytes = EncodeWin1252(text);
  QString error;
  if (!SaveThroughTemporary(
          FName, [&](QIODevice &f) { return f.write(bytes) == bytes.size(); }, error))
    throw EQKTFileSysError(QStringLiteral("Cannot write file \"%1\": %2").arg(FName, error));
}
