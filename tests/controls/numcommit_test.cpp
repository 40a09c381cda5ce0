// A number typed and not yet taken when a button that takes no focus is clicked: the button's
// action sees the number taken, limited to the range. The note of a limited number is shown
// whichever way the field is left, covers no other control and lets clicks through; Escape gives
// the value taken before back, and only the next Escape is the window's.
#include "controls/numcommit.h"

#include "controls/numio.h"
#include "controls/numio2.h"
#include "controls/numrange.h"
#include "controls/numspin.h"

#include <QApplication>
#include <QDialog>
#include <QLabel>
#include <QPlainTextEdit>
#include <QShortcut>
#include <QTest>
#include <QToolButton>

#include <functional>

#include <gtest/gtest.h>

namespace {

// A field of the range 1..500 holding 75, and how to read its value.
struct TFieldKind {
  const char *name;
  std::function<QWidget *(QWidget *)> Make;
  std::function<double(QWidget *)> Value;
  std::function<bool(QWidget *)> Warning;
};

const TFieldKind FieldKinds[] = {
    {"Drawn",
     [](QWidget *parent) {
       auto *f = new TNumIO2(parent);
       f->SetInputFormat(itInt);
       f->SetRangeLow(1);
       f->SetRangeHigh(500);
       f->SetValue(75);
       return static_cast<QWidget *>(f);
     },
     [](QWidget *w) { return static_cast<TNumIO2 *>(w)->Value(); },
     [](QWidget *w) { return static_cast<TNumIO2 *>(w)->Warning(); }},
    {"Edit",
     [](QWidget *parent) -> QWidget * { return NewNumField(parent, "N", itInt, 1, 500, 75); },
     [](QWidget *w) { return static_cast<TNumIO *>(w)->Value(); },
     [](QWidget *w) { return static_cast<TNumIO *>(w)->Warning(); }},
    {"Spin",
     [](QWidget *parent) {
       auto *f = new TSpinField(parent);
       f->setRange(1, 500);
       f->setValue(75);
       return static_cast<QWidget *>(f);
     },
     [](QWidget *w) { return double(static_cast<QSpinBox *>(w)->value()); },
     [](QWidget *w) { return static_cast<TSpinField *>(w)->Warning(); }},
};

constexpr int Pace = 20;

QRect GlobalRect(const QWidget *W) {
  return QRect(W->mapToGlobal(QPoint(0, 0)), W->size());
}

enum TLeave { lvReturn, lvTab, lvClick };

TEST(NumberFieldCommit, TheLimitIsNamedWhicheverWayTheFieldIsLeft) {
  for (const TFieldKind &kind : FieldKinds) {
    for (const TLeave leave : {lvReturn, lvTab, lvClick}) {
      SCOPED_TRACE(std::string(kind.name) + " left by " + std::to_string(int(leave)));
      QWidget top;
      QWidget *field = kind.Make(&top);
      // The next field right below, as in the windows' parameter columns, and a text pane (a
      // control made of a frame and its viewport) right beside it.
      QWidget *below = kind.Make(&top);
      below->move(0, field->sizeHint().height() + 1);
      auto *beside = new QPlainTextEdit(&top);
      beside->setGeometry(field->sizeHint().width() + 2, 0, 120, 60);
      top.show();
      QApplication::setActiveWindow(&top);
      field->setFocus();
      QTest::keyClick(field, Qt::Key_A, Qt::ControlModifier, Pace);
      QTest::keyClicks(field, "3000", {}, Pace);
      EXPECT_TRUE(kind.Warning(field));
      if (leave == lvReturn) QTest::keyClick(field, Qt::Key_Return, {}, Pace);
      if (leave == lvTab) QTest::keyClick(field, Qt::Key_Tab, {}, Pace);
      if (leave == lvClick) QTest::mouseClick(below, Qt::LeftButton, {}, QPoint(20, 8), Pace);
      EXPECT_EQ(kind.Value(field), 500);
      EXPECT_FALSE(kind.Warning(field));
      const QLabel *note = NumberNote();
      ASSERT_NE(note, nullptr);
      EXPECT_EQ(NumberNoteField(), field);
      EXPECT_EQ(note->text(), NumberRangeText(1, 500, 0));
      EXPECT_FALSE(GlobalRect(note).intersects(GlobalRect(below)));
      EXPECT_FALSE(GlobalRect(note).intersects(GlobalRect(beside)));
      EXPECT_TRUE(note->windowFlags() & Qt::WindowTransparentForInput);
      // A click on the field below reaches it, and what is typed next goes there.
      QTest::mouseClick(below, Qt::LeftButton, {}, QPoint(20, 8), Pace);
      EXPECT_TRUE(below->hasFocus() || below->isAncestorOf(QApplication::focusWidget()));
      HideNumberNote();
    }
  }
}

TEST(NumberFieldCommit, EscapeGivesTheValueBackThenTheWindowCloses) {
  for (const TFieldKind &kind : FieldKinds) {
    SCOPED_TRACE(kind.name);
    // A window closed by its Escape shortcut, and a dialog.
    QWidget form;
    QWidget *field = kind.Make(&form);
    int closes = 0;
    auto *escape = new QShortcut(QKeySequence(Qt::Key_Escape), &form);
    escape->setContext(Qt::WidgetWithChildrenShortcut);
    QObject::connect(escape, &QShortcut::activated, [&] { ++closes; });
    form.show();
    QApplication::setActiveWindow(&form);
    field->setFocus();
    QTest::keyClick(field, Qt::Key_A, Qt::ControlModifier, Pace);
    QTest::keyClicks(field, "12", {}, Pace);
    QTest::keyClick(field, Qt::Key_Escape, {}, Pace);
    EXPECT_EQ(closes, 0);
    EXPECT_EQ(kind.Value(field), 75);
    QTest::keyClick(field, Qt::Key_Escape, {}, Pace);
    EXPECT_EQ(closes, 1);

    QDialog dialog;
    QWidget *inDialog = kind.Make(&dialog);
    dialog.show();
    QApplication::setActiveWindow(&dialog);
    inDialog->setFocus();
    QTest::keyClick(inDialog, Qt::Key_A, Qt::ControlModifier, Pace);
    QTest::keyClicks(inDialog, "1.", {}, Pace);  // refusing after the point
    QTest::keyClick(inDialog, Qt::Key_Escape, {}, Pace);
    EXPECT_TRUE(dialog.isVisible());
    EXPECT_EQ(kind.Value(inDialog), 75);
    EXPECT_FALSE(kind.Warning(inDialog));
    QTest::keyClick(inDialog, Qt::Key_Escape, {}, Pace);
    EXPECT_FALSE(dialog.isVisible());
  }
}

TEST(NumberFieldCommit, AButtonPressTakesTheTypedNumberFirst) {
  for (const TFieldKind &kind : FieldKinds) {
    SCOPED_TRACE(kind.name);
    QWidget top;
    QWidget *field = kind.Make(&top);
    auto *button = new QToolButton(&top);
    button->move(0, 60);
    double seen = 0;
    QObject::connect(button, &QToolButton::clicked, [&] { seen = kind.Value(field); });
    top.show();
    QApplication::setActiveWindow(&top);
    field->setFocus();
    QTest::keyClick(field, Qt::Key_A, Qt::ControlModifier, 20);
    QTest::keyClicks(field, "3000", {}, 20);
    QTest::mouseClick(button, Qt::LeftButton, {}, button->rect().center(), 20);
    EXPECT_EQ(QApplication::focusWidget(), field);  // the tool button took no focus
    EXPECT_EQ(seen, 500);
  }
}

}  // namespace
