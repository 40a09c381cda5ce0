// The text importer's logic: filter files (round trip, a truncated one, foreign lines), the run's
// skip and trigger rules, the emit rules, aborting with the debug log; and the simple import's
// listing and preview.
#include "dataedit/importfilter.h"
#include "dataedit/simpletextimport.h"
#include "dataedit/textextraction.h"

#include "datatable/datatable.h"
#include "statistics/errors.h"
#include "tests/common/testpaths.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// Checks the text import logic without windows, on files written into a temporary folder. One
// group writes and reads filter files; another feeds text and a filter to RunTextExtraction, which
// skips lines, looks for the trigger, runs the script on each data line and fills a preview table.
// TExtractionRows is also tested alone for the rules of emit. The last tests cover the simple
// import, where the list shown to the user is capped but the preview is built from the whole
// source.
class TextImport : public testing::Test {
 protected:
  // The file is closed when f goes out of scope, so the bytes are on disk before the caller uses
  // the path. EXPECT is used because ASSERT cannot stand in a function that returns a value.
  QString Write(const QString &name, const QByteArray &bytes) {
    const QString path = FDir.filePath(name);
    QFile f(path);
    EXPECT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
    return path;
  }
  // Each call replaces data.txt, so a test can run several texts one after the other.
  TExtractionResult Run(const QByteArray &text, const TImportFilter &f, TDataTable &preview) {
    TExtractionRun run;
    run.TextFile = Write("data.txt", text);
    run.Filter = f;
    return RunTextExtraction(run, preview);
  }
  QTemporaryDir FDir;
};

TEST_F(TextImport, FilterSurvivesAWriteAndARead) {
  TImportFilter f;
  f.SkipBefore = 3;
  f.SkipAfter = 1000000;
  // The character U+00BB and the two blanks inside the trigger must both come back unchanged.
  f.Trigger = QStringLiteral("Results\u00bbfinal  x");
  // The empty name in the middle must keep its place, or the names after it would move to other
  // columns.
  f.VarNames = {"mass", "", "Grüße"};
  f.Script = {"pos(1)", "copyuntil('\\t',x)", "emit(c1=x)", ""};
  const QString path = FDir.filePath("f.iflt");
  ASSERT_TRUE(WriteImportFilter(path, f));
  QFile raw(path);
  ASSERT_TRUE(raw.open(QIODevice::ReadOnly));
  const QByteArray bytes = raw.readAll();
  EXPECT_TRUE(bytes.startsWith("/skiplbeftrig 3\r\n/skiplafttrig 1000000\r\n/trigger Results\xbb"));
  // Names are stored with one byte per character, preceded by their count. The literal is split
  // before the e because a hex escape would otherwise take that letter as another digit.
  EXPECT_TRUE(
      bytes.contains("/varnames 3\r\nmass\r\n\r\nGr\xfc\xdf"
                     "e\r\n/extdatalines 4\r\n"));
  TImportFilter back;
  ASSERT_TRUE(ReadImportFilter(path, back));
  EXPECT_EQ(back.SkipBefore, 3);
  EXPECT_EQ(back.SkipAfter, 1000000);
  EXPECT_EQ(back.Trigger, f.Trigger);
  EXPECT_EQ(back.VarNames, f.VarNames);
  EXPECT_EQ(back.Script, f.Script);
}

TEST_F(TextImport, FilterReadingIsTolerantAndBoundedByTheFilesLines) {
  TImportFilter f;
  // Keywords match in any case, blanks around the trigger go, unknown lines are passed over and
  // the negative skip count becomes 0. The huge script count ends at the three lines that follow.
  ASSERT_TRUE(ReadImportFilter(
      Write("t.iflt",
            "foreign line\r\n/TRIGGER   spaced   \r\n/unknown 5\r\n/skiplbeftrig -7\n"
            "/extdatalines 99999999\r\nemit c1 1\r\n/varnames 3\r\none\r\n"),
      f));
  EXPECT_EQ(f.Trigger, "spaced");
  EXPECT_EQ(f.SkipBefore, 0);
  // The script takes the lines that follow, keywords included.
  EXPECT_EQ(f.Script, QStringList({"emit c1 1", "/varnames 3", "one"}));
  // Unlike the script, the names are filled up to their count: one line for a count of 3 gives two
  // empty names. A huge count is cut to MaxFilterVars.
  ASSERT_TRUE(ReadImportFilter(Write("v.iflt", "/varnames 3\r\nonly\r\n"), f));
  EXPECT_EQ(f.VarNames, QStringList({"only", "", ""}));
  ASSERT_TRUE(ReadImportFilter(Write("w.iflt", "/varnames 123456789\r\n"), f));
  EXPECT_EQ(f.VarNames.size(), MaxFilterVars);
  // A failed read must leave the caller's filter as it was.
  TImportFilter kept;
  kept.Trigger = "kept";
  EXPECT_FALSE(ReadImportFilter(FDir.filePath("missing.iflt"), kept));
  EXPECT_EQ(kept.Trigger, "kept");
}

