// TExtractor: pulls values out of one line of text with a small command program (scan position
// moves, copies into variables, calculations, emitted results) and can log every step.
#pragma once

#include <QObject>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <functional>
#include <vector>

// Type tag passed with every emitted value.
enum TEmitType : int {
  etDefault,
  etDouble,
  etInteger,
  etBoolean,
  etString,
  etDatetime,
  etUser1,
  etUser2
};

using TOnEmitEvent = std::function<void(QObject *Sender, const QString &VarName, QVariant &Value,
                                        TEmitType TypeOfVar)>;

// Name/value store of the extractor; names are compared and kept lower-cased.
class TExtractorStore {
 public:
  // Adds the pair or replaces the value of an existing name.
  void Add(const QString &Key, const QVariant &Value);
  // The value, or a null QVariant when the name is absent.
  QVariant Resolve(const QString &Key) const;
  bool Contains(const QString &Key) const { return IndexOf(Key) >= 0; }
  void Clear() { FEntries.clear(); }
  int NumEntries() const { return int(FEntries.size()); }
  // ix from 1 to NumEntries; empty outside.
  QString GetKeys(int ix) const;
  QVariant GetValues(int ix) const;

 private:
  int IndexOf(const QString &Key) const;

  std::vector<std::pair<QString, QVariant>> FEntries;
};

class TExtractor : public QObject {
  Q_OBJECT

 public:
  explicit TExtractor(QObject *owner = nullptr);

  QString SourceString() const { return FSource; }
  void SetSourceString(const QString &value) { FSource = value; }
  // Cut at CR, LF and ";" into trimmed, non-empty command lines.
  QString ExtractionCommands() const { return FCmds; }
  void SetExtractionCommands(const QString &value);
  bool EmitToAssocArray() const { return FEmitToAA; }
  void SetEmitToAssocArray(bool value) { FEmitToAA = value; }
  // Log file; empty for none. A relative name lies in WorkFolder; a name that leads out of it
  // makes Execute fail before anything is written.
  QString DebugFileName() const { return FDebugFName; }
  void SetDebugFileName(const QString &value) { FDebugFName = value; }
  // The folder the log must stay in; the current folder at creation.
  QString WorkFolder() const { return FWorkFolder; }
  void SetWorkFolder(const QString &value) { FWorkFolder = value; }

  // Runs the program once over SourceString: true when it reached the end, false when exiton
  // stopped it. Errors raise EQKTMath2Error (those of the expressions EQKTMathExp); what was
  // stored before an error stays.
  bool Execute();

  TOnEmitEvent OnEmit;
  // The emitted pairs when EmitToAssocArray is set.
  TExtractorStore Emission;

 private:
  void RunLine(const QString &line);
  void Log(const QString &line) const;
  [[noreturn]] void Fail(const QString &msg) const;
  void LogPos() const;
  void LogVariables(const QString &title) const;
  QVariant Calculate(const QString &expression);

  void CmdPos(const QString &params, bool relative);
  void CmdFind(const QString &params, bool backwards);
  void CmdCopy(const QString &params);
  void CmdCopyUntil(const QString &params);
  void CmdScanDateTime(const QString &params);
  void CmdAssign(const QString &params);
  void CmdCalc(const QString &params);
  void CmdEmit(const QString &params);
  void CmdChangeCase(const QString &params, bool upper);
  void CmdStrComp(const QString &params);
  void CmdExitOn(const QString &params);
  // Where reading starts: the scan position, or the first character before any is set.
  int Start() const { return FSPos < 1 ? 1 : FSPos; }

  QString FSource;
  int FInstPoi = 0;
  QStringList FCommandList;
  QString FCmds;
  int FSPos = 0;
  QString FDebugFName;
  QString FLogPath;  // DebugFileName resolved for the current run
  QString FWorkFolder;
  bool FEmitToAA = false;
  bool FStop = false;
  TExtractorStore FVars;
};
