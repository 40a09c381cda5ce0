// Formula results of .xls workbooks from the BIFF8 records of the compound document.
#include "dataedit/xlsformulas.h"

#include "dataedit/workbook.h"

#include <QByteArray>
#include <QFile>
#include <QHash>

#include <cstring>

namespace {

// Reads formula results, booleans and error values straight from the records of an .xls file.
// TCompoundFile loads the sector tables and rebuilds the workbook stream from its chain; TRecords
// then walks that stream record by record. ReadXlsRecords makes a first pass for the date system,
// formats and sheet positions, since the cells of the second pass depend on them. Reads are
// checked against the buffer's size, and results reach the caller only at the end.
constexpr uint32_t EndOfChain = 0xFFFFFFFE;
constexpr qint64 MaxXlsBytes = qint64(1) << 31;

// Little-endian: the bytes 09 08 give 0x0809. The casts to uint8_t keep a signed char from
// spreading its sign over the high byte. The caller must make sure that at + 1 lies inside b.
uint16_t U16(const QByteArray &b, qsizetype at) {
  return uint16_t(uint8_t(b[at]) | uint8_t(b[at + 1]) << 8);
}
uint32_t U32(const QByteArray &b, qsizetype at) {
  return uint32_t(U16(b, at)) | uint32_t(U16(b, at + 2)) << 16;
}

// The compound document: its FAT, its mini FAT and mini stream, and streams read by name.
class TCompoundFile {
 public:
  // Must succeed before Stream is called. The order is fixed: the FAT comes first, because the
  // directory, the mini FAT and the mini stream are all followed through it. The size test covers
  // the header reads, whose last entry ends at 0x4C + 4 * 109 = 512.
  bool Open(QByteArray Bytes, QString &Reason) {
    F = std::move(Bytes);
    if (F.size() < 512 || !F.startsWith(QByteArray("\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1", 8)))
      return Fail(Reason, QStringLiteral("no compound document"));
    const int shift = U16(F, 0x1E), miniShift = U16(F, 0x20);
    // The mini shift must be 6, since MiniChain works with fixed pieces of 64 bytes.
    if ((shift != 9 && shift != 12) || miniShift != 6)
      return Fail(Reason, QStringLiteral("a sector size the format does not know"));
    FSector = qsizetype(1) << shift;
    // Rounded up, so a cut last sector is counted, but SectorInFile still refuses to read it.
    FSectors = (F.size() - 512 + FSector - 1) / FSector;
    FCutoff = U32(F, 0x38);
    // The FAT's sectors: 109 in the header, then the DIFAT chain.
    std::vector<uint32_t> fatSectors;
    for (int i = 0; i < 109; ++i) fatSectors.push_back(U32(F, 0x4C + 4 * i));
    uint32_t difat = U32(F, 0x44);
    // The hop limit ends a chain that runs in a circle.
    for (qsizetype hops = 0; difat < EndOfChain && hops <= FSectors; ++hops) {
      if (!SectorInFile(difat))
        return Fail(Reason, QStringLiteral("a DIFAT sector outside the file"));
      const qsizetype at = Offset(difat);
      // The last entry of the sector is the number of the next DIFAT sector: 512 bytes hold 127
      // FAT sector numbers and that link.
      for (qsizetype i = 0; i + 1 < FSector / 4; ++i) fatSectors.push_back(U32(F, at + 4 * i));
      difat = U32(F, at + FSector - 4);
    }
    for (uint32_t s : fatSectors) {
      if (s >= EndOfChain - 1) continue;  // free (0xFFFFFFFF) or end entries
      if (!SectorInFile(s)) return Fail(Reason, QStringLiteral("a FAT sector outside the file"));
      const qsizetype at = Offset(s);
      // Entries beyond the file's own sectors are dropped, which bounds the table by the file's
      // size.
      for (qsizetype i = 0; i < FSector / 4 && qsizetype(FFat.size()) < FSectors; ++i)
        FFat.push_back(U32(F, at + 4 * i));
    }
    // Fail keeps an earlier reason, so a broken chain is reported as such, and "no directory"
    // appears when the chain is whole but shorter than one entry of 128 bytes.
    if (!Chain(U32(F, 0x30), FDir, Reason) || FDir.size() < 128)
      return Fail(Reason, QStringLiteral("no directory"));
    QByteArray miniFat;
    if (U32(F, 0x3C) < EndOfChain && !Chain(U32(F, 0x3C), miniFat, Reason)) return false;
    for (qsizetype i = 0; i + 4 <= miniFat.size(); i += 4) FMiniFat.push_back(U32(miniFat, i));
    if (!Chain(U32(FDir, 0x74), FMini, Reason)) return false;  // the root entry's mini stream
    return true;
  }

