// The window list: positions, order after removal, destroyed windows and widgets, and its bound.
#include "shell/windowlist.h"

#include <QObject>
#include <QWidget>

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace {

// Adds and removes objects in the shared window list and checks the positions, counted from 1, and
// the captions that result. The list outlives each test, so TearDown empties it from the front,
// where the next entry moves up after each removal. The members a, b and c are still alive then,
// as they are destroyed with the fixture.
class WindowList : public testing::Test {
 protected:
  void TearDown() override {
    while (WindowListCount() > 0) RemoveFormFromWindowList(WindowListForm(1));
  }
  QObject a, b, c;
};

TEST_F(WindowList, ActivatingAgainGivesTheSamePositionAndKeepsTheCaption) {
  EXPECT_EQ(AddFormToWindowList(&a, "Principal Component Analysis"), 1);
  EXPECT_EQ(AddFormToWindowList(&b, "Matrix Clipboard"), 2);
  EXPECT_EQ(AddFormToWindowList(&a, "another caption"), 1);
  EXPECT_EQ(WindowListCount(), 2);
  EXPECT_EQ(WindowListCaption(1), "Principal Component Analysis");
}

TEST_F(WindowList, RemovingTheFirstMovesTheOthersUp) {
  AddFormToWindowList(&a, "A");
  AddFormToWindowList(&b, "B");
  AddFormToWindowList(&c, "C");
  RemoveFormFromWindowList(&a);
  ASSERT_EQ(WindowListCount(), 2);
  EXPECT_EQ(WindowListForm(1), &b);
  EXPECT_EQ(WindowListCaption(2), "C");
  EXPECT_EQ(WindowListForm(3), nullptr);
  EXPECT_EQ(WindowListCaption(3), "");
}

TEST_F(WindowList, RemovingAnUnlistedWindowChangesNothing) {
  AddFormToWindowList(&a, "A");
  RemoveFormFromWindowList(&b);
  RemoveFormFromWindowList(nullptr);
  EXPECT_EQ(WindowListCount(), 1);
}

// A widget announces its end before its weak pointers read nullptr; a plain object after.
TEST_F(WindowList, DestroyedWindowLeavesTheList) {
  // The second pass starts with a and b still listed at 1 and 2. Adding them again changes
  // nothing, so the plot stands in the middle in the first pass and at the end in the second; both
  // leave B at position 2.
  for (const bool widget : {false, true}) {
    std::unique_ptr<QObject> plot;
    if (widget)
      plot = std::make_unique<QWidget>();
    else
      plot = std::make_unique<QObject>();
    AddFormToWindowList(&a, "A");
    AddFormToWindowList(plot.get(), "Plot 1");
    AddFormToWindowList(&b, "B");
    plot.reset();
    ASSERT_EQ(WindowListCount(), 2) << widget;
    EXPECT_EQ(WindowListCaption(2), "B");
    EXPECT_EQ(WindowListForm(2), &b);
  }
}

TEST_F(WindowList, HundredAndFirstWindowIsRefused) {
  std::vector<std::unique_ptr<QObject>> forms;
  for (int i = 1; i <= MaxWindowListEntries; ++i) {
    forms.push_back(std::make_unique<QObject>());
    ASSERT_EQ(AddFormToWindowList(forms.back().get(), "W"), i);
  }
  QObject extra;
  // Positions start at 1, so 0 can signal the refusal.
  EXPECT_EQ(AddFormToWindowList(&extra, "X"), 0);
  EXPECT_EQ(WindowListCount(), MaxWindowListEntries);
}

}  // namespace
