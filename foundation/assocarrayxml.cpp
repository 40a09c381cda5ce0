// The assocarray XML element of TAssocArray: written line by line, read tag by tag from a stream.
#include "foundation/assocarray.h"

#include "foundation/intoverflow.h"
#include "foundation/readfailure.h"
#include "foundation/streams.h"
#include "foundation/suitexml.h"
#include "foundation/xmltags.h"

#include <QIODevice>

namespace {

// A count beyond this is taken as damage when the stream's length cannot tell.
constexpr int MaxSequentialEntries = 1 << 24;

// A null value would turn into the empty text, so it is written as "0"; its type code, written
// beside it, is what marks it as null.
QString ValueText(const QVariant &v, int code) {
  return code == varNull ? QStringLiteral("0") : VariantToPlatformText(v);
}

}  // namespace

// The && chain and the loop condition stop at the first failed write, so nothing further, not even
// the closing tag, follows a failure.
bool TAssocArray::WriteToXMLStream(QIODevice &OutStream, bool CreateHeader,
                                   const QString &DataID) const {
  bool ok =
      WriteSuiteXMLHead(OutStream, CreateHeader, QStringLiteral("TAssocArray"),
                        QStringLiteral("assocarray"), DataID) &&
      WriteLnToStream(OutStream, QStringLiteral("<numentries>%1</numentries>").arg(FNEntries));
  for (int k = 1; k <= FNEntries && ok; ++k) {
    const QVariant &v = FDataArray[size_t(k - 1)];
    const int code = VariantTypeCode(v);
    // The numbers are filled in before the pieces are joined, so a key or value that contains "%1"
    // is never taken for a placeholder. The code -1 is raised to 0 here.
    ok = WriteLnToStream(
        OutStream, QStringLiteral("<assoc ix=\"%1\" key=\"").arg(k) +
                       XMLEscaped(FKeyArray[size_t(k - 1)]) + QStringLiteral("\" value=\"") +
                       XMLEscaped(ValueText(v, code)) +
                       QStringLiteral("\" type=\"%1\" />").arg(std::max(code, int(varEmpty))));
  }
  return ok && WriteLnToStream(OutStream, QStringLiteral("</assocarray>"));
}

bool TAssocArray::ReadFromXMLStream(QIODevice &InStream, const QString &DataID) {
  // Set by the read that reaches the end of the stream. The line from that read is still handed
  // out; only the next call returns false.
  bool ended = false;
  const auto nextLine = [&](QString &line) {
    if (ended) return false;
    line = ReadLineFromStream(InStream, ended, 0);
    return true;
  };
  QString found;
  FReadFailure.Clear();
  if (!FindSuiteXMLStart(nextLine, QStringLiteral("assocarray"), DataID, found)) {
    FReadFailure = MissingXMLElement(QStringLiteral("assocarray"), DataID);
    return false;
  }
  FDataID = DataID.isEmpty() ? QString() : found;
  try {
    return ReadItems(InStream);
  } catch (const EIntOverflow &) {
    // An integer overflow below ReadItems ends as an ordinary false. Entries stored before it
    // stay, and the failure carries no position.
    FReadFailure = TextReadFailure(0, 0, QStringLiteral("a count or an index is out of range"));
    return false;
  }
}

// Expects the stream just behind the opening tag. The numentries element has to precede the
// entries, because ReadEntry skips an ix above FNEntries. Tags that match no case are passed over.
bool TAssocArray::ReadItems(QIODevice &InStream) {
  // These ordinals are compared with the index of the matched tag, so they must keep the order of
  // the tags list.
  enum { tNumEntries, tAssoc, tEnd };
  const TStrArray tags = {QStringLiteral("numentries"), QStringLiteral("assoc"),
                          QStringLiteral("/assocarray"), QString()};
  qint64 at = InStream.pos();
  const auto fail = [&](const QString &reason) {
    FReadFailure = DeviceReadFailureAt(InStream, at, reason, false);
    return false;
  };
  while (true) {
    QString attributes, content;
    at = InStream.pos();
    const int tag = ReadXMLTagFromStream(InStream, tags, attributes, content);
    if (tag == tNumEntries) {
      const int n = std::max(XMLInt(content), 0);
      // An entry takes more than one byte, so a count above the bytes left must be damage.
      // Checking it before SetCapacity keeps a bad count from allocating huge storage.
      const qint64 limit =
          InStream.isSequential() ? MaxSequentialEntries : InStream.size() - InStream.pos();
      if (n > limit)
        return fail(
            QStringLiteral("%1 entries are more than the rest of the data can hold").arg(n));
      FNEntries = n;
      // Rounds up to whole granules, always beyond n: with Granularity 1024, n = 1000 gives 1024
      // and n = 1024 gives 2048. The inner maximum prevents a division by zero.
      if (n >= 1) SetCapacity(std::max(FGranularity, 1) * (n / std::max(FGranularity, 1) + 1));
      FIndexValid = false;
    } else if (tag == tAssoc) {
      if (!ReadEntry(attributes))
        return fail(QStringLiteral("the value %1 does not fit its type %2")
                        .arg(QuotedFound(GetXMLAttribute(attributes, QStringLiteral("value"))),
                             GetXMLAttribute(attributes, QStringLiteral("type"))));
    } else if (tag == tEnd) {
      return true;
    } else if (InStream.atEnd()) {
      return fail(QStringLiteral("the data end before </assocarray>"));
    }
  }
}

bool TAssocArray::ReadEntry(const QString &Attributes) {
  const int ix = XMLInt(GetXMLAttribute(Attributes, QStringLiteral("ix")));
  // An index outside the announced count is skipped without counting as a failure.
  if (ix < 1 || ix > FNEntries) return true;
  FKeyArray[size_t(ix - 1)] = GetXMLAttribute(Attributes, QStringLiteral("key"));
  FIndexValid = false;
  const int code = XMLInt(GetXMLAttribute(Attributes, QStringLiteral("type")));
  // The key is already replaced at this point, so a value that does not fit leaves the new key
  // beside the old value.
  return VariantFromPlatformText(code, GetXMLAttribute(Attributes, QStringLiteral("value")),
                                 FDataArray[size_t(ix - 1)]);
}
