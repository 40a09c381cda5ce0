// Windows of the higher folders plugged in by class name, with stub windows of the real names:
// menus enabled for registered classes only, the launch pattern, the list of open windows, the
// start windows, failures at the command, the correlation-table question, the chart slots with
// Tile and Cascade, and a screenshot of tiled plot windows.
#include "shell/windowregistry.h"

#include "charts/deridi.h"
#include "controls/messagedialog.h"
#include "controls/translator.h"
#include "datatable/datatable.h"
#include "foundation/errors.h"
#include "shell/broadcast.h"
#include "shell/commdata.h"
#include "shell/currentdataset.h"
#include "shell/frmdataedit.h"
#include "shell/frmprogrambody.h"
#include "shell/frmsplash.h"
#include "shell/frmvarelo.h"
#include "shell/frmwindowcalls.h"
#include "shell/launchers.h"
#include "shell/windowlist.h"
#include "shellfixture.h"
#include "tests/common/testpaths.h"

#include <QAbstractItemView>
#include <QAction>
#include <QComboBox>
#include <QCoreApplication>
#include <QDir>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QScreen>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>
#include <memory>

namespace {

QStringList Built;      // the factories' calls, in order
QStringList PlotCalls;  // what the plot windows were asked to do
// SetPlotDefaults writes this kind into the parameters of the stub it runs on. A test that wants
// another kind sets it before opening a chart, and SetUp puts it back so that tests stay
// independent.
int StubKindOfDisp = kdColIdx;

// KindOfDisp is a Qt property, so code that holds only a QObject pointer can read and write it by
// name.
class TStubPlotParams : public QObject {
  Q_OBJECT
  Q_PROPERTY(int KindOfDisp MEMBER KindOfDisp)

 public:
  int KindOfDisp = kdColIdx;
};

// Properties and Q_INVOKABLE methods make this stub usable through the meta-object, without its
// header. The invokable methods log their calls in PlotCalls, so that a test can compare both the
// calls and their order. The names are part of the contract: renaming a method or property here
// breaks the lookup by name.
class TFrmPlots : public QWidget {
  Q_OBJECT
  Q_PROPERTY(int PlotID MEMBER FPlotID)
  Q_PROPERTY(QObject *PlotParams READ PlotParams)
  Q_PROPERTY(bool AllowOnActivate MEMBER FAllowOnActivate)

 public:
  TFrmPlots() {
    auto *layout = new QVBoxLayout(this);
    FLabel = new QLabel(this);
    FLabel->setAlignment(Qt::AlignCenter);
    FLabel->setStyleSheet(QStringLiteral("background: #dbe8f5; font-size: 20px"));
    layout->addWidget(FLabel);
    auto *chart = new TCustomDEridi(this);
    // Chart() finds the chart by this object name, and would return null if the two strings
    // differed.
    chart->setObjectName(QStringLiteral("DEridi1"));
    // The chart only has to exist and take a mouse action, so it stays a thin strip and leaves the
    // room to the label, which shows the plot number in the screenshot.
    chart->setMaximumHeight(8);
    layout->addWidget(chart);
  }
  QObject *PlotParams() { return &FParams; }
  Q_INVOKABLE void SetPlotParamsFromReg() { PlotCalls << QStringLiteral("SetPlotParamsFromReg"); }
  Q_INVOKABLE void SetPlotDefaults() {
    PlotCalls << QStringLiteral("SetPlotDefaults");
    FParams.KindOfDisp = StubKindOfDisp;
  }
  Q_INVOKABLE void ZoomTo11() { PlotCalls << QStringLiteral("ZoomTo11"); }
  Q_INVOKABLE void FormActivate() {
    // The id and the flag are logged as they stand at the time of the call. An entry "FormActivate
    // 2 1" therefore proves that PlotID and AllowOnActivate were set before the activation.
    PlotCalls << QStringLiteral("FormActivate %1 %2").arg(FPlotID).arg(FAllowOnActivate);
    FLabel->setText(QStringLiteral("Plot %1").arg(FPlotID));
    EnterInWindowList(this, QStringLiteral("Plot %1").arg(FPlotID));
  }
  TCustomDEridi *Chart() const { return findChild<TCustomDEridi *>(QStringLiteral("DEridi1")); }

