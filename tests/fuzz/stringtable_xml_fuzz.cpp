// The strarray XML element of TStringArray.
#include "fuzzharness.h"

#include "foundation/stringtable.h"

#include <QBuffer>

namespace {
QByteArray Texts(const TStringArray &s) {
  QBuffer buffer;
  buffer.open(QIODevice::WriteOnly);
  s.WriteToOpenXMLFile(buffer, false, QString());
  return buffer.data();
}
}  // namespace

VARELO_FUZZ_TARGET(stringtable_xml) {
  const QString path = InputFile(input, QStringLiteral(".xml"));
  for (const QString &id : {QString(), QStringLiteral("names")}) {
    TStringArray s;
    s.Resize(2, 2);
    s.SetString(1, 1, QStringLiteral("one"));
    s.SetString(2, 2, QStringLiteral("four"));
    const QByteArray before = Texts(s);
    int changes = 0;
    s.OnChange = [&changes](QObject *) { ++changes; };
    bool ok = true;
    CheckedRead("TStringArray::LoadFromXMLFile", [&] { ok = s.LoadFromXMLFile(path, id); });
    // Without an element nothing changes, and no event tells of a change.
    if (!ok && changes == 0) ExpectUnchanged(before, Texts(s), "TStringArray::LoadFromXMLFile");
  }
}
