// The assocarray XML element of TAssocArray, from a file and from a buffer.
#include "fuzzharness.h"

#include "foundation/assocarray.h"

#include <QBuffer>
#include <QFile>

// Reads the same input as an XML element into two arrays, one through a file and one through a
// memory buffer, for two ids. The first array already holds a key, the second starts empty. Only
// the contract of CheckedRead is checked.
VARELO_FUZZ_TARGET(assocarray_xml) {
  const QString path = InputFile(input, QStringLiteral(".xml"));
  for (const QString &id : {QString(), QStringLiteral("settings")}) {
    TAssocArray a;
    a.Add(QStringLiteral("key"), 12);
    CheckedRead("TAssocArray::ReadFromXMLStream from a file", [&] {
      QFile f(path);
      if (f.open(QIODevice::ReadOnly)) a.ReadFromXMLStream(f, id);
    });
    TAssocArray b;
    CheckedRead("TAssocArray::ReadFromXMLStream from a buffer", [&] {
      QBuffer buffer;
      buffer.setData(input);
      buffer.open(QIODevice::ReadOnly);
      b.ReadFromXMLStream(buffer, id);
    });
  }
}
