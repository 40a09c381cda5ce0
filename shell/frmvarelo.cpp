// The main window: building it from the menu table, its life cycle and its window commands.
#include "shell/frmvarelo.h"

#include "controls/menumnemonics.h"
#include "controls/messagedialog.h"
#include "controls/plaintexts.h"
#include "controls/translator.h"
#include "foundation/colors.h"
#include "foundation/filecopy.h"
#include "foundation/formatting.h"
#include "foundation/registryhelpers.h"
#include "foundation/sysinfo.h"
#include "shell/broadcast.h"
#include "shell/commdata.h"
#include "shell/custguiprops.h"
#include "shell/datachecksums.h"
#include "shell/datafilepin.h"
#include "shell/desktopbackground.h"
#include "shell/fileopener.h"
#include "shell/formulahistory.h"
#include "shell/frmdataedit.h"
#include "shell/frmdavedor.h"
#include "shell/frmfilecommands.h"
#include "shell/frminfobox.h"
#include "shell/frmmenuletters.h"
#include "shell/frmsharedservices.h"
#include "shell/frmshellwindows.h"
#include "shell/frmsplash.h"
#include "shell/frmupdate.h"
#include "shell/frmwindowhelp.h"
#include "shell/frmwindowplacement.h"
#include "shell/helptopics.h"
#include "shell/launchers.h"
#include "shell/mainmenu.h"
#include "shell/mainwindowhooks.h"
#include "shell/progdirs.h"
#include "shell/programicon.h"
#include "shell/pythonfind.h"
#include "shell/recentfiles.h"
#include "shell/scratchdir.h"
#include "shell/scriptservice.h"
#include "shell/showsettings.h"
#include "shell/updatelist.h"
#include "shell/windowregistry.h"

#include <algorithm>

#include <QApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QDir>
#include <QEvent>
#include <QFile>
#include <QHBoxLayout>
#include <QHelpEvent>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QProgressBar>
#include <QScreen>
#include <QStatusBar>
#include <QStyle>
#include <QThread>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <QToolTip>

#include <map>
#include <utility>

namespace {

void Log(int stage, const QString &text) {
  try {
    WriteActionLog(1, StageEntry(stage, text));
  } catch (const EQKTError &) {
  }
}

QString MiB(int64_t bytes) {
  return strff(double(bytes) / (1024.0 * 1024.0), 1, 1);
}

// Tool tips stay up to 50 seconds.
class THintTime : public QObject {
 public:
  using QObject::QObject;
  bool eventFilter(QObject *watched, QEvent *event) override {
    if (event->type() != QEvent::ToolTip) return false;
    auto *widget = qobject_cast<QWidget *>(watched);
    if (!widget || widget->toolTip().isEmpty()) return false;
    QToolTip::showText(static_cast<QHelpEvent *>(event)->globalPos(),
                       PlainToolTip(widget->toolTip()), widget, {}, 50000);
    return true;
  }
};

// The session's end (and any other request of the platform to quit) closes the main window, which
// ends the program; Qt's own handling would stop at the first window that keeps itself open.
class TQuitCloses : public QObject {
 public:
  explicit TQuitCloses(QWidget *Main) : QObject(Main), FMain(Main) {}
  bool eventFilter(QObject *watched, QEvent *event) override {
    if (event->type() != QEvent::Quit || watched != qApp) return false;
    FMain->close();
    return true;
  }

 private:
  QWidget *FMain;
};

QIcon ToolIcon(const QString &name) {
  static const std::map<QString, QStyle::StandardPixmap> icons = {
      {"SBExit", QStyle::SP_DialogCloseButton},
      {"SBLoadASC", QStyle::SP_DialogOpenButton},
      {"SBSaveIDT", QStyle::SP_DialogSaveButton},
      {"SBRevert", QStyle::SP_BrowserReload},
      {"SBEdit", QStyle::SP_FileDialogDetailedView},
      {"SBUnivarStat", QStyle::SP_FileDialogInfoView},
      {"SButPCA", QStyle::SP_FileDialogContentsView},
      {"SBNewPlotWin", QStyle::SP_FileIcon},
      {"SBArrangeWin", QStyle::SP_TitleBarNormalButton},
      {"SButSetupGeneral", QStyle::SP_FileDialogListView},
      {"SButAssignClassColors", QStyle::SP_DesktopIcon},
      {"SButAssignClassSymbols", QStyle::SP_DriveNetIcon},
      {"SButScript", QStyle::SP_FileDialogStart},
      {"SButPyScript", QStyle::SP_CommandLink},
      {"SBHelp", QStyle::SP_MessageBoxQuestion}};
  const auto it = icons.find(name);
  return QApplication::style()->standardIcon(it == icons.end() ? QStyle::SP_FileIcon : it->second);
}

// The update window; an update into a home the user cannot write is warned of first.
void ExecUpdateWindow() {
  if (const QString warning = ReadOnlyHomeWarning(); !warning.isEmpty()) {
    const THelpForDialogs help(QStringLiteral("update"));
    MsgDialog(warning, mtWarning, {mbOK}, 0);
  }
  FrmUpdate->exec();
}

}  // namespace

