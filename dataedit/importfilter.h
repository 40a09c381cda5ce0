// Text import filters (".iflt"): the lines skipped before and after the trigger, the trigger, the
// variable names and the extraction script, as 8-bit text with CR LF.
#pragma once

#include <QString>
#include <QStringList>

// The ranges of the window's inputs; counts read from a file are held within them.
inline constexpr int MaxFilterSkip = 1000000;
inline constexpr int MaxFilterVars = 1000;

struct TImportFilter {
  int SkipBefore = 0, SkipAfter = 0;
  QString Trigger;       // tabs written as the character U+00BB
  QStringList VarNames;  // one per variable C1 .. Cn (at least one)
  QStringList Script;    // the script lines as the memo holds them
};

// Through a temporary file, so a failed save leaves the old file; false on failure.
bool WriteImportFilter(const QString &FName, const TImportFilter &Filter);
// Keyword-driven, tolerant of order and foreign lines. The trigger loses surrounding blanks; a
// list announcing more lines than follow keeps the rest empty (names) or ends (script). False,
// Filter unchanged, when the file cannot be read.
bool ReadImportFilter(const QString &FName, TImportFilter &Filter);
