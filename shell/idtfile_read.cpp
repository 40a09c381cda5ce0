// The reader of every generation of the native data file.
#include "shell/idtfile.h"

#include "datatable/datatable.h"
#include "datatable/tablefill.h"
#include "matrix/matrix.h"
#include "shell/idtfile_internal.h"

#include <QFile>
#include <QFileInfo>

#include <memory>
#include <new>
#include <vector>

using namespace IdtLayout;

namespace {

// A table without cells is little more than its names: beyond this many rows or columns, name
// records must be in the file to vouch for them.
constexpr int CellLessLines = 10000;

int64_t RecordsFor(int64_t count, int perRecord) {
  return (count + perRecord - 1) / perRecord;
}

TIdtResult Fail(TReadFailure &failure, TIdtResult result, int64_t offset, const QString &reason) {
  failure = BinaryReadFailure(offset, reason);
  return result;
}

// Sequential input of whole records.
class TRecordReader {
 public:
  TRecordReader(QFile &f, int size, const TReadProgressEvent &Progress)
      : FFile(f),
        FSize(size),
        FBuf(size, '\0'),
        FProgress(Progress),
        FReportStep(std::max<int64_t>(f.size() / 200, 1)) {}
  // False at the end of the file, or when a record cannot be read (Failed).
  bool Next() {
    FOffset = FFile.pos();
    const qint64 got = FFile.read(FBuf.data(), FSize);
    FFailed = got != FSize && got != 0;
    return got == FSize;
  }
  uint8_t Type() const { return Data()[0]; }
  const uint8_t *Data() const { return reinterpret_cast<const uint8_t *>(FBuf.constData()); }
  // Start of the record last read; the end of the file once it is reached.
  int64_t Offset() const { return FOffset; }
  bool Failed() const { return FFailed; }
  QString Error() const { return FFile.errorString(); }
  // The progress told of the record last read, every 0.5 % of the file; false when the
  // progress stopped the read.
  bool GoOn() {
    if (!FProgress || FOffset < FNextReport) return true;
    FNextReport = FOffset + FReportStep;
    return FProgress(FOffset, FFile.size());
  }

 private:
  QFile &FFile;
  int FSize;
  QByteArray FBuf;
  const TReadProgressEvent &FProgress;
  int64_t FReportStep;
  int64_t FNextReport = 0;
  int64_t FOffset = 0;
  bool FFailed = false;
};

// A list of items spread over consecutive records of one type.
class TRecordList {
 public:
  TRecordList(uint8_t type, QString what) : Type(type), What(std::move(what)) {}
  virtual ~TRecordList() = default;
  // Reads the payload of the list's next record; Closed once the list is whole.
  virtual void Take(const uint8_t *payload) = 0;
  // True while a list that began must go on in the next record.
  virtual bool NeedsMore() const = 0;
  // How far the list got, e.g. "230 of 300 column names".
  virtual QString Progress() const = 0;
  // Sets what has to wait until every list is read.
  virtual void Finish(TDataTable &) const {}

  const uint8_t Type;
  const QString What;
  bool Closed = false;
};

// Count items, PerRecord to a record; Item(index in the list, payload, index in the record).
template <typename F>
class TCountedList final : public TRecordList {
 public:
  TCountedList(uint8_t type, QString what, int64_t count, int perRecord, F item)
      : TRecordList(type, std::move(what)), FCount(count), FPer(perRecord), FItem(std::move(item)) {
    Closed = count == 0;
  }
  void Take(const uint8_t *payload) override {
    const int n = static_cast<int>(std::min<int64_t>(FPer, FCount - FDone));
    for (int i = 0; i < n; ++i) FItem(FDone + i, payload, i);
    FDone += n;
    Closed = FDone == FCount;
  }
  bool NeedsMore() const override { return FDone < FCount; }
  QString Progress() const override {
    return QStringLiteral("%1 of %2 %3").arg(FDone).arg(FCount).arg(What);
  }

