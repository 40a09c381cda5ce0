#include "foundation/readfailure.h"

#include <gtest/gtest.h>

TEST(ReadFailure, TextNamesOnlyThePartsTheRecordHas) {
  struct Case {
    TReadFailure failure;
    QString file;
    QString expected;
  };
  const Case cases[] = {
      {TextReadFailure(17, 0, "a row has 12 values, the header says 13"), "/data/wine.asc",
       "wine.asc, line 17: a row has 12 values, the header says 13"},
      {TextReadFailure(3, 5, "\"x1\" is not a number"), "a.csv", "a.csv, line 3, field 5: \"x1\" is not a number"},
      {BinaryReadFailure(40, "the header announces 2^40 cells"), "m.bin",
       "m.bin, byte 40: the header announces 2^40 cells"},
      {TextReadFailure(0, 0, "the file ends inside the names"), "", "the file ends inside the names"},
      {TReadFailure(), "a.asc", ""},
  };
  for (const Case &c : cases) EXPECT_EQ(ReadFailureText(c.file, c.failure), c.expected) << c.expected.toStdString();
}

TEST(ReadFailure, ClearForgetsEverything) {
  TReadFailure f = BinaryReadFailure(0, "x");
  EXPECT_TRUE(f.IsSet());
  f.Clear();
  EXPECT_FALSE(f.IsSet());
}
