// Records of the chart file written and read field by field, and the files themselves.
#include "charts/chartfile.h"

#include "foundation/codepage1252.h"
#include "foundation/safesave.h"

#include <QFile>
#include <QtEndian>

#include <bit>
#include <cstring>

namespace {

// Converts a display list to a chart file and back. EncodeChartRecord and DecodeChartRecord share
// one set of byte offsets and must change together. The header is an item record too, with a mark
// as its text and the numbers of items and long texts in Param1 and Param2; ReadChartFile checks
// these before it allocates. Items then pass in chunks, followed by the long texts, whose position
// in the file is their number. WriteChartFile produces everything inside a callback of
// SaveThroughTemporary, which learns of a failed write by the value false.
constexpr int RecordsPerChunk = 8192;
const char DataMark[] = "[DATAFORMAT]";
const char AnnoMark[] = "[ANNOFORMAT]";

void PutI32(char *rec, int ofs, int32_t v) {
  qToLittleEndian<qint32>(v, rec + ofs);
}
void PutU32(char *rec, int ofs, uint32_t v) {
  qToLittleEndian<quint32>(v, rec + ofs);
}
void PutF64(char *rec, int ofs, double v) {
  // The double travels as its 64-bit pattern, so infinities and NaN pass through the file as well.
  qToLittleEndian<quint64>(std::bit_cast<quint64>(v), rec + ofs);
}
int32_t GetI32(const char *rec, int ofs) {
  return qFromLittleEndian<qint32>(rec + ofs);
}
uint32_t GetU32(const char *rec, int ofs) {
  return qFromLittleEndian<quint32>(rec + ofs);
}
double GetF64(const char *rec, int ofs) {
  return std::bit_cast<double>(qFromLittleEndian<quint64>(rec + ofs));
}
uint8_t GetU8(const char *rec, int ofs) {
  return uint8_t(rec[ofs]);
}

bool ReadExactly(QFile &f, char *dest, qint64 size) {
  // A short read counts as failure, and so does an error, for which read answers -1.
  return f.read(dest, size) == size;
}

// Up to MaxLines lines that end in CR LF; a rest without CR LF is dropped.
void ReadLines(QFile &f, int MaxLines, std::vector<QString> &Lines) {
  QByteArray pending;
  qsizetype from = 0, scan = 0;
  while (int(Lines.size()) < MaxLines) {
    const qsizetype at = pending.indexOf("\r\n", scan);
    if (at >= 0) {
      Lines.push_back(DecodeWin1252(QByteArrayView(pending).sliced(from, at - from)));
      from = scan = at + 2;
      continue;
    }
    const QByteArray chunk = f.read(1 << 16);
    if (chunk.isEmpty()) return;
    // Lines already taken are cut off, so pending holds just the unfinished line when the next
    // chunk is added.
    pending.remove(0, from);
    // A chunk may end between CR and LF, so the search resumes at the last old byte. With "ab" and
    // a CR pending, scan becomes 2 and the pair is found there once the LF arrives.
    scan = std::max<qsizetype>(pending.size() - 1, 0);
    from = 0;
    pending += chunk;
  }
}

bool WriteRecord(QIODevice &dev, const TrcChartItem &item) {
  char rec[ChartRecordSize];
  EncodeChartRecord(item, rec);
  return dev.write(rec, ChartRecordSize) == ChartRecordSize;
}

}  // namespace

void EncodeChartRecord(const TrcChartItem &item, char *rec) {
  // Zeroing first also gives the gaps between the fields, such as bytes 49 to 51, a fixed value.
  std::memset(rec, 0, ChartRecordSize);
  PutF64(rec, 0, item.x);
  PutF64(rec, 8, item.y);
  PutF64(rec, 16, item.x2);
  PutF64(rec, 24, item.y2);
  PutU32(rec, 32, item.Color);
  PutU32(rec, 36, item.FillColor);
  PutU32(rec, 40, item.ShadowColor);
  PutU32(rec, 44, item.HiLightColor);
  rec[48] = char(item.PenStyle);
  PutI32(rec, 52, item.Tag);
  PutI32(rec, 56, item.LWid);
  rec[60] = char(item.ItemClass);
  rec[61] = char(item.ItemKind);
  PutI32(rec, 64, item.Layer);
  rec[68] = item.Transp ? 1 : 0;
  rec[69] = char(item.FrameStyle);
  const int len = std::min<int>(item.Text.Length, ItemTextCapacity);
  rec[70] = char(len);
  std::memcpy(rec + 71, item.Text.Chars, size_t(len));
  PutI32(rec, 88, item.Param1);
  PutI32(rec, 92, item.Param2);
  PutI32(rec, 96, item.Param3);
  rec[100] = char(item.CoordMode);
}

