// The script search over the scripts of the script directory.
#include "scripting/manager/scriptsearch.h"

#include "foundation/filesys.h"
#include "foundation/stringutils.h"
#include "scripting/editor/scriptfiles.h"
#include "scripting/manager/scriptlist.h"

#include <QStringList>

// Searches the scripts of one language line by line, ignoring case, and collects a hit for each
// matching line. SearchScripts counts a script once however many hits it has, and Header turns
// both numbers into the summary text. A file that cannot be read ends the search with Error set,
// and the hits found before it are kept.
QString TScriptSearchResult::Header() const {
  return QString::number(Hits.size()) + QStringLiteral(" entries in ") + QString::number(Scripts) +
         QStringLiteral(" scripts");
}

TScriptSearchResult SearchScripts(const QString &ScriptDir, TSearchMode Mode, const QString &Text) {
  TScriptSearchResult result;
  QStringList files;
  ScanFolder(AddTrailingBackslash(ScriptDir) + ScriptFileMask(TProgLang(int(Mode))), false, &files);
  const QString search = Text.toLower();
  for (const QString &f : files) {
    QString text, error;
    TScriptEncoding encoding = seWin1252;
    if (!ReadScriptFile(f, text, encoding, error)) {
      result.Error = f + QStringLiteral(": ") + error;
      break;
    }
    const QString script = StripFileExt(FileNameOfPath(f));
    const size_t before = result.Hits.size();
    qsizetype start = 0;
    // A last line without a line break is searched too; start then passes the text's size and ends
    // the loop.
    for (int line = 1; start <= text.size(); ++line) {
      qsizetype end = text.indexOf(u'\n', start);
      if (end < 0) end = text.size();
      const QStringView l = QStringView(text).mid(start, end - start);
      const qsizetype at = l.indexOf(search, 0, Qt::CaseInsensitive);
      if (at >= 0) {
        const QStringView shown = l.endsWith(u'\r') ? l.chopped(1) : l;
        // Column and line count from 1: a match at the start of the third line gives "1|3".
        result.Hits.push_back({f, script, QString::number(at + 1) + u'|' + QString::number(line),
                               StripLTBlanks(shown.toString())});
      }
      start = end + 1;
    }
    if (result.Hits.size() > before) ++result.Scripts;
  }
  return result;
}
