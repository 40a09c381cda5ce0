// The table of supported Python versions and the check of the build's interpreter.
#include "shell/pythonfind.h"

#include "foundation/stringutils.h"
#include "shell/commdata.h"
#include "shell/scriptservice.h"

#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>

namespace {

struct TPyVersion {
  const char *Text;
  int Code;
};
// KnownPythonVersionCode and IsPythonFolder both read this table, so a further version needs just
// one entry. The code is the version text without its dot.
const TPyVersion KnownVersions[] = {{"3.11", 311}, {"3.10", 310}, {"3.9", 39}, {"3.8", 38},
                                    {"3.7", 37},   {"3.6", 36},   {"2.7", 27}};

}  // namespace

TPythonInterpreter BuildPythonInterpreter() {
#ifdef VARELO_PYTHON_EXECUTABLE
  return {QStringLiteral(VARELO_PYTHON_EXECUTABLE), QStringLiteral(VARELO_PYTHON_VERSION),
          VARELO_PYTHON_POINTER_SIZE == 8};
#else
  // The empty result has no executable and no version, so FindPythonInstallation rejects it.
  return {};
#endif
}

int KnownPythonVersionCode(const QString &version) {
  // The text must match exactly: "3.11" gives 311, but "3.11.4" gives 0.
  for (const TPyVersion &v : KnownVersions)
    if (version == QLatin1String(v.Text)) return v.Code;
  return 0;
}

bool FindPythonInstallation(const TPythonInterpreter &candidate, QString &Folder, QString &Version,
                            int &VersionCode, bool &Is64Bit) {
  // Cleared before the checks, so a failed search cannot leave values of an earlier one behind.
  Folder.clear();
  Version.clear();
  VersionCode = 0;
  Is64Bit = false;
  const QFileInfo exe(candidate.Executable);
  const int code = KnownPythonVersionCode(candidate.Version);
  if (candidate.Executable.isEmpty() || !exe.isFile() || code == 0) return false;
  Folder = AddTrailingBackslash(exe.absolutePath());
  Version = candidate.Version;
  VersionCode = code;
  Is64Bit = candidate.Is64Bit;
  return true;
}

bool FindPythonInstallation(QString &Folder, QString &Version, int &VersionCode, bool &Is64Bit) {
  return FindPythonInstallation(BuildPythonInterpreter(), Folder, Version, VersionCode, Is64Bit);
}

TPythonFolderCheck CheckPythonFolder(const QString &Folder, const QString &Version) {
  const QDir dir(Folder);
  // The requested version is tested first: without its file the folder is invalid, even if other
  // interpreters lie there.
  if (!QFileInfo(dir.filePath(QStringLiteral("python") + Version)).isFile()) return pfcInvalid;
  // Anchored at both ends, so "python3" and "python3.11-config" are not counted; "python3.9"
  // beside "python3.11" makes two and gives pfcSeveral.
  static const QRegularExpression interpreter(QStringLiteral("^python\\d+\\.\\d+$"));
  int count = 0;
  for (const QString &name : dir.entryList(QDir::Files))
    if (interpreter.match(name).hasMatch()) ++count;
  return count > 1 ? pfcSeveral : pfcValid;
}

bool IsPythonFolder(const QString &Dir) {
  if (Dir.isEmpty()) return false;
  const QDir dir(Dir);
  for (const TPyVersion &v : KnownVersions)
    if (QFileInfo(dir.filePath(QStringLiteral("python") + QLatin1String(v.Text))).isFile())
      return true;
  return false;
}

bool PythonPackagesPresent() {
  const TScriptService &s = ScriptService();
  // Calling an empty std::function throws, so the entry is tested first.
  return s.PythonAvailable && s.PythonAvailable();
}

bool PythonFeaturesPresent() {
  // The folder is tested first; without a usable one the script service is not asked.
  return IsPythonFolder(PythonDir) && PythonPackagesPresent();
}
