// The Setup and Help commands of the main window driven offscreen: the preferences dialog, the
// colour themes and the desktop, the about box, the language chooser, the favourites editor and
// menu, and the dialogs of the data-editing tools through the window registry.
#include "controls/colsel.h"
#include "controls/messagedialog.h"
#include "controls/numio2.h"
#include "controls/reportlistview.h"
#include "datatable/grid/ntabed.h"
#include "foundation/registryhelpers.h"
#include "shell/broadcast.h"
#include "shell/commdata.h"
#include "shell/desktopbackground.h"
#include "shell/frmdataedit.h"
#include "shell/frmfavorites.h"
#include "shell/frmlanguage.h"
#include "shell/frmprogrambody.h"
#include "shell/frmsetupgeneral.h"
#include "shell/frmsplash.h"
#include "shell/frmvarelo.h"
#include "shell/frmvrloabout.h"
#include "shell/helptopics.h"
#include "shell/preferences.h"
#include "shell/progdirs.h"
#include "shell/recentfiles.h"
#include "shell/windowregistry.h"
#include "shellfixture.h"
#include "tests/common/testpaths.h"

#include <QAbstractButton>
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QDesktopServices>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QMap>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <QUrl>

#include <deque>

// Stand-ins for the plot windows: their parameters' colours, redraws, stores and broadcasts.
class TStubPlotParams : public QObject {
  Q_OBJECT
  Q_PROPERTY(int ColorData MEMBER Data)
  Q_PROPERTY(int ColorScale MEMBER Scale)
  Q_PROPERTY(int ColorBGnd MEMBER BGnd)
  Q_PROPERTY(int ColorFill MEMBER Fill)
  Q_PROPERTY(int ColorGrid MEMBER Grid)

 public:
  // The start value 1 differs from each colour of the Jupiter theme, so a property that the theme
  // leaves out shows up in the comparison.
  int Data = 1, Scale = 1, BGnd = 1, Fill = 1, Grid = 1;
};

// The program does not know this type. It can reach the parameters and the two actions by name
// through Qt's meta-object system, and the broadcasts through the receiver interface, so the names
// must stay as they are.
class TStubPlot : public QWidget, public TBroadcastReceiver {
  Q_OBJECT
  Q_PROPERTY(QObject *PlotParams READ Params)

 public:
  QObject *Params() { return &FParams; }
  // Keeps the argument of each call, so a test sees how often the window was redrawn and with
  // which zoom.
  Q_INVOKABLE void DisplayOneWindow(bool Zoom11) { Displays << Zoom11; }
  Q_INVOKABLE void StorePlotColorsInReg() { ++Stores; }
  void BroadcastReceived(int bits, int) override { Broadcasts << bits; }
  // Held by value, so the pointer that Params() gives out is valid as long as the plot lives.
  TStubPlotParams FParams;
  QList<bool> Displays;
  int Stores = 0;
  QList<int> Broadcasts;
};

// Stand-ins for the dialogs of the data-editing tools, answered as Answer says.
inline int DialogAnswer = QDialog::Accepted;
// The stub puts this colour into the selector CSelClA, and the mark colour test expects it back in
// the settings and in the grid.
inline TColor ChosenMarkColor = 0x00FF00;

// Closes itself with DialogAnswer as soon as it is shown, so a command that opens it modally
// returns without a handler in OnModal.
class TStubToolDialog : public QDialog {
  Q_OBJECT

 protected:
  void showEvent(QShowEvent *event) override {
    QDialog::showEvent(event);
    // The plain tool dialog has no such selector; findChild then gives null and nothing is set.
    if (auto *a = findChild<TColSel *>("CSelClA")) a->SetSelColor(ChosenMarkColor);
    // The timer of zero lets the show event end and the dialog's event loop start before done() is
    // called; closing from within the show event would come too early.
    QTimer::singleShot(0, this, [this] { done(DialogAnswer); });
  }
};

class TStubMarkColors : public TStubToolDialog {
  Q_OBJECT

 public:
  TStubMarkColors() {
    // The selectors are found by these object names, and the dialog as their parent deletes them.
    for (const char *name : {"CSelClA", "CSelClB", "CSelClBoth", "CSelClShadow"})
      (new TColSel(this))->setObjectName(name);
  }
};

// Takes the addresses the desktop would open.
class TUrlCatcher : public QObject {
  Q_OBJECT

 public:
  QStringList Opened;
  // QDesktopServices calls the handler by its name with one QUrl, so the method must be invokable
  // and keep this signature.
  Q_INVOKABLE void Open(const QUrl &u) { Opened << u.toString(); }
};

