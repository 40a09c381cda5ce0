// The number state machine, its text and stream readers, integer scanners and the date scanner.
#include "foundation/scanning.h"

#include "foundation/codepage1252.h"
#include "foundation/intoverflow.h"
#include "foundation/stringutils.h"

#include <QDate>
#include <QIODevice>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>
#include <string>

// Turns text or a byte stream into numbers and dates. Floating-point reading runs through
// TNumberScan, a table-driven state machine that ScanNumberAt, IsValidNumber and
// ReadFPNumFromStream feed one character at a time. For dates, TDateScan::Run walks the format and
// cuts matching fields and literals from the front of the input; Result, called after it, encodes
// the collected fields. ScanIntAt serves callers directly and also reads the one-letter date
// fields. The name tables are indexed by language, so their rows must keep the order of TLanguage.
const TMonthNames LongMonthNames = {{
    {u"M01", u"M02", u"M03", u"M04", u"M05", u"M06", u"M07", u"M08", u"M09", u"M10", u"M11",
     u"M12"},
    {u"January", u"February", u"March", u"April", u"May", u"June", u"July", u"August", u"September",
     u"October", u"November", u"December"},
    {u"Jänner", u"Februar", u"März", u"April", u"Mai", u"Juni", u"Juli", u"August", u"September",
     u"Oktober", u"November", u"Dezember"},
    {u"janvier", u"février", u"mars", u"avril", u"mai", u"juin", u"juillet", u"août", u"septembre",
     u"octobre", u"novembre", u"décembre"},
    {u"enero", u"febrero", u"marzo", u"abril", u"mayo", u"junio", u"julio", u"agosto",
     u"septiembre", u"octubre", u"noviembre", u"diciembre"},
}};

// Lengths may differ within a row, as with French "juin" and "jul", because ReadName compares and
// removes exactly the length of each name.
const TMonthNames ShortMonthNames = {{
    {u"M01", u"M02", u"M03", u"M04", u"M05", u"M06", u"M07", u"M08", u"M09", u"M10", u"M11",
     u"M12"},
    {u"Jan", u"Feb", u"Mar", u"Apr", u"May", u"Jun", u"Jul", u"Aug", u"Sep", u"Oct", u"Nov",
     u"Dec"},
    {u"Jän", u"Feb", u"Mär", u"Apr", u"Mai", u"Jun", u"Jul", u"Aug", u"Sep", u"Okt", u"Nov",
     u"Dez"},
    {u"jan", u"fév", u"mar", u"avr", u"mai", u"juin", u"jul", u"aoû", u"sep", u"oct", u"nov",
     u"déc"},
    {u"Ene", u"Feb", u"Mar", u"Abr", u"May", u"Jun", u"Jul", u"Ago", u"Sep", u"Oct", u"Nov",
     u"Dic"},
}};

// Day names are matched only to be skipped; their index is not stored.
const TDayNames LongDayNames = {{
    {u"D01", u"D02", u"D03", u"D04", u"D05", u"D06", u"D07"},
    {u"Monday", u"Tuesday", u"Wednesday", u"Thursday", u"Friday", u"Saturday", u"Sunday"},
    {u"Montag", u"Dienstag", u"Mittwoch", u"Donnerstag", u"Freitag", u"Samstag", u"Sonntag"},
    {u"lundi", u"mardi", u"mercredi", u"jeudi", u"vendredi", u"samedi", u"dimanche"},
    {u"lunes", u"martes", u"miércoles", u"jueves", u"viernes", u"sábado", u"domingo"},
}};

const TDayNames ShortDayNames = {{
    {u"D01", u"D02", u"D03", u"D04", u"D05", u"D06", u"D07"},
    {u"Mon", u"Tue", u"Wed", u"Thu", u"Fri", u"Sat", u"Sun"},
    {u"Mo", u"Di", u"Mi", u"Do", u"Fr", u"Sa", u"So"},
    {u"lun", u"mar", u"mer", u"jeu", u"ven", u"sam", u"dim"},
    {u"lun", u"mar", u"mie", u"jue", u"vie", u"sab", u"dom"},
}};

