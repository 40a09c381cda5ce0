// The pin of the data file.
#include "shell/datafilepin.h"

namespace {

TPathPin Pinned;
bool ByScript = false;

}  // namespace

TReadFile HeldReadFile(const TPinnedRead &Read) {
  // When this second open fails, File is null but the pin is still returned, so callers must test
  // File.
  auto held = std::make_unique<QFile>(Read.Path());
  if (!held->open(QIODevice::ReadOnly)) held.reset();
  return {std::move(held), Read.Pin()};
}

void PinDataFile(const TPathPin &Pin) {
  Pinned = Pin;
  ByScript = false;
}

void PinScriptDataFile() {
  // Drops the pin of an earlier user load.
  Pinned = {};
  ByScript = true;
}

bool DataFileByScript() {
  return ByScript;
}

TPathPin DataFilePin() {
  return Pinned;
}
