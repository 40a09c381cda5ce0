// Finding the Python installation the program embeds: the interpreter it was built with.
#pragma once

#include <QString>

// The interpreter as the build found it: its file, its "major.minor" version text and whether it
// is a 64-bit build. Empty when the build found none.
struct TPythonInterpreter {
  QString Executable;
  QString Version;
  bool Is64Bit = false;
};
TPythonInterpreter BuildPythonInterpreter();

// Version text and code of a version the program supports, newest first ("3.11", 311 ... "2.7",
// 27); the code is 0 for a version not in the table.
int KnownPythonVersionCode(const QString &version);

// The installation of candidate when its interpreter file exists and its version is in the table:
// Folder (with "/"), Version, VersionCode and Is64Bit are filled and the result is true; else they
// are empty, 0 and false.
bool FindPythonInstallation(const TPythonInterpreter &candidate, QString &Folder, QString &Version,
                            int &VersionCode, bool &Is64Bit);
// The same for the build's interpreter.
bool FindPythonInstallation(QString &Folder, QString &Version, int &VersionCode, bool &Is64Bit);

enum TPythonFolderCheck { pfcValid, pfcInvalid, pfcSeveral };
// A folder is valid when it holds the interpreter "python" + Version; it holds several
// installations when more than one "python<major>.<minor>" interpreter lies in it.
TPythonFolderCheck CheckPythonFolder(const QString &Folder, const QString &Version);

// A Python folder the program can use: not empty, and it holds the interpreter
// "python<major>.<minor>" of a supported version (tried newest first).
bool IsPythonFolder(const QString &Dir);
// The answer of the script host's start-up check: the interpreter loaded, numpy and scikit-learn
// importable (skops is not needed); false while no script host answers.
bool PythonPackagesPresent();
// The Python commands work: IsPythonFolder of the Python folder and PythonPackagesPresent.
bool PythonFeaturesPresent();
