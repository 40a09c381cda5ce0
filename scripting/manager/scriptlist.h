// The script list of the script manager: every script of one language in the script directory
// and its package folders, one row of header-tag texts per file.
#pragma once

#include <QString>
#include <QStringList>

#include <array>
#include <vector>

enum TProgLang : int { plPascal = 0, plPython = 1 };

// The file mask of a language's scripts: "*.iscr" or "*.py".
QString ScriptFileMask(TProgLang Lang);

// The shown "Pub. State": AccessRights when its part before the first colon is "private",
// "personal", "public" or "group" (with case), else "private".
QString PublicationState(const QString &AccessRights);

// Columns 1..7 of a row: file name, last modification, version, author, program, description,
// publication state (each at most 255 characters).
inline constexpr int ScriptListColumns = 7;
const std::array<QString, ScriptListColumns> &ScriptListHeadings();

struct TScriptListRow {
  QString FileName;  // full name, as the folder scan found it
  std::array<QString, ScriptListColumns> Columns;
};

class TScriptList {
 public:
  // Scans ScriptDir with its subfolders and reads the header tags of every script of Lang.
  void Refresh(const QString &ScriptDir, TProgLang Lang);
  const std::vector<TScriptListRow> &Rows() const { return FRows; }

 private:
  std::vector<TScriptListRow> FRows;
};
