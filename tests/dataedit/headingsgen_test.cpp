// The headings generator's names: serial numbers, the three actions, and dates checked against
// the Python calendar (data/gen_headingdates.py).
#include "dataedit/headingsgen.h"

#include "foundation/platformtext.h"
#include "tests/common/testpaths.h"

#include <QDateTime>
#include <QFile>

#include <gtest/gtest.h>

namespace {

// Checks how a heading is put together from left text, centre and right text, and how the action
// then replaces the old name or joins the two. The centre is a serial number, a date or nothing,
// computed from the index of the heading, which counts from 0. Dates are compared with the lines
// of a reference file.
TEST(HeadingsGenerator, SerialNumbersReplaceTheNames) {
  THeadingGenerator g;
  g.Left = "S";
  EXPECT_EQ(g.Generate({"a", "b", "c"}), QStringList({"S001", "S002", "S003"}));
}

TEST(HeadingsGenerator, InsertAndAppendWithAnEmptyCentre) {
  THeadingGenerator g;
  g.Center = ckEmpty;
  g.Left = "x";
  g.Right = "_";
  g.Action = haInsert;
  EXPECT_EQ(g.NewName("abc", 0), "x_abc");
  g.Action = haAppend;
  EXPECT_EQ(g.NewName("abc", 5), "abcx_");
}

TEST(HeadingsGenerator, SerialNumbersKeepTheirLowestDigits) {
  THeadingGenerator g;
  g.FirstNumber = 998;
  EXPECT_EQ(g.Generate({"", "", "", ""}), QStringList({"998", "999", "000", "001"}));
  EXPECT_EQ(SerialNumberText(1234, 3), "234");
  EXPECT_EQ(SerialNumberText(7, 3), "007");
  // The sign comes on top of the requested digits.
  EXPECT_EQ(SerialNumberText(-42, 4), "-0042");
  EXPECT_EQ(SerialNumberText(INT64_MIN, 16),
            "-3372036854775808");  // no overflow at the lowest value
  EXPECT_EQ(SerialNumberText(12345678901234567LL, 16), "2345678901234567");
}

TEST(HeadingsGenerator, SerialsCountInSixtyFourBits) {
  THeadingGenerator g;
  g.FirstNumber = 4'000'000'000LL;
  g.NumberInterval = 1'000'000'000LL;
  g.Digits = 12;
  // 4000000000 + 3 * 1000000000 exceeds 32 bits.
  EXPECT_EQ(g.CenterText(3), "007000000000");
}

// The position in the list is cast to the enum, so the list must follow the order of TDateUnit.
TDateUnit UnitNamed(const QString &name) {
  const QStringList units = {"seconds", "minutes", "hours", "days", "weeks", "months", "years"};
  return static_cast<TDateUnit>(units.indexOf(name));
}

TEST(HeadingsGenerator, DatesMatchThePythonCalendar) {
  QFile file((VareloTestData() + QStringLiteral("/headingdates.txt")));
  ASSERT_TRUE(file.open(QIODevice::ReadOnly | QIODevice::Text));
  int checked = 0;
  while (!file.atEnd()) {
    const QStringList f = QString::fromUtf8(file.readLine()).trimmed().split(u'|');
    // The fields are a label, start, unit, interval, format, index and the expected text.
    ASSERT_EQ(f.size(), 7);
    THeadingGenerator g;
    g.Center = ckDateTime;
    g.Start = QDateTimeToDateTime(QDateTime(QDate::fromString(f[1].left(10), Qt::ISODate),
                                            QTime::fromString(f[1].mid(11), "HH:mm:ss"), Qt::UTC));
    g.Unit = UnitNamed(f[2]);
    g.DateInterval = f[3].toLongLong();
    g.Format = f[4];
    EXPECT_EQ(g.CenterText(f[5].toLongLong()), f[6])
        << f[0].toStdString() << " #" << f[5].toStdString();
    ++checked;
  }
  // Keeps an empty or truncated reference file from passing.
  EXPECT_GT(checked, 50);
}

}  // namespace
