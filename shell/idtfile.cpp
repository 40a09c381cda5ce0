// Reader of every generation and writer of the newest generation of the native data file.
#include "shell/idtfile.h"

#include "datatable/datatable.h"
#include "foundation/codepage1252.h"
#include "matrix/matrix.h"

#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QtEndian>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>

namespace {

// Layout facts that differ between generations.
struct TGeneration {
  int Number;
  int RecordSize;
  int ChartBlocks;
  int ValuesPerRecord;
  int ClassesPerRecord;
  bool CellStates;
  int NameMax;
  int NamesPerRecord;
  bool Extras;  // scales, nominal identifiers, comment
};

constexpr TGeneration Generations[] = {
    {1, IdtRecordSizeGen1, 6, 483, 2900, false, 20, 260, false},
    {2, IdtRecordSize, 9, 483, 2900, false, 20, 260, false},
    {3, IdtRecordSize, 9, 1475, 11800, true, 20, 560, false},
    {4, IdtRecordSize, 9, 1475, 11800, true, 50, 230, true},
    {5, IdtRecordSize, 9, 1475, 11800, true, 50, 230, true},
};

const TGeneration &GenerationOf(int version) {
  if (version <= 2312) return Generations[0];
  if (version <= 2591) return Generations[1];
  if (version <= 2599) return Generations[2];
  if (version <= 3492) return Generations[3];
  return Generations[4];
}

enum TRecType : uint8_t {
  rtHeader = 0,
  rtCharts = 1,
  rtValues = 2,
  rtClasses = 3,
  rtColNames = 4,
  rtRowNames = 5,
  rtStates = 8,
  rtScales = 9,
  rtNominal = 10,
  rtComment = 11
};

constexpr int HdrRows = 1, HdrCols = 5, HdrColors = 9, HdrVersion = 521, HdrShortComment = 523,
              HdrSymbols = 779, HdrSignature = 907, HdrCommentLength = 924;
constexpr int NominalEntrySize = 19, NominalPerRecord = 620;
constexpr int ShortCommentMax = 250;

int32_t GetInt(const uint8_t *p) {
  return qFromLittleEndian<int32_t>(p);
}
double GetDouble(const uint8_t *p) {
  return qFromLittleEndian<double>(p);
}
QString GetShortString(const uint8_t *p, int max) {
  const int len = std::min<int>(p[0], max);
  return DecodeWin1252(QByteArrayView(p + 1, len));
}
void PutInt(uint8_t *p, int32_t v) {
  qToLittleEndian<int32_t>(v, p);
}
void PutDouble(uint8_t *p, double v) {
  qToLittleEndian<double>(v, p);
}
void PutShortString(uint8_t *p, const QString &s, int max) {
  const QByteArray b = EncodeWin1252(s).left(max);
  p[0] = static_cast<uint8_t>(b.size());
  std::memcpy(p + 1, b.constData(), b.size());
}

// Nearest integer, halves to even; NaN and values beyond int give 0.
int RoundReal(double v) {
  if (!(std::fabs(v) < 2e9)) return 0;
  return static_cast<int>(std::nearbyint(v));
}

// Sequential record input; a partial record marks the file damaged.
class TRecordReader {
 public:
  TRecordReader(QFile &f, int size) : FFile(f), FSize(size), FBuf(size, '\0') {}
  bool Next() {
    const qint64 got = FFile.read(FBuf.data(), FSize);
    if (got == FSize) return true;
    if (got != 0) FDamaged = true;
    FBuf.fill('\0');
    return false;
  }
  bool SkipTo(uint8_t type) {
    while (Next())
      if (Type() == type) return true;
    return false;
  }
  uint8_t Type() const { return Data()[0]; }
  const uint8_t *Data() const { return reinterpret_cast<const uint8_t *>(FBuf.constData()); }
  bool Damaged() const { return FDamaged; }

