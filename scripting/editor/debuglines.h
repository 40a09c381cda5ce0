// What the script debugger decides without widgets: the colours of the first tab's lines, where
// the editor scrolls to show the execution point, and the watch list in the settings and on the
// clipboard.
#pragma once

#include <QColor>
#include <QString>
#include <QStringList>

// The look of a line: Special is false for lines that keep their normal colours.
struct TDebugLineLook {
  bool Special = false;
  QColor Text, Background;
};
TDebugLineLook DebugLineLook(bool Breakpoint, bool ExecutionLine);

// The top line after the execution point moved to Row: unchanged while Row lies within
// TopLine + 2 .. TopLine + Visible - 2, else Row - Visible div 2 (all lines from 1).
int DebugTopLine(int Row, int TopLine, int Visible);

// The watch expressions kept in "Software\Korvel\Varelo\debugger" (nvars, vi001, ...); writing
// deletes the old values first.
extern const QString DebuggerRegKey;
QStringList ReadWatchList();
void WriteWatchList(const QStringList &Exprs);

// Copy all: every row as expression, tab, value, CR LF.
QString WatchListText(const QStringList &Exprs, const QStringList &Values);
// Paste: the expressions of a text split at carriage returns (at most 1000 parts), each up to its
// first tab, without control characters; empty ones are dropped.
QStringList WatchExpressionsOfText(const QString &Text);
