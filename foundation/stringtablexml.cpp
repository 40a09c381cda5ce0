// The strarray XML element of TStringArray: written line by line, read tag by tag.
#include "foundation/stringtable.h"

#include "foundation/intoverflow.h"
#include "foundation/safesave.h"
#include "foundation/streams.h"
#include "foundation/suitexml.h"
#include "foundation/textfile.h"
#include "foundation/xmltags.h"

namespace {

// Dimensions read from a file beyond this many cells are taken as damage, not as a table.
constexpr int64_t MaxFileCells = int64_t(1) << 26;

}  // namespace

// Rows are written in displayed order and the sort index is not, so a sorted view is read back as
// the plain row order. Row and column attributes are not part of the element. The first failed
// write ends both loops through ok.
bool TStringArray::WriteToOpenXMLFile(QIODevice &OutFile, bool CreateHeader,
                                      const QString &DataID) const {
  bool ok = WriteSuiteXMLHead(OutFile, CreateHeader, QStringLiteral("TStringArray"),
                              QStringLiteral("strarray"), DataID) &&
            WriteLnToStream(OutFile, QStringLiteral("<numcols>%1</numcols>").arg(FNCol)) &&
            WriteLnToStream(OutFile, QStringLiteral("<numrows>%1</numrows>").arg(FNRow));
  for (int r = 1; r <= FNRow && ok; ++r)
    for (int c = 0; c <= FNCol && ok; ++c) {
      const QString text = GetString(c, r);
      // Empty cells are left out, which is why a reader cannot tell them from cells to be kept.
      // The text is appended after the arg calls, so a "%1" inside it is not taken as a
      // placeholder.
      if (!text.isEmpty())
        ok = WriteLnToStream(OutFile, QStringLiteral("<cell ix=\"%1\" iy=\"%2\">").arg(c).arg(r) +
                                          XMLEscaped(text) + QStringLiteral("</cell>"));
    }
  return ok && WriteLnToStream(OutFile, QStringLiteral("</strarray>"));
}

bool TStringArray::SaveAsXMLFile(const QString &FName, const QString &DataID) const {
  return SaveThroughTemporary(FName,
                              [&](QIODevice &f) { return WriteToOpenXMLFile(f, true, DataID); });
}

// The children up to the closing tag; false when the file ends or is damaged before it.
bool TStringArray::ReadItems(TTextFile &InFile) {
  // The values are compared with the tag index, so their order must follow that of tags.
  enum { tNumCols, tNumRows, tCell, tEnd };
  const TStrArray tags = {QStringLiteral("numcols"), QStringLiteral("numrows"),
                          QStringLiteral("cell"), QStringLiteral("/strarray"), QString()};
  qint64 at = InFile.Pos();
  const auto fail = [&](const QString &reason) {
    FReadFailure = FileReadFailureAt(InFile.FileName(), at, reason, false);
    return false;
  };
  while (true) {
    QString attributes, content;
    // Taken before each tag, so a failure is reported where the offending item starts, not behind
    // it.
    at = InFile.Pos();
    const int tag = ReadXMLTagFromText(InFile, tags, attributes, content);
    if (tag == tNumCols || tag == tNumRows) {
      const int n = XMLInt(content);
      // A dimension below 1 is skipped and the current one stays.
      if (n < 1) continue;
      const int nc = tag == tNumCols ? n : FNCol, nr = tag == tNumRows ? n : FNRow;
      // The dimension not named by this tag comes from the current table. nc + 1 counts column 0:
      // with 3 columns a row has 4 cells, so 16777216 rows just reach the limit of 2^26.
      if (int64_t(nc + 1) * nr > MaxFileCells || !Resize(nc, nr))
        return fail(
            QStringLiteral("%1 columns and %2 rows are more than 2^26 cells").arg(nc).arg(nr));
    } else if (tag == tCell) {
      const int c = XMLInt(GetXMLAttribute(attributes, QStringLiteral("ix")));
      const int r = XMLInt(GetXMLAttribute(attributes, QStringLiteral("iy")));
      // Cells outside the current dimensions are ignored, so the counts have to come before the
      // cells they make room for.
      SetString(c, r, content.left(255));
    } else if (tag == tEnd) {
      return true;
    } else if (InFile.Eof()) {
      // The end of the file is tested last, so a closing tag at the very end still counts as
      // complete; other unknown tags are passed over.
      return fail(QStringLiteral("the file ends before </strarray>"));
    }
  }
}

bool TStringArray::ReadFromOpenXMLFile(TTextFile &InFile, const QString &DataID) {
  QString found;
  const auto nextLine = [&](QString &line) {
    if (InFile.Eof()) return false;
    line = InFile.ReadLine();
    return true;
  };
  FReadFailure.Clear();
  if (!FindSuiteXMLStart(nextLine, QStringLiteral("strarray"), DataID, found)) {
    FReadFailure = MissingXMLElement(QStringLiteral("strarray"), DataID);
    return false;
  }
  // Done only once the element is found, so a miss leaves the view alone. Otherwise iy would be
  // mapped through the old sort order.
  UnSort();
  bool complete = false;
  try {
    complete = ReadItems(InFile);
  } catch (const EIntOverflow &) {
    FReadFailure = TextReadFailure(0, 0, QStringLiteral("a count or an index is out of range"));
    complete = false;
  }
  // Fires after a failed read too, because dimensions and cells read before the failure stay.
  Changed();
  return complete;
}

bool TStringArray::LoadFromXMLFile(const QString &FName, const QString &DataID) {
  TTextFile f;
  if (!f.Open(FName)) {
    // Set here because ReadFromOpenXMLFile, which resets the failure, is not reached.
    FReadFailure = TextReadFailure(0, 0, QStringLiteral("the file cannot be opened"));
    return false;
  }
  return ReadFromOpenXMLFile(f, DataID);
}