 private:
  int FPlotID = 0;
  bool FAllowOnActivate = false;
  TStubPlotParams FParams;
  QLabel *FLabel;
};

class TFrmCorrTab : public QWidget {
  Q_OBJECT

 public:
  // Mode starts at -1, so a table that was built but never initialized differs from one set up
  // with a real mode.
  Q_INVOKABLE void InitializeCorrTabForm(int mode) { Mode = mode; }
  int Mode = -1;
};

// Q_OBJECT is needed even in these empty classes: it gives each its own staticMetaObject. Without
// it className() would yield "QWidget" for all of them, and Build and Register would use the wrong
// name.
#define STUB_WINDOW(Name)       \
  class Name : public QWidget { \
    Q_OBJECT                    \
  };
STUB_WINDOW(TFrmMatrix)
STUB_WINDOW(TFrmPCA)
STUB_WINDOW(TFrmHCA)
STUB_WINDOW(TFrmSort)
STUB_WINDOW(TFrmProtoc)
STUB_WINDOW(TFrmAuxmats)

template <class T>
QObject *Build() {
  // The name is logged before the window is constructed, and comes from the same meta-object as
  // the one Register uses, so entries in Built match the registered names.
  Built << QString::fromLatin1(T::staticMetaObject.className());
  return new T;
}

// Registers T under its meta-object name with Build<T> as the factory. The hook receives the
// window and a flag that is true when the launch has just created it and false when it was already
// open.
template <class T>
void Register(bool atStart = false, std::function<void(QObject *, bool)> hook = {}) {
  RegisterWindowClass(QString::fromLatin1(T::staticMetaObject.className()),
                      {&Build<T>, atStart, std::move(hook)});
}

// TearDown unregisters by this list and the menu test takes its expectations from it, so a class
// registered in SetUp must also appear here.
const QStringList StubClasses = {"TFrmMatrix", "TFrmPCA",     "TFrmHCA",     "TFrmSort",
                                 "TFrmProtoc", "TFrmAuxmats", "TFrmCorrTab", "TFrmPlots"};
constexpr int MatrixWidth = 250;  // its minimum width, which Tile gives it with the borders
constexpr int PlacedWidth = 281;  // the start and Cascade place it so

class WindowRegistry : public ShellWorld {
 protected:
  // The order matters: the classes are registered before TFrmVarelo is constructed, because its
  // menus and buttons are enabled by what the registry holds. The start windows follow once the
  // main window exists, since they are placed on its desktop.
  void SetUp() override {
    ShellWorld::SetUp();
    ASSERT_TRUE(BootstrapSettings(Env()));
    // Answers message dialogs without a user: the text is kept in Shown, then the button for
    // Answer is clicked. A dialog without that button gets OK instead, so a test that sets mbNo
    // still gets past a plain message.
    OnMsgDialogShown = [this](TMessageForm &form) {
      Shown << form.MessageText();
      form.Button(form.Button(Answer) ? Answer : mbOK)->click();
    };
    Built.clear();
    PlotCalls.clear();
    StubKindOfDisp = kdColIdx;
    Register<TFrmPCA>();
    // The throw comes before the count, so a launch that fails here adds nothing to HookCreations.
    Register<TFrmHCA>(false, [this](QObject *, bool created) {
      if (HookThrows) throw EQKTError(QStringLiteral("hook failed"));
      if (created) ++HookCreations;
    });
    Register<TFrmProtoc>(true);
    Register<TFrmAuxmats>(true);
    Register<TFrmCorrTab>();
    Register<TFrmPlots>();
    // This factory attaches the window to the desktop itself, after which parentWidget() is its
    // MDI frame. The frame is resized to a width other than PlacedWidth, so a test can tell
    // whether the start placement has run.
    RegisterWindowClass("TFrmMatrix", {[] {
                                         auto *form = static_cast<QWidget *>(Build<TFrmMatrix>());
                                         form->setMinimumWidth(MatrixWidth);
                                         AttachFormToDesktop(form, true);
                                         form->parentWidget()->resize(MatrixWidth, 400);
                                         return form;
                                       },
                                       true});
    // The class is registered, so its menu item is enabled, but each launch fails inside the
    // factory.
    RegisterWindowClass("TFrmSort",
                        {[]() -> QObject * { throw EQKTError(QStringLiteral("out of memory")); }});
    FFrm = std::make_unique<TFrmVarelo>();
    FFrm->resize(1400, 900);
    CreateStartWindows();
    FFrm->show();
  }
  void TearDown() override {
    OnMsgDialogShown = nullptr;
    for (const QString &name : StubClasses) {
      // Only free top-level windows are deleted by hand. A window inside an MDI frame is not a
      // window in Qt's sense; it belongs to the desktop and goes when FFrm is reset below.
      if (auto *form = qobject_cast<QWidget *>(GlobalForm(name)); form && form->isWindow())
        delete form;
      UnregisterWindowClass(name);
    }
    FFrm.reset();
    ReleaseSplash();
    // The data table is shared by the whole process, so the columns a test gave it must not reach
    // the next one.
    CurrentDataTable().Resize(0, 0);
    ShellWorld::TearDown();
  }
  void Trigger(const char *item) { FFrm->MenuItem(QLatin1String(item))->trigger(); }
  QWidget *Form(const QString &name) const { return qobject_cast<QWidget *>(GlobalForm(name)); }
  // A chart on the desktop has its MDI frame as parent. The result is null for an empty slot and
  // also for a chart that is not inside a frame.
  QMdiSubWindow *ChartFrame(int slot) const {
    auto *form = qobject_cast<QWidget *>(ChartWindow(slot));
    return form ? qobject_cast<QMdiSubWindow *>(form->parentWidget()) : nullptr;
  }
  QStringList ComboItems() const {
    QStringList items;
    for (int i = 0; i < FFrm->OpenWindowsBox()->count(); ++i)
      items << FFrm->OpenWindowsBox()->itemText(i);
    return items;
  }

