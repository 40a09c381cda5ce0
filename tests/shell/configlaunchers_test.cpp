// The launchers that prepare their window, with stub windows of the real names: the regression
// window's two modes and its calculate button, the class editor filled once, the statistical
// tests' font and copy of the data, and the RBF network applied with a network registered by
// the test.
#include "shell/configlaunchers.h"

#include "controls/messagedialog.h"
#include "controls/reportlistview.h"
#include "controls/translator.h"
#include "datatable/datatable.h"
#include "datatable/grid/ntabed.h"
#include "foundation/registryhelpers.h"
#include "shell/broadcast.h"
#include "shell/commdata.h"
#include "shell/currentdataset.h"
#include "shell/frmdataedit.h"
#include "shell/frmdatalist.h"
#include "shell/frmprogrambody.h"
#include "shell/frmselvar.h"
#include "shell/frmsplash.h"
#include "shell/frmvarelo.h"
#include "shell/idtfile_dataset.h"
#include "shell/progdirs.h"
#include "shell/rbfapply.h"
#include "shell/windowregistry.h"
#include "shellfixture.h"

#include <QAction>
#include <QCoreApplication>
#include <QDir>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

namespace {

std::vector<int> HookModes;  // the LaunchMode each launch hook saw
// Both variables are global because the launch hooks that fill them are lambdas without captures.
int ClassEditShows = 0;

// The launcher cannot know this type, so what counts is the object names of the children and the
// properties of the window. LaunchMode is not declared here; it arrives as a dynamic property and
// is read back in the launch hook.
class TFrmMLR : public QWidget {
  Q_OBJECT

 public:
  TFrmMLR() {
    auto *layout = new QVBoxLayout(this);
    for (const char *name : {"RLTargetVar", "RLInVars"}) {
      auto *list = new TReportListView(this);
      list->setObjectName(QLatin1String(name));
      list->SetNrOfColumns(3);
      // No rows means that no variable has been chosen, the state in which the calculate button
      // has to be off.
      list->SetNrOfRows(0);
      layout->addWidget(list);
    }
    auto *calc = new QPushButton(QStringLiteral("Calc"), this);
    calc->setObjectName(QStringLiteral("SButCalc"));
    layout->addWidget(calc);
  }
  TReportListView *List(const char *name) const {
    return findChild<TReportListView *>(QLatin1String(name));
  }
  bool CalcEnabled() const { return findChild<QPushButton *>("SButCalc")->isEnabled(); }
};

// Shared base of the windows that hold just one grid. The grid's object name is passed in because
// each window uses a different one; the grid is a child of the window and is deleted with it.
class TFrmGridWindow : public QWidget {
  Q_OBJECT

 public:
  explicit TFrmGridWindow(const char *grid) {
    auto *layout = new QVBoxLayout(this);
    Grid = new TNTabEd(this);
    Grid->setObjectName(QLatin1String(grid));
    layout->addWidget(Grid);
  }
  TNTabEd *Grid;
};

class TFrmClassEdit : public TFrmGridWindow {
  Q_OBJECT

 public:
  TFrmClassEdit() : TFrmGridWindow("NTClass") {}
};

class TFrmStatTests : public TFrmGridWindow {
  Q_OBJECT

 public:
  TFrmStatTests() : TFrmGridWindow("NTabData") {}
};

// The two indices are declared as Qt properties so that code which does not know the class can set
// them by name; the test then reads the plain members.
class TFrmUnivReg : public QWidget {
  Q_OBJECT
  Q_PROPERTY(int xaxidx MEMBER xaxidx)
  Q_PROPERTY(int yaxidx MEMBER yaxidx)

