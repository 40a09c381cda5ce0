// The script output: what scripts and traced routines write, kept to its last lines and handed to
// a view in batches; optionally copied to the function-monitor log in the work directory.
#pragma once

#include "scripting/library/scriptstate.h"

#include <QString>
#include <QStringList>

#include <deque>
#include <functional>

class TScriptOutput : public TScriptTextSink {
 public:
  static constexpr int DefaultMaxLines = 100000;
  // Keeps the last MaxLines lines.
  explicit TScriptOutput(int MaxLines = DefaultMaxLines) : FMaxLines(MaxLines) {}

  void Clear() override;
  void Append(const QString &text) override;

  int LineCount() const { return int(FLines.size()); }
  const QString &Line(int i) const { return FLines[size_t(i)]; }
  QStringList Lines() const;
  QString Text() const;  // lines joined by CR LF

  // The lines appended since the last flush go to OnFlush in one batch and, while a log file is
  // set, are appended to it. The view keeps its own copy and drops its oldest lines beyond
  // the limit as this output does.
  void Flush() override;
  std::function<void(const QStringList &added)> OnFlush;
  std::function<void()> OnClear;

  // Copies the output to FileName from now on (empty: no copy); the file is emptied when the
  // output is cleared, so it holds the same text as the output.
  void SetLogFile(const QString &FileName);
  const QString &LogFile() const { return FLogFile; }

 private:
  std::deque<QString> FLines;
  QStringList FPending;
  QString FLogFile;
  int FMaxLines;
};

// The file of the function monitor's copy: "vrlo_funcmonlog.txt" in the work directory.
QString FuncMonLogFileName();
