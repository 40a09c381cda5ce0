// Choosing, refreshing and loading the active language file.
#include "controls/languagefile.h"

#include "controls/msgdlgtables.h"
#include "controls/translator.h"
#include "foundation/errors.h"
#include "foundation/filesys.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace {

// A failed copy is no reason to stop: the active file stays as it was.
void RefreshActiveFile(const QString &source, const QString &active) {
  if (!QDir().mkpath(QFileInfo(active).absolutePath())) return;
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

bool LoadProgramLanguage(ROdezovedi2000 &translator, const QString &HomeDir,
                         const QString &UserDir) {
  const QDir home(HomeDir);
  const QString installed = home.filePath(ActiveLanguageFileName);
  // Without a user folder there is no file of the user's.
  const QString active =
      UserDir.isEmpty() ? installed : QDir(UserDir).filePath(ActiveLanguageFileName);
  TLanguage language = LanguageOfFile(active);
  if (language == lgUnknown) language = LanguageOfFile(installed);
  if (language == lgUnknown) return false;
  MsgDlgLanguage = uint8_t(language);
  if (active != installed) RefreshActiveFile(home.filePath(LanguageFileName(language)), active);
  QFile file(QFile::exists(active) ? active : installed);
  return file.open(QIODevice::ReadOnly) && translator.LoadFromStream(file);
}

QString MissingLanguageFileMessage() {
  return QStringLiteral(
      "Cannot start Varelo because the file \"varelo.itl\" is missing. Please copy this file to "
      "the Varelo home directory, or re-install Varelo");
}