TFrmVarelo::TFrmVarelo(QWidget *parent) : QMainWindow(parent) {
  FrmVarelo = this;
  FormCreate();
}

TFrmVarelo::~TFrmVarelo() {
  FormDestroy();
  if (FrmVarelo == this) FrmVarelo = nullptr;
}

QAction *TFrmVarelo::MenuItem(const QString &name) const {
  return findChild<QAction *>(name);
}

QToolButton *TFrmVarelo::ToolButton(const QString &name) const {
  return findChild<QToolButton *>(name);
}

void TFrmVarelo::FormCreate() {
  Log(10, QStringLiteral("Starting Varelo: ") + ProgramVersionText());
  int64_t total = 0, available = 0;
  GetMemoryStatus(total, available);
  Log(10, QStringLiteral("Memory Status: ") + MiB(total) + QStringLiteral(" MB total, ") +
              MiB(available) + QStringLiteral(" MB available"));
  Log(10, QStringLiteral("Is64Bit: ") + BoolToText(sizeof(void *) == 8, 0));

  qApp->installEventFilter(new THintTime(this));
  qApp->installEventFilter(new TQuitCloses(this));
  RouteMainMenuLetters(this);
  PlaceWindowsWhenShown(this);
  setObjectName(QStringLiteral("FrmVarelo"));
  SetBroadcastMainWindow(this);
  TimerStartScript = new QTimer(this);
  TimerStartScript->setSingleShot(true);
  TimerStartScript->setInterval(200);
  connect(TimerStartScript, &QTimer::timeout, this, &TFrmVarelo::TimerStartScriptTimer);
  setWindowTitle(QStringLiteral("BF_Varelo"));
  // Every window of the program, free or on the desktop, shows the program's icon.
  QApplication::setWindowIcon(ProgramIcon());
  // Small enough for a 900 x 600 screen, also at a scale of 1.5 on a 1366 x 768 one.
  setMinimumSize(560, 360);
  // The info box stands at the right of the desktop while it is shown.
  auto *central = new QWidget(this);
  auto *centralLayout = new QHBoxLayout(central);
  centralLayout->setContentsMargins(0, 0, 0, 0);
  centralLayout->setSpacing(0);
  FDesktop = new TDesktopArea(central);
  FDesktop->setObjectName(QStringLiteral("Desktop"));
  PnlInfobox = new TInfoBoxPanel(central);
  centralLayout->addWidget(FDesktop, 1);
  centralLayout->addWidget(PnlInfobox);
  setCentralWidget(central);
  BuildMenu();
  BuildToolButtons();
  BuildStatusBar();
  ConnectMainWindowHooks();
  InstallSharedServiceDisplays(this, StatPanels[0]);
  ConnectCommands();
  Translator->TranslateComponent(this);
  // Letters for the commands of every menu in every language; before the recent files, the
  // favourites and the open windows come in, whose names stay as they are.
  for (const TMenuItemDef &menu : MainMenuLayout())
    AddMnemonics(MenuItem(QLatin1String(menu.Name))->menu()->actions());
  MenRecentlyOpenedClick();

  CopyHelpFile();
  if (CustGUIProps) CustGUIProps->LoadFromRegistry();
  BuildUserScriptButtons();
  FDesktop->SetLook(DesktopLookFromSettings());
  if (QFile::exists(ScriptDir + QStringLiteral("template.iscr")))
    SetRegValue(HKEY_CURRENT_USER, MainRegKey, "ScriptTemplate", "template.iscr");
  if (QFile::exists(ScriptDir + QStringLiteral("template.py")))
    SetRegValue(HKEY_CURRENT_USER, MainRegKey, "PyScriptTemplate", "template.py");
  if (GetRegValue(HKEY_CURRENT_USER, MainRegKey, "GuidedTour") == QLatin1String("active"))
    ShowHelpTopic(QStringLiteral("guided_tour"));
  // skops is not needed: a script that imports it gets Python's own error.
  ToolButton(QStringLiteral("SButPyScript"))->setEnabled(PythonPackagesPresent());
  MenuItem(QStringLiteral("MenAdaboostModel"))
      ->setEnabled(PythonPackagesPresent() &&
                   WindowClassRegistered(QStringLiteral("TFrmAdaBoost")));
  CheckPythonFolder();
}

