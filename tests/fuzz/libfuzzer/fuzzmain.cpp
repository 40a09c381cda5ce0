// libFuzzer's entry points: the target named by the environment variable VARELO_FUZZ_TARGET
// reads every input.
#include "../fuzzharness.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {
// Connects libFuzzer to the registered targets. LLVMFuzzerInitialize runs once before the first
// input and either sets Target or lists the names and exits with 2, so the calls per input need no
// null check. Target points into the vector of FuzzTargets, which must not grow afterwards.
const TFuzzTarget *Target = nullptr;
}  // namespace

extern "C" int LLVMFuzzerInitialize(int *, char ***) {
  const char *name = std::getenv("VARELO_FUZZ_TARGET");
  for (const TFuzzTarget &t : FuzzTargets())
    if (name && t.Name == name) Target = &t;
  if (!Target) {
    std::fprintf(stderr, "VARELO_FUZZ_TARGET names none of the targets:");
    for (const TFuzzTarget &t : FuzzTargets()) std::fprintf(stderr, " %s", t.Name.c_str());
    std::fprintf(stderr, "\n");
    std::exit(2);
  }
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  Target->Run(QByteArray(reinterpret_cast<const char *>(data), qsizetype(size)));
  return 0;
}
