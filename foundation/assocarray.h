// TAssocArray, a small order-keeping dictionary from text keys to variant values, with its XML
// element "assocarray" that records each value's variant type code.
#pragma once

#include "foundation/readfailure.h"

#include <QHash>
#include <QMetaType>
#include <QObject>
#include <QString>
#include <QVariant>

#include <cstdint>
#include <vector>

class QIODevice;

// A currency amount: the value times 10000, as the platform's currency type holds it.
struct TCurrency {
  int64_t Value = 0;
  friend bool operator==(TCurrency a, TCurrency b) { return a.Value == b.Value; }
};
Q_DECLARE_METATYPE(TCurrency)

// The platform's variant type codes, as files store them.
enum TVarTypeCode : int {
  varNoCode = -1,   // a type the platform has no code for
  varEmpty = 0,     // an invalid QVariant
  varNull = 1,      // nullptr
  varSmallInt = 2,  // short
  varInteger = 3,   // int
  varSingle = 4,    // float
  varDouble = 5,
  varCurrency = 6,  // TCurrency
  varDate = 7,      // QDateTime
  varBoolean = 11,
  varShortInt = 16,  // signed char
  varByte = 17,      // unsigned char
  varWord = 18,      // unsigned short
  varLongWord = 19,  // unsigned int
  varInt64 = 20,
  varUInt64 = 21,
  varString = 256,  // 8-bit text, read back as text
  varUString = 258  // text
};

// The TVarTypeCode of a value (varString is never given; varNoCode for a type without one).
int VariantTypeCode(const QVariant &v);

// The platform's conversion of a value to text: numbers in decimal (reals with up to 15
// significant digits), "True"/"False", dates as "yyyy-MM-dd hh:mm:ss" (24-hour clock), texts as
// they are, the empty text for empty and null values.
QString VariantToPlatformText(const QVariant &v);

// The value of type code code that text gives (VariantToPlatformText read back; varSmallInt,
// varInteger and varShortInt..varWord come back as int, varLongWord and varInt64 as 64-bit int,
// varString and varUString as text). False, with value unchanged, when the text does not fit
// the type; other codes leave value as it was.
bool VariantFromPlatformText(int code, const QString &text, QVariant &value);

// Entries 1..NumEntries in insertion order, except that a removal moves the last entry into the
// gap. Lookups compare keys as texts, after folding A-Z to lower case when IgnoreCase is set; the
// first equal key wins. Beyond a few dozen entries a hash index serves the lookups.
class TAssocArray : public QObject {
  Q_OBJECT

 public:
  // Empty, Granularity 1024, IgnoreCase true.
  explicit TAssocArray(QObject *owner = nullptr);

  QString DataID() const { return FDataID; }
  void SetDataID(const QString &value) { FDataID = value; }
  bool IgnoreCase() const { return FIgnoreCase; }
  void SetIgnoreCase(bool value);
  int Granularity() const { return FGranularity; }
  // Capacity grows by this many entries (at least 1).
  void SetGranularity(int value) { FGranularity = value; }
  int NumEntries() const { return FNEntries; }

  // With IgnoreCase the key is stored in lower case. An existing key gets the new value.
  void Add(const QString &Key, const QVariant &Value);
  bool Remove(const QString &Key);
  // Null (a nullptr variant) when the key is absent.
  QVariant Resolve(const QString &Key) const;
  // The empty text when absent or null.
  QString ResolveAsString(const QString &Key) const;
  // Numbers as they are, texts by the number at their start ("." or ","); 0 otherwise.
  double ResolveAsNumber(const QString &Key) const;
  // Integers (limited to 32 bits), reals rounded (halves to even), texts by the integer at their
  // start; 0 otherwise. A text integer beyond 32 bits raises EIntOverflow.
  int ResolveAsInt(const QString &Key) const;
  // No entries; the capacity becomes Granularity.
  void Clear();

  // Keys and values of entry ix; the empty text (as a text value) outside 1..NumEntries.
  QString Keys(int ix) const { return GetKeys(ix); }
  QString GetKeys(int ix) const;
  // Stored as given (not lower-cased); ignored outside 1..NumEntries.
  void SetKeys(int ix, const QString &v);
  QVariant Values(int ix) const { return GetValues(ix); }
  QVariant GetValues(int ix) const;
  void SetValues(int ix, const QVariant &v);

  // Adds every name=value pair of an XML attribute text as a text value (values decoded);
  // the number of pairs added.
  int AddXMLAttributes(const QString &Attributes);

  // Keys, values and DataID escaped; a value of a type without a code is written with the code
  // 0 and reads back as empty. False when a write fails.
  bool WriteToXMLStream(QIODevice &OutStream, bool CreateHeader, const QString &DataID) const;
  // Reads from the stream's position the next assocarray element whose id equals DataID without
  // regard to case (any element for an empty DataID); DataID() becomes that id in lower case.
  // Entries the stream does not name keep their keys and values. False when no element is found
  // (nothing changes), or when the stream ends or holds a bad count or value before the closing
  // tag (what was read stays); LastReadFailure() then tells where.
  bool ReadFromXMLStream(QIODevice &InStream, const QString &DataID);
  const TReadFailure &LastReadFailure() const { return FReadFailure; }

  // Copies entries and settings. Any other source raises std::invalid_argument.
  void Assign(const QObject *Source);
  void AssignTo(QObject *Dest) const;

 private:
  QString Normalized(const QString &Key) const;
  // 0-based index of the first entry with an equal key; -1 when none.
  int Find(const QString &Key) const;
  void BuildIndex() const;
  void SetCapacity(int n);
  bool ReadItems(QIODevice &InStream);
  bool ReadEntry(const QString &Attributes);

  int FNEntries = 0;
  std::vector<QVariant> FDataArray;
  std::vector<QString> FKeyArray;
  int FGranularity = 1024;
  bool FIgnoreCase = true;
  QString FDataID;
  // First index of each normalized key; kept only while valid and without duplicate keys.
  mutable QHash<QString, int> FIndex;
  mutable bool FIndexValid = false;
  mutable bool FHasDuplicates = false;
  TReadFailure FReadFailure;
};
