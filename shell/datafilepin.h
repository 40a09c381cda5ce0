// The data file pinned where it was when it was loaded or saved, for the write rule of scripts.
#pragma once

#include "foundation/pathpin.h"

// Pins CurrentDataFile as it is now; a name that is not absolute pins nothing. Called where a
// data file is loaded or saved, so that a later change of its name by someone else shows.
void PinCurrentDataFile();
// The pin of the last PinCurrentDataFile; its name may differ from CurrentDataFile since.
TPathPin DataFilePin();
