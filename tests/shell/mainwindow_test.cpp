// The main window built offscreen after a bootstrap: translated menus, disabled commands without
// their windows, the list of open windows, desktop attachment, the splash window and the start.
#include "shell/frmvarelo.h"

#include "controls/translator.h"
#include "foundation/registryhelpers.h"
#include "shell/commdata.h"
#include "shell/frmhelpviewer.h"
#include "shell/frmprogrambody.h"
#include "shell/frmsplash.h"
#include "shell/frmwindowframe.h"
#include "shell/helptopics.h"
#include "shell/progdirs.h"
#include "shell/programicon.h"
#include "shell/recentfiles.h"
#include "shell/scriptservice.h"
#include "shell/windowlist.h"
#include "shellfixture.h"
#include "tests/common/accessletters.h"
#include "tests/common/qtprinters.h"
#include "tests/common/testpaths.h"

#include <QAction>
#include <QComboBox>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QScreen>
#include <QSettings>
#include <QStyle>
#include <QStyleOptionComboBox>
#include <QTextBrowser>
#include <QToolButton>
#include <QVBoxLayout>

#include <sys/inotify.h>
#include <unistd.h>

namespace {

// The names of the entries created, changed, moved or deleted in Folder since the watch began.
class TFolderWatch {
 public:
  // Non-blocking, so that the read in Changes returns with an error when no event is waiting,
  // instead of hanging until one comes. The kernel queues events from the moment the watch is
  // added.
  explicit TFolderWatch(const QString &Folder) : FFd(inotify_init1(IN_NONBLOCK)) {
    // Covers the entries directly in the folder; inotify does not look into subfolders.
    inotify_add_watch(FFd, QFile::encodeName(Folder).constData(),
                      IN_CREATE | IN_DELETE | IN_MODIFY | IN_MOVED_FROM | IN_MOVED_TO);
  }
  ~TFolderWatch() { close(FFd); }
  // A copy would close the same descriptor a second time.
  TFolderWatch(const TFolderWatch &) = delete;
  TFolderWatch &operator=(const TFolderWatch &) = delete;
  // Empties the queue although it is const: a second call returns just what has happened since the
  // first.
  QStringList Changes() const {
    QStringList names;
    // The events are read in place through a cast pointer, so the buffer needs their alignment.
    alignas(inotify_event) char buffer[4096];
    for (ssize_t n; (n = read(FFd, buffer, sizeof buffer)) > 0;)
      for (ssize_t at = 0; at < n;) {
        const auto *e = reinterpret_cast<const inotify_event *>(buffer + at);
        // An event about the watched folder itself carries no name and is listed as an empty one.
        names << QFile::decodeName(e->len ? e->name : "");
        // Events differ in length: the fixed header is followed by len bytes of name and padding,
        // and the next event starts right after them.
        at += ssize_t(sizeof(inotify_event) + e->len);
      }
    return names;
  }

