// TExtractor: scan position commands, copies, calculations, emission, errors and the log file.
#include "statistics/textextractor.h"

#include "statistics/errors.h"
#include "statistics/expreval.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

namespace {

// Three outcomes can be told apart: completed, an error text, or neither of them when exiton ended
// the program early.
struct TRun {
  bool completed = false;
  QString error;
};

// Runs the program over source; variables are read back through emit commands where needed.
TRun RunProgram(TExtractor &ex, const QString &source, const QString &program) {
  // Source and commands are both replaced, so a test can run one extractor several times.
  // Exceptions not derived from EQKTError pass through to the caller.
  ex.SetSourceString(source);
  ex.SetExtractionCommands(program);
  TRun run;
  try {
    run.completed = ex.Execute();
  } catch (const EQKTError &e) {
    run.error = e.Message();
  }
  return run;
}

// The value a program leaves in variable name, emitted under the same name.
QVariant ValueAfter(const QString &source, const QString &program, const QString &name) {
  // Each call starts with a new extractor, so no variable survives from an earlier one. For the
  // program assign(a=) and the name a it runs assign(a=);emit(a=a).
  TExtractor ex;
  ex.SetEmitToAssocArray(true);
  const TRun run =
      RunProgram(ex, source, program + QStringLiteral(";emit(") + name + u'=' + name + u')');
  // ASSERT_TRUE cannot be used here because it returns without a value. After an error the lookup
  // still runs, and the caller's comparison may fail too.
  EXPECT_TRUE(run.error.isEmpty()) << run.error.toStdString();
  return ex.Emission.Resolve(name);
}

struct TPosCase {
  const char *program;
  double pos;  // the scan position, read back through calc
};

// Lets googletest show the program text of a failing case.
void PrintTo(const TPosCase &c, std::ostream *os) {
  *os << c.program;
}

class ExtractorPosition : public testing::TestWithParam<TPosCase> {};

// The position is made visible by comparing the character copied from it.
TEST_P(ExtractorPosition, MovesTheScanPosition) {
  // Positions count from 1: A is at 2, the small a at 5, the 7 at 7, and 11 is just past the end.
  // Only b occurs twice, at 3 and 6, so a new case expecting either of these could not tell them
  // apart.
  const QString source = QStringLiteral("xAbyab7890");
  const int pos = int(GetParam().pos);
  // mid counts from 0, hence pos - 1. At 11 the wanted text is empty, and copy must still store an
  // empty c, since strcomp on a variable that was never stored gives false.
  const QString want = pos <= source.size() ? source.mid(pos - 1, 1) : QString();
  const QVariant same =
      ValueAfter(source,
                 QString::fromLatin1(GetParam().program) +
                     QStringLiteral(";copy(1,c);strcomp(e=c,'") + want + QStringLiteral("')"),
                 QStringLiteral("e"));
  EXPECT_EQ(same, QVariant(true)) << want.toStdString();
}

// Positions are held between 1 and length + 1, also for a number beyond 32 bits. Searches ignore
// case: from 1 the second 'ab' is at 5, after the Ab at 2. When there are fewer matches than asked
// for, as with find(3,'ab'), the position stays where it was.
INSTANTIATE_TEST_SUITE_P(
    Table, ExtractorPosition,
    testing::Values(TPosCase{"pos(0)", 1}, TPosCase{"pos(1000)", 11},
                    TPosCase{"pos(5);inc(-50)", 1}, TPosCase{"pos(3);inc(4)", 7},
                    TPosCase{"pos(1);find(2,'ab')", 5}, TPosCase{"pos(2);find(3,'ab')", 2},
                    TPosCase{"pos(10);findbw(1,'AB')", 5}, TPosCase{"pos(10);findbw(2,'ab')", 2},
                    TPosCase{"pos(99999999999)", 11}));

TEST(Extractor, CopiesFollowEachOther) {
  TExtractor ex;
  ex.SetEmitToAssocArray(true);
  // The first copy leaves the scan position at 4, where the second one starts.
  RunProgram(ex, QStringLiteral("abcdefgh"),
             QStringLiteral("copy(3,a);copy(3,b);emit(a=a);emit(b=b)"));
  EXPECT_EQ(ex.Emission.Resolve(QStringLiteral("a")), QVariant(QStringLiteral("abc")));
  EXPECT_EQ(ex.Emission.Resolve(QStringLiteral("b")), QVariant(QStringLiteral("def")));
}

TEST(Extractor, CopyUntilStopsBeforeTheDelimiter) {
  TExtractor ex;
  ex.SetEmitToAssocArray(true);
  // ' kg' matches " KG" whatever the case, and the scan goes on behind it, so rest starts at the
  // semicolon. 'x' does not occur, so the second copy takes everything up to the end. Line breaks
  // separate commands just as semicolons do.
  RunProgram(ex, QStringLiteral("12.5 KG; 3 m"),
             QStringLiteral("copyuntil(' kg',w)\ncopyuntil('x', rest)\nemit(w=w)\nemit(r=rest)"));
  EXPECT_EQ(ex.Emission.Resolve(QStringLiteral("w")), QVariant(QStringLiteral("12.5")));
  EXPECT_EQ(ex.Emission.Resolve(QStringLiteral("r")), QVariant(QStringLiteral("; 3 m")));
  // The assign gives x a value for the emit that ValueAfter appends; without it the emit would
  // name an undefined variable.
  EXPECT_EQ(ValueAfter(QStringLiteral("ab"), QStringLiteral("copyuntil(b,x);assign(x=1)"),
                       QStringLiteral("x")),
            QVariant(1.0))
      << "without quotes copyuntil does nothing";
}

TEST(Extractor, AssignStoresTextOrNumber) {
  EXPECT_EQ(ValueAfter({}, QStringLiteral("assign(a='12.5')"), QStringLiteral("a")),
            QVariant(QStringLiteral("12.5")));
  // A comma is accepted as the decimal sign. Quotes keep a number as text, and an empty right side
  // stores 0.
  EXPECT_EQ(ValueAfter({}, QStringLiteral("assign(a=12,5)"), QStringLiteral("a")), QVariant(12.5));
  EXPECT_EQ(ValueAfter({}, QStringLiteral("assign(a=)"), QStringLiteral("a")), QVariant(0.0));
}

TEST(Extractor, CalcUsesTheStoredVariables) {
  // find stops on the equals sign at 2, inc moves to 3 and copy takes "12.5". calc then reads that
  // text as a number: 12.5 * 1000 = 12500.
  EXPECT_EQ(ValueAfter(QStringLiteral("w=12.5kg"),
                       QStringLiteral("find(1,'=');inc(1);copy(4,w);calc(g=w*1000)"),
                       QStringLiteral("g")),
            QVariant(12500.0));
  TExtractor ex;
  // With a blank before the equals sign, calc does not make the value available as x. Only the end
  // of the message is compared, because the component's name comes first.
  const TRun run = RunProgram(ex, {}, QStringLiteral("calc(x = 1);emit(y=x+1)"));
  EXPECT_TRUE(run.error.endsWith(QStringLiteral("undefined variable \"x\"")))
      << run.error.toStdString();
  // The delimiter is the first character, so e receives empty text, which an expression treats
  // like a variable that was never set. The error of the previous run does not keep the same
  // extractor from running again.
  const TRun empty =
      RunProgram(ex, QStringLiteral("abc"), QStringLiteral("copyuntil('a',e);calc(y=e+1)"));
  EXPECT_TRUE(empty.error.endsWith(QStringLiteral("undefined variable \"e\""))) << "empty text";
}

TEST(Extractor, EmitCallsTheHandlerWithNameValueAndType) {
  TExtractor ex;
  QStringList seen;
  // The handler records name, value and the numeric type in the order of the calls, so the
  // comparison below also checks the sequence. Type names ignore case, as EtUser2 shows, and an
  // unknown or absent one arrives as 0.
  ex.OnEmit = [&](QObject *sender, const QString &name, QVariant &value, TEmitType type) {
    EXPECT_EQ(sender, &ex);
    seen << name + u'=' + value.toString() + u'/' + QString::number(type);
  };
  const TRun run =
      RunProgram(ex, {},
                 QStringLiteral("assign(a=21);emit(total=a*2:etdouble);emit(n=1:EtUser2);"
                                "emit(d=3:unknown);emit(e=4)"));
  EXPECT_TRUE(run.completed);
  EXPECT_EQ(seen, QStringList({"total=42/1", "n=1/7", "d=3/0", "e=4/0"}));
  // Emission stays empty because SetEmitToAssocArray was not called; the values reached the
  // handler alone.
  EXPECT_EQ(ex.Emission.NumEntries(), 0);
}

TEST(Extractor, StrCompMakeCaseAndExitOn) {
  EXPECT_EQ(ValueAfter(QStringLiteral("kg"), QStringLiteral("copy(2,unit);strcomp(ok=unit,'kg')"),
                       QStringLiteral("ok")),
            QVariant(true));
  // The whole text has to match; a common beginning is not enough.
  EXPECT_EQ(ValueAfter(QStringLiteral("kgs"), QStringLiteral("copy(3,unit);strcomp(ok=unit,'kg')"),
                       QStringLiteral("ok")),
            QVariant(false));
  // A variable that was never stored differs even from empty text, and asking for it raises no
  // error.
  EXPECT_EQ(ValueAfter({}, QStringLiteral("strcomp(ok=missing,'')"), QStringLiteral("ok")),
            QVariant(false));
  EXPECT_EQ(
      ValueAfter(QStringLiteral("AbC"), QStringLiteral("copy(3,t);makelc(t)"), QStringLiteral("t")),
      QVariant(QStringLiteral("abc")));
  // makeuc works on the source itself here, so the copy after it already reads the changed text.
  EXPECT_EQ(ValueAfter(QStringLiteral("Äb"), QStringLiteral("makeuc($SourceString);copy(2,t)"),
                       QStringLiteral("t")),
            QVariant(QStringLiteral("ÄB")))
      << "only ASCII letters change";

  TExtractor ex;
  ex.SetEmitToAssocArray(true);
  // The flag is true, so exiton ends the run before emit(b=2). That is no error: the message stays
  // empty, completed is false and the value emitted earlier is kept.
  const TRun run = RunProgram(ex, QStringLiteral("x"),
                              QStringLiteral("emit(a=1);calc(flag=1<2);exiton(flag);emit(b=2)"));
  EXPECT_TRUE(run.error.isEmpty());
  EXPECT_FALSE(run.completed);
  EXPECT_EQ(ex.Emission.NumEntries(), 1);
  // A false flag lets the program run to its end, and the text after # is skipped rather than
  // reported as an unknown command.
  EXPECT_TRUE(
      RunProgram(ex, QStringLiteral("x"), QStringLiteral("calc(flag=1>2);exiton(flag);# note"))
          .completed);
}

TEST(Extractor, ScanDateTimeStoresTheDate) {
  const QVariant v =
      ValueAfter(QStringLiteral("at 2024-03-05 12:00 h"),
                 QStringLiteral("pos(4);scandatetime('yyyy-MM-dd HH:mm',t)"), QStringLiteral("t"));
  // The date is stored as days since 30 December 1899 with the time as a fraction: 5 March 2024 is
  // day 45356, and noon adds 0.5.
  EXPECT_DOUBLE_EQ(v.toDouble(), 45356.5);
  TExtractor ex;
  ex.setObjectName(QStringLiteral("X"));
  EXPECT_EQ(
      RunProgram(ex, QStringLiteral("nonsense"), QStringLiteral("scandatetime('yyyy',t)")).error,
      QStringLiteral("Component \"X\": scandatetime received invalid string (\"nonsense\")"));
}

struct TErrorCase {
  const char *program, *message;
};

void PrintTo(const TErrorCase &c, std::ostream *os) {
  *os << c.program;
}

class ExtractorError : public testing::TestWithParam<TErrorCase> {};

TEST_P(ExtractorError, RaisesWithItsText) {
  TExtractor ex;
  ex.setObjectName(QStringLiteral("Ex"));
  const TRun run = RunProgram(ex, QStringLiteral("abc"), QString::fromLatin1(GetParam().program));
  // Compares the complete text, prefix included. A program that raises nothing leaves error empty
  // and fails as well.
  EXPECT_EQ(run.error,
            QStringLiteral("Component \"Ex\": ") + QString::fromLatin1(GetParam().message));
}

// The messages are matched letter by letter, so a change to their wording in the extractor has to
// be made here too. The command named in the text may differ from the one that ran: copyuntil and
// assign report copy, strcomp reports strcopy. Command names are case-sensitive, as Pos(1) shows.
INSTANTIATE_TEST_SUITE_P(
    Table, ExtractorError,
    testing::Values(TErrorCase{"copy(3,1x)", "invalid variable name in command \"copy\""},
                    TErrorCase{"copy(0,x)", "invalid number of characters in command \"copy\""},
                    TErrorCase{"copyuntil('a',)", "invalid variable name in command \"copy\""},
                    TErrorCase{"assign(=1)", "invalid variable name in command \"copy\""},
                    TErrorCase{"calc(1x=2)", "invalid variable name in command \"calc\""},
                    TErrorCase{"strcomp(a=b)", "invalid parameters in command \"strcopy\""},
                    TErrorCase{"scandatetime('yyyy',)",
                               "invalid variable name in command \"scandatatime\""},
                    TErrorCase{"Pos(1)", "command \"Pos\" is unknown"},
                    TErrorCase{"pos 1", "missing parameters in command \"pos 1\""},
                    TErrorCase{"pos(1", "unmatched paranthesis in command \"pos(1\""}));

TEST(Extractor, ExpressionErrorsPassUnchanged) {
  TExtractor ex;
  ex.setObjectName(QStringLiteral("Ex"));
  ex.SetSourceString(QStringLiteral("a"));
  ex.SetExtractionCommands(QStringLiteral("calc(x=1/0)"));
  // Execute is called directly because RunProgram keeps just the message, and the exception type
  // matters here. The component name in the text is empty although the extractor is called Ex: the
  // evaluator's error arrives without being rewrapped.
  try {
    ex.Execute();
    ADD_FAILURE();
  } catch (const EQKTMathExp &e) {
    EXPECT_EQ(e.Message(), QStringLiteral("Component \"\": division by zero"));
  }
  // A program of nothing but blanks and separators raises an error instead of completing.
  ex.SetExtractionCommands(QStringLiteral("  ;  "));
  EXPECT_THROW(ex.Execute(), EQKTMath2Error);
}

TEST(Extractor, CommandTextIsCutIntoLines) {
  TExtractor ex;
  ex.SetExtractionCommands(QStringLiteral("  pos(1);\r\n calc(x=1)\x01 ;;\n"));
  // Only the leading blanks are removed; line ends, the control character and the empty commands
  // stay in the stored text. Running it below shows that they are skipped during execution.
  EXPECT_EQ(ex.ExtractionCommands(), QStringLiteral("pos(1);\r\n calc(x=1)\x01 ;;\n"));
  EXPECT_TRUE(RunProgram(ex, QStringLiteral("a"), ex.ExtractionCommands()).completed);
}

TEST(Extractor, TheLogStaysInTheWorkFolder) {
  // The folder and the log in it are deleted when dir goes out of scope.
  QTemporaryDir dir;
  TExtractor ex;
  ex.SetWorkFolder(dir.path());
  ex.SetDebugFileName(QStringLiteral("extract.log"));
  ex.SetEmitToAssocArray(true);
  ASSERT_TRUE(
      RunProgram(ex, QStringLiteral("ab"), QStringLiteral("copy(1,v);emit(r=v)")).error.isEmpty());
  QFile log(dir.filePath(QStringLiteral("extract.log")));
  ASSERT_TRUE(log.open(QIODevice::ReadOnly));
  const QStringList lines = QString::fromLatin1(log.readAll()).split(QStringLiteral("\r\n"));
  // Guards the fixed indices below, which go up to 9.
  ASSERT_GE(lines.size(), 10);
  // The log starts with a line break, so the first piece of the split is empty.
  EXPECT_EQ(lines[0], QString());
  EXPECT_TRUE(lines[1].startsWith(QStringLiteral("------------ ")));
  // Twelve dashes and a blank make 13 characters on either side of 20 in the middle, 46 in all.
  EXPECT_EQ(lines[1].size(), 13 + 20 + 13);
  EXPECT_EQ(lines[2], QStringLiteral("Source data to be interpreted: ab"));
  EXPECT_EQ(lines[3], QStringLiteral("Execute \"copy(1,v)\""));
  EXPECT_EQ(lines[4], QStringLiteral("  ... FSPos=2"));
  // The position is logged after the command has run: copying one character from 1 leaves it at 2.
  EXPECT_EQ(lines[5], QStringLiteral("  ... v=a"));
  EXPECT_EQ(lines[6], QStringLiteral("Execute \"emit(r=v)\""));
  EXPECT_EQ(lines[7], QStringLiteral("  ... result: r=a"));
  EXPECT_EQ(lines[8], QStringLiteral("  ... variables used for emit: "));
  EXPECT_EQ(lines[9], QStringLiteral("       v=a"));

  // One path climbs out of the folder and one is absolute. The refusal is expected from the run,
  // not from SetDebugFileName, which is called outside RunProgram's try block.
  for (const QString &outside : {QStringLiteral("../escape.log"), QStringLiteral("/tmp/x.log")}) {
    ex.SetDebugFileName(outside);
    EXPECT_TRUE(RunProgram(ex, QStringLiteral("ab"), QStringLiteral("pos(1)"))
                    .error.contains(QStringLiteral("outside the work folder")));
  }
  // The message alone would not show whether a file had been created before the error was raised.
  EXPECT_FALSE(QFile::exists(QDir(dir.path()).filePath(QStringLiteral("../escape.log"))));
}

}  // namespace
