// What the main window offers code below the windows: a native file loaded by a script gets the
// file opener's own follow-up, status texts and the desktop colour reach the window, and the
// hooks are empty again once the window is gone.
#include "shell/frmvarelo.h"

#include "foundation/colors.h"
#include "shell/commdata.h"
#include "shell/frmsplash.h"
#include "shell/idtfile_dataset.h"
#include "shell/mainwindowhooks.h"
#include "shell/recentfiles.h"
#include "shellfixture.h"

#include <QLabel>
#include <QMdiArea>

namespace {

class MainWindowHooks : public ShellWorld {
 protected:
  void SetUp() override {
    ShellWorld::SetUp();
    ASSERT_TRUE(BootstrapSettings(Env()));
    FFrm = std::make_unique<TFrmVarelo>();
  }
  void TearDown() override {
    FFrm.reset();
    ReleaseSplash();
    ShellWorld::TearDown();
  }
  std::unique_ptr<TFrmVarelo> FFrm;
};

TEST_F(MainWindowHooks, ReachTheMainWindowWhileItExists) {
  const QString idt = Path("script.idt");
  ASSERT_TRUE(SaveVrloFile(idt));
  int version = 0;
  ASSERT_EQ(LoadVrloFile(idt, version, false), idtOk);
  const QStringList recent = RecentFiles;
  ASSERT_TRUE(OnMainDataSetLoaded);
  OnMainDataSetLoaded(idt);
  EXPECT_EQ(CurrentDataFile, idt);
  EXPECT_EQ(RevertFileName, idt);
  EXPECT_EQ(RecentFiles, recent) << "a script's file is not a recent file";
  OnMainStatusText(1, QStringLiteral("loading data..."));
  EXPECT_EQ(FFrm->StatusPanel(1)->text(), QStringLiteral("loading data..."));
  OnMainDesktopColor(0x00FF00);
  EXPECT_EQ(FFrm->Desktop()->background().color(), TColorToQColor(0x00FF00));
  FFrm.reset();
  EXPECT_FALSE(OnMainDataSetLoaded);
  EXPECT_FALSE(OnMainStatusText);
  EXPECT_FALSE(OnMainDesktopColor);
}

}  // namespace