 private:
  QFile &FFile;
  int FSize;
  QByteArray FBuf;
  bool FDamaged = false;
};

// Fills Count items of Per per record from consecutive records of one type; the first record
// is the current one. False when a record is missing.
template <typename F>
bool ReadList(TRecordReader &in, uint8_t type, int64_t count, int per, F &&item) {
  int64_t done = 0;
  while (done < count) {
    if (done > 0 && (!in.Next() || in.Type() != type)) return false;
    const int64_t n = std::min<int64_t>(per, count - done);
    for (int64_t i = 0; i < n; ++i) item(done + i, in.Data() + 1, static_cast<int>(i));
    done += n;
  }
  return true;
}

// The data range a chart of older files implies by its index block.
int DerivedDataRange(const TIdtChartBlock &b, int cols, int rows) {
  if (b.DispIx[1] == b.DispIx[3] && b.DispIx[2] == 1 && b.DispIx[4] == rows) return hrColumn;
  if (b.DispIx[2] == b.DispIx[4] && b.DispIx[1] == 1 && b.DispIx[3] == cols) return hrRow;
  return hrAll;
}

void DecodeHistogram(TIdtChartBlock &b, const uint8_t *p, int gen) {
  const double first = GetDouble(p + 299), second = GetDouble(p + 307);
  if (gen < 5) b.HistBinMode = second != 0 ? hbmExact : hbmFixBinNum;
  if (b.HistBinMode == hbmExact) {
    b.HistAnchor = first;
    b.HistDist = second;
  } else if (b.HistBinMode == hbmFixBinNum) {
    b.HistNumCh = RoundReal(first);
  }
}

TIdtChartBlock DecodeChart(const uint8_t *p, int gen, int cols, int rows) {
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
    if ((others & ~b.Colors[1]) == 0) return TIdtChartBlock{};
  }
  if (b.Colors[8] == 0) b.Colors[8] = IdtButtonFaceColor;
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
    if (b.KindOfDisp >= kdHisto && b.KindOfDisp <= kdNProbPlt)
      b.DataRange = DerivedDataRange(b, cols, rows);
    if (b.Ident == 2) b.Ident = 128;
  }
  if (b.KindOfDisp == kdHisto) DecodeHistogram(b, p, gen);
  return b;
}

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
  if (b.FreeItems.size() == IdtFreeItemsSize)
    std::memcpy(p + 315, b.FreeItems.constData(), IdtFreeItemsSize);
  p[1219] = b.GridVisible;
  p[1220] = b.CrossHair;
  p[1221] = static_cast<uint8_t>(b.LabelMode);
  p[1222] = p[1223] = p[1224] = static_cast<uint8_t>(b.DataRange);
  p[1225] = static_cast<uint8_t>(b.HistBinMode);
}