namespace {

enum TCharClass { ccBlank, ccSign, ccDigit, ccExpLetter, ccSeparator, ccOther };

constexpr int stDone = 9;
constexpr int stFail = 0;
constexpr int stExpOrDone = -1;  // 6 when an exponent is allowed, else done
// Caps the collected exponent, so FExponent cannot overflow however many digits follow.
constexpr int MaxExponent = 4200;
// Replaces infinity in Value, so callers get a finite number.
constexpr double MaxMagnitude = 1.7e308;

// Rows: states 1 to 8; columns: the character classes in the order of TCharClass.
constexpr int Transitions[8][6] = {
    {1, 2, 3, stFail, 4, stFail},
    {stFail, stFail, 3, stFail, 4, stFail},
    {stDone, stDone, 3, stExpOrDone, 4, stDone},
    {stDone, stDone, 5, stExpOrDone, stFail, stDone},
    {stDone, stDone, 5, stExpOrDone, stFail, stDone},
    {stFail, 7, 8, stFail, stFail, stDone},
    {stFail, stFail, 8, stFail, stFail, stDone},
    {stDone, stDone, 8, stDone, stDone, stDone},
};

// A mode outside these three knows no separator: "1.5" then ends at the dot and gives 1.
bool IsSeparator(char16_t c, int mode) {
  switch (mode) {
    case dsDot:
      return c == u'.';
    case dsComma:
      return c == u',';
    case dsBoth:
      return c == u'.' || c == u',';
    default:
      return false;
  }
}

// Runs the number syntax one character at a time and converts what it collected.
class TNumberScan {
 public:
  TNumberScan(bool allowExp, int mode, bool streamBlanks)
      : FAllowExp(allowExp), FMode(mode), FStreamBlanks(streamBlanks) {}

  // Feeds one character (atEnd: the input is exhausted); false once the scan has ended.
  bool Step(QChar ch, bool atEnd) {
    // Folding the case lets "e" and "E" share one class, and Value looks only for "E".
    const char16_t c = atEnd ? 0 : AsciiUpper(ch.unicode());
    // The end of input counts as ccOther, whose column holds nothing but stDone and stFail, so it
    // always stops the scan.
    int next = Transitions[FState - 1][atEnd ? ccOther : Classify(c)];
    if (next == stExpOrDone) next = FAllowExp ? 6 : stDone;
    FState = next;
    // States 0 and 9 have no row in Transitions, so Step must not be called again after it has
    // returned false. The character that ends the scan is not collected.
    if (FState < 1 || FState > 8) return false;
    Append(c);
    return true;
  }

  bool Succeeded() const { return FState == stDone; }
  bool ExponentTooLarge() const { return FExpTooLarge; }

  double Value() const {
    if (!Succeeded()) return 0;
    // Repairs what the state machine accepts but the conversion would not take as meant: "2.5E+"
    // is cut to "2.5", and "5." becomes "5.0".
    std::string text = FText;
    while (!text.empty() && (text.back() == 'E' || text.back() == '+' || text.back() == '-'))
      text.pop_back();  // an exponent letter without digits adds nothing
    if (text.empty() || text.back() == '.') text += '0';
    // std::from_chars accepts a leading minus but no leading plus.
    if (text.front() == '+') text.erase(0, 1);
    // Only what overflows is clamped: the largest doubles read as themselves.
    const double v = Convert(text);
    return std::isinf(v) ? std::copysign(MaxMagnitude, v) : v;
  }

 private:
  static char16_t AsciiUpper(char16_t c) { return (c >= u'a' && c <= u'z') ? c - 32 : c; }

  TCharClass Classify(char16_t c) const {
    if (IsSeparator(c, FMode)) return ccSeparator;
    // Tabs and line breaks are blanks only for streams; in a string a leading tab is ccOther and
    // fails the scan.
    if (c == u' ' || (FStreamBlanks && (c == u'\t' || c == u'\n' || c == u'\r'))) return ccBlank;
    if (c == u'+' || c == u'-') return ccSign;
    if (c >= u'0' && c <= u'9') return ccDigit;
    if (c == u'E') return ccExpLetter;
    return ccOther;
  }

  void Append(char16_t c) {
    if (FState == 1) return;  // leading blanks are not part of the number
    if (FState == 8) {
      FExponent = FExponent * 10 + (c - u'0');
      // Digits that would lift the exponent above the cap are dropped from the text. "1E99999" is
      // collected as "1E999", which still overflows, and "1E-99999" as "1E-999", which still
      // becomes 0.
      if (FExponent > MaxExponent) {
        FExpTooLarge = true;
        FExponent = MaxExponent + 1;
        return;
      }
    }
    // Only digits, signs, "E" and separators get here, so the cast to char loses nothing.
    // std::from_chars expects a dot whatever the locale.
    FText += (c == u',') ? '.' : char(c);
  }