 public:
  int xaxidx = 0, yaxidx = 0;
};

// TearDown deletes and unregisters by this list, so it must name every class that SetUp registers.
const QStringList StubClasses = {"TFrmMLR", "TFrmClassEdit", "TFrmStatTests", "TFrmUnivReg"};

class ConfigLaunchers : public ShellWorld {
 protected:
  void SetUp() override {
    ShellWorld::SetUp();
    ASSERT_TRUE(BootstrapSettings(Env()));
    // Answers each message box at once, since nobody is there to click it. The chosen answer is
    // used if the box has that button, otherwise OK: with mbNo set, a box that offers only OK
    // still closes.
    OnMsgDialogShown = [this](TMessageForm &form) {
      Shown << form.MessageText();
      form.Button(form.Button(Answer) ? Answer : mbOK)->click();
    };
    // These globals keep their contents between tests, so they start empty here.
    HookModes.clear();
    ClassEditShows = 0;
    RegisterWindowClass("TFrmMLR", {[] { return new TFrmMLR; }, false,
                                    [](QObject *form, bool) {
                                      HookModes.push_back(form->property("LaunchMode").toInt());
                                    }});
    RegisterWindowClass("TFrmClassEdit", {[] { return new TFrmClassEdit; }, false,
                                          [](QObject *, bool) { ++ClassEditShows; }});
    RegisterWindowClass("TFrmStatTests", {[] { return new TFrmStatTests; }, false, {}});
    RegisterWindowClass("TFrmUnivReg", {[] { return new TFrmUnivReg; }, false, {}});
    // The lambda reads NetInputs when a model is loaded, not when it is registered, so a test may
    // change the names after SetUp.
    RegisterModelLoader(RbfModelService, [this](const QString &, TRbfModel &model, QString &) {
      model.InputNames = NetInputs;
      model.KeptNameLength = 14;
      // The inputs carry different weights, so swapped inputs show up: 2 and 1 give 21, the other
      // way round 12.
      model.Output = [](const std::vector<double> &in) { return 10 * in[0] + in[1]; };
      return true;
    });
    FFrm = std::make_unique<TFrmVarelo>();
    FFrm->resize(1200, 800);
    CreateStartWindows();
    FFrm->show();
    // Replaces the file dialog. The path need not exist, because the loader above ignores it; its
    // folder is what the registry must remember afterwards.
    FFrm->OnChooseDataFile = [](const QString &, const QString &) {
      return QStringLiteral("/nets/a.rbb");
    };
    TDataTable &t = CurrentDataTable();
    t.Resize(4, 4);
    // Columns 1 and 3 both match the input Temp once case and outer blanks are ignored. Their
    // values differ, 100 against r + 1, so a result tells which one was used.
    const QStringList names = {"temp", "x", " TEMP ", "class"};
    for (int c = 1; c <= 4; ++c) t.SetColName(c, names[c - 1]);
    for (int r = 1; r <= 4; ++r) {
      t.SetElem(1, r, 100);
      t.SetElem(2, r, r);
      t.SetElem(3, r, r + 1);
      // Gives 1, 0, 1, 0: column 4 has two distinct values and can serve as a discriminant target,
      // while column 2 with 1 to 4 cannot.
      t.SetElem(4, r, r % 2);
      t.SetRowAttrib(r, r);
    }
  }
  void TearDown() override {
    // The handler and the loader both capture this fixture, so they are removed before it goes
    // away.
    OnMsgDialogShown = nullptr;
    RegisterModelLoader(RbfModelService, {});
    for (const QString &name : StubClasses) {
      // GlobalForm gives null for a window the test never opened, and deleting null does nothing.
      delete GlobalForm(name);
      UnregisterWindowClass(name);
    }
    FFrm.reset();
    ReleaseSplash();
    CurrentDataTable().Resize(0, 0);
    ShellWorld::TearDown();
  }
  void Trigger(const char *item) { FFrm->MenuItem(QLatin1String(item))->trigger(); }
  TFrmMLR *MLR() const { return qobject_cast<TFrmMLR *>(GlobalForm("TFrmMLR")); }
  // The variable dialog, whenever it opens, takes the next column and OK (0: Cancel).
  void AnswerColumns(std::vector<int> Columns) {
    FAnswers = std::move(Columns);
    // The dialog holds up the caller until it is answered, so the answer has to come from a timer.
    // It belongs to the main window and goes with it if no dialog ever opens.
    auto *timer = new QTimer(FFrm.get());
    QObject::connect(timer, &QTimer::timeout, timer, [this, timer] {
      TFrmSelVar *dialog = FrmSelVar();
      // Nothing is taken from the list while the dialog is hidden, so each answer serves one
      // opening: {2, 0} picks column 2 in the first dialog and cancels the second.
      if (!dialog->isVisible()) return;
      Captions << dialog->windowTitle();
      const int col = FAnswers.front();
      FAnswers.erase(FAnswers.begin());
      // The timer ends with the last answer, so that it does not react to a dialog opened later.
      if (FAnswers.empty()) timer->deleteLater();
      if (col == 0) return dialog->reject();
      // The dialog may still hold an earlier selection, so it is cleared before the wanted column
      // is set.
      dialog->ClearSelection();
      dialog->SetSelCol(col, true);
      dialog->accept();
    });
    timer->start(5);
  }
  void AnswerTarget(int Target) { AnswerColumns({Target}); }

  std::vector<int> FAnswers;
  QStringList Captions;
  TMsgDlgBtn Answer = mbOK;

