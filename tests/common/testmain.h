// The start of every test program: its own home, settings, data, cache and runtime folders, set
// before anything reads them, so that no test writes into the files of the user who runs it.
#pragma once

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

// Points HOME and the XDG folders into a temporary folder that is removed when the program ends.
inline void IsolateUserFolders() {
  static QTemporaryDir root(QDir::tempPath() + QStringLiteral("/varelo-tests-XXXXXX"));
  if (!root.isValid()) qFatal("no temporary folder for the tests' home");
  const QString home = root.path();
  qputenv("HOME", QFile::encodeName(home));
  const std::pair<const char *, const char *> folders[] = {{"XDG_CONFIG_HOME", "/.config"},
                                                           {"XDG_DATA_HOME", "/.local/share"},
                                                           {"XDG_CACHE_HOME", "/.cache"},
                                                           {"XDG_STATE_HOME", "/.local/state"},
                                                           {"XDG_RUNTIME_DIR", "/runtime"}};
  for (const auto &[variable, folder] : folders) {
    const QString path = home + QLatin1String(folder);
    QDir().mkpath(path);
    qputenv(variable, QFile::encodeName(path));
  }
  QFile::setPermissions(home + QStringLiteral("/runtime"),
                        QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
}

// Runs the tests with an application object of type App (offscreen unless a platform is set);
// Start runs once the application exists, Stop after the tests (an interpreter's, for example).
template <class App>
int RunTests(int argc, char **argv, void (*Start)() = nullptr, void (*Stop)() = nullptr) {
  IsolateUserFolders();
  // Test discovery runs the program outside ctest's environment, where no display may exist.
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  App app(argc, argv);
  if (Start) Start();
  testing::InitGoogleTest(&argc, argv);
  const int result = RUN_ALL_TESTS();
  if (Stop) Stop();
  return result;
}