  // Out-of-range results saturate toward infinity or zero, like the platform's conversion.
  static double Convert(const std::string &text) {
    double v = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), v);
    // For a result out of range std::from_chars leaves v unchanged and does not tell overflow from
    // underflow, so the size of the number decides: "1E400" becomes infinity, "1E-400" becomes 0.
    if (ec != std::errc::result_out_of_range) return v;
    const double magnitude =
        DecimalMagnitude(text) > 0 ? std::numeric_limits<double>::infinity() : 0.0;
    return text.front() == '-' ? -magnitude : magnitude;
  }

  // Power of ten of the leading significant digit of a text that holds one.
  static long DecimalMagnitude(const std::string &text) {
    const size_t e = text.find('E');
    const std::string mantissa = text.substr(0, e);
    const long exponent = e == std::string::npos ? 0 : std::stol(text.substr(e + 1));
    const size_t first = mantissa.find_first_of("123456789");
    // Without a dot find returns npos; the minimum then puts the point behind the last digit.
    const size_t point = std::min(mantissa.find('.'), mantissa.size());
    // For "0.001E5" the point is at 1 and the first significant digit at 4, giving -3 and with the
    // exponent 2, as the value is 100. For "123" it is 3 - 0 - 1 = 2.
    const long digitsBefore = long(point) - long(first);
    return exponent + (first < point ? digitsBefore - 1 : digitsBefore);
  }

  bool FAllowExp;
  int FMode;
  bool FStreamBlanks;
  int FState = 1;
  std::string FText;
  int FExponent = 0;
  bool FExpTooLarge = false;
};

// Date and time fields read from the input, front to back.
class TDateScan {
 public:
  // A language outside the known range falls back to lgUnknown, which keeps the index into the
  // name tables within bounds.
  TDateScan(const QString &input, TLanguage language)
      : FIn(input), FLang(language >= lgUnknown && language <= lgSpanish ? language : lgUnknown) {}

  int Run(QString format);
  TDateTime Result() const;

 private:
  void MatchLiteral(const QString &literal);
  void ReadField(QChar letter, int count);
  int *NumericField(char16_t letter);
  void ReadYear(int width);
  void ReadNames(bool month, bool longNames);
  void ReadFixed(int width, int &field);
  void ReadScanned(QChar letter, int &field);
  template <size_t N>
  int ReadName(const std::array<const char16_t *, N> &names);
  void ReadMorning(int width);
  int CurrentYearWindowed(int twoDigits) const;

  QString FIn;
  TLanguage FLang;
  // 0 while all is well, -1 for a literal that does not match, -2 for a field the format may not
  // contain, -3 for input that cannot be read as the field.
  int FError = 0;
  // A field that the format does not name stays 0; Result relies on this to recognise a pure time.
  int FYear = 0, FMonth = 0, FDay = 0, FHour = 0, FMinute = 0, FSecond = 0;
  bool F24Hour = true, FMorning = true;
};

const QString FormatLetters = QStringLiteral("yMdHhmst");

// Splits the format into runs of one letter, quoted text and other characters. "dd.MM." yields the
// field "dd", the literal ".", the field "MM" and the literal "." again. The first error ends the
// loop.
int TDateScan::Run(QString format) {
  while (!format.isEmpty() && FError == 0) {
    const QChar c = format[0];
    qsizetype n = 1;
    if (FormatLetters.contains(c)) {
      while (n < format.size() && format[n] == c) ++n;
      ReadField(c, int(n));
    } else if (c == u'\'') {
      // For "'at'" close is 3 and n is 4, so "at" is matched. Without a closing quote the rest of
      // the format is the literal.
      const qsizetype close = format.indexOf(u'\'', 1);
      n = close < 0 ? format.size() : close + 1;
      MatchLiteral(format.mid(1, (close < 0 ? n : close) - 1));
    } else {
      while (n < format.size() && !FormatLetters.contains(format[n]) && format[n] != u'\'') ++n;
      MatchLiteral(format.left(n));
    }
    format.remove(0, n);
  }
  // Done after the loop because the morning mark may stand before or after the hour. 12 in the
  // morning becomes 0, 3 in the afternoon 15, and 12 in the afternoon stays 12. Without a mark,
  // morning is assumed.
  if (!F24Hour) {
    if (FMorning && FHour == 12) FHour = 0;
    if (!FMorning && FHour != 12) FHour += 12;
  }
  return FError;
}

void TDateScan::MatchLiteral(const QString &literal) {
  if (FIn.startsWith(literal))
    FIn.remove(0, literal.size());
  else
    FError = -1;
}

