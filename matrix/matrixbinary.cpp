// TMatrix in the binary file of 4096-byte records, with progress reports.
#include "matrix/matrix.h"

#include "foundation/errors.h"
#include "foundation/matrixbinfile.h"

#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <cmath>

namespace {

// Reports Round(100 k / N) before the k-th of N cells whenever k is a multiple of N div 100
// (at least 1). Run hands out the cells in pieces that end before the next report.
class TCellProgress {
 public:
  TCellProgress(const TOnPercentDoneEvent &event, QObject *sender, int64_t total)
      : FEvent(event), FSender(sender), FTotal(total), FStep(std::max<int64_t>(total / 100, 1)) {}

  // handle(offset, length) for pieces of count cells; stops early when handle says false.
  template <class F>
  bool Run(int64_t count, F &&handle) {
    for (int64_t done = 0; done < count;) {
      if (FNext % FStep == 0 && FEvent)
        FEvent(FSender, int(std::nearbyint(100.0 * double(FNext) / double(FTotal))));
      const int64_t len = std::min(count - done, (FNext / FStep + 1) * FStep - FNext);
      if (!handle(done, len)) return false;
      done += len;
      FNext += len;
    }
    return true;
  }

 private:
  const TOnPercentDoneEvent &FEvent;
  QObject *FSender;
  int64_t FTotal;
  int64_t FStep;
  int64_t FNext = 1;
};

}  // namespace

bool TMatrix::SaveBinary(const QString &FName) {
  TMatBinHeader header;
  header.NrColumns = FNCol;
  header.NrRows = FNRow;
  header.DataID = FDataID;
  header.Format = 1;
  return SaveMatBinFile(FName, header, [this](QIODevice &file) {
    TCellProgress progress(OnPercentDone, this, int64_t(FNCol) * FNRow);
    for (int c = 0; c < FNCol; ++c) {
      const double *col = Mat[c].data();
      const bool ok = progress.Run(
          FNRow, [&](int64_t at, int64_t len) { return WriteDoubles(file, col + at, len); });
      if (!ok) return false;
    }
    return true;
  });
}

int TMatrix::LoadBinary(const QString &FName) {
  if (!QFileInfo(FName).isFile()) return -5;
  QFile file(FName);
  TMatBinHeader header;
  if (!file.open(QIODevice::ReadOnly) || !ReadMatBinHeader(file, header)) return -3;
  int result = header.Format != 1 ? -1 : 0;
  if (header.NrLayers != 0 || header.NrTimeSlots != 0) result = -2;
  if (result != 0) return result;
  const int64_t cells = int64_t(header.NrColumns) * header.NrRows;
  if (header.NrColumns < 1 || header.NrRows < 1 || !MatBinHoldsCells(cells, 8, file.size()))
    return -3;
  try {
    Resize(header.NrColumns, header.NrRows);
  } catch (const EQKTMatrixError &) {
    return -3;
  }
  FDataID = header.DataID;
  TCellProgress progress(OnPercentDone, this, cells);
  TDoubleArray buffer(static_cast<size_t>(FNRow));
  for (int c = 0; c < FNCol; ++c) {
    if (!ReadDoubles(file, buffer.data(), FNRow)) return -3;
    progress.Run(FNRow, [&](int64_t at, int64_t len) {
      if (!OnChange) {
        std::copy_n(buffer.begin() + at, len, Mat[c].begin() + at);
      } else {
        for (int64_t r = at; r < at + len; ++r) SetVal(c + 1, int(r) + 1, buffer[size_t(r)]);
      }
      return true;
    });
  }
  return 0;
}

bool TMatrix::ReadBinaryHeader(const QString &FName, int &NrColumns, int &NrRows, QString &DataID,
                               int &Format) const {
  QFile file(FName);
  TMatBinHeader header;
  if (!file.open(QIODevice::ReadOnly) || !ReadMatBinHeader(file, header)) return false;
  NrColumns = header.NrColumns;
  NrRows = header.NrRows;
  DataID = header.DataID;
  Format = header.Format;
  return header.NrLayers == 0 && header.NrTimeSlots == 0 && header.Format == 1;
}
