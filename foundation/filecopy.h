// Copying one file.
#pragma once

#include <QString>

// Copies Source to Target with Source's time stamp and permissions; a folder as Target fails, and
// so does an existing Target when Overwrite is false. The copy goes to a temporary file beside
// Target that replaces it only when complete, so a failed copy leaves an existing Target as it was.
// True on success.
bool CopyOneFile(const QString &Source, const QString &Target, bool Overwrite);