  std::unique_ptr<TFrmVarelo> FFrm;
  QStringList Shown;
  QStringList NetInputs = {"Temp", "x"};
};

TEST(EditorFont, NameAndTwoCharactersOfSize) {
  struct Row {
    const char *value;
    bool parsed;
    const char *name;
    int size;
  } rows[] = {{"Courier New|10", true, "Courier New", 10},
              {"Courier New|100", true, "Courier New", 10},
              {"Tahoma|9", true, "Tahoma", 9},
              {"Tahoma|x9", true, "Tahoma", 7},
              {"NoBar", false, "", 7},
              {"", false, "", 7}};
  for (const Row &r : rows) {
    QString name;
    int size = 7;
    EXPECT_EQ(ParseEditorFont(r.value, name, size), r.parsed) << r.value;
    EXPECT_EQ(name, r.name) << r.value;
    EXPECT_EQ(size, r.size) << r.value;
  }
}

TEST_F(ConfigLaunchers, DiscriminantModeWithoutATargetComplainsAtOnce) {
  Trigger("MenCalcLDA");
  ASSERT_NE(MLR(), nullptr);
  // The hook already sees the mode, so LaunchMode is set before the hook runs.
  EXPECT_EQ(HookModes, std::vector<int>{lmDiscriminant});
  EXPECT_EQ(MLR()->windowTitle(), "Linear Discriminant Analysis");
  EXPECT_EQ(Shown, QStringList{Translator->Translate("MSG_LDA_NOTDICHOTARGET")});
  EXPECT_FALSE(MLR()->CalcEnabled());
}

TEST_F(ConfigLaunchers, SwitchingModesReusesTheWindowAndRecomputesTheButton) {
  Trigger("CreateModel1");
  TFrmMLR *form = MLR();
  ASSERT_NE(form, nullptr);
  EXPECT_FALSE(form->CalcEnabled());
  for (const char *name : {"RLTargetVar", "RLInVars"}) {
    form->List(name)->SetNrOfRows(1);
    // The list holds the number of the table column as text, here column 4. Filling the lists does
    // not enable the button by itself; the next launch works it out anew.
    form->List(name)->SetElem(0, 1, "4");
  }
  Trigger("CreateModel1");
  EXPECT_TRUE(form->CalcEnabled());
  Trigger("MenCalcLDA");
  EXPECT_EQ(MLR(), form);
  EXPECT_EQ(HookModes, (std::vector<int>{lmRegression, lmRegression, lmDiscriminant}));
  EXPECT_TRUE(Shown.isEmpty());  // column 4 holds 0 and 1
  EXPECT_TRUE(form->CalcEnabled());
  // Column 2 holds four distinct values, so the same window now gets the complaint and its button
  // is switched off again.
  form->List("RLTargetVar")->SetElem(0, 1, "2");
  Trigger("MenCalcLDA");
  EXPECT_EQ(Shown.size(), 1);
  EXPECT_FALSE(form->CalcEnabled());
}

TEST_F(ConfigLaunchers, TheClassEditorIsFilledOnlyWhenItIsBuilt) {
  // The mark is set in data column 2, yet the editor shows it in its own column 1, in the same
  // row.
  CurrentDataTable().SetCellState(2, 3, csMarkA);
  Trigger("menEditClasses");
  auto *form = qobject_cast<TFrmClassEdit *>(GlobalForm("TFrmClassEdit"));
  ASSERT_NE(form, nullptr);
  ASSERT_EQ(form->Grid->NrOfRows(), 4);
  EXPECT_EQ(form->Grid->Data->Elem(1, 3), 3);
  EXPECT_TRUE(form->Grid->Data->CellState(1, 3) & csMarkA);
  EXPECT_FALSE(form->Grid->Data->CellState(1, 2) & csMarkA);
  // The second launch finds the existing window and must not fill it again: row 3 keeps class 3
  // although the table now says 9. The hook still runs at both launches.
  CurrentDataTable().SetRowAttrib(3, 9);
  Trigger("menEditClasses");
  EXPECT_EQ(form->Grid->Data->Elem(1, 3), 3);
  EXPECT_EQ(ClassEditShows, 2);
}

TEST_F(ConfigLaunchers, StatisticalTestsTakeTheEditorFontAndAReadOnlyCopy) {
  // The size is cut to two characters as in the EditorFont test, so the grid gets 10 points.
  SetRegValue(HKEY_CURRENT_USER, MainRegKey, "EditorFont", "Courier New|100");
  FrmDataEdit->DContainer->Data->SetElem(2, 2, 42);
  Trigger("MenStatTests");
  auto *form = qobject_cast<TFrmStatTests *>(GlobalForm("TFrmStatTests"));
  ASSERT_NE(form, nullptr);
  EXPECT_EQ(form->Grid->font().family(), "Courier New");
  EXPECT_EQ(form->Grid->font().pointSize(), 10);
  EXPECT_TRUE(form->Grid->DataReadOnly());
  EXPECT_EQ(form->Grid->Data->Elem(2, 2), 42);
}

TEST_F(ConfigLaunchers, RbfInputsTakeTheLaterColumnAndTheTargetMayBeAnInput) {
  ASSERT_TRUE(FFrm->MenuItem("ApplyRBFModel")->isEnabled());
  TDataTable &t = CurrentDataTable();
  t.SetCellState(3, 2, csEmpty);  // row 2 has no number for Temp
  // Set beforehand to show that writing estimates into the table makes the stored analysis
  // invalid.
  PCAValid = true;
  AnswerTarget(2);
  FFrm->ApplyRBFModelClick();
  EXPECT_TRUE(Shown.isEmpty()) << Shown.join(' ').toStdString();
  EXPECT_FALSE(PCAValid);
  // Row 1 gives 21; had Temp been taken from column 1, it would be 1001. The target is itself the
  // input x, so each row's inputs must be read before its result is written.
  EXPECT_EQ(t.Elem(2, 1), 10 * 2 + 1);  // Temp from column 3, x from column 2 (then replaced)
  EXPECT_EQ(t.Elem(2, 2), 2);           // skipped
  EXPECT_EQ(t.Elem(2, 3), 10 * 4 + 3);
  // The chosen column is overwritten, and the chooser's title says so.
  EXPECT_EQ(Captions.value(0), "Column to receive the estimates (its values are replaced)");
  // The first run left 54 in this cell, so x gets its value 4 back before the second run.
  t.SetElem(2, 4, 4);
  t.SetCellState(4, 4, csEmpty | csMarkB);  // an empty, marked target cell
  AnswerTarget(4);
  FFrm->ApplyRBFModelClick();
  EXPECT_EQ(t.Elem(4, 4), 10 * 5 + 4);
  // Writing the estimate removes the empty state but keeps the mark.
  EXPECT_EQ(t.CellState(4, 4), csMarkB);
  EXPECT_EQ(t.Elem(4, 2), 0);  // row 2 still skipped
  EXPECT_EQ(GetRegValue(HKEY_CURRENT_USER, MainRegKey, "LastAnyDir"), "/nets/");
}

TEST_F(ConfigLaunchers, AnRbfNetWhoseInputsAreMissingChangesNothing) {
  // Temp is found and the other two are not. The message lists just the missing names, and the
  // refusal comes before the target dialog, so no caption is recorded.
  NetInputs = {"Temp", "Pressure", "Volume"};
  FFrm->ApplyRBFModelClick();
  EXPECT_EQ(Shown, QStringList{Translator->Translate("MSG_RBF_INPUTS_NOT_FOUND",
                                                     {"Pressure, Volume"})});
  EXPECT_TRUE(Shown.value(0).endsWith("not found: Pressure, Volume"));
  EXPECT_TRUE(Captions.isEmpty());
  EXPECT_EQ(CurrentDataTable().Elem(2, 1), 1);
}

// The file keeps 14 characters of a name, so a cut name may begin the names of several columns,
// which cannot be told apart: the net is refused, naming the input and the columns.
TEST_F(ConfigLaunchers, AnRbfInputThatBeginsTwoColumnNamesIsRefused) {
  TDataTable &t = CurrentDataTable();
  t.SetColName(1, "temperature inlet");
  t.SetColName(3, "temperature outlet");
  // Exactly 14 characters, the kept length. Column 3 differs from it at the 13th, so at first only
  // column 1 matches.
  NetInputs = {"temperature in", "x"};
  AnswerTarget(4);
  FFrm->ApplyRBFModelClick();
  EXPECT_TRUE(Shown.isEmpty()) << Shown.join(' ').toStdString();
  EXPECT_EQ(t.Elem(4, 1), 10 * 100 + 1);  // the cut name found its column
  // With its outer blank ignored, this name begins with the same 14 characters as column 1. The -1
  // written next would be replaced if the net were applied after all.
  t.SetColName(3, " temperature inside");
  t.SetElem(4, 1, -1);
  FFrm->ApplyRBFModelClick();
  EXPECT_EQ(Shown, QStringList{Translator->Translate(
                       "MSG_RBF_INPUT_PREFIX_SHARED",
                       {"temperature in", "14", "temperature inlet, temperature inside"})});
  EXPECT_EQ(t.Elem(4, 1), -1);
}

// Stands in for a window with trained results, which an announcement would discard.
class TAnnouncements : public QObject, public TBroadcastReceiver {
 public:
  void BroadcastReceived(int ChangeBits, int) override { Bits << ChangeBits; }
  QList<int> Bits;
};

TEST_F(ConfigLaunchers, AnRbfNetIsAnnouncedOnlyWhenItWroteRows) {
  SettleBroadcasts();  // the fixture's own changes are announced before we listen
  TAnnouncements heard;
  // From here on the local object receives the announcements. It has to be taken out again at the
  // end, before it is destroyed.
  SetChartWindow(9, &heard);
  AnswerColumns({0});  // the target dialog cancelled
  FFrm->ApplyRBFModelClick();
  // Announcements are queued; without processing events the list would be empty even if one had
  // been sent.
  QCoreApplication::processEvents();
  EXPECT_TRUE(heard.Bits.isEmpty());
  NetInputs = {"Temp", "Pressure"};
  FFrm->ApplyRBFModelClick();
  QCoreApplication::processEvents();
  EXPECT_TRUE(heard.Bits.isEmpty());
  NetInputs = {"Temp", "x"};
  AnswerTarget(4);
  FFrm->ApplyRBFModelClick();
  QCoreApplication::processEvents();
  // One announcement for the whole run, not one for each row written.
  EXPECT_EQ(heard.Bits, QList<int>{bcEverything});
  EXPECT_EQ(CurrentDataTable().Elem(4, 1), 10 * 2 + 1);
  SetChartWindow(9, nullptr);
}

TEST_F(ConfigLaunchers, SimpleRegressionAsksForBothVariablesFirst) {
  // The first question is answered with column 2 and the second is cancelled, which must leave no
  // window behind.
  AnswerColumns({2, 0});
  FFrm->Simple1Click();
  EXPECT_EQ(GlobalForm("TFrmUnivReg"), nullptr);  // the second question was cancelled
  AnswerColumns({2, 3});
  FFrm->Simple1Click();
  auto *form = qobject_cast<TFrmUnivReg *>(GlobalForm("TFrmUnivReg"));
  ASSERT_NE(form, nullptr);
  EXPECT_EQ(form->xaxidx, 2);
  EXPECT_EQ(form->yaxidx, 3);
  // Two questions in each of the two runs, the cancelled one included.
  EXPECT_EQ(Captions.size(), 4);
  EXPECT_EQ(Captions.last(), "Simple Regression - selecting the dependent variable");
  EXPECT_EQ(FrmSelVar()->HelpTopic, "simple_regression");
}

TEST_F(ConfigLaunchers, IdtFilesAreChosenInTheBrowserAfterTheSaveQuestion) {
  CurrentDataTable().SetColName(1, "saved");
  ASSERT_TRUE(QDir().mkpath(WorkDir + "sets"));
  ASSERT_TRUE(SaveVrloFile(WorkDir + "sets/a.idt"));
  // The file has the column name "saved" and the table now has another, so the load first asks
  // about saving. The answer No goes on without writing, and the old name coming back proves that
  // the file was read.
  CurrentDataTable().SetColName(1, "changed");
  Answer = mbNo;
  auto *timer = new QTimer(FFrm.get());
  QObject::connect(timer, &QTimer::timeout, timer, [timer] {
    TFrmDataList *browser = FrmDataList();
    // The browser fills its list while it scans, so a row can be selected only after the scan has
    // ended.
    if (!browser->isVisible() || browser->Scanning()) return;
    browser->RLDataFiles->SelectRow(1);
    browser->OKClick();
    timer->deleteLater();
  });
  timer->start(5);
  FFrm->MenuItem("LoadIDTFile1")->trigger();
  EXPECT_EQ(Shown, QStringList{Translator->Translate("MSG_DATACHANGED_SAVEIT")});
  EXPECT_EQ(FrmDataList()->HelpTopicId, "loading_idt_files");
  EXPECT_EQ(CurrentDataTable().ColName(1), "saved");
  EXPECT_EQ(CurrentDataFile, WorkDir + "sets/a.idt");
}

// Runs without the fixture and needs the service to have no loader, which is why the fixture's
// TearDown registers an empty one.
TEST(RbfApplication, WithoutARegisteredLoaderNothingIsLoaded) {
  TRbfModel model;
  QString error;
  EXPECT_FALSE(ModelLoaderRegistered(RbfModelService));
  EXPECT_FALSE(LoadModel(RbfModelService, "a.rbb", model, error));
  EXPECT_FALSE(error.isEmpty());
}

}  // namespace

#include "configlaunchers_test.moc"
