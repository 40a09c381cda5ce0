// The script list: the folder scan and the header tags of each script.
#include "scripting/manager/scriptlist.h"

#include "foundation/filesys.h"
#include "foundation/stringutils.h"
#include "scripting/host/scriptheader.h"

namespace {

// Builds the rows the script manager shows: Refresh scans for the mask of one language, reads each
// file's header tags and fills seven text columns, each cut to this length. PublicationState
// normalises the last column, and ScriptListHeadings supplies the titles in the same column order.
constexpr int CellLength = 255;

}  // namespace

QString ScriptFileMask(TProgLang Lang) {
  return Lang == plPython ? QStringLiteral("*.py") : QStringLiteral("*.iscr");
}

// The whole text is returned, not just the part tested: "group:team" stays "group:team", while
// "Public" becomes "private" because the comparison respects case.
QString PublicationState(const QString &AccessRights) {
  static const QStringList states = {QStringLiteral("private"), QStringLiteral("personal"),
                                     QStringLiteral("public"), QStringLiteral("group")};
  return states.contains(AccessRights.section(u':', 0, 0)) ? AccessRights
                                                           : QStringLiteral("private");
}

const std::array<QString, ScriptListColumns> &ScriptListHeadings() {
  static const std::array<QString, ScriptListColumns> headings = {
      QStringLiteral("Filename"),  QStringLiteral("Last Modification"),
      QStringLiteral("Version"),   QStringLiteral("Author"),
      QStringLiteral("Program"),   QStringLiteral("Description"),
      QStringLiteral("Pub. State")};
  return headings;
}

void TScriptList::Refresh(const QString &ScriptDir, TProgLang Lang) {
  QStringList files;
  ScanFolder(AddTrailingBackslash(ScriptDir) + ScriptFileMask(Lang), true, &files);
  std::vector<TScriptListRow> rows;
  rows.reserve(size_t(files.size()));
  for (const QString &f : files) {
    TScriptMetaTags t;
    ReadScriptFileMetaTags(f, ScrMetaAnal, Lang, t);
    // The order of these values must stay that of ScriptListHeadings.
    TScriptListRow row{f,
                       {FileNameOfPath(f), t.DateTime, t.Version, t.Author, t.ProgName, t.Caption,
                        PublicationState(t.AccessRights)}};
    for (QString &c : row.Columns) c.truncate(CellLength);
    rows.push_back(std::move(row));
  }
  // Rows are replaced only after the whole scan, so an exception on the way leaves the previous
  // list intact.
  FRows = std::move(rows);
}
