// The replist XML element of the report list's store, from a file, a stream and a text.
#include "fuzzharness.h"

#include "controls/reportlistdata.h"
#include "foundation/codepage1252.h"

#include <QBuffer>

namespace {
// The callback returns nothing, so a failure is not seen here and the store is not compared
// afterwards; what is checked is whatever CheckedRead watches during the read.
void ReadStore(const std::string &what, const std::function<void(TRLData &)> &read) {
  TRLData d;
  d.SetNrOfColumns(2);
  d.SetNrOfRows(2);
  d.SetElem(1, 2, QStringLiteral("kept"));
  CheckedRead(what, [&] { read(d); });
}
}  // namespace

VARELO_FUZZ_TARGET(reportlist_xml) {
  const QString path = InputFile(input, QStringLiteral(".xml"));
  // Three ways in for each of two ids make six reads, each on a fresh 2 by 2 store.
  for (const QString &id : {QString(), QStringLiteral("sales")}) {
    ReadStore("TRLData::LoadFromXMLFile", [&](TRLData &d) { d.LoadFromXMLFile(path, id); });
    ReadStore("TRLData::ReadFromXMLStream", [&](TRLData &d) {
      QBuffer buffer;
      buffer.setData(input);
      buffer.open(QIODevice::ReadOnly);
      d.ReadFromXMLStream(buffer, id);
    });
    // This reader takes text, so the raw bytes are decoded as Windows-1252 first.
    ReadStore("TRLData::ReadFromXMLString",
              [&](TRLData &d) { d.ReadFromXMLString(DecodeWin1252(input), id); });
  }
}
