// The script search: every line of the scripts of one language directly in the script directory
// (package folders are not searched) that holds a text, without regard to case.
#pragma once

#include <QString>

#include <vector>

enum TSearchMode : int { smPascal = 0, smPython = 1 };

struct TScriptHit {
  QString FileName;  // full name
  QString Script;    // the file name without folder and extension
  QString Position;  // column of the first occurrence, "|", line (both from 1)
  QString Line;      // the line without leading and trailing blanks
};

struct TScriptSearchResult {
  std::vector<TScriptHit> Hits;
  int Scripts = 0;  // files with at least one hit
  // Empty, or the file that could not be read and why; the search stopped there.
  QString Error;
  // "<hits> entries in <scripts> scripts".
  QString Header() const;
};

TScriptSearchResult SearchScripts(const QString &ScriptDir, TSearchMode Mode, const QString &Text);
