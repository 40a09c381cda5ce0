// The reader contract: exceptions, the heap budget and unchanged targets.
#include "fuzzharness.h"

#include "heapcount.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <cstdio>
#include <cstdlib>
#include <exception>

namespace {
// Keeps the list of fuzz targets and runs readers under the contract. Static TFuzzRegistration
// objects fill the list; a target's body then writes its input to a scratch file and passes each
// reader to CheckedRead, which reports through BreakContract to the handler set, or aborts without
// one. Handler, list and folder are function-local statics, built at first use, so that
// registrations in other source files work whatever the order of static initialisation.
TContractHandler &Handler() {
  static TContractHandler handler;
  return handler;
}

// Removed when the process ends.
QString ScratchFolder() {
  static const QTemporaryDir folder(QDir::temp().filePath(QStringLiteral("varelo-fuzz-XXXXXX")));
  return folder.path();
}
}  // namespace

std::vector<TFuzzTarget> &FuzzTargets() {
  static std::vector<TFuzzTarget> targets;
  return targets;
}

TFuzzRegistration::TFuzzRegistration(const char *name, TFuzzTargetFn run) {
  FuzzTargets().push_back({name, run});
}

void SetContractHandler(TContractHandler handler) {
  Handler() = std::move(handler);
}

void BreakContract(const std::string &what) {
  if (Handler()) {
    Handler()(what);
    return;
  }
  std::fprintf(stderr, "reader contract broken: %s\n", what.c_str());
  std::abort();
}

void CheckedRead(const std::string &what, const std::function<void()> &read) {
  const int64_t start = HeapInUse();
  ResetHeapPeak();
  try {
    read();
  } catch (const std::exception &e) {
    // A handler that returns lets the run go on, so the heap is still checked after an exception.
    BreakContract(what + ": an exception left the reader: " + e.what());
  } catch (...) {
    BreakContract(what + ": an exception left the reader");
  }
  // Only the growth above the start counts: with 20 MiB held before and a peak of 300 MiB, the
  // reader took 280 MiB and breaks the budget of 256. The counters cover the whole process, so
  // other threads' blocks count too.
  const int64_t taken = HeapPeak() - start;
  if (taken > ReaderHeapBudget)
    BreakContract(what + ": the reader took " + std::to_string(taken >> 20) +
                  " MiB of heap, more than the budget of " +
                  std::to_string(ReaderHeapBudget >> 20) + " MiB");
}

void ExpectUnchanged(const QByteArray &before, const QByteArray &after, const std::string &what) {
  if (before != after) BreakContract(what + ": the reader failed but changed its target");
}

QString WriteScratchFile(const QString &name, const QByteArray &bytes) {
  const QString path = ScratchFolder() + u'/' + name;
  // The name may hold a folder, as in "home/x", which must exist before the file can be opened.
  QDir().mkpath(QFileInfo(path).path());
  QFile f(path);
  if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate) || f.write(bytes) != bytes.size())
    BreakContract("the input file cannot be written: " + path.toStdString());
  return path;
}

QString InputFile(const QByteArray &input, const QString &suffix) {
  return WriteScratchFile(QStringLiteral("input") + suffix, input);
}
