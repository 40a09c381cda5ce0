// The data table XML element from a file, a stream and a text.
#include "fuzzsubjects.h"

#include "datatable/datatable.h"
#include "foundation/codepage1252.h"

#include <QBuffer>

namespace {
// A table the reader refuses stays as it was.
void ReadXMLTable(const std::string &what, const std::function<bool(TDataTable &)> &read) {
  TDataTable t;
  FillSample(t);
  const QByteArray before = Snapshot(t);
  bool ok = true;
  CheckedRead(what, [&] { ok = read(t); });
  if (!ok) ExpectUnchanged(before, Snapshot(t), what);
}
}  // namespace

VARELO_FUZZ_TARGET(datatable_xml) {
  const QString path = InputFile(input, QStringLiteral(".xml"));
  for (const QString &id : {QString(), QStringLiteral("mblmodel")}) {
    ReadXMLTable("TDataTable::LoadFromXMLFile",
                 [&](TDataTable &t) { return t.LoadFromXMLFile(path, id); });
    ReadXMLTable("TDataTable::ReadFromXMLStream", [&](TDataTable &t) {
      QBuffer buffer;
      buffer.setData(input);
      buffer.open(QIODevice::ReadOnly);
      return t.ReadFromXMLStream(buffer, id);
    });
    ReadXMLTable("TDataTable::ReadFromXMLString", [&](TDataTable &t) {
      int start = 1;
      return t.ReadFromXMLString(DecodeWin1252(input), start, id);
    });
  }
}
