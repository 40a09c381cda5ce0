// CSV files imported into a data table with each delimiter and heading choice.
#include "fuzzsubjects.h"

#include "datatable/datatable.h"

VARELO_FUZZ_TARGET(csv) {
  const QString path = InputFile(input, QStringLiteral(".csv"));
  struct TChoice {
    TCSVDelimiters Delimiter;
    bool ColHeaders, RowHeaders;
    int Skip, Last;
  };
  for (const TChoice &c :
       {TChoice{csvComma, true, true, 0, 0}, TChoice{csvSemicolon, false, true, 1, 0},
        TChoice{csvBlank, true, false, 0, 3}, TChoice{csvTab, false, false, 0, 0}}) {
    TDataTable t;
    FillSample(t);
    const QByteArray before = Snapshot(t);
    int result = 0;
    CheckedRead("TDataTable::ImportFromCSV", [&] {
      result = t.ImportFromCSV(path, c.Delimiter, c.Skip, c.Last, c.ColHeaders, c.RowHeaders);
    });
    // Only a file too large or an argument refused leaves the table as it was.
    if (!CSVImportReadTheFile(result)) ExpectUnchanged(before, Snapshot(t), "TDataTable::ImportFromCSV");
  }
}
