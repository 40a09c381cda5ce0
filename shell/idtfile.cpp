// The writer of the newest generation of the native data file and the chart block codec of
// every generation.
#include "shell/idtfile.h"

#include "datatable/datatable.h"
#include "shell/idtfile_internal.h"

#include <QSaveFile>

#include <cmath>
#include <thread>

using namespace IdtLayout;

namespace {

// Writes a data set as fixed-size records and converts chart blocks between bytes and
// TIdtChartBlock. WriteIdtFile puts out the header and chart records, lets WriteBulkLists fill the
// middle through the file handle, then seeks past that part and appends the tail lists with the
// same TRecordWriter. The file takes its final name in Commit, so a return before that leaves the
// old file in place. DecodeChart and EncodeChart share their byte offsets: a field moved in one
// must move in the other.
constexpr int ShortCommentMax = 250;

void PutInt(uint8_t *p, int32_t v) {
  qToLittleEndian<int32_t>(v, p);
}
void PutDouble(uint8_t *p, double v) {
  qToLittleEndian<double>(v, p);
}
// Stores a length byte and then at most max bytes, so a field takes max + 1 bytes and max may not
// exceed 255. The cut is made after encoding. Bytes behind the text are not touched, so the record
// must be zeroed beforehand.
void PutShortString(uint8_t *p, const QString &s, int max) {
  const QByteArray b = EncodeWin1252(s).left(max);
  p[0] = static_cast<uint8_t>(b.size());
  std::memcpy(p + 1, b.constData(), b.size());
}

// Nearest integer, halves to even; NaN and values beyond int give 0.
int RoundReal(double v) {
  // The negated comparison also catches NaN, for which every ordering test is false. The bound
  // lies below the int maximum of 2147483647, which keeps the cast defined.
  if (!(std::fabs(v) < 2e9)) return 0;
  return static_cast<int>(std::nearbyint(v));
}

// The data range a chart of older files implies by its index block.
int DerivedDataRange(const TIdtChartBlock &b, int cols, int rows) {
  // With 100 rows, DispIx 3, 1, 3, 100 is one whole column and gives hrColumn; with 8 columns, 1,
  // 5, 8, 5 is one whole row and gives hrRow.
  if (b.DispIx[1] == b.DispIx[3] && b.DispIx[2] == 1 && b.DispIx[4] == rows) return hrColumn;
  if (b.DispIx[2] == b.DispIx[4] && b.DispIx[1] == 1 && b.DispIx[3] == cols) return hrRow;
  return hrAll;
}

void DecodeHistogram(TIdtChartBlock &b, const uint8_t *p, int gen) {
  const double first = GetDouble(p + 299), second = GetDouble(p + 307);
  // Before generation 5 the second number decides the mode: 10 and 0 give HistNumCh 10, while 1.5
  // and 0.5 give anchor 1.5 and distance 0.5. For generation 5 the caller has already set the
  // mode.
  if (gen < 5) b.HistBinMode = second != 0 ? hbmExact : hbmFixBinNum;
  if (b.HistBinMode == hbmExact) {
    b.HistAnchor = first;
    b.HistDist = second;
  } else if (b.HistBinMode == hbmFixBinNum) {
    b.HistNumCh = RoundReal(first);
  }
}

}  // namespace