// The help file the language file names replaces the home's "varelo.chm"; a relative name is
// taken in the home folder.
void TFrmVarelo::CopyHelpFile() {
  const QString key = QStringLiteral("$helpfile$");
  if (!Translator->Contains(key)) return;
  const QString name = Translator->Translate(key);
  if (name.isEmpty()) return;
  CopyOneFile(QDir(HomeDir).absoluteFilePath(name), HomeDir + QStringLiteral("varelo.chm"), true);
}

void TFrmVarelo::CheckPythonFolder() {
  if (PythonDir.isEmpty()) return;
  // The Python folder is one of the program's folders.
  const THelpForDialogs help(QStringLiteral("preferences_dirs"));
  switch (::CheckPythonFolder(PythonDir, PythonVersion)) {
    case pfcInvalid:
      MsgDialog(Translator->Translate(QStringLiteral("MSG_INVALID_PYTHONDIR"), {PythonDir}),
                mtError, {mbOK}, 0);
      PythonDir.clear();
      break;
    case pfcSeveral:
      MsgDialog(Translator->Translate(QStringLiteral("MSG_SEVERAL_PYTHON_INSTALLS"), {PythonDir}),
                mtError, {mbOK}, 0);
      break;
    case pfcValid:
      break;
  }
}

void TFrmVarelo::BuildMenu() {
  QMenuBar *bar = menuBar();
  bar->setObjectName(QStringLiteral("MainMenu"));
  AddMenuItems(bar, MainMenuLayout());
}

void TFrmVarelo::AddMenuItems(QWidget *menu, const std::vector<TMenuItemDef> &items) {
  for (const TMenuItemDef &item : items) {
    if (qstrcmp(item.Name, "-") == 0) {
      if (auto *m = qobject_cast<QMenu *>(menu)) m->addSeparator();
      continue;
    }
    if (!item.Items.empty() || item.FilledByWindow) {
      auto *sub = new QMenu(QString::fromUtf8(item.Caption), menu);
      sub->setObjectName(QString::fromUtf8(item.Name) + QStringLiteral("Menu"));
      sub->menuAction()->setObjectName(QString::fromUtf8(item.Name));
      AddMenuItems(sub, item.Items);
      menu->addAction(sub->menuAction());
      continue;
    }
    auto *action = new QAction(QString::fromUtf8(item.Caption), menu);
    action->setObjectName(QString::fromUtf8(item.Name));
    action->setEnabled(false);  // until its window exists
    if (item.Hint) {
      // Shown also while the item is disabled: it tells why.
      action->setToolTip(QString::fromUtf8(item.Hint));
      action->setStatusTip(QString::fromUtf8(item.Hint));
      if (auto *m = qobject_cast<QMenu *>(menu)) m->setToolTipsVisible(true);
    }
    menu->addAction(action);
  }
}

void TFrmVarelo::BuildToolButtons() {
  PnlShortCuts = addToolBar(QStringLiteral("BF_Tool Buttons"));
  PnlShortCuts->setObjectName(QStringLiteral("PnlShortCuts"));
  PnlShortCuts->setMovable(false);
  for (const TToolButtonDef &def : ToolButtonLayout()) {
    auto *button = new QToolButton(PnlShortCuts);
    button->setObjectName(QString::fromUtf8(def.Name));
    button->setToolTip(QString::fromUtf8(def.Hint));
    button->setIcon(ToolIcon(button->objectName()));
    button->setAutoRaise(true);
    PnlShortCuts->addWidget(button);
  }
  BvCustScripts = new QWidget(PnlShortCuts);
  BvCustScripts->setObjectName(QStringLiteral("BvCustScripts"));
  BvCustScripts->setFixedSize(0, 35);
  PnlShortCuts->addWidget(BvCustScripts);
  PnlShortCuts->addSeparator();
  auto *label = new QLabel(QStringLiteral("BF_Open Windows:"), PnlShortCuts);
  label->setObjectName(QStringLiteral("LblOpenWindows"));
  PnlShortCuts->addWidget(label);
  CBoxOpenWIndows = new QComboBox(PnlShortCuts);
  CBoxOpenWIndows->setObjectName(QStringLiteral("CBoxOpenWIndows"));
  CBoxOpenWIndows->setMinimumContentsLength(28);
  // Wider for a longer title listed, so that it is shown whole.
  CBoxOpenWIndows->setSizeAdjustPolicy(QComboBox::AdjustToContents);
  PnlShortCuts->addWidget(CBoxOpenWIndows);
  connect(CBoxOpenWIndows, &QComboBox::activated, this, &TFrmVarelo::CBoxOpenWIndowsClick);
  BuildVideoLabel();
}

