// The text commands of the script editor that need no widget: the meta-tag block, the compiler
// line that leads to an error, the version check of a run and the replace question.
#pragma once

#include <QDateTime>
#include <QString>

// The block of script meta tags (lines joined by CR LF, a line break at its end) for the author
// Name, written at Time.
QString MetaTagBlock(const QString &Name, const QDateTime &Time);
// A meta-tag template with "<%0%>" the author, "<%1%>" the time, "<%2%>" the program version and
// "<%3%>" the script's name filled in.
QString FillMetaTagTemplate(QString Template, const QString &Author, const QDateTime &Time,
                            const QString &ScriptName);
// The block may go to CaretLine (from 1) when it then lies within the first MetaLines lines
// searched for tags: CaretLine <= MetaLines - 11.
bool MetaTagsFitAt(int CaretLine, int MetaLines);
// The author of the block: the user name the program holds, else the login name.
QString MetaTagAuthor(const QString &ProgramUserName);

// A compiler line "... (row:col) ...": the text between the first "(" and the first ")" split at
// its first ":"; a part that is no integer reads as -1. False without "(" before ")".
bool CompilerLinePosition(const QString &Line, int &Row, int &Col);
// The first line shown when the caret goes to Row: Row - 10, at least 1.
inline int TopLineForRow(int Row) {
  return Row - 10 < 1 ? 1 : Row - 10;
}

// A script whose tags require Required may run on this program's version.
bool VersionAllows(double Required);

// "Replace "old" by "new"?"
QString ReplaceQuestion(const QString &Search, const QString &Replacement);