namespace {

// Builds the whole main window for each test. Two hooks keep the modal dialogs from blocking it:
// message boxes are recorded in Shown and answered from Answers, and other dialogs go to the
// handlers in OnModal.
class SetupWindows : public ShellWorld {
 protected:
  void SetUp() override {
    ShellWorld::SetUp();
    ASSERT_TRUE(BootstrapSettings(Env()));
    LoadEnglishTexts();
    // DialogAnswer outlives a test, so a test that left it at Rejected would otherwise change the
    // next one.
    DialogAnswer = QDialog::Accepted;
    // The classes must be registered before the main window is built, because the window disables
    // the commands whose class it does not find.
    for (const char *name : {"TFrmClCol", "TFrmAssignClSy"})
      RegisterWindowClass(name, {[] { return new TStubToolDialog; }, false, {}});
    RegisterWindowClass("TFrmMarkColors", {[] { return new TStubMarkColors; }, false, {}});
    OnMsgDialogShown = [this](TMessageForm &form) {
      Shown << form.MessageText();
      // OK is the answer when no other is queued, so a test fills Answers just for the questions
      // that need another button.
      TMsgDlgBtn answer = mbOK;
      if (!Answers.empty()) {
        answer = Answers.front();
        Answers.pop_front();
      }
      // A box without the wanted button is closed with Cancel, so that it cannot stay open and
      // block the test.
      form.Button(form.Button(answer) ? answer : mbCancel)->click();
    };
    FFrm = std::make_unique<TFrmVarelo>();
    FFrm->resize(1100, 640);
    CreateStartWindows();
    FFrm->show();
    QCoreApplication::processEvents();
    // A modal dialog holds up the test body until it closes. The timer still fires in the dialog's
    // own event loop and from there passes the dialog to the next waiting handler.
    QObject::connect(&FModalTimer, &QTimer::timeout, [this] {
      QWidget *modal = QApplication::activeModalWidget();
      // Message boxes have their own hook; a box opened by a handler must not use up the handler
      // meant for the next dialog.
      if (!modal || qobject_cast<TMessageForm *>(modal) || OnModal.empty()) return;
      // The handler leaves the queue before it runs, so it serves one dialog, even if it processes
      // events or opens a message box itself.
      auto handler = std::move(OnModal.front());
      OnModal.pop_front();
      handler(modal);
    });
    FModalTimer.start(5);
  }
  void TearDown() override {
    // The timer stops first, so that no handler runs while the windows are taken down.
    FModalTimer.stop();
    // The stub plots live on the stack of a test and are gone by now. Their entries must be
    // cleared before the main window is destroyed, or it could still reach them.
    for (int i = 1; i <= 9; ++i) SetChartWindow(i, nullptr);
    FFrm.reset();
    ReleaseSplash();
    // The hook captures this fixture and must not outlast it.
    OnMsgDialogShown = nullptr;
    for (const char *name : {"TFrmClCol", "TFrmAssignClSy", "TFrmMarkColors"})
      UnregisterWindowClass(name);
    ShellWorld::TearDown();
  }
  // Queues Handler for the next modal dialog and checks that the dialog is a T. Call it before the
  // command that opens the dialog, since that command returns only once the dialog is closed.
  // Handlers are used in the order queued, and each has to close its dialog.
  template <class T>
  void WhenShown(std::function<void(T &)> Handler) {
    OnModal.push_back([Handler](QWidget *w) {
      T *dialog = qobject_cast<T *>(w);
      ASSERT_NE(dialog, nullptr);
      Handler(*dialog);
    });
  }
  // The pictures are for looking at; the test itself checks only that they could be written.
  static void Save(QWidget &w, const char *name) {
    QDir().mkpath(VareloTestOutput());
    EXPECT_TRUE(w.grab().save((VareloTestOutput() + QStringLiteral("/")) + name));
  }
  // The script editor keeps its settings under a key of its own, apart from those that MainValue()
  // reads.
  QString Editor(const char *name) const {
    return GetRegValue(HKEY_CURRENT_USER, ScriptEditorRegKey, name);
  }