// The main window's part of a script run: bars and abort button placed in the status panel.
class TMainScriptBar : public TScriptBarHost {
 public:
  TMainScriptBar(QWidget *Panel, QProgressBar *Main, QProgressBar *Script, QToolButton *Abort,
                 std::function<void()> RunEnded)
      : FPanel(Panel),
        FMain(Main),
        FScript(Script),
        FAbort(Abort),
        FRunEnded(std::move(RunEnded)) {}
  void ScriptPanelSizes(int &W, int &L, int &B) const override {
    W = FPanel->width();
    L = FMain->x();
    B = FAbort->width();
  }
  void PlaceScriptBar(bool Visible, int MainWidth, int ScriptLeft, int ScriptWidth,
                      int AbortLeft) override {
    const int h = FPanel->height();
    FMain->resize(std::max(MainWidth, 0), FMain->height());
    FScript->setGeometry(ScriptLeft, FMain->y(), std::max(ScriptWidth, 0), FMain->height());
    FAbort->move(AbortLeft, (h - FAbort->height()) / 2);
    FScript->setVisible(Visible);
    FAbort->setVisible(Visible);
  }
  void SetScriptBarPosition(int Percent) override { FScript->setValue(Percent); }
  void SetMainBarPosition(int Percent) override { FMain->setValue(Percent); }
  void RunStateChanged(bool Running) override {
    if (!Running) FRunEnded();
  }

 private:
  QWidget *FPanel;
  QProgressBar *FMain, *FScript;
  QToolButton *FAbort;
  std::function<void()> FRunEnded;
};

// Shows its panel while one of the panel's children is shown, and hides it when none is.
class TPanelFollowsItsChildren : public QObject {
 public:
  explicit TPanelFollowsItsChildren(QWidget *Panel) : QObject(Panel), FPanel(Panel) {
    FPanel->hide();
  }
  bool eventFilter(QObject *Watched, QEvent *Event) override {
    if (Event->type() == QEvent::ShowToParent || Event->type() == QEvent::HideToParent) {
      const auto children = FPanel->findChildren<QWidget *>(Qt::FindDirectChildrenOnly);
      FPanel->setVisible(
          std::any_of(children.begin(), children.end(), [](QWidget *w) { return !w->isHidden(); }));
    }
    return QObject::eventFilter(Watched, Event);
  }

 private:
  QWidget *FPanel;
};

void TFrmVarelo::BuildStatusBar() {
  statusBar()->setObjectName(QStringLiteral("StatBar"));
  for (int i = 0; i < 2; ++i) {
    StatPanels[i] = new QLabel(statusBar());
    StatPanels[i]->setObjectName(QStringLiteral("StatPanel%1").arg(i));
    statusBar()->addWidget(StatPanels[i], i == 0 ? 0 : 1);
  }
  StatPanels[0]->setMinimumWidth(240);
  // bars and button sit at fixed places of the panel, where a run puts them
  PnlStatus = new QWidget(statusBar());
  PnlStatus->setObjectName(QStringLiteral("PnlStatus"));
  PnlStatus->setFixedSize(600, 22);
  PBarMain = new QProgressBar(PnlStatus);
  PBarMain->setObjectName(QStringLiteral("PBarMain"));
  PBarMain->setTextVisible(false);
  PBarMain->setGeometry(4, 3, 600 - 4 - 6, 16);
  PBarScript = new QProgressBar(PnlStatus);
  PBarScript->setObjectName(QStringLiteral("PBarScript"));
  PBarScript->setTextVisible(false);
  PBarScript->hide();
  SButAbortScript = new QToolButton(PnlStatus);
  SButAbortScript->setObjectName(QStringLiteral("SButAbortScript"));
  SButAbortScript->setToolTip(QStringLiteral("BF_Abort Script"));
  SButAbortScript->setIcon(style()->standardIcon(QStyle::SP_BrowserStop));
  SButAbortScript->setAutoRaise(true);
  SButAbortScript->setFixedSize(20, 20);
  SButAbortScript->hide();
  connect(SButAbortScript, &QToolButton::clicked, this, [] {
    if (ScriptService().AbortScript) ScriptService().AbortScript();
  });
  statusBar()->addPermanentWidget(PnlStatus);
  // The panel takes its 600 pixels only while a bar or the button shows: idle, it cut panel 1's
  // messages at 1280 pixels in front of blank room.
  auto *follow = new TPanelFollowsItsChildren(PnlStatus);
  for (QWidget *w : {static_cast<QWidget *>(PBarMain), static_cast<QWidget *>(PBarScript),
                     static_cast<QWidget *>(SButAbortScript)})
    w->installEventFilter(follow);
  PBarMain->hide();
  // The status bar returns to idle when a run ends (the program has no idle event for it).
  FScriptBar = std::make_unique<TMainScriptBar>(PnlStatus, PBarMain, PBarScript, SButAbortScript,
                                                [this] { ResetStatusBar(); });
  SetScriptBarHost(FScriptBar.get());
}

