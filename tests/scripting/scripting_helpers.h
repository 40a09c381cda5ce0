// A run driver over two recorded memos and a recorded status, in folders of the test's own.
#pragma once

#include "scripting/host/scriptrun.h"
#include "shell/progdirs.h"

#include <QDir>
#include <QTemporaryDir>

#include <gtest/gtest.h>

// Drives a TScriptRunner from script text and records what it reports to its status object.
// RunnerTest makes three folders in a temporary directory and points WorkDir, ScratchDir and
// ScriptDir at them before a test; TearDown clears these strings again, since they live outside
// the fixture. Run compiles and executes a source, after which a test reads the code, the two
// outputs and the counters in Status.
struct TRecordedStatus : TScriptRunStatus {
  int W = 600, L = 100, B = 24;
  std::vector<std::pair<bool, TScriptBarPlacement>> Placements;
  int Events = 0, Broadcasts = 0;
  std::vector<bool> RunStates;
  int GotoRow = 0, GotoCol = 0;
  std::function<void()> OnEvents;

  void PanelSizes(int &w, int &l, int &b) const override {
    w = W;
    l = L;
    b = B;
  }
  void PlaceScriptBar(bool Visible, const TScriptBarPlacement &p) override {
    Placements.push_back({Visible, p});
  }
  void SetScriptBarPosition(int) override {}
  void SetMainBarPosition(int) override {}
  void ProcessEvents() override {
    ++Events;
    if (OnEvents) OnEvents();
  }
  void RunStateChanged(bool Running) override { RunStates.push_back(Running); }
  void GotoScriptPosition(int Row, int Col) override {
    GotoRow = Row;
    GotoCol = Col;
  }
  void BroadcastChanges() override { ++Broadcasts; }
};

class RunnerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(Dir.isValid());
    for (const char *sub : {"work", "scratch", "scripts"}) QDir(Dir.path()).mkpath(sub);
    WorkDir = Dir.filePath("work") + u'/';
    ScratchDir = Dir.filePath("scratch") + u'/';
    ScriptDir = Dir.filePath("scripts") + u'/';
  }
  void TearDown() override { WorkDir = ScratchDir = ScriptDir = QString(); }

  // Splits the source at line feeds, so the text reaches the runner as a list of lines.
  int Run(const QString &source, bool suppress = false) {
    return Runner.CompileAndExecuteScript(QStringLiteral("test.iscr"), source.split(u'\n'),
                                          suppress);
  }

  QTemporaryDir Dir;
  TScriptOutput Compiler, Output;
  TRecordedStatus Status;
  // Members are built in declaration order, so Runner must stay below the three objects it is
  // built from.
  TScriptRunner Runner{Compiler, Output, Status};
};
