// Whether a path lies inside a folder, judged on the paths as the file system resolves them.
#pragma once

#include <QString>

enum TPathPlace : int { ppOutside = 0, ppInside = 1, ppUnsure = 2 };

// Both paths are made absolute and resolved component by component on disk (symbolic links and
// ".." as the system follows them), then compared component by component with the given case
// rule; Path equal to Dir counts as inside. ppUnsure when that cannot be told: a ".." or a
// dangling link beyond the part that exists, or a path that cannot be resolved.
TPathPlace PathPlace(const QString &Path, const QString &Dir, Qt::CaseSensitivity cs);