// The commands that exist; every other item stays disabled until its window is built. A tool
// button runs its menu item's command and is enabled with it.
void TFrmVarelo::ConnectCommands() {
  const std::pair<const char *, std::function<void()>> commands[] = {
      {"MenExit", [this] { SBExitClick(); }},
      {"Tile1", [this] { Tile1Click(); }},
      {"Cascade1", [this] { Cascade1Click(); }},
      {"MenEditData",
       [] {
         if (FrmDataEdit) FrmDataEdit->ShowEditor();
       }},
      {"Contents1", [] { ShowHelpTopic(QStringLiteral("contents")); }},
      {"MenHomePage", [] { OpenHomePage(); }},
      {"MenStatTutorial", [] { OpenStatisticsTutorial(); }},
      {"MenVideoChannel", [] { OpenVideoChannel(); }},
      {"MenDevelopersBlog", [] { OpenDevelopersBlog(); }},
      {"MenMailHelpDesk", [] { MailHelpDesk(); }},
      {"BFUpdateVarelo1",
       [] {
         if (FrmUpdate) ExecUpdateWindow();
       }},
      {"MenDavedor", [] { Davedor1Click(); }},
  };
  for (const auto &[name, command] : commands) {
    QAction *action = MenuItem(QLatin1String(name));
    action->setEnabled(true);
    connect(action, &QAction::triggered, this, command);
  }
  MenuItem(QStringLiteral("MenDavedor"))->setCheckable(true);
  ConnectLaunchers();
  ConnectDataCommands();
  ConnectSetupCommands();
  ConnectScriptCommands();
  for (const TToolButtonDef &def : ToolButtonLayout()) {
    if (!def.MenuItem) continue;
    QToolButton *button = ToolButton(QLatin1String(def.Name));
    QAction *action = MenuItem(QLatin1String(def.MenuItem));
    button->setEnabled(action->isEnabled());
    connect(button, &QToolButton::clicked, action, &QAction::trigger);
  }
  // The loaders change the recent files and the favourites: both submenus are made again
  // whenever the File menu opens.
  QMenu *file = findChild<QMenu *>(QStringLiteral("MenFileMenu"));
  connect(file, &QMenu::aboutToShow, this, &TFrmVarelo::MenRecentlyOpenedClick);
  connect(file, &QMenu::aboutToShow, this, &TFrmVarelo::MenFavoritesClick);
}