 private:
  int64_t FCount, FDone = 0;
  int FPer;
  F FItem;
};

template <typename F>
std::unique_ptr<TRecordList> Counted(uint8_t type, const char *what, int64_t count, int perRecord,
                                     F item) {
  return std::make_unique<TCountedList<F>>(type, QString::fromLatin1(what), count, perRecord,
                                           std::move(item));
}

// Nominal identifiers: a group of 151 entries (values 0..150) for each column, ended by a
// padding entry or by the end of their records. A table keeps identifiers only in nominal and
// ordinal columns, so they are set once the scales are known.
class TNominalList final : public TRecordList {
 public:
  explicit TNominalList(int cols) : TRecordList(rtNominal, "nominal identifiers"), FCols(cols) {}
  void Take(const uint8_t *payload) override {
    for (int i = 0; i < NominalPerRecord; ++i) {
      const uint8_t *e = payload + NominalEntrySize * i;
      const int col = GetInt(e), value = GetInt(e + 4);
      if (FLeft == 0) {
        Closed = col == 0;
        if (Closed) return;
        FColumn = col;
        FLeft = NrOfNominalSlots;
      }
      --FLeft;
      if (col >= 1 && col <= FCols && value >= 0 && value <= MaxNominalOrdinal && e[8] > 0)
        FIDs.push_back({col, value, GetShortString(e + 8, NominalIDLength)});
    }
  }
  bool NeedsMore() const override { return FLeft > 0; }
  QString Progress() const override {
    return QStringLiteral("%1 of %2 nominal identifiers of column %3")
        .arg(NrOfNominalSlots - FLeft)
        .arg(NrOfNominalSlots)
        .arg(FColumn);
  }
  void Finish(TDataTable &t) const override {
    for (const TID &id : FIDs) t.SetNominalID(id.Col, id.Value, id.Text);
  }

