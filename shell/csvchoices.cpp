// The remembered CSV choices in the settings values CSVImportDecimal, CSVSeparator,
// CSVSaveDecimal, CSVSaveDigits and CSVSaveEncoding.
#include "shell/csvchoices.h"

#include "foundation/registryhelpers.h"
#include "shell/commdata.h"
#include "shell/preferences.h"

namespace {

QString Value(const char *Name) {
  return GetRegValue(HKEY_CURRENT_USER, MainRegKey, QLatin1String(Name)).trimmed();
}

void Write(const char *Name, const QString &Text) {
  try {
    SetRegValue(HKEY_CURRENT_USER, MainRegKey, QLatin1String(Name), Text);
  } catch (const ERegistryException &) {
  }
}

QChar DecimalOf(const QString &Text) {
  return Text == u"," ? QChar(u',') : QChar(u'.');
}

}  // namespace

QChar RememberedCSVImportDecimal() {
  return DecimalOf(Value("CSVImportDecimal"));
}

void RememberCSVImportDecimal(QChar Decimal) {
  Write("CSVImportDecimal", QString(DecimalOf(Decimal)));
}

TCSVSaveChoice RememberedCSVSaveChoice() {
  TCSVSaveChoice choice;
  if (CSVSeparator >= 1 && CSVSeparator <= 5) choice.Separator = CSVSeparator;
  choice.DecimalSeparator = DecimalOf(Value("CSVSaveDecimal"));
  bool ok = false;
  const int digits = Value("CSVSaveDigits").toInt(&ok);
  choice.Digits = LimitExportPrecision(ok ? digits : ExportPrecision);
  choice.Utf8 = Value("CSVSaveEncoding").compare(QLatin1String("UTF-8"), Qt::CaseInsensitive) == 0;
  return choice;
}

void RememberCSVSaveChoice(const TCSVSaveChoice &Choice) {
  if (Choice.Separator >= 1 && Choice.Separator <= 5) {
    CSVSeparator = uint8_t(Choice.Separator);
    Write("CSVSeparator", QString::number(CSVSeparator));
  }
  Write("CSVSaveDecimal", QString(DecimalOf(Choice.DecimalSeparator)));
  Write("CSVSaveDigits", QString::number(LimitExportPrecision(Choice.Digits)));
  Write("CSVSaveEncoding", Choice.Utf8 ? QStringLiteral("UTF-8") : QStringLiteral("Windows-1252"));
}