 private:
  int FFd;
};

// The window is not made in SetUp, so that a test can first change files or settings that the
// start reads. StartIn bootstraps the settings and shows the window; tests that need a step in
// between do both themselves.
class MainWindow : public ShellWorld {
 protected:
  void StartIn(TLanguage language) {
    if (language == lgGerman) {
      // QFile::copy does not overwrite, so the old language file is removed first. The program
      // takes its language from varelo.itl; for another language than German the file in the
      // program folder is used as it stands.
      QFile::remove(Home() + "varelo.itl");
      QFile::copy(Home() + "varelo-ger.itl", Home() + "varelo.itl");
    }
    ASSERT_TRUE(BootstrapSettings(Env()));
    FFrm = std::make_unique<TFrmVarelo>();
    FFrm->resize(1100, 600);
    FFrm->show();
  }
  void TearDown() override {
    // The window is destroyed before the splash window and before the world it was started in.
    FFrm.reset();
    ReleaseSplash();
    ShellWorld::TearDown();
  }
  QStringList TopMenuTitles() const {
    QStringList titles;
    for (QAction *a : FFrm->menuBar()->actions()) titles << a->text();
    return titles;
  }
  std::unique_ptr<TFrmVarelo> FFrm;
};

TEST_F(MainWindow, MenusAndHintsAreTranslatedAndAScreenshotIsTaken) {
  StartIn(lgGerman);
  EXPECT_EQ(TopMenuTitles().first(), "&Datei");
  EXPECT_EQ(FFrm->MenuItem("MenExit")->text(), "&Beenden");
  EXPECT_EQ(FFrm->MenuItem("Tile1")->text(), "N&ebeneinander");
  EXPECT_EQ(FFrm->ToolButton("SBExit")->toolTip(), "Varelo beenden");
  EXPECT_EQ(FFrm->MenuItem("MenSVMTrain")->toolTip(),
            "Die Support-Vektor-Maschine ist nicht Teil dieser Version");
  EXPECT_EQ(FFrm->windowTitle(), "Varelo - Version 5.200");
  for (QAction *action : FFrm->findChildren<QAction *>())
    EXPECT_FALSE(action->text().startsWith("BF_")) << action->objectName().toStdString();
  QDir().mkpath(VareloTestOutput());
  EXPECT_TRUE(FFrm->grab().save((VareloTestOutput() + QStringLiteral("/shell_mainwindow.png"))));
}

// The faults of the access letters of Items, and in turn of every submenu among them. Entries
// without a name are files and windows the menu lists, which keep their names as they are.
QStringList MenuLetterFaults(const QList<QAction *> &Items, const QString &Path) {
  QStringList texts, faults;
  for (QAction *a : Items) {
    if (a->isSeparator() || a->objectName().isEmpty()) continue;
    texts << a->text();
    // A submenu is checked with a text list of its own, so a letter may occur both in a menu and
    // in its submenu. The growing path, such as "&File > ...", tells where a fault lies.
    if (a->menu()) faults << MenuLetterFaults(a->menu()->actions(), Path + " > " + a->text());
  }
  for (const QString &f : AccessLetterFaults(texts)) faults << Path + ": " + f;
  return faults;
}

// Every command of every menu and its submenus has a letter of its own within its menu, in every
// language.
TEST_F(MainWindow, EveryMenuHasUniqueLetters) {
  for (const char *language : {"eng", "ger", "esp", "fra"}) {
    SCOPED_TRACE(language);
    QFile::remove(Home() + "varelo.itl");
    ASSERT_TRUE(QFile::copy(Home() + "varelo-" + language + ".itl", Home() + "varelo.itl"));
    // lgEnglish leaves varelo.itl alone, so the window comes up in the language copied just above.
    StartIn(lgEnglish);
    ASSERT_EQ(FFrm->menuBar()->actions().size(), 9);
    for (QAction *title : FFrm->menuBar()->actions())
      EXPECT_EQ(MenuLetterFaults(title->menu()->actions(), title->text()), QStringList());
    // The window goes before the next round replaces the language file and bootstraps again.
    FFrm.reset();
  }
}

TEST_F(MainWindow, CommandsWithoutTheirWindowsArePresentButDisabled) {
  StartIn(lgEnglish);
  EXPECT_EQ(TopMenuTitles(), QStringList({"&File", "&Edit", "&Math", "M&odels", "&Plots",
                                          "&Scripts", "Se&tup", "&Window", "&Help"}));
  EXPECT_TRUE(FFrm->MenuItem("MenExit")->isEnabled());
  EXPECT_TRUE(FFrm->MenuItem("Contents1")->isEnabled());
  EXPECT_FALSE(FFrm->MenuItem("SButPCA1")->isEnabled());
  EXPECT_TRUE(FFrm->MenuItem("LoadIDTFile1")->isEnabled());
  EXPECT_FALSE(FFrm->MenuItem("LoadAsCSV")->isEnabled());
  EXPECT_TRUE(FFrm->ToolButton("SBExit")->isEnabled());
  EXPECT_FALSE(FFrm->ToolButton("SButPCA")->isEnabled());
  EXPECT_FALSE(FFrm->ToolButton("SButPyScript")->isEnabled());  // no Python engine yet
  EXPECT_FALSE(FFrm->MenuItem("MenInterpolateData")->isVisible());
  EXPECT_FALSE(FFrm->MenuItem("MenDeveloperOnly")->isVisible());
  // A command this version does not have says so in its hint.
  QAction *svm = FFrm->MenuItem("MenSVMTrain");
  EXPECT_FALSE(svm->isEnabled());
  EXPECT_EQ(svm->toolTip(), "The support vector machine is not part of this version");
  EXPECT_EQ(svm->statusTip(), svm->toolTip());
  EXPECT_TRUE(FFrm->MenuItem("MenSVM")->menu()->toolTipsVisible());
}

TEST_F(MainWindow, OpenWindowsListFollowsTheWindowList) {
  StartIn(lgEnglish);
  QWidget first, second;
  // The returned position is what ReloadVisibleForms takes to select the entry of this window.
  const int pos = AddFormToWindowList(&first, "Principal Component Analysis");
  AddFormToWindowList(&second, "Matrix Clipboard");
  FFrm->ReloadVisibleForms(pos);
  QComboBox *box = FFrm->OpenWindowsBox();
  ASSERT_EQ(box->count(), 2);
  EXPECT_EQ(box->currentText(), "Principal Component Analysis");
  // With two entries, position 5 is out of range and selects nothing; the list itself is still
  // filled.
  FFrm->ReloadVisibleForms(5);
  EXPECT_EQ(box->currentIndex(), -1);
  // A long title is shown whole in the box, on a screen 1280 px wide.
  FFrm->show();
  QCoreApplication::processEvents();  // the main window placed on the screen when activated
  FFrm->resize(1280, 770);
  QWidget third;
  const QString title = "Principal Component Regression (standardized)";
  FFrm->ReloadVisibleForms(AddFormToWindowList(&third, title));
  QCoreApplication::processEvents();
  QStyleOptionComboBox option;
  option.initFrom(box);
  // The edit field leaves out the frame and the arrow of the box, so it is the room the title
  // really has.
  const QRect field =
      box->style()->subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxEditField, box);
  EXPECT_GE(field.width(), box->fontMetrics().horizontalAdvance(title));
  // The three windows live on the stack, so they must leave the list before the test ends.
  RemoveFormFromWindowList(&third);
  RemoveFormFromWindowList(&first);
  RemoveFormFromWindowList(&second);
  FFrm->ReloadVisibleForms(0);
  EXPECT_EQ(box->count(), 0);
  EXPECT_EQ(box->currentIndex(), -1);
}

