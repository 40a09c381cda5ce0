// TMat4D in the binary record file with layer and time-slot counts.
#include "matrix/mat4d.h"

#include "foundation/matrixbinfile.h"
#include "matrix/mat4dblock.h"
#include "matrix/matbinparts.h"

#include <QFile>

namespace {
// Applies the time-slot range rule against count slots; false when nothing valid remains.
bool SlotRange(int &Start, int &End, int count) {
  if (Start > count) return false;
  if (Start <= 0 || End <= 0) {
    Start = 1;
    End = count;
  }
  End = std::min(End, count);
  return Start <= End;
}

int64_t SlotCells(const TMatBinHeader &h) {
  return int64_t(h.NrColumns) * h.NrRows * h.NrLayers;
}

// Places the file at cell number cell (counted from 0 behind the header).
bool SeekCell(QFile &file, int64_t cell) {
  return file.seek(MatBinRecordSize + cell * int64_t(sizeof(double)));
}

bool PositiveSizes(const TMatBinHeader &h) {
  return h.NrColumns > 0 && h.NrRows > 0 && h.NrLayers > 0 && h.NrTimeSlots > 0;
}

// The failure of a header whose counts are not all above 0: the first such count.
TReadFailure SizesFailure(const TMatBinHeader &h) {
  const std::pair<int, const char *> counts[] = {{h.NrColumns, "columns"},
                                                 {h.NrRows, "rows"},
                                                 {h.NrLayers, "layers"},
                                                 {h.NrTimeSlots, "time slots"}};
  int k = 0;
  while (k < 3 && counts[k].first > 0) ++k;
  return BinaryReadFailure(4 * k, QStringLiteral("the header holds %1 %2, expected at least 1")
                                      .arg(counts[k].first)
                                      .arg(QLatin1String(counts[k].second)));
}

// A layer or time slot asked for that the file or the array lacks.
TReadFailure AskedBeyond(int at, const char *what, int asked, int inFile, int inArray) {
  return BinaryReadFailure(at, QStringLiteral("%1 %2 is asked for, the file holds %3 and the "
                                              "array %4")
                                   .arg(QLatin1String(what))
                                   .arg(asked)
                                   .arg(inFile)
                                   .arg(inArray));
}

TReadFailure SlotRangeFailure(int TSlotStart, int count) {
  return BinaryReadFailure(
      MatBinTimeSlotsAt,
      QStringLiteral("time slot %1 is asked for, the file holds %2").arg(TSlotStart).arg(count));
}
}  // namespace

int TMat4D::SaveBinary(const QString &FName, int TSlotStart, int TSlotEnd) {
  if (Mat.empty() || !SlotRange(TSlotStart, TSlotEnd, FNumT)) return -1;
  TMatBinHeader header;
  header.NrColumns = FNumX;
  header.NrRows = FNumY;
  header.NrLayers = FNumZ;
  header.NrTimeSlots = TSlotEnd - TSlotStart + 1;
  header.DataID = FDataID;
  header.Format = 1;
  const bool ok = SaveMatBinFile(
      FName, header, [&](QIODevice &file) { return WriteSlots(file, TSlotStart, TSlotEnd); });
  return ok ? 0 : -3;
}

// The cells of the time slots in store order, with percent progress over them.
bool TMat4D::WriteSlots(QIODevice &file, int TSlotStart, int TSlotEnd) const {
  TCellProgress progress(OnPercentDone, const_cast<TMat4D *>(this),
                         int64_t(FNumX) * FNumY * FNumZ * (TSlotEnd - TSlotStart + 1));
  for (int t = TSlotStart - 1; t < TSlotEnd; ++t)
    for (const TDouble2DArray &layer : Mat[t])
      for (const TDoubleArray &row : layer)
        if (!progress.Run(FNumX, [&](int64_t at, int64_t len) {
              return WriteDoubles(file, row.data() + at, len);
            }))
          return false;
  return true;
}