// The data commands; those that hand over to a window of a higher folder wait for its class.
void TFrmVarelo::ConnectDataCommands() {
  SetUpSaveDialog();
  struct TCommand {
    const char *Item;
    void (TFrmVarelo::*Command)();
    const char *NeedsClass;  // nullptr: the shell's own
  };
  const char *matrix = MatrixWindowClass;
  const TCommand commands[] = {
      {"LoadASCFile1", &TFrmVarelo::LoadASCFile1Click, nullptr},
      {"LoadAsCSV", &TFrmVarelo::LoadAsCSVClick, "TFrmImportCsv"},
      {"MenLoadXMLFormat", &TFrmVarelo::MenLoadXMLFormatClick, nullptr},
      {"BFOpenXLSFormat1", &TFrmVarelo::BFOpenXLSFormat1Click, "TFrmImportXLS"},
      {"BFASCfromClipboard1", &TFrmVarelo::BFASCfromClipboard1Click, "TFrmMemoDialog"},
      {"MenSimpleTextImport", &TFrmVarelo::MenSimpleTextImportClick, "TFrmSimpleTextImport"},
      {"MenExtractFromText", &TFrmVarelo::MenExtractFromTextClick, "TFrmImportText"},
      {"Revert1", &TFrmVarelo::Revert1Click, nullptr},
      {"SBSaveIDT1", &TFrmVarelo::SBSaveIDTClick, nullptr},
      {"ASCFormat1", &TFrmVarelo::ASCFormat1Click, nullptr},
      {"SaveAsCSV", &TFrmVarelo::SaveAsCSVClick, nullptr},
      {"SaveDataAsXML", &TFrmVarelo::SaveDataAsXMLClick, nullptr},
      {"TextFile1", &TFrmVarelo::TextFile1Click, "TFrmTextExport"},
      {"MatLabScript1", &TFrmVarelo::MatLabScript1Click, nullptr},
      {"DeleteIDTFile1", &TFrmVarelo::DeleteIDTFile1Click, nullptr},
      {"DeleteASCFile1", &TFrmVarelo::DeleteASCFile1Click, nullptr},
      {"MenNew", &TFrmVarelo::BFFileNew1Click, matrix},
      {"TransposeMatrix1", &TFrmVarelo::TransposeMatrix1Click, nullptr},
      {"MenDelCols", &TFrmVarelo::MenDelColsClick, nullptr},
      {"MenDelRows", &TFrmVarelo::MenDelRowsClick, nullptr},
      {"DeleteMarkedColumns", &TFrmVarelo::DeleteMarkedColumnsClick, nullptr},
      {"DeleteMarkedRows", &TFrmVarelo::DeleteMarkedRowsClick, nullptr},
      {"MenDeleteUnmarkedColumns", &TFrmVarelo::MenDeleteUnmarkedColumnsClick, nullptr},
      {"MenDeleteUnmarkedRows", &TFrmVarelo::MenDeleteUnmarkedRowsClick, nullptr},
      {"menCopyCol", &TFrmVarelo::menCopyColClick, nullptr},
      {"MenCopyRow", &TFrmVarelo::MenCopyRowClick, nullptr},
      {"MenCopyToClInf", &TFrmVarelo::MenCopyToClInfClick, nullptr},
      {"MenCopyFromClInf", &TFrmVarelo::MenCopyFromClInfClick, nullptr},
      {"CopytoRowHeadings", &TFrmVarelo::CopytoRowHeadingsClick, "TFrmCopyColToHd"},
      {"MenSetZeroColumns", &TFrmVarelo::MenSetZeroColumnsClick, nullptr},
      {"MenSetZeroRows", &TFrmVarelo::MenSetZeroRowsClick, nullptr},
      {"MenSetZeroMarkedCols", &TFrmVarelo::MenSetZeroMarkedColsClick, nullptr},
      {"MenSetZeroMarkesRows", &TFrmVarelo::MenSetZeroMarkesRowsClick, nullptr},
      {"MenSetZeroMarkedCells", &TFrmVarelo::MenSetZeroMarkedCellsClick, nullptr},
      {"MirrorColumns", &TFrmVarelo::MirrorColumnsClick, nullptr},
      {"MirrorRows", &TFrmVarelo::MirrorRowsClick, nullptr},
      {"SerializeDataMatrix", &TFrmVarelo::SerializeDataMatrixClick, nullptr},
      {"MenEditColHeadings", &TFrmVarelo::MenEditColHeadingsClick, matrix},
      {"MenEditRowHeadings", &TFrmVarelo::MenEditRowHeadingsClick, matrix},
      {"MenEditComment", &TFrmVarelo::MenEditCommentClick, matrix},
      {"MenEditResetData", &TFrmVarelo::MenEditResetDataClick, matrix},
      {"ResizeDataMatrix1", &TFrmVarelo::ResizeDataMatrix1Click, matrix},
      {"MenMatClipdbStoreMatrix", &TFrmVarelo::MenMatClipdbStoreMatrixClick, "TFrmAuxmSel"},
      {"MenMatClipdbStoreCols", &TFrmVarelo::MenMatClipdbStoreColsClick, "TFrmAuxmSel"},
      {"MenMatClipdbStoreRows", &TFrmVarelo::MenMatClipdbStoreRowsClick, "TFrmAuxmSel"},
      {"MenMatClipdbStoreClasses", &TFrmVarelo::MenMatClipdbStoreClassesClick, "TFrmAuxmSel"},
      {"MenMatClipdbStoreMarkedCols", &TFrmVarelo::MenMatClipdbStoreMarkedColsClick, "TFrmAuxmSel"},
      {"MenMatClipdbStoreMarkedRows", &TFrmVarelo::MenMatClipdbStoreMarkedRowsClick, "TFrmAuxmSel"},
      {"MenShowClipboard", &TFrmVarelo::MenMatrixClipboardClick, "TFrmAuxmats"},
      {"MenClearMatClipbd", &TFrmVarelo::MenClearMatClipbdClick, "TFrmAuxmats"},
      {"MenLoadDataMatrixfromClipbd", &TFrmVarelo::MenLoadDataMatrixfromClipbdClick, matrix},
  };
  for (const TCommand &c : commands) {
    QAction *action = MenuItem(QLatin1String(c.Item));
    action->setEnabled(!c.NeedsClass || WindowClassRegistered(QLatin1String(c.NeedsClass)));
    connect(action, &QAction::triggered, this, c.Command);
  }
  // "Numerical" opens the data editor, as Edit Data does.
  connect(MenuItem(QStringLiteral("Numerical1")), &QAction::triggered,
          MenuItem(QStringLiteral("MenEditData")), &QAction::trigger);
  MenuItem(QStringLiteral("Numerical1"))->setEnabled(true);
  // Revert waits for a data file read from disk.
  MenuItem(QStringLiteral("Revert1"))->setEnabled(!RevertFileName.isEmpty());
}

