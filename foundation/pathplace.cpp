// Whether a path lies inside a folder, on physically resolved paths.
#include "foundation/pathplace.h"

#include <QDir>
#include <QFileInfo>
#include <QStringList>

#include <optional>

namespace {

// The components of the absolute path as the system resolves it; the part beyond the deepest
// existing folder is taken as written. Nothing when that part holds a ".." or a dangling link.
std::optional<QStringList> Resolve(const QString &path) {
  const QString absolute = QDir::isAbsolutePath(path) ? path : QDir::current().filePath(path);
  QString existing = QStringLiteral("/");
  QStringList rest;
  for (const QString &comp : absolute.split(QLatin1Char('/'), Qt::SkipEmptyParts)) {
    if (comp == QLatin1String(".")) continue;
    if (!rest.isEmpty()) {
      if (comp == QLatin1String("..")) return std::nullopt;
      rest << comp;
      continue;
    }
    const QFileInfo next(existing == QLatin1String("/") ? existing + comp
                                                        : existing + QLatin1Char('/') + comp);
    if (next.isSymLink() && !next.exists()) return std::nullopt;
    if (!next.exists()) {
      rest << comp;
      continue;
    }
    existing = next.canonicalFilePath();
    if (existing.isEmpty()) return std::nullopt;
  }
  return existing.split(QLatin1Char('/'), Qt::SkipEmptyParts) + rest;
}

}  // namespace

TPathPlace PathPlace(const QString &Path, const QString &Dir, Qt::CaseSensitivity cs) {
  const auto path = Resolve(Path);
  const auto dir = Resolve(Dir);
  if (!path || !dir) return ppUnsure;
  if (dir->size() > path->size()) return ppOutside;
  for (qsizetype i = 0; i < dir->size(); ++i)
    if (path->at(i).compare(dir->at(i), cs) != 0) return ppOutside;
  return ppInside;
}