// Years take 2 or 4 letters, month and day names 3 or 4, the morning mark 1 or 2, and the other
// fields 1 or 2. Everything else, such as "yyy" or "HHH", ends in error -2.
void TDateScan::ReadField(QChar letter, int count) {
  const char16_t c = letter.unicode();
  if (c == u'y' && (count == 4 || count == 2)) return ReadYear(count);
  if ((c == u'M' || c == u'd') && (count == 3 || count == 4))
    return ReadNames(c == u'M', count == 4);
  if (c == u't' && count <= 2) return ReadMorning(count);
  int *field = NumericField(c);
  if (!field || count > 2) {
    FError = -2;
    return;
  }
  if (c == u'h') F24Hour = false;
  if (count == 2)
    ReadFixed(2, *field);
  else
    ReadScanned(letter, *field);
}

int *TDateScan::NumericField(char16_t letter) {
  switch (letter) {
    case u'M':
      return &FMonth;
    case u'd':
      return &FDay;
    case u'H':
    case u'h':
      return &FHour;
    case u'm':
      return &FMinute;
    case u's':
      return &FSecond;
    default:
      return nullptr;
  }
}

void TDateScan::ReadYear(int width) {
  ReadFixed(width, FYear);
  if (width == 2 && FError == 0) FYear = CurrentYearWindowed(FYear);
}

// Month names give the month; day names are only skipped.
void TDateScan::ReadNames(bool month, bool longNames) {
  if (month)
    FMonth = ReadName(longNames ? LongMonthNames[FLang] : ShortMonthNames[FLang]);
  else
    ReadName(longNames ? LongDayNames[FLang] : ShortDayNames[FLang]);
}

void TDateScan::ReadFixed(int width, int &field) {
  // Stripping blanks admits padded fields such as " 5" for width 2. The width is at most 4, so
  // toInt cannot overflow.
  const QString digits = StripLTBlanks(FIn.left(width));
  FIn.remove(0, width);
  if (!IsValidInteger(digits)) {
    FError = -3;
    return;
  }
  field = digits.toInt();
}

void TDateScan::ReadScanned(QChar letter, int &field) {
  int pos = 1;
  try {
    field = ScanIntAt(FIn, pos);
  } catch (const EIntOverflow &) {
    FError = -3;
    return;
  }
  const QString taken = FIn.left(pos - 1);
  // When no number starts here, the letter stands for itself: a format "h" also accepts the
  // character "h" in the input.
  if (taken.isEmpty()) return MatchLiteral(QString(letter));
  // ScanIntAt moves past blanks and a sign even if no digit follows, so it must be checked that a
  // digit was really taken.
  if (!std::any_of(taken.begin(), taken.end(), IsDigitChar)) FError = -3;
  FIn.remove(0, pos - 1);
}

// 1-based index of the first name with which the input begins; sets -3 when none does.
template <size_t N>
int TDateScan::ReadName(const std::array<const char16_t *, N> &names) {
  for (size_t i = 0; i < N; ++i) {
    const QStringView name(names[i]);
    // The first hit wins, so a name added to a table must not begin with an earlier name of its
    // row.
    if (SameTextAscii(QStringView(FIn).left(name.size()), name)) {
      FIn.remove(0, name.size());
      return int(i) + 1;
    }
  }
  FError = -3;
  return 0;
}

void TDateScan::ReadMorning(int width) {
  // Everything but "am" or "a" counts as afternoon, an exhausted input included; no error is set
  // here.
  FMorning = AsciiLowerCase(QStringView(FIn).left(width)) == QStringView(width == 2 ? u"am" : u"a");
  FIn.remove(0, width);
}

// Two-digit years fall into the hundred years that end 50 years after the current year.
int TDateScan::CurrentYearWindowed(int twoDigits) const {
  constexpr int window = 50;
  // If the current year were 2030, the pivot would be 1980: 85 gives 1985, while 79 gives 1979,
  // lies below the pivot and becomes 2079.
  const int pivot = QDate::currentDate().year() - window;
  int year = twoDigits + (pivot / 100) * 100;
  if (year < pivot) year += 100;
  return year;
}

TDateTime EncodeTime(int hour, int minute, int second) {
  if (hour < 0 || hour > 23 || minute < 0 || minute > 59 || second < 0 || second > 59)
    throw EDateTimeEncodeError(QStringLiteral("Invalid argument to time encode"));
  // A time is a fraction of a day: 6:00:00 gives 0.25.
  return (hour * 3600.0 + minute * 60.0 + second) / 86400.0;
}