TIdtChartBlock IdtLayout::DecodeChart(const uint8_t *p, int gen, int cols, int rows) {
  TIdtChartBlock b;
  b.Used = p[0] == 1;
  if (!b.Used) return b;
  b.Left = GetInt(p + 1);
  b.Top = GetInt(p + 5);
  b.Width = GetInt(p + 9);
  b.Height = GetInt(p + 13);
  b.XLow = GetDouble(p + 17);
  b.YLow = GetDouble(p + 25);
  b.XHigh = GetDouble(p + 33);
  b.YHigh = GetDouble(p + 41);
  for (int i = 1; i <= 8; ++i) b.Colors[i] = static_cast<TColor>(GetInt(p + 49 + 4 * (i - 1)));
  if (gen >= 4) {
    TColor others = 0;
    for (int i = 2; i <= 8; ++i) others |= b.Colors[i];
    // True when colours 2 to 8 have no bit that colour 1 lacks, as when all are 0; the slot then
    // counts as unused. This must come before colour 8 gets its default, which would add bits to
    // an all-zero block.
    if ((others & ~b.Colors[1]) == 0) return TIdtChartBlock{};
  }
  if (b.Colors[8] == 0) b.Colors[8] = IdtButtonFaceColor;
  // Stored one higher than used, so a byte of 0 reads as -1; EncodeChart adds the 1 again.
  b.ModeDisp = p[81] - 1;
  b.ModeIx = p[82];
  b.Ident = p[83];
  b.IdentIx = GetInt(p + 84);
  b.KindOfDisp = p[88];
  for (int i = 1; i <= 4; ++i) b.DispIx[i] = GetInt(p + 89 + 4 * (i - 1));
  b.Caption = GetShortString(p + 105, 50);
  for (int i = 1; i <= 4; ++i) b.IsoHyScale[i] = GetDouble(p + 156 + 8 * (i - 1));
  b.IsoDispMode = p[188];
  b.IsoHResol = GetInt(p + 189);
  b.LogX = p[193] != 0;
  b.DTimeX = p[194] != 0;
  b.LogY = p[195] != 0;
  b.DTimeY = p[196] != 0;
  b.XCaption = GetShortString(p + 197, 50);
  b.YCaption = GetShortString(p + 248, 50);
  b.FreeItems = QByteArray(reinterpret_cast<const char *>(p + 315), IdtFreeItemsSize);
  b.GridVisible = p[1219] != 0;
  b.CrossHair = p[1220] != 0;
  b.LabelMode = p[1221];
  b.FixLabels = gen >= 3;
  if (gen >= 5) {
    b.DataRange = p[1222] <= hrMarkedData ? int(p[1222]) : int(hrAll);
    b.HistBinMode = p[1225] <= hbmExact ? int(p[1225]) : int(hbmFixBinNum);
  } else {
    // Other kinds of display keep the block's default, hrColumn.
    if (b.KindOfDisp >= kdHisto && b.KindOfDisp <= kdNProbPlt)
      b.DataRange = DerivedDataRange(b, cols, rows);
    if (b.Ident == 2) b.Ident = 128;
  }
  // Must follow the mode byte above, since DecodeHistogram relies on HistBinMode for generation 5.
  if (b.KindOfDisp == kdHisto) DecodeHistogram(b, p, gen);
  return b;
}

namespace {

// Needs zeroed bytes at p: an unused chart writes nothing, and the 0 left in p[0] is what
// DecodeChart takes as unused.
void EncodeChart(uint8_t *p, const TIdtChartBlock &b) {
  if (!b.Used) return;
  p[0] = 1;
  PutInt(p + 1, b.Left);
  PutInt(p + 5, b.Top);
  PutInt(p + 9, b.Width);
  PutInt(p + 13, b.Height);
  PutDouble(p + 17, b.XLow);
  PutDouble(p + 25, b.YLow);
  PutDouble(p + 33, b.XHigh);
  PutDouble(p + 41, b.YHigh);
  for (int i = 1; i <= 6; ++i) PutInt(p + 49 + 4 * (i - 1), static_cast<int32_t>(b.Colors[i]));
  // Colour 7 is not written, so its four bytes from offset 73 stay 0.
  PutInt(p + 77, static_cast<int32_t>(b.Colors[8]));
  p[81] = static_cast<uint8_t>(b.ModeDisp + 1);
  p[82] = static_cast<uint8_t>(b.ModeIx);
  p[83] = static_cast<uint8_t>(b.Ident);
  PutInt(p + 84, b.IdentIx);
  p[88] = static_cast<uint8_t>(b.KindOfDisp);
  for (int i = 1; i <= 4; ++i) PutInt(p + 89 + 4 * (i - 1), b.DispIx[i]);
  PutShortString(p + 105, b.Caption, 50);
  for (int i = 1; i <= 4; ++i) PutDouble(p + 156 + 8 * (i - 1), b.IsoHyScale[i]);
  p[188] = static_cast<uint8_t>(b.IsoDispMode);
  PutInt(p + 189, b.IsoHResol);
  p[193] = b.LogX;
  p[194] = b.DTimeX;
  p[195] = b.LogY;
  p[196] = b.DTimeY;
  PutShortString(p + 197, b.XCaption, 50);
  PutShortString(p + 248, b.YCaption, 50);
  if (b.HistBinMode == hbmFixBinNum) {
    PutDouble(p + 299, b.HistNumCh);
  } else if (b.HistBinMode == hbmExact) {
    PutDouble(p + 299, b.HistAnchor);
    PutDouble(p + 307, b.HistDist);
  }
  // The area is 904 bytes and ends right before offset 1219. Any other size, such as the empty
  // array of a window that never came from a file, leaves it zero and keeps memcpy within the
  // array.
  if (b.FreeItems.size() == IdtFreeItemsSize)
    std::memcpy(p + 315, b.FreeItems.constData(), IdtFreeItemsSize);
  p[1219] = b.GridVisible;
  p[1220] = b.CrossHair;
  p[1221] = static_cast<uint8_t>(b.LabelMode);
  p[1222] = p[1223] = p[1224] = static_cast<uint8_t>(b.DataRange);
  p[1225] = static_cast<uint8_t>(b.HistBinMode);
}

}  // namespace

