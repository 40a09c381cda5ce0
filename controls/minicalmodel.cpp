// Month calendar arithmetic and texts.
#include "controls/minicalmodel.h"

#include <algorithm>
#include <array>

namespace {

// Index 0 English, 1 German, 2 French, 3 Spanish.
int LangIx(TLanguage l) {
  // The clamp keeps the index inside the four-entry name arrays: a value before lgEnglish reads as
  // English, one past the fourth language as Spanish.
  return std::clamp(int(l) - int(lgEnglish), 0, 3);
}

using TNames4 = std::array<const char *, 4>;

constexpr std::array<TNames4, 12> MonthShort = {{{"Jan", "Jän", "jan", "Ene"},
                                                 {"Feb", "Feb", "fév", "Feb"},
                                                 {"Mar", "Mär", "mar", "Mar"},
                                                 {"Apr", "Apr", "avr", "Abr"},
                                                 {"May", "Mai", "mai", "May"},
                                                 {"Jun", "Jun", "juin", "Jun"},
                                                 {"Jul", "Jul", "juil", "Jul"},
                                                 {"Aug", "Aug", "aoû", "Ago"},
                                                 {"Sep", "Sep", "sep", "Sep"},
                                                 {"Oct", "Okt", "oct", "Oct"},
                                                 {"Nov", "Nov", "nov", "Nov"},
                                                 {"Dec", "Dez", "déc", "Dic"}}};
constexpr std::array<TNames4, 12> MonthLong = {
    {{"January", "Jänner", "janvier", "enero"},
     {"February", "Februar", "février", "febrero"},
     {"March", "März", "mars", "marzo"},
     {"April", "April", "avril", "abril"},
     {"May", "Mai", "mai", "mayo"},
     {"June", "Juni", "juin", "junio"},
     {"July", "Juli", "juillet", "julio"},
     {"August", "August", "août", "agosto"},
     {"September", "September", "septembre", "septiembre"},
     {"October", "Oktober", "octobre", "octubre"},
     {"November", "November", "novembre", "noviembre"},
     {"December", "Dezember", "décembre", "diciembre"}}};
// Monday comes first, matching dwMon = 0, so a TDayOfWeek value can index the rows directly.
constexpr std::array<TNames4, 7> DayNames = {{{"Mon", "Mo", "lun", "lun"},
                                              {"Tue", "Di", "mar", "mar"},
                                              {"Wed", "Mi", "mer", "mié"},
                                              {"Thu", "Do", "jeu", "jue"},
                                              {"Fri", "Fr", "ven", "vie"},
                                              {"Sat", "Sa", "sam", "sáb"},
                                              {"Sun", "So", "dim", "dom"}}};
constexpr TNames4 TodayWords = {"today", "heute", "auj.", "hoy"};

struct TFixedHoliday {
  int Day, Month;
  TNames4 Names;
};
// The order is visible to callers: LoadBuiltIn copies it into the list, so Retrieve(1) gives
// Christmas Day after a fresh load.
constexpr std::array<TFixedHoliday, 8> FixedHolidays = {{
    {25, 12, {"Christmas Day", "Weihnachten", "Noël", "Navidad"}},
    {26, 12, {"Boxing Day", "Stephanitag", "Saint-Étienne", "Día de San Esteban"}},
    {1, 1, {"New Year's Day", "Neujahrstag", "Jour de l'An", "Día de Año Nuevo"}},
    {6, 1, {"Epiphany", "Hl. Drei Könige", "Épiphanie", "Epifanía"}},
    {15, 8, {"Assumption of Mary", "Maria Himmelfahrt", "Assomption", "Asunción"}},
    {1, 11, {"All Saints", "Allerheiligen", "La Toussaint", "Día de Todos los Santos"}},
    {8,
     12,
     {"Immaculate Conception", "Maria Empfängnis", "Immaculée Conception",
      "Inmaculada Concepción"}},
    {1, 5, {"Labor Day", "Tag der Arbeit", "Fête du Travail", "Día del Trabajo"}},
}};

// Offset counts days after Easter Sunday. Ascension is 39 = 5 * 7 + 4, which is always a Thursday.
struct TMovableFeast {
  int Offset;
  TNames4 Names;
};
constexpr std::array<TMovableFeast, 6> MovableFeasts = {{
    {0, {"Easter Day", "Ostersonntag", "Le jour de Pâques", "Domingo de Resurrección"}},
    {1, {"Easter Monday", "Ostermontag", "Lundi de Pâques", "Lunes de Pascua"}},
    {39, {"Ascension Day", "Christi Himmelfahrt", "Ascension du Christ", "Ascensión de Cristo"}},
    {49, {"Pentecost", "Pfingstsonntag", "Dimanche de Pentecôte", "Domingo de Pentecostés"}},
    {50, {"Whit Monday", "Pfingstmontag", "Lundi de Pentecôte", "Lunes de Pentecostés"}},
    {60, {"Corpus Christi", "Fronleichnam", "Corpus Christi", "Corpus Christi"}},
}};

QString Pick(const TNames4 &names, TLanguage l) {
  // The names are stored as UTF-8 bytes, so umlauts and accents survive only through fromUtf8.
  return QString::fromUtf8(names[LangIx(l)]);
}

// Days since the end of February: March d is d, April d + 31, May d + 61, June d + 92.
int DayFromMarch(int Month, int Day) {
  // Month must be 3..6, since the table has no other entries; Check tests this before calling. The
  // numbers run on across month ends: 31 May is 92 and 1 June is 93.
  static constexpr int base[] = {0, 31, 61, 92};
  return base[Month - 3] + Day;
}

}  // namespace

