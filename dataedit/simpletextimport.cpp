// The simple text import's listing and preview.
#include "dataedit/simpletextimport.h"

#include "datatable/datatable.h"
#include "foundation/codepage1252.h"
#include "foundation/filesys.h"
#include "foundation/linereader.h"
#include "foundation/safesave.h"

#include <QFile>

// Lists the first lines of a text file or clipboard text, and builds a preview table from the file
// without the skipped lines. The preview goes through an auxiliary file, which the CSV reader then
// reads.
bool ListedLinesOfFile(const QString &FName, QStringList &Lines, bool &Abbreviated) {
  QFile f(FName);
  if (!f.open(QIODevice::ReadOnly)) return false;
  Lines.clear();
  QByteArray line;
  // The count is tested first, so no line is read beyond the limit.
  while (Lines.size() < MaxListedLines && ReadCappedLine(f, MaxListedLineBytes, line))
    Lines << DecodeWin1252(line);
  Abbreviated = Lines.size() >= MaxListedLines;
  // An error while reading also gives false, though Lines may already hold some lines.
  return f.error() == QFileDevice::NoError;
}

QStringList ListedPartsOfText(const QString &Text) {
  QStringList parts = Text.split(u'\r');
  if (parts.size() > MaxListedLines) parts.erase(parts.begin() + MaxListedLines, parts.end());
  // A CR LF break leaves its line feed at the start of the next part: "a\r\nb" splits into "a" and
  // "\nb".
  for (QString &p : parts)
    if (p.startsWith(u'\n')) p.remove(0, 1);
  return parts;
}

bool WriteClipboardText(const QString &FName, const QString &Text) {
  const QByteArray bytes = EncodeWin1252(Text + QStringLiteral("\r\n"));
  return SaveThroughTemporary(
      FName, [&bytes](QIODevice &out) { return out.write(bytes) == bytes.size(); });
}

int BuildSimplePreview(const QString &Source, const QString &AuxFile, const TIntArray &Skip,
                       int Separator, int Headings, TDataTable &Preview) {
  // Resetting first means a failed copy leaves no old preview behind.
  Preview.Clear();
  Preview.Resize(1, 1);
  switch (CopyTextFileSkipLines(Source, AuxFile, Skip)) {
    case 0:
      break;
    case -1:
      return 255;
    default:
      return 254;
  }
  Preview.ImportFromCSV(AuxFile, TCSVDelimiters(std::clamp(Separator, 0, 5)),
                        Headings == 1 || Headings == 3, Headings == 2 || Headings == 3);
  return 0;
}
