// Choosing, refreshing and loading the active language file.
#include "controls/languagefile.h"

#include "controls/msgdlgtables.h"
#include "controls/translator.h"

#include <QDir>
#include <QFile>
#include <QSaveFile>

namespace {

// The target is replaced only when the whole copy was written.
bool CopyOver(const QString &source, const QString &target) {
  QFile in(source);
  if (!in.open(QIODevice::ReadOnly)) return false;
  const QByteArray bytes = in.readAll();
  QSaveFile out(target);
  return out.open(QIODevice::WriteOnly) && out.write(bytes) == bytes.size() && out.commit();
}

}  // namespace

QString LanguageFileName(TLanguage language) {
  switch (language) {
    case lgGerman: return QStringLiteral("varelo-ger.itl");
    case lgFrench: return QStringLiteral("varelo-fra.itl");
    case lgSpanish: return QStringLiteral("varelo-esp.itl");
    default: return QStringLiteral("varelo-eng.itl");
  }
}

// The marker and the language words are ASCII, so the 8-bit lines are searched as bytes.
TLanguage LanguageOfFile(const QString &FileName) {
  QFile file(FileName);
  if (!file.open(QIODevice::ReadOnly)) return lgUnknown;
  TLanguage language = lgEnglish;
  const QByteArray lines = file.readAll().toLower();
  for (const QByteArray &line : lines.split('\n')) {
    if (!line.contains("[$dlglanguage$]=")) continue;
    if (line.contains("lggerman")) language = lgGerman;
    if (line.contains("lgfrench")) language = lgFrench;
    if (line.contains("lgspanish")) language = lgSpanish;
  }
  return language;
}

bool LoadProgramLanguage(ROdezovedi2000 &translator, const QString &HomeDir,
                         bool HomeDirReadOnly) {
  const QDir home(HomeDir);
  const QString active = home.filePath(ActiveLanguageFileName);
  const TLanguage language = LanguageOfFile(active);
  if (language == lgUnknown) return false;
  MsgDlgLanguage = uint8_t(language);
  if (!HomeDirReadOnly) CopyOver(home.filePath(LanguageFileName(language)), active);
  QFile file(active);
  return file.open(QIODevice::ReadOnly) && translator.LoadFromStream(file);
}

QString MissingLanguageFileMessage() {
  return QStringLiteral(
      "Cannot start Varelo because the file \"varelo.itl\" is missing. Please copy this file to "
      "the Varelo home directory, or re-install Varelo");
}
