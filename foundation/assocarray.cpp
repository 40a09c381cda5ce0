// TAssocArray: parallel key and value arrays, a lazily built hash index, and the variant type
// codes and texts of its XML element.
#include "foundation/assocarray.h"

#include "foundation/assignment.h"
#include "foundation/htmlsupport.h"
#include "foundation/platformtext.h"
#include "foundation/scanning.h"
#include "foundation/stringutils.h"

#include <QDateTime>

#include <algorithm>
#include <cmath>
#include <limits>

namespace {

// Up to this many entries a linear search is as quick as hashing the key.
constexpr int IndexThreshold = 32;

// Limits v to the 32-bit range first, as converting a larger double to int is undefined: 3e9
// becomes 2147483647.
int ClampToInt(double v) {
  constexpr double lo = std::numeric_limits<int32_t>::min(),
                   hi = std::numeric_limits<int32_t>::max();
  return int(std::clamp(v, lo, hi));
}

// Value counts ten-thousandths and is split in integer arithmetic, so no digit is lost: -12500
// gives "-1.25", 30000 gives "3".
QString CurrencyText(TCurrency c) {
  // Negating as unsigned also covers the lowest int64_t, whose magnitude the signed type cannot
  // hold.
  const uint64_t abs = c.Value < 0 ? uint64_t(0) - uint64_t(c.Value) : uint64_t(c.Value);
  QString s = (c.Value < 0 ? QStringLiteral("-") : QString()) + QString::number(abs / 10000);
  QString frac = QString::asprintf("%04d", int(abs % 10000));
  while (frac.endsWith(u'0')) frac.chop(1);
  return frac.isEmpty() ? s : s + u'.' + frac;
}

QString DateText(const QDateTime &dt) {
  const QDate d = dt.date();
  const QTime t = dt.time();
  return QString::asprintf("%04d-%02d-%02d %02d:%02d:%02d", d.year(), d.month(), d.day(), t.hour(),
                           t.minute(), t.second());
}

// Compares codes as numbers, so renumbering or inserting one between varShortInt and varInt64
// changes which types count as integers.
bool IsIntegerCode(int code) {
  return code == varSmallInt || code == varInteger || (code >= varShortInt && code <= varInt64);
}

bool IsTextCode(int code) {
  return code == varString || code == varUString;
}

// The platform's text-to-Boolean conversion: true/false in any case, or an integer.
bool TextToBool(const QString &text, bool &value) {
  const QString t = text.trimmed();
  int64_t n = 0;
  if (SameTextAscii(t, u"true"))
    value = true;
  else if (SameTextAscii(t, u"false"))
    value = false;
  else if (TextToInt64(t, n))
    value = n != 0;
  else
    return false;
  return true;
}

}  // namespace

// A false answer leaves value as it was. A code without a branch here, such as varEmpty, answers
// true and leaves it untouched too.
bool VariantFromPlatformText(int code, const QString &text, QVariant &value) {
  int64_t n = 0;
  double x = 0;
  bool b = false;
  if (code == varNull) {
    value = QVariant::fromValue(nullptr);
  } else if (code == varSmallInt || code == varInteger || code == varShortInt || code == varByte ||
             code == varWord) {
    // The range is tested before narrowing to int, which could change the number. All these types
    // are stored as int, so VariantTypeCode later reports varInteger for them.
    if (!TextToInt64(text, n) || n < std::numeric_limits<int32_t>::min() ||
        n > std::numeric_limits<int32_t>::max())
      return false;
    value = int(n);
  } else if (code == varSingle || code == varDouble || code == varCurrency) {
    if (!TextToFloat(text, x)) return false;
    // Scales to ten-thousandths, "1.25" becoming 12500; rounding absorbs the binary error of the
    // product.
    value =
        code == varCurrency ? QVariant::fromValue(TCurrency{std::llround(x * 10000)}) : QVariant(x);
  } else if (code == varDate) {
    int error = 0;
    try {
      // Failure can come as an error number or as an exception; both end as a plain false.
      x = ScanDateTime(text, QStringLiteral("yyyy-MM-dd HH:mm:ss"), lgEnglish, error);
    } catch (const EDateTimeEncodeError &) {
      return false;
    }
    if (error != 0) return false;
    value = DateTimeToQDateTime(x);
  } else if (code == varBoolean) {
    if (!TextToBool(text, b)) return false;
    value = b;
  } else if (code == varLongWord || code == varInt64) {
    if (!TextToInt64(text, n)) return false;
    // Unsigned 32-bit values above 2147483647 do not fit an int, hence the 64-bit type for both
    // codes.
    value = qlonglong(n);
  } else if (IsTextCode(code)) {
    value = text;
  }
  return true;
}

