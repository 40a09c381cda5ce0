// The contract every file reader keeps, checked by the fuzz targets (libFuzzer) and by the replay
// of their corpora (GoogleTest): no exception leaves a reader, the heap it takes stays within
// ReaderHeapBudget, and a target it promises to leave alone on failure stays as it was.
#pragma once

#include <QByteArray>
#include <QString>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

// A file of a few KB never costs more than this.
inline constexpr int64_t ReaderHeapBudget = int64_t(256) << 20;

using TFuzzTargetFn = void (*)(const QByteArray &input);

struct TFuzzTarget {
  std::string Name;  // also the folder of its corpus
  TFuzzTargetFn Run;
};

// Every target linked into the program.
std::vector<TFuzzTarget> &FuzzTargets();

struct TFuzzRegistration {
  TFuzzRegistration(const char *name, TFuzzTargetFn run);
};

// Defines a target: the body reads `input` with the readers of one file format.
#define VARELO_FUZZ_TARGET(name)                                                    \
  static void FuzzTarget_##name(const QByteArray &input);                           \
  static const TFuzzRegistration FuzzRegistration_##name(#name, FuzzTarget_##name); \
  static void FuzzTarget_##name(const QByteArray &input)

// What a broken contract does: abort by default (libFuzzer then keeps the input); the replay
// test records a failure instead.
using TContractHandler = std::function<void(const std::string &what)>;
void SetContractHandler(TContractHandler handler);
void BreakContract(const std::string &what);

// Runs read under the contract; what names the reader in a report.
void CheckedRead(const std::string &what, const std::function<void()> &read);

// Breaks the contract when the target of what changed although the reader promised otherwise.
void ExpectUnchanged(const QByteArray &before, const QByteArray &after, const std::string &what);

// The input written to a file with the given suffix; one path per suffix and process.
QString InputFile(const QByteArray &input, const QString &suffix);
// bytes written to the file of the relative path name in the process's scratch folder.
QString WriteScratchFile(const QString &name, const QByteArray &bytes);
