// The remembered CSV choices in the settings values CSVImportSeparator, CSVImportDecimal,
// CSVImportHeadings, CSVSeparator, CSVSaveDecimal, CSVSaveDigits and CSVSaveEncoding.
#include "shell/csvchoices.h"

#include "foundation/registryhelpers.h"
#include "shell/commdata.h"
#include "shell/preferences.h"

namespace {

QString Value(const char *Name) {
  return GetRegValue(HKEY_CURRENT_USER, MainRegKey, QLatin1String(Name)).trimmed();
}

// Swallows only ERegistryException, so a failed write does not interrupt the caller's remaining
// steps; other exceptions pass through.
void Write(const char *Name, const QString &Text) {
  try {
    SetRegValue(HKEY_CURRENT_USER, MainRegKey, QLatin1String(Name), Text);
  } catch (const ERegistryException &) {
  }
}

// Anything but a lone comma, including an absent value, becomes a point. It serves reading and
// writing alike, so only these two characters are stored.
QChar DecimalOf(const QString &Text) {
  return Text == u"," ? QChar(u',') : QChar(u'.');
}

// The number in Name when it lies in Low..High, else Default.
int IntValue(const char *Name, int Low, int High, int Default) {
  // A failed conversion returns 0, which would pass a range that includes 0; ok makes absent or
  // malformed text give Default instead.
  bool ok = false;
  const int v = Value(Name).toInt(&ok);
  return ok && v >= Low && v <= High ? v : Default;
}

}  // namespace

QChar RememberedCSVImportDecimal() {
  return DecimalOf(Value("CSVImportDecimal"));
}

void RememberCSVImportDecimal(QChar Decimal) {
  Write("CSVImportDecimal", QString(DecimalOf(Decimal)));
}

TCSVImportChoice RememberedCSVImportChoice() {
  TCSVImportChoice choice;
  // The save separator seeds the import choice only up to csvTab; a higher code falls back to
  // csvUnknown.
  const int fallback = CSVSeparator <= csvTab ? CSVSeparator : csvUnknown;
  choice.Delimiter = TCSVDelimiters(IntValue("CSVImportSeparator", csvUnknown, csvTab, fallback));
  choice.DecimalSeparator = RememberedCSVImportDecimal();
  // The heading items of the import dialog: 0 none, 1 column, 2 row, 3 both.
  const int headings = IntValue("CSVImportHeadings", 0, 3, 3);
  choice.ColHeaders = headings == 1 || headings == 3;
  choice.RowHeaders = headings >= 2;
  return choice;
}

void RememberCSVImportChoice(const TCSVImportChoice &Choice) {
  Write("CSVImportSeparator", QString::number(int(Choice.Delimiter)));
  RememberCSVImportDecimal(Choice.DecimalSeparator);
  // Inverse of the reading above: column headings add 1 and row headings add 2, so both give 3.
  Write("CSVImportHeadings", QString::number(int(Choice.ColHeaders) + 2 * int(Choice.RowHeaders)));
}

TCSVSaveChoice RememberedCSVSaveChoice() {
  TCSVSaveChoice choice;
  // Outside 1 to 5 the struct's own default separator stays.
  if (CSVSeparator >= 1 && CSVSeparator <= 5) choice.Separator = CSVSeparator;
  choice.DecimalSeparator = DecimalOf(Value("CSVSaveDecimal"));
  bool ok = false;
  const int digits = Value("CSVSaveDigits").toInt(&ok);
  // Stored digits and the fallback both pass through the limit, so an out-of-range number cannot
  // reach the caller.
  choice.Digits = LimitExportPrecision(ok ? digits : ExportPrecision);
  choice.Utf8 = Value("CSVSaveEncoding").compare(QLatin1String("UTF-8"), Qt::CaseInsensitive) == 0;
  return choice;
}

void RememberCSVSaveChoice(const TCSVSaveChoice &Choice) {
  if (Choice.Separator >= 1 && Choice.Separator <= 5) {
    // The global and the setting change together, and neither changes when the code is out of
    // range.
    CSVSeparator = uint8_t(Choice.Separator);
    Write("CSVSeparator", QString::number(CSVSeparator));
  }
  Write("CSVSaveDecimal", QString(DecimalOf(Choice.DecimalSeparator)));
  Write("CSVSaveDigits", QString::number(LimitExportPrecision(Choice.Digits)));
  Write("CSVSaveEncoding", Choice.Utf8 ? QStringLiteral("UTF-8") : QStringLiteral("Windows-1252"));
}
