// A number typed and not yet taken when a button that takes no focus is clicked: the button's
// action sees the number taken, limited to the range.
#include "controls/numcommit.h"

#include "controls/numio.h"
#include "controls/numio2.h"
#include "controls/numspin.h"

#include <QApplication>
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
     [](QWidget *w) { return static_cast<TNumIO2 *>(w)->Value(); }},
    {"Edit",
     [](QWidget *parent) -> QWidget * { return NewNumField(parent, "N", itInt, 1, 500, 75); },
     [](QWidget *w) { return static_cast<TNumIO *>(w)->Value(); }},
    {"Spin",
     [](QWidget *parent) {
       auto *f = new TSpinField(parent);
       f->setRange(1, 500);
       f->setValue(75);
       return static_cast<QWidget *>(f);
     },
     [](QWidget *w) { return double(static_cast<QSpinBox *>(w)->value()); }},
};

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
