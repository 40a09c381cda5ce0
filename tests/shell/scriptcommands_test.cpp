// The main window's script commands without the script host: the Python commands and their
// installation hint, the Python button without Python, the script list, install and search
// commands in their languages, closing refused while the debugger runs and the status bar after
// a run.
#include "controls/messagedialog.h"
#include "controls/translator.h"
#include "shell/commdata.h"
#include "shell/frmprogrambody.h"
#include "shell/frmsplash.h"
#include "shell/frmvarelo.h"
#include "shell/scriptservice.h"
#include "shellfixture.h"
#include "tests/common/testpaths.h"

#include <QAction>
#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QPushButton>
#include <QToolButton>

namespace {

const QString Hint = " (install Python and the required packages to activate the button)";

class ScriptCommands : public ShellWorld {
 protected:
  void SetUp() override {
    ShellWorld::SetUp();
    ASSERT_TRUE(BootstrapSettings(Env()));
    LoadEnglishTexts();
    OnMsgDialogShown = [this](TMessageForm &form) {
      Shown << form.MessageText();
      form.Button(form.Button(mbOK) ? mbOK : mbCancel)->click();
    };
  }
  void Start() {
    FFrm = std::make_unique<TFrmVarelo>();
    FFrm->resize(1100, 600);
    FFrm->show();
  }
  void TearDown() override {
    FFrm.reset();
    ScriptService() = TScriptService();
    ReleaseSplash();
    OnMsgDialogShown = nullptr;
    ShellWorld::TearDown();
  }
  // A script list and search that record the languages they are opened in.
  void RegisterScriptList() {
    ScriptService().OpenScriptList = [this](int language) {
      return Lists.push_back(language), true;
    };
    ScriptService().InstallScripts = [this](int language) {
      return Installs.push_back(language), true;
    };
    ScriptService().OpenScriptSearch = [this](int language) {
      return Searches.push_back(language), true;
    };
  }
  QString Translated(const char *key, const QStringList &params = {}) const {
    return Translator->Translate(QLatin1String(key), params);
  }