bool DecodeChartRecord(const char *rec, TrcChartItem &item) {
  const uint8_t pen = GetU8(rec, 48), kind = GetU8(rec, 61), frame = GetU8(rec, 69),
                len = GetU8(rec, 70), mode = GetU8(rec, 100);
  const int32_t layer = GetI32(rec, 64);
  // All checks come before the first assignment, so a rejected record leaves item untouched. They
  // also protect the enum casts and the text copy below: kind 23 passes and 24 fails, and a length
  // above 17 would overrun Chars.
  if (pen > psAlternate || kind >= NrOfItemKinds || frame > fsEngraved || len > ItemTextCapacity ||
      mode > cmXWorldYScreen || layer < 1 || layer > 16)
    return false;
  item.x = GetF64(rec, 0);
  item.y = GetF64(rec, 8);
  item.x2 = GetF64(rec, 16);
  item.y2 = GetF64(rec, 24);
  item.Color = GetU32(rec, 32);
  item.FillColor = GetU32(rec, 36);
  item.ShadowColor = GetU32(rec, 40);
  item.HiLightColor = GetU32(rec, 44);
  item.PenStyle = pen;
  item.Tag = GetI32(rec, 52);
  item.LWid = GetI32(rec, 56);
  item.ItemClass = GetU8(rec, 60);
  item.ItemKind = TrcItem(kind);
  item.Layer = layer;
  item.Transp = rec[68] != 0;
  item.FrameStyle = frame;
  item.Text.Length = len;
  // The item may hold an older, longer text, whose tail would otherwise stay behind the new
  // length.
  std::memset(item.Text.Chars, 0, sizeof item.Text.Chars);
  std::memcpy(item.Text.Chars, rec + 71, len);
  item.Param1 = GetI32(rec, 88);
  item.Param2 = GetI32(rec, 92);
  item.Param3 = GetI32(rec, 96);
  item.CoordMode = TCoordMode(mode);
  return true;
}

TrcChartItem ChartFileHeader(bool anno, int N, int M) {
  TrcChartItem h;
  h.FillColor = 16777215;
  h.ShadowColor = 8421504;
  h.HiLightColor = 16777215;
  // ReadChartFile accepts a header only if this field is negative.
  h.LWid = -2;
  // The default layer 0 would lie outside the range that DecodeChartRecord accepts.
  h.Layer = 1;
  h.Text.Assign(QString::fromLatin1(anno ? AnnoMark : DataMark), ItemTextCapacity);
  h.Param1 = N;
  h.Param2 = M;
  return h;
}

int ReadChartFile(const QString &FName, bool anno, int MaxLines, TChartFileContent &Content) {
  QFile f(FName);
  if (!f.open(QIODevice::ReadOnly)) return -1;
  char head[ChartRecordSize];
  if (!ReadExactly(f, head, ChartRecordSize)) return -1;
  const char *mark = anno ? AnnoMark : DataMark;
  // Offset 70 is the text length, 71 the text and 56 the LWid field. Both marks are 12 characters
  // long, so one length test serves both kinds of file.
  if (GetU8(head, 70) != 12 || std::memcmp(head + 71, mark, 12) != 0 || GetI32(head, 56) >= 0)
    return -2;
  const int32_t N = GetI32(head, 88), M = GetI32(head, 92);
  const qint64 rest = f.size() - ChartRecordSize;
  // The counts are compared with the file size before the resize, so a damaged header cannot ask
  // for more items than the file holds. The product needs 64 bits: 30,000,000 records take
  // 3,120,000,000 bytes, too many for a 32-bit int.
  if (N < 0 || M < 0 || qint64(N) * ChartRecordSize > rest ||
      M > rest - qint64(N) * ChartRecordSize)
    return -1;
  // From here on a failure leaves Content partly filled, so it is meaningful only when N is
  // returned.
  Content.Items.resize(size_t(N));
  std::vector<char> chunk(size_t(RecordsPerChunk) * ChartRecordSize);
  for (int done = 0; done < N;) {
    // The last chunk may be smaller: 20,000 items are read as 8192, 8192 and 3616.
    const int n = std::min(RecordsPerChunk, N - done);
    if (!ReadExactly(f, chunk.data(), qint64(n) * ChartRecordSize)) return -1;
    for (int i = 0; i < n; ++i)
      if (!DecodeChartRecord(chunk.data() + size_t(i) * ChartRecordSize,
                             Content.Items[size_t(done + i)]))
        return -1;
    done += n;
  }
  // Finding fewer lines than the header announces is no error; Content.Lines is then just shorter.
  ReadLines(f, std::min(M, MaxLines), Content.Lines);
  return N;
}

bool WriteChartFile(const QString &FName, bool anno, const TChartItemList &list,
                    QString &ErrorText) {
  return SaveThroughTemporary(
      FName,
      [&](QIODevice &dev) {
        // The numbers written to the header also bound the loops below, so header and contents
        // agree.
        const int N = list.Count(), M = list.NumLongTexts();
        if (!WriteRecord(dev, ChartFileHeader(anno, N, M))) return false;
        std::vector<char> chunk(size_t(RecordsPerChunk) * ChartRecordSize);
        for (int done = 0; done < N;) {
          const int n = std::min(RecordsPerChunk, N - done);
          for (int i = 0; i < n; ++i)
            EncodeChartRecord(list[done + i], chunk.data() + size_t(i) * ChartRecordSize);
          // The size follows from n, not from the buffer, which still holds records of the
          // previous chunk behind a short last one.
          const qint64 size = qint64(n) * ChartRecordSize;
          if (dev.write(chunk.data(), size) != size) return false;
          done += n;
        }
        for (int s = 1; s <= M; ++s) {
          // An empty text is still written as a bare CR LF. Left out, it would shift the numbers
          // of the texts behind it, to which items refer through LWid.
          const QByteArray line = EncodeWin1252(list.LongText(s)) + "\r\n";
          if (dev.write(line) != line.size()) return false;
        }
        return true;
      },
      ErrorText);
}
