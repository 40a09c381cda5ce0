// TMat4D in the binary record file with layer and time-slot counts.
#include "matrix/mat4d.h"

#include "foundation/declaredsize.h"
#include "foundation/matrixbinfile.h"
#include "matrix/mat4dblock.h"
#include "matrix/matbinparts.h"

#include <QFile>

namespace {
// Applies the time-slot range rule against count slots; false when nothing valid remains.
bool SlotRange(int &Start, int &End, int count) {
  // Tested before the reset below, so a start beyond the count is refused even when End asks for
  // everything: with 5 slots, (7, 0) fails.
  if (Start > count) return false;
  // One bound at or below 0 is enough to select all slots: with 5 slots both (0, 0) and (2, 0)
  // become 1 to 5.
  if (Start <= 0 || End <= 0) {
    Start = 1;
    End = count;
  }
  // An end past the last slot is cut, so (3, 9) becomes 3 to 5 of 5. A reversed pair such as (4,
  // 2) stays reversed and is refused by the return.
  End = std::min(End, count);
  return Start <= End;
}

// -1 when the product leaves 64 bits or a count is negative.
int64_t SlotCells(const TMatBinHeader &h) {
  return SizeProduct({h.NrColumns, h.NrRows, h.NrLayers});
}

// Places the file at cell number cell (counted from 0 behind the header).
bool SeekCell(QFile &file, int64_t cell) {
  // The header fills one record, so cell 10 starts 80 bytes behind it.
  return file.seek(MatBinRecordSize + cell * int64_t(sizeof(double)));
}

// Callers test this before SizesFailure, which relies on at least one count being 0 or less.
bool PositiveSizes(const TMatBinHeader &h) {
  return h.NrColumns > 0 && h.NrRows > 0 && h.NrLayers > 0 && h.NrTimeSlots > 0;
}

// The failure of a header whose counts are not all above 0: the first such count.
TReadFailure SizesFailure(const TMatBinHeader &h) {
  // Listed in header order, because the index also gives the byte position: layers are entry 2 and
  // are reported at byte 8.
  const std::pair<int, const char *> counts[] = {{h.NrColumns, "columns"},
                                                 {h.NrRows, "rows"},
                                                 {h.NrLayers, "layers"},
                                                 {h.NrTimeSlots, "time slots"}};
  // The last entry is not tested: when the first three are above 0, the time slots must be the
  // offending count.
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

// TSlotStart is the value the caller passed, not the one SlotRange may have changed.
TReadFailure SlotRangeFailure(int TSlotStart, int count) {
  return BinaryReadFailure(
      MatBinTimeSlotsAt,
      QStringLiteral("time slot %1 is asked for, the file holds %2").arg(TSlotStart).arg(count));
}

// A first time slot to write beyond the array's count slots.
TReadFailure WriteRangeFailure(int TSlotStart, int count) {
  // No file position is involved, hence a text failure at 0, 0.
  return TextReadFailure(
      0, 0,
      QStringLiteral("time slot %1 is asked for, the array holds %2").arg(TSlotStart).arg(count));
}

TReadFailure NotWritten(int64_t at) {
  return BinaryReadFailure(at, QStringLiteral("the file cannot be written"));
}
}  // namespace

// The file numbers its slots from 1 whatever was selected: saving slots 3 to 5 writes a header
// with 3 time slots, and slot 3 becomes the first.
int TMat4D::SaveBinary(const QString &FName, int TSlotStart, int TSlotEnd) {
  FWriteFailure.Clear();
  // Kept for the message, since SlotRange changes its arguments in place.
  const int asked = TSlotStart;
  if (Mat.empty() || !SlotRange(TSlotStart, TSlotEnd, FNumT)) {
    FWriteFailure = WriteRangeFailure(asked, FNumT);
    return swBadSlotRange;
  }
  TMatBinHeader header;
  header.NrColumns = FNCol;
  header.NrRows = FNRow;
  header.NrLayers = FNumZ;
  header.NrTimeSlots = TSlotEnd - TSlotStart + 1;
  header.DataID = FDataID;
  // The format that LoadBinary and ReadBinaryHeader insist on.
  header.Format = 1;
  const bool ok = SaveMatBinFile(
      FName, header, [&](QIODevice &file) { return WriteSlots(file, TSlotStart, TSlotEnd); });
  if (ok) return swOK;
  FWriteFailure = TextReadFailure(0, 0, QStringLiteral("the file cannot be written"));
  return swNotWritten;
}

// The cells of the time slots in store order, with percent progress over them.
bool TMat4D::WriteSlots(QIODevice &file, int TSlotStart, int TSlotEnd) const {
  // The progress object takes a non-const sender, hence the cast in this const method. The product
  // starts in 64 bits so that a large array does not overflow an int.
  TCellProgress progress(OnPercentDone, const_cast<TMat4D *>(this),
                         int64_t(FNCol) * FNRow * FNumZ * (TSlotEnd - TSlotStart + 1));
  // Slots are 1-based and inclusive, the store is 0-based: slots 3 to 5 are indices 2 to 4. Each
  // row is a separate vector, so no more than one row can be written from one pointer.
  for (int t = TSlotStart - 1; t < TSlotEnd; ++t)
    for (const TDouble2DArray &layer : Mat[t])
      for (const TDoubleArray &row : layer)
        if (!progress.Run(FNCol, [&](int64_t at, int64_t len) {
              return WriteDoubles(file, row.data() + at, len);
            }))
          return false;
  return true;
}

// Adds slots behind those the header declares, in three steps: the cells, the filling of the last
// record, and last of all the new header. A failure before the header is rewritten leaves the old
// slot count in place, so the file still declares only its old slots.
int TMat4D::AppendToBinaryFile(const QString &FName, int TSlotStart, int TSlotEnd) {
  const auto fail = [this](int code, const TReadFailure &failure) {
    FWriteFailure = failure;
    return code;
  };
  FWriteFailure.Clear();
  QFile file(FName);
  TMatBinHeader header;
  // Opening for reading and writing would create a missing file, so existence is tested first.
  if (!QFileInfo(FName).isFile())
    return fail(swNotWritten, TextReadFailure(0, 0, QStringLiteral("the file does not exist")));
  if (!file.open(QIODevice::ReadWrite))
    return fail(swNotWritten,
                TextReadFailure(0, 0, QStringLiteral("the file cannot be opened for writing")));
  if (!ReadMatBinHeader(file, header)) return fail(swNotWritten, MatBinShortHeader(file.size()));
  // In the order of precedence of the codes.
  const int asked = TSlotStart;
  if (Mat.empty() || !SlotRange(TSlotStart, TSlotEnd, FNumT))
    return fail(swBadSlotRange, WriteRangeFailure(asked, FNumT));
  // Cell positions follow from these three counts, so slots of another shape could not be found
  // again in the file.
  if (header.NrColumns != FNCol || header.NrRows != FNRow || header.NrLayers != FNumZ)
    return fail(swOtherSize, BinaryReadFailure(MatBinColumnsAt,
                                               QStringLiteral("the file has %1 x %2 x %3 cells a "
                                                              "time slot, the array %4 x %5 x %6")
                                                   .arg(header.NrColumns)
                                                   .arg(header.NrRows)
                                                   .arg(header.NrLayers)
                                                   .arg(FNCol)
                                                   .arg(FNRow)
                                                   .arg(FNumZ)));
  // Zero slots are accepted: the first cells then go directly behind the header.
  if (header.NrTimeSlots < 0)
    return fail(swOtherSize,
                BinaryReadFailure(MatBinTimeSlotsAt, QStringLiteral("the header holds %1 time "
                                                                    "slots")
                                                         .arg(header.NrTimeSlots)));
  // The place comes from the header's counts and not from the file size, because a saved file may
  // end in filling; the new cells overwrite that filling.
  const int64_t stored = SlotCells(header) * header.NrTimeSlots;
  if (!SeekCell(file, stored) || !WriteSlots(file, TSlotStart, TSlotEnd))
    return fail(swNotWritten, NotWritten(file.pos()));
  // The last record is whole, as a saved file has it.
  const qint64 partial = (file.pos() - MatBinRecordSize) % MatBinRecordSize;
  // A last record holding 40 bytes gets MatBinRecordSize - 40 zeros. The case of 0 is kept apart,
  // as otherwise a whole record of zeros would follow a full one.
  const qint64 fill = partial == 0 ? 0 : MatBinRecordSize - partial;
  if (file.write(QByteArray(fill, '\0')) != fill) return fail(swNotWritten, NotWritten(file.pos()));
  header.NrTimeSlots += TSlotEnd - TSlotStart + 1;
  // The flush pushes buffered bytes out here, where a failure can still be returned as a code.
  if (!file.seek(0) || !WriteMatBinHeader(file, header) || !file.flush())
    return fail(swNotWritten, NotWritten(0));
  return swOK;
}

int TMat4D::LoadBinary(const QString &FName, int TSlotStart, int TSlotEnd) {
  return LoadBinaryFile(FName, TSlotStart, TSlotEnd, true);
}

// Skips the test for format 1 alone; sizes, slot range and file length are checked as in
// LoadBinary.
int TMat4D::LoadBinaryNoFmtCheck(const QString &FName, int TSlotStart, int TSlotEnd) {
  return LoadBinaryFile(FName, TSlotStart, TSlotEnd, false);
}

// Every check on the header and the file length comes before the array is touched, so a refusal up
// to that point leaves it as it was. A row that fails to read later leaves the array with its new
// shape and only part of the cells loaded.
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
  // Has to precede the slot range and the products, which count on sizes above 0.
  if (!PositiveSizes(header)) return fail(mbrBadDimensions, SizesFailure(header));
  if (checkFormat && header.Format != 1) return fail(mbrBadFormat, MatBinFormatFailure(header, 1));
  if (!SlotRange(TSlotStart, TSlotEnd, header.NrTimeSlots))
    return fail(mbrBadSlotRange, SlotRangeFailure(asked, header.NrTimeSlots));
  const int nt = TSlotEnd - TSlotStart + 1;
  // The limit is 268435455 cells of 8 bytes. Slots of 1000 x 1000 x 1 pass with 268 of them and
  // fail with 269. A negative product means that it left 64 bits.
  const int64_t cells = SizeProduct({SlotCells(header), nt});
  if (cells < 0 || cells > 2147483647 / 8)
    return fail(mbrTooLarge,
                BinaryReadFailure(
                    MatBinColumnsAt,
                    QStringLiteral("the time slots asked for hold %1 cells, more "
                                   "than 2^31 - 1 bytes")
                        .arg(cells < 0 ? QStringLiteral("over 2^63") : QString::number(cells))));
  // Cells to skip: with 100 x 50 x 2 cells a slot, slot 3 starts at cell 20000. The product cannot
  // overflow, as a slot has passed the limit above.
  const int64_t first = SlotCells(header) * (TSlotStart - 1);
  // The file must reach to the end of the last slot asked for, not just hold as many cells as are
  // loaded. Testing this before the allocation keeps a header with inflated counts from claiming
  // memory for cells the file lacks.
  if (!MatBinHoldsCells(first + cells, 8, file.size()) ||
      !TDeclaredStorage()
           .Arrays({nt, header.NrLayers, header.NrRows, header.NrColumns}, 8)
           .FitsSource(file.size()))
    return fail(mbrBadSize, MatBinCountFailure(header, 8, file.size()));
  try {
    // The old cells are overwritten anyway: drop them first so that two stores never coexist.
    if (header.NrColumns != FNCol || header.NrRows != FNRow || header.NrLayers != FNumZ ||
        nt != FNumT)
      Mat = TDouble4DArray();
    // When the shape is unchanged the store is kept and its cells are overwritten in place.
    if (Mat.empty()) {
      // The counts are brought in line with the emptied store before Resize is called.
      FNCol = FNRow = FNumZ = FNumT = 0;
      Resize(header.NrColumns, header.NrRows, header.NrLayers, nt);
    }
  } catch (const EQKTMatrixError &) {
    // A matrix error raised while resizing is turned into a code here, so callers get mbrBadSize
    // and no exception.
    return fail(mbrBadSize, MatBinCountFailure(header, 8, file.size()));
  }
  FDataID = header.DataID;
  if (!SeekCell(file, first)) return fail(mbrBadSize, MatBinEndFailure(file.size()));
  // Counted in layers, not cells: 4 slots of 10 layers make 40 steps. The callback given to Run
  // has nothing to do, as the rows are read outside it.
  TCellProgress progress(OnPercentDone, this, int64_t(FNumZ) * FNumT);
  for (TDouble3DArray &slot : Mat)
    for (TDouble2DArray &layer : slot) {
      progress.Run(1, [](int64_t, int64_t) { return true; });
      for (TDoubleArray &row : layer)
        if (!ReadDoubles(file, row.data(), FNCol))
          return fail(mbrBadSize, MatBinEndFailure(file.size()));
    }
  return mbrOK;
}