 private:
  struct TID {
    int Col, Value;
    QString Text;
  };
  int FCols, FColumn = 0, FLeft = 0;
  std::vector<TID> FIDs;
};

using TRecordLists = std::vector<std::unique_ptr<TRecordList>>;

// The lists of a generation after the chart record, in the order the program writes them;
// they fill T (but for the nominal identifiers) and Comment with the comment's bytes.
TRecordLists ListsOf(const TGeneration &g, int commentLength, TDataTable &t, QByteArray &comment) {
  const int cols = t.NrOfColumns(), rows = t.NrOfRows();
  const int64_t cells = int64_t(cols) * rows;
  TMatrix &m = *t.NumericData();
  TRecordLists lists;
  lists.push_back(Counted(rtValues, "values", cells, g.ValuesPerRecord,
                          [&m, at = TCellCursor{cols}](int64_t, const uint8_t *p, int i) mutable {
                            m.Mat[at.C][at.R] = GetDouble(p + 8 * i);
                            at.Next();
                          }));
  lists.push_back(
      Counted(rtClasses, "class numbers", rows, g.ClassesPerRecord,
              [&t](int64_t k, const uint8_t *p, int i) { t.SetRowAttrib(int(k) + 1, p[i]); }));
  if (g.CellStates)
    lists.push_back(Counted(rtStates, "cell states", cells, BytesPerRecord,
                            [&t, at = TCellCursor{cols}](int64_t, const uint8_t *p, int i) mutable {
                              t.SetCellState(at.C + 1, at.R + 1, p[i]);
                              at.Next();
                            }));
  const int nameSize = g.NameMax + 1, nameMax = g.NameMax;
  lists.push_back(Counted(rtColNames, "column names", cols, g.NamesPerRecord,
                          [&t, nameSize, nameMax](int64_t k, const uint8_t *p, int i) {
                            t.SetColName(int(k) + 1, GetShortString(p + nameSize * i, nameMax));
                          }));
  lists.push_back(Counted(rtRowNames, "row names", rows, g.NamesPerRecord,
                          [&t, nameSize, nameMax](int64_t k, const uint8_t *p, int i) {
                            t.SetRowName(int(k) + 1, GetShortString(p + nameSize * i, nameMax));
                          }));
  if (!g.Extras) return lists;
  lists.push_back(Counted(rtScales, "measurement scales", cols, BytesPerRecord,
                          [&t](int64_t k, const uint8_t *p, int i) {
                            const uint8_t s = p[i];
                            t.SetMScaleType(int(k) + 1, s <= stRatio ? TMScaleType(s) : stInterval);
                          }));
  lists.push_back(std::make_unique<TNominalList>(cols));
  comment.reserve(commentLength);
  lists.push_back(
      Counted(rtComment, "comment characters", commentLength, BytesPerRecord,
              [&comment](int64_t, const uint8_t *p, int i) { comment.append(char(p[i])); }));
  return lists;
}

// Reads the records after the chart record into the lists. Each list is read from its first
// record on, whatever the order of the lists; records of other types, and of lists already
// read, are passed over. First (the values, when there are cells) must begin in the next record.
TIdtResult ReadLists(TRecordReader &in, const TRecordLists &lists, TRecordList *first,
                     TReadFailure &failure) {
  auto pending = [&](uint8_t type) -> TRecordList * {
    for (const auto &l : lists)
      if (l->Type == type && !l->Closed) return l.get();
    return nullptr;
  };
  auto allRead = [&] {
    return std::all_of(lists.begin(), lists.end(), [](const auto &l) { return l->Closed; });
  };
  TRecordList *open = first;
  while (!allRead() && in.Next()) {
    if (!in.GoOn())
      return Fail(failure, idtAborted, in.Offset(), QStringLiteral("reading was stopped"));
    const uint8_t type = in.Type();
    if (open && open->Type != type) {
      if (open->NeedsMore())
        return Fail(failure, idtDamaged, in.Offset(),
                    QStringLiteral("after %1 a record of type %2 should follow, found type %3")
                        .arg(open->Progress())
                        .arg(open->Type)
                        .arg(type));
      open->Closed = true;
      open = nullptr;
    }
    TRecordList *list = pending(type);
    if (!list) continue;
    list->Take(in.Data() + 1);
    open = list->Closed ? nullptr : list;
  }
  if (in.Failed())
    return Fail(failure, idtDamaged, in.Offset(), "the record cannot be read: " + in.Error());
  if (open && open->NeedsMore())
    return Fail(failure, idtDamaged, in.Offset(), "the file ends after " + open->Progress());
  return idtOk;
}

// What the header record says, each count checked against the file's length.
struct THeader {
  const uint8_t *Bytes = nullptr;
  const TGeneration *Gen = nullptr;
  int Rows = 0, Cols = 0, CommentLength = 0;
};

QString FoundSignature(const QByteArray &head) {
  if (head.size() < HdrSignature + 17) return QStringLiteral("a file of %1 bytes").arg(head.size());
  const auto *h = reinterpret_cast<const uint8_t *>(head.constData());
  return '"' + GetShortString(h + HdrSignature, 16) + '"';
}

// The signature first: nothing else of a file that is no data file is looked at.
TIdtResult CheckVersion(const QByteArray &head, bool AcceptNewer, int &Version,
                        TReadFailure &failure) {
  const auto *h = reinterpret_cast<const uint8_t *>(head.constData());
  if (head.size() < HdrSize || GetShortString(h + HdrSignature, 16) != IdtSignature)
    return Fail(failure, idtBadSignature, HdrSignature,
                QStringLiteral("expected the signature \"%1\", found %2")
                    .arg(IdtSignature, FoundSignature(head)));
  Version = qFromLittleEndian<uint16_t>(h + HdrVersion);
  if (Version < IdtMinVersion)
    return Fail(failure, idtTooOld, HdrVersion,
                QStringLiteral("version %1 is older than %2, the oldest one readable")
                    .arg(Version)
                    .arg(IdtMinVersion));
  if (Version > IdtVersion) {
    Fail(failure, idtTooNew, HdrVersion,
         QStringLiteral("version %1 is newer than %2, the newest one this program knows")
             .arg(Version)
             .arg(IdtVersion));
    return AcceptNewer ? idtOk : idtTooNew;
  }
  return idtOk;
}

// Rows (possibly cut to the cell cap), columns and the comment's length.
TIdtResult CheckCounts(THeader &hd, int64_t fileSize, int64_t MaxCells, bool &RowsCut,
                       TReadFailure &failure) {
  const TGeneration &g = *hd.Gen;
  const uint8_t *h = hd.Bytes;
  hd.Rows = GetInt(h + HdrRows);
  hd.Cols = GetInt(h + HdrCols);
  if (hd.Rows < 0)
    return Fail(failure, idtDamaged, HdrRows,
                QStringLiteral("the number of rows is %1").arg(hd.Rows));
  if (hd.Cols < 0)
    return Fail(failure, idtDamaged, HdrCols,
                QStringLiteral("the number of columns is %1").arg(hd.Cols));
  if (hd.Cols > MaxCells)
    return Fail(failure, idtDamaged, HdrCols,
                QStringLiteral("%1 columns exceed the cap of %2 cells even in one row")
                    .arg(hd.Cols)
                    .arg(MaxCells));
  if (hd.Cols > 0 && int64_t(hd.Rows) * hd.Cols > MaxCells) {
    hd.Rows = static_cast<int>(std::max<int64_t>(1, MaxCells / hd.Cols));
    RowsCut = true;
  }
  const int64_t after = fileSize / g.RecordSize - 2;  // records after the chart record
  const int64_t cells = int64_t(hd.Rows) * hd.Cols;
  const int64_t valueRecords = RecordsFor(cells, g.ValuesPerRecord);
  if (valueRecords > after)
    return Fail(failure, idtDamaged, HdrRows,
                QStringLiteral("the header announces %1 x %2 cells (rows x columns), which need "
                               "%3 value records; the file has %4 after the chart record")
                    .arg(hd.Rows)
                    .arg(hd.Cols)
                    .arg(valueRecords)
                    .arg(after));
  const int lines = std::max(hd.Rows, hd.Cols);
  if (cells == 0 && lines > CellLessLines && RecordsFor(lines, g.NamesPerRecord) > after)
    return Fail(failure, idtDamaged, hd.Rows > 0 ? HdrRows : HdrCols,
                QStringLiteral("a table of %1 x %2 cells (rows x columns) without values needs "
                               "%3 name records; the file has %4 after the chart record")
                    .arg(hd.Rows)
                    .arg(hd.Cols)
                    .arg(RecordsFor(lines, g.NamesPerRecord))
                    .arg(after));
  hd.CommentLength = g.Extras ? GetInt(h + HdrCommentLength) : 0;
  if (hd.CommentLength < 0 || RecordsFor(hd.CommentLength, BytesPerRecord) > after)
    return Fail(
        failure, idtDamaged, HdrCommentLength,
        QStringLiteral("a comment of %1 characters does not fit the file").arg(hd.CommentLength));
  return idtOk;
}

TIdtResult CheckHeader(const QByteArray &head, int64_t fileSize, bool AcceptNewer, int64_t MaxCells,
                       int &Version, bool &RowsCut, THeader &hd, TReadFailure &failure) {
  const TIdtResult version = CheckVersion(head, AcceptNewer, Version, failure);
  if (version != idtOk) return version;
  hd.Bytes = reinterpret_cast<const uint8_t *>(head.constData());
  hd.Gen = &GenerationOf(Version);
  const int size = hd.Gen->RecordSize;
  if (fileSize % size != 0)
    return Fail(
        failure, idtDamaged, fileSize / size * size,
        QStringLiteral("the last record has %1 of %2 bytes").arg(fileSize % size).arg(size));
  if (hd.Bytes[0] != rtHeader)
    return Fail(failure, idtDamaged, 0,
                QStringLiteral("the first record is of type %1, not a header").arg(hd.Bytes[0]));
  if (fileSize < 2 * size)
    return Fail(failure, idtDamaged, fileSize,
                QStringLiteral("the file ends before the chart record"));
  return CheckCounts(hd, fileSize, MaxCells, RowsCut, failure);
}

// The chart record, the next one; false when it is not there.
bool ReadCharts(TRecordReader &in, const THeader &hd, TIdtExtras &x) {
  if (!in.Next() || in.Type() != rtCharts) return false;
  const TGeneration &g = *hd.Gen;
  x.FocusedChart = GetInt(in.Data() + 1);
  if (x.FocusedChart < 0 || x.FocusedChart > g.ChartBlocks) x.FocusedChart = 0;
  for (int k = 1; k <= g.ChartBlocks; ++k)
    x.Charts[k] =
        DecodeChart(in.Data() + 5 + IdtChartBlockSize * (k - 1), g.Number, hd.Cols, hd.Rows);
  return true;
}

// Sets all of the table that the file holds to its default. The names are empty, in
// records as wide as the file's, so that reading them never lays the records out anew.
void SetDefaults(TDataTable &t, int NameWidth) {
  for (int c = 1; c <= t.NrOfColumns(); ++c) {
    t.SetMScaleType(c, stInterval);
    t.ClearNominalIDs(c);
  }
  TTableFill::ColNames(t).Reset(size_t(t.NrOfColumns()), NameWidth);
  TTableFill::RowNames(t).Reset(size_t(t.NrOfRows()), NameWidth);
  t.ChangedNames();
  t.SetRowAttributes(1);
  t.SetAllCellStates(0);
}

// The bulk lists read on threads when the file holds them as the program writes them: they are
// closed, the file is left behind them, and First (the values) is cleared. Otherwise the file is
// read record by record from the chart record on, over the defaults again. False when the
// progress stopped the read.
bool TakeBulkLists(QFile &f, const TGeneration &g, TDataTable &t, const TRecordLists &lists,
                   TRecordList *&first, const TReadProgressEvent &Progress) {
  const int64_t start = 2 * int64_t(g.RecordSize);
  const std::vector<TBulkList> bulk = BulkLists(g, t.NrOfColumns(), t.NrOfRows());
  const TBulkRead read = ReadBulkLists(f.handle(), start, f.size(), g, t, Progress);
  if (read == brOther) SetDefaults(t, g.NameMax);
  if (read != brRead) return read != brAborted;
  for (const auto &l : lists)
    l->Closed = l->Closed || std::any_of(bulk.begin(), bulk.end(),
                                         [&](const TBulkList &b) { return b.Type == l->Type; });
  first = nullptr;
  f.seek(start + BulkRecords(bulk) * g.RecordSize);
  return true;
}

TIdtResult ReadOpenFile(QFile &f, TDataTable &Table, TIdtExtras &Extras, int &Version,
                        bool AcceptNewer, int64_t MaxCells, bool &RowsCut, TReadFailure &failure,
                        const TReadProgressEvent &Progress) {
  const QByteArray head = f.read(HdrSize);
  THeader hd;
  const TIdtResult checked =
      CheckHeader(head, f.size(), AcceptNewer, MaxCells, Version, RowsCut, hd, failure);
  if (checked != idtOk) return checked;
  const TGeneration &g = *hd.Gen;
  const uint8_t *h = hd.Bytes;
  Extras = TIdtExtras{};
  for (int i = 0; i < 128; ++i) {
    Extras.ClassColors[i] = static_cast<TColor>(GetInt(h + HdrColors + 4 * i));
    Extras.ClassSymbols[i] = h[HdrSymbols + i];
  }
  Extras.ShortComment = GetShortString(h + HdrShortComment, 255);
  TTableFill::ResizeUnnamed(Table, hd.Cols, hd.Rows);
  SetDefaults(Table, g.NameMax);
  Table.SetComment(Extras.ShortComment);
  f.seek(0);
  TRecordReader in(f, g.RecordSize, Progress);
  in.Next();
  if (!ReadCharts(in, hd, Extras))
    return Fail(failure, idtDamaged, g.RecordSize,
                QStringLiteral("expected the chart record (type 1), found type %1").arg(in.Type()));
  QByteArray comment;
  const TRecordLists lists = ListsOf(g, hd.CommentLength, Table, comment);
  TRecordList *values = lists.front()->Closed ? nullptr : lists.front().get();
  if (!TakeBulkLists(f, g, Table, lists, values, Progress))
    return Fail(failure, idtAborted, 2 * int64_t(g.RecordSize),
                QStringLiteral("reading was stopped"));
  const TIdtResult read = ReadLists(in, lists, values, failure);
  if (read != idtOk) return read;
  for (const auto &list : lists) list->Finish(Table);
  Extras.Comment = DecodeWin1252(comment);
  if (!Extras.Comment.isEmpty()) Table.SetComment(Extras.Comment);
  return Version > IdtVersion ? idtTooNew : idtOk;
}

}  // namespace