// Icons cannot be compared directly. Drawn at one size and in one pixel format, their images can.
QImage IconImage(const QIcon &icon) {
  return icon.pixmap(QSize(32, 32)).toImage().convertToFormat(QImage::Format_ARGB32);
}

TEST_F(MainWindow, ProgramAndItsWindowsShowTheVareloIcon) {
  const QIcon icon = ProgramIcon();
  ASSERT_FALSE(icon.isNull());
  EXPECT_TRUE(icon.availableSizes().contains(QSize(256, 256)));
  StartIn(lgEnglish);
  EXPECT_EQ(IconImage(FFrm->windowIcon()), IconImage(icon));
  auto *form = new QWidget;
  AttachFormToDesktop(form, true);
  EXPECT_EQ(IconImage(form->parentWidget()->windowIcon()), IconImage(icon));
  AttachFormToDesktop(form, false);
  EXPECT_EQ(IconImage(form->windowIcon()), IconImage(icon));
  // Once detached the form has no parent that would delete it.
  delete form;
}

// The build's desktop entry starts the build's program and shows the icon.
TEST(DesktopEntry, NamesTheProgramAndItsIcon) {
  // A desktop entry has the syntax of an INI file, so QSettings can read it.
  QSettings entry((VareloTestOutput() + QStringLiteral("/../resources/varelo.desktop")), QSettings::IniFormat);
  entry.beginGroup("Desktop Entry");
  EXPECT_EQ(entry.value("Type").toString(), "Application");
  EXPECT_EQ(entry.value("Name").toString(), "Varelo");
  const QString exec = entry.value("Exec").toString();
  // %f is the place where the desktop puts the name of the file to open.
  EXPECT_TRUE(exec.endsWith("/app/varelo %f")) << exec.toStdString();
  // The entry gives the icon as the path of an image, which is why it can be loaded directly.
  const QImage icon(entry.value("Icon").toString());
  EXPECT_EQ(icon.size(), QSize(256, 256));
}