int VariantTypeCode(const QVariant &v) {
  // TCurrency gets its type id at run time, so it cannot be a case label below.
  if (v.typeId() == qMetaTypeId<TCurrency>()) return varCurrency;
  switch (v.typeId()) {
    case QMetaType::UnknownType:
      return varEmpty;
    case QMetaType::Nullptr:
      return varNull;
    case QMetaType::Short:
      return varSmallInt;
    case QMetaType::Int:
      return varInteger;
    case QMetaType::Float:
      return varSingle;
    case QMetaType::Double:
      return varDouble;
    case QMetaType::QDateTime:
      return varDate;
    case QMetaType::Bool:
      return varBoolean;
    case QMetaType::SChar:
    case QMetaType::Char:
      return varShortInt;
    case QMetaType::UChar:
      return varByte;
    case QMetaType::UShort:
      return varWord;
    case QMetaType::UInt:
      return varLongWord;
    // long has 32 or 64 bits depending on the platform; one code for both keeps the result the
    // same everywhere.
    case QMetaType::Long:
    case QMetaType::LongLong:
      return varInt64;
    case QMetaType::ULong:
    case QMetaType::ULongLong:
      return varUInt64;
    case QMetaType::QString:
      return varUString;
    default:
      return varNoCode;
  }
}

QString VariantToPlatformText(const QVariant &v) {
  const int code = VariantTypeCode(v);
  switch (code) {
    case varEmpty:
    case varNull:
      return QString();
    case varSingle:
    case varDouble:
      return FloatToStrGeneral(v.toDouble());
    case varCurrency:
      return CurrencyText(v.value<TCurrency>());
    case varDate:
      return DateText(v.toDateTime());
    case varBoolean:
      return v.toBool() ? QStringLiteral("True") : QStringLiteral("False");
    case varUInt64:
      // Read as unsigned, since values above 9223372036854775807 do not fit toLongLong.
      return QString::number(v.toULongLong());
    default:
      return IsIntegerCode(code) ? QString::number(v.toLongLong()) : v.toString();
  }
}

TAssocArray::TAssocArray(QObject *owner) : QObject(owner) {
  SetCapacity(FGranularity);
}

// Keeps both arrays equally long. Slots from FNEntries on are spares, so the array size does not
// tell the number of entries.
void TAssocArray::SetCapacity(int n) {
  FDataArray.resize(size_t(n));
  FKeyArray.resize(size_t(n));
}

void TAssocArray::SetIgnoreCase(bool value) {
  FIgnoreCase = value;
  // The index holds keys normalized under the old setting. The stored keys are not rewritten, so
  // two of them may now count as equal.
  FIndexValid = false;
}

QString TAssocArray::Normalized(const QString &Key) const {
  return FIgnoreCase ? AsciiLowerCase(Key) : Key;
}

// Maps each normalized key to its first position, so that a hashed lookup finds the same entry as
// the linear search. The duplicate flag tells Remove that the index hides further entries.
void TAssocArray::BuildIndex() const {
  FIndex.clear();
  FHasDuplicates = false;
  for (int i = 0; i < FNEntries; ++i) {
    const QString key = Normalized(FKeyArray[size_t(i)]);
    if (FIndex.contains(key))
      FHasDuplicates = true;
    else
      FIndex.insert(key, i);
  }
  FIndexValid = true;
}