int TMat4D::AppendToBinaryFile(const QString &FName, int TSlotStart, int TSlotEnd) {
  QFile file(FName);
  TMatBinHeader header;
  if (!QFileInfo(FName).isFile() || !file.open(QIODevice::ReadWrite) ||
      !ReadMatBinHeader(file, header))
    return -3;
  int res = 0;
  if (header.NrColumns != FNumX || header.NrRows != FNumY || header.NrLayers != FNumZ ||
      header.NrTimeSlots < 0)
    res = -2;
  if (Mat.empty() || !SlotRange(TSlotStart, TSlotEnd, FNumT)) res = -1;
  if (res != 0) return res;
  const int64_t stored = SlotCells(header) * header.NrTimeSlots;
  if (!SeekCell(file, stored) || !WriteSlots(file, TSlotStart, TSlotEnd)) return -3;
  // The last record is whole, as a saved file has it.
  const qint64 partial = (file.pos() - MatBinRecordSize) % MatBinRecordSize;
  const qint64 fill = partial == 0 ? 0 : MatBinRecordSize - partial;
  if (file.write(QByteArray(fill, '\0')) != fill) return -3;
  header.NrTimeSlots += TSlotEnd - TSlotStart + 1;
  return file.seek(0) && WriteMatBinHeader(file, header) && file.flush() ? 0 : -3;
}

int TMat4D::LoadBinary(const QString &FName, int TSlotStart, int TSlotEnd) {
  return LoadBinaryFile(FName, TSlotStart, TSlotEnd, true);
}

int TMat4D::LoadBinaryNoFmtCheck(const QString &FName, int TSlotStart, int TSlotEnd) {
  return LoadBinaryFile(FName, TSlotStart, TSlotEnd, false);
}

int TMat4D::LoadBinaryFile(const QString &FName, int TSlotStart, int TSlotEnd, bool checkFormat) {
  const auto fail = [this](int code, const TReadFailure &failure) {
    FReadFailure = failure;
    return code;
  };
  FReadFailure.Clear();
  if (!QFileInfo(FName).isFile())
    return fail(mbrNoFile, TextReadFailure(0, 0, QStringLiteral("the file does not exist")));
  QFile file;
  TMatBinHeader header;
  if (!ReadMatBinHeaderOf(file, FName, header)) return fail(mbrBadSize, MatBinOpenFailure(file));
  // In the order of precedence of the codes.
  const int asked = TSlotStart;
  if (!PositiveSizes(header)) return fail(mbrBadDimensions, SizesFailure(header));
  if (checkFormat && header.Format != 1) return fail(mbrBadFormat, MatBinFormatFailure(header, 1));
  if (!SlotRange(TSlotStart, TSlotEnd, header.NrTimeSlots))
    return fail(mbrBadSlotRange, SlotRangeFailure(asked, header.NrTimeSlots));
  const int nt = TSlotEnd - TSlotStart + 1;
  const int64_t cells = SlotCells(header) * nt;
  if (cells * 8 > 2147483647)
    return fail(mbrTooLarge,
                BinaryReadFailure(MatBinColumnsAt,
                                  QStringLiteral("the time slots asked for hold %1 cells, more "
                                                 "than 2^31 - 1 bytes")
                                      .arg(cells)));
  const int64_t first = SlotCells(header) * (TSlotStart - 1);
  if (!MatBinHoldsCells(first + cells, 8, file.size()))
    return fail(mbrBadSize, MatBinCountFailure(header, 8, file.size()));
  try {
    // The old cells are overwritten anyway: drop them first so that two stores never coexist.
    if (header.NrColumns != FNumX || header.NrRows != FNumY || header.NrLayers != FNumZ ||
        nt != FNumT)
      Mat = TDouble4DArray();
    if (Mat.empty()) {
      FNumX = FNumY = FNumZ = FNumT = 0;
      Resize(header.NrColumns, header.NrRows, header.NrLayers, nt);
    }
  } catch (const EQKTMatrixError &) {
    return fail(mbrBadSize, MatBinCountFailure(header, 8, file.size()));
  }
  FDataID = header.DataID;
  if (!SeekCell(file, first)) return fail(mbrBadSize, MatBinEndFailure(file.size()));
  TCellProgress progress(OnPercentDone, this, int64_t(FNumZ) * FNumT);
  for (TDouble3DArray &slot : Mat)
    for (TDouble2DArray &layer : slot) {
      progress.Run(1, [](int64_t, int64_t) { return true; });
      for (TDoubleArray &row : layer)
        if (!ReadDoubles(file, row.data(), FNumX))
          return fail(mbrBadSize, MatBinEndFailure(file.size()));
    }
  return mbrOK;
}

