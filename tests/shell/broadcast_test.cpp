// Broadcast of data changes: receivers in order, the sender left out, the debounce.
#include "shell/broadcast.h"

#include "../common/manualtimers.h"
#include "shell/progdirs.h"
#include "shellfixture.h"

#include <QCoreApplication>
#include <QObject>

#include <memory>
#include <vector>

namespace {

// The defaulted comparison lets a whole list of receipts be checked at once, so order, flags and
// second argument are tested together.
struct Receipt {
  QString who;
  int bits, newData;
  bool operator==(const Receipt &) const = default;
};
// Shared by all recorders, so the order across windows is kept. It outlives a single test, which
// is why SetUp empties it.
std::vector<Receipt> Received;

class Recorder : public QObject, public TBroadcastReceiver {
 public:
  void BroadcastReceived(int bits, int newData) override {
    Received.push_back({objectName(), bits, newData});
  }
};

// Windows of listed kinds, named as the listed classes.
#define LISTED_FORM(Name)                            \
  class Name : public Recorder {                     \
    Q_OBJECT                                         \
                                                     \
   public:                                           \
    Name() { setObjectName(QStringLiteral(#Name)); } \
  };
// Q_OBJECT gives each class its own meta-object name; a plain Recorder lacks the macro and reports
// QObject.
LISTED_FORM(TFrmMatrix)
LISTED_FORM(TFrmPLS)
LISTED_FORM(TFrmSort)

class Broadcast : public testing::Test {
 protected:
  void SetUp() override {
    Received.clear();
    chart2->setObjectName("chart2");
    chart7->setObjectName("chart7");
  }
  // The registrations outlive a test. The chart slots are emptied here while chart2 and chart7
  // still exist, as members are destroyed after TearDown.
  void TearDown() override {
    for (int k = 1; k <= 9; ++k) SetChartWindow(k, nullptr);
    for (int i = 0; i < BroadcastFormCount(); ++i) ClearBroadcastForm(BroadcastFormClass(i));
    SetBroadcastMainWindow(nullptr);
  }
  static void Deliver() { QCoreApplication::processEvents(); }
  std::unique_ptr<Recorder> chart2 = std::make_unique<Recorder>(),
                            chart7 = std::make_unique<Recorder>();
};

TEST_F(Broadcast, ChartsFirstThenTheListInOrderWithoutTheSender) {
  TFrmPLS pls;
  TFrmMatrix matrix;
  TFrmSort sort;
  // Registered as PLS, Matrix, Sort but delivered as Matrix, PLS: the fixed list sets the order,
  // not the registration. Likewise slot 7 is filled before slot 2 and still hears later.
  ASSERT_TRUE(SetBroadcastForm(&pls));
  ASSERT_TRUE(SetBroadcastForm(&matrix));
  ASSERT_TRUE(SetBroadcastForm(&sort));
  // Not of a listed class, so it is refused.
  EXPECT_FALSE(SetBroadcastForm(chart2.get()));
  SetChartWindow(7, chart7.get());
  SetChartWindow(2, chart2.get());
  BroadcastToForms(&sort, bcMarks, 0);
  EXPECT_TRUE(Received.empty());  // queued, not called
  Deliver();
  const std::vector<Receipt> expected = {{"chart2", bcMarks, 0},
                                         {"chart7", bcMarks, 0},
                                         {"TFrmMatrix", bcMarks, 0},
                                         {"TFrmPLS", bcMarks, 0}};
  EXPECT_EQ(Received, expected);
}

TEST_F(Broadcast, ChartIsNotExcludedAndDestroyedWindowsDropOut) {
  SetChartWindow(2, chart2.get());
  auto matrix = std::make_unique<TFrmMatrix>();
  SetBroadcastForm(matrix.get());
  // The sender is itself a chart window, yet it gets its own message; only listed forms are left
  // out as senders.
  BroadcastToForms(chart2.get(), bcEverything, 1);
  matrix.reset();  // freed before the queued call runs
  Deliver();
  ASSERT_EQ(Received.size(), 1u);
  EXPECT_EQ(Received[0], (Receipt{"chart2", bcEverything, 1}));
  Received.clear();
  BroadcastToForms(nullptr, bcValues, 0);
  Deliver();
  EXPECT_EQ(Received.size(), 1u);
}

TEST_F(Broadcast, NoReceiversNothingFails) {
  BroadcastToForms(nullptr, bcEverything, 0);
  Deliver();
  EXPECT_TRUE(Received.empty());
}

struct DebounceRow {
  std::string name;
  int first, second;
};

class Debounce : public Broadcast, public testing::WithParamInterface<DebounceRow> {};

TEST_P(Debounce, LastCallWinsOnce) {
  TManualTimers clock;
  TFrmMatrix matrix;
  SetBroadcastForm(&matrix);
  // With a delay D the first call comes at 0 and the second at D - 1. Nothing has arrived at 2D -
  // 2, and the one delivery follows at 2D - 1.
  ScheduleBroadcast(nullptr, GetParam().first, 0);
  clock.Advance(BroadcastDelayMs - 1);
  ScheduleBroadcast(nullptr, GetParam().second, 0);
  EXPECT_TRUE(BroadcastPending());
  clock.Advance(BroadcastDelayMs - 1);
  Deliver();
  EXPECT_TRUE(Received.empty()) << "the second call restarted the delay";
  clock.Advance(1);
  Deliver();
  ASSERT_EQ(Received.size(), 1u);
  EXPECT_EQ(Received[0].bits, GetParam().second);
  EXPECT_FALSE(BroadcastPending());
}

// Both orders are run, so a rule that kept the wider or the narrower set of bits instead of the
// last one would fail a row.
INSTANTIATE_TEST_SUITE_P(
    Orders, Debounce,
    testing::Values(DebounceRow{"HeadingsThenEverything", bcHeadings, bcEverything},
                    DebounceRow{"EverythingThenHeadings", bcEverything, bcHeadings}),
    RowName<DebounceRow>);

TEST_F(Broadcast, DetailEntryAtLogLevelTwo) {
  ResetShellState();
  QTemporaryDir dir;
  // Used as a plain prefix, hence the closing slash.
  WorkDir = dir.path() + "/";
  ActionLogLevel = 2;
  TFrmSort sort;
  BroadcastToForms(&sort, 0x0009, 1);
  Deliver();
  const QByteArray log = ReadFileBytes(dir.path() + "/" + ActionLogFileName);
  // Sender class, then both numbers as eight hex digits: 0x0009 becomes 00000009.
  EXPECT_TRUE(log.contains("    - Broadcast: TFrmSort 00000009 00000001")) << log.toStdString();
  ResetShellState();
}

}  // namespace

#include "broadcast_test.moc"