// The output arguments are filled before the verdict, so after false they may still hold the
// counts of a readable header; they stay untouched when the header cannot be read. Columns and
// rows are handed over without a test.
bool TMat4D::ReadBinaryHeader(const QString &FName, int &NrColumns, int &NrRows, int &NrLayers,
                              int &NrTimeSlots, QString &DataID, int &Format) const {
  QFile file;
  TMatBinHeader header;
  if (!ReadMatBinHeaderOf(file, FName, header)) return false;
  TakeMatBinHeader(header, NrColumns, NrRows, NrLayers, NrTimeSlots, DataID, Format);
  return header.NrLayers > 0 && header.NrTimeSlots > 0 && header.Format == 1;
}

// Streams the cells to OnReadElement and stores none in Mat, so this array's own size does not
// matter. The format is not checked. Slots are reported relative to the first one asked for: slots
// 3 and 4 arrive as 1 and 2.
int TMat4D::ReadBinary(const QString &FName, int TSlotStart, int TSlotEnd) {
  QFile file;
  TMatBinHeader header;
  FReadFailure.Clear();
  const int asked = TSlotStart;
  // The order matters: the product is taken only of counts above 0, and SlotRange, which changes
  // its arguments, runs last. At most one failure is set.
  if (!ReadMatBinHeaderOf(file, FName, header))
    FReadFailure = MatBinOpenFailure(file);
  else if (!PositiveSizes(header))
    FReadFailure = SizesFailure(header);
  else if (SizeProduct({SlotCells(header), header.NrTimeSlots}) < 0)
    FReadFailure = MatBinCountFailure(header, 8, file.size());
  else if (!SlotRange(TSlotStart, TSlotEnd, header.NrTimeSlots))
    FReadFailure = SlotRangeFailure(asked, header.NrTimeSlots);
  if (FReadFailure.IsSet()) return srRefused;
  const int nt = TSlotEnd - TSlotStart + 1;
  // Both within the product of all counts, checked above.
  const int64_t first = SlotCells(header) * (TSlotStart - 1);
  // A file that ends before the first row holds no cells to report; the row buffer is made only
  // for a row the file can hold.
  if (first > file.size() / 8) return srOK;
  if (!SeekCell(file, first)) {
    FReadFailure = MatBinEndFailure(file.size());
    return srRefused;
  }
  if (int64_t(header.NrColumns) * 8 > BytesLeft(file)) return srOK;
  TCellProgress progress(OnPercentDone, this, SlotCells(header) * nt);
  TDoubleArray row(static_cast<size_t>(header.NrColumns));
  // Slot, layer and row nest in file order, so a single seek is enough and the rest is read in
  // sequence.
  for (int j = 1; j <= nt; ++j)
    for (int l = 1; l <= header.NrLayers; ++l)
      for (int r = 1; r <= header.NrRows; ++r) {
        // A file that ends early ends the stream of cells.
        if (!ReadDoubles(file, row.data(), header.NrColumns)) return srOK;
        progress.Run(header.NrColumns, [&](int64_t at, int64_t len) {
          // The event is raised after the whole row has been read, so a row cut short by the end
          // of the file reports none of its cells. Columns are reported from 1.
          for (int64_t c = at; c < at + len; ++c)
            if (OnReadElement) OnReadElement(this, int(c) + 1, r, l, j, row[size_t(c)]);
          return true;
        });
      }
  return srOK;
}