TDateTime EncodeDate(int year, int month, int day) {
  const QDate date(year, month, day);
  if (year < 1 || year > 9999 || !date.isValid())
    throw EDateTimeEncodeError(QStringLiteral("Invalid argument to date encode"));
  // Dates count in days from 30 December 1899, so 1 January 1900 is 2.
  return double(QDate(1899, 12, 30).daysTo(date));
}

// Gives 0 after any error. A date needs year, month and day together: if only some were read,
// EncodeDate raises because the others are still 0.
TDateTime TDateScan::Result() const {
  if (FError != 0) return 0;
  const TDateTime time = EncodeTime(FHour, FMinute, FSecond);
  if (FYear == 0 && FMonth == 0 && FDay == 0) return time;
  return EncodeDate(FYear, FMonth, FDay) + time;
}

}  // namespace

// Idx is 1-based and ends on the character that stopped the scan: 3 for "12abc", and size + 1 when
// the text is used up. "1.2.3" fails at the second dot and gives 0 with Idx 4.
double ScanNumberAt(const QString &Instring, bool AllowExp, int DecPChar, int &Idx) {
  TNumberScan scan(AllowExp, DecPChar, false);
  Idx = std::max(Idx, 1);
  bool more = true;
  while (more) {
    const bool atEnd = Idx > Instring.size();
    more = scan.Step(atEnd ? QChar() : Instring[Idx - 1], atEnd);
    ++Idx;
  }
  --Idx;
  return scan.Value();
}

bool IsValidNumber(const QString &Instring, bool AllowExp, uint8_t DecPChar) {
  TNumberScan scan(AllowExp, DecPChar == dsSystem ? int(dsDot) : int(DecPChar), false);
  for (qsizetype i = 0;; ++i) {
    const bool atEnd = i >= Instring.size();
    if (!scan.Step(atEnd ? QChar() : Instring[i], atEnd)) break;
    // Only this check rejects a large exponent, of either sign: "1E4200" passes and "1E4201" does
    // not. The reading functions clamp the result instead.
    if (scan.ExponentTooLarge()) return false;
  }
  return scan.Succeeded();
}

double ReadFPNumFromStream(QIODevice &stream, bool AllowExp, int DecPChar) {
  TNumberScan scan(AllowExp, DecPChar, true);
  char b = 0;
  for (bool more = true; more;) {
    // The character that ends the number is consumed too: after reading "12;34" the stream stands
    // at the 3. A failed read counts as the end of input.
    const bool atEnd = !stream.getChar(&b);
    more = scan.Step(atEnd ? QChar() : Win1252ToChar(uint8_t(b)), atEnd);
  }
  return scan.Value();
}

double ParseFloat(const QString &text) {
  int idx = 1;
  return ScanNumberAt(text, true, dsDot, idx);
}

// Advances pos past blanks, one sign and the digits; for "7:30" it returns 7 and leaves pos at 2.
// Without digits the result is 0, and an empty text leaves pos as it was.
int ScanIntAt(const QString &text, int &pos) {
  const int len = int(text.size());
  if (len == 0) return 0;
  pos = std::max(pos, 1);
  while (pos < len && text[pos - 1] == u' ') ++pos;
  bool negative = false;
  if (pos <= len && (text[pos - 1] == u'-' || text[pos - 1] == u'+')) {
    negative = text[pos - 1] == u'-';
    ++pos;
  }
  int64_t value = 0;
  for (; pos <= len && IsDigitChar(text[pos - 1]); ++pos) {
    value = value * 10 + (text[pos - 1].unicode() - u'0');
    // Testing after each digit keeps the 64-bit value far from its own limit. The sign is applied
    // later, so the range is -2147483647 to 2147483647.
    if (value > std::numeric_limits<int32_t>::max()) throw EIntOverflow();
  }
  return int(negative ? -value : value);
}

int ScanHexAt(const QString &text, int &pos) {
  return ParseHexAt(text, pos);
}

bool IsValidInteger(const QString &text) {
  if (text.isEmpty()) return false;
  // A lone sign must be refused here, since the test of the remaining characters would pass on an
  // empty rest.
  if (text.size() == 1) return IsDigitChar(text[0]);
  const QChar first = text[0];
  if (first != u'+' && first != u'-' && !IsDigitChar(first)) return false;
  return std::all_of(text.begin() + 1, text.end(), IsDigitChar);
}

TDateTime ScanDateTime(const QString &InString, const QString &Format, TLanguage Language,
                       int &error) {
  TDateScan scan(InString, Language);
  error = scan.Run(Format);
  // Fields that were read but are out of range, such as month 13, leave error at 0 and raise
  // EDateTimeEncodeError from here.
  return scan.Result();
}