// Gives a zero-based position or -1, while GetKeys and GetValues count from 1. Although const, it
// may build the index, so concurrent lookups on one object need a lock.
int TAssocArray::Find(const QString &Key) const {
  if (FNEntries > IndexThreshold) {
    if (!FIndexValid) BuildIndex();
    return FIndex.value(Normalized(Key), -1);
  }
  for (int i = 0; i < FNEntries; ++i) {
    const QString &key = FKeyArray[size_t(i)];
    if (FIgnoreCase ? SameTextAscii(key, Key) : key == Key) return i;
  }
  return -1;
}

void TAssocArray::Add(const QString &Key, const QVariant &Value) {
  const QString key = FIgnoreCase ? AsciiLowerCase(Key) : Key;
  const int i = Find(key);
  if (i >= 0) {
    FDataArray[size_t(i)] = Value;
    return;
  }
  // Leaves spare slots for the next additions: with granularity 10 and 10 full slots, the 11th
  // entry makes 21. At least one spare is kept even for a granularity of 0 or less.
  if (++FNEntries > int(FKeyArray.size())) SetCapacity(FNEntries + std::max(FGranularity, 1));
  FKeyArray[size_t(FNEntries - 1)] = key;
  FDataArray[size_t(FNEntries - 1)] = Value;
  // Find has just shown the key to be absent, so a valid index can be extended without a rebuild.
  if (FIndexValid) FIndex.insert(key, FNEntries - 1);
}

bool TAssocArray::Remove(const QString &Key) {
  const int i = Find(Key), last = FNEntries - 1;
  if (i < 0) return false;
  // Must run before the move below, as it reads both keys in their old places. With duplicates,
  // another entry may share the removed key without being in the index, so the index is dropped
  // and rebuilt when next needed.
  if (FIndexValid && !FHasDuplicates) {
    FIndex.remove(Normalized(FKeyArray[size_t(i)]));
    if (i != last) FIndex.insert(Normalized(FKeyArray[size_t(last)]), i);
  } else {
    FIndexValid = false;
  }
  // The last entry fills the gap, so nothing is shifted but the order changes: removing B from A,
  // B, C, D leaves A, D, C.
  if (i != last) {
    FKeyArray[size_t(i)] = std::move(FKeyArray[size_t(last)]);
    FDataArray[size_t(i)] = std::move(FDataArray[size_t(last)]);
  }
  FKeyArray[size_t(last)] = QString();
  FDataArray[size_t(last)] = QVariant();
  --FNEntries;
  return true;
}

QVariant TAssocArray::Resolve(const QString &Key) const {
  const int i = Find(Key);
  // A missing key gives a null variant, which the text form turns into an empty text and the
  // number forms into 0.
  return i >= 0 ? FDataArray[size_t(i)] : QVariant::fromValue(nullptr);
}

QString TAssocArray::ResolveAsString(const QString &Key) const {
  return VariantToPlatformText(Resolve(Key));
}

double TAssocArray::ResolveAsNumber(const QString &Key) const {
  const QVariant v = Resolve(Key);
  const int code = VariantTypeCode(v);
  if (code == varCurrency) return double(v.value<TCurrency>().Value) / 10000.0;
  if (IsIntegerCode(code) || code == varSingle || code == varDouble) return v.toDouble();
  if (!IsTextCode(code)) return 0;
  int idx = 1;
  return ScanNumberAt(v.toString(), true, dsBoth, idx);
}

