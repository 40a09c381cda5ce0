// Compiler messages with their "(row:col)" and run-time errors with routine and position.
#include "pascal_helpers.h"

#include <gtest/gtest.h>

namespace {

// Runs small faulty scripts and compares the whole error text, so a change of wording or position
// breaks a case. Two tables of these records feed two parameterised tests through RunScript: one
// expects the compiler to refuse the script, the other expects it to compile and then fail while
// running. Name ends up in the test's name, so it must be unique in its table and hold only
// letters, digits and underscores. The tests after the tables cover the run driver's error line
// and scripts that strain memory or nesting.
struct TErrorCase {
  const char *Name;
  const char *Source;
  const char *Message;
};

// GoogleTest finds this by argument lookup, so it must stay in the namespace of TErrorCase.
// Without it a failing case would be shown as raw bytes.
void PrintTo(const TErrorCase &c, std::ostream *os) {
  *os << c.Name;
}

// Empty, but needed as a type of its own: it ties the parameter type to a suite, and a separate
// class for run errors keeps the two tables apart.
class CompileErrorTest : public ::testing::TestWithParam<TErrorCase> {};

TEST_P(CompileErrorTest, ReportsMessageWithPosition) {
  TScriptRun r = RunScript(GetParam().Source);
  EXPECT_FALSE(r.Compiled);
  EXPECT_EQ(r.Error.toStdString(), GetParam().Message);
}

// Rows and columns count from 1, and the column is that of the token complained about. In "  b :=
// True + 1 > 0" that is the operator, column 13; a missing semicolon is reported at the token
// found in its place, (2:1). Character codes are reported just after their last digit:
// "#4294967361" fills columns 9 to 19, giving 20. That number is 2^32 + 65, and 65 is 'A'.
const TErrorCase kCompileErrors[] = {
    {"UnknownIdentifier", "begin\n  x := 1;\nend.", "[Error] (2:3): Unknown identifier 'x'"},
    {"TypeMismatch", "var i: Integer;\nbegin\n  i := 'a' + 'b';\nend.",
     "[Error] (3:8): Type mismatch: Integer expected, String found"},
    {"MissingSemicolon", "var i: Integer\nbegin end.", "[Error] (2:1): ';' expected"},
    {"MissingEnd", "begin\n  Print('x');\n", "[Error] (3:1): 'END' expected"},
    {"UnterminatedString", "begin\n  Print('abc);\nend.", "[Error] (2:9): Unterminated string"},
    {"UnknownType", "var a: TNothing;\nbegin end.", "[Error] (1:8): Unknown type 'TNothing'"},
    {"DuplicateIdentifier", "var a: Integer;\n    a: Double;\nbegin end.",
     "[Error] (2:5): Duplicate identifier 'a'"},
    {"OperatorMismatch", "var b: Boolean;\nbegin\n  b := True + 1 > 0;\nend.",
     "[Error] (3:13): Type mismatch: operator + cannot combine Boolean and Integer"},
    {"TooManyParameters", "procedure P(a: Integer); begin end;\nbegin\n  P(1, 2);\nend.",
     "[Error] (3:8): Too many parameters in call to 'P'"},
    {"NotEnoughParameters", "procedure P(a, b: Integer); begin end;\nbegin\n  P(1);\nend.",
     "[Error] (3:4): Not enough parameters in call to 'P'"},
    {"VarParameterNeedsVariable", "procedure P(var a: Integer); begin end;\nbegin\n  P(3);\nend.",
     "[Error] (3:5): Variable expected"},
    {"AssignToConstParameter", "procedure P(const a: Integer);\nbegin\n  a := 1;\nend;\nbegin end.",
     "[Error] (3:3): Constant parameters cannot be assigned"},
    {"BreakOutsideLoop", "begin\n  Break;\nend.", "[Error] (2:3): Break outside a loop"},
    {"UnsatisfiedForward", "procedure P; forward;\nbegin end.",
     "[Error] (1:11): Unsatisfied forward declaration 'P'"},
    {"ConditionNotBoolean", "begin\n  if 1 then Print('x');\nend.",
     "[Error] (2:6): Type mismatch: Boolean expected, Integer found"},
    {"ConstantDivisionByZero", "var i: Integer;\nbegin\n  i := 1 div 0;\nend.",
     "[Error] (3:10): Division by zero"},
    {"UnknownDirective", "{$FOO}\nbegin end.", "[Error] (1:1): Unknown compiler directive 'FOO'"},
    {"InvalidLoopVariable", "var r: record x: Integer; end;\nbegin\n  for r.x := 1 to 2 do;\nend.",
     "[Error] (3:7): Invalid loop variable"},
    {"OpenArrayNeedsSameElementType",
     "procedure P(const a: array of Double); begin end;\nvar i: array of Integer;\nbegin\n  "
     "P(i);\nend.",
     "[Error] (4:6): Type mismatch: array of Double expected, array of Integer found for 'a'"},
    {"AssignToConstant", "const A: array[1..2] of Integer = (1, 2);\nbegin\n  A[1] := 3;\nend.",
     "[Error] (3:3): Variable expected"},
    {"StaticArrayTooLarge", "var a: array[0..9999, 0..9999] of Double;\nbegin end.",
     "[Error] (1:13): Array too large"},
    {"BadCharacter", "begin\n  Print('x') ? 1;\nend.", "[Error] (2:14): Unexpected character '?'"},
    // Codes that overflow 32 bits to 'A' once they are taken modulo 2^32.
    {"CharacterCodeBeyondInt", "begin\n  Print(#4294967361);\nend.",
     "[Error] (2:20): Invalid character code"},
    {"HexCharacterCodeBeyondInt", "begin\n  Print(#$100000041);\nend.",
     "[Error] (2:20): Invalid character code"},
    {"ClassesCannotBeDeclared", "type T = class end;\nbegin end.",
     "[Error] (1:10): Scripts cannot declare classes"},
};

// The last argument names each case after its Name field; by default GoogleTest would number them,
// and inserting a case would rename those after it.
INSTANTIATE_TEST_SUITE_P(Scripts, CompileErrorTest, ::testing::ValuesIn(kCompileErrors),
                         [](const auto &info) { return std::string(info.param.Name); });

class RunErrorTest : public ::testing::TestWithParam<TErrorCase> {};

TEST_P(RunErrorTest, NamesRoutineAndPosition) {
  TScriptRun r = RunScript(GetParam().Source);
  // Stops here if the script did not compile, since Error would then hold a compiler message and
  // the comparison below would mislead.
  ASSERT_TRUE(r.Compiled) << qPrintable(r.Error);
  EXPECT_FALSE(r.Executed);
  EXPECT_EQ(r.Error.toStdString(), GetParam().Message);
}

// Positions here are those of the statement, not of the operator: "  i := 5 div i;" gives column
// 3, where the compiler's constant division points at div. The routine named is the one that was
// running, so a raise in P says P although main called it. In RoundOfInfinity the real division by
// zero passes and gives infinity; the error comes only from Round, one row later.
const TErrorCase kRunErrors[] = {
    {"DivisionByZero", "var i: Integer;\nbegin\n  i := 0;\n  i := 5 div i;\nend.",
     "Division by zero @4:3 in main"},
    {"IndexOutOfRangeInRoutine",
     "procedure Fill;\nvar a: array of Integer;\nbegin\n  SetLength(a, 2);\n  a[2] := "
     "1;\nend;\nbegin\n  Fill;\nend.",
     "Index out of range @5:3 in Fill"},
    {"StaticArrayBounds",
     "var a: array[1..3] of Integer; i: Integer;\nbegin\n  i := 4;\n  a[i] := 0;\nend.",
     "Index out of range @4:3 in main"},
    {"StringIndex", "var s: string;\nbegin\n  s := 'ab';\n  Print(s[3]);\nend.",
     "Index out of range @4:3 in main"},
    {"ConvertError", "begin\n  Print(IntToStr(StrToInt('12x')));\nend.",
     "'12x' is not a valid integer value @2:3 in main"},
    {"UncaughtRaise",
     "procedure P;\nbegin\n  raise Exception.Create('custom');\nend;\nbegin\n  P;\nend.",
     "custom @3:3 in P"},
    {"StackOverflow", "procedure R;\nbegin\n  R;\nend;\nbegin\n  R;\nend.",
     "Stack overflow @3:3 in R"},
    {"StackOverflowOfLargeFrames",
     "procedure R;\nvar a: array[0..9999] of Integer;\nbegin\n  R;\nend;\nbegin\n  R;\nend.",
     "Stack overflow @4:3 in R"},
    {"StackOverflowInsideTry",
     "procedure R(n: Integer);\nbegin\n  try\n    R(n + 1);\n  finally\n    n := 0;\n  "
     "end;\nend;\nbegin\n  R(0);\nend.",
     "Stack overflow @4:5 in R"},
    {"VariantConversion", "var v: Variant; i: Integer;\nbegin\n  v := 'abc';\n  i := v;\nend.",
     "Could not convert variant of type (String) into type (Integer) @4:3 in main"},
    {"RoundOfInfinity",
     "var x: Double;\nbegin\n  x := 0;\n  x := 1 / x;\n  Print(IntToStr(Round(x)));\nend.",
     "Invalid floating point operation @5:3 in main"},
};

INSTANTIATE_TEST_SUITE_P(Scripts, RunErrorTest, ::testing::ValuesIn(kRunErrors),
                         [](const auto &info) { return std::string(info.param.Name); });

// A runs to its end first, so the number 2 must come from B, the second routine declared, and not
// from the one last called successfully. Column 11 is the second statement on row 5; the first, at
// column 3, succeeds.
TEST(RunError, LineOfTheRunDriverCarriesProcedureNumberAndPosition) {
  TPSScript s;
  s.Script = QStringList{"procedure A; begin end;",
                         "procedure B;",
                         "var i: Integer;",
                         "begin",
                         "  i := 0; i := 1 div i;",
                         "end;",
                         "begin",
                         "  A; B;",
                         "end."};
  ASSERT_TRUE(s.Compile());
  EXPECT_FALSE(s.Execute());
  EXPECT_EQ(s.ExecErrorProcNo(), 2);
  // The byte code position depends on the code generated, so it is read back from the run and not
  // written down. The check below makes sure that it was set at all.
  EXPECT_EQ(s.ExecErrorLine(),
            QString("Division by zero at 2.%1 (5:11)").arg(s.ExecErrorByteCodePosition()));
  EXPECT_GT(s.ExecErrorByteCodePosition(), 0);
}

}  // namespace

