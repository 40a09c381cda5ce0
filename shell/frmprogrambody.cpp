// Start-up order, program body and finalisation.
#include "shell/frmprogrambody.h"

#include "controls/messagedialog.h"
#include "controls/plaintexts.h"
#include "shell/commdata.h"
#include "shell/fileopener.h"
#include "shell/frmdataedit.h"
#include "shell/frmhelpviewer.h"
#include "shell/frmshelldialogs.h"
#include "shell/frmshellwindows.h"
#include "shell/frmsplash.h"
#include "shell/frmupdate.h"
#include "shell/frmvarelo.h"
#include "shell/frmwindowhelp.h"
#include "shell/progdirs.h"
#include "shell/programservices.h"
#include "shell/recentfiles.h"
#include "shell/windowregistry.h"

#include <QApplication>
#include <QFileDialog>
#include <QProxyStyle>

#include <vector>

namespace {

// Tool tips appear after 400 ms.
class THintStyle : public QProxyStyle {
 public:
  int styleHint(StyleHint hint, const QStyleOption *option, const QWidget *widget,
                QStyleHintReturn *returnData) const override {
    if (hint == QStyle::SH_ToolTip_WakeUpDelay) return 400;
    return QProxyStyle::styleHint(hint, option, widget, returnData);
  }
};

// Either function may be empty; both are tested before they are called.
struct TProgramModule {
  std::function<void()> Start, Stop;
};

std::vector<TProgramModule> &ProgramModules() {
  // Created at the first call, so a module can be added even during static initialisation,
  // whatever the order of the source files.
  static std::vector<TProgramModule> modules;
  return modules;
}

}  // namespace

// Modules start in the order they were added and stop in reverse. One added after
// InitializeModules has run is not started, though its Stop is still called at the end.
void AddProgramModule(std::function<void()> Start, std::function<void()> Stop) {
  ProgramModules().push_back({std::move(Start), std::move(Stop)});
}

TBootstrapEnv ProgramBootstrapEnv() {
  TBootstrapEnv env = DefaultBootstrapEnv(ProgramHomeDir(QCoreApplication::applicationDirPath()),
                                          QCoreApplication::applicationFilePath());
  // The start-up's messages and choices are about the program's folders.
  env.ShowMessage = [](const QString &text, TMsgDlgType type) {
    // Lives until the end of the callback, so the help topic is in force while the box is open.
    const THelpForDialogs help(QStringLiteral("preferences_dirs"));
    MsgDialog(text, type, {mbOK}, 0);
  };
  env.ChooseFolder = [](const QString &start, const QString &caption, QString &chosen) {
    const THelpForDialogs help(QStringLiteral("preferences_dirs"));
    chosen = QFileDialog::getExistingDirectory(nullptr, caption, start);
    // Cancelling returns an empty path, which is reported as false.
    return !chosen.isEmpty();
  };
  return env;
}

// When the settings cannot be set up, this returns before the splash and before any module starts.
// ProgramBody calls FinalizeModules in that case too, so every Stop must cope with a Start that
// never ran.
bool InitializeModules(const TBootstrapEnv &env) {
  if (!BootstrapSettings(env)) return false;
  DeleteWatchFile();
  CreateSplash();
  for (const TProgramModule &m : ProgramModules())
    if (m.Start) m.Start();
  return true;
}

void FinalizeModules() {
  // Reverse order lets a module still use those started before it while it stops.
  for (auto m = ProgramModules().rbegin(); m != ProgramModules().rend(); ++m)
    if (m->Stop) m->Stop();
  ReleaseSplash();
  ReleaseHelpViewer();
  ReleaseProgramState();
}

void CreateStartWindows() {
  RegisterShellWindows();
  for (const QString &name : StartWindowOrder()) {
    // Needs the main window: AttachFormToDesktop returns at once while FrmVarelo is null.
    if (name == QLatin1String("TFrmDataEdit"))
      AttachFormToDesktop(new TFrmDataEdit, true);
    else if (WindowClassIsBuiltAtStart(name))
      try {
        // a window an earlier start built (in the tests, which start many times) goes first
        auto *earlier = qobject_cast<QWidget *>(GlobalForm(name));
        // Only a free window is deleted; one embedded in a parent stays.
        if (earlier && earlier->isWindow()) delete earlier;
        CreateRegisteredForm(name);
      } catch (const std::exception &e) {
        // A window that fails to build is logged, and the loop goes on with the next name.
        WriteActionLog(1, QStringLiteral("    - Not created: ") + name + QStringLiteral(": ") +
                              QString::fromLocal8Bit(e.what()));
      }
  }
}

int ProgramBody() {
  QApplication::setApplicationName(QStringLiteral("Varelo"));
  QGuiApplication::setDesktopFileName(QStringLiteral("varelo"));
  // A later start with a file name hands it to the running program and ends with its code.
  if (const QString name = FileNameFromArguments(QCoreApplication::arguments().mid(1));
      !name.isEmpty()) {
    // Decided before settings, splash and windows exist, so a start that only hands over a file
    // ends without having set up any of them.
    int handedCode = 0;
    if (HandOverFile(name, handedCode)) return handedCode;
  }
  InstallHelpViewer();
  ShowTextsPlain(*qApp);
  if (!InitializeModules(ProgramBootstrapEnv())) {
    FinalizeModules();
    return 1;
  }
  QApplication::setStyle(new THintStyle);
  LoadRecentFiles();
  LoadFavorites();
  RegisterShellDialogs();
  int code = 0;
  {
    // The block makes the main window go before FinalizeModules stops the modules. handOver is
    // declared after main and therefore destroyed first, so the reference its callback holds stays
    // valid.
    TFrmVarelo main;
    CreateStartWindows();
    FrmUpdate = new TFrmUpdate(&main);
    TFileHandOverServer handOver(&main);
    // Set before Listen(), so a file handed over early already finds its receiver.
    handOver.OnFileReceived = [&main](const QString &name) { return main.WMCopyData(name); };
    handOver.Listen();
    main.show();
    code = QApplication::exec();
  }
  FinalizeModules();
  return code;
}
