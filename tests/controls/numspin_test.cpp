// The spin fields typed into as a person types: a number held until Enter, limited to the range
// then, and the window told only then.
#include "controls/numspin.h"

#include <QApplication>
#include <QLineEdit>
#include <QTest>

#include <gtest/gtest.h>

namespace {

// Keys typed over the whole text of a field holding 5 in the range 1..10.
struct TSpinTyping {
  const char *name;
  bool real;
  const char *keys;
  const char *held;  // the text before Enter
  double taken;      // the value after Enter
};

class SpinFields : public testing::TestWithParam<TSpinTyping> {};

TEST_P(SpinFields, HoldTheTypedNumberAndTakeItAtEnter) {
  const TSpinTyping &c = GetParam();
  QWidget top;
  QAbstractSpinBox *box = nullptr;
  int changes = 0;
  if (c.real) {
    auto *r = new TRealSpinField(&top);
    r->setRange(1, 10);
    r->setValue(5);
    QObject::connect(r, &QDoubleSpinBox::valueChanged, [&] { ++changes; });
    box = r;
  } else {
    auto *i = new TSpinField(&top);
    i->setRange(1, 10);
    i->setValue(5);
    QObject::connect(i, &QSpinBox::valueChanged, [&] { ++changes; });
    box = i;
  }
  top.show();
  QApplication::setActiveWindow(&top);
  box->setFocus();
  auto *edit = box->findChild<QLineEdit *>();
  ASSERT_NE(edit, nullptr);
  QTest::mouseDClick(edit, Qt::LeftButton, {}, edit->rect().center(), 20);
  EXPECT_EQ(edit->selectedText(), edit->text());
  QTest::keyClicks(box, QString::fromLatin1(c.keys), {}, 20);
  EXPECT_EQ(edit->text(), QString::fromLatin1(c.held));
  EXPECT_EQ(changes, 0);
  QTest::keyClick(box, Qt::Key_Return, {}, 20);
  const double value =
      c.real ? static_cast<QDoubleSpinBox *>(box)->value() : static_cast<QSpinBox *>(box)->value();
  EXPECT_DOUBLE_EQ(value, c.taken);
  EXPECT_EQ(changes, value == 5 ? 0 : 1);
}

INSTANTIATE_TEST_SUITE_P(
    Keys, SpinFields,
    testing::Values(TSpinTyping{"TwoDigitsAboveTheRange", false, "11", "11", 10},
                    TSpinTyping{"NegativeBelowTheRange", false, "-2", "-2", 1},
                    TSpinTyping{"LettersRefusedAndWhatFollows", false, "7x8", "7", 5},
                    TSpinTyping{"IntegerRefusesPoint", false, "2.5", "2", 5},
                    TSpinTyping{"RealTakesComma", true, "2,5", "2,5", 2.5},
                    TSpinTyping{"SignAloneKeepsTheValue", false, "-", "-", 5},
                    TSpinTyping{"RealWithMoreDecimals", true, "3.555", "3.555", 3.56},
                    TSpinTyping{"RealAboveTheRange", true, "25.5", "25.5", 10}),
    [](const auto &info) { return std::string(info.param.name); });

}  // namespace
