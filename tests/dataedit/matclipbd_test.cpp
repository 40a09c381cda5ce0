// The scripts' handle of the matrix clipboard: its index rules in front of the window.
#include "dataedit/matclipbd.h"

#include "datatable/datatable.h"

#include <gtest/gtest.h>

#include <array>

namespace {

// A recording host with nine slots stands behind the real handle, so the tests see which index the
// handle lets through. Its arrays are read without a bounds check, so the handle must settle the
// index before it calls. Calls leave their trace in the public members, which the tests compare
// afterwards.
class FakeHost : public TMatClipBdHost {
 public:
  TDataTable *SlotTable(int ix) const override { return const_cast<TDataTable *>(&Tables[ix]); }
  void PointSlotAt(int ix, TDataTable *) override { Pointed = ix; }
  QString SlotCaption(int ix) const override { return Captions[ix]; }
  void SetSlotCaption(int ix, const QString &c) override { Captions[ix] = c; }
  bool SlotVisible(int ix) const override { return Visible[ix]; }
  void SetSlotVisible(int ix, bool v) override {
    Visible[ix] = v;
    // Stored whatever v is, so Active shows the slot index that arrived after clamping.
    Active = ix;
  }
  void ClearMatrixClipBoard() override { Cleared = true; }
  void ShowClipboard() override {}
  void ResizeClipboard(int, int) override {}
  void MoveClipboard(int, int) override {}

  std::array<TDataTable, 9> Tables;
  std::array<QString, 9> Captions{"Master", "A", "B", "C", "D", "E", "F", "G", "H"};
  std::array<bool, 9> Visible{};
  // -1 means that no call has come through yet.
  int Pointed = -1, Active = -1;
  bool Cleared = false;
};

TEST(MatClipBd, ReadsOutsideTheSlotsAnswerTheMasterPage) {
  FakeHost host;
  TMatClipBd handle(&host);
  for (int ix : {-1, 0, 9, 100}) {
    EXPECT_EQ(handle.GetClipBd(ix), &host.Tables[0]) << ix;
    EXPECT_EQ(handle.GetCaption(ix), "Master") << ix;
  }
  EXPECT_EQ(handle.GetClipBd(8), &host.Tables[8]);
  EXPECT_EQ(handle.GetCaption(3), "C");
}

TEST(MatClipBd, WritesOutsideZeroToEightDoNothingButSetVisibleClamps) {
  FakeHost host;
  TMatClipBd handle(&host);
  handle.SetCaption(9, "x");
  handle.SetClipBd(-1, &host.Tables[1]);
  EXPECT_EQ(host.Captions[8], "H");
  EXPECT_EQ(host.Pointed, -1);
  handle.SetCaption(0, "Mine");
  EXPECT_EQ(host.Captions[0], "Mine");
  // SetVisible moves the index to the nearest end: 12 becomes 8 and -4 becomes 0, while SetCaption
  // drops 9.
  handle.SetVisible(12, true);
  EXPECT_TRUE(host.Visible[8]);
  EXPECT_EQ(host.Active, 8);
  handle.SetVisible(-4, true);
  EXPECT_EQ(host.Active, 0);
  handle.Reset();
  EXPECT_TRUE(host.Cleared);
}

}  // namespace
