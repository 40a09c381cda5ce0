// File-type lists in the dialogs' form: every mask keeps its asterisk and stays with its name.
#include "foundation/filefilters.h"

#include <gtest/gtest.h>

namespace {

TEST(DialogNameFilters, PairsOfNameAndMask) {
  const struct {
    const char *given;
    QStringList shown;
  } rows[] = {
      {"Text Files|*.txt|All Files|*.*", {"Text Files (*.txt)", "All Files (*.*)"}},
      {"Tables|*.txt;*.csv", {"Tables (*.txt *.csv)"}},
      {"Text Files|*.txt|Dangling", {"Text Files (*.txt)"}},
      {"", {}},
  };
  for (const auto &row : rows)
    EXPECT_EQ(DialogNameFilters(QString::fromLatin1(row.given)), row.shown) << row.given;
  EXPECT_EQ(DialogFilterText(QStringLiteral("Text Files|*.txt|All Files|*.*")),
            QStringLiteral("Text Files (*.txt);;All Files (*.*)"));
}

}  // namespace