TEST_F(MainWindow, RecentlyUsedFillsFromTheSettingsAtStart) {
  // The order matters: the bootstrap prepares the settings, the entries are written into them,
  // LoadRecentFiles reads them, and the window then builds its menu from the list. StartIn would
  // leave no room for the steps between.
  ASSERT_TRUE(BootstrapSettings(Env()));
  const QString key = MainRegKey + "\\lastfiles";
  SetRegValue(HKEY_CURRENT_USER, key, "nfiles", "2");
  SetRegValue(HKEY_CURRENT_USER, key, "f001", "/data/wine.asc");
  SetRegValue(HKEY_CURRENT_USER, key, "f002", "/data/old.idt");
  LoadRecentFiles();
  FFrm = std::make_unique<TFrmVarelo>();
  QAction *recent = FFrm->MenuItem("MenRecentlyOpened");
  ASSERT_NE(recent->menu(), nullptr);
  EXPECT_TRUE(recent->isEnabled());
  QStringList entries;
  for (QAction *a : recent->menu()->actions()) entries << a->text();
  EXPECT_EQ(entries, QStringList({"/data/wine.asc", "/data/old.idt"}));

  RecentFiles.clear();
  // Sent by hand in place of a click on the menu. Clearing the list does not touch the menu; its
  // entries are brought up to date when the File menu is about to open.
  emit FFrm->MenuItem("MenFile")->menu()->aboutToShow();
  EXPECT_FALSE(recent->isEnabled());
  EXPECT_TRUE(recent->menu()->actions().isEmpty());
}

TEST_F(MainWindow, AttachingKeepsTheSizeAndPlacesTheWindow) {
  StartIn(lgEnglish);
  auto *form = new QWidget;
  form->resize(420, 360);
  form->show();
  AttachFormToDesktop(form, true);
  // Attaching wraps the form in a subwindow, which becomes its parent.
  auto *sub = qobject_cast<QMdiSubWindow *>(form->parentWidget());
  ASSERT_NE(sub, nullptr);
  EXPECT_EQ(FFrm->Desktop()->subWindowList().size(), 1);
  EXPECT_EQ(form->size(), QSize(420, 360));
  // The form was given no position of its own; it gets one place on the desktop and another, (200,
  // 200), when it is set free again.
  EXPECT_EQ(sub->pos(), QPoint(110, 130));
  AttachFormToDesktop(form, false);
  EXPECT_EQ(form->parentWidget(), nullptr);
  EXPECT_EQ(form->size(), QSize(420, 360));
  EXPECT_EQ(form->pos(), QPoint(200, 200));
  EXPECT_FALSE(form->isMinimized());
  delete form;
}

// Sized to the whole screen without being maximised, its title bar with the close box lay above
// the screen.
TEST_F(MainWindow, StartsMaximisedAndRestoresInsideTheWorkArea) {
  StartIn(lgEnglish);
  EXPECT_TRUE(FFrm->isMaximized());
  const QRect area = FFrm->screen()->availableGeometry();
  // The frame is compared, not the window's inner area, so that the title bar has to lie on the
  // screen as well.
  EXPECT_TRUE(area.contains(FFrm->frameGeometry()));
  FFrm->showNormal();
  EXPECT_TRUE(area.contains(FFrm->frameGeometry()));
}