namespace {

// Scripts that would reach freed memory or exhaust the machine end with a message instead.
TEST(RobustScripts, ReferencesOutliveTheirContainer) {
  // Grow holds a reference to a[0] while the array grows from 1 to 100000 elements. Swap replaces
  // rec while x refers to rec.V[1], and the 9 written afterwards must still arrive in rec. In the
  // with block other, all zeros, overwrites rec and wipes out that 9, so the sum is 3 + 0 = 3.
  TScriptRun r = RunScript(
      "type TR = record V: array[0..1] of Integer; end;\n"
      "var a: array of Integer; rec, other: TR;\n"
      "procedure Grow(var x: Integer); begin SetLength(a, 100000); x := 7; end;\n"
      "procedure Swap(var x: Integer); begin rec := other; x := 9; end;\n"
      "begin SetLength(a, 1); Grow(a[0]); Print(IntToStr(Length(a)));\n"
      "  Swap(rec.V[1]); Print(IntToStr(rec.V[1])); with rec do begin rec := other; V[0] := 3; "
      "end; Print(IntToStr(rec.V[0] + rec.V[1])); end.");
  ASSERT_TRUE(r.Executed) << qPrintable(r.Error);
  EXPECT_EQ(r.Output, QStringList({"100000", "9", "3"}));
}

TEST(RobustScripts, HugeArrayIsRefused) {
  // The length still fits a 32-bit integer, so it is the size that is refused: 2,000,000,000
  // doubles of 8 bytes would take 16 GB.
  TScriptRun r = RunScript("var a: array of Double;\nbegin\n  SetLength(a, 2000000000);\nend.");
  EXPECT_EQ(r.Error, "Invalid array length @3:3 in main");
}

TEST(RobustScripts, DeeplyNestedExpressionIsACompileError) {
  // The brackets balance and the expression is otherwise valid, so depth is the only thing to
  // object to.
  QString src =
      "var i: Integer; begin i := " + QString(5000, '(') + "1" + QString(5000, ')') + "; end.";
  TScriptRun r = RunScript(src);
  EXPECT_FALSE(r.Compiled);
  // Only part of the text is compared, as the column depends on the depth at which the compiler
  // gives up.
  EXPECT_TRUE(r.Error.contains("Expression too deeply nested")) << qPrintable(r.Error);
}

}  // namespace
