// The kinds of code files by extension.
#include "scripting/library/scriptfilekinds.h"

#include <QFileInfo>
#include <QStringList>

namespace {

// QFileInfo::suffix gives the text after the last dot, without the dot: "run.old.PY" is looked up
// as "py". Entries in Suffixes must therefore be lower case and dotless; a name without a dot
// gives an empty suffix, which neither list holds.
bool HasSuffix(const QString &Name, const QStringList &Suffixes) {
  return Suffixes.contains(QFileInfo(Name).suffix().toLower());
}

}  // namespace

bool IsPythonFileName(const QString &Name) {
  static const QStringList suffixes = {
      QStringLiteral("py"),  QStringLiteral("pyc"), QStringLiteral("pyo"), QStringLiteral("pyw"),
      QStringLiteral("pyd"), QStringLiteral("pth"), QStringLiteral("so")};
  return HasSuffix(Name, suffixes);
}

bool IsScriptFileName(const QString &Name) {
  static const QStringList suffixes = {QStringLiteral("iscr"), QStringLiteral("isc"),
                                       QStringLiteral("ispk"), QStringLiteral("pypk")};
  return HasSuffix(Name, suffixes);
}