struct TShownWindow {
  const char *name;
  // A dialog is made as a child of the main window, the others as free windows without a parent.
  bool Dialog;
  // If false, At is ignored and move is not called. That is not the same as moving to (0, 0),
  // because Qt remembers whether a window was given a position.
  bool Positioned;
  QPoint At;
  QSize Size;
};

class MainWindowShowsWindow : public MainWindow,
                              public testing::WithParamInterface<TShownWindow> {};

// Every top-level window lies in the work area below the main window's menu and tool bar.
TEST_P(MainWindowShowsWindow, InTheWorkAreaBelowTheMenuAndToolBar) {
  StartIn(lgEnglish);
  const TShownWindow &row = GetParam();
  std::unique_ptr<QWidget> window;
  if (row.Dialog)
    window = std::make_unique<QDialog>(FFrm.get());
  else
    window = std::make_unique<QWidget>();
  window->resize(row.Size);
  if (row.Positioned) window->move(row.At);
  window->show();
  // The test does nothing to the window after show, so what is measured here is the program's own
  // placing.
  const QRect frame = window->frameGeometry();
  EXPECT_TRUE(FFrm->screen()->availableGeometry().contains(frame))
      << frame.x() << ", " << frame.y() << ", " << frame.width() << " x " << frame.height();
  // The top left corner of the central widget is where the menu and the tool bar end.
  EXPECT_GE(frame.top(), FFrm->centralWidget()->mapToGlobal(QPoint()).y());
}

// The 960 pixels of the first row exceed the screen's 800, so moving is not enough there and the
// window has to shrink. The second would reach down to 900 from where it is put.
INSTANTIATE_TEST_SUITE_P(
    Windows, MainWindowShowsWindow,
    testing::Values(TShownWindow{"UnplacedLargerThanTheScreen", false, false, {}, {960, 640}},
                    TShownWindow{"ReachingBelowTheScreen", false, true, {200, 400}, {300, 500}},
                    TShownWindow{"AtTheTopLeft", false, true, {0, 0}, {420, 360}},
                    TShownWindow{"TallDialog", true, false, {}, {500, 760}}),
    RowName<TShownWindow>);

// A launched free window grows to the room its controls need after it is shown; grown, it still
// ends on the screen.
TEST_F(MainWindow, AFreeWindowGrownToItsLayoutStaysOnTheScreen) {
  StartIn(lgEnglish);
  QWidget window;
  auto *layout = new QVBoxLayout(&window);
  auto *tall = new QWidget(&window);
  layout->addWidget(tall);
  window.resize(300, 200);
  window.move(100, 350);
  window.show();
  // Set after show, so the window is too low for its layout until FitFrameToLayout grows it. From
  // y = 350, a height of 500 would reach down to 850 if the window were not moved up.
  tall->setMinimumHeight(500);
  FitFrameToLayout(&window);
  const QRect frame = window.frameGeometry();
  EXPECT_GE(window.height(), 500);
  EXPECT_TRUE(FFrm->screen()->availableGeometry().contains(frame))
      << frame.x() << ", " << frame.y() << ", " << frame.width() << " x " << frame.height();
}