// A single flag tracks whether the scan is inside a tag: "a<b>c" gives "ac", and a ">" outside a
// tag is kept.
QString StripHtmlTags(const QString &Text) {
  QString out;
  out.reserve(Text.size());
  bool inTag = false;
  for (const QChar c : Text) {
    if (inTag)
      inTag = c != u'>';
    else if (c == u'<')
      inTag = true;
    else
      out.append(c);
  }
  return out;
}

namespace {

// Sequential record output of the newest generation.
class TRecordWriter {
 public:
  explicit TRecordWriter(QIODevice &out) : FOut(out), FBuf(IdtRecordSize, '\0') {}
  // There is one buffer for all records, so a record must be flushed before the next Start clears
  // it.
  uint8_t *Start(uint8_t type) {
    FBuf.fill('\0');
    Data()[0] = type;
    return Data();
  }
  uint8_t *Data() { return reinterpret_cast<uint8_t *>(FBuf.data()); }
  // One short or failed write makes FOk false for good and suppresses later writes, so callers can
  // test Ok() once after many records.
  void Flush() { FOk = FOk && FOut.write(FBuf) == IdtRecordSize; }
  bool Ok() const { return FOk; }
  // Count items of Per per record; Pad fills the unused rest of the last record.
  template <typename F, typename P>
  void List(uint8_t type, int64_t count, int per, F &&item, P &&pad) {
    // 25 items at 10 per record give three records, and pad is called for places 5 to 9 of the
    // last. A count of 0 writes no record.
    for (int64_t done = 0; done < count && FOk; done += per) {
      uint8_t *p = Start(type) + 1;
      const int n = static_cast<int>(std::min<int64_t>(per, count - done));
      for (int i = 0; i < n; ++i) item(done + i, p, i);
      for (int i = n; i < per; ++i) pad(p, i);
      Flush();
    }
  }

