// The worked examples of the help pages, checked by the test programs of the calculations: a row
// names a page, the example's text with a {} for each number, and the calculation that prints
// those numbers; the test expects the page to hold the text with the printed numbers. It defines
// the test HelpExamples, so one file of a test program includes it and instantiates its rows.
#pragma once

#include "tests/common/testpaths.h"

#include <QFile>
#include <QRegularExpression>
#include <QStringList>

#include <gtest/gtest.h>

#include <functional>
#include <ostream>
#include <string>

struct TExampleRow {
  std::string name;
  const char *Page;
  QString Phrase;
  std::function<QStringList()> Printed;
};

inline void PrintTo(const TExampleRow &Row, std::ostream *Out) {
  *Out << Row.Page << ".md";
}

// The page as a reader reads it: lines joined, emphasis marks gone (an escaped star stays).
inline QString HelpPageText(const char *Page) {
  QFile f(VareloSourceDir() + QStringLiteral("/docs/help/") + QLatin1String(Page) +
          QStringLiteral(".md"));
  if (!f.open(QIODevice::ReadOnly)) return {};
  static const QRegularExpression emphasis(QStringLiteral("(?<!\\\\)\\*"));
  return QString::fromUtf8(f.readAll()).remove(emphasis).simplified();
}

inline void ExpectExampleOnPage(const TExampleRow &Row) {
  const QStringList printed = Row.Printed();
  QString phrase = Row.Phrase;
  ASSERT_EQ(phrase.count(QStringLiteral("{}")), printed.size())
      << printed.join(QStringLiteral(" | ")).toStdString();
  for (const QString &number : printed)
    phrase.replace(phrase.indexOf(QStringLiteral("{}")), 2, number);
  EXPECT_TRUE(HelpPageText(Row.Page).contains(phrase))
      << Row.Page << ".md should say\n  " << phrase.toStdString();
}

// The first capture of Pattern in Text; "?" when it does not match.
inline QString Captured(const QString &Text, const QString &Pattern) {
  const auto m = QRegularExpression(Pattern, QRegularExpression::MultilineOption).match(Text);
  return m.hasMatch() ? m.captured(1) : QStringLiteral("?");
}

class HelpExamples : public testing::TestWithParam<TExampleRow> {};

TEST_P(HelpExamples, GiveTheNumbersTheCalculationPrints) {
  ExpectExampleOnPage(GetParam());
}
