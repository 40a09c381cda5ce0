// The world of the applicator tests: the model windows' world with the learning windows
// registered; the windows of the given classes are freed after every test.
#pragma once

#include "learning/frmlearningwindows.h"
#include "shell/frmvarelo.h"
#include "shell/windowregistry.h"
#include "tests/regression/modelwindowworld.h"

#include <QAction>

#include <utility>
#include <vector>

class ApplicatorWorld : public ModelWindowWorld {
 protected:
  explicit ApplicatorWorld(std::vector<const char *> Classes) : FClasses(std::move(Classes)) {}
  void RegisterFolderWindows() override { RegisterLearningWindows(); }
  void TearDown() override {
    for (const char *name : FClasses) {
      delete GlobalForm(QLatin1String(name));
      UnregisterWindowClass(QLatin1String(name));
    }
    ModelWindowWorld::TearDown();
  }
  // The window of ClassName after the main window's Command.
  template <class TForm>
  TForm *OpenWindow(const char *Command, const char *ClassName) {
    FFrm->MenuItem(QLatin1String(Command))->trigger();
    return qobject_cast<TForm *>(GlobalForm(QLatin1String(ClassName)));
  }

 private:
  std::vector<const char *> FClasses;
};