 private:
  QIODevice &FOut;
  QByteArray FBuf;
  bool FOk = true;
};

void WriteHeader(TRecordWriter &w, const TDataTable &t, const TIdtExtras &x) {
  uint8_t *h = w.Start(rtHeader);
  PutInt(h + HdrRows, t.NrOfRows());
  PutInt(h + HdrCols, t.NrOfColumns());
  for (int i = 0; i < 128; ++i) {
    PutInt(h + HdrColors + 4 * i, static_cast<int32_t>(x.ClassColors[i]));
    h[HdrSymbols + i] = x.ClassSymbols[i];
  }
  qToLittleEndian<uint16_t>(IdtVersion, h + HdrVersion);
  // Tags are stripped from the first 1000 characters only, which bounds the work for a long
  // comment; a tag cut off there drops the rest.
  PutShortString(h + HdrShortComment, StripHtmlTags(x.Comment.left(1000)).left(ShortCommentMax),
                 255);
  PutShortString(h + HdrSignature, IdtSignature, 16);
  PutInt(h + HdrCommentLength, static_cast<int32_t>(x.Comment.size()));
  w.Flush();
  uint8_t *c = w.Start(rtCharts);
  PutInt(c + 1, x.FocusedChart);
  // Block k starts 5 + 1284 * (k - 1) bytes into the record, after the type byte and the focused
  // chart; block 9 ends at 11561, within the 11801 bytes.
  for (int k = 1; k <= IdtChartSlots; ++k)
    EncodeChart(c + 5 + IdtChartBlockSize * (k - 1), x.Charts[k]);
  w.Flush();
}

// The lists after the bulk ones.
void WriteTail(TRecordWriter &w, const TDataTable &t, const TIdtExtras &x) {
  const int cols = t.NrOfColumns();
  auto none = [](uint8_t *, int) {};
  w.List(
      rtScales, cols, IdtRecordSize - 1,
      [&](int64_t k, uint8_t *p, int i) { p[i] = t.MScaleType(int(k) + 1); },
      [](uint8_t *p, int i) { p[i] = stInterval; });
  TIntArray nominalCols;
  for (int c = 1; c <= cols; ++c)
    if (t.IsCategorial(c)) nominalCols.push_back(c);
  w.List(
      rtNominal, int64_t(nominalCols.size()) * NrOfNominalSlots, NominalPerRecord,
      [&](int64_t k, uint8_t *p, int i) {
        uint8_t *e = p + NominalEntrySize * i;
        // All slots of one column come before those of the next: the quotient picks the column,
        // the remainder the value, counted from 0.
        const int col = nominalCols[k / NrOfNominalSlots], value = int(k % NrOfNominalSlots);
        PutInt(e, col);
        PutInt(e + 4, value);
        PutShortString(e + 8, t.NominalID(col, value), NominalIDLength);
      },
      none);
  const QByteArray comment = EncodeWin1252(x.Comment);
  w.List(
      rtComment, comment.size(), IdtRecordSize - 1,
      [&](int64_t k, uint8_t *p, int i) { p[i] = uint8_t(comment[qsizetype(k)]); },
      [](uint8_t *p, int i) { p[i] = ' '; });
}

// Syncs the written file and gives it its name, running WhileSyncing meanwhile.
bool Commit(QSaveFile &f, const std::function<void()> &WhileSyncing) {
  if (!WhileSyncing) return f.commit();
  bool committed = false;
  std::thread commit([&] { committed = f.commit(); });
  try {
    WhileSyncing();
  } catch (...) {
    // The thread uses f and committed by reference, and destroying a thread that is not joined
    // ends the program, so it is joined before the exception goes on.
    commit.join();
    throw;
  }
  commit.join();
  return committed;
}

}  // namespace

bool WriteIdtFile(const QString &FileName, const TDataTable &Table, const TIdtExtras &Extras,
                  QString &Error, const std::function<void()> &WhileSyncing) {
  QSaveFile f(FileName);
  if (!f.open(QIODevice::WriteOnly)) {
    Error = f.errorString();
    return false;
  }
  TRecordWriter w(f);
  WriteHeader(w, Table, Extras);
  // The header and chart records come first, so the bulk lists start at byte 23602.
  const int64_t bulkStart = 2 * int64_t(IdtRecordSize);
  const int64_t bulkEnd =
      bulkStart +
      BulkRecords(BulkLists(GenerationOf(IdtVersion), Table.NrOfColumns(), Table.NrOfRows())) *
          IdtRecordSize;
  QString error;
  // The flush empties the device's buffer before WriteBulkLists writes through the descriptor. Its
  // pwrite calls do not move the file position, hence the seek before the tail.
  if (!w.Ok() || !f.flush() || !WriteBulkLists(f.handle(), bulkStart, Table, error) ||
      !f.seek(bulkEnd)) {
    Error = error.isEmpty() ? f.errorString() : error;
    return false;
  }
  WriteTail(w, Table, Extras);
  // Ok() is tested first, so a file with a failed tail record is not committed.
  if (w.Ok() && Commit(f, WhileSyncing)) return true;
  Error = f.errorString();
  return false;
}