// Reads the records after the header and the chart record; false when the file is damaged.
bool ReadBody(TRecordReader &in, const TGeneration &g, int commentLength, TDataTable &t,
              TIdtExtras &x) {
  const int cols = t.NrOfColumns(), rows = t.NrOfRows();
  const int64_t cells = int64_t(cols) * rows;
  TMatrix &m = *t.NumericData();
  if (cells > 0) {
    if (!in.Next() || in.Type() != rtValues) return false;
    const bool ok =
        ReadList(in, rtValues, cells, g.ValuesPerRecord, [&](int64_t k, const uint8_t *p, int i) {
          m.Mat[k % cols][k / cols] = GetDouble(p + 8 * i);
        });
    if (!ok) return false;
  }
  t.SetRowAttributes(1);
  if (rows > 0 && in.SkipTo(rtClasses))
    ReadList(in, rtClasses, rows, g.ClassesPerRecord,
             [&](int64_t k, const uint8_t *p, int i) { t.SetRowAttrib(int(k) + 1, p[i]); });
  t.SetAllCellStates(0);
  if (g.CellStates && cells > 0 && in.SkipTo(rtStates))
    ReadList(in, rtStates, cells, IdtRecordSize - 1, [&](int64_t k, const uint8_t *p, int i) {
      t.SetCellState(int(k % cols) + 1, int(k / cols) + 1, p[i]);
    });
  const int nameSize = g.NameMax + 1;
  auto readNames = [&](uint8_t type, int count, auto set) {
    if (count > 0 && in.SkipTo(type))
      ReadList(in, type, count, g.NamesPerRecord, [&](int64_t k, const uint8_t *p, int i) {
        set(int(k) + 1, GetShortString(p + nameSize * i, g.NameMax));
      });
  };
  readNames(rtColNames, cols, [&](int c, const QString &s) { t.SetColName(c, s); });
  readNames(rtRowNames, rows, [&](int r, const QString &s) { t.SetRowName(r, s); });
  if (g.Extras) {
    if (cols > 0 && in.SkipTo(rtScales))
      ReadList(in, rtScales, cols, IdtRecordSize - 1, [&](int64_t k, const uint8_t *p, int i) {
        const uint8_t s = p[i];
        t.SetMScaleType(int(k) + 1, s >= stNominal && s <= stRatio ? TMScaleType(s) : stInterval);
      });
    if (in.SkipTo(rtNominal)) {
      bool more = true;
      for (int i = 0; more; ++i) {
        if (i == NominalPerRecord) {
          if (!in.Next() || in.Type() != rtNominal) break;
          i = 0;
        }
        const uint8_t *e = in.Data() + 1 + NominalEntrySize * i;
        const int col = GetInt(e), value = GetInt(e + 4);
        more = col != 0;
        if (more && col >= 1 && col <= cols && value >= 0 && value <= MaxNominalOrdinal)
          t.SetNominalID(col, value, GetShortString(e + 8, NominalIDLength));
      }
    }
    if (commentLength > 0 && in.SkipTo(rtComment)) {
      QByteArray text;
      ReadList(in, rtComment, commentLength, IdtRecordSize - 1,
               [&](int64_t, const uint8_t *p, int i) { text.append(char(p[i])); });
      x.Comment = DecodeWin1252(text);
      if (!x.Comment.isEmpty()) t.SetComment(x.Comment);
    }
  }
  return !in.Damaged();
}

}  // namespace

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

int ReadIdtFile(const QString &FileName, TDataTable &Table, TIdtExtras &Extras, int &Version,
                bool AcceptNewer, int64_t MaxCells, bool &RowsCut) {
  Version = 0;
  RowsCut = false;
  QFile f(FileName);
  if (!QFileInfo(FileName).isFile()) return idtMissing;
  if (!f.open(QIODevice::ReadOnly)) return idtDamaged;
  QByteArray head = f.read(HdrCommentLength + 4);
  if (head.size() < HdrCommentLength + 4) return idtDamaged;
  const auto *h = reinterpret_cast<const uint8_t *>(head.constData());
  Version = qFromLittleEndian<uint16_t>(h + HdrVersion);
  int result = idtOk;
  if (Version > IdtVersion) {
    if (!AcceptNewer) return idtTooNew;
    result = idtTooNew;
  }
  if (Version < IdtMinVersion) return idtTooOld;
  const TGeneration &g = GenerationOf(Version);
  if (h[0] != rtHeader || GetShortString(h + HdrSignature, 16) != IdtSignature)
    return idtBadSignature;
  const int cols = GetInt(h + HdrCols);
  int rows = GetInt(h + HdrRows);
  if (cols < 0 || rows < 0) return idtDamaged;
  if (cols > 0 && int64_t(rows) * cols > MaxCells) {
    rows = static_cast<int>(std::max<int64_t>(1, MaxCells / cols));
    RowsCut = true;
  }
  const int64_t records = f.size() / g.RecordSize;
  const int64_t valueRecords = (int64_t(rows) * cols + g.ValuesPerRecord - 1) / g.ValuesPerRecord;
  if (valueRecords + 2 > records) return idtDamaged;

  Extras = TIdtExtras{};
  for (int i = 0; i < 128; ++i) {
    Extras.ClassColors[i] = static_cast<TColor>(GetInt(h + HdrColors + 4 * i));
    Extras.ClassSymbols[i] = h[HdrSymbols + i];
  }
  Extras.ShortComment = GetShortString(h + HdrShortComment, 255);
  try {
    Table.Resize(cols, rows);
  } catch (const EQKTError &) {
    return idtDamaged;
  }
  for (int c = 1; c <= cols; ++c) {
    Table.SetMScaleType(c, stInterval);
    Table.ClearNominalIDs(c);
  }
  Table.SetComment(Extras.ShortComment);
  f.seek(0);
  TRecordReader in(f, g.RecordSize);
  if (!in.Next() || !in.Next() || in.Type() != rtCharts) return idtDamaged;
  Extras.FocusedChart = GetInt(in.Data() + 1);
  if (Extras.FocusedChart < 0 || Extras.FocusedChart > g.ChartBlocks) Extras.FocusedChart = 0;
  for (int k = 1; k <= g.ChartBlocks; ++k)
    Extras.Charts[k] =
        DecodeChart(in.Data() + 5 + IdtChartBlockSize * (k - 1), g.Number, cols, rows);
  const int commentLength = g.Extras ? GetInt(h + HdrCommentLength) : 0;
  if (commentLength < 0 || commentLength > f.size()) return idtDamaged;
  if (!ReadBody(in, g, commentLength, Table, Extras)) return idtDamaged;
  return result;
}