// Asked from a window on the desktop, the viewer leaves the menu, the tool bar and the asker's
// near side in sight.
TEST_F(MainWindow, HelpViewerOpensOverTheAskersFarSideBelowTheMenu) {
  StartIn(lgEnglish);
  InstallHelpViewer();
  QWidget form;
  form.resize(300, 250);
  QMdiSubWindow *sub = FFrm->Desktop()->addSubWindow(&form);
  sub->move(0, 0);
  sub->show();
  // The viewer is placed beside the window that asks, so the form has to be the active one when
  // the topic is requested.
  FFrm->Desktop()->setActiveSubWindow(sub);
  ShowHelpTopic("contents");
  ASSERT_NE(HelpViewer(), nullptr);
  const QRect placed = HelpViewer()->frameGeometry();
  EXPECT_TRUE(FFrm->screen()->availableGeometry().contains(placed));
  EXPECT_GE(placed.top(), FFrm->centralWidget()->mapToGlobal(QPoint()).y());
  // No room beside it on the 800 px screen: the viewer lies against the screen's right edge.
  EXPECT_GT(placed.left(), sub->mapToGlobal(QPoint()).x());
  // QRect::right is left + width - 1 on both sides, so the edges can be compared for equality.
  EXPECT_EQ(placed.right(), FFrm->screen()->availableGeometry().right());
  ReleaseHelpViewer();
  // The subwindow deletes the widget it holds, and this one lives on the stack, so it is taken out
  // first.
  sub->setWidget(nullptr);
  delete sub;
}

TEST_F(MainWindow, ExitWritesTheFormulaHistoryAndTheDataFile) {
  StartIn(lgEnglish);
  FormulaHistory[1] = "c2=c1+1";
  FormulaHistoryIndex = 1;
  CurrentDataFile = WorkDir + "wine.asc";
  FFrm->SBExitClick();
  EXPECT_FALSE(FFrm->isVisible());
  // One entry gives one line, ended by carriage return and line feed.
  EXPECT_EQ(ReadFileBytes(WorkDir + "VARELO.FMH"), "c2=c1+1\r\n");
  EXPECT_EQ(MainValue("DataFile"), WorkDir + "wine.asc");
}

TEST_F(MainWindow, ShowOpensTheLastDataFileUnlessItIsUnnamed) {
  struct TCase {
    const char *Stored;
    bool Opened;
  };
  for (const TCase c : {TCase{"wine.asc", true}, TCase{"noname.idt", false}}) {
    ASSERT_TRUE(BootstrapSettings(Env()));
    // Removed because QFile::copy does not overwrite, which would make the second round fail.
    QFile::remove(WorkDir + "wine.asc");
    ASSERT_TRUE(QFile::copy((VareloSourceDir() + QStringLiteral("/resources/samples/wine.asc")), WorkDir + "wine.asc"));
    // Stored without a folder; the name is then looked up in the working folder, as the expected
    // value shows.
    SetRegValue(HKEY_CURRENT_USER, MainRegKey, "DataFile", c.Stored);
    // Reset in each round, so that a file opened in the first cannot pass for one opened in the
    // second.
    CurrentDataFile = NoNameDataFile;
    FFrm = std::make_unique<TFrmVarelo>();
    FFrm->show();
    EXPECT_EQ(CurrentDataFile, c.Opened ? WorkDir + "wine.asc" : NoNameDataFile) << c.Stored;
    FFrm.reset();
    ReleaseSplash();
  }
}

TEST_F(MainWindow, ShowLogsTheActivationAfterTheCreation) {
  StartIn(lgEnglish);
  const QString log = QString::fromLatin1(ReadFileBytes(WorkDir + ActionLogFileName));
  // The order of the entries is read from their positions in the text: the script folder before
  // the Python folder, the Python bitness before the start message, and that before the
  // activation.
  const qsizetype created = log.indexOf("[######10] Starting Varelo: 5.200");
  const qsizetype shown = log.indexOf("[######20] Activating GUI");
  EXPECT_GT(log.indexOf("[######01] PythonDir: "), log.indexOf("[######00] ScriptDir: "));
  EXPECT_GT(created, log.indexOf("[######01] PyIs64Bit: "));
  EXPECT_GT(shown, created);
  EXPECT_TRUE(log.contains("[######10] Is64Bit: TRUE"));
}

