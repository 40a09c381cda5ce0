// TExtractor: the command list, the run loop with its log, and the variable store.
#include "statistics/textextractor.h"

#include "foundation/filesys.h"
#include "foundation/stringutils.h"
#include "statistics/errors.h"

#include <QDateTime>
#include <QDir>
#include <QFileInfo>

#include <array>

namespace {

// The log stays inside the work folder whatever name the program text or a script gives.
QString ConfinedLogPath(const QString &folder, const QString &name) {
  if (name.isEmpty()) return {};
  // Both paths are made absolute and cleaned before they are compared, so that ".." steps in the
  // name are already resolved. An absolute name replaces the folder and must pass the same test.
  const QString root = QDir::cleanPath(QDir(folder).absolutePath());
  const QString path = QDir::cleanPath(QDir(root).absoluteFilePath(name));
  // The slash belongs to the compared prefix: without it a root of /data/work would also accept
  // /data/work2/log.txt. An empty result means "rejected", which Execute tells apart from "no log
  // wanted" by looking at the name.
  return path.startsWith(root + u'/') ? path : QString();
}

}  // namespace

void TExtractorStore::Add(const QString &Key, const QVariant &Value) {
  const int ix = IndexOf(Key);
  // Replacing keeps the entry's place, so the indexes of GetKeys and GetValues follow the order in
  // which the names were first added.
  if (ix >= 0)
    FEntries[size_t(ix)].second = Value;
  else
    FEntries.emplace_back(Key.toLower(), Value);
}

QVariant TExtractorStore::Resolve(const QString &Key) const {
  const int ix = IndexOf(Key);
  return ix >= 0 ? FEntries[size_t(ix)].second : QVariant();
}

QString TExtractorStore::GetKeys(int ix) const {
  // Callers count from 1, the vector from 0; entry 1 is FEntries[0].
  return ix >= 1 && ix <= NumEntries() ? FEntries[size_t(ix - 1)].first : QString();
}

QVariant TExtractorStore::GetValues(int ix) const {
  return ix >= 1 && ix <= NumEntries() ? FEntries[size_t(ix - 1)].second : QVariant();
}

int TExtractorStore::IndexOf(const QString &Key) const {
  // Stored names are already lower-cased by Add, so only the key looked for needs converting.
  // Names are unique because Add searches here before it appends.
  const QString key = Key.toLower();
  for (size_t i = 0; i < FEntries.size(); ++i)
    if (FEntries[i].first == key) return int(i);
  return -1;
}

TExtractor::TExtractor(QObject *owner) : QObject(owner), FWorkFolder(QDir::currentPath()) {}

void TExtractor::SetExtractionCommands(const QString &value) {
  FCmds = StripLTBlanks(value);
  FCommandList.clear();
  QString piece;
  // Ends the current piece: blank pieces, as between CR and LF, add no command, so the list holds
  // no empty lines.
  const auto flush = [&] {
    const QString line = StripLTBlanks(piece);
    if (!line.isEmpty()) FCommandList << line;
    piece.clear();
  };
  for (const QChar c : FCmds) {
    // The cut takes no notice of quotes, so a ";" inside a quoted text also ends the command.
    // Other control characters, such as tabs, are dropped and their neighbours join up.
    if (c == u'\r' || c == u'\n' || c == u';')
      flush();
    else if (c.unicode() >= 32)
      piece += c;
  }
  // The last command needs no separator behind it.
  flush();
}

void TExtractor::Fail(const QString &msg) const {
  RaiseComponentError<EQKTMath2Error>(this, msg);
}

void TExtractor::Log(const QString &line) const {
  if (!FLogPath.isEmpty()) AppendToTextFile(FLogPath, line);
}

bool TExtractor::Execute() {
  FLogPath = ConfinedLogPath(FWorkFolder, FDebugFName);
  // A name was given but resolved to nothing, so it leads out of the folder. The check comes
  // before the resets below, so the results of the previous run are still there after this error.
  if (!FDebugFName.isEmpty() && FLogPath.isEmpty())
    Fail(QStringLiteral("debug file \"%1\" lies outside the work folder").arg(FDebugFName));
  if (!FLogPath.isEmpty()) {
    Log(QString());
    Log(QStringLiteral("------------ ") +
        QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-dd  HH:mm:ss")) +
        QStringLiteral(" ------------"));
    Log(QStringLiteral("Source data to be interpreted: ") + FSource);
  }
  // Each run starts without variables, emitted pairs or a scan position; position 0 means "not set
  // yet" and differs from 1. FSource is not restored: a case change made by an earlier run
  // remains.
  Emission.Clear();
  FVars.Clear();
  FSPos = 0;
  FInstPoi = 0;
  FStop = false;
  // The loop reads the first command without a test of its own, so an empty list has to end here.
  if (FCommandList.isEmpty()) Fail(QStringLiteral("no extraction commands"));
  while (FInstPoi != -1 && !FStop) {
    RunLine(FCommandList[FInstPoi]);
    // An instruction pointer of -1 marks the end of the program: three commands run as 0, 1, 2 and
    // then -1. If exiton stops the run on the last line, FStop is set as well and the result is
    // still false.
    if (++FInstPoi >= FCommandList.size()) FInstPoi = -1;
  }
  return !FStop;
}

void TExtractor::RunLine(const QString &commandLine) {
  Log(QStringLiteral("Execute \"%1\"").arg(commandLine));
  const QString line = StripLTBlanks(commandLine);
  if (line.isEmpty() || line.startsWith(u'#')) return;
  const qsizetype open = line.indexOf(u'(');
  if (open < 0) Fail(QStringLiteral("missing parameters in command \"%1\"").arg(line));
  // The last closing parenthesis counts, so that expressions may contain their own:
  // calc(x=(a+b)*2) yields the parameters x=(a+b)*2. Without any, close is -1 and the test below
  // fails too.
  const qsizetype close = line.lastIndexOf(u')');
  if (close < open) Fail(QStringLiteral("unmatched paranthesis in command \"%1\"").arg(line));
  const QString name = StripLTBlanks(line.left(open));
  const QString params = StripLTBlanks(line.mid(open + 1, close - open - 1));
  using TCmd = std::function<void()>;
  // The entries capture params by reference, which is sound only because the chosen one runs
  // before this call returns. The array's size must be changed together with its entries.
  const std::array<std::pair<const char16_t *, TCmd>, 14> commands = {{
      {u"pos", [&] { CmdPos(params, false); }},
      {u"inc", [&] { CmdPos(params, true); }},
      {u"find", [&] { CmdFind(params, false); }},
      {u"copy", [&] { CmdCopy(params); }},
      {u"emit", [&] { CmdEmit(params); }},
      {u"calc", [&] { CmdCalc(params); }},
      {u"makelc", [&] { CmdChangeCase(params, false); }},
      {u"makeuc", [&] { CmdChangeCase(params, true); }},
      {u"strcomp", [&] { CmdStrComp(params); }},
      {u"exiton", [&] { CmdExitOn(params); }},
      {u"copyuntil", [&] { CmdCopyUntil(params); }},
      {u"scandatetime", [&] { CmdScanDateTime(params); }},
      {u"assign", [&] { CmdAssign(params); }},
      {u"findbw", [&] { CmdFind(params, true); }},
  }};
  // Command names are compared with their case, unlike variable names: "Pos" is unknown.
  for (const auto &[command, run] : commands)
    if (name == QStringView(command)) return run();
  Fail(QStringLiteral("command \"%1\" is unknown").arg(name));
}