int TAssocArray::ResolveAsInt(const QString &Key) const {
  const QVariant v = Resolve(Key);
  const int code = VariantTypeCode(v);
  // Going through double rounds only integers beyond 2^53, which the clamp replaces anyway.
  if (IsIntegerCode(code)) return ClampToInt(double(v.toLongLong()));
  // Halves go to the even neighbour in the default rounding mode: 2.5 gives 2, 3.5 gives 4.
  if (code == varSingle || code == varDouble) return ClampToInt(std::nearbyint(v.toDouble()));
  if (!IsTextCode(code)) return 0;
  int pos = 1;
  return ScanIntAt(v.toString(), pos);
}

void TAssocArray::Clear() {
  FNEntries = 0;
  FKeyArray.clear();
  FDataArray.clear();
  // A negative granularity would turn into a huge size_t in SetCapacity.
  SetCapacity(std::max(FGranularity, 0));
  FIndex.clear();
  FIndexValid = false;
}

QString TAssocArray::GetKeys(int ix) const {
  return ix >= 1 && ix <= FNEntries ? FKeyArray[size_t(ix - 1)] : QString();
}

void TAssocArray::SetKeys(int ix, const QString &v) {
  if (ix < 1 || ix > FNEntries) return;
  // The key is stored as given, neither lowercased nor compared with the others, so duplicates can
  // arise here.
  FKeyArray[size_t(ix - 1)] = v;
  FIndexValid = false;
}

QVariant TAssocArray::GetValues(int ix) const {
  // Outside the range this is an empty text, not the null variant that Resolve gives for a missing
  // key.
  return ix >= 1 && ix <= FNEntries ? FDataArray[size_t(ix - 1)] : QVariant(QString());
}

void TAssocArray::SetValues(int ix, const QVariant &v) {
  if (ix >= 1 && ix <= FNEntries) FDataArray[size_t(ix - 1)] = v;
}

// Cuts the text at each equals sign: a="x y" b=3 adds a with "x y" and b with "3", and returns 2.
// A repeated name overwrites the earlier value but is counted again.
int TAssocArray::AddXMLAttributes(const QString &Attributes) {
  QString rest = Attributes;
  int count = 0;
  for (qsizetype eq = rest.indexOf(u'='); eq >= 0; eq = rest.indexOf(u'=')) {
    const QString name = StripLTBlanks(rest.left(eq));
    rest = StripLTBlanks(rest.mid(eq + 1));
    QString value;
    bool last = false;
    if (rest.startsWith(u'"')) {
      const qsizetype close = rest.indexOf(u'"', 1);
      // Without a closing quote the name is added with an empty value and the scan ends.
      last = close < 0;
      if (!last) value = rest.mid(1, close - 1);
      rest = last ? QString() : rest.mid(close + 1);
    } else {
      const qsizetype blank = rest.indexOf(u' ');
      // When no blank follows, left(-1) takes the whole rest.
      value = StripLTBlanks(rest.left(blank));
      rest = blank < 0 ? QString() : rest.mid(blank);
    }
    // Entities are decoded only after the split, so an encoded quote cannot end a value early.
    Add(name, DecodeHTMLEntities(value));
    ++count;
    if (last) break;
  }
  return count;
}

void TAssocArray::Assign(const QObject *Source) {
  const TAssocArray *src = &AssignSourceAs<TAssocArray>(Source);
  // Assigning a vector from its own iterators is undefined, so a self-assignment stops here.
  if (src == this) return;
  FNEntries = src->FNEntries;
  FGranularity = src->FGranularity;
  FIgnoreCase = src->FIgnoreCase;
  FDataID = src->FDataID;
  // Takes only the entries in use, without the spare slots; the next new key makes the arrays
  // grow.
  FKeyArray.assign(src->FKeyArray.begin(), src->FKeyArray.begin() + FNEntries);
  FDataArray.assign(src->FDataArray.begin(), src->FDataArray.begin() + FNEntries);
  FIndexValid = false;
}

void TAssocArray::AssignTo(QObject *Dest) const {
  AssignDestAs<TAssocArray>(Dest).Assign(this);
}