  std::unique_ptr<TFrmVarelo> FFrm;
  QStringList Shown;
  std::vector<int> Lists, Installs, Searches;
};

TEST_F(ScriptCommands, PythonCommandsWithoutPythonCarryTheHintOnce) {
  Start();  // the test program starts no interpreter
  QAction *scripts = FFrm->MenuItem("MenPythonScripts");
  QAction *adaboost = FFrm->MenuItem("MenAdaboostModel");
  QToolButton *button = FFrm->ToolButton("SButPyScript");
  for (int round = 0; round < 2; ++round) {
    EXPECT_FALSE(scripts->isEnabled());
    EXPECT_EQ(scripts->text(), "&Python Scripts" + Hint);  // the Scripts menu's letter stays
    EXPECT_FALSE(adaboost->isEnabled());
    EXPECT_EQ(adaboost->text(), "Adaboos&t Model" + Hint);  // and the Models menu's
    EXPECT_FALSE(button->isEnabled());
    EXPECT_EQ(button->toolTip(), "open the Python script editor" + Hint);
    FFrm->EnablePythonFeatures(false);
  }
  FFrm->EnablePythonFeatures(true);
  EXPECT_TRUE(scripts->isEnabled());
  EXPECT_EQ(scripts->text(), "&Python Scripts");
  EXPECT_EQ(adaboost->text(), "Adaboos&t Model");
  EXPECT_FALSE(adaboost->isEnabled());  // its window is not registered here
  EXPECT_EQ(button->toolTip(), "open the Python script editor");
}

// The captions set with the install hint, and the list of open windows, speak the user's
// language (they showed "Adaboost Model" and "Statistical Tests" in a German program).
TEST_F(ScriptCommands, PythonCaptionsAndTheWindowListAreTranslated) {
  QFile german(VareloSourceDir() + QStringLiteral("/resources/lang/varelo-ger.itl"));
  ASSERT_TRUE(german.open(QIODevice::ReadOnly));
  ASSERT_TRUE(Translator->LoadFromStream(german));
  Start();
  FFrm->EnablePythonFeatures(false);
  EXPECT_EQ(FFrm->MenuItem("MenAdaboostModel")->text(),
            "A&daboost-Modell (Python und die n\u00f6tigen Pakete installieren, um die "
            "Schaltfl\u00e4che zu aktivieren)");
  FFrm->EnablePythonFeatures(true);
  EXPECT_EQ(FFrm->MenuItem("MenPythonScripts")->text(), "&Python-Skripte");
  QObject listed;
  EnterInWindowList(&listed, QStringLiteral("Statistical Tests"));
  auto *list = FFrm->findChild<QComboBox *>(QStringLiteral("CBoxOpenWIndows"));
  ASSERT_NE(list, nullptr);
  EXPECT_TRUE(list->findText(QStringLiteral("Statistische Tests")) >= 0);
}

TEST_F(ScriptCommands, PythonButtonRefusesWithoutPythonFolder) {
  Start();
  PythonDir.clear();
  FFrm->SButPyScriptClick();
  EXPECT_EQ(Shown, QStringList{Translated("MSG_PYTHON_NOTINSTALLED")});
}

TEST_F(ScriptCommands, ListInstallAndSearchCommandsOpenTheScriptHostsWindows) {
  RegisterScriptList();
  Start();
  for (const char *item :
       {"MenVrloPasScriptCreateEditRun", "MenPyScriptCreateEditRun", "MenInstallVrloPasScript",
        "MenInstallPyScript", "MenScriptList", "MenSearchScripts"}) {
    ASSERT_TRUE(FFrm->MenuItem(item)->isEnabled()) << item;
    FFrm->MenuItem(item)->trigger();
  }
  EXPECT_TRUE(FFrm->ToolButton("SButScript")->isEnabled());
  FFrm->ScriptEditClick();  // no editor here: the script list
  EXPECT_EQ(Lists, std::vector<int>({0, 1, 0, 0}));
  EXPECT_EQ(Installs, std::vector<int>({0, 1}));
  EXPECT_EQ(Searches, std::vector<int>{0});
  EXPECT_TRUE(Shown.isEmpty());
}

TEST_F(ScriptCommands, CommandsOfMissingWindowsStayDisabled) {
  Start();
  for (const char *item :
       {"MenVrloPasScriptCreateEditRun", "MenInstallVrloPasScript", "MenPyScriptCreateEditRun",
        "MenInstallPyScript", "MenVrloPasScriptExtractClipbd", "MenPyScriptExtractClipbd"})
    EXPECT_FALSE(FFrm->MenuItem(item)->isEnabled()) << item;
  EXPECT_FALSE(FFrm->ToolButton("SButScript")->isEnabled());
  FFrm->ScriptEditClick();  // nothing to open, nothing shown
  EXPECT_TRUE(Shown.isEmpty());
}

TEST_F(ScriptCommands, ClosingIsRefusedWhileTheDebuggerRuns) {
  Start();
  bool debugging = true;
  ScriptService().DebuggerRunning = [&debugging] { return debugging; };
  EXPECT_FALSE(FFrm->close());
  EXPECT_TRUE(FFrm->isVisible());
  EXPECT_EQ(Shown, QStringList{Translated("MSG_CANNOT_QUIT_DEBUG_ACTIVE")});
  // Exit asks nothing more and leaves the window open as well.
  FFrm->SBExitClick();
  EXPECT_TRUE(FFrm->isVisible());
  EXPECT_EQ(Shown.size(), 2);
}

TEST_F(ScriptCommands, StatusBarReturnsToIdleWhenARunEnds) {
  Start();
  FFrm->StatusPanel(1)->setText("executing script \"a.iscr\"...");
  ASSERT_NE(ScriptBarHost(), nullptr);
  ScriptBarHost()->RunStateChanged(true);
  EXPECT_EQ(FFrm->StatusPanel(1)->text(), "executing script \"a.iscr\"...");
  ScriptBarHost()->RunStateChanged(false);
  EXPECT_EQ(FFrm->StatusPanel(1)->text(), Translated("MSG_varelo_idle"));
}

}  // namespace
