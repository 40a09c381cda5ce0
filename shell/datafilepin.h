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
// becomes the data file's pin; an empty pin pins nothing.
void PinDataFile(const TPathPin &Pin);
// The data file is one that a script loaded (a command script's or a VrloPascal script's): it
// pins nothing, so that it widens no later run, and stays a script's when it is read again
// (Revert) and at the end, where it is not stored as the data file of the next start. A load or
// save of the user's (PinDataFile) ends that.
void PinScriptDataFile();
bool DataFileByScript();
// The pin of the last PinDataFile; its name may differ from CurrentDataFile since.
TPathPin DataFilePin();
