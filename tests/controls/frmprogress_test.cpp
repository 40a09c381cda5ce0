// The progress window: throttled repaints for a million reported steps, abort at the next step,
// Escape and the close box as Abort.
#include "controls/frmprogress.h"
#include "foundation/calcprogress.h"
#include "tests/common/testpaths.h"

#include <QApplication>
#include <QTest>

#include <gtest/gtest.h>

#include <thread>

namespace {

constexpr int Steps = 1000000;

// A fake computation: one progress report per step, the clock advancing 1 µs per step; stops
// at the first step that finds the abort flag set. Returns the steps done.
int RunComputation(std::atomic<int64_t> &microseconds, const std::function<void(int)> &atStep) {
  CalcAbort = false;
  for (int i = 1; i <= Steps; ++i) {
    if (CalcAbort) return i - 1;
    microseconds += 1;
    AdvanceCalcProgress();
    if (atStep) atStep(i);
  }
  return Steps;
}

class FrmProgressTest : public testing::Test {
 protected:
  void SetUp() override {
    frm.Throttle().SetClock([this] { return microseconds.load() / 1000; });
  }
  void TearDown() override { frm.EndProgress(); }

  std::atomic<int64_t> microseconds{0};
  TFrmProgress frm;
};

TEST_F(FrmProgressTest, MillionStepsOnWorkerRepaintBoundedTimes) {
  frm.BeginProgress("task", Steps);
  EXPECT_EQ(frm.LblDescription->text(), "task");
  // The hook is called in the worker; the window only gets posted updates.
  std::thread worker([this] {
    CalcAbort = false;
    for (int i = 1; i <= Steps; ++i) {
      microseconds += 1;
      CalcProgressCount += 1;
      OnCalcProgress(CalcProgressCount);
    }
  });
  while (worker.joinable()) {
    QApplication::processEvents();
    if (microseconds.load() == Steps) worker.join();
  }
  QApplication::processEvents();
  // One second of fake time at 50 ms per repaint: about 20, never one per step.
  EXPECT_GE(frm.RepaintCount(), 1);
  EXPECT_LE(frm.RepaintCount(), 21);
}

TEST_F(FrmProgressTest, AbortStopsAtNextStep) {
  frm.BeginProgress("task", Steps);
  int clickedAt = 0;
  const int done = RunComputation(microseconds, [&](int step) {
    if (step % 1000 == 0) QApplication::processEvents();
    if (step == 500000) {
      QTest::mouseClick(frm.BButAbort, Qt::LeftButton);
      clickedAt = step;
    }
  });
  EXPECT_EQ(clickedAt, 500000);
  EXPECT_EQ(done, 500000);
  EXPECT_TRUE(frm.AbortProcess);
  EXPECT_TRUE(CalcAbort);
  EXPECT_LE(frm.RepaintCount(), 11);
  // The meter shows the percentage of the last applied update; the overflow lamp is lit.
  EXPECT_GT(frm.Meter->Value(), 40);
  EXPECT_LE(frm.Meter->Value(), 50);
  EXPECT_TRUE(frm.Meter->Overflow());
  frm.EndProgress();
  EXPECT_FALSE(frm.isVisible());
  EXPECT_FALSE(bool(OnCalcProgress));
}

// Escape and the close box are the Abort button: the flags are set and the window stays shown
// for its computation to end it.
TEST_F(FrmProgressTest, EscapeAndCloseBoxPressAbort) {
  for (const bool escape : {true, false}) {
    frm.BeginProgress("task", Steps);
    CalcAbort = false;
    if (escape)
      QTest::keyClick(&frm, Qt::Key_Escape);
    else
      frm.close();
    EXPECT_TRUE(CalcAbort) << escape;
    EXPECT_TRUE(frm.AbortProcess) << escape;
    EXPECT_TRUE(frm.isVisible()) << escape;
    frm.EndProgress();
    EXPECT_FALSE(frm.isVisible());
  }
  CalcAbort = false;
}

TEST_F(FrmProgressTest, CountBeyondTotalStopsAtScaleEnd) {
  frm.BeginProgress("task", 10);
  frm.ReportProgress(CalcProgressCount + 50);
  QApplication::processEvents();
  EXPECT_EQ(frm.Meter->Value(), 100);
}

TEST_F(FrmProgressTest, Screenshot) {
  frm.BeginProgress("Principal components", 100);
  frm.Meter->SetValue(37);
  QDir().mkpath(VareloTestOutput());
  EXPECT_TRUE(frm.grab().save((VareloTestOutput() + QStringLiteral("/frmprogress.png"))));
}

}  // namespace