bool TMat4D::ReadBinaryHeader(const QString &FName, int &NrColumns, int &NrRows, int &NrLayers,
                              int &NrTimeSlots, QString &DataID, int &Format) const {
  QFile file;
  TMatBinHeader header;
  if (!ReadMatBinHeaderOf(file, FName, header)) return false;
  TakeMatBinHeader(header, NrColumns, NrRows, NrLayers, NrTimeSlots, DataID, Format);
  return header.NrLayers > 0 && header.NrTimeSlots > 0 && header.Format == 1;
}

int TMat4D::ReadBinary(const QString &FName, int TSlotStart, int TSlotEnd) {
  QFile file;
  TMatBinHeader header;
  FReadFailure.Clear();
  const int asked = TSlotStart;
  if (!ReadMatBinHeaderOf(file, FName, header))
    FReadFailure = MatBinOpenFailure(file);
  else if (!PositiveSizes(header))
    FReadFailure = SizesFailure(header);
  else if (!SlotRange(TSlotStart, TSlotEnd, header.NrTimeSlots))
    FReadFailure = SlotRangeFailure(asked, header.NrTimeSlots);
  else if (!SeekCell(file, SlotCells(header) * (TSlotStart - 1)))
    FReadFailure = MatBinEndFailure(file.size());
  if (FReadFailure.IsSet()) return srRefused;
  const int nt = TSlotEnd - TSlotStart + 1;
  TCellProgress progress(OnPercentDone, this, SlotCells(header) * nt);
  TDoubleArray row(static_cast<size_t>(header.NrColumns));
  for (int j = 1; j <= nt; ++j)
    for (int l = 1; l <= header.NrLayers; ++l)
      for (int r = 1; r <= header.NrRows; ++r) {
        // A file that ends early ends the stream of cells.
        if (!ReadDoubles(file, row.data(), header.NrColumns)) return srOK;
        progress.Run(header.NrColumns, [&](int64_t at, int64_t len) {
          for (int64_t c = at; c < at + len; ++c)
            if (OnReadElement) OnReadElement(this, int(c) + 1, r, l, j, row[size_t(c)]);
          return true;
        });
      }
  return srOK;
}

int TMat4D::ReadLayer(const QString &FName, int Layer, int TSlot) {
  const auto fail = [this](int code, const TReadFailure &failure) {
    FReadFailure = failure;
    return code;
  };
  FReadFailure.Clear();
  QFile file;
  TMatBinHeader header;
  if (!ReadMatBinHeaderOf(file, FName, header)) return fail(lrUnreadable, MatBinOpenFailure(file));
  // In the order of precedence of the codes.
  if (header.NrColumns != FNumX || header.NrRows != FNumY)
    return fail(lrOtherSize,
                BinaryReadFailure(MatBinColumnsAt, QStringLiteral("the file has %1 columns and %2 "
                                                                  "rows, the array %3 and %4")
                                                       .arg(header.NrColumns)
                                                       .arg(header.NrRows)
                                                       .arg(FNumX)
                                                       .arg(FNumY)));
  if (Layer < 1 || Layer > header.NrLayers || Layer > FNumZ)
    return fail(lrBadLayer, AskedBeyond(MatBinLayersAt, "layer", Layer, header.NrLayers, FNumZ));
  if (TSlot < 1 || TSlot > header.NrTimeSlots || TSlot > FNumT)
    return fail(lrBadTimeSlot,
                AskedBeyond(MatBinTimeSlotsAt, "time slot", TSlot, header.NrTimeSlots, FNumT));
  const int64_t first =
      int64_t(FNumX) * FNumY * ((Layer - 1) + int64_t(TSlot - 1) * header.NrLayers);
  if (!SeekCell(file, first)) return fail(lrUnreadable, MatBinEndFailure(file.size()));
  TCellProgress progress(OnPercentDone, this, int64_t(FNumX) * FNumY);
  TDoubleArray row(static_cast<size_t>(FNumX));
  for (TDoubleArray &dest : Mat[TSlot - 1][Layer - 1]) {
    if (!ReadDoubles(file, row.data(), FNumX))
      return fail(lrUnreadable, MatBinEndFailure(file.size()));
    progress.Run(FNumX, [&](int64_t at, int64_t len) {
      std::copy_n(row.begin() + at, len, dest.begin() + at);
      return true;
    });
  }
  Changed();
  return lrOK;
}
