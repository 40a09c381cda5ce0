// Listing the language files and making one of them active.
#include "shell/languagefiles.h"

#include "controls/languagefile.h"
#include "foundation/codepage1252.h"
#include "foundation/errors.h"
#include "foundation/filesys.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStringList>

namespace {

const QString Marker = QStringLiteral("[Varelo Language]");

// False when no line of the file holds the marker.
bool LanguageOfFile(const QString &Path, QString &Language) {
  // The first line with the marker decides and reading stops there, even if the language it
  // declares is empty. A file that cannot be opened counts as having no marker.
  QFile file(Path);
  if (!file.open(QIODevice::ReadOnly)) return false;
  while (!file.atEnd()) {
    const QString line = DecodeWin1252(file.readLine());
    if (!line.contains(Marker, Qt::CaseInsensitive)) continue;
    Language = DeclaredLanguage(line);
    return true;
  }
  return false;
}

// Resolves links and relative parts, so two spellings of one file compare equal. The result is
// empty when the file does not exist.
QString Canonical(const QString &Path) {
  return QFileInfo(Path).canonicalFilePath();
}

}  // namespace

// "[Varelo Language]=German|x" gives "German"; text before the marker is ignored.
QString DeclaredLanguage(const QString &Line) {
  const qsizetype at = Line.indexOf(Marker, 0, Qt::CaseInsensitive);
  if (at < 0) return {};
  QString rest = Line.mid(at + Marker.size());
  if (rest.startsWith(u'=')) rest.remove(0, 1);
  const qsizetype bar = rest.indexOf(u'|');
  return (bar < 0 ? rest : rest.left(bar)).trimmed();
}

std::vector<TLanguageFileEntry> ScanLanguageFiles(const QString &Home) {
  QStringList files;
  ScanFolder(QDir(Home).filePath(QStringLiteral("varelo-*.itl")), true, &files);
  std::vector<TLanguageFileEntry> entries;
  for (const QString &path : files)
    if (QString language; LanguageOfFile(path, language)) entries.push_back({path, language});
  return entries;
}

bool MakeActiveLanguageFile(const QString &Chosen, const QString &Home, const QString &UserDir) {
  // A cheap test on the name alone, which spares scanning the folders for an unrelated file.
  if (!QFileInfo(Chosen).fileName().toLower().contains(QLatin1String("varelo-"))) return false;
  const QString chosen = Canonical(Chosen);
  bool listed = false;
  // The test for an empty path keeps a missing file from matching a listed one that has vanished
  // and is empty too.
  for (const TLanguageFileEntry &entry : ScanLanguageFiles(Home))
    listed = listed || (!chosen.isEmpty() && Canonical(entry.Path) == chosen);
  // The order matters: UserDir is created only once the file is known to be listed, so a refused
  // choice leaves no new folder.
  if (!listed || UserDir.isEmpty() || !QDir().mkpath(UserDir)) return false;
  try {
    return CopyFileWithProgress(chosen, QDir(UserDir).filePath(ActiveLanguageFileName),
                                false) == 0;
  } catch (const EQKTError &) {
    return false;
  }
}