  // The stream of the directory entry named Name (any case); false when there is none.
  bool Stream(const QString &Name, QByteArray &Out, QString &Reason) {
    for (qsizetype e = 0; e + 128 <= FDir.size(); e += 128) {
      if (uint8_t(FDir[e + 0x42]) != 2) continue;
      // The stored length is in bytes and includes the closing null: 18 gives the 8 characters of
      // "Workbook". The cap of 64 keeps the name inside its field.
      const int len = std::min<int>(U16(FDir, e + 0x40), 64) / 2 - 1;
      if (len <= 0) continue;
      QString name(len, Qt::Uninitialized);
      for (int i = 0; i < len; ++i) name[i] = QChar(U16(FDir, e + 2 * i));
      if (name.compare(Name, Qt::CaseInsensitive) != 0) continue;
      const uint32_t start = U32(FDir, e + 0x74);
      const qint64 size = U32(FDir, e + 0x78);
      // Streams below the cutoff lie in the mini stream and use its own chain table.
      if (size < FCutoff ? !MiniChain(start, Out, Reason) : !Chain(start, Out, Reason))
        return false;
      if (Out.size() < size)
        return Fail(Reason, QStringLiteral("the stream is shorter than it claims"));
      // Chains deliver whole sectors, so the filling after the stream's end is cut off.
      Out.truncate(qsizetype(size));
      return true;
    }
    return false;
  }

 private:
  static bool Fail(QString &Reason, const QString &Why) {
    // The first reason stays, as the one nearest the cause; Reason therefore has to be empty when
    // reading starts.
    if (Reason.isEmpty()) Reason = Why;
    return false;
  }
  bool SectorInFile(uint32_t s) const {
    return qsizetype(s) < FSectors && Offset(s) + FSector <= F.size();
  }
  qsizetype Offset(uint32_t s) const { return 512 + qsizetype(s) * FSector; }

  // Joins the sectors from Start on. A Start of EndOfChain gives an empty result and true; a free
  // entry, a number outside the file or a circle gives false.
  bool Chain(uint32_t Start, QByteArray &Out, QString &Reason) {
    Out.clear();
    for (qsizetype hops = 0; Start != EndOfChain; ++hops) {
      if (hops > FSectors || !SectorInFile(Start) || Start >= FFat.size())
        return Fail(Reason, QStringLiteral("a broken sector chain"));
      Out.append(F.constData() + Offset(Start), FSector);
      Start = FFat[Start];
    }
    return true;
  }

  bool MiniChain(uint32_t Start, QByteArray &Out, QString &Reason) {
    Out.clear();
    for (qsizetype hops = 0; Start != EndOfChain; ++hops) {
      // Mini sector 5 starts at byte 320 of the mini stream.
      const qsizetype at = qsizetype(Start) * 64;
      if (hops > qsizetype(FMiniFat.size()) || Start >= FMiniFat.size() || at + 64 > FMini.size())
        return Fail(Reason, QStringLiteral("a broken mini sector chain"));
      Out.append(FMini.constData() + at, 64);
      Start = FMiniFat[Start];
    }
    return true;
  }

