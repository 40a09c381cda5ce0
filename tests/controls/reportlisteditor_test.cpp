// The report grid's row editor: fields built from the edit formats, read-only fields, Enter and
// Cancel, writing back, a given container form.
#include "controls/reportlistview.h"

#include "controls/numio.h"

#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

namespace {

// Runs check on the modal editor as soon as it is shown.
void WhenEditorOpens(const std::function<void(QDialog *)> &check) {
  // EditRowEntries blocks in its own event loop, so the check is queued beforehand and runs inside
  // that loop. The lambda holds a copy of check, as the caller's temporary is gone by then. A
  // check has to close the form, or the call does not return.
  QTimer::singleShot(0, [check] {
    auto *form = qobject_cast<QDialog *>(QApplication::activeModalWidget());
    ASSERT_NE(form, nullptr);
    check(form);
  });
}

struct RLEditorFixture : ::testing::Test {
  TReportListView v;
  void SetUp() override {
    // Row 7 is the edited one. Its Count cell is left empty to bring out the default, and Note has
    // no edit format.
    v.SetNrOfColumns(5);
    v.SetNrOfRows(8);
    v.SetColName(1, "Name");
    v.SetColumnFormat(1, "[s][400]");
    v.SetColName(2, "Id");
    v.SetColumnFormat(2, "[#s]");
    v.SetColName(3, "Count");
    v.SetColumnFormat(3, "[i][80]rix3");
    v.SetColName(4, "Choice");
    v.SetColumnFormat(4, "[l]yes|no|maybe");
    v.SetColName(5, "Note");
    v.SetElem(1, 7, "old");
    v.SetElem(2, 7, "key");
    v.SetElem(4, 7, "no");
  }
};

TEST_F(RLEditorFixture, FieldsFollowFormatsAndEnterWritesBack) {
  WhenEditorOpens([](QDialog *form) {
    EXPECT_EQ(form->windowTitle(), "Editing Row 7");
    auto *name = form->findChild<QLineEdit *>("runtime_rlre_Edit1");
    auto *id = form->findChild<QLineEdit *>("runtime_rlre_Edit2");
    auto *count = form->findChild<QLineEdit *>("runtime_rlre_NumIO3");
    auto *choice = form->findChild<QComboBox *>("runtime_rlre_CBox4");
    ASSERT_TRUE(name && id && count && choice);
    // The second bracket of a format sets the width of the field.
    EXPECT_EQ(name->width(), 400);
    EXPECT_EQ(count->width(), 80);
    EXPECT_FALSE(id->isEnabled()) << "read-only field";
    EXPECT_EQ(count->text(), "007") << "default from the row number";
    auto *numeric = qobject_cast<TNumIO *>(count);
    ASSERT_NE(numeric, nullptr);
    EXPECT_EQ(numeric->InputFormat(), itInt);
    // End puts the cursor behind the text, so an accepted key would be added there. Letters and
    // the point are refused in an integer field.
    QTest::keyClick(count, Qt::Key_End);
    QTest::keyClicks(count, "x.");
    EXPECT_EQ(count->text(), "007") << "no integer";
    EXPECT_EQ(choice->currentText(), "no");
    EXPECT_EQ(choice->count(), 3);
    EXPECT_NE(form->findChild<QLabel *>("runtime_rlre_Label1"), nullptr);
    name->setText("new");
    choice->setCurrentIndex(2);
    // Enter in a field confirms the whole form, as the OK button would.
    QTest::keyClick(count, Qt::Key_Return);
  });
  EXPECT_EQ(v.EditRowEntries(7, 10, 10), mrOk);
  EXPECT_EQ(v.Elem(1, 7), "new");
  EXPECT_EQ(v.Elem(2, 7), "key");
  // The default was never typed, yet it is written to the cell along with the other fields.
  EXPECT_EQ(v.Elem(3, 7), "007");
  EXPECT_EQ(v.Elem(4, 7), "maybe");
}

TEST_F(RLEditorFixture, CancelChangesNothing) {
  WhenEditorOpens([](QDialog *form) {
    // The field is changed before cancelling, so the old cell text proves that nothing was written
    // back.
    form->findChild<QLineEdit *>("runtime_rlre_Edit1")->setText("changed");
    auto *cancel = form->findChild<QPushButton *>("runtime_rlre_Cancel");
    ASSERT_NE(cancel, nullptr);
    EXPECT_EQ(cancel->text(), "Abbrechen");
    cancel->click();
  });
  EXPECT_EQ(v.EditRowEntries(7, 0, 0, "Zeile", "OK", "Abbrechen"), mrCancel);
  EXPECT_EQ(v.Elem(1, 7), "old");
}

TEST_F(RLEditorFixture, RequestedFormatAndContainerForm) {
  // The handler supplies a format for the one column that has none. [c:4] gives an editable box
  // that shows 4 items at once.
  v.OnRequestEditFormat = [](QObject *, int col, int, QString &format) {
    if (col == 5) format = "[c:4][120]a|b";
  };
  QDialog container;
  container.setWindowTitle("mine");
  WhenEditorOpens([](QDialog *form) {
    // The call passes no title, and that clears the caller's own title "mine".
    EXPECT_EQ(form->windowTitle(), "");
    auto *note = form->findChild<QComboBox *>("runtime_rlre_CBox5");
    ASSERT_NE(note, nullptr);
    EXPECT_TRUE(note->isEditable());
    EXPECT_EQ(note->maxVisibleItems(), 4);
    EXPECT_EQ(form->findChild<QPushButton *>(), nullptr) << "no buttons on a given form";
    note->setCurrentText("typed");
    // A given form gets no buttons, so the check has to accept it itself.
    form->accept();
  });
  EXPECT_EQ(v.EditRowEntries(7, &container, 5, 5), mrOk);
  EXPECT_EQ(v.Elem(5, 7), "typed");
  // The form belongs to the caller and lives on, so the editor must take its fields out again.
  EXPECT_EQ(container.findChildren<QWidget *>().size(), 0) << "the fields are removed";
}

}  // namespace
