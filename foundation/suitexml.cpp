// Head lines and start-tag search of the suite's XML elements.
#include "foundation/suitexml.h"

#include "foundation/htmlsupport.h"
#include "foundation/readfailure.h"
#include "foundation/scanning.h"
#include "foundation/streams.h"
#include "foundation/stringutils.h"

// Writes the opening lines of a suite XML element and finds such an element again in a sequence of
// lines. The writer stops at the first line that fails, because the && chain skips the rest. The
// search compares lower-cased text and decodes the id that the writer escaped. Only DataID is
// escaped on output, so ClassName and Tag must already be fit for a comment and a tag name.
bool WriteSuiteXMLHead(QIODevice &Out, bool CreateHeader, const QString &ClassName,
                       const QString &Tag, const QString &DataID) {
  if (CreateHeader &&
      !WriteLnToStream(Out, QStringLiteral("<?xml version=\"1.0\" encoding=\"windows-1252\"?>")))
    return false;
  return WriteLnToStream(Out, QString()) &&
         WriteLnToStream(Out, QStringLiteral("<!-- ") + ClassName +
                                  QStringLiteral(" / QKT Component Suite -->")) &&
         WriteLnToStream(Out, u'<' + Tag + QStringLiteral(" sig=\"QKTCSuite\" vers=\"1.0\" id=\"") +
                                  XMLEscaped(DataID) + QStringLiteral("\">"));
}

bool FindSuiteXMLStart(const std::function<bool(QString &Line)> &NextLine, const QString &Tag,
                       const QString &DataID, QString &FoundID) {
  const QString wanted = AsciiLowerCase(DataID);
  const QString open = u'<' + AsciiLowerCase(Tag);
  QString line;
  while (NextLine(line)) {
    line = AsciiLowerCase(line);
    // Both marks must stand on the same line, so a start tag has to be written without a line
    // break between them.
    if (!line.contains(open) || !line.contains(QStringLiteral("qktcsuite"))) continue;
    QString id;
    const qsizetype at = line.indexOf(QStringLiteral("id=\""));
    if (at >= 0) {
      const qsizetype from = at + 4, close = line.indexOf(u'"', from);
      // Without a closing quote the length -1 makes mid() take the rest of the line.
      id = AsciiLowerCase(
          DecodeHTMLEntities(line.mid(from, close < 0 ? -1 : close - from)).trimmed());
    }
    // An empty DataID accepts the first suite element with this tag, even one without an id;
    // FoundID is then empty.
    if (!wanted.isEmpty() && id != wanted) continue;
    FoundID = id;
    return true;
  }
  return false;
}

int XMLInt(const QString &Text) {
  int pos = 1;
  return ScanIntAt(Text, pos);
}

QString XMLEscaped(const QString &Text) {
  return Text.toHtmlEscaped();
}

TReadFailure MissingXMLElement(const QString &Tag, const QString &DataID) {
  const QString what = QStringLiteral("no <%1> element").arg(Tag);
  return TextReadFailure(
      0, 0,
      DataID.isEmpty() ? what : what + QStringLiteral(" with the id %1").arg(QuotedFound(DataID)));
}
