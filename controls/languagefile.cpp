// Choosing, refreshing and loading the active language file.
#include "controls/languagefile.h"

#include "controls/msgdlgtables.h"
#include "controls/translator.h"
#include "foundation/errors.h"
#include "foundation/filesys.h"

#include <QDir>
#include <QFile>

namespace {

// A failed copy is no reason to stop: the active file stays as it was.
void RefreshActiveFile(const QString &source, const QString &active) {
  try {
    CopyFileWithProgress(source, active, false);
  } catch (const EQKTFileSysError &) {
  }
}

}  // namespace

QString LanguageFileName(TLanguage language) {
  switch (language) {
    case lgGerman:
      return QStringLiteral("varelo-ger.itl");
    case lgFrench:
      return QStringLiteral("varelo-fra.itl");
    case lgSpanish:
      return QStringLiteral("varelo-esp.itl");
    default:
      return QStringLiteral("varelo-eng.itl");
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

bool LoadProgramLanguage(ROdezovedi2000 &translator, const QString &HomeDir, bool HomeDirReadOnly) {
  const QDir home(HomeDir);
  const QString active = home.filePath(ActiveLanguageFileName);
  const TLanguage language = LanguageOfFile(active);
  if (language == lgUnknown) return false;
  MsgDlgLanguage = uint8_t(language);
  if (!HomeDirReadOnly) RefreshActiveFile(home.filePath(LanguageFileName(language)), active);
  QFile file(active);
  return file.open(QIODevice::ReadOnly) && translator.LoadFromStream(file);
}

QString MissingLanguageFileMessage() {
  return QStringLiteral(
      "Cannot start Varelo because the file \"varelo.itl\" is missing. Please copy this file to "
      "the Varelo home directory, or re-install Varelo");
}
