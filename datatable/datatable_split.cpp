// TDataTable data set splitting: part sizes, the choice of the objects of each part and the
// ASC files of the parts, all named inside the template's folder.
#include "datatable/datatable.h"

#include "foundation/filesys.h"
#include "foundation/numtotext.h"
#include "foundation/random.h"
#include "foundation/stringutils.h"

#include <QFileInfo>

#include <algorithm>
#include <numeric>
#include <vector>

namespace {

using TObjects = std::vector<int>;

// The objects (1-based) of every part; each object goes to exactly one part.
class TPartPicker {
 public:
  // FTaken has N + 1 entries so that the 1-based object numbers index it directly; entry 0 stays
  // unused.
  TPartPicker(int N, TDataSelMode Mode, int Step) : FN(N), FMode(Mode), FStep(Step), FTaken(N + 1) {
    FPool.resize(N);
    std::iota(FPool.begin(), FPool.end(), 1);
  }

  // The parts must be asked for in order, with last set on the final one: each call sees what the
  // earlier ones took, and the last part takes everything left, whatever its size, so that no
  // object is lost.
  TObjects Pick(int part, int size, bool last) {
    TObjects objs;
    // Scanning from 1 over the free objects gives consecutive blocks: 10 objects in sizes 4, 3, 3
    // become 1-4, 5-7 and 8-10.
    if (last || FMode == selmBlocked) {
      for (int o = 1; o <= FN && int(objs.size()) < (last ? FN : size); ++o)
        if (!FTaken[o]) objs.push_back(o);
    } else if (FMode == selmRandSel) {
      // A uniform draw among the objects not yet taken.
      while (int(objs.size()) < size && !FPool.empty()) {
        const int k = Random(int(FPool.size()));
        objs.push_back(FPool[k]);
        // The last pool entry fills the gap of the drawn one, which removes it without shifting
        // the others. The order of the pool does not matter to a uniform draw.
        FPool[k] = FPool.back();
        FPool.pop_back();
      }
    } else {
      // With 10 objects, step 3 and sizes 4, 3, 3, part 1 takes 1, 4, 7, 10 and part 2 takes 2, 5,
      // 8; the last part is left with 3, 6, 9.
      for (int o = part; o <= FN && int(objs.size()) < size; o += FStep)
        if (!FTaken[o]) objs.push_back(o);
      // Steps that meet taken objects leave a part short: the first free objects fill it.
      for (int o = 1; o <= FN && int(objs.size()) < size; ++o)
        if (!FTaken[o] && std::find(objs.begin(), objs.end(), o) == objs.end()) objs.push_back(o);
    }
    // Objects are marked only once the part is complete, which is why the filling loop above also
    // searches objs. Random draws must be marked too, since the last part is chosen by FTaken and
    // not by the pool.
    for (const int o : objs) FTaken[o] = 1;
    return objs;
  }

 private:
  int FN;
  TDataSelMode FMode;
  int FStep;
  std::vector<char> FTaken;
  TObjects FPool;
};

// A table of the chosen rows (or columns) of src with everything but scales and identifiers.
void BuildPart(const TDataTable &src, bool byColumns, const TObjects &objs, TDataTable &dst) {
  // Only the split dimension shrinks to the chosen objects; the other keeps the size of src.
  const int nc = byColumns ? int(objs.size()) : src.NrOfColumns();
  const int nr = byColumns ? src.NrOfRows() : int(objs.size());
  dst.Resize(nc, nr);
  for (int c = 1; c <= nc; ++c) {
    const int sc = byColumns ? objs[c - 1] : c;
    dst.SetColName(c, src.ColName(sc));
    dst.SetColAttrib(c, src.ColAttrib(sc));
    for (int r = 1; r <= nr; ++r) {
      const int sr = byColumns ? r : objs[r - 1];
      dst.SetElem(c, r, src.Elem(sc, sr));
      // The state is copied after the value, so the cell ends with the state of its source
      // whatever storing the value did to it.
      dst.SetCellState(c, r, src.CellState(sc, sr));
    }
  }
  for (int r = 1; r <= nr; ++r) {
    const int sr = byColumns ? r : objs[r - 1];
    dst.SetRowName(r, src.RowName(sr));
    dst.SetRowAttrib(r, src.RowAttrib(sr));
  }
}

// The objects of 1..N not in objs, in ascending order; they form the training set that goes with a
// test set.
TObjects Complement(const TObjects &objs, int N) {
  std::vector<char> in(N + 1);
  for (const int o : objs) in[o] = 1;
  TObjects rest;
  for (int o = 1; o <= N; ++o)
    if (!in[o]) rest.push_back(o);
  return rest;
}

QString ModeText(TDataSetSplitMode SplitMode, TDataSelMode SelMode) {
  static const char *modes[] = {"split by columns, ", "split by rows, ",
                                "training/test set pair, "};
  static const char *sels[] = {"random selection", "blocked", "interleaved"};
  // The enum values index the two arrays directly, so the texts must stay in enum order.
  // SplitDataSet checks both ranges before it calls this.
  return QString::fromLatin1(modes[SplitMode]) + QString::fromLatin1(sels[SelMode]);
}

}  // namespace