// Loads one layer into the same layer and time slot of this array. Columns and rows must match,
// while the counts of layers and slots may differ as long as both sides have the ones asked for.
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
  if (header.NrColumns != FNCol || header.NrRows != FNRow)
    return fail(lrOtherSize,
                BinaryReadFailure(MatBinColumnsAt, QStringLiteral("the file has %1 columns and %2 "
                                                                  "rows, the array %3 and %4")
                                                       .arg(header.NrColumns)
                                                       .arg(header.NrRows)
                                                       .arg(FNCol)
                                                       .arg(FNRow)));
  if (Layer < 1 || Layer > header.NrLayers || Layer > FNumZ)
    return fail(lrBadLayer, AskedBeyond(MatBinLayersAt, "layer", Layer, header.NrLayers, FNumZ));
  if (TSlot < 1 || TSlot > header.NrTimeSlots || TSlot > FNumT)
    return fail(lrBadTimeSlot,
                AskedBeyond(MatBinTimeSlotsAt, "time slot", TSlot, header.NrTimeSlots, FNumT));
  // Slots are spaced by the file's layer count, which may differ from FNumZ. For 10 x 5 cells and
  // 4 layers in the file, layer 2 of slot 3 starts at 50 * (1 + 2 * 4) = cell 450.
  const int64_t first =
      int64_t(FNCol) * FNRow * ((Layer - 1) + int64_t(TSlot - 1) * header.NrLayers);
  if (!SeekCell(file, first)) return fail(lrUnreadable, MatBinEndFailure(file.size()));
  TCellProgress progress(OnPercentDone, this, int64_t(FNCol) * FNRow);
  TDoubleArray row(static_cast<size_t>(FNCol));
  for (TDoubleArray &dest : Mat[TSlot - 1][Layer - 1]) {
    // Reading into a buffer first means that a failed row keeps its old cells; the rows before it
    // have been replaced by then.
    if (!ReadDoubles(file, row.data(), FNCol))
      return fail(lrUnreadable, MatBinEndFailure(file.size()));
    progress.Run(FNCol, [&](int64_t at, int64_t len) {
      std::copy_n(row.begin() + at, len, dest.begin() + at);
      return true;
    });
  }
  // Reached only when every row of the layer has been read.
  Changed();
  return lrOK;
}