  std::unique_ptr<TFrmVarelo> FFrm;
  QTimer FModalTimer;
  std::deque<std::function<void(QWidget *)>> OnModal;
  // Taken from the front, one for each message box.
  std::deque<TMsgDlgBtn> Answers;
  // The texts of the message boxes in the order shown; an empty list proves that nothing was
  // refused or asked.
  QStringList Shown;
};

// Changes the controls on the pages, presses OK and then follows the values to three places: the
// stored settings, the program's variables, and the grid, desktop and plot that are already open.
TEST_F(SetupWindows, PreferencesStoreEveryChangedControl) {
  TStubPlot plot;
  SetChartWindow(1, &plot);
  const QString work = Path("newwork/"), scripts = Path("newscripts/"), scratch = Path("newtmp/");
  // The work and script folders exist beforehand. The scratch folder does not, so OK has to create
  // it.
  for (const QString &d : {work, scripts}) QDir().mkpath(d);
  WriteFileBytes(scripts + "mine.iscr", "x");
  WriteFileBytes(scripts + "mine.py", "x");
  // Columns that exist before the dialog opens, so that the new number of decimals can be seen to
  // reach them.
  FrmDataEdit->DContainer->SetNrOfColumns(3);
  WhenShown<TFrmSetupGeneral>([&](TFrmSetupGeneral &d) {
    // Pages count from 0, and the argument of BringUpPreferences picks the one shown first.
    EXPECT_EQ(d.PCSetup->currentIndex(), 1);
    EXPECT_EQ(d.EdHomeDir->text(), HomeDir);
    for (int page = 0; page < 3; ++page) {
      d.PCSetup->setCurrentIndex(page);
      Save(d, QStringLiteral("shell_preferences_%1.png").arg(page).toLatin1());
    }
    d.EdWorkDir->setText(work);
    d.EdScriptDir->setText(scripts);
    d.EdScratchDir->setText(scratch);
    d.NIOTabPrecis->SetValue(4);
    // The 1 is not taken as it stands: the stored text and ExportPrecision both end as 2.
    d.NIOExportPrecis->SetValue(1);
    d.CBoxClipFullPrec->setChecked(false);
    d.NIOWinW->SetValue(640);
    d.NIOWinH->SetValue(480);
    // The position in the box is not the stored code; entry 3 is kept as 5.
    d.CBoxCSVSep->setCurrentIndex(3);
    // Stored as the bits of a double: for -1 the sign bit is set, the exponent field is 3FF and
    // the fraction is zero, which gives BFF0000000000000.
    d.NIOIndef->SetValue(-1);
    d.CBoxAutoAdvance->setCurrentIndex(2);
    // Takes the place of the colour dialog, and true means accepted. Red is the lowest byte of a
    // TColor, so 0x0000FF is stored as 255 and shows as a red desktop.
    d.OnChooseColor = [](TColor &c) {
      c = 0x0000FF;
      return true;
    };
    d.SButDesktopColor->click();
    // The first of these boxes is stored under the name CopyDataWarning, so its setting cannot be
    // found by the name of the control.
    for (QCheckBox *b : {d.CBoxShowInMsgFailure, d.CBoxAdjustEdiSize, d.CBoxAutoDropDownWndList,
                         d.CBoxUseTabs, d.CBoxWordstarEdit, d.CBoxUnivDenseEst})
      b->setChecked(true);
    d.CBoxCloseOnEscape->setChecked(false);
    d.CBoxFontNameNumEdit->setCurrentText("DejaVu Sans Mono");
    d.CBoxFontSizeNumEdit->setCurrentText("10");
    d.CBoxFontNamePrinter->setCurrentText("DejaVu Sans Mono");
    d.CBoxFontSizePrinter->setCurrentText("7");
    d.CBoxActionLogMode->setCurrentIndex(2);
    d.NIOMaxActLogSize->SetValue(300);
    // Takes the place of the file dialog. The folder offered must be the one typed a moment ago,
    // not the one still in force, and the filter tells which of the two buttons asked.
    d.OnChooseFile = [&](const QString &filter, const QString &folder) {
      EXPECT_EQ(folder, scripts);
      return scripts + (filter.contains("*.py") ? "mine.py" : "mine.iscr");
    };
    // The hook returns full paths, but the settings keep the names without the script folder:
    // mine.iscr and mine.py.
    d.SButSelScrTempl->click();
    d.SbutSelPyScript->click();
    d.CBoxFontNameScript->setCurrentText("DejaVu Sans Mono");
    d.CBoxFontSizeScript->setCurrentText("13");
    d.CSelComment->SetSelColor(0x008000);
    d.CSelNormalText->SetSelColor(0x000080);
    d.CSelReserved->SetSelColor(0x800000);
    d.CSelBkg->SetSelColor(0xF0F0F0);
    d.CSelSelectionBg->SetSelColor(0x00FFFF);
    d.RGKeyMapping->button(1)->click();
    d.NIORightMarg->SetValue(120);
    d.NIOScrMetaAnal->SetValue(60);
    d.SButOK->click();
  });
  FFrm->BringUpPreferences(1);
  EXPECT_TRUE(Shown.isEmpty()) << Shown.join('|').toStdString();
  // All settings are kept as text: switches as TRUE or FALSE, fonts as name and size with a bar
  // between them, and the desktop colour as a decimal number.
  const std::pair<const char *, QString> main[] = {{"WorkDir", work},
                                                   {"ScriptDir", scripts},
                                                   {"ScratchDir", scratch},
                                                   {"SSDecPlaces", "4"},
                                                   {"ExportPrecision", "2"},
                                                   {"ClipbdFullPrecis", "FALSE"},
                                                   {"DefWinWidth", "640"},
                                                   {"DefWinHeight", "480"},
                                                   {"CSVSeparator", "5"},
                                                   {"IndefValue", "BFF0000000000000"},
                                                   {"AutoAdvance", "horizontal"},
                                                   {"DesktopColor", "255"},
                                                   {"CopyDataWarning", "TRUE"},
                                                   {"AdjustEdiSize", "TRUE"},
                                                   {"AutoDDWndList", "TRUE"},
                                                   {"UseTabsForCopy", "TRUE"},
                                                   {"WordstarEdit", "TRUE"},
                                                   {"UnivDenseEst", "TRUE"},
                                                   {"CloseOnEscape", "FALSE"},
                                                   {"EditorFont", "DejaVu Sans Mono|10"},
                                                   {"PrinterFont", "DejaVu Sans Mono|7"},
                                                   {"ActionLogLevel", "2"},
                                                   {"ActionLogMaxSize", "300"},
                                                   {"ScriptTemplate", "mine.iscr"},
                                                   {"PyScriptTemplate", "mine.py"}};
  for (const auto &[name, value] : main) EXPECT_EQ(MainValue(name), value) << name;
  // Here colours are eight hex digits, unlike the decimal DesktopColor above.
  const std::pair<const char *, QString> editor[] = {{"FontName", "DejaVu Sans Mono"},
                                                     {"FontSize", "13"},
                                                     {"ColorComment", "00008000"},
                                                     {"ColorText", "00000080"},
                                                     {"ColorReserved", "00800000"},
                                                     {"Background", "00F0F0F0"},
                                                     {"SelectionBg", "0000FFFF"},
                                                     {"KeyMapping", "1"},
                                                     {"RightEdge", "120"},
                                                     {"ScrMetaAnal", "60"}};
  for (const auto &[name, value] : editor) EXPECT_EQ(Editor(name), value) << name;
  EXPECT_EQ(WorkDir, work);
  EXPECT_EQ(ScratchDir, scratch);
  // The test never made this folder, so the marker shows that OK created it and took it into use.
  EXPECT_TRUE(QFile::exists(scratch + ".varelo-scratch"));  // emptied at the end
  EXPECT_EQ(SSDecPlaces, 4);
  EXPECT_EQ(ExportPrecision, 2);
  EXPECT_EQ(CSVSeparator, 5);
  EXPECT_EQ(IndefValue, -1);
  EXPECT_EQ(DefWinWidth, 640);
  EXPECT_FALSE(CloseOnEscape);
  EXPECT_EQ(ActionLogLevel, 2);
  TNTabEd &grid = *FrmDataEdit->DContainer;
  EXPECT_EQ(grid.GetDecPlaces(2), 4);
  EXPECT_FALSE(grid.ClipboardUseFullPrec());
  EXPECT_EQ(grid.AutoAdvanceDir(), orHoriz);
  EXPECT_EQ(grid.font().family(), "DejaVu Sans Mono");
  EXPECT_EQ(FFrm->Desktop()->background().color(), QColor(255, 0, 0));
  // Runs the waiting events, so that a broadcast delivered through the event loop has arrived
  // before the check.
  QCoreApplication::processEvents();
  EXPECT_TRUE(plot.Broadcasts.contains(bcPreferences));
}

TEST_F(SetupWindows, PreferencesRefuseAScratchFolderOfTheProgram) {
  const QString work = WorkDir;
  WhenShown<TFrmSetupGeneral>([&](TFrmSetupGeneral &d) {
    EXPECT_EQ(d.PCSetup->currentIndex(), 0);
    // The work folder, an empty entry and the home folder are refused one after the other, and
    // each time the dialog must stay open for another try.
    for (const QString &refused : {work, QString(), HomeDir}) {
      d.EdScratchDir->setText(refused);
      d.SButOK->click();
      EXPECT_TRUE(d.isVisible());
    }
    // A folder that already holds someone's file is refused too: a scratch folder is emptied at
    // the end, and notes.txt would go with it.
    WriteFileBytes(Path("busy/notes.txt"), "x");
    d.EdScratchDir->setText(Path("busy/"));
    d.SButOK->click();
    EXPECT_TRUE(d.isVisible());
    d.reject();
  });
  FFrm->General1Click();
  // One message for each refusal, three from the loop and one for the busy folder.
  ASSERT_EQ(Shown.size(), 4);
  EXPECT_TRUE(Shown[0].startsWith("The scratch directory must be"));
  EXPECT_EQ(MainValue("ScratchDir"), ScratchDir);
}

// Return presses OK, from a number field that takes its typed number first and from a check box;
// Escape while a number is typed gives the value back and leaves the dialog open.
TEST_F(SetupWindows, ReturnInPreferencesPressesOK) {
  for (const bool fromNumber : {true, false}) {
    SCOPED_TRACE(fromNumber ? "from a number field" : "from a check box");
    bool accepted = false;
    WhenShown<TFrmSetupGeneral>([&](TFrmSetupGeneral &d) {
      d.PCSetup->setCurrentWidget(d.TSGeneral);
      // In Qt a widget gets the keyboard focus only in the active window, so setFocus() below
      // needs this.
      QApplication::setActiveWindow(&d);
      // The value that Escape has to bring back after 12 was typed over it.
      d.NIOWinW->SetValue(700);
      d.NIOWinW->setFocus();
      d.NIOWinW->SelectAll();
      QTest::keyClicks(d.NIOWinW, "12", {}, 20);
      QTest::keyClick(d.NIOWinW, Qt::Key_Escape, {}, 20);
      EXPECT_TRUE(d.isVisible());
      EXPECT_EQ(d.NIOWinW->Value(), 700);
      d.NIOWinW->SelectAll();
      // 9999 is above the field's limit and ends as 4000, which shows that Return took the typed
      // number before it pressed OK. 3000 fits and stays.
      QTest::keyClicks(d.NIOWinW, fromNumber ? "9999" : "3000", {}, 20);
      QWidget *from = d.NIOWinW;
      if (!fromNumber) {
        // Moving the focus away makes the number field take its 3000; Return then comes from the
        // check box.
        d.CBoxUseTabs->setFocus();
        from = d.CBoxUseTabs;
      }
      QTest::keyClick(from, Qt::Key_Return, {}, 20);
      accepted = d.result() == QDialog::Accepted;
      // Had Return not closed the dialog, the command would never come back; this way the test
      // fails instead of hanging.
      if (d.isVisible()) d.reject();
    });
    FFrm->General1Click();
    EXPECT_TRUE(accepted);
    EXPECT_EQ(DefWinWidth, fromNumber ? 4000 : 3000);
  }
}

// The font reaches the grid as soon as it is chosen, and Cancel does not take it back. What Cancel
// prevents is the storing: EditorFont and the number of decimals keep their old values.
TEST_F(SetupWindows, CancelKeepsTheChosenGridFontAndStoresNothing) {
  const QString before = MainValue("EditorFont");
  WhenShown<TFrmSetupGeneral>([](TFrmSetupGeneral &d) {
    d.CBoxFontNameNumEdit->setCurrentText("DejaVu Sans Mono");
    d.CBoxFontSizeNumEdit->setCurrentText("11");
    d.NIOTabPrecis->SetValue(9);
    d.BButCancel->click();
  });
  FFrm->BringUpPreferences(2);
  EXPECT_EQ(FrmDataEdit->DContainer->font().family(), "DejaVu Sans Mono");
  EXPECT_EQ(FrmDataEdit->DContainer->font().pointSize(), 11);
  EXPECT_EQ(MainValue("EditorFont"), before);
  EXPECT_NE(SSDecPlaces, 9);
}

TEST_F(SetupWindows, TemplateOutsideTheScriptFolderIsRefused) {
  WriteFileBytes(WorkDir + "elsewhere.iscr", "x");
  WhenShown<TFrmSetupGeneral>([&](TFrmSetupGeneral &d) {
    // A known text, so that a refused choice can be seen to leave the field alone.
    d.EdScriptTempl->setText("kept.iscr");
    d.OnChooseFile = [&](const QString &, const QString &) { return WorkDir + "elsewhere.iscr"; };
    d.SButSelScrTempl->click();
    EXPECT_EQ(d.EdScriptTempl->text(), "kept.iscr");
    d.reject();
  });
  FFrm->BringUpPreferences(2);
  ASSERT_EQ(Shown.size(), 1);
  EXPECT_TRUE(Shown[0].contains(ScriptDir));
  // typed, the same names are refused at OK, which leaves the dialog open
  for (const QString &typed : {WorkDir + "elsewhere.iscr", QString("../elsewhere.iscr")}) {
    // Emptied in each round, so that the count of 1 below belongs to this name.
    Shown.clear();
    // Starts with the value that fails the test, so a handler that never ran would be noticed.
    bool accepted = true;
    WhenShown<TFrmSetupGeneral>([&](TFrmSetupGeneral &d) {
      d.EdPyScriptTempl->setText(typed);
      d.SButOK->click();
      accepted = d.result() == QDialog::Accepted;
      d.reject();
    });
    FFrm->BringUpPreferences(2);
    EXPECT_FALSE(accepted) << typed.toStdString();
    ASSERT_EQ(Shown.size(), 1) << typed.toStdString();
    EXPECT_TRUE(Shown[0].contains(ScriptDir));
  }
}

TEST_F(SetupWindows, ThemeRecoloursEveryPlotAndStoresOnceFromTheFirst) {
  FFrm->Jupiter1Click();  // no plot window: nothing happens
  TStubPlot second, fifth;
  // The plots stand in places 2 and 5 with gaps around them, so the command must pass over empty
  // places and not stop at the first.
  SetChartWindow(2, &second);
  SetChartWindow(5, &fifth);
  FFrm->MenuItem("Jupiter1")->trigger();
  for (TStubPlot *plot : {&second, &fifth}) {
    const TStubPlotParams &p = plot->FParams;
    EXPECT_EQ(std::vector<int>({p.Data, p.Scale, p.BGnd, p.Fill, p.Grid}),
              std::vector<int>({0x800000, 0x001A40, 0xDEF4FF, 0x0000FF, 0x81A0D6}));
    // Exactly one redraw for each plot, with Zoom11 true.
    EXPECT_EQ(plot->Displays, QList<bool>({true}));
  }
  // All plots get the same colours, so the plot with the lowest number stores them for all.
  EXPECT_EQ(second.Stores, 1);
  EXPECT_EQ(fifth.Stores, 0);
  FFrm->MenuItem("Neptun1")->trigger();
  EXPECT_EQ(fifth.FParams.Data, 0xFFEEDD);
}

TEST_F(SetupWindows, DesktopShowsItsGridOrPictureAndTakesItsColour) {
  const QImage grid = FFrm->DesktopArea()->RenderBackground();
  // The lowest byte of the setting is red, so E8E8E0 gives red E0 and green and blue E8.
  EXPECT_EQ(grid.pixel(20, 7), QColor(0xE0, 0xE8, 0xE8).rgb());  // ColorBGGrid E8E8E0
  EXPECT_NE(grid.pixel(10, 7), grid.pixel(20, 7));
  Save(*FFrm, "shell_desktop_grid.png");

  // Larger than the window of 1100 by 640, so it must start at the corner; the yellow square of 40
  // pixels marks that corner.
  QImage picture(3000, 2000, QImage::Format_RGB32);
  picture.fill(QColor(30, 90, 160));
  for (int y = 0; y < 40; ++y)
    for (int x = 0; x < 40; ++x) picture.setPixel(x, y, qRgb(250, 200, 0));
  // The setting below holds a bare file name, which is looked up in the home folder.
  ASSERT_TRUE(picture.save(Home() + "desk.png"));
  CustGUIProps->UseBGImage = true;
  CustGUIProps->BGImageFName = "desk.png";
  // The settings were changed directly and not by a command, so the new look has to be handed to
  // the desktop here.
  FFrm->DesktopArea()->SetLook(DesktopLookFromSettings());
  const QImage shown = FFrm->DesktopArea()->RenderBackground();
  EXPECT_EQ(shown.pixel(0, 0), qRgb(250, 200, 0));
  EXPECT_EQ(shown.pixel(41, 41), qRgb(30, 90, 160));
  Save(*FFrm, "shell_desktop_picture.png");

  FFrm->OnChooseDesktopColor = [](TColor &c) {
    c = 0x00FF00;
    return true;
  };
  FFrm->DesktopBackground1Click();
  EXPECT_EQ(MainValue("DesktopColor"), QString::number(0x00FF00));
  EXPECT_EQ(FFrm->Desktop()->background().color(), QColor(0, 255, 0));
  // False stands for a cancelled colour dialog, after which the stored colour must still be the
  // green one.
  FFrm->OnChooseDesktopColor = [](TColor &) { return false; };
  FFrm->DesktopBackground1Click();
  EXPECT_EQ(MainValue("DesktopColor"), QString::number(0x00FF00));
}

TEST_F(SetupWindows, AboutBoxShowsBrandMemoryAndLinks) {
  // With no caption of its own the box falls back to the brand Varelo, whose six letters get the
  // largest size, 32.
  CustGUIProps->CustCaption.clear();
  TUrlCatcher catcher;
  // From here on https addresses go to the catcher and no browser is started.
  QDesktopServices::setUrlHandler("https", &catcher, "Open");
  WhenShown<TFrmVrloAbout>([&](TFrmVrloAbout &a) {
    EXPECT_EQ(a.LblBrand->text(), "Varelo");
    EXPECT_EQ(a.LblBrand->font().pointSize(), 32);
    EXPECT_EQ(a.Lbl3264Bit->text(), "64 Bit");
    const QStringList lines = a.Memo1->toPlainText().split('\n');
    EXPECT_EQ(lines[0], "Varelo - Version 5.200");
    EXPECT_TRUE(lines[2].startsWith("Total memory installed: ")) << lines[2].toStdString();
    EXPECT_TRUE(lines[5].startsWith("A product of Korvel Software"));
    Save(a, "shell_about.png");
    QTest::mouseClick(a.LblWebURL, Qt::LeftButton);
    a.reject();
  });
  FFrm->MenuItem("MenAbout")->trigger();
  QCoreApplication::processEvents();
  EXPECT_EQ(catcher.Opened.size(), 1);
  // The caption has 24 characters, for which the brand size is 25.
  CustGUIProps->CustCaption = "A brand of twenty-four c";
  CustGUIProps->FinalMsgAbout = "first\\nsecond";
  WhenShown<TFrmVrloAbout>([](TFrmVrloAbout &a) {
    EXPECT_EQ(a.LblBrand->font().pointSize(), 25);
    EXPECT_TRUE(a.Memo1->toPlainText().contains("\nfirst\nsecond\n"));
    a.reject();
  });
  FFrm->About1Click();
  // The catcher is a local object, so the handler must be withdrawn before it is destroyed.
  QDesktopServices::unsetUrlHandler("https");
}

TEST_F(SetupWindows, TutorialAndVideoLabelOpenTheirPages) {
  QStringList topics;
  // Sets the help viewer of the fixture aside while the topics are recorded; it is put back right
  // after the check.
  const auto viewer = std::exchange(OnShowHelpTopic, nullptr);
  OnShowHelpTopic = [&](const QString &, const QString &topic) { topics << topic; };
  FFrm->MenuItem("BFTutorial1")->trigger();
  EXPECT_EQ(topics, QStringList({"webbook/guided_tour"}));
  OnShowHelpTopic = viewer;
  TUrlCatcher catcher;
  QDesktopServices::setUrlHandler("https", &catcher, "Open");
  auto *label = FFrm->findChild<QLabel *>("LblVareloVideos");
  ASSERT_NE(label, nullptr);
  EXPECT_EQ(label->text(), "Varelo Videos");
  // No real pointer moves over the offscreen window, so the events that switch the highlight on
  // and off are sent by hand.
  QEvent enter(QEvent::Enter);
  QApplication::sendEvent(label, &enter);
  EXPECT_TRUE(label->font().bold());
  EXPECT_TRUE(label->styleSheet().contains("255, 109, 29"));
  QEvent leave(QEvent::Leave);
  QApplication::sendEvent(label, &leave);
  EXPECT_FALSE(label->font().bold());
  QTest::mouseClick(label, Qt::LeftButton);
  QCoreApplication::processEvents();
  QDesktopServices::unsetUrlHandler("https");
  ASSERT_EQ(catcher.Opened.size(), 1);
  EXPECT_TRUE(catcher.Opened[0].endsWith("/videos/"));
}

// Every file below a folder with its bytes.
QMap<QString, QByteArray> FilesBelow(const QString &Folder) {
  QMap<QString, QByteArray> files;
  // Hidden files are included, so a leftover one would show up in the comparison as well.
  QDirIterator it(Folder, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
  while (it.hasNext()) {
    const QString path = it.next();
    files[path] = ReadFileBytes(path);
  }
  return files;
}

// The choice is the user's: it is written below the user's folder only, so an installation
// whose folder is read-only switches too, and the next start speaks the chosen language.
TEST_F(SetupWindows, LanguageChooserInstallsTheChosenFile) {
  WriteFileBytes(Home() + "varelo-nomark.itl", "[Exit]=Exit|$$\r\n");
  // Taken after the test has written its own file, so any later difference comes from the program.
  const QMap<QString, QByteArray> home = FilesBelow(Home());
  const QFile::Permissions writable = QFile::permissions(Home());
  // The folder can still be listed and entered, but its owner may not create files in it.
  QFile::setPermissions(Home(),
                        QFile::ReadOwner | QFile::ExeOwner | QFile::ReadOther | QFile::ExeOther);
  // List rows count from 1. Column 2 holds the language and column 1 the path of its file.
  auto chooseRowOf = [](TFrmLanguage &l, const QString &language) {
    for (int r = 1; r <= l.RLDataFiles->NrOfRows(); ++r)
      if (l.RLDataFiles->GetElem(2, r) == language) l.RLDataFiles->SelectRow(r);
  };
  WhenShown<TFrmLanguage>([&](TFrmLanguage &l) {
    EXPECT_EQ(l.windowTitle(), "Select a language");
    EXPECT_EQ(l.RLDataFiles->NrOfRows(), 4);  // the file without its marker is not listed
    chooseRowOf(l, "Deutsch");
    Save(l, "shell_language.png");
    l.SButOK->click();
  });
  FFrm->MenuItem("MenLanguage")->trigger();
  EXPECT_EQ(ReadFileBytes(UserDir() + "varelo.itl"), ReadFileBytes(Home() + "varelo-ger.itl"));
  ASSERT_EQ(Shown.size(), 1);
  EXPECT_TRUE(Shown[0].contains("next time"));

  // OK without a choice installs nothing and gives no message, so the count of messages stays at
  // 1.
  WhenShown<TFrmLanguage>([](TFrmLanguage &l) { l.SButOK->click(); });  // no row selected
  FFrm->BFLanguage1Click();
  EXPECT_EQ(Shown.size(), 1);

  // This file has a marker but lies outside the home folder. Its path is put into a listed row by
  // hand, so OK has to check the path again and cannot rely on the list.
  WriteFileBytes(Path("lang.itl"), "[Varelo Language]=Foreign|$$\r\n");
  WhenShown<TFrmLanguage>([&](TFrmLanguage &l) {
    chooseRowOf(l, "English");
    l.RLDataFiles->SetElem(1, l.RLDataFiles->FirstSelectedRow(), Path("lang.itl"));
    l.SButOK->click();
  });
  FFrm->BFLanguage1Click();
  ASSERT_EQ(Shown.size(), 2);
  EXPECT_TRUE(Shown[1].contains("unchanged"));
  // After the refusal the German file from the first choice is still the active one.
  EXPECT_EQ(ReadFileBytes(UserDir() + "varelo.itl"), ReadFileBytes(Home() + "varelo-ger.itl"));

  EXPECT_EQ(FilesBelow(Home()), home);
  ASSERT_TRUE(BootstrapSettings(Env()));  // the next start
  // Write access returns only after the new start, which shows that starting needs none in the
  // home folder either.
  QFile::setPermissions(Home(), writable);
  EXPECT_EQ(LanguageIndex, lgGerman);
  EXPECT_EQ(Translator->Translate("MON_L_03"), QString::fromUtf8("M\u00e4rz"));
  EXPECT_EQ(FilesBelow(Home()), home);
}

// Presses the left button on row From of the list, moves it and lets go at the height Y.
void DragRow(TReportListView &list, int From, int Y) {
  QWidget *view = list.viewport();
  // CellRect counts from 0 and includes the head rows, while From counts data rows from 1: with
  // one head row, row 3 has index 3.
  const QPoint start = list.CellRect(0, From - 1 + list.CountHeadRows()).center();
  QTest::mousePress(view, Qt::LeftButton, {}, start);
  // The way is covered in four equal steps, the last of which ends at Y, so the list sees a
  // movement and not a jump.
  for (int step = 1; step <= 4; ++step) {
    const QPoint at(start.x(), start.y() + (Y - start.y()) * step / 4);
    // Built by hand so that the event carries the left button as held down, which makes the
    // movement a drag.
    QMouseEvent move(QEvent::MouseMove, at, view->mapToGlobal(at), Qt::NoButton, Qt::LeftButton,
                     Qt::NoModifier);
    QApplication::sendEvent(view, &move);
  }
  QTest::mouseRelease(view, Qt::LeftButton, {}, QPoint(start.x(), Y));
}

TEST_F(SetupWindows, FavoritesEditorAddsRemovesAndReorders) {
  Favorites = {"/d/one.idt", "/d/two.idt", "/d/three.idt"};
  StoreFavorites();
  RecentFiles = {"/r/a.asc", "/r/b.idt"};
  WhenShown<TFrmFavorites>([&](TFrmFavorites &f) {
    f.resize(560, 360);
    EXPECT_EQ(f.Rows(), Favorites);
    EXPECT_FALSE(f.SButRemoveFavo->isEnabled());
    f.SButRemoveFavo->click();  // nothing selected: nothing removed
    EXPECT_EQ(f.Rows().size(), 3);
    // Letting go two pixels below the top of the first data row sets the mark above it, so the
    // third row becomes the first.
    DragRow(*f.RLFavos, 3, f.RLFavos->CellRect(0, f.RLFavos->CountHeadRows()).top() + 2);
    EXPECT_EQ(f.Rows(), QStringList({"/d/three.idt", "/d/one.idt", "/d/two.idt"}));
    // Each press of the button asks once, hence two answers.
    Answers = {mbYes, mbYes};
    f.SButAddRecFiles->click();
    f.SButAddRecFiles->click();
    // Three favourites and twice two recent files make seven; files already in the list are added
    // again.
    EXPECT_EQ(f.Rows().size(), 7);
    EXPECT_EQ(f.Rows().count("/r/a.asc"), 2);
    CurrentDataFile = "/d/current.idt";
    f.SButAddFavo->click();
    // The new entry becomes row 8 and is selected, which is what enables the remove button.
    EXPECT_EQ(f.RLFavos->FirstSelectedRow(), 8);
    EXPECT_TRUE(f.SButRemoveFavo->isEnabled());
    Save(f, "shell_favorites.png");
    f.RLFavos->SelectRow(1);
    f.SButRemoveFavo->click();
    // The selection stays at row 1, which now holds the entry that was second, so further rows can
    // be removed without selecting again.
    EXPECT_EQ(f.RLFavos->FirstSelectedRow(), 1);
    EXPECT_EQ(f.Rows().first(), "/d/one.idt");
    f.SbutSort->click();
    EXPECT_EQ(f.Rows().first(), "/d/current.idt");
    // A second press turns the order round, so the entry that sorted last now comes first.
    f.SbutSort->click();
    EXPECT_EQ(f.Rows().first(), "/r/b.idt");
    f.SButOK->click();
  });
  FFrm->MenuItem("MenEditFavs")->trigger();
  EXPECT_EQ(Favorites.size(), 7);
  EXPECT_EQ(Favorites.first(), "/r/b.idt");
  const QStringList edited = Favorites;
  // Read back from the settings, which shows that OK stored the list and did not just change it in
  // memory.
  LoadFavorites();
  EXPECT_EQ(Favorites, edited);

  WhenShown<TFrmFavorites>([](TFrmFavorites &f) {
    f.RLFavos->SelectRow(1);
    f.SButRemoveFavo->click();
    f.reject();
  });
  FFrm->MenEditFavsClick();
  // The dialog works on a copy of the list; after Cancel the row removed there is still among the
  // favourites.
  EXPECT_EQ(Favorites, edited);
}

TEST_F(SetupWindows, FavoritesMenuFollowsTheListAndLoadsWithoutTouchingRecentFiles) {
  QMenu *menu = FFrm->MenuItem("MenFavorites")->menu();
  Favorites = {"a.idt", "b.asc", "c.csv", "d.xml"};
  FFrm->MenFavoritesClick();
  // Three fixed entries come before the favourites, so four of them make seven. The second call
  // must replace them: three and two make five, with the first favourite at index 3.
  ASSERT_EQ(menu->actions().size(), 7);
  Favorites = {"d.xml", "a.idt"};
  FFrm->MenFavoritesClick();
  ASSERT_EQ(menu->actions().size(), 5);
  EXPECT_EQ(menu->actions()[3]->text(), "d.xml");
  EXPECT_EQ(menu->actions()[4]->text(), "a.idt");

  WriteFileBytes(WorkDir + "small.asc",
                 "small\r\n2\r\n2\r\nFALSE FALSE FALSE FALSE\r\n1 2\r\n3 4\r\n");
  Favorites = {"small.asc", "c.csv"};
  RecentFiles = {"/x/first.idt"};
  StoreRecentFiles();
  FFrm->MenFavoritesClick();
  menu->actions()[3]->trigger();
  EXPECT_EQ(CurrentDataFile, WorkDir + "small.asc");
  // Read back from the settings, so a recent entry stored while loading would show here.
  LoadRecentFiles();
  EXPECT_EQ(RecentFiles, QStringList({"/x/first.idt"}));
  // No file c.csv was written, so loading fails and the message names it with the work folder in
  // front.
  menu->actions()[4]->trigger();
  ASSERT_FALSE(Shown.isEmpty());
  EXPECT_TRUE(Shown.last().contains(WorkDir + "c.csv"));
  EXPECT_TRUE(Shown.last().contains("cannot load"));
}

TEST_F(SetupWindows, OnlyANamedDataFileIsAddedToTheFavorites) {
  Favorites = {"/d/old.idt"};
  StoreFavorites();
  // A table without a file name cannot become a favourite: the command gives a message and leaves
  // the list alone.
  CurrentDataFile = NoNameDataFile;
  FFrm->MenuItem("MenAddFavos")->trigger();
  ASSERT_EQ(Shown.size(), 1);
  EXPECT_EQ(Favorites.size(), 1);
  // This text counts as a real name, and the new favourite goes to the front of the list.
  CurrentDataFile = "NONAME.IDT";
  FFrm->MenAddFavosClick();
  EXPECT_EQ(Favorites, QStringList({"NONAME.IDT", "/d/old.idt"}));
}

TEST_F(SetupWindows, MarkColoursAreStoredAfterOKAndAnnouncedAlways) {
  TStubPlot plot;
  SetChartWindow(1, &plot);
  EXPECT_TRUE(FFrm->MenuItem("MenMarkColors")->isEnabled());
  DialogAnswer = QDialog::Rejected;
  FFrm->MenMarkColorsClick();
  QCoreApplication::processEvents();
  EXPECT_EQ(MarkedDataColors, DefaultMarkedDataColors);
  // Announced even after Cancel, while the colours themselves stay at their defaults.
  EXPECT_EQ(plot.Broadcasts, QList<int>({bcColors}));
  EXPECT_EQ(GlobalForm("TFrmMarkColors"), nullptr);
  DialogAnswer = QDialog::Accepted;
  FFrm->MenuItem("MenMarkColors")->trigger();
  QCoreApplication::processEvents();
  EXPECT_EQ(MarkedDataColors[0], int(ChosenMarkColor));
  // The stub changed the first selector only, so the green stands first and the other three
  // numbers are those it left alone.
  EXPECT_EQ(MainValue("ColorMarkedData"), "0000FF00 00FF0000 00CC00BB 00808080");
  EXPECT_EQ(FrmDataEdit->DContainer->ColorMarkedA(), ChosenMarkColor);
  // One more broadcast than after the cancelled round, so OK announces exactly once.
  EXPECT_EQ(plot.Broadcasts.size(), 2);
  EXPECT_EQ(GlobalForm("TFrmMarkColors"), nullptr);
}

TEST_F(SetupWindows, ClassDialogsAnnounceAfterOKAndStayAfterCancel) {
  for (const auto &[item, cls] : {std::pair{"MenAssignClassColors1", "TFrmClCol"},
                                  std::pair{"MenAssignClassSymbols", "TFrmAssignClSy"}}) {
    // A new plot in each round, so its list of broadcasts starts empty.
    TStubPlot plot;
    SetChartWindow(1, &plot);
    ASSERT_TRUE(FFrm->MenuItem(item)->isEnabled());
    DialogAnswer = QDialog::Rejected;
    FFrm->MenuItem(item)->trigger();
    QCoreApplication::processEvents();
    // Unlike the mark colour dialog, these stay alive after Cancel and announce nothing. OK
    // removes them and sends one broadcast.
    QObject *kept = GlobalForm(cls);
    EXPECT_NE(kept, nullptr) << cls;
    EXPECT_TRUE(plot.Broadcasts.isEmpty());
    DialogAnswer = QDialog::Accepted;
    FFrm->MenuItem(item)->trigger();
    QCoreApplication::processEvents();
    EXPECT_EQ(GlobalForm(cls), nullptr) << cls;
    EXPECT_EQ(plot.Broadcasts, QList<int>({bcColors}));
    // Taken out before the plot goes out of scope at the end of the round.
    SetChartWindow(1, nullptr);
  }
}

TEST_F(SetupWindows, ToolDialogsWaitForTheirClasses) {
  // The window from SetUp was built while the classes were registered, so it has to go and a new
  // one be built without them.
  FFrm.reset();
  for (const char *name : {"TFrmClCol", "TFrmAssignClSy", "TFrmMarkColors"})
    UnregisterWindowClass(name);
  FFrm = std::make_unique<TFrmVarelo>();
  for (const char *item : {"MenAssignClassColors1", "MenAssignClassSymbols", "MenMarkColors"})
    EXPECT_FALSE(FFrm->MenuItem(item)->isEnabled()) << item;
  // The tool button is disabled together with its menu item, while commands that need none of
  // these classes stay enabled.
  EXPECT_FALSE(FFrm->ToolButton("SButAssignClassColors")->isEnabled());
  EXPECT_TRUE(FFrm->ToolButton("SButSetupGeneral")->isEnabled());
  EXPECT_TRUE(FFrm->MenuItem("BFTutorial1")->isEnabled());
}

}  // namespace

#include "setupwindows_test.moc"
