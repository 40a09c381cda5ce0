// The data file pinned as the user read or wrote it, for the write rule of scripts.
#pragma once

#include "foundation/pathpin.h"

#include <QFile>

#include <memory>

// The file a load read, for its caller: held open at its start (or none), and pinned as it was
// opened.
struct TReadFile {
  std::unique_ptr<QFile> File;
  TPathPin Pin;
};

// The file that Read opened, held open on a descriptor of its own (none when it cannot be
// opened again), with Read's pin.
TReadFile HeldReadFile(const TPinnedRead &Read);

// Pin, taken as the user loaded the data file (TPinnedRead) or saved it (WritePinnedFile),
// becomes the data file's pin; an empty pin pins nothing. A load that a script made (a command
// script's or a VrloPascal script's) pins nothing, so that it widens no later run.
void PinDataFile(const TPathPin &Pin);
// The pin of the last PinDataFile; its name may differ from CurrentDataFile since.
TPathPin DataFilePin();