TEST_F(MainWindow, SplashWithoutLogoStaysHidden) {
  ASSERT_TRUE(InitializeModules(Env()));
  ASSERT_NE(FrmSplash, nullptr);
  EXPECT_FALSE(FrmSplash->isVisible());
  // The state line takes its text even while the splash window is hidden, so callers need not ask
  // whether a logo was found.
  SetSplashState("loading data...");
  EXPECT_EQ(FrmSplash->LblState->text(), "loading data...");
}

TEST_F(MainWindow, SplashTakesTheSizeOfItsLogo) {
  QImage logo(500, 300, QImage::Format_RGB32);
  logo.fill(Qt::darkBlue);
  // Has to be in the program folder before the modules are initialised, as the splash window is
  // made and sized there.
  ASSERT_TRUE(logo.save(Home() + "vrlologo.bmp", "BMP"));
  ASSERT_TRUE(InitializeModules(Env()));
  EXPECT_TRUE(FrmSplash->isVisible());
  EXPECT_EQ(FrmSplash->size(), QSize(500, 300));
  EXPECT_EQ(FrmSplash->LblState->text(), "starting Varelo...");
  StartIn(lgEnglish);
  EXPECT_FALSE(FrmSplash->isVisible());  // hidden at the end of the show
}

TEST_F(MainWindow, ShippedLogoLeavesRoomForTheStateLine) {
  QFile::copy((VareloSourceDir() + QStringLiteral("/resources/vrlologo.bmp")), Home() + "vrlologo.bmp");
  ASSERT_TRUE(InitializeModules(Env()));
  ASSERT_TRUE(FrmSplash->isVisible());
  // The state label has to end inside the window, whose size comes from the logo: a smaller
  // picture would cut the text off.
  EXPECT_GE(FrmSplash->height(), FrmSplash->LblState->geometry().bottom());
  EXPECT_GE(FrmSplash->width(), FrmSplash->LblState->geometry().right());
  QDir().mkpath(VareloTestOutput());
  EXPECT_TRUE(FrmSplash->grab().save((VareloTestOutput() + QStringLiteral("/shell_splash.png"))));
}

TEST_F(MainWindow, StartUpDeletesTheWatchFile) {
  // The first bootstrap is needed to learn the working folder in which the file is planted. The
  // state is then released, so that InitializeModules runs as a new start and finds the file.
  ASSERT_TRUE(BootstrapSettings(Env()));
  WriteFileBytes(WorkDir + "$$Watch$.$$$", "1");
  ReleaseProgramState();
  ASSERT_TRUE(InitializeModules(Env()));
  EXPECT_FALSE(QFile::exists(WorkDir + "$$Watch$.$$$"));
}

TEST_F(MainWindow, TheStartWritesNothingIntoTheProgramFolder) {
  // Watching begins before the first step of the start. The English start is used on purpose:
  // StartIn itself replaces a file in this folder for German, and that would be recorded.
  const TFolderWatch watch(Home());
  ASSERT_TRUE(InitializeModules(Env()));
  StartIn(lgEnglish);
  // The folder is writable, so the empty list below is not the result of a program that had to
  // keep out of it.
  EXPECT_FALSE(HomeDirReadOnly);
  EXPECT_EQ(watch.Changes(), QStringList());
}

TEST_F(MainWindow, CancelledFolderChoiceEndsBeforeAnyWindow) {
  // A plain file under this name prevents a folder of the same name from being made.
  WriteFileBytes(Path("user"), "not a folder");
  EXPECT_FALSE(InitializeModules(Env()));
  EXPECT_EQ(FrmVarelo, nullptr);
  EXPECT_EQ(FrmSplash, nullptr);
}

