// Progress display, text files for writing, the watch file, the version caption and colour names.
#include "controls/colsel.h"
#include "controls/frmprogress.h"
#include "controls/translator.h"
#include "foundation/calcprogress.h"
#include "shell/calcprogressdisplay.h"
#include "shell/commdata.h"
#include "shell/frmsharedservices.h"
#include "shell/progdirs.h"
#include "shell/programservices.h"
#include "shell/textfilewriting.h"
#include "shellfixture.h"
#include "tests/common/testpaths.h"

#include <QApplication>
#include <QFile>
#include <QLabel>
#include <QPushButton>
#include <QWidget>

#include <thread>

namespace {

struct PercentRow {
  std::string name;
  int Total;
  double Done;
  QString Text;
};

class ProgressText : public testing::TestWithParam<PercentRow> {};

TEST_P(ProgressText, OneDecimalAndPercentSign) {
  const PercentRow &r = GetParam();
  // CalcProgressText takes only the finished amount; the total comes from the program-wide
  // ProgressTotal, which therefore has to be set first. With a total of 3 and 1 done the text is
  // "33.3 %".
  ProgressTotal = r.Total;
  EXPECT_EQ(CalcProgressText(r.Done), r.Text);
  // The check above is an EXPECT, so this line runs even after a mismatch and the next test
  // doesn't inherit the row's total.
  ProgressTotal = 0;
}

// The row with a total of 0 pins the case in which a plain division would have no usable result:
// 250 done must still read "0.0 %".
INSTANTIATE_TEST_SUITE_P(Cases, ProgressText,
                         testing::Values(PercentRow{"Quarter", 1000, 250, "25.0 %"},
                                         PercentRow{"NoTotalYet", 0, 250, "0.0 %"},
                                         PercentRow{"Done", 7, 7, "100.0 %"},
                                         PercentRow{"Rounded", 3, 1, "33.3 %"}),
                         RowName<PercentRow>);

class Services : public ShellWorld {
 protected:
  void SetUp() override {
    ShellWorld::SetUp();
    QFile english((VareloSourceDir() + QStringLiteral("/resources/lang/varelo-eng.itl")));
    ASSERT_TRUE(english.open(QIODevice::ReadOnly));
    Translator->LoadFromStream(english);
  }
  void TearDown() override {
    // The hooks are program-wide, and the tests put lambdas into them that hold references to
    // their own local variables. Those references are dead once the test body has returned, so the
    // hooks are emptied before anything else is torn down.
    OnShowCalcProgress = nullptr;
    OnShowCalcProgressWindow = nullptr;
    OnShowErrorBox = nullptr;
    CalcAbort = false;  // an abort test leaves it set, as a real abort does
    AbortCalculation = false;
    ShellWorld::TearDown();
  }
};

// A computation of 1000 steps reporting each through the progress hook; stops on abort.
int FakeComputation(int AbortAt = -1, QPushButton *Abort = nullptr) {
  TCalcProgressSession session(1000);
  for (int i = 1; i <= 1000; ++i) {
    // The click is queued, not run here: it takes effect when the button's thread next handles
    // events. Steps count from 1, so the default of -1 never matches and the null button is never
    // used.
    if (i == AbortAt) QMetaObject::invokeMethod(Abort, &QPushButton::click, Qt::QueuedConnection);
    AdvanceCalcProgress();
    // The flag is read after the step has been reported, so the returned number includes the step
    // during which the abort was noticed.
    if (AbortCalculation) return i;
  }
  return 1000;
}

TEST_F(Services, ProgressReachesStatusPanelAndMeterAndAbortIsHonoured) {
  QWidget owner;
  QLabel panel(&owner);
  TFrmProgress *form = InstallSharedServiceDisplays(&owner, &panel);
  QStringList texts;
  // The installed hook is kept and called from the replacement; without that call the texts would
  // be collected but the display would no longer be driven.
  auto show = OnShowCalcProgress;
  OnShowCalcProgress = [&](double p, const QString &t) {
    show(p, t);
    texts.append(t);
  };
  EXPECT_EQ(FakeComputation(), 1000);
  // The list counts from 0, so entry 249 belongs to step 250, and 250 of 1000 is 25.0 %. This
  // holds only while every step gives exactly one report.
  EXPECT_EQ(texts.at(249), "25.0 %");
  EXPECT_EQ(texts.at(999), "100.0 %");
  // The percentage leaves the status bar with the display.
  EXPECT_EQ(panel.text(), "-");
  EXPECT_FALSE(form->isVisible());

  // The click is delivered while the computation lets the queue run once per step.
  const int stoppedAt = FakeComputation(300, form->BButAbort);
  // The exact step is left open because the click arrives through the event queue. It can't come
  // before step 300, and a result of 1000 would mean the abort was missed.
  EXPECT_GE(stoppedAt, 300);
  EXPECT_LT(stoppedAt, 1000);
  EXPECT_EQ(OnCalcProgress, nullptr);
  EXPECT_EQ(panel.text(), Translator->Translate(QStringLiteral("MSG_calc_aborted")));
  EXPECT_FALSE(form->isVisible());
}

// Work inside work shares the one progress window, which the outer display hides; a display
// without the window (a window with its own bar) still takes its percentage away at the end.
TEST_F(Services, DisplaysShareTheOneProgressWindow) {
  QWidget owner;
  QLabel panel(&owner);
  TFrmProgress *form = InstallSharedServiceDisplays(&owner, &panel);
  int shows = 0;
  auto show = OnShowCalcProgressWindow;
  OnShowCalcProgressWindow = [&](bool Visible) {
    // A bool adds 1 or 0, so only calls that show the window are counted, not those that hide it.
    shows += Visible;
    show(Visible);
  };
  {
    // The displays work through their lifetimes: the inner block destroys its two first, and the
    // window must survive that because the outer one still exists.
    const TCalcProgressDisplay outer;
    {
      const TCalcProgressDisplay inner;
      const TCalcProgressDisplay own(false);
      EXPECT_TRUE(form->isVisible());
    }
    EXPECT_TRUE(form->isVisible());
  }
  EXPECT_FALSE(form->isVisible());
  EXPECT_EQ(shows, 1);
  {
    // Without the window, reports still reach the panel: 7 of 8 is 87.5 %.
    const TCalcProgressDisplay own(false);
    ProgressTotal = 8;
    ShowCalcProgress(7);
    EXPECT_EQ(panel.text(), "87.5 %");
    EXPECT_FALSE(form->isVisible());
  }
  EXPECT_EQ(panel.text(), "-");
}

TEST_F(Services, AWindowShownWithoutATaskNameShowsNoPlaceholder) {
  QWidget owner;
  QLabel panel(&owner);
  TFrmProgress *form = InstallSharedServiceDisplays(&owner, &panel);
  // The hook is called directly, with no display or session around it, so no task name has been
  // given.
  OnShowCalcProgressWindow(true);
  EXPECT_TRUE(form->isVisible());
  EXPECT_EQ(form->LblDescription->text(), QString());
  OnShowCalcProgressWindow(false);
}

TEST_F(Services, ReportFromAWorkerIsPostedNotShown) {
  ProgressTotal = 4;
  QStringList texts;
  OnShowCalcProgress = [&](double, const QString &t) { texts.append(t); };
  std::thread worker([] { ShowCalcProgress(1); });
  // Joining first makes the next check meaningful: the report has certainly been made, so an empty
  // list shows that it waits in the queue instead of running in the worker.
  worker.join();
  EXPECT_TRUE(texts.isEmpty());
  QCoreApplication::processEvents();
  EXPECT_EQ(texts, QStringList({"25.0 %"}));
}

TEST_F(Services, TextFileIsWindows1252WithCrLfAndReplacesTheTargetOnClose) {
  const QString name = Path("out.txt");
  WriteFileBytes(name, "old");
  TOutTextFile f;
  ASSERT_TRUE(OpenTextFileForWriting(name, f));
  f.Write("Gr\u00fc\u00dfe ");
  f.WriteLn("\u20ac");
  f.WriteLn();
  // What has been written so far must not be visible under the target name; only Close puts it
  // there.
  EXPECT_EQ(ReadFileBytes(name), "old");
  EXPECT_TRUE(f.Close());
  // The three non-ASCII characters become the single bytes FC, DF and 80. The literal is split
  // because a hex escape takes in every hex digit that follows, and the "e" would otherwise be
  // read as part of the escape.
  EXPECT_EQ(ReadFileBytes(name),
            "Gr\xfc\xdf"
            "e \x80\r\n\r\n");
}

TEST_F(Services, TextFileNotClosedLeavesTheOldFile) {
  const QString name = Path("keep.txt");
  WriteFileBytes(name, "old");
  {
    // The block ends the object's life without a Close, which must drop the new text.
    TOutTextFile f;
    ASSERT_TRUE(OpenTextFileForWriting(name, f));
    f.WriteLn("new");
  }
  EXPECT_EQ(ReadFileBytes(name), "old");
}

TEST_F(Services, TextFileInAMissingFolderGivesOneBoxAndNoFile) {
  QStringList boxes;
  OnShowErrorBox = [&](const QString &t) { boxes.append(t); };
  const QString name = Path("missing/out.txt");
  TOutTextFile f;
  EXPECT_FALSE(OpenTextFileForWriting(name, f));
  // An ASSERT, because the next check reads the first entry and must not run on an empty list.
  ASSERT_EQ(boxes.size(), 1);
  EXPECT_TRUE(boxes[0].startsWith("The file " + name + " cannot be written: "))
      << boxes[0].toStdString();
  EXPECT_FALSE(f.Close());
  EXPECT_FALSE(QFile::exists(name));
}

TEST_F(Services, WatchFileIsDeletedAndItsAbsenceIsNoError) {
  // The file name is appended directly, so the folder has to end with a slash.
  WorkDir = Path("work/");
  WriteFileBytes(WorkDir + "$$Watch$.$$$", "x");
  DeleteWatchFile();
  EXPECT_FALSE(QFile::exists(WorkDir + "$$Watch$.$$$"));
  // The second call finds no file and simply has to return.
  DeleteWatchFile();
}

TEST_F(Services, VersionCaptionHasThreeDecimals) {
  EXPECT_EQ(VersionCaption(), "Varelo - Version 5.200");
}

TEST_F(Services, ColourNamesAreTranslated) {
  TColSel sel;
  sel.SetNumColors(2);
  // Colours are numbered from 1. The first name is a key of the loaded language file and is
  // replaced by its text, placeholders included; the second has no translation and stays as it is.
  sel.SetArrayColorName(1, "MSG_fileaccess_error");
  sel.SetArrayColorName(2, "plain");
  TranslateColorNames(sel);
  EXPECT_EQ(sel.GetArrayColorName(1), "The file <%1%> cannot be written: <%2%>");
  EXPECT_EQ(sel.GetArrayColorName(2), "plain");
}

}  // namespace
