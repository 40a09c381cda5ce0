// Table of small scripts with the output they must print, one row per language feature.
#include "pascal_helpers.h"

#include <gtest/gtest.h>

namespace {

// One row of the table: a script and what it must print. The struct holds bare pointers and owns
// no text, so rows have to be built from string literals, which live as long as the program.
// Copying a row, as the test framework does when it collects the parameters, therefore copies
// three pointers and stays valid. The rows are filled by position, so a change in the order of
// these members would silently swap names, sources and outputs, as the three have the same type.
struct TCase {
  // Becomes the last part of the test's name, so that one row can be picked with a filter such as
  // *Sets. The framework demands that the names within a suite are unique and refuses characters
  // such as blanks or dashes, so a new row needs a name of its own made of letters and digits. The
  // name is also what PrintTo shows for a row.
  const char *Name;
  // A whole program or just a main block. The compiler joins neighbouring literals with nothing in
  // between, so a blank needed between two words must stand inside one of the pieces. The joined
  // text has no line breaks unless a row writes one. CommentsAndUses needs its \n for that reason:
  // without it the // comment would swallow the rest of the program, including the Print whose
  // "ok" the row expects.
  const char *Source;
  // The bar is a plain separator and is not escaped, so a bar printed by the script looks the same
  // as the border between two lines. The Format row makes use of this: its four Print calls give
  // twelve pieces, four of them, "7|    7|7   |007", from the first call alone. The comparison is
  // exact, so blanks from padding count as well, and a Print that must not run is noticed by its
  // extra text, as with 'never' in ForDowntoAndEmptyRange.
  const char *Output;  // printed lines joined with "|"
};

// The test framework finds this function through the namespace of its argument, so it must stay in
// the same namespace as TCase. Without it, a row would be shown as the raw bytes of the struct,
// which are pointer values that say nothing about the script and can differ from run to run. With
// it, a parameter is listed under its name, for instance DeepRecursion.
void PrintTo(const TCase &c, std::ostream *os) {
  *os << c.Name;
}

// Has no members and no set-up, because a row needs none: the test body makes one RunScript call
// and finds everything it checks in the returned value. The framework creates a new fixture object
// for each row, so rows can be added, removed, reordered or run alone without an effect on the
// others. State placed in static members here would end that independence.
class LanguageTest : public ::testing::TestWithParam<TCase> {};

// A row passes in three stages: the script compiles, runs to its end, and prints the expected
// text. A script that stops with an uncaught error therefore cannot pass, even if its output is
// right. Rows about errors have to catch them in the script and print what they caught. TryExcept
// does so: 5 div 0 jumps over Print('not here'), the handler prints "caught Division by zero", and
// "after" shows that the run went on. Scripts that must be rejected by the compiler do not fit
// into this table.
TEST_P(LanguageTest, PrintsExpectedOutput) {
  const TCase &c = GetParam();
  // Brings back both outcomes, the error text and the printed lines in one value. Take
  // ValueParametersTakeTheirTypesSize: P(258, 'abcdef') passes a Byte, which keeps 258 - 256 = 2,
  // and a string[3], which keeps 'abc', so the first line is "2abc". The second call passes 259,
  // which becomes 3, and 'xy', which fits, so the second line is "3xy". Output then holds two
  // entries, and joining them gives "2abc|3xy", the text in the row.
  TScriptRun r = RunScript(c.Source);
  // Stops the test here, since a script that did not compile has no run worth checking. The later
  // checks would just add failures that hide the compiler's message, which is printed instead. A
  // row that uses a feature or routine unknown to the compiler ends at this line.
  ASSERT_TRUE(r.Compiled) << qPrintable(r.Error);
  // Catches errors that the script let escape. The output printed up to then is not compared, so
  // the message shows the cause and not a list that ends too early. This is also where a lower
  // limit on nested calls would show: DeepRecursion needs 16000 calls below the first one, each
  // waiting to add 1 to the result of the next, and would fail here with its error before any
  // number is printed.
  ASSERT_TRUE(r.Executed) << qPrintable(r.Error);
  // Converting to std::string makes this a comparison of text, where two char pointers would be
  // compared by address. Since the lines are joined in the order of printing, a wrong order fails
  // too. In DynamicArrays, b := a shares the elements, so b[0] := 10 makes a[0] print as 10. After
  // b := Copy(a) the two are separate, so b[1] := 20 leaves a[1] at 2. The row thus starts with
  // "10|2", and a copy in the wrong place would change one of these numbers.
  EXPECT_EQ(r.Output.join('|').toStdString(), c.Output);
}

const TCase kCases[] = {
    {"IntegerArithmetic",
     "var a, b: Integer; begin a := 17; b := 5; Print(IntToStr(a + b * 2)); Print(IntToStr(a div "
     "b));"
     " Print(IntToStr(a mod b)); Print(IntToStr(-a div b)); Print(IntToStr(-a mod b)); end.",
     "27|3|2|-3|-2"},
    {"Precedence",
     "begin Print(IntToStr(2 + 3 * 4 - 6 div 2)); Print(IntToStr((2 + 3) * 4));"
     " if 1 + 1 = 2 then Print('eq'); if not (3 > 4) and (2 < 3) then Print('ok'); end.",
     "11|20|eq|ok"},
    {"BitOperators",
     "var i: Integer; begin i := 6; Print(IntToStr(i and 3)); Print(IntToStr(i or 9));"
     " Print(IntToStr(i xor 5)); Print(IntToStr(i shl 2)); Print(IntToStr(i shr 1)); "
     "Print(IntToStr(not i)); end.",
     "2|15|3|24|3|-7"},
    {"IntegerWrapsLikeThePlatform",
     "var b: Byte; i: Integer; w: Word; s: ShortInt; begin b := 255; Inc(b); Print(IntToStr(b));"
     " i := 2147483647; i := i + 1; Print(IntToStr(i)); w := 0; Dec(w); Print(IntToStr(w));"
     " s := 127; s := s + 1; Print(IntToStr(s)); end.",
     "0|-2147483648|65535|-128"},
    {"StandardIntegerLimits",
     "begin Print(IntToStr(MaxInt)); Print(IntToStr(maxlongint)); Print(IntToStr(MinLongInt));"
     " Print(IntToStr(MaxSmallInt)); Print(IntToStr(MinSmallInt)); Print(IntToStr(MaxShortInt));"
     " Print(IntToStr(MinShortInt)); Print(IntToStr(MaxByte)); Print(IntToStr(MaxWord));"
     " Print(IntToStr(MaxCardinal)); Print(IntToStr(MaxLongWord)); Print(IntToStr(MaxInt64));"
     " Print(IntToStr(MinInt64)); end.",
     "2147483647|2147483647|-2147483648|32767|-32768|127|-128|255|65535|4294967295|4294967295|"
     "9223372036854775807|-9223372036854775808"},
    {"LimitsAreTheTypesBounds",
     "begin Print(BoolToStr(MaxInt = High(Integer))); Print(BoolToStr(MinLongInt = Low(LongInt)));"
     " Print(BoolToStr(MaxSmallInt = High(SmallInt))); Print(BoolToStr(MaxByte = High(Byte)));"
     " Print(BoolToStr(MaxWord = High(Word))); Print(BoolToStr(MaxCardinal = High(Cardinal)));"
     " Print(BoolToStr(MaxInt64 = High(Int64))); end.",
     "True|True|True|True|True|True|True"},
    {"IntegerWrapsAtMaxInt",
     "var i: Integer; c: Cardinal; x: Int64; begin i := MaxInt; Inc(i); Print(IntToStr(i));"
     " i := MaxInt; i := i + 1; Print(IntToStr(i)); i := MinLongInt; Dec(i); Print(IntToStr(i));"
     " i := MaxInt + 1; Print(IntToStr(i)); x := MaxInt; x := x + 1; Print(IntToStr(x));"
     " x := MaxCardinal + 1; Print(IntToStr(x)); c := MaxCardinal; Inc(c); Print(IntToStr(c));"
     " x := MaxInt64; Inc(x); Print(IntToStr(x)); end.",
     "-2147483648|-2147483648|2147483647|-2147483648|2147483648|4294967296|0|-9223372036854775808"},
    {"Int64Range", "var x: Int64; begin x := 3000000000; x := x * 3; Print(IntToStr(x)); end.",
     "9000000000"},
    {"RealArithmeticAndImplicitConversion",
     "var x: Double; i: Integer; begin i := 7; x := i / 2; Print(FloatToStr(x)); x := i + 0.25;"
     " Print(FloatToStr(x)); Print(FloatToStr(1e20)); Print(FloatToStr(1.5e-7)); "
     "Print(FloatToStr(-0.001)); end.",
     "3.5|7.25|1E20|1.5E-7|-0.001"},
    {"LiteralsBeyondDouble",
     "begin Print(FloatToStr(1.1E+4932)); Print(FloatToStr(3.6E-4951)); "
     "Print(FloatToStr(99999999999999999999)); end.",
     "INF|0|1E20"},
    {"MathRoutines",
     "begin Print(FloatToStr(Sqrt(16))); Print(FloatToStr(Sqr(-3))); Print(FloatToStr(Power(2, "
     "10)));"
     " Print(FloatToStr(Power(9, 0.5))); Print(IntToStr(Round(2.5))); Print(IntToStr(Round(3.5)));"
     " Print(IntToStr(Trunc(-2.7))); Print(FloatToStr(Frac(2.75))); Print(FloatToStr(Int(-2.75)));"
     " Print(IntToStr(Abs(-4))); Print(FloatToStr(Abs(-4.5))); Print(FloatToStr(Exp(0)));"
     " Print(FloatToStr(Ln(1))); Print(FloatToStr(Sin(0) + Cos(0))); Print(FloatToStr(ArcTan(1) * "
     "4 - Pi)); end.",
     "4|9|1024|3|2|4|-2|0.75|-2|4|4.5|1|0|1|0"},
    {"Strings",
     "var s: string; begin s := 'Hello'; Print(IntToStr(Length(s))); Print(s[1] + s[5]);"
     " s[1] := 'J'; Print(s); Print(Copy(s, 2, 3)); Print(IntToStr(Pos('ll', s)));"
     " Delete(s, 2, 2); Print(s); Insert('EL', s, 2); Print(s); Print(UpperCase(s) + "
     "LowerCase('AB'));"
     " Print('[' + Trim('  x  ') + ']'); Print('it''s'); Print('a'#65'b'); Print(StringOfChar('-', "
     "3)); end.",
     "5|Ho|Jello|ell|3|Jlo|JELlo|JELLOab|[x]|it's|aAb|---"},
    {"StringComparisonAndChars",
     "var c: Char; begin c := 'b'; if c > 'a' then Print('gt'); if 'abc' < 'abd' then Print('lt');"
     " Print(IntToStr(Ord(c))); Print(Chr(67)); Print(Succ(c)); Print(Pred(c)); c := #48; Print(c "
     "+ c); end.",
     "gt|lt|98|C|c|a|00"},
    {"StringBuilding",
     "var s: string; i: Integer; begin s := ''; for i := 1 to 5 do s := s + IntToStr(i) + ','; "
     "Print(s); end.",
     "1,2,3,4,5,"},
    {"Conversions",
     "begin Print(IntToStr(StrToInt('-42') + 1)); Print(FloatToStr(StrToFloat('2.5') * 2));"
     " Print(IntToStr(StrToIntDef('x', 7))); Print(IntToHex(255, 4)); Print(BoolToStr(True)); end.",
     "-41|5|7|00FF|True"},
    {"Format",
     "begin Print(Format('%d|%5d|%-4d|%.3d', [7, 7, 7, 7])); Print(Format('%.2f|%8.3f|%e', "
     "[3.14159, -2.5, 12345.678]));"
     " Print(Format('%s=%s|%x|%n|%%', ['a', 'b', 255, 1234567.891])); Print(Format('%g', [0.5])); "
     "end.",
     "7|    7|7   |007|3.14|  -2.500|1.23456780000000E+004|a=b|FF|1,234,567.89|%|0.5"},
    {"FormatFloat",
     "begin Print(FormatFloat('0.00', 3.14159)); Print(FormatFloat('#,##0.0', 1234.56)); end.",
     "3.14|1,234.6"},
    {"IfElseChains",
     "var i: Integer; begin for i := 1 to 3 do if i = 1 then Print('one') else if i = 2 then "
     "Print('two')"
     " else Print('many'); end.",
     "one|two|many"},
    {"WhileRepeatBreakContinue",
     "var i: Integer; begin i := 0; while True do begin Inc(i); if i mod 2 = 0 then Continue;"
     " if i > 5 then Break; Print(IntToStr(i)); end; i := 0; repeat i := i + 3 until i > 7; "
     "Print(IntToStr(i)); end.",
     "1|3|5|9"},
    {"ForDowntoAndEmptyRange",
     "var i: Integer; begin for i := 3 downto 1 do Print(IntToStr(i)); for i := 5 to 4 do "
     "Print('never');"
     " for i := 1 to 1 do Print('once'); end.",
     "3|2|1|once"},
    {"ForOverCharsAndEnums",
     "type TColorX = (cRed, cGreen, cBlue); var c: Char; e: TColorX; s: string; begin s := '';"
     " for c := 'a' to 'c' do s := s + c; Print(s); for e := cRed to cBlue do "
     "Print(IntToStr(Ord(e))); end.",
     "abc|0|1|2"},
    {"CaseOrdinal",
     "var i: Integer; begin for i := 0 to 6 do case i of 0: Print('zero'); 1, 2: Print('small');"
     " 3..5: Print('mid'); else Print('big'); end; end.",
     "zero|small|small|mid|mid|mid|big"},
    {"CaseString",
     "procedure P(s: string); begin case s of 'a': Print('A'); 'bb', 'cc': Print('B or C'); else "
     "Print('?'); end; end;"
     " begin P('a'); P('cc'); P('x'); end.",
     "A|B or C|?"},
    {"ProceduresWithVarConstOut",
     "procedure Swap(var a, b: Integer); var t: Integer; begin t := a; a := b; b := t; end;"
     " procedure Get(out x: Integer; const y: Integer); begin x := y * 2; end;"
     " var p, q: Integer; begin p := 1; q := 2; Swap(p, q); Print(IntToStr(p) + IntToStr(q)); "
     "Get(p, 21);"
     " Print(IntToStr(p)); end.",
     "21|42"},
    {"RecursionAndForward",
     "function IsOdd(n: Integer): Boolean; forward; function IsEven(n: Integer): Boolean; begin"
     " if n = 0 then Result := True else Result := IsOdd(n - 1); end;"
     " function IsOdd(n: Integer): Boolean; begin if n = 0 then Result := False else Result := "
     "IsEven(n - 1); end;"
     " function Fib(n: Integer): Integer; begin if n < 2 then Fib := n else Fib := Fib(n - 1) + "
     "Fib(n - 2); end;"
     " begin Print(BoolToStr(IsEven(10))); Print(IntToStr(Fib(20))); end.",
     "True|6765"},
    {"ExitAndExitWithValue",
     "function F(x: Integer): Integer; begin Result := 1; if x > 0 then Exit; Result := 2; end;"
     " function G: Integer; begin Exit(5); end; procedure P; begin Print('a'); Exit; Print('b'); "
     "end;"
     " begin Print(IntToStr(F(1) + F(0) * 10)); Print(IntToStr(G)); P; end.",
     "21|5|a"},
    {"ValueParametersTakeTheirTypesSize",
     "type TShort = string[3]; procedure P(b: Byte; s: TShort); begin Print(IntToStr(b) + s); end;"
     " var i: Integer; begin i := 258; P(i, 'abcdef'); P(i + 1, 'xy'); end.",
     "2abc|3xy"},
    {"DefaultParameters",
     "function Add(a: Integer; b: Integer = 10): Integer; begin Result := a + b; end;"
     " begin Print(IntToStr(Add(1))); Print(IntToStr(Add(1, 2))); end.",
     "11|3"},
    {"ConstAndTypedConst",
     "const N = 3 * 4; Name = 'x' + 'y'; Half = N / 2; K: Integer = 5; begin Print(IntToStr(N + "
     "K));"
     " Print(Name); Print(FloatToStr(Half)); end.",
     "17|xy|6"},
    {"TypedArrayAndRecordConstants",
     "type TP = record X, Y: Double; Name: string; end; const Primes: array[1..4] of Integer = (2, "
     "3, 5, 7);"
     " Grid: array[0..1, 0..1] of Double = ((1, 2), (3, 4.5)); Origin: TP = (X: 1; Name: 'o');"
     " var i, s: Integer; begin s := 0; for i := 1 to 4 do s := s + Primes[i]; Print(IntToStr(s));"
     " Print(FloatToStr(Grid[1, 1] + Grid[0][1])); Print(FloatToStr(Origin.X) + Origin.Name + "
     "FloatToStr(Origin.Y)); end.",
     "17|6.5|1o0"},
    {"Records",
     "type TP = record X, Y: Double; Tag: string; end; var a, b: TP;"
     " procedure Move(var p: TP; d: Double); begin p.X := p.X + d; end;"
     " function Make(x: Double): TP; begin Result.X := x; Result.Y := -x; end;"
     " begin a.X := 1; a.Tag := 't'; b := a; b.X := 5; Move(a, 2); Print(FloatToStr(a.X) + ' ' + "
     "FloatToStr(b.X) + b.Tag);"
     " a := Make(4); Print(FloatToStr(a.Y)); end.",
     "3 5t|-4"},
    {"NestedRecordsAndArraysOfRecords",
     "type TIn = record V: array[1..2] of Integer; end; TOut = record A: TIn; end;"
     " var r: TOut; list: array of TOut; begin r.A.V[2] := 7; SetLength(list, 2); list[1] := r;"
     " list[1].A.V[1] := 3; r.A.V[2] := 0; Print(IntToStr(list[1].A.V[1] + list[1].A.V[2])); end.",
     "10"},
    {"StaticArraysAnyRange",
     "var a: array[-2..2] of Integer; m: array[1..3, 0..1] of Double; i: Integer; s: Integer;"
     " begin for i := -2 to 2 do a[i] := i * i; s := 0; for i := Low(a) to High(a) do s := s + "
     "a[i];"
     " Print(IntToStr(s)); m[3, 1] := 2.5; m[1][0] := 1; Print(FloatToStr(m[3][1] + m[1, 0]));"
     " Print(IntToStr(Length(a))); end.",
     "10|3.5|5"},
    {"FourDimensionalArray",
     "var a: array[0..1, 0..1, 0..1, 1..2] of Integer; begin a[1, 0, 1, 2] := 9; "
     "Print(IntToStr(a[1][0][1][2])); end.",
     "9"},
    {"StaticArraysCopyOnAssignment",
     "type TA = array[1..3] of Integer; var a, b: TA; begin a[1] := 1; b := a; b[1] := 2;"
     " Print(IntToStr(a[1]) + IntToStr(b[1])); end.",
     "12"},
    {"DynamicArrays",
     "var a, b: array of Integer; i: Integer; begin SetLength(a, 3); for i := 0 to High(a) do a[i] "
     ":= i + 1;"
     " b := a; b[0] := 10; Print(IntToStr(a[0])); b := Copy(a); b[1] := 20; Print(IntToStr(a[1]));"
     " SetLength(a, 5); Print(IntToStr(Length(a)) + IntToStr(a[4])); b := Copy(a, 1, 2); "
     "Print(IntToStr(Length(b)) + IntToStr(b[0]));"
     " Print(IntToStr(Low(a)) + IntToStr(High(a))); end.",
     "10|2|50|22|04"},
    {"DynamicArrayOfArrays",
     "var m: array of array of Double; begin SetLength(m, 2, 3); m[1][2] := 4; "
     "Print(IntToStr(Length(m[1])));"
     " Print(FloatToStr(m[1][2] + m[0][0])); end.",
     "3|4"},
    {"OpenArrays",
     "function Sum(const a: array of Double): Double; var i: Integer; begin Result := 0;"
     " for i := 0 to High(a) do Result := Result + a[i]; end;"
     " var s: array[1..3] of Double; d: array of Double; begin s[1] := 1; s[2] := 2; s[3] := 3;"
     " Print(FloatToStr(Sum(s))); SetLength(d, 2); d[1] := 5; Print(FloatToStr(Sum(d))); "
     "Print(FloatToStr(Sum([1, 2.5]))); end.",
     "6|5|3.5"},
    {"Sets",
     "type TDay = (Mo, Tu, We, Th, Fr); TDays = set of TDay; var d: TDays; c: set of Char;"
     " begin d := [Mo, We..Fr]; if We in d then Print('we'); Exclude(d, We); Include(d, Tu);"
     " if not (We in d) then Print('no we'); if [Mo, Tu] <= d then Print('sub'); d := d - [Mo] + "
     "[We];"
     " if d = [Tu, We, Th, Fr] then Print('eq'); d := d * [Th, Mo]; if d = [Th] then Print('th');"
     " c := ['a'..'c']; if 'b' in c then Print('b'); if 5 in [1, 3..6] then Print('5'); end.",
     "we|no we|sub|eq|th|b|5"},
    {"EnumsAndSubranges",
     "type TE = (eA, eB, eC); TSmall = 1..10; var e: TE; s: TSmall; begin e := eC; "
     "Print(IntToStr(Ord(e)));"
     " e := Pred(e); if e = eB then Print('b'); s := 10; Print(IntToStr(s)); "
     "Print(IntToStr(Ord(High(TE))));"
     " Print(IntToStr(High(TSmall))); end.",
     "2|b|10|2|10"},
    {"TryExcept",
     "var i: Integer; begin try i := 0; i := 5 div i; Print('not here'); except Print('caught ' + "
     "ExceptionMessage); end;"
     " Print('after'); end.",
     "caught Division by zero|after"},
    {"TryFinally",
     "procedure P; begin try Print('body'); Exit; finally Print('finally'); end; end;"
     " var i: Integer; begin P; try try i := StrToInt('x'); finally Print('cleanup'); end; except"
     " on E: EConvertError do Print(E.ClassName + ': ' + E.Message); end; end.",
     "body|finally|cleanup|EConvertError: 'x' is not a valid integer value"},
    {"RaiseAndOnClauses",
     "begin try raise Exception.Create('boom'); except on E: EConvertError do Print('wrong');"
     " on E: Exception do Print('got ' + E.Message); end;"
     " try try raise ERangeError.Create('inner'); except Print('re'); raise; end; except on E: "
     "ERangeError do"
     " Print('outer ' + E.Message); end; end.",
     "got boom|re|outer inner"},
    {"HandledExceptionObjectIsFreed",
     "var keep: Exception; i: Integer; begin for i := 1 to 1000 do try raise "
     "Exception.Create('a'); except"
     " on E: Exception do keep := E; end; try Print(keep.Message); except Print(ExceptionMessage); "
     "end; end.",
     "Invalid object reference"},
    {"ExceptionRaisedInsideExceptPart",
     "begin try try raise Exception.Create('first'); except raise Exception.Create('second'); end; "
     "except"
     " Print(ExceptionMessage); end; Print('[' + ExceptionMessage + ']'); end.",
     "second|[]"},
    {"NestedTryInsideExceptPartKeepsOuterException",
     "begin try raise Exception.Create('outer'); except try raise Exception.Create('inner'); "
     "except end;"
     " Print(ExceptionMessage); end; end.",
     "outer"},
    {"BreakInsideTryFinally",
     "var i: Integer; begin for i := 1 to 3 do try if i = 2 then Break; Print(IntToStr(i)); finally"
     " Print('f' + IntToStr(i)); end; end.",
     "1|f1|f2"},
    {"ExceptionInCalledRoutineCaughtByCaller",
     "procedure Fail(n: Integer); var a: array of Integer; begin SetLength(a, n); a[n] := 1; end;"
     " begin try Fail(2); except Print(ExceptionClassName + ' ' + ExceptionMessage); end; end.",
     "ERangeError Index out of range"},
    {"Variants",
     "var v, w: Variant; s: string; i: Integer; begin v := 5; w := 2.5; v := v + w; "
     "Print(FloatToStr(v));"
     " v := 'abc'; s := v + 'd'; Print(s); v := '12'; i := v; Print(IntToStr(i + 1)); if "
     "VarIsEmpty(w) then Print('x');"
     " w := Null; if VarIsNull(w) then Print('null'); v := True; if v then Print('true'); end.",
     "7.5|abcd|13|null|true"},
    {"ArrayOfVariant",
     "var a: TVariantArray; i: Integer; s: string; begin SetLength(a, 3); a[0] := 1; a[1] := "
     "'two'; a[2] := 3.5;"
     " s := ''; for i := 0 to 2 do s := s + VarToStr(a[i]) + ';'; Print(s); end.",
     "1;two;3.5;"},
    {"ShortStrings",
     "type TName = string[5]; var n: TName; s: string[3]; begin n := 'abcdefgh'; Print(n); n := n "
     "+ 'xyz'; Print(n);"
     " s := 'hello'; Print(s); end.",
     "abcde|abcde|hel"},
    {"WithStatement",
     "type TP = record X, Y: Integer; end; var p: TP; a: array[1..2] of TP; begin with p do begin "
     "X := 1; Y := 2; end;"
     " with a[2] do X := 7; Print(IntToStr(p.X + p.Y) + IntToStr(a[2].X)); end.",
     "37"},
    {"IdentifiersAreCaseInsensitive",
     "VAR Counter: INTEGER; BEGIN counter := 2; COUNTER := Counter * 3; print(inttostr(cOuNtEr)); "
     "END.",
     "6"},
    {"CommentsAndUses",
     "program X; uses Classes, SysUtils; { brace } (* paren *) // line\n begin Print('ok'); end.",
     "ok"},
    {"BuiltInNumericRoutines",
     "var x: Double; begin x := Rand(0); Print(FloatToStr(x)); x := NRand(0); Print(FloatToStr(x));"
     " x := SysTime; if (x >= 0) and (x < 1) then Print('time'); x := Random; if (x >= 0) and (x < "
     "1) then Print('r');"
     " if Random(10) < 10 then Print('ri'); end.",
     "0|0|time|r|ri"},
    {"ShortCircuitEvaluation",
     "var a: array of Integer; begin if (Length(a) > 0) and (a[0] = 1) then Print('x') else "
     "Print('safe');"
     " if (Length(a) = 0) or (a[0] = 1) then Print('safe2'); end.",
     "safe|safe2"},
    {"CaseOnCharRanges",
     "function Kind(c: Char): string; begin case c of 'a'..'z': Result := 'lower'; '0'..'9', '_': "
     "Result := 'digit';"
     " else Result := 'other'; end; end; begin Print(Kind('q') + Kind('5') + Kind('_') + "
     "Kind('#')); end.",
     "lowerdigitdigitother"},
    {"IncDecOnElementsFieldsAndChars",
     "type TR = record N: Integer; end; var a: array[1..2] of TR; c: Char; b: array of Byte;"
     " begin Inc(a[2].N, 5); Dec(a[2].N); c := 'a'; Inc(c, 2); SetLength(b, 1); b[0] := 255; "
     "Inc(b[0]);"
     " Print(IntToStr(a[2].N) + c + IntToStr(b[0])); end.",
     "4c0"},
    {"SelectorsOnFunctionResults",
     "type TP = record X: Integer; L: array of string; end; function Make: TP; begin Result.X := 3;"
     " SetLength(Result.L, 2); Result.L[1] := 'b'; end; begin Print(IntToStr(Make.X) + Make.L[1]); "
     "end.",
     "3b"},
    {"VariantHoldingAnArray",
     "var v: Variant; begin v := VarArrayCreate(0, 2); v[1] := 'mid'; v[2] := 2.5; "
     "Print(VarToStr(v[1]) + FloatToStr(v[2])); end.",
     "mid2.5"},
    {"ExitFromMainBlock", "begin Print('a'); if True then Exit; Print('b'); end.", "a"},
    {"NestedWithAndFieldShadowing",
     "type TA = record X: Integer; end; TB = record X, Y: Integer; end; var a: TA; b: TB; X: "
     "Integer;"
     " begin X := 9; with a, b do begin X := 1; Y := 2; end; Print(IntToStr(a.X) + IntToStr(b.X) + "
     "IntToStr(b.Y) + IntToStr(X)); end.",
     "0129"},
    {"SetOfComputedElements",
     "var s: set of Byte; i: Integer; n: Integer; begin s := []; for i := 1 to 5 do s := s + [i * "
     "2];"
     " n := 0; for i := 0 to 20 do if i in s then n := n + i; Print(IntToStr(n)); i := 3; if i in "
     "[1, i..i + 1] then Print('in'); end.",
     "30|in"},
    {"StringAssignedFromItselfTwice",
     "var t: string; function Current: string; begin Result := t; end;"
     " begin t := 'abc'; t := t + 'z' + t; Print(t); t := 'abc'; t := t + 'z' + "
     "IntToStr(Length(t)); Print(t); t := 'ab'; t := t + '-' + Current; Print(t); end.",
     "abczabc|abcz3|ab-ab"},
    {"ShiftsAndNotAtTheOperandsWidth",
     "const M = -16; var a: Integer; w: Word; b: Byte; s: ShortInt; c: Cardinal; x: Int64;"
     " begin a := -16;"
     " Print(IntToStr(a shr 2)); Print(IntToStr(a shr 28)); a := 1; Print(IntToStr(a shl 31));"
     " w := 0; Print(IntToStr(not w)); b := 0; Print(IntToStr(not b)); s := -16;"
     " Print(IntToStr(not s)); Print(IntToStr(s shr 2)); c := 4294967295; Print(IntToStr(c shl "
     "1)); Print(IntToStr(c shr 1)); c := 0; Print(IntToStr(not c)); x := -16;"
     " Print(IntToStr(x shr 60)); Print(IntToStr(M shr 2)); Print(IntToStr(not Word(0))); end.",
     "1073741820|15|-2147483648|65535|255|15|1073741820|4294967294|2147483647|4294967295|15|"
     "1073741820|65535"},
    {"OpenArrayOfStaticArrayWithOwnBounds",
     "procedure Show(const a: array of Integer); var i: Integer; s: string; begin"
     " s := IntToStr(Low(a)) + '..' + IntToStr(High(a)) + ':'; for i := Low(a) to High(a) do"
     " s := s + ' ' + IntToStr(a[i]); Print(s); end;"
     " procedure Fill(var a: array of Integer); var i: Integer; begin for i := 0 to High(a) do"
     " a[i] := i * 10; end;"
     " var s: array[1..3] of Integer; begin s[1] := 1; s[2] := 2; s[3] := 3; Show(s); Fill(s);"
     " Show(s); Print(IntToStr(s[1]) + ',' + IntToStr(s[3])); end.",
     "0..2: 1 2 3|0..2: 0 10 20|0,20"},
    {"VariantHoldingACharConvertsLikeAString",
     "var v: Variant; c: Char; i: Integer; begin v := '5'; Print(VarToStr(v + 3)); v := '7';"
     " Print(VarToStr(v * 2)); v := '5'; if v = 5 then Print('eq'); Print(VarToStr(v + 'x'));"
     " c := '9'; v := c; i := v; Print(IntToStr(i - 1)); Print(IntToStr(Ord(c))); end.",
     "8|14|eq|5x|8|57"},
    {"NilDynamicArrays",
     "type TA = array of Integer; procedure P(const x: TA); begin Print(IntToStr(Length(x)));"
     " end; var a: TA; begin if a = nil then Print('empty'); SetLength(a, 2); if a <> nil then"
     " Print('set'); P(a); if Assigned(a) then Print('assigned'); a := nil; if nil = a then"
     " Print('nil'); P(nil); if not Assigned(a) then Print('unassigned'); end.",
     "empty|set|2|assigned|nil|0|unassigned"},
    {"DeleteAndInsertOnShortStrings",
     "var s: string[5]; begin s := 'abcde'; Delete(s, 2, 2); Print(s); Insert('XYZ', s, 2);"
     " Print(s); end.",
     "ade|aXYZd"},
    {"ExceptionDerivesFromTObject",
     "var o: TObject; begin o := Exception.Create('m'); Print(o.ClassName); o.Free;"
     " o := EConvertError.Create('x'); Print(o.ClassName); end.",
     "Exception|EConvertError"},
    {"DeepRecursion",
     "function Depth(n: Integer): Integer; begin if n = 0 then Result := 0 else"
     " Result := Depth(n - 1) + 1; end; begin Print(IntToStr(Depth(16000))); end.",
     "16000"},
    {"AssignmentReadsTheOldValueInEveryOperand",
     "function Twice(a: Integer): Integer; begin Result := 2 * a; end;"
     " var s: Integer; b: Byte; x: Double; begin s := 3; s := s - 1 + s; Print(IntToStr(s));"
     " s := 3; s := Twice(s) + s; Print(IntToStr(s)); s := 3; s := s * Twice(s);"
     " Print(IntToStr(s)); s := 3; s := Twice(s); Print(IntToStr(s)); s := 7; s := s mod 4;"
     " Print(IntToStr(s)); b := 200; b := b + b; Print(IntToStr(b)); b := Twice(200);"
     " Print(IntToStr(b)); s := 7; x := s div 2; Print(FloatToStr(x)); x := Twice(s);"
     " Print(FloatToStr(x)); end.",
     "5|9|18|6|3|144|144|3|14"},
    {"AFailedConversionKeepsTheVariable",
     "var i: Integer; v, w: Variant; begin i := 42; v := 'a'; w := 'b';"
     " try i := v + w; except Print(ExceptionClassName); end; Print(IntToStr(i)); end.",
     "EVariantError|42"},
};

// Turns each row of kCases into a test of its own, so one failing script does not keep the rest
// from running, and a new row needs no further registration. The lambda replaces the default
// numbering by the row's name, which keeps a test's name stable when rows are inserted above it.
// The row Sets, for example, runs as Scripts/LanguageTest.PrintsExpectedOutput/Sets. The name is
// returned as a std::string, built from the literal that the row points to.
INSTANTIATE_TEST_SUITE_P(Scripts, LanguageTest, ::testing::ValuesIn(kCases),
                         [](const auto &info) { return std::string(info.param.Name); });

}  // namespace
