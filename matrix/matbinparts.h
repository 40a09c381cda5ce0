// Pieces of the binary record files shared by the matrix classes: opening with the header checks,
// and the percent reports.
#pragma once

#include "foundation/basetypes.h"
#include "foundation/declaredsize.h"
#include "foundation/errors.h"
#include "foundation/matrixbinfile.h"
#include "matrix/fileresults.h"

#include <QFile>
#include <QFileInfo>
#include <QObject>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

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

// Reads the header of FName. False when the file cannot be opened or is shorter than a record.
inline bool ReadMatBinHeaderOf(QFile &file, const QString &FName, TMatBinHeader &header) {
  file.setFileName(FName);
  return file.open(QIODevice::ReadOnly) && ReadMatBinHeader(file, header);
}

// The failure of a header that cannot be read: no such file, or one shorter than a header.
inline TReadFailure MatBinOpenFailure(const QFile &file) {
  return file.isOpen() ? MatBinShortHeader(file.size())
                       : TextReadFailure(0, 0, QStringLiteral("the file cannot be opened"));
}

// Opens FName for reading its cells: mbrOK, mbrNoFile, mbrBadSize no header, mbrBadFormat a
// format other than Format, mbrBadDimensions time slots, or layers where there must be none
// (Layered false) or none where there must be some (Layered true); mbrBadDimensions wins over
// mbrBadFormat. failure receives the place and reason of any other code.
inline int OpenMatBinFile(QFile &file, const QString &FName, int Format, bool Layered,
                          TMatBinHeader &header, TReadFailure &failure) {
  failure.Clear();
  if (!QFileInfo(FName).isFile()) {
    failure = TextReadFailure(0, 0, QStringLiteral("the file does not exist"));
    return mbrNoFile;
  }
  if (!ReadMatBinHeaderOf(file, FName, header)) {
    failure = MatBinOpenFailure(file);
    return mbrBadSize;
  }
  if (header.NrTimeSlots != 0 || (Layered ? header.NrLayers == 0 : header.NrLayers != 0)) {
    failure = MatBinDimensionFailure(header, Layered);
    return mbrBadDimensions;
  }
  if (header.Format != Format) {
    failure = MatBinFormatFailure(header, Format);
    return mbrBadFormat;
  }
  return mbrOK;
}

// The header's sizes, id and format into the outputs of a ReadBinaryHeader.
inline void TakeMatBinHeader(const TMatBinHeader &header, int &NrColumns, int &NrRows,
                             int &NrLayers, int &NrTimeSlots, QString &DataID, int &Format) {
  NrColumns = header.NrColumns;
  NrRows = header.NrRows;
  NrLayers = header.NrLayers;
  NrTimeSlots = header.NrTimeSlots;
  DataID = header.DataID;
  Format = header.Format;
}

inline bool ReadMatBinCells(QIODevice &file, double *dest, int64_t count) {
  return ReadDoubles(file, dest, count);
}
inline bool ReadMatBinCells(QIODevice &file, int32_t *dest, int64_t count) {
  return ReadInts(file, dest, count);
}
inline bool WriteMatBinCells(QIODevice &file, const double *src, int64_t count) {
  return WriteDoubles(file, src, count);
}
inline bool WriteMatBinCells(QIODevice &file, const int32_t *src, int64_t count) {
  return WriteInts(file, src, count);
}

// Writes the record file of a two-dimensional matrix m with cells of type T in the given Format:
// the header, then the cells column by column with m's OnPercentDone; column(c, buffer) gives the
// rows of column c (0-based), in buffer or elsewhere. False when the file could not be written.
template <class T, class M, class Column>
bool SaveMatBinColumns(const QString &FName, M &m, int Format, Column &&column) {
  TMatBinHeader header;
  header.NrColumns = m.NrOfColumns();
  header.NrRows = m.NrOfRows();
  header.DataID = m.DataID();
  header.Format = Format;
  const int nc = header.NrColumns, nr = header.NrRows;
  return SaveMatBinFile(FName, header, [&](QIODevice &file) {
    TCellProgress progress(m.OnPercentDone, &m, int64_t(nc) * nr);
    std::vector<T> buffer;
    for (int c = 0; c < nc; ++c) {
      const T *cells = column(c, buffer);
      const bool ok = progress.Run(
          nr, [&](int64_t at, int64_t len) { return WriteMatBinCells(file, cells + at, len); });
      if (!ok) return false;
    }
    return true;
  });
}

// The ReadBinaryHeader of a two-dimensional matrix: false (outputs untouched) without a header;
// else the outputs, and true for a file of the given Format without layers and time slots.
inline bool ReadMatBinHeader2D(const QString &FName, int Format, int &NrColumns, int &NrRows,
                               QString &DataID, int &FileFormat) {
  QFile file;
  TMatBinHeader header;
  if (!ReadMatBinHeaderOf(file, FName, header)) return false;
  NrColumns = header.NrColumns;
  NrRows = header.NrRows;
  DataID = header.DataID;
  FileFormat = header.Format;
  return header.NrLayers == 0 && header.NrTimeSlots == 0 && header.Format == Format;
}

// Reads a two-dimensional record file of the given Format into m (resized to the header's size;
// dataID takes its id), column by column with m's OnPercentDone. Direct puts the cells into m.Mat,
// else each goes through SetVal. The codes of OpenMatBinFile, or mbrBadSize for a size the file
// cannot hold (m untouched) or a file that ends early; failure tells where, or is cleared.
template <class T, class M>
int LoadMatBinColumns(const QString &FName, int Format, M &m, QString &dataID, bool direct,
                      TReadFailure &failure) {
  QFile file;
  TMatBinHeader header;
  const int opened = OpenMatBinFile(file, FName, Format, false, header, failure);
  if (opened != mbrOK) return opened;
  const int nc = header.NrColumns, nr = header.NrRows;
  const int64_t cells = int64_t(nc) * nr;
  if (nc < 1 || nr < 1 || !MatBinHoldsCells(cells, sizeof(T), file.size()) ||
      !TDeclaredStorage().Arrays({nc, nr}, sizeof(T)).FitsSource(file.size())) {
    failure = MatBinCountFailure(header, sizeof(T), file.size());
    return mbrBadSize;
  }
  try {
    m.Resize(nc, nr);
  } catch (const EQKTMatrixError &) {
    failure = MatBinCountFailure(header, sizeof(T), file.size());
    return mbrBadSize;
  }
  dataID = header.DataID;
  TCellProgress progress(m.OnPercentDone, &m, cells);
  std::vector<T> buffer(static_cast<size_t>(nr));
  for (int c = 0; c < nc; ++c) {
    if (!ReadMatBinCells(file, buffer.data(), nr)) {
      failure = MatBinEndFailure(file.size());
      return mbrBadSize;
    }
    progress.Run(nr, [&](int64_t at, int64_t len) {
      if (direct) {
        std::copy_n(buffer.begin() + at, len, m.Mat[c].begin() + at);
      } else {
        for (int64_t r = at; r < at + len; ++r) m.SetVal(c + 1, int(r) + 1, buffer[size_t(r)]);
      }
      return true;
    });
  }
  return mbrOK;
}
