// Copying one file.
#pragma once

#include <QString>

// Copies Source to Target with Source's permissions. With Overwrite false an existing Target
// makes it fail. The copy goes to a temporary file beside Target that replaces it only when
// complete, so a failed copy leaves an existing Target as it was. True on success.
bool CopyOneFile(const QString &Source, const QString &Target, bool Overwrite);