  std::unique_ptr<TFrmVarelo> FFrm;
  QStringList Shown;
  TMsgDlgBtn Answer = mbOK;
  bool HookThrows = false;
  int HookCreations = 0;
};

TEST_F(WindowRegistry, MenusAndButtonsAreEnabledExactlyForRegisteredClasses) {
  for (const TLauncherDef &def : WindowLaunchers())
    EXPECT_EQ(FFrm->MenuItem(def.MenuItem)->isEnabled(), StubClasses.contains(def.Class))
        << def.MenuItem;
  // These items have their own launcher list but share the one class TFrmCorrTab, which is
  // registered, so all of them must be enabled.
  for (const TCorrTabLauncher &def : CorrTabLaunchers())
    EXPECT_TRUE(FFrm->MenuItem(def.MenuItem)->isEnabled()) << def.MenuItem;
  EXPECT_TRUE(FFrm->MenuItem("SBNewPlotWin1")->isEnabled());
  EXPECT_TRUE(FFrm->ToolButton("SBNewPlotWin")->isEnabled());
  EXPECT_TRUE(FFrm->ToolButton("SButPCA")->isEnabled());
  EXPECT_FALSE(FFrm->MenuItem("MenKMeansClustering")->isEnabled());

  UnregisterWindowClass("TFrmPCA");
  UnregisterWindowClass("TFrmPlots");
  // A second main window is built after two classes were removed, which shows that the state
  // follows the registry at construction. Items of classes that are still registered stay enabled.
  TFrmVarelo other;
  EXPECT_FALSE(other.MenuItem("SButPCA1")->isEnabled());
  EXPECT_FALSE(other.ToolButton("SButPCA")->isEnabled());
  EXPECT_FALSE(other.ToolButton("SBNewPlotWin")->isEnabled());
  EXPECT_TRUE(other.MenuItem("ClusterAnalysis1")->isEnabled());
  // The second window dies at the end of this test, so the global pointer is set to the fixture's
  // window, which lives until TearDown.
  FrmVarelo = FFrm.get();
}

TEST_F(WindowRegistry, StartWindowsAreBuiltInTheirOrderAndUnregisteredOnesSkipped) {
  // SetUp registers TFrmProtoc and TFrmAuxmats before TFrmMatrix, yet the matrix window is built
  // first: the start order does not follow the order of registration.
  EXPECT_EQ(Built, QStringList({"TFrmMatrix", "TFrmProtoc", "TFrmAuxmats"}));
  EXPECT_NE(FrmDataEdit, nullptr);
  EXPECT_NE(Form("TFrmProtoc"), nullptr);
  EXPECT_EQ(Form("TFrmPCA"), nullptr);
  EXPECT_EQ(Form("TFrmMatrix")->parentWidget()->geometry().topLeft(), QPoint(0, 0));
  // The factory left the frame at 250, so a width of 281 shows that the start placement overrides
  // the factory's size.
  EXPECT_EQ(Form("TFrmMatrix")->parentWidget()->width(), PlacedWidth);
}

TEST_F(WindowRegistry, TheListOfOpenWindowsDropsDownOnEnterWhenWanted) {
  // The case without the popup runs first, and the popup is hidden after each round, so an open
  // list cannot carry over into the next check.
  for (const bool wanted : {false, true}) {
    AutoDDWndList = wanted;
    QEvent enter(QEvent::Enter);
    QCoreApplication::sendEvent(FFrm->OpenWindowsBox(), &enter);
    EXPECT_EQ(FFrm->OpenWindowsBox()->view()->isVisible(), wanted);
    FFrm->OpenWindowsBox()->hidePopup();
  }
}

// The table's size and place of a free window: on the narrow offscreen screen it moves left
// just as far as its frame must to stay on the screen.
void ExpectLaunchPlace(const QWidget *Form) {
  // QRect::right() is left + width - 1, so a form 720 wide ends at left + 719. With a right screen
  // edge of 799 and no frame, the largest possible left is 799 - 719 = 80, which is less than 281
  // + 100 = 381, so 80 is expected.
  const int area = Form->screen()->availableGeometry().right();
  const int frame = Form->frameGeometry().right() - Form->geometry().right();
  EXPECT_EQ(Form->geometry(),
            QRect(std::min(PlacedWidth + 100, area - frame - 719), 100, 720, 620));
}

TEST_F(WindowRegistry, ALaunchBuildsOnceAndARelaunchKeepsSizeAndPlace) {
  Trigger("SButPCA1");
  QWidget *pca = Form("TFrmPCA");
  ASSERT_NE(pca, nullptr);
  ExpectLaunchPlace(pca);
  EXPECT_TRUE(pca->isVisible());
  EXPECT_EQ(FFrm->OpenWindowsBox()->currentText(), "Principal Component Analysis");

  // Size, place and state are all changed, so the second launch must restore the window from
  // minimized without applying the launch placement again.
  pca->setGeometry(30, 40, 500, 400);
  pca->showMinimized();
  Trigger("SButPCA1");
  EXPECT_EQ(Form("TFrmPCA"), pca);
  EXPECT_FALSE(pca->isMinimized());
  EXPECT_EQ(pca->geometry(), QRect(30, 40, 500, 400));
  EXPECT_EQ(Built.count("TFrmPCA"), 1);

  // Deleting the window has to clear the registry's reference. The next launch then builds a
  // second window, at the launch place and not at 30, 40 where the first one stood.
  delete pca;  // closed by the user
  EXPECT_EQ(GlobalForm("TFrmPCA"), nullptr);
  Trigger("SButPCA1");
  ASSERT_NE(Form("TFrmPCA"), nullptr);
  ExpectLaunchPlace(Form("TFrmPCA"));
  EXPECT_EQ(Built.count("TFrmPCA"), 2);
}

TEST_F(WindowRegistry, LaunchedWindowsAreListedAndSelected) {
  Trigger("ClusterAnalysis1");
  Trigger("SButPCA1");
  EXPECT_EQ(HookCreations, 1);
  const QStringList listed = {"Hierarchical Cluster Analysis", "Principal Component Analysis"};
  // Only the tail is compared, since windows opened at the start can stand before these two.
  EXPECT_EQ(ComboItems().mid(ComboItems().size() - 2), listed);
  EXPECT_EQ(FFrm->OpenWindowsBox()->currentText(), "Principal Component Analysis");
  Trigger("ClusterAnalysis1");
  EXPECT_EQ(HookCreations, 1);  // the hook runs again, not as a creation
  EXPECT_EQ(FFrm->OpenWindowsBox()->currentText(), "Hierarchical Cluster Analysis");

  const int count = WindowListCount();
  // Positions count from 1 while combo box indexes count from 0: position count selects index
  // count - 1. Both 0 and count + 1 lie outside the list and leave nothing selected (-1), but the
  // list is still filled.
  for (const auto &[position, selected] : {std::pair{0, -1}, {count + 1, -1}, {count, count - 1}}) {
    FFrm->ReloadVisibleForms(position);
    EXPECT_EQ(FFrm->OpenWindowsBox()->count(), count) << position;
    EXPECT_EQ(FFrm->OpenWindowsBox()->currentIndex(), selected) << position;
  }
}

TEST_F(WindowRegistry, AThrowingFactoryOrHookLeavesNothingBehind) {
  const int listed = WindowListCount();
  Trigger("Sort1");
  ASSERT_EQ(Shown.size(), 1);
  EXPECT_TRUE(Shown[0].contains("TFrmSort") && Shown[0].contains("out of memory"))
      << Shown[0].toStdString();
  EXPECT_EQ(GlobalForm("TFrmSort"), nullptr);

  // Here the factory succeeds and the hook fails afterwards, so a window already exists at the
  // time of the error. It must leave both the registry and the window list, whose length has to
  // equal the one taken at the start.
  HookThrows = true;
  Trigger("ClusterAnalysis1");
  ASSERT_EQ(Shown.size(), 2);
  EXPECT_TRUE(Shown[1].contains("hook failed"));
  EXPECT_EQ(GlobalForm("TFrmHCA"), nullptr);
  EXPECT_EQ(WindowListCount(), listed);
}

TEST_F(WindowRegistry, AFailedCallIsReported) {
  // A bare QObject has neither the method ZoomTo11 nor the property PlotID. Each call returns
  // false and shows one message naming the missing member, instead of throwing.
  QObject plain;
  EXPECT_FALSE(TPlotWindowCalls(&plain).ZoomTo11());
  EXPECT_FALSE(TPlotWindowCalls(&plain).SetPlotID(3));
  ASSERT_EQ(Shown.size(), 2);
  EXPECT_TRUE(Shown[0].contains("ZoomTo11"));
  EXPECT_TRUE(Shown[1].contains("PlotID"));
}

TEST_F(WindowRegistry, BroadcastReferencesAreTheRegistrysReferences) {
  // This window is made by the test and not by a factory. It lives on the stack, so its reference
  // is cleared before it goes out of scope.
  TFrmHCA hca;
  ASSERT_TRUE(SetBroadcastForm(&hca));
  EXPECT_EQ(GlobalForm("TFrmHCA"), &hca);
  ClearBroadcastForm("TFrmHCA");
  EXPECT_EQ(GlobalForm("TFrmHCA"), nullptr);
}

TEST_F(WindowRegistry, WideDataAskBeforeTheCorrelationTable) {
  struct Row {
    int columns;
    TMsgDlgBtn answer;
    bool asked, built;
  };
  // The limit lies between 150 and 151 columns: 150 opens the table with no question, though the
  // answer would be No. At 151 the question appears, No leaves the table unbuilt and Yes builds
  // it.
  for (const Row &row :
       {Row{150, mbNo, false, true}, Row{151, mbNo, true, false}, Row{151, mbYes, true, true}}) {
    // A table left from an earlier row would make the check for a built window pass wrongly.
    // Deleting a null pointer does nothing, so the first row needs no special case.
    delete Form("TFrmCorrTab");
    Shown.clear();
    Answer = row.answer;
    CurrentDataTable().Resize(row.columns, 3);
    Trigger("SpearmansRank");
    EXPECT_EQ(Shown.size(), row.asked ? 1 : 0) << row.columns;
    auto *table = qobject_cast<TFrmCorrTab *>(Form("TFrmCorrTab"));
    EXPECT_EQ(table != nullptr, row.built) << row.columns;
    if (!table) continue;
    EXPECT_EQ(table->Mode, cmRankCorr);
    EXPECT_EQ(FFrm->OpenWindowsBox()->currentText(), "Cross Correlation");
  }
  // The table of the last row is still open and Answer is still mbYes, so a question about the 151
  // columns would not stop this launch.
  Trigger("BFSquaredDiffMatrix1");  // open already: set up for the new kind
  EXPECT_EQ(qobject_cast<TFrmCorrTab *>(Form("TFrmCorrTab"))->Mode, cmPress);
}

TEST_F(WindowRegistry, NewOpensTheFirstFreeSlotAtItsPlace) {
  StubKindOfDisp = kdNProbPlt;
  // Slots 1 and 3 are taken to leave a gap at 2, which New must fill before going on to 4. The log
  // is cleared afterwards so that it holds the calls for slot 2 alone.
  EXPECT_EQ(FFrm->CreateNewChart(1), 1);
  EXPECT_EQ(FFrm->CreateNewChart(3), 3);
  PlotCalls.clear();
  Trigger("SBNewPlotWin1");
  QMdiSubWindow *frame = ChartFrame(2);
  ASSERT_NE(frame, nullptr);
  EXPECT_EQ(frame->geometry(), QRect(20 + PlacedWidth, 20, DefWinWidth, DefWinHeight));
  EXPECT_EQ(ChartWindow(2)->property("PlotID").toInt(), 2);
  EXPECT_EQ(PlotCalls, QStringList({"SetPlotParamsFromReg", "SetPlotDefaults", "ZoomTo11",
                                    "FormActivate 2 1"}));
  EXPECT_EQ(static_cast<TFrmPlots *>(ChartWindow(2))->Chart()->MouseAction(), maSelectRect);
  EXPECT_EQ(FFrm->OpenWindowsBox()->currentText(), "Plot 2");

  ASSERT_EQ(FFrm->CreateNewChart(4), 4);
  QObject *four = ChartWindow(4);
  // The frame is moved so that the second request for slot 4 shows its effect: the same window
  // comes back and its position is left alone.
  ChartFrame(4)->move(300, 310);
  EXPECT_EQ(FFrm->CreateNewChart(4), 4);
  EXPECT_EQ(ChartWindow(4), four);
  EXPECT_EQ(ChartFrame(4)->pos(), QPoint(300, 310));
  // Valid slots are 1 to 9, and a return of 0 means that no chart was opened. An argument of 0 is
  // a different matter: it asks for the first free slot, as the last check of this test shows.
  EXPECT_EQ(FFrm->CreateNewChart(-1), 0);
  EXPECT_EQ(FFrm->CreateNewChart(10), 0);

  delete ChartWindow(2);
  EXPECT_EQ(ChartWindow(2), nullptr);
  EXPECT_EQ(FFrm->CreateNewChart(0), 2);
}

TEST_F(WindowRegistry, TheTenthNewSaysAllSlotsAreTaken) {
  for (int i = 1; i <= 9; ++i) Trigger("SBNewPlotWin1");
  EXPECT_TRUE(Shown.isEmpty());
  Trigger("SBNewPlotWin1");
  EXPECT_EQ(Shown, QStringList(Translator->Translate("MSG_max_charts", {"9"})));
  // The comparison above would also hold if the translation dropped its argument, so the number
  // itself is looked for in the text.
  EXPECT_TRUE(Shown[0].contains(u'9')) << Shown[0].toStdString();
}

TEST_F(WindowRegistry, APlotWindowThatCannotBeBuiltLeavesItsSlotFree) {
  // Registering a name again replaces its factory. The menu item was enabled when the main window
  // was built, so the launch still reaches the throwing factory.
  RegisterWindowClass("TFrmPlots", {[]() -> QObject * { throw EQKTError("no plots today"); }});
  Trigger("SBNewPlotWin1");
  ASSERT_EQ(Shown.size(), 1);
  EXPECT_TRUE(Shown[0].contains("no plots today"));
  EXPECT_EQ(ChartWindow(1), nullptr);
}

TEST(PlotsPerColumn, RoundsHalvesToEvenWithinOneToFour) {
  struct Row {
    int available, height, perColumn;
  };
  // The results fit 5 pixels being taken off before the division. 545 gives 540 / 360 = 1.5 and
  // rounds to 2, while 905 gives 2.5 and also rounds to 2. 185 gives 0.5, which rounds to 0 and is
  // raised to 1; 4000 gives about 11 and is cut to 4.
  for (const Row &row : {Row{1085, 360, 3}, Row{185, 360, 1}, Row{545, 360, 2}, Row{905, 360, 2},
                         Row{1265, 360, 4}, Row{4000, 360, 4}, Row{0, 360, 1}})
    EXPECT_EQ(PlotsPerColumn(row.available, row.height), row.perColumn) << row.available;
}

TEST_F(WindowRegistry, TileFillsColumnsBesideTheMatrixWindowAndCascadeStaggers) {
  // Slot 4 stays empty and slot 6 is minimized below, so Tile meets both kinds of slot that must
  // not use up a place.
  for (int slot : {1, 2, 3, 5, 6}) ASSERT_EQ(FFrm->CreateNewChart(slot), slot);
  ChartFrame(6)->showMinimized();
  const QRect icon = ChartFrame(6)->geometry();
  // Three windows a column on this desktop.
  DefWinHeight = (FFrm->Desktop()->height() - 5) / 3;
  DefWinWidth = 300;
  FFrm->Tile1Click();
  auto *matrix = qobject_cast<QMdiSubWindow *>(Form("TFrmMatrix")->parentWidget());
  EXPECT_EQ(matrix->geometry().topLeft(), QPoint(0, 0));
  // The form's minimum width and the frame's borders, so that nothing of the form is cut off.
  const QMargins borders = matrix->contentsMargins();
  const int tiled = MatrixWidth + borders.left() + borders.right();
  EXPECT_EQ(matrix->width(), tiled);
  EXPECT_TRUE(qobject_cast<QMdiSubWindow *>(FrmDataEdit->parentWidget())->isMinimized());
  const int h = DefWinHeight;
  // Slots 1 to 3 fill the first column from top to bottom. Slot 5 comes next and opens the second
  // column, 300 further right, because the empty slot 4 is skipped.
  for (const auto &[slot, place] : {std::pair{1, QPoint(tiled, 0)},
                                    {2, {tiled, h}},
                                    {3, {tiled, 2 * h}},
                                    {5, {tiled + 300, 0}}}) {
    EXPECT_EQ(ChartFrame(slot)->geometry(), QRect(place, QSize(300, h))) << slot;
  }
  EXPECT_TRUE(ChartFrame(6)->isMinimized());
  EXPECT_EQ(ChartFrame(6)->geometry(), icon);
  // Pending layout and paint events are handled first, so that the grabbed picture shows the tiled
  // state.
  QCoreApplication::processEvents();
  QDir().mkpath(VareloTestOutput());
  EXPECT_TRUE(FFrm->grab().save((VareloTestOutput() + QStringLiteral("/shell_tiled_plots.png"))));

  delete ChartWindow(2);
  delete ChartWindow(3);
  delete ChartWindow(5);
  delete ChartWindow(6);
  // With slots 1, 4 and 7 open, the slot numbers have gaps. The stagger must then count open
  // windows, giving 0, 22 and 44, and not follow the slot number.
  ASSERT_EQ(FFrm->CreateNewChart(4), 4);
  ASSERT_EQ(FFrm->CreateNewChart(7), 7);
  FFrm->Cascade1Click();
  EXPECT_EQ(matrix->geometry().topLeft(), QPoint(0, 0));
  // Cascade sets the matrix frame back to the placed width, undoing the narrower one that Tile
  // gave it.
  EXPECT_EQ(matrix->width(), 281);
  for (const auto &[slot, offset] : {std::pair{1, 0}, {4, 22}, {7, 44}})
    EXPECT_EQ(ChartFrame(slot)->geometry(), QRect(281 + offset, offset, 300, h)) << slot;
}

}  // namespace

#include "windowregistry_test.moc"