void TFrmVarelo::MenRecentlyOpenedClick() {
  QAction *item = MenuItem(QStringLiteral("MenRecentlyOpened"));
  QMenu *menu = item->menu();
  menu->clear();
  for (int i = 0; i < RecentFiles.size(); ++i)
    connect(menu->addAction(RecentFiles[i]), &QAction::triggered, this,
            [this, i] { RecentFileClick(i); });
  item->setEnabled(!RecentFiles.isEmpty());
}

void TFrmVarelo::RecentFileClick(int Index) {
  if (!AskSaveChangedData() || Index < 0 || Index >= RecentFiles.size()) return;
  const QString name = FileNameInWorkDir(RecentFiles[Index]);
  // A CSV file is read with the choices of the import dialog, as from its load command.
  if (QFileInfo(name).suffix().toLower() == u"csv") {
    if (QFileInfo(name).isFile()) return ImportCSVFile(name);
    RemoveFromRecentFiles(name);
    return ShowError(QStringLiteral("MSG_cannot_openfile"), {name});
  }
  if (!LoadDataFile(name)) ShowError(QStringLiteral("MSG_unknown_fileformat"), {name});
}

void TFrmVarelo::showEvent(QShowEvent *event) {
  QMainWindow::showEvent(event);
  if (FShown) return;
  FShown = true;
  FormShow();
}

void TFrmVarelo::FormShow() {
  Log(20, QStringLiteral("Activating GUI"));
  setWindowTitle(Translator->Translate(QStringLiteral("Varelo - Version")) + u' ' +
                 ProgramVersionText());
  MenuItem(QStringLiteral("MenInterpolateData"))->setVisible(false);
  MenuItem(QStringLiteral("MenDeveloperOnly"))->setVisible(false);
  LoadFormulaHistory(WorkDir + FormulaHistoryFileName);
  TakeStartFileFromArguments(QCoreApplication::arguments().mid(1));
  BroadcastToForms(this, bcEverything, 0);
  Tile1Click();
  FitToWorkArea();
  PlaceMatrixWindow();
  ResetStatusBar();
  const TShowSettings settings = ReadShowSettings();
  if (settings.DesktopColor)
    FDesktop->setBackground(QColor(int(*settings.DesktopColor & 0xFF),
                                   int(*settings.DesktopColor >> 8 & 0xFF),
                                   int(*settings.DesktopColor >> 16 & 0xFF)));
  OpenLastDataFile();
  FetchInfoBox();
  EnablePythonFeatures(PythonFeaturesPresent());
  CheckForUpdates();
  SetSplashState(QStringLiteral("initializing Varelo..."));
  QApplication::processEvents();
  LoadDefaultClassColors();
  StoreDataChecksums();
  HideSplash();
  ResetReportWindow();
  TimerStartScript->start();
}

// Maximised, the window manager keeps the title bar with the close box on the screen. Restored,
// the window with its frame lies inside the work area too: the frame is not known before the
// window is first shown, so its size leaves room for the borders and the title bar of a frame.
void TFrmVarelo::FitToWorkArea() {
  const QScreen *screen = this->screen();
  if (!screen) return;
  const QRect area = screen->availableGeometry();
  resize(area.size().shrunkBy(QMargins(8, 32, 8, 8)).expandedTo(minimumSize()));
  move(area.topLeft());
  setWindowState(windowState() | Qt::WindowMaximized);
}

// Without an address of its own and with the built-in one still a placeholder, the program makes
// no connection at start (every start would report an unreachable server).
void TFrmVarelo::CheckForUpdates() {
  if (GetRegValue(HKEY_CURRENT_USER, MainRegKey, "BlockUpdates").toLower() ==
      QLatin1String("true")) {
    MenuItem(QStringLiteral("BFUpdateVarelo1"))->setEnabled(false);
    return;
  }
  if (!FrmUpdate ||
      !UpdateCheckAtStartPossible(GetRegValue(HKEY_CURRENT_USER, MainRegKey, "UpdateURL")))
    return;
  SetSplashState(QStringLiteral("checking for updates..."));
  if (FrmUpdate->GetUpdateInfo() != 0) {
    HideSplash();
    MsgDialog(Translator->Translate(QStringLiteral("MSG_CANNOT_CONTACT_VRLOSERVER")), mtInformation,
              {mbOK}, 0);
    StatPanels[1]->setText(
        Translator->Translate(QStringLiteral("MSG_STATUS_NO_CONTACT_VRLOSERVER")));
    return;
  }
  StatPanels[1]->setText(Translator->Translate(QStringLiteral("MSG_STATUS_CONTACT_VRLOSERVER_OK")));
  if (VersionIsNewer(FrmUpdate->UpdateVersion, ProgramVersionText()) &&
      FrmUpdate->CountMarkedFiles() > 0 &&
      MsgDialog(Translator->Translate(QStringLiteral("MSG_UPDATEAVAILABLE")), mtConfirmation,
                {mbYes, mbNo}, 0) == mrYes)
    ExecUpdateWindow();
}

