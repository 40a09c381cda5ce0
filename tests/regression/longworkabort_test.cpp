// The long work of the regression windows on 10^5 rows of the wine data, aborted while it runs,
// and the progress reports of a worker that reports faster than the window takes them.
#include "regression/frmmlr.h"
#include "regression/frmpls.h"
#include "shell/calcprogressdisplay.h"
#include "tests/regression/aborttiming.h"

#include <QEvent>

namespace {

const std::vector<int> AllConstituents = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12};

const TLongWork Works[] = {
    {"MLR", "CreateModel1", "TFrmMLR", {WineProline}, {}, {}, AllConstituents,
     [](TFrmModelWindow &W) { return As<TFrmMLR>(W).MLRValid(); }},
    {"PCA", "SButPCA1", "TFrmPCA", {}, {}, {}, AllConstituents},
    {"PCR", "SButPCR1", "TFrmPCRCalc", {WineProline}, {}, {}, AllConstituents},
    {"PLS", "MenPLSReg", "TFrmPLS", {WineProline}, {}, {}, AllConstituents,
     [](TFrmModelWindow &W) { return As<TFrmPLS>(W).Valid(); }},
};

class RegressionLongWork : public LongWorkWorld {};

TEST_P(RegressionLongWork, AbortEndsItSoonAndLeavesTheDataAndNoProgressDisplay) {
  AbortAndCheck();
}

INSTANTIATE_TEST_SUITE_P(Windows, RegressionLongWork, testing::ValuesIn(Works), LongWorkName);

// Counts the posted calls that reach the window and the application.
class TPostedCalls : public QObject {
 public:
  explicit TPostedCalls(const QObject *Window) : FWindow(Window) {}
  bool eventFilter(QObject *Watched, QEvent *Event) override {
    if (Event->type() == QEvent::MetaCall && (Watched == FWindow || Watched == qApp)) ++Count;
    return false;
  }
  int Count = 0;

 private:
  const QObject *FWindow;
};

class ModelWindowProgress : public ModelWindowWorld {
 protected:
  void TearDown() override {
    delete GlobalForm(QStringLiteral("TFrmMLR"));
    ModelWindowWorld::TearDown();
  }
};

// Before, every report posted a call to the bar and one to the status bar: a click on Abort
// waited behind all of them.
TEST_F(ModelWindowProgress, ReportsFasterThanTheWindowTakesThemLeaveFewCallsShowingTheLatest) {
  FFrm->MenuItem(QStringLiteral("CreateModel1"))->trigger();
  auto *w = qobject_cast<TFrmMLR *>(GlobalForm(QStringLiteral("TFrmMLR")));
  ASSERT_NE(w, nullptr);
  const auto show = OnShowCalcProgress;
  QStringList texts;
  OnShowCalcProgress = [&](double Percent, const QString &Text) {
    texts << Text;
    if (show) show(Percent, Text);
  };
  TPostedCalls calls(w);
  qApp->installEventFilter(&calls);
  constexpr int Reports = 20000;
  ASSERT_TRUE(w->RunOnWorker([w] {
    for (int i = 1; i < Reports; ++i) w->PostProgress(i % 100);
    w->PostProgress(77);
  }));
  qApp->removeEventFilter(&calls);
  OnShowCalcProgress = show;
  EXPECT_LT(calls.Count, Reports / 20);
  EXPECT_EQ(w->PBar->value(), 77);
  ASSERT_GE(texts.size(), 2);
  EXPECT_EQ(texts[texts.size() - 2], QStringLiteral("77.0 %"));
  EXPECT_LT(texts.size(), Reports / 20);
}

}  // namespace
