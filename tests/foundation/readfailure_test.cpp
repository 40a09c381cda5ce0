/*
 * Checks the record that says where and why reading a file failed. Readers make it from a line and
 * field, from a byte offset, or by looking up an offset in the text, a device or a file;
 * ReadFailureText then joins it with the file's name. Lines and fields count from 1, and 0 means
 * the part is not known.
 */
#include "foundation/readfailure.h"

#include <QBuffer>

#include <gtest/gtest.h>

TEST(ReadFailure, TextNamesOnlyThePartsTheRecordHas) {
  struct Case {
    TReadFailure failure;
    QString file;
    QString expected;
  };
  // The folder is dropped from the file name, field 0 is left out, and a record never filled gives
  // an empty text.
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
  // Offset 0 is a real place, so it must not make the record look empty.
  TReadFailure f = BinaryReadFailure(0, "x");
  EXPECT_TRUE(f.IsSet());
  f.Clear();
  EXPECT_FALSE(f.IsSet());
}

TEST(ReadFailure, PlaceOfTheWordAtAnOffset) {
  struct Case {
    QByteArray text;
    int64_t offset;
    int line, field;
  };
  const Case cases[] = {
      {"a b c\r\nd e f\r\n", 9, 2, 2},       // on "e"
      {"a b c\r\nd e f\r\n", 4, 1, 3},       // on "c"
      {"a b c\r\n   \r\n  f\r\n", 6, 3, 1},  // blanks and line ends before the word
      {"1 \"two words\" 3 x\n", 16, 1, 4},   // a quoted text is one word
      {"a b\r\n", 5, 1, 0},                  // at the end: the last line, no field
      {"a b", 99, 1, 0},                     // beyond the end
      {"", 0, 1, 0},
  };
  for (const Case &c : cases) {
    const TReadFailure f = TextReadFailureAt(QByteArrayView(c.text), c.offset, "r");
    EXPECT_EQ(f.Line, c.line) << c.text.toStdString() << " @" << c.offset;
    EXPECT_EQ(f.Field, c.field) << c.text.toStdString() << " @" << c.offset;
    const QString text = QString::fromLatin1(c.text);
    EXPECT_EQ(TextReadFailureAt(QStringView(text), c.offset, "r").Line, c.line);
  }
  // With the last argument false, fields are not counted; "c" would otherwise be field 2.
  EXPECT_EQ(TextReadFailureAt(QByteArrayView("a\nb c"), 4, "r", false).Field, 0);
  EXPECT_EQ(CountWords("  \"a b\"  c\td "), 3);
}

TEST(ReadFailure, FilesAndDevicesAreReadAgain) {
  const QByteArray text = "x\ny z\n";
  QBuffer seekable;
  seekable.setData(text);
  seekable.open(QIODevice::ReadOnly);
  seekable.seek(3);
  const TReadFailure f = DeviceReadFailureAt(seekable, 4, "r");
  EXPECT_EQ(f.Line, 2);
  EXPECT_EQ(f.Field, 2);
  EXPECT_EQ(seekable.pos(), 3);  // the position is kept
  // A file that cannot be read again gives no line, so the byte offset remains as the place.
  const TReadFailure missing = FileReadFailureAt("/no/such/file", 12, "r");
  EXPECT_EQ(missing.Line, 0);
  EXPECT_EQ(missing.Offset, 12);
}

TEST(ReadFailure, FoundTextsAreQuotedAndCut) {
  EXPECT_EQ(QuotedFound("1,5"), "\"1,5\"");
  EXPECT_EQ(QuotedFound("a\tb"), "\"a b\"");
  // Of 50 characters 40 are kept, and the dots stand inside the quotes.
  EXPECT_EQ(QuotedFound(QString(50, u'x')), '"' + QString(40, u'x') + "...\"");
}
