// The extended string grid: editor per cell style, pick lists, ellipsis button, refused keys.
#include "controls/extstringgrid.h"
#include "tests/common/testpaths.h"

#include <QComboBox>
#include <QDir>
#include <QLineEdit>
#include <QTest>
#include <QToolButton>

#include <gtest/gtest.h>

namespace {

// A shown 3 by 3 grid, every cell holding "x", is put into edit mode one cell at a time, and the
// tests look at the widget that opens. They install their callbacks before calling Edit, because
// the cell's style and pick list are asked for on the way to that editor. The style decides
// between a line edit, a combo box and an editor with a button.
class ExtStringGridTest : public testing::Test {
 protected:
  void SetUp() override {
    grid.setRowCount(3);
    grid.setColumnCount(3);
    for (int r = 0; r < 3; ++r)
      for (int c = 0; c < 3; ++c) grid.setItem(r, c, new QTableWidgetItem("x"));
    grid.resize(300, 150);
    grid.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&grid));
  }
  // Takes the column first, like the grid's callbacks, whereas Qt's own calls take the row first:
  // Edit(2, 0) edits row 0, column 2. Answers null if no editor opened, which the callers assert
  // against.
  QWidget *Edit(int col, int row) {
    grid.setCurrentCell(row, col);
    grid.editItem(grid.item(row, col));
    return grid.OpenEditor();
  }
  TExtStringGrid grid;
};

TEST_F(ExtStringGridTest, PlainEditWithoutHandler) {
  QWidget *editor = Edit(1, 1);
  ASSERT_NE(editor, nullptr);
  EXPECT_NE(qobject_cast<QLineEdit *>(editor), nullptr);
}

TEST_F(ExtStringGridTest, PickListFilledOnDemand) {
  grid.OnGetEditStyle = [](QObject *, int col, int, TEditStyle &s) {
    // For other columns the style passed in is left untouched.
    if (col == 2) s = esPickList;
  };
  int asked = 0;
  grid.OnGetPickListItems = [&](int, int, QStringList &items) {
    ++asked;
    items << "metric"
          << "nominal"
          << "ordinal";
  };
  auto *combo = qobject_cast<QComboBox *>(Edit(2, 0));
  ASSERT_NE(combo, nullptr);
  EXPECT_EQ(asked, 1);
  EXPECT_EQ(combo->count(), 3);
  EXPECT_EQ(combo->maxVisibleItems(), 8);
  // The new row count must reach the combo box that is already open, not just the next one.
  grid.SetDropdownRowCount(2);
  EXPECT_EQ(combo->maxVisibleItems(), 2);
}

TEST_F(ExtStringGridTest, EllipsisButtonFires) {
  grid.OnGetEditStyle = [](QObject *, int, int, TEditStyle &s) { s = esEllipsis; };
  int clicks = 0;
  grid.OnEditButtonClick = [&](QObject *) { ++clicks; };
  QWidget *editor = Edit(0, 2);
  ASSERT_NE(editor, nullptr);
  // The button is looked up by its object name, so renaming it in the grid breaks this test.
  auto *button = editor->findChild<QToolButton *>("EllipsisButton");
  ASSERT_NE(button, nullptr);
  button->click();
  EXPECT_EQ(clicks, 1);
  QDir().mkpath(VareloTestOutput());
  EXPECT_TRUE(grid.grab().save((VareloTestOutput() + QStringLiteral("/extstringgrid.png"))));
}

TEST_F(ExtStringGridTest, RefusedColumnIgnoresTypedKeys) {
  grid.OnEditText = [](QObject *, int col, int, bool &can) { can = col != 0; };
  auto *edit = qobject_cast<QLineEdit *>(Edit(0, 0));
  ASSERT_NE(edit, nullptr);
  // clear() sets the text from code and is not typed input, so it works in the refused column too.
  // Starting from empty, a single key let through would show.
  edit->clear();
  QTest::keyClicks(edit, "abc");
  EXPECT_EQ(edit->text(), "");
  // Escape ends the first edit before the next cell's editor is opened.
  QTest::keyClick(edit, Qt::Key_Escape);
  auto *other = qobject_cast<QLineEdit *>(Edit(1, 0));
  ASSERT_NE(other, nullptr);
  other->clear();
  QTest::keyClicks(other, "abc");
  EXPECT_EQ(other->text(), "abc");
}

}  // namespace
