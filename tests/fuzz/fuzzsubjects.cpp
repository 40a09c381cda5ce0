// Sample contents and snapshots of the containers the readers fill.
#include "fuzzsubjects.h"

#include "datatable/datatable.h"
#include "matrix/intmatrix.h"
#include "matrix/mat3d.h"
#include "matrix/mat4d.h"
#include "matrix/matrix.h"
#include "matrix/vector.h"

#include <initializer_list>

namespace {
// Gives containers small known contents and turns containers into bytes, so that a caller can
// compare them before and after a failed read. FillSample sets the size first and then numbers the
// cells by their positions, counted from 1. Snapshot writes the dimensions and then the contents
// in a fixed order. Numbers go in as their raw memory, so snapshots are meant for comparison
// within one process, not for storage.
void AppendInts(QByteArray &bytes, std::initializer_list<int> values) {
  for (const int v : values) bytes.append(reinterpret_cast<const char *>(&v), sizeof v);
}
// Comparing raw bytes is stricter than ==: 0.0 and -0.0 differ, while a NaN equals another with
// the same bits.
void AppendReal(QByteArray &bytes, double v) {
  bytes.append(reinterpret_cast<const char *>(&v), sizeof v);
}
void AppendText(QByteArray &bytes, const QString &text) {
  bytes += text.toUtf8();
  // Without the closing zero byte the texts "ab" and "c" would give the same bytes as "a" and
  // "bc".
  bytes += '\0';
}
}  // namespace

void FillSample(TMatrix &m) {
  m.Resize(3, 2);
  // Column 2, row 1 gets 21.5; the half is lost if a value passes through an integer.
  for (int c = 1; c <= 3; ++c)
    for (int r = 1; r <= 2; ++r) m.SetVal(c, r, c * 10 + r + 0.5);
}

void FillSample(TIntMatrix &m) {
  m.Resize(3, 2);
  for (int c = 1; c <= 3; ++c)
    for (int r = 1; r <= 2; ++r) m.SetVal(c, r, c * 10 + r);
}

void FillSample(TVector &v) {
  v.Resize(4);
  for (int i = 1; i <= 4; ++i) v.SetVal(i, i + 0.25);
}

void FillSample(TMat3D &m) {
  m.Resize(2, 2, 2);
  // The digits are the position: x = 2, y = 1, z = 2 gives 212.
  for (int x = 1; x <= 2; ++x)
    for (int y = 1; y <= 2; ++y)
      for (int z = 1; z <= 2; ++z) m.SetVal(x, y, z, x * 100 + y * 10 + z);
}

void FillSample(TMat4D &m) {
  m.Resize(2, 2, 2, 2);
  for (int x = 1; x <= 2; ++x)
    for (int y = 1; y <= 2; ++y)
      for (int z = 1; z <= 2; ++z)
        for (int t = 1; t <= 2; ++t) m.SetVal(x, y, z, t, x * 1000 + y * 100 + z * 10 + t);
}

void FillSample(TDataTable &t) {
  t.Resize(3, 2);
  for (int c = 1; c <= 3; ++c)
    for (int r = 1; r <= 2; ++r) t.SetElem(c, r, c * 10 + r + 0.5);
  // Snapshot records everything set from here on, so a failed reader that resets just a name, an
  // attribute, a state or the comment is noticed too. A new property needs a line both here and
  // there.
  t.SetColName(2, QStringLiteral("second"));
  t.SetRowName(1, QStringLiteral("first row"));
  t.SetRowAttrib(2, 7);
  t.SetCellState(3, 1, csMarkA);
  t.SetMScaleType(1, stNominal);
  // Snapshot covers the ordinals 0 to MaxNominalOrdinal, so the 11 must stay within them to be
  // seen.
  t.SetNominalID(1, 11, QStringLiteral("eleven"));
  t.SetComment(QStringLiteral("sample"));
}

QByteArray Snapshot(const TMatrix &m) {
  QByteArray bytes;
  // The dimensions keep shapes apart: the same six values in 3 columns of 2 and in 2 columns of 3
  // would otherwise give equal bytes.
  AppendInts(bytes, {m.NrOfColumns(), m.NrOfRows()});
  for (int c = 1; c <= m.NrOfColumns(); ++c)
    for (int r = 1; r <= m.NrOfRows(); ++r) AppendReal(bytes, m.GetVal(c, r));
  return bytes;
}

QByteArray Snapshot(const TIntMatrix &m) {
  QByteArray bytes;
  AppendInts(bytes, {m.NrOfColumns(), m.NrOfRows()});
  for (int c = 1; c <= m.NrOfColumns(); ++c)
    for (int r = 1; r <= m.NrOfRows(); ++r) AppendInts(bytes, {m.GetVal(c, r)});
  return bytes;
}

QByteArray Snapshot(const TVector &v) {
  QByteArray bytes;
  AppendInts(bytes, {v.NrOfElem()});
  for (int i = 1; i <= v.NrOfElem(); ++i) AppendReal(bytes, v.GetVal(i));
  return bytes;
}

QByteArray Snapshot(const TMat3D &m) {
  QByteArray bytes;
  AppendInts(bytes, {m.NrOfColumns(), m.NrOfRows(), m.NrOfLayers()});
  for (int x = 1; x <= m.NrOfColumns(); ++x)
    for (int y = 1; y <= m.NrOfRows(); ++y)
      for (int z = 1; z <= m.NrOfLayers(); ++z) AppendReal(bytes, m.GetVal(x, y, z));
  return bytes;
}

QByteArray Snapshot(const TMat4D &m) {
  QByteArray bytes;
  AppendInts(bytes, {m.NrOfColumns(), m.NrOfRows(), m.NrOfLayers(), m.NrOfTimeSlots()});
  for (int x = 1; x <= m.NrOfColumns(); ++x)
    for (int y = 1; y <= m.NrOfRows(); ++y)
      for (int z = 1; z <= m.NrOfLayers(); ++z)
        for (int t = 1; t <= m.NrOfTimeSlots(); ++t) AppendReal(bytes, m.GetVal(x, y, z, t));
  return bytes;
}

QByteArray Snapshot(const TDataTable &t) {
  QByteArray bytes;
  AppendInts(bytes, {t.NrOfColumns(), t.NrOfRows()});
  AppendText(bytes, t.Comment());
  for (int c = 1; c <= t.NrOfColumns(); ++c) {
    AppendText(bytes, t.ColName(c));
    AppendInts(bytes, {t.ColAttrib(c), int(t.MScaleType(c))});
    // An ordinal with an empty text still adds its zero byte, so a text that moves to another
    // ordinal changes the snapshot.
    for (int o = 0; o <= MaxNominalOrdinal; ++o) AppendText(bytes, t.NominalID(c, o));
  }
  for (int r = 1; r <= t.NrOfRows(); ++r) {
    AppendText(bytes, t.RowName(r));
    AppendInts(bytes, {t.RowAttrib(r)});
  }
  for (int c = 1; c <= t.NrOfColumns(); ++c)
    for (int r = 1; r <= t.NrOfRows(); ++r) {
      AppendReal(bytes, t.Elem(c, r));
      AppendInts(bytes, {t.CellState(c, r)});
    }
  return bytes;
}
