// Where the interpreter imports from: never the working folder the program was started in (a
// planted numpy.py must not run at start), the running script's folder after the installed packages.
#include "scripting/python/pythonbridge.h"
#include "shell/commdata.h"
#include "shell/progdirs.h"

#include "../common/filetesthelpers.h"

#include <QCoreApplication>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

int RunPython(const QString &Script, QString &Error, const QString &ImportFolder = QString()) {
  TDouble2DArray res = DataSetResultMatrix();
  return ExecutePyScript(Script, nullptr, true, {}, {}, {}, res, Error, QString(), ImportFolder);
}

// '' on the path stands for the working folder.
TEST(PythonStart, TheWorkingFolderIsNotOnThePath) {
  ASSERT_TRUE(PythonEngineLoaded);
  QString error;
  EXPECT_EQ(RunPython(QStringLiteral("import sys\nassert '' not in sys.path, sys.path\n"), error),
            0)
      << error.toStdString();
}

// This program started again in a folder with a planted numpy.py, sklearn.py and skops.py.
TEST(PythonStart, ModulesPlantedInTheWorkingFolderDoNotRun) {
  QTemporaryDir planted;
  ASSERT_TRUE(planted.isValid());
  for (const char *name : {"numpy", "sklearn", "skops"})
    WriteBytes(planted.filePath(QString::fromLatin1(name) + QStringLiteral(".py")),
               "import os\n"
               "with open(os.path.join(os.path.dirname(os.path.abspath(__file__)), 'ran'), 'a') "
               "as f:\n    f.write(__name__ + '\\n')\n");
  QProcess start;
  start.setWorkingDirectory(planted.path());
  start.setProcessChannelMode(QProcess::MergedChannels);
  start.start(QCoreApplication::applicationFilePath(),
              {QStringLiteral("--gtest_filter=PythonStart.TheWorkingFolderIsNotOnThePath")});
  ASSERT_TRUE(start.waitForFinished(120000));
  EXPECT_EQ(start.exitCode(), 0) << start.readAll().toStdString();
  EXPECT_FALSE(QFile::exists(planted.filePath(QStringLiteral("ran"))))
      << ReadBytes(planted.filePath(QStringLiteral("ran"))).toStdString();
}

TEST(PythonStart, ScriptsImportFromTheScriptFolderAfterTheInstalledModules) {
  QTemporaryDir scripts;
  ASSERT_TRUE(scripts.isValid());
  WriteBytes(scripts.filePath(QStringLiteral("vrlo_own_helper.py")), "VALUE = 42\n");
  WriteBytes(scripts.filePath(QStringLiteral("colorsys.py")), "PLANTED = True\n");
  QString error;
  EXPECT_EQ(RunPython(QStringLiteral("import vrlo_own_helper, colorsys\n"
                                     "assert vrlo_own_helper.VALUE == 42\n"
                                     "assert not hasattr(colorsys, 'PLANTED')\n"),
                      error, scripts.path()),
            0)
      << error.toStdString();
}

}  // namespace