int MonthGridOffset(int Year, int Month, TDayOfWeek FirstDayOfWeek) {
  const int first = QDate(Year, Month, 1).dayOfWeek();  // Monday 1 .. Sunday 7
  // Day 1 stands in the first week row, in the column of its weekday.
  const int r = (first - (int(FirstDayOfWeek) + 1) + 7) % 7;
  // The + 7 above keeps the remainder from going negative. September 2024 starts on a Sunday: with
  // Monday first, r is 6 and the offset -5, so column 7 of row 2 shows -5 + 7 + 14 - 15 = 1. With
  // Sunday first, r is 0 and day 1 stands in column 1.
  return 1 - r;
}

int GridWeekNumber(int Year, int Month, int Row) {
  // Row 2 takes the week of the 1st, and each further row is seven days later. In January 2021 row
  // 2 gives 53, because 1 January still belongs to the last ISO week of 2020, and row 3 gives 1.
  return QDate(Year, Month, 1).addDays(7 * (Row - 2)).weekNumber();
}

QDate EasterSunday(int Year) {
  // All divisions here must stay integer divisions. For 2024: k = 20, m = 15 + 15 - 6 = 24, s = 2
  // - 15 = -13, a = 10, d = 214 % 30 = 4.
  const int k = Year / 100, m = 15 + (3 * k + 3) / 4 - (8 * k + 13) / 25;
  const int s = 2 - (3 * k + 3) / 4, a = Year % 19, d = (19 * a + m) % 30;
  // og is the spring full moon as a day of March; r moves it back one day when d is 29, or when d
  // is 28 and a is at least 11. sz is the first Sunday in March. For 2024, og = 25 and sz = 3.
  const int r = (d + a / 11) / 29, og = 21 + d - r, sz = 7 - (Year + Year / 4 + s) % 7;
  // oe runs from 1 to 7, never 0, so a full moon on a Sunday puts Easter a week later. In 2024, oe
  // is 6 and os is 31, 31 March; in 2025, og is 44, oe is 7 and os is 51, 20 April.
  const int oe = 7 - (og - sz) % 7, os = og + oe;  // day of March, may run into April
  // Counting days from 1 March carries values above 31 into April; as a day number of March they
  // would make an invalid date.
  return QDate(Year, 3, 1).addDays(os - 1);
}