TEST_F(TextImport, EmitRules) {
  TExtractionRows rows;
  // All values emitted below go to row 2, so rows 1 and 3 show what untouched rows look like.
  rows.SetRow(2);
  rows.Emit("RowName", QString("first"));
  rows.Emit("appendrowname", QString("+x"));
  rows.Emit("C2", QString("1,5"));
  rows.Emit("c3", QString("n.a."));
  // c0, c and c-2 name no usable column and are passed over without an exception, while an unknown
  // word such as value throws.
  rows.Emit("c0", QString("7"));
  rows.Emit("c", QString("7"));
  rows.Emit("c-2", QString("7"));
  rows.Emit("c5", 2.25);
  EXPECT_THROW(rows.Emit("appendrowname", 3.0), EQKTMath2Error);
  try {
    rows.Emit("value", QString("1"));
    ADD_FAILURE();
  } catch (const EQKTMath2Error &e) {
    EXPECT_EQ(e.Message(), "the identifier \"value\" is not allowed in the \"emit\" statement");
  }
  EXPECT_THROW(rows.Emit("c1048577", QString("1")), EQKTMath2Error);
  TDataTable t;
  // The table grows to five columns because c5 was emitted. An empty name and a column beyond the
  // list get default names, here C-2 and C-4.
  ASSERT_TRUE(rows.ToTable(3, 3, {"a", "", "c"}, t));
  ASSERT_EQ(t.NrOfColumns(), 5);
  ASSERT_EQ(t.NrOfRows(), 3);
  EXPECT_EQ(t.RowName(2), "first+x");
  EXPECT_EQ(t.RowName(1), "R-1");
  EXPECT_EQ(t.Elem(2, 2), 1.5);
  EXPECT_EQ(t.Elem(3, 2), NoNumberMarker);
  EXPECT_EQ(t.Elem(5, 2), 2.25);
  EXPECT_EQ(t.Elem(5, 1), 0);  // earlier rows keep the values of new cells
  EXPECT_EQ(t.ColName(1), "a");
  EXPECT_EQ(t.ColName(2), "C-2");
  EXPECT_EQ(t.ColName(4), "C-4");
}

TEST_F(TextImport, TriggerMatchesWholeLinesWithoutRegardToCase) {
  TImportFilter f;
  f.Trigger = "Results";
  f.VarNames = {"v"};
  f.Script = {"copyuntil('\\t',x)", "emit(c1=x)"};
  TDataTable t;
  // "Results:" has a colon too many and is no match, so extraction starts after "RESULTS" and the
  // 1 above it gives no row.
  TExtractionResult r = Run("head\nResults:\n1\tz\nRESULTS\n2.5\tz\nn.a.\tz\n3\tz\n", f, t);
  EXPECT_TRUE(r.Found);
  EXPECT_TRUE(r.Error.isEmpty()) << r.Error.toStdString();
  EXPECT_EQ(r.LineCnt, 3);  // every line after the trigger gives a row
  ASSERT_EQ(t.NrOfRows(), 3);
  EXPECT_EQ(t.Elem(1, 1), 2.5);
  EXPECT_EQ(t.Elem(1, 2), NoNumberMarker);
  EXPECT_EQ(t.Elem(1, 3), 3);
  EXPECT_EQ(t.ColName(1), "v");
  f.Trigger = "never";
  // A trigger that is not found is reported by Found alone; Error stays empty.
  r = Run("1\n2\n", f, t);
  EXPECT_FALSE(r.Found);
  EXPECT_TRUE(r.Error.isEmpty());
  EXPECT_EQ(t.NrOfRows(), 1);
}

TEST_F(TextImport, ATabInTheDataIsMatchedByTheShownCharacterInTheTriggerAndByBackslashT) {
  TImportFilter f;
  f.Trigger = "Name\u00bbValue";
  f.Script = {"copyuntil('\\T',n)", "emit(rowname=n)"};
  TDataTable t;
  const TExtractionResult r = Run("x\nNAME\tVALUE\nA1\t5\n", f, t);
  EXPECT_TRUE(r.Found);
  ASSERT_EQ(r.LineCnt, 1);
  EXPECT_EQ(t.RowName(1), "A1");
}

TEST_F(TextImport, SkipCountsAndAnEmptyTrigger) {
  TImportFilter f;
  f.SkipBefore = 2;
  f.SkipAfter = 1;
  f.Script = {"copyuntil('\\t',x)", "emit(c1=x)"};
  TDataTable t;
  // a and b are skipped before the trigger, c after it. The empty trigger uses up no line itself,
  // otherwise 4 would be lost as well.
  const TExtractionResult r = Run("a\r\nb\r\nc\r\n4\tq\r\n5\tq\r\n", f, t);
  EXPECT_TRUE(r.Found);
  ASSERT_EQ(r.LineCnt, 2);
  EXPECT_EQ(t.Elem(1, 1), 4);
  EXPECT_EQ(t.Elem(1, 2), 5);
}

