// Python discovery from the build's interpreter, and the check of a Python folder.
#include "shell/pythonfind.h"

#include "shellfixture.h"

#include <QDir>

namespace {

// code is the version number expected from the search, such as 311 for 3.11, or 0 when nothing is
// found.
struct PyRow {
  std::string name;
  QString version;
  bool exists;
  bool found;
  int code;
};

// Each case runs on its own fixture object and so in a new temporary folder, where no interpreter
// of another case can be met.
class PythonDiscovery : public testing::TestWithParam<PyRow> {
 protected:
  QTemporaryDir dir;
};

TEST_P(PythonDiscovery, AnswersFromTheInterpreterAndTheVersionTable) {
  const PyRow &row = GetParam();
  const QString exe = dir.path() + "/python" + row.version;
  // In the missing case the path is still handed over, but no file stands behind it.
  if (row.exists) WriteFileBytes(exe, "#!/bin/sh\n");
  QString folder, version;
  // The start value -1 is no valid answer, so a refused interpreter shows that code is set to 0 on
  // failure too.
  int code = -1;
  bool is64 = false;
  EXPECT_EQ(FindPythonInstallation({exe, row.version, true}, folder, version, code, is64),
            row.found);
  EXPECT_EQ(code, row.code);
  // The folder is that of the executable and ends in a slash. On failure it is empty, as is the
  // version.
  EXPECT_EQ(folder, row.found ? dir.path() + "/" : QString());
  EXPECT_EQ(version, row.found ? row.version : QString());
  EXPECT_EQ(is64, row.found);
}

// The code is the version without its dot, so 3.9 gives 39 and 3.11 gives 311. The 3.12 row has an
// existing file and is still refused, which separates the version table from the file check.
INSTANTIATE_TEST_SUITE_P(Versions, PythonDiscovery,
                         testing::Values(PyRow{"Python311", "3.11", true, true, 311},
                                         PyRow{"Python39", "3.9", true, true, 39},
                                         PyRow{"Python27", "2.7", true, true, 27},
                                         PyRow{"Python312NotInTable", "3.12", true, false, 0},
                                         PyRow{"MissingInterpreter", "3.11", false, false, 0}),
                         RowName<PyRow>);

TEST(PythonDiscovery, NoInterpreterFindsNothing) {
  // All four outputs start with values that look like a result, so the call must reset each of
  // them when it finds nothing.
  QString folder = "x", version = "y";
  int code = 5;
  bool is64 = true;
  EXPECT_FALSE(FindPythonInstallation(TPythonInterpreter{}, folder, version, code, is64));
  EXPECT_TRUE(folder.isEmpty() && version.isEmpty() && code == 0 && !is64);
}

TEST(PythonDiscovery, BuildInterpreterIsFound) {
  QString folder, version;
  int code = 0;
  bool is64 = false;
  const TPythonInterpreter build = BuildPythonInterpreter();
  if (build.Executable.isEmpty()) GTEST_SKIP() << "built without a Python interpreter";
  // The outcome depends on the machine that built the test: an interpreter whose version has no
  // code must be refused, so the expectation is taken from the table and not fixed to true.
  EXPECT_EQ(FindPythonInstallation(folder, version, code, is64),
            KnownPythonVersionCode(build.Version) > 0);
}

TEST(PythonFolder, NeedsItsInterpreterAndNoSecondOne) {
  QTemporaryDir dir;
  EXPECT_EQ(CheckPythonFolder(dir.path(), "3.11"), pfcInvalid);
  WriteFileBytes(dir.path() + "/python3.11", "");
  WriteFileBytes(dir.path() + "/python3.11-config", "");
  EXPECT_EQ(CheckPythonFolder(dir.path(), "3.11"), pfcValid);
  WriteFileBytes(dir.path() + "/python3.12", "");
  EXPECT_EQ(CheckPythonFolder(dir.path(), "3.11"), pfcSeveral);
}

struct FolderRow {
  std::string name;
  QStringList files;
  bool accepted;
};

class PythonFolderLayout : public testing::TestWithParam<FolderRow> {};

TEST_P(PythonFolderLayout, NeedsTheInterpreterOfAListedVersion) {
  QTemporaryDir dir;
  for (const QString &file : GetParam().files) WriteFileBytes(dir.filePath(file), "#!/bin/sh\n");
  EXPECT_EQ(IsPythonFolder(dir.path() + "/"), GetParam().accepted);
}

// A generic python3 names no version and is not enough alone. It needs a versioned command beside
// it whose version is listed, which 3.12 is not. The Windows file names are refused although
// python311.dll carries a listed version.
INSTANTIATE_TEST_SUITE_P(
    Layouts, PythonFolderLayout,
    testing::Values(FolderRow{"Python311", {"python3", "python3.11"}, true},
                    FolderRow{"Python27Only", {"python2", "python2.7"}, true},
                    FolderRow{"OnlyPython312", {"python3", "python3.12"}, false},
                    FolderRow{"GenericCommandOnly", {"python3"}, false},
                    FolderRow{
                        "WindowsNames", {"python.exe", "python3.dll", "python311.dll"}, false},
                    FolderRow{"Empty", {}, false}),
    RowName<FolderRow>);

TEST(PythonFolderLayout, EmptyNameMissingFolderAndFolderNamedLikeTheInterpreterAreRefused) {
  EXPECT_FALSE(IsPythonFolder(QString()));
  EXPECT_FALSE(IsPythonFolder("/no/such/folder/"));
  QTemporaryDir dir;
  // A directory with the right name must not pass for the interpreter, so existence of the entry
  // is not sufficient.
  QDir(dir.path()).mkdir("python3.11");
  EXPECT_FALSE(IsPythonFolder(dir.path()));
}

}  // namespace
