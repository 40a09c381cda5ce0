// ASC data files, read by every container that imports them and pasted into a data table.
#include "fuzzsubjects.h"

#include "datatable/datatable.h"
#include "foundation/filesys.h"
#include "matrix/intmatrix.h"
#include "matrix/matrix.h"
#include "matrix/vector.h"

#include <QBuffer>

namespace {
// The table's readers keep its contents on any code but 0.
void ReadTable(const std::string &what, const std::function<int(TDataTable &)> &read) {
  TDataTable t;
  FillSample(t);
  const QByteArray before = Snapshot(t);
  int result = 0;
  CheckedRead(what, [&] { result = read(t); });
  // An exception caught in CheckedRead leaves result at 0, so the comparison is skipped and only
  // the exception is reported.
  if (result != 0) ExpectUnchanged(before, Snapshot(t), what);
}

// Each call wraps the input in a new buffer at position 0, so every reader sees all of it. The
// buffer is local: read must be done with the device when it returns.
int FromStream(const QByteArray &input, const std::function<int(QIODevice &)> &read) {
  QBuffer buffer;
  buffer.setData(input);
  buffer.open(QIODevice::ReadOnly);
  return read(buffer);
}
}  // namespace

VARELO_FUZZ_TARGET(asc) {
  const QString path = InputFile(input, QStringLiteral(".asc"));
  // One comment and one cust serve all the calls below, so whatever a reader leaves in them is
  // what the next one gets.
  QString comment;
  TStr2DArray cust;
  CheckedRead("ReadHeaderOfASC", [&] {
    int nf = 0, no = 0;
    bool a = false, b = false, c = false, d = false;
    ReadHeaderOfASC(path, comment, nf, no, a, b, c, d);
  });
  // ImportASC returns 0 for success while ReadContainer expects true, hence the == 0; without it a
  // failure code would convert to true and skip the check for an unchanged container.
  ReadContainer<TMatrix>("TMatrix::ImportASC",
                         [&](TMatrix &m) { return m.ImportASC(path, comment, cust) == 0; });
  ReadContainer<TIntMatrix>("TIntMatrix::ImportASC",
                            [&](TIntMatrix &m) { return m.ImportASC(path, comment) == 0; });
  ReadContainer<TVector>("TVector::ImportASC",
                         [&](TVector &v) { return v.ImportASC(path, comment) == 0; });
  ReadTable("TDataTable::ImportASC", [&](TDataTable &t) { return t.ImportASC(path, cust); });
  ReadTable("TDataTable::ImportASC with a cell cap", [&](TDataTable &t) {
    bool cut = false;
    return t.ImportASC(path, 5, cut);
  });
  ReadTable("TDataTable::ImportASC from a stream", [&](TDataTable &t) {
    return FromStream(input, [&](QIODevice &d) { return t.ImportASC(d); });
  });
  ReadTable("TDataTable::ReadFromASC",
            [&](TDataTable &t) { return t.ReadFromASC(path, 2, 1, true); });
  ReadTable("TDataTable::ReadFromASC from a stream", [&](TDataTable &t) {
    return FromStream(input, [&](QIODevice &d) { return t.ReadFromASC(d, 1, 2, false); });
  });
}
