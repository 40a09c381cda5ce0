// CSV files imported into the report list's store.
#include "fuzzharness.h"

#include "controls/reportlistdata.h"

#include <QBuffer>

namespace {
// The store written as XML into memory, which makes two states comparable as bytes.
QByteArray Contents(TRLData &d) {
  QBuffer buffer;
  buffer.open(QIODevice::WriteOnly);
  d.WriteToXMLStream(buffer, false, QString());
  return buffer.data();
}
}  // namespace

VARELO_FUZZ_TARGET(reportlist_csv) {
  const QString path = InputFile(input, QStringLiteral(".csv"));
  // Four delimiter settings with and without a header line give eight imports, each into its own
  // store.
  for (const TCSVDelimiters delimiter : {csvComma, csvSemicolon, csvTab, csvUnknown})
    for (const bool headers : {true, false}) {
      TRLData d;
      d.SetNrOfColumns(2);
      d.SetNrOfRows(1);
      // Column 2 of row 1 holds a known text, so an import that clears or resizes the store before
      // failing is caught.
      d.SetElem(2, 1, QStringLiteral("kept"));
      const QByteArray before = Contents(d);
      int result = 0;
      CheckedRead("TRLData::ImportCSV", [&] { result = d.ImportCSV(path, delimiter, headers); });
      if (result != 0) ExpectUnchanged(before, Contents(d), "TRLData::ImportCSV");
    }
}
