// The main-window world of the exploration window tests.
#include "mainwindowworld.h"

#include "controls/messagedialog.h"
#include "dataedit/frmdataeditwindows.h"
#include "datatable/datatable.h"
#include "exploration/exploration.h"
#include "shell/bootstrap.h"
#include "shell/currentdataset.h"
#include "shell/frmdataedit.h"
#include "shell/frmprogrambody.h"
#include "shell/frmsplash.h"
#include "shell/frmvarelo.h"
#include "tests/common/testpaths.h"

#include <QPushButton>

// Brings up the main window for a test: settings and texts first, then window registration, the
// frame, its start windows and finally the sample data. The message handler is set before the
// frame is built, so a box raised during construction is answered too.
void MainWindowWorld::SetUp() {
  ShellWorld::SetUp();
  ASSERT_TRUE(BootstrapSettings(Env()));
  LoadEnglishTexts();
  OnMsgDialogShown = [this](TMessageForm &form) {
    Shown << form.MessageText();
    form.Button(mbOK) ? form.Button(mbOK)->click() : form.Button(mbYes)->click();
  };
  RegisterDataeditWindows();
  RegisterExplorationWindows();
  FFrm = std::make_unique<TFrmVarelo>();
  FFrm->resize(1400, 900);
  CreateStartWindows();
  FFrm->show();
  bool cut = false;
  ASSERT_EQ(
      CurrentDataTable().ImportASC((VareloSourceDir() + QStringLiteral("/resources/samples/wine.asc")), 1'000'000, cut),
      0);
}

void MainWindowWorld::TearDown() {
  // The window closes first, while the base world it was built in still stands.
  CloseMainWindow(FFrm);
  ShellWorld::TearDown();
}