// SplitSize is the number of parts when splitting by columns or rows, but the number of test
// objects for training/test pairs. A refusal returns -1 and leaves DataCnts as it was.
int TDataTable::PrepareSplitCounts(TDataSetSplitMode SplitMode, int SplitSize, bool CreateAllPairs,
                                   TIntArray &DataCnts) const {
  const int N = SplitMode == splitColumns ? FNrOfCols : FNrOfRows;
  if (SplitSize < 1 || SplitSize > N) return -1;
  DataCnts.clear();
  if (SplitMode != splitTstTrn) {
    // The remainder goes one object each to the first parts: 10 objects in 3 parts give 4, 3, 3.
    for (int i = 0; i < SplitSize; ++i)
      DataCnts.push_back(N / SplitSize + (i < N % SplitSize ? 1 : 0));
  } else if (!CreateAllPairs) {
    DataCnts = {SplitSize, N - SplitSize};
  } else {
    // The number of test sets is N / SplitSize rounded up, and the last one takes the rest: 10
    // objects with SplitSize 3 give 3, 3, 3, 1.
    const int entries = (N - 1) / SplitSize + 1;
    DataCnts.assign(entries, SplitSize);
    DataCnts.back() = N - SplitSize * (entries - 1);
  }
  return 0;
}

// Returns 0 when all files are written, -1 for refused arguments, -2 when a file exists and may
// not be overwritten, and -3 when a write fails. FileNames is filled only on 0; after -3 the files
// already written stay in the folder.
int TDataTable::SplitDataSet(TDataSetSplitMode SplitMode, TDataSelMode SelMode, int SplitSize,
                             bool CreateAllPairs, const QString &FNameTemplate, bool AllowOverWrite,
                             QStringList *FileNames) {
  if (FileNames) FileNames->clear();
  TIntArray counts;
  if (SplitMode < splitColumns || SplitMode > splitTstTrn || SelMode < selmRandSel ||
      SelMode > selmInterleave ||
      PrepareSplitCounts(SplitMode, SplitSize, CreateAllPairs, counts) != 0)
    return -1;
  const bool pairs = SplitMode == splitTstTrn, allPairs = pairs && CreateAllPairs;
  const int P = int(counts.size());
  const int N = SplitMode == splitColumns ? FNrOfCols : FNrOfRows;
  // The folder of the template and a file name that cannot leave it.
  const QString path = ParentDirectory(FNameTemplate);
  const QString base = MakeValidFileName(FileNameOfPath(FNameTemplate));
  // The names are listed in the order in which the files are written, since write takes them one
  // after the other.
  QStringList names;
  for (int i = 1; i <= P; ++i) {
    const QString part = base + u'_' + Decimal(i, 3);
    if (!pairs) names << part + QStringLiteral(".asc");
    if (allPairs) names << part + QStringLiteral("_tst.asc") << part + QStringLiteral("_trn.asc");
  }
  if (pairs && !allPairs)
    names << base + QStringLiteral("_tst.asc") << base + QStringLiteral("_trn.asc");
  // All names are checked before the first write, so a refusal leaves the folder as it was.
  if (!AllowOverWrite)
    for (const QString &name : names)
      if (QFileInfo::exists(path + name)) return -2;

  // The stride of interleaved picking. For 10 columns in 3 parts counts[0] is 4, so the step is 9
  // / 4 + 1 = 3; for test sets of 3 out of 10 it is 10 / 3 = 3.
  const int step = pairs ? N / SplitSize : (N - 1) / counts[0] + 1;
  TPartPicker picker(N, SelMode, std::max(step, 1));
  const QString head = QStringLiteral("<p>file \"") + FileNameOfPath(FNameTemplate) +
                       QStringLiteral("\" ") + ModeText(SplitMode, SelMode);
  int written = 0;
  const auto write = [&](const TObjects &objs, const QString &partText) {
    TDataTable part;
    BuildPart(*this, SplitMode == splitColumns, objs, part);
    part.SetComment(head + partText + QStringLiteral("</p>") + FComment);
    // An empty text from the export counts as success.
    return part.ExportAsASC(path + names[written++], 8).isEmpty();
  };
  for (int i = 1; i <= P; ++i) {
    // For a single pair P is 2: part 1 is the test set and part 2, being the last, takes all the
    // others as the training set.
    const TObjects objs = picker.Pick(i, counts[i - 1], i == P);
    const QString partText =
        pairs && !allPairs ? QString() : QStringLiteral(" [part %1 of %2]").arg(i).arg(P);
    // With all pairs, each round writes the test set and then its complement, matching the _tst,
    // _trn order of the names.
    if (!write(objs, partText) || (allPairs && !write(Complement(objs, N), partText))) return -3;
  }
  if (FileNames) *FileNames = names;
  return 0;
}
