// Charts that show one data list together: registration rules, the shared state and the
// window's information boxes.
#include "charts/charterrors.h"
#include "charts/deridi.h"
#include "charts/deridicore.h"

#include <QApplication>
#include <QMessageBox>
#include <QTimer>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace {

// Counts repaint requests instead of drawing. The constructor lifts the paint suppression so that
// requests come through to the counter.
struct CountingChart : TDEridiCore {
  int repaints = 0;
  CountingChart() { SetSuppressPaint(false); }
  void Repaint() override { ++repaints; }
};

// Turns the outcome of a share request into text, so that a refusal and an accepted share can be
// compared in the same way. Exceptions of another type pass through and fail the test.
QString ErrorOf(TDEridiCore &user, TDEridiCore *source) {
  try {
    user.SetUseDataOf(source);
  } catch (const EQKTDEridiError &e) {
    return e.Message();
  }
  return QStringLiteral("(no error)");
}

TEST(DataSharingTest, UsersSeeTheMastersItemsAndAdditions) {
  TDEridiCore master, user;
  master.MarkAt(1.0, 1.0, 1);
  master.ShowGraf();
  user.SetUseDataOf(&master);
  EXPECT_EQ(user.NumItems(), 1);
  EXPECT_EQ(user.LastElemOnShow(), 1);
  user.Line(0.0, 0.0, 1.0, 1.0);  // a user's addition reaches the master
  EXPECT_EQ(master.NumItems(), 2);
  EXPECT_EQ(master.ItemCount(tkLine), 1);
  EXPECT_EQ(master.GetChartItem(1).ItemKind, tkLine);
  master.Text(0.0, 0.0, 8, "a long text for every sharer");
  EXPECT_EQ(user.GetDataLongText(2), "a long text for every sharer");
  master.ClearGraf();
  EXPECT_EQ(user.NumItems(), 0);
  EXPECT_EQ(user.ItemCount(tkLine), 0);
}

TEST(DataSharingTest, RefusedShares) {
  TDEridiCore a, b, c;
  EXPECT_EQ(ErrorOf(a, &a), "DEridi: Cannot share data with myself");
  b.SetUseDataOf(&a);
  EXPECT_EQ(ErrorOf(a, &c),
            "DEridi: Cannot use foreign data. Other DEridis are using my own data.");
  // The chain is followed before the test for other users: a already serves b, yet the message is
  // the one for sharing with itself.
  EXPECT_EQ(ErrorOf(a, &b), "DEridi: Cannot share data with myself");  // b leads back to a
  TDEridiCore u1, u2, u3, u4;
  u1.SetUseDataOf(&b);  // follows the chain to a
  EXPECT_EQ(u1.UseDataOf(), &a);
  u2.SetUseDataOf(&a);
  u3.SetUseDataOf(&a);
  // The four users are b, u1, u2 and u3. u1 asked for b but is registered with a, so it uses up
  // one of the places there, and u4 would be the fifth.
  EXPECT_EQ(a.DataUsersNum(), 4);
  EXPECT_EQ(ErrorOf(u4, &a), "DEridi: Max. number of data shares exceeded");
  EXPECT_EQ(u4.UseDataOf(), nullptr);
}

TEST(DataSharingTest, LeavingKeepsACopy) {
  TDEridiCore master, user;
  master.MarkAt(1.0, 1.0, 1);
  user.SetUseDataOf(&master);
  // A null source ends the sharing. The user goes on with a copy of the one item, so its next mark
  // makes two here and leaves the master at one.
  user.SetUseDataOf(nullptr);
  EXPECT_EQ(master.DataUsersNum(), 0);
  user.MarkAt(2.0, 2.0, 1);
  EXPECT_EQ(user.NumItems(), 2);
  EXPECT_EQ(master.NumItems(), 1);
}

TEST(DataSharingTest, AMasterThatGoesAwayLeavesItsUsersTheirData) {
  TDEridiCore user1, user2;
  {
    // The inner block destroys the master while both users are still registered with it.
    auto master = std::make_unique<TDEridiCore>();
    master->MarkAt(1.0, 1.0, 1);
    user1.SetUseDataOf(master.get());
    user2.SetUseDataOf(master.get());
  }
  EXPECT_EQ(user1.UseDataOf(), nullptr);
  user1.MarkAt(2.0, 2.0, 1);
  EXPECT_EQ(user1.NumItems(), 2);
  // Each user received its own copy, so the mark added to user1 does not show up in user2.
  EXPECT_EQ(user2.NumItems(), 1);
  EXPECT_EQ(user2.GetChartItem(0).x, 1);
}

TEST(DataSharingTest, ShowGrafRepaintsTheSharingCharts) {
  CountingChart master, user, other;
  user.SetUseDataOf(&master);
  other.SetUseDataOf(&master);
  other.SetAutoRedraw(false);
  // Setting up the shares may already have caused repaints, so the counters start afresh here.
  master.repaints = user.repaints = other.repaints = 0;
  user.ShowGraf();
  EXPECT_EQ(master.repaints, 1);
  // With AutoRedraw off a chart is passed over when another sharer shows new data.
  EXPECT_EQ(other.repaints, 0);
  master.ShowGraf();
  // This counter covers both ShowGraf calls: together they asked the user for just one repaint.
  EXPECT_EQ(user.repaints, 1);
}

}  // namespace

namespace {

// The text of the information box that Action opens, which is closed at once.
QString BoxShownBy(const std::function<void()> &Action) {
  QString shown;
  QTimer poll;
  // Action does not return while its modal box is open, so the box has to be closed from within
  // the box's own event loop. The timer fires there every 10 ms, notes the text and accepts the
  // box, which lets Action go on. If no box opens, the text stays empty.
  QObject::connect(&poll, &QTimer::timeout, [&] {
    if (auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget())) {
      shown = box->text();
      box->accept();
    }
  });
  poll.start(10);
  Action();
  return shown;
}

TEST(DataSharingWindowTest, RefusalsShowAnInformationBoxAndChangeNothing) {
  TDEridi a, b, c;
  EXPECT_EQ(BoxShownBy([&] { a.SetUseDataOf(&a); }), "DEridi: Cannot share data with myself");
  EXPECT_EQ(a.UseDataOf(), nullptr);
  // An accepted share opens no box. From here on b has a user, which is why its own request for c
  // is refused next.
  EXPECT_EQ(BoxShownBy([&] { a.SetUseDataOf(&b); }), "");
  EXPECT_EQ(a.UseDataOf(), &b);
  EXPECT_EQ(BoxShownBy([&] { b.SetUseDataOf(&c); }),
            "DEridi: Cannot use foreign data. Other DEridis are using my own data.");
  EXPECT_EQ(b.UseDataOf(), nullptr);
}

}  // namespace
