// Small services of the program start and of the main window's caption.
#pragma once

#include <QString>

// Starts the program's stopwatch and deletes the watch file of the work folder, if any.
void DeleteWatchFile();

// "Varelo - Version" translated, a blank and the version, e.g. "Varelo - Version 5.200".
QString VersionCaption();