TEST_F(MainWindow, HelpViewerShowsTheTopicPageOrSaysItIsMissing) {
  ASSERT_TRUE(BootstrapSettings(Env()));
  WriteFileBytes(Home() + "help/contents.html", "<html><body><p>Welcome page</p></body></html>");
  TFrmHelpViewer viewer;
  viewer.ShowTopic(Home() + "help/", "webbook/contents");
  EXPECT_TRUE(viewer.Browser()->toPlainText().contains("Welcome page"));
  viewer.ShowTopic(Home() + "help/", "webbook/pca_ui");
  EXPECT_EQ(viewer.Browser()->toPlainText(), "The help page \"pca_ui\" is not available yet.");
  EXPECT_EQ(viewer.windowTitle(), "Varelo Help");
}

}  // namespace

// Idle, the status panel of the bars leaves its room to the message: at 1280 pixels its blank
// 600 cut a message of the random generator after "from 2.000 to".
TEST_F(MainWindow, TheMessageHasTheStatusBarsRoomWhileNoBarShows) {
  StartIn(lgEnglish);
  QLabel *message = FFrm->StatusPanel(1);
  // wider than what the blank panel left of the 800-pixel screen, narrower than the room
  message->setText(QString(45, u'w'));
  ASSERT_GT(message->sizeHint().width(), FFrm->width() - 240 - 600);
  QWidget *panel = FFrm->ScriptStatusPanel();
  auto *bar = panel->findChild<QWidget *>("PBarScript");
  ASSERT_NE(bar, nullptr);
  // The last round checks that the message gets its room back after a bar was shown, not just at
  // the start.
  for (const bool shown : {false, true, false}) {
    bar->setVisible(shown);
    // Showing or hiding a widget posts a layout request; the new widths are there once it has been
    // handled.
    QApplication::processEvents();
    EXPECT_EQ(panel->isVisible(), shown);
    if (!shown) EXPECT_GE(message->width(), message->sizeHint().width());
  }
}

TEST_F(MainWindow, ScriptBarIsPlacedByTheRunAndItsButtonAborts) {
  StartIn(lgEnglish);
  auto *bar = FFrm->ScriptStatusPanel()->findChild<QWidget *>("PBarScript");
  auto *abort = FFrm->ScriptStatusPanel()->findChild<QToolButton *>("SButAbortScript");
  ASSERT_TRUE(bar && abort && ScriptBarHost());
  // isHidden asks for the widget's own state. isVisible would also be false if just the panel
  // around it were hidden.
  EXPECT_TRUE(bar->isHidden());
  EXPECT_TRUE(abort->isHidden());
  EXPECT_EQ(abort->toolTip(), "Abort Script");
  int W = 0, L = 0, B = 0;
  ScriptBarHost()->ScriptPanelSizes(W, L, B);
  EXPECT_EQ(W, FFrm->ScriptStatusPanel()->width());
  // The last three numbers are the bar's left edge, its width and the button's left edge: 338 +
  // 232 = 570, so the button at 573 stands 3 pixels after the bar.
  ScriptBarHost()->PlaceScriptBar(true, 235, 338, 232, 573);
  EXPECT_FALSE(bar->isHidden());
  EXPECT_EQ(bar->geometry().left(), 338);
  EXPECT_EQ(bar->width(), 232);
  EXPECT_EQ(abort->x(), 573);
  int aborts = 0;
  // The service outlives this test while the function refers to a local counter, so it is taken
  // out again before the end.
  ScriptService().AbortScript = [&aborts] { ++aborts; };
  abort->click();
  EXPECT_EQ(aborts, 1);
  ScriptBarHost()->PlaceScriptBar(false, 494, 0, 0, 0);
  EXPECT_TRUE(bar->isHidden());
  EXPECT_TRUE(abort->isHidden());
  // closing the main window stops a running script first
  ScriptService().ScriptRunning = [] { return true; };
  FFrm->close();
  EXPECT_EQ(aborts, 2);
  ScriptService().ScriptRunning = nullptr;
  ScriptService().AbortScript = nullptr;
  // Destroyed here and not in TearDown, so that the test can see the window withdraw itself as the
  // host of the script bar.
  FFrm.reset();
  EXPECT_EQ(ScriptBarHost(), nullptr);
}
