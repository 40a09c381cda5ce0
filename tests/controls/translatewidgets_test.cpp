/*
 * Runs real Qt widgets through the translator and checks which of their texts change. Each test
 * starts with a newly loaded table of six records and an empty dialog, and hangs its widgets under
 * that dialog, which then owns and deletes them. A walk with TranslateComponent, or single calls
 * of TranslateObject in the last test, rewrites the texts in place, and the test reads them back
 * from the widgets. A text takes part only if it starts with the prefix, BF_ unless a test sets
 * another.
 */
#include "controls/translator.h"

#include "controls/numio2.h"
#include "controls/reportlistview.h"

#include <QAction>
#include <QBuffer>
#include <QComboBox>
#include <QDialog>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QTabWidget>
#include <QTreeWidget>

#include <gtest/gtest.h>

namespace {

class TranslateWidgets : public testing::Test {
 protected:
  void SetUp() override {
    QBuffer buffer;
    // A record is [key]=translation closed by |$$. The literal is split after \xd6 because a hex
    // escape takes in every hex digit that follows, and the two f of "ffnen" would join it.
    buffer.setData(
        "[OK]=Jawohl|$$\r\n[Cancel]=Abbruch|$$\r\n[Yes]=Ja|$$\r\n[Open]=\xd6"
        "ffnen|$$"
        "\r\n[Window]=Fenster|$$\r\n[Tip]=Hinweis|$$");
    buffer.open(QIODevice::ReadOnly);
    ASSERT_TRUE(tr.LoadFromStream(buffer));
  }
  ROdezovedi2000 tr{"Varelo"};
  QDialog window;
};

TEST_F(TranslateWidgets, PrefixedTextPropertiesOnly) {
  window.setWindowTitle("BF_Window");
  auto *ok = new QPushButton("BF_OK", &window);
  ok->setObjectName("BF_OK");
  ok->setToolTip("BF_Tip");
  auto *plain = new QLabel("OK", &window);
  // No record has this key, so the text loses its prefix and shows "Not in the file". The label
  // above it does have a record, but stays as it is for want of the prefix.
  auto *unknown = new QLabel("BF_Not in the file", &window);
  auto *table = new TReportListView(&window);
  table->SetCommonHeader("BF_Open");
  auto *number = new TNumIO2(&window);
  number->SetLeftText("BF_Open");
  number->SetRightText("BF_Yes");
  tr.TranslateComponent(&window);
  EXPECT_EQ(number->LeftText(), QString::fromLatin1("\xd6"
                                                    "ffnen"));
  EXPECT_EQ(number->RightText(), "Ja");
  EXPECT_EQ(table->CommonHeader(), QString::fromLatin1("\xd6"
                                                       "ffnen"));
  EXPECT_EQ(window.windowTitle(), "Fenster");
  EXPECT_EQ(ok->text(), "Jawohl");
  EXPECT_EQ(ok->toolTip(), "Hinweis");
  EXPECT_EQ(ok->objectName(), "BF_OK");
  EXPECT_EQ(plain->text(), "OK");
  EXPECT_EQ(unknown->text(), "Not in the file");
}

// The prefix is tested line by line: "Cancel" stays although the table knows it, while "BF_Cancel"
// beside it becomes "Abbruch".
TEST_F(TranslateWidgets, ListLinesWithThePrefixOnly) {
  auto *list = new QListWidget(&window);
  list->addItems({"BF_Yes", "Cancel", "BF_Cancel"});
  auto *combo = new QComboBox(&window);
  combo->addItems({"BF_OK", "OK"});
  tr.TranslateComponent(&window);
  EXPECT_EQ(list->item(0)->text(), "Ja");
  EXPECT_EQ(list->item(1)->text(), "Cancel");
  EXPECT_EQ(list->item(2)->text(), "Abbruch");
  EXPECT_EQ(combo->itemText(0), "Jawohl");
  EXPECT_EQ(combo->itemText(1), "OK");
}

TEST_F(TranslateWidgets, MenusTabsAndTreesDeepInTheTree) {
  auto *menu = new QMenu("BF_Window", &window);
  QAction *open = menu->addAction("BF_Open");
  QMenu *sub = menu->addMenu("BF_Yes");
  QAction *deep = sub->addAction("BF_Cancel");
  auto *tabs = new QTabWidget(&window);
  tabs->addTab(new QWidget, "BF_OK");
  tabs->setTabToolTip(0, "BF_Tip");
  auto *tree = new QTreeWidget(&window);
  tree->setHeaderLabels({"BF_Window", "plain"});
  auto *item = new QTreeWidgetItem(tree, QStringList({"BF_Yes"}));
  auto *child = new QTreeWidgetItem(item, QStringList({"x", "BF_Cancel"}));
  tr.TranslateComponent(&window);
  EXPECT_EQ(menu->title(), "Fenster");
  EXPECT_EQ(open->text(), "\u00d6ffnen");
  EXPECT_EQ(sub->title(), "Ja");
  EXPECT_EQ(deep->text(), "Abbruch");
  EXPECT_EQ(tabs->tabText(0), "Jawohl");
  EXPECT_EQ(tabs->tabToolTip(0), "Hinweis");
  EXPECT_EQ(tree->headerItem()->text(0), "Fenster");
  EXPECT_EQ(tree->headerItem()->text(1), "plain");
  EXPECT_EQ(item->text(0), "Ja");
  EXPECT_EQ(child->text(1), "Abbruch");
}

TEST_F(TranslateWidgets, OwnershipDecidesWhatIsReached) {
  QWidget other;
  auto *foreign = new QLabel("BF_OK", &other);
  QAction action("BF_OK");
  // addAction does not make the window the parent of the action, so the walk over owned objects
  // passes it by.
  window.addAction(&action);  // shown by the window, owned by the test
  tr.TranslateComponent(&window);
  EXPECT_EQ(foreign->text(), "BF_OK");
  EXPECT_EQ(action.text(), "BF_OK");
}

TEST_F(TranslateWidgets, OnTranslateObjectSkipsOneObjectNotWhatItOwns) {
  auto *skipped = new QWidget(&window);
  skipped->setToolTip("BF_Tip");
  auto *inside = new QLabel("BF_OK", skipped);
  // The flag arrives true, and clearing it leaves out this object's own texts only; the label
  // inside is still reached.
  tr.OnTranslateObject = [&](ROdezovedi2000 *, QObject *obj, bool &translateIt) {
    EXPECT_TRUE(translateIt);
    translateIt = obj != skipped;
  };
  tr.TranslateComponent(&window);
  EXPECT_EQ(skipped->toolTip(), "BF_Tip");
  EXPECT_EQ(inside->text(), "Jawohl");
}

TEST_F(TranslateWidgets, OtherPrefix) {
  // With XX_ set, BF_OK is ordinary text and stays whole.
  tr.SetTranslationPrefix("XX_");
  auto *a = new QLabel("XX_OK", &window);
  auto *b = new QLabel("BF_OK", &window);
  tr.TranslateObject(a);
  tr.TranslateObject(b);
  EXPECT_EQ(a->text(), "Jawohl");
  EXPECT_EQ(b->text(), "BF_OK");
}

}  // namespace