void TFrmVarelo::OpenLastDataFile() {
  const QString name = GetRegValue(HKEY_CURRENT_USER, MainRegKey, QStringLiteral("DataFile"));
  if (name == NoNameDataFile) return;
  SetSplashState(QStringLiteral("loading data..."));
  QApplication::processEvents();
  OpenFileByExtension(FileNameInWorkDir(name));
}

// Closing the window by its close box must not lose changed data without the question Exit asks.
bool TFrmVarelo::FormCloseQuery() {
  if (ScriptService().DebuggerRunning && ScriptService().DebuggerRunning()) {
    FSaveQuestionAsked = false;
    ShowError(QStringLiteral("MSG_CANNOT_QUIT_DEBUG_ACTIVE"), {});
    ShowScriptEditor(ScriptLangPascal, {});
    return false;
  }
  return std::exchange(FSaveQuestionAsked, false) || AskSaveChangedData();
}

void TFrmVarelo::closeEvent(QCloseEvent *event) {
  if (FEnding) return event->accept();
  if (!FormCloseQuery() || !CloseScriptEditors()) {
    event->ignore();
    return;
  }
  FEnding = true;
  // a running script stops first; it ends at its next statement
  if (ScriptIsRunning() && ScriptService().AbortScript) ScriptService().AbortScript();
  event->accept();
  StoreEditorPos();
  CloseOtherWindows();
  // Ends every running loop, the program's and any a calculation waits in; nothing can refuse.
  if (QThread::currentThread()->loopLevel() > 0) QCoreApplication::exit(0);
}

void TFrmVarelo::CloseOtherWindows() {
  for (QWidget *w : QApplication::topLevelWidgets()) {
    if (w == this || !w->isVisible() || (w->windowType() & Qt::Popup) == Qt::Popup) continue;
    w->close();
    // windows that live on (minimised or hidden instead) or wait for their calculation's end
    if (w->isVisible()) w->hide();
  }
}

void TFrmVarelo::StoreEditorPos() {
  if (!FrmDataEdit) return;
  QWidget *frame = qobject_cast<QMdiSubWindow *>(FrmDataEdit->parentWidget());
  if (!frame) frame = FrmDataEdit;
  // A minimised editor has no position worth keeping; the last one stays.
  if (frame->isMinimized()) return;
  const QRect g = frame->geometry();
  try {
    SetRegValue(HKEY_CURRENT_USER, MainRegKey, "EditorPos",
                QStringLiteral("%1 %2 %3 %4").arg(g.x()).arg(g.y()).arg(g.width()).arg(g.height()));
  } catch (const ERegistryException &) {
  }
}

void TFrmVarelo::ConnectMainWindowHooks() {
  OnMainDataSetLoaded = [this](const QString &FileName) {
    NativeFileLoaded(FileName, false);
    PinScriptDataFile();
  };
  OnMainStatusText = [this](int Panel, const QString &Text) {
    if (Panel >= 0 && Panel < int(std::size(StatPanels))) StatPanels[Panel]->setText(Text);
  };
  OnMainDesktopColor = [this](TColor Color) { FDesktop->setBackground(TColorToQColor(Color)); };
}

void TFrmVarelo::FormDestroy() {
  OnMainDataSetLoaded = nullptr;
  OnMainStatusText = nullptr;
  OnMainDesktopColor = nullptr;
  if (ScriptBarHost() == FScriptBar.get()) SetScriptBarHost(nullptr);
  EmptyScratchDir();
}

void TFrmVarelo::SBExitClick() {
  if (!AskSaveChangedData()) return;
  FSaveQuestionAsked = true;
  close();
  SaveFormulaHistory(WorkDir + FormulaHistoryFileName);
  try {
    // A file that a script loaded is not the data file of the next start.
    SetRegValue(HKEY_CURRENT_USER, MainRegKey, "DataFile",
                DataFileByScript() ? NoNameDataFile : CurrentDataFile);
  } catch (const ERegistryException &) {
  }
}