TEST_F(TextImport, AnEmitErrorEndsTheRunWithItsMessage) {
  TImportFilter f;
  f.Script = {"emit(bad=1)"};
  TDataTable t;
  const TExtractionResult r = Run("1\n2\n", f, t);
  // The failing line is counted, and the second line is not run.
  EXPECT_EQ(r.LineCnt, 1);
  EXPECT_TRUE(r.Error.contains("\"bad\" is not allowed")) << r.Error.toStdString();
}

TEST_F(TextImport, AbortingADebugRunAppendsTheAbortLineAndKeepsThePartialRows) {
  TExtractionRun run;
  QByteArray text;
  for (int i = 1; i <= 50; ++i) text += QByteArray::number(i) + "\n";
  run.TextFile = Write("data.txt", text);
  run.Filter.Script = {"copy(3,x)", "emit(c1=x)"};
  run.DebugFolder = FDir.path();
  run.DebugFile = "import_debug.txt";
  run.AbortText = "file import aborted";
  // The callback returns false at 10, and the row of that line is still kept.
  run.Progress = [](int n) { return n < 10; };
  TDataTable t;
  const TExtractionResult r = RunTextExtraction(run, t);
  EXPECT_TRUE(r.Aborted);
  EXPECT_EQ(r.LineCnt, 10);
  EXPECT_EQ(t.NrOfRows(), 10);
  EXPECT_EQ(t.Elem(1, 10), 10);
  QFile log(FDir.filePath("import_debug.txt"));
  ASSERT_TRUE(log.open(QIODevice::ReadOnly));
  const QByteArray all = log.readAll();
  EXPECT_TRUE(all.startsWith("\r\n"));
  EXPECT_TRUE(all.contains("----- ")) << all.toStdString();
  EXPECT_TRUE(all.trimmed().endsWith(": file import aborted")) << all.toStdString();
}

TEST_F(TextImport, SimpleImportListsAThousandLinesAndImportsThemAll) {
  QByteArray text = "title line\r\na;b\r\n";
  for (int i = 1; i <= 2500; ++i)
    text += QByteArray::number(i) + ";" + QByteArray::number(i * 2) + "\r\n";
  const QString src = Write("big.txt", text);
  QStringList lines;
  bool abbreviated = false;
  ASSERT_TRUE(ListedLinesOfFile(src, lines, abbreviated));
  EXPECT_EQ(lines.size(), MaxListedLines);
  EXPECT_TRUE(abbreviated);
  TDataTable t;
  EXPECT_EQ(BuildSimplePreview(src, FDir.filePath("$$aux.txt"), {1}, 2, 1, t), 0);
  EXPECT_EQ(t.NrOfColumns(), 2);
  EXPECT_EQ(t.NrOfRows(), 2500);
  EXPECT_EQ(t.ColName(2), "b");
  EXPECT_EQ(t.Elem(2, 2500), 5000);
  EXPECT_EQ(
      BuildSimplePreview(FDir.filePath("missing.txt"), FDir.filePath("$$aux.txt"), {}, 2, 1, t),
      255);
}

// R's write.csv of a text with a line break: the preview keeps the record whole.
TEST_F(TextImport, PreviewKeepsQuotedLineBreaks) {
  const QString src = VareloSourceDir() + "/tests/datatable/data/r_linebreak.csv";
  TDataTable t;
  ASSERT_EQ(BuildSimplePreview(src, FDir.filePath("$$aux.txt"), {}, 3, 3, t), 0);
  // The quoted line break stays inside one cell; splitting there would give a further row.
  EXPECT_EQ(t.NrOfRows(), 4);
  EXPECT_EQ(t.ElemNominal(2, 2), "two\nlines");
  EXPECT_EQ(t.Elem(3, 3), 30);
}

TEST_F(TextImport, ClipboardTextWithLineFeedsOnlyIsOneListEntry) {
  // Line feeds alone do not split the list, but carriage returns do, with or without a line feed.
  // The import below still reads the same kind of text as a heading and one row.
  EXPECT_EQ(ListedPartsOfText("a\tb\n1\t2\n3\t4").size(), 1);
  EXPECT_EQ(ListedPartsOfText("a\tb\r\n1\t2\r\n3\t4"), QStringList({"a\tb", "1\t2", "3\t4"}));
  QString many;
  for (int i = 0; i < 1500; ++i) many += "x\r";
  EXPECT_EQ(ListedPartsOfText(many).size(), MaxListedLines);
  const QString aux = FDir.filePath("auxclipbd.txt");
  ASSERT_TRUE(WriteClipboardText(aux, "a\tb\n1\t2"));
  TDataTable t;
  EXPECT_EQ(BuildSimplePreview(aux, FDir.filePath("$$aux.txt"), {}, 5, 1, t), 0);
  EXPECT_EQ(t.NrOfRows(), 1);
  EXPECT_EQ(t.ColName(2), "b");
}

}  // namespace
