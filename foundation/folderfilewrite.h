// One file at a name in a folder that others may share (the logs in the work folder, the data
// file), written through the confined write: a link or a second hard link at the name receives
// nothing.
#pragma once

#include "foundation/pathpin.h"

#include <QString>

#include <functional>

// Runs Writer with the path to open for File (see TConfinedWrite) and puts what it wrote in
// place. False with Error when File's folder is missing, the file at the name is refused (a link,
// a hard link, no plain file), Writer returned false or the result could not be put in place.
bool WriteFileInFolder(const QString &File, const std::function<bool(const QString &Path)> &Writer,
                       QString &Error);

// The same with the file's folder held open from before the write: the pin of the file written,
// whose identity is that of the file now at the name; an empty pin with Error otherwise. Writer
// gives its own Error when it fails, or none when it has told the user itself.
TPathPin WritePinnedFile(const QString &File,
                         const std::function<bool(const QString &Path, QString &Error)> &Writer,
                         QString &Error);