namespace {

// Sequential record output of the newest generation.
class TRecordWriter {
 public:
  explicit TRecordWriter(QIODevice &out) : FOut(out), FBuf(IdtRecordSize, '\0') {}
  uint8_t *Start(uint8_t type) {
    FBuf.fill('\0');
    Data()[0] = type;
    return Data();
  }
  uint8_t *Data() { return reinterpret_cast<uint8_t *>(FBuf.data()); }
  void Flush() { FOk = FOk && FOut.write(FBuf) == IdtRecordSize; }
  bool Ok() const { return FOk; }
  // Count items of Per per record; Pad fills the unused rest of the last record.
  template <typename F, typename P>
  void List(uint8_t type, int64_t count, int per, F &&item, P &&pad) {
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
  PutShortString(h + HdrShortComment, StripHtmlTags(x.Comment.left(1000)).left(ShortCommentMax),
                 255);
  PutShortString(h + HdrSignature, IdtSignature, 16);
  PutInt(h + HdrCommentLength, static_cast<int32_t>(x.Comment.size()));
  w.Flush();
  uint8_t *c = w.Start(rtCharts);
  PutInt(c + 1, x.FocusedChart);
  for (int k = 1; k <= IdtChartSlots; ++k)
    EncodeChart(c + 5 + IdtChartBlockSize * (k - 1), x.Charts[k]);
  w.Flush();
}

void WriteBody(TRecordWriter &w, const TDataTable &t, const TIdtExtras &x) {
  const int cols = t.NrOfColumns(), rows = t.NrOfRows();
  const int64_t cells = int64_t(cols) * rows;
  const TMatrix &m = *t.NumericData();
  auto none = [](uint8_t *, int) {};
  w.List(
      rtValues, cells, 1475,
      [&](int64_t k, uint8_t *p, int i) { PutDouble(p + 8 * i, m.Mat[k % cols][k / cols]); }, none);
  w.List(
      rtClasses, rows, IdtRecordSize - 1,
      [&](int64_t k, uint8_t *p, int i) { p[i] = uint8_t(t.RowAttrib(int(k) + 1)); }, none);
  w.List(
      rtStates, cells, IdtRecordSize - 1,
      [&](int64_t k, uint8_t *p, int i) {
        p[i] = t.CellState(int(k % cols) + 1, int(k / cols) + 1);
      },
      none);
  w.List(
      rtColNames, cols, 230,
      [&](int64_t k, uint8_t *p, int i) { PutShortString(p + 51 * i, t.ColName(int(k) + 1), 50); },
      none);
  w.List(
      rtRowNames, rows, 230,
      [&](int64_t k, uint8_t *p, int i) { PutShortString(p + 51 * i, t.RowName(int(k) + 1), 50); },
      none);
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

}  // namespace

bool WriteIdtFile(const QString &FileName, const TDataTable &Table, const TIdtExtras &Extras,
                  QString &Error) {
  QSaveFile f(FileName);
  if (!f.open(QIODevice::WriteOnly)) {
    Error = f.errorString();
    return false;
  }
  TRecordWriter w(f);
  WriteHeader(w, Table, Extras);
  WriteBody(w, Table, Extras);
  if (!w.Ok() || !f.commit()) {
    Error = f.errorString();
    return false;
  }
  return true;
}