  QByteArray F, FDir, FMini;
  std::vector<uint32_t> FFat, FMiniFat;
  qsizetype FSector = 512, FSectors = 0;
  qint64 FCutoff = 4096;
};

// A BIFF8 string at At within Rec (a 16-bit count when Wide, else 8-bit), the flags byte after the
// count; the characters that lie inside the record.
QString BiffString(const QByteArray &Rec, qsizetype At, bool WideCount) {
  if (At + (WideCount ? 3 : 2) > Rec.size()) return {};
  const int cch = WideCount ? U16(Rec, At) : uint8_t(Rec[At]);
  At += WideCount ? 2 : 1;
  const uint8_t flags = uint8_t(Rec[At++]);
  // These flags announce extra header fields before the characters, which must be stepped over to
  // reach the text.
  if (flags & 0x08) At += 2;
  if (flags & 0x04) At += 4;
  QString s;
  for (int i = 0; i < cch; ++i) {
    if (flags & 0x01) {
      if (At + 2 > Rec.size()) break;
      s += QChar(U16(Rec, At));
      At += 2;
    } else {
      if (At + 1 > Rec.size()) break;
      // One byte per character stands for U+0000 to U+00FF.
      s += QChar(uint8_t(Rec[At++]));
    }
  }
  return s;
}

QString ErrorText(uint8_t code) {
  switch (code) {
    case 0x00:
      return QStringLiteral("#NULL!");
    case 0x07:
      return QStringLiteral("#DIV/0!");
    case 0x0F:
      return QStringLiteral("#VALUE!");
    case 0x17:
      return QStringLiteral("#REF!");
    case 0x1D:
      return QStringLiteral("#NAME?");
    case 0x24:
      return QStringLiteral("#NUM!");
    default:
      // Codes not listed above are shown as #N/A too.
      return QStringLiteral("#N/A");
  }
}

// Records of a BIFF stream from a position: type, data.
class TRecords {
 public:
  // Keeps a reference to S, which must outlive this object. A position past the end is harmless:
  // Next then gives false.
  TRecords(const QByteArray &S, qsizetype At) : FS(S), FAt(At) {}
  bool Next(uint16_t &Type, QByteArray &Data) {
    if (FAt < 0 || FAt + 4 > FS.size()) return false;
    Type = U16(FS, FAt);
    const qsizetype len = U16(FS, FAt + 2);
    // A record that claims more bytes than are left ends the walk like the end of the stream.
    if (FAt + 4 + len > FS.size()) return false;
    Data = FS.mid(FAt + 4, len);
    FAt += 4 + len;
    return true;
  }

 private:
  const QByteArray &FS;
  qsizetype FAt;
};

}  // namespace