QString CalMonthName(TLanguage Language, int Month, bool Short) {
  if (Month < 1 || Month > 12) return {};
  // Without a known language the name is a neutral code, such as "M03" for March.
  if (Language == lgUnknown) return QStringLiteral("M%1").arg(Month, 2, 10, QChar('0'));
  return Pick((Short ? MonthShort : MonthLong)[Month - 1], Language);
}

QString CalDayName(TLanguage Language, int Day) {
  if (Language == lgUnknown) return QStringLiteral("D%1").arg(Day + 1, 2, 10, QChar('0'));
  // The double modulo also wraps negative numbers: 7 gives Monday and -1 gives Sunday. The
  // lgUnknown branch above does not wrap.
  return Pick(DayNames[((Day % 7) + 7) % 7], Language);
}

QString CalTodayWord(TLanguage Language) {
  // There is no neutral code for lgUnknown here; the word is whatever LangIx clamps it to.
  return Pick(TodayWords, Language);
}

void TCalHolidays::LoadBuiltIn(TLanguage Language) {
  // Also drops holidays that were added by hand; they must be added again after a reload.
  FList.clear();
  // Captions are fixed in the language of this call, so a later change of language shows only
  // after loading again.
  for (const TFixedHoliday &h : FixedHolidays)
    FList.push_back({h.Day, h.Month, EveryYear, Pick(h.Names, Language)});
}

bool TCalHolidays::Retrieve(int Index, THoliday &Holiday) const {
  // On false, Holiday keeps its former content.
  if (Index < 1 || Index > Count()) return false;
  Holiday = FList[Index - 1];
  return true;
}

bool TCalHolidays::Check(int Year, int Month, int Day, bool Movable, TLanguage Language,
                         QString &Caption) const {
  // Cleared first, so a false result never leaves an old caption behind.
  Caption.clear();
  // The first match in list order wins: a holiday added for 25 December after the built-in ones
  // stays hidden behind Christmas Day.
  for (const THoliday &h : FList)
    if (h.Day == Day && h.Month == Month && (h.Year == EveryYear || h.Year == Year)) {
      Caption = h.Caption;
      return true;
    }
  // Easter falls between 22 March and 25 April, and the last feast is 60 days later, 24 June at
  // the latest. No feast can lie outside these months, and DayFromMarch covers no others.
  if (!Movable || Month < 3 || Month > 6) return false;
  const QDate easter = EasterSunday(Year);
  // For 9 May 2024 this is (61 + 9) - 31 = 39, Ascension Day. Days before Easter give a negative
  // offset, which matches no feast.
  const int offset = DayFromMarch(Month, Day) - DayFromMarch(easter.month(), easter.day());
  for (const TMovableFeast &f : MovableFeasts)
    if (f.Offset == offset) {
      Caption = Pick(f.Names, Language);
      return true;
    }
  return false;
}

QDate ClickedDate(int Year, int Month, int d, bool AutoSwitch) {
  const QDate first(Year, Month, 1);
  if (d >= 1 && d <= first.daysInMonth()) return QDate(Year, Month, d);
  if (!AutoSwitch) return {};
  if (d < 1) {
    const QDate prev = first.addMonths(-1);
    // Day 0 is the last day of the month before: with March 2024 shown, d = 0 gives 29 February
    // and d = -2 gives 27 February.
    return QDate(prev.year(), prev.month(), d + prev.daysInMonth());
  }
  const QDate next = first.addMonths(1);
  // With a 30-day month shown, d = 31 becomes day 1 of the next month. The grid ends at 42 at
  // most, so its cells reach no further than day 14.
  const QDate day(next.year(), next.month(), d - first.daysInMonth());
  return day.isValid() ? day : QDate();
}
