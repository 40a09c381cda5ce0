// Script packages (.ispk, .pypk: zip archives) unpacked into their folder: a refused package
// leaves no folder, an unpacked one writes nothing outside it.
#include "fuzzharness.h"

#include "scripting/manager/scriptpackage.h"

#include <QDir>
#include <QDirIterator>
#include <QFileInfo>

VARELO_FUZZ_TARGET(script_package) {
  const QString path = InputFile(input, QStringLiteral(".ispk"));
  // Writing the empty .keep file is the way to get the packages folder and its path.
  const QString root = QFileInfo(WriteScratchFile(QStringLiteral("packages/.keep"), {})).path();
  const QString folder = root + QStringLiteral("/unpacked");
  // Left-overs of an earlier run would look like a refused package that left its folder.
  QDir(folder).removeRecursively();
  TPackageLimits limits;
  limits.MaxEntries = 64;
  // 1 << 20 is 1,048,576 bytes.
  limits.MaxBytes = 1 << 20;
  TPackageResult result;
  CheckedRead("UnpackScriptPackage",
              [&] { result = UnpackScriptPackage(TPackageCopy(path), folder, limits); });
  QStringList outside;
  // Lists only the direct children of root, hidden ones included, because the iterator is not told
  // to enter subfolders. Apart from .keep and unpacked, any name found there was written beside
  // the target folder.
  for (QDirIterator it(root, QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot); it.hasNext();)
    if (const QString name = QFileInfo(it.next()).fileName();
        name != u".keep" && name != u"unpacked")
      outside << name;
  if (!outside.isEmpty())
    BreakContract("UnpackScriptPackage: wrote beside its folder: " +
                  outside.join(u' ').toStdString());
  if (!result.OK && QFileInfo::exists(folder))
    BreakContract("UnpackScriptPackage: a refused package left its folder");
  if (!result.OK && result.Reason.isEmpty())
    BreakContract("UnpackScriptPackage: a refusal without a reason");
  // Clears an accepted package's files too, so the next input starts without them.
  QDir(folder).removeRecursively();
}
