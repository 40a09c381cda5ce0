// A temporary world for the shell's tests: registry folder, home with the shipped language files,
// and the three user folders; every program-wide value of the shell back at its start value.
#pragma once

#include "controls/msgdlgtables.h"
#include "shell/bootstrap.h"
#include "tests/common/rowname.h"

#include <QString>
#include <QStringList>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <thread>

class TFrmVarelo;

class ShellWorld : public testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;

  QString Home() const { return FRoot.path() + QStringLiteral("/home/"); }
  QString Path(const QString &relative) const { return FRoot.path() + u'/' + relative; }
  // The user's own program files: the active language file.
  QString UserDir() const { return Path(QStringLiteral("user/")); }
  // An environment whose messages are collected and whose folder chooser answers Chosen (an
  // empty Chosen cancels).
  TBootstrapEnv Env();
  QString MainValue(const QString &name) const;
  void SetMainValue(const QString &name, const QString &value) const;

  QTemporaryDir FRoot;
  QStringList Messages;
  QStringList ChooserCaptions;
  QString Chosen;
};

// Closes a test's main window with the start windows and the splash, forgets the message box
// hook and empties the data set; before ShellWorld::TearDown.
void CloseMainWindow(std::unique_ptr<TFrmVarelo> &Frm);
// The program-wide state of the shell back at its start values.
void ResetShellState();
// The translator and the message boxes on the shipped English file.
void LoadEnglishTexts();
// Lets every announcement so far reach the windows: a scheduled one waits for its timer, and so
// does the data editor's debounced announcement of changed values (a minute at most).
void SettleBroadcasts();

// A later start of the program that hands FileName over on Socket. It blocks, so it runs in a
// thread of its own; Finish runs this thread's events, which the running program's server needs,
// until the answer has come (a minute at most, else the test fails).
class THandOverStart {
 public:
  THandOverStart(const QString &FileName, const QString &Socket);
  ~THandOverStart();
  THandOverStart(const THandOverStart &) = delete;
  THandOverStart &operator=(const THandOverStart &) = delete;
  // The code the running program answered, -12345 without one.
  int Finish();
  bool Answered() const { return FAnswered; }

 private:
  std::atomic<bool> FDone = false;
  bool FAnswered = false;
  int FCode = -12345;
  std::thread FThread;
};

QByteArray ReadFileBytes(const QString &path);
void WriteFileBytes(const QString &path, const QByteArray &bytes);