bool ReadXlsRecords(const QString &FName, int MaxSheets, TXlsRecordsRead &Out, QString &Reason) {
  QFile f(FName);
  if (!f.open(QIODevice::ReadOnly) || f.size() > MaxXlsBytes) {
    Reason = QStringLiteral("the file cannot be read");
    return false;
  }
  TCompoundFile doc;
  QByteArray stream;
  if (!doc.Open(f.readAll(), Reason)) return false;
  // Tries the second name whenever the first gives no stream.
  if (!doc.Stream(QStringLiteral("Workbook"), stream, Reason) &&
      !doc.Stream(QStringLiteral("Book"), stream, Reason)) {
    if (Reason.isEmpty()) Reason = QStringLiteral("the file holds no workbook");
    return false;
  }
  TRecords globals(stream, 0);
  uint16_t type = 0;
  QByteArray rec;
  if (!globals.Next(type, rec) || (type & 0xFF) != 0x09 || rec.size() < 2) {
    Reason = QStringLiteral("the workbook stream does not begin with its BOF record");
    return false;
  }
  const bool biff8 = type == 0x0809 && U16(rec, 0) == 0x0600;
  bool date1904 = false;
  QHash<int, QString> formats;
  std::vector<int> xfFormat;
  std::vector<qsizetype> sheets;
  while (globals.Next(type, rec) && type != 0x000A) {
    if (type == 0x0022 && rec.size() >= 2) date1904 = U16(rec, 0) == 1;
    if (type == 0x041E && rec.size() >= 2) formats.insert(U16(rec, 0), BiffString(rec, 2, true));
    // Cells refer to these entries by position, so the order of the records must be kept.
    if (type == 0x00E0 && rec.size() >= 4) xfFormat.push_back(U16(rec, 2));
    if (type == 0x0085 && rec.size() >= 6 && uint8_t(rec[5]) == 0) sheets.push_back(U32(rec, 0));
  }
  TXlsRecordsRead read;
  for (qsizetype start : sheets) {
    // Sheets beyond MaxSheets, and those of older formats, get no entry in Formulas, but their
    // declared size still counts.
    const bool keep = biff8 && int(read.Formulas.size()) < MaxSheets;
    if (keep) read.Formulas.emplace_back();
    TRecords records(stream, start);
    bool pendingString = false;
    while (records.Next(type, rec) && type != 0x000A) {
      // The products are taken in 64 bits: 65536 rows by 256 columns already give 16777216 cells
      // for one sheet.
      if (type == 0x0200 && rec.size() >= 14 && biff8)
        read.DeclaredCells += int64_t(U32(rec, 4)) * U16(rec, 10);
      else if (type == 0x0200 && rec.size() >= 8 && !biff8)
        read.DeclaredCells += int64_t(U16(rec, 2)) * U16(rec, 6);
      if (!keep) continue;
      // The text of a formula comes in a later record. pendingString is set only just before its
      // cell is stored, so back() is that cell; other records in between leave it waiting.
      if (type == 0x0207 && pendingString) {
        read.Formulas.back().back().Text = BiffString(rec, 0, true);
        pendingString = false;
        continue;
      }
      // FreeXL hands booleans and error values over as integers.
      if (type == 0x0205 && rec.size() >= 8 && U16(rec, 2) < XlsMaxCols) {
        TXlsFormulaCell cell;
        cell.Row = U16(rec, 0);
        cell.Col = U16(rec, 2);
        if (uint8_t(rec[7]) != 0) {
          cell.Kind = skError;
          cell.Text = ErrorText(uint8_t(rec[6]));
        } else {
          cell.Kind = skBoolean;
          cell.Value = uint8_t(rec[6]) != 0;
        }
        read.Formulas.back().push_back(cell);
        pendingString = false;
        continue;
      }
      if (type != 0x0006 || rec.size() < 20 || U16(rec, 2) >= XlsMaxCols) continue;
      TXlsFormulaCell cell;
      cell.Row = U16(rec, 0);
      cell.Col = U16(rec, 2);
      const int xf = U16(rec, 4);
      pendingString = false;
      // The result takes bytes 6 to 13. With 0xFFFF in the top two it would be a NaN as a double,
      // so this mark can't be mistaken for an ordinary number.
      if (U16(rec, 12) == 0xFFFF) {
        const uint8_t kind = uint8_t(rec[6]);
        if (kind == 0 || kind == 3) {
          cell.Kind = skFormulaText;
          // Kind 3 has no text record to wait for, so its text stays as it is.
          pendingString = kind == 0;
        } else if (kind == 1) {
          cell.Kind = skBoolean;
          cell.Value = uint8_t(rec[8]) != 0;
        } else if (kind == 2) {
          cell.Kind = skError;
          cell.Text = ErrorText(uint8_t(rec[8]));
        } else {
          continue;
        }
      } else {
        std::memcpy(&cell.Value, rec.constData() + 6, 8);  // little-endian, as the host
        // An index beyond the list falls back to format 0. A format without a stored code is still
        // judged by its number, so 14 counts as a date.
        const int fmt = xf < int(xfFormat.size()) ? xfFormat[xf] : 0;
        cell.Date = IsDateNumberFormat(fmt, formats.value(fmt));
        if (cell.Date) cell.Value = WorkbookDateSerial(cell.Value, date1904);
      }
      read.Formulas.back().push_back(cell);
    }
  }
  // Reached only after all sheets are walked, so a failed read leaves Out as it was.
  Out = std::move(read);
  return true;
}