std::unique_ptr<QFile> OpenIdtFile(const QString &FileName, TIdtResult &Result,
                                   TReadFailure &Failure) {
  Result = idtOk;
  if (!QFileInfo(FileName).isFile()) {
    Result = Fail(Failure, idtMissing, -1, QStringLiteral("the file does not exist"));
    return nullptr;
  }
  auto f = std::make_unique<QFile>(FileName);
  if (f->open(QIODevice::ReadOnly)) return f;
  Result = Fail(Failure, idtDamaged, -1, "the file cannot be opened: " + f->errorString());
  return nullptr;
}

TIdtResult ReadOpenIdtFile(QFile &File, TDataTable &Table, TIdtExtras &Extras, int &Version,
                           bool AcceptNewer, int64_t MaxCells, bool &RowsCut, TReadFailure *Failure,
                           const TReadProgressEvent &Progress) {
  TReadFailure scratch;
  TReadFailure &failure = Failure ? *Failure : scratch;
  failure.Clear();
  Version = 0;
  RowsCut = false;
  TIdtResult result = idtOk;
  try {
    File.seek(0);
    result = ReadOpenFile(File, Table, Extras, Version, AcceptNewer, MaxCells, RowsCut, failure,
                          Progress);
  } catch (const EQKTError &e) {
    result = Fail(failure, idtDamaged, -1, e.Message());
  } catch (const std::bad_alloc &) {
    result = Fail(failure, idtDamaged, -1, QStringLiteral("not enough memory"));
  }
  // The names were read into records as wide as the file's, whatever became of the read.
  TTableFill::FitNames(Table);
  return result;
}

TIdtResult ReadIdtFile(const QString &FileName, TDataTable &Table, TIdtExtras &Extras, int &Version,
                       bool AcceptNewer, int64_t MaxCells, bool &RowsCut, TReadFailure *Failure,
                       const TReadProgressEvent &Progress) {
  TReadFailure scratch;
  TReadFailure &failure = Failure ? *Failure : scratch;
  TIdtResult opened = idtOk;
  if (const std::unique_ptr<QFile> f = OpenIdtFile(FileName, opened, failure))
    return ReadOpenIdtFile(*f, Table, Extras, Version, AcceptNewer, MaxCells, RowsCut, &failure,
                           Progress);
  Version = 0;
  RowsCut = false;
  return opened;
}
