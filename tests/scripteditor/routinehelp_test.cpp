// The script functions' help: declarations read into parameters and result, the text file read
// into its blocks, and the page sections made of both.
#include "scripting/editor/routinehelp.h"

#include "tests/common/rowname.h"

#include <gtest/gtest.h>

namespace {

// Follows a script routine from its declaration to its help page. ParseSignature splits the
// declaration, ExampleCall makes a call from the result, ParseRoutineTexts reads the descriptions,
// and RoutineHelpHtml joins a signature with its text, if there is one. The table cases flatten
// each signature with Shape, so one string comparison covers name, modes, types and result.
struct TSignatureCase {
  std::string name;
  const char *Decl;
  const char *Shape;  // name(mode name type, ...): result
  const char *Call;
};
// GoogleTest finds this overload by its argument type and prints the row's name in place of the
// struct's raw bytes.
void PrintTo(const TSignatureCase &c, std::ostream *os) {
  *os << c.name;
}

// A parameter without a mode gets no leading blank. A procedure has an empty result type, so its
// shape ends in "): " and the expected strings must keep that last blank.
QString Shape(const TRoutineSignature &Sig) {
  QStringList params;
  for (const TRoutineParam &p : Sig.Params)
    params << (p.Mode.isEmpty() ? QString() : p.Mode + u' ') + p.Name + u' ' + p.Type;
  return Sig.Name + u'(' + params.join(QStringLiteral(", ")) + QStringLiteral("): ") +
         Sig.ResultType;
}

class Signature : public testing::TestWithParam<TSignatureCase> {};

// Both checks use the same parsed signature, so a parsing mistake can show up in the shape and in
// the call.
TEST_P(Signature, GivesEveryParameterItsTypeAndMode) {
  const TRoutineSignature sig = ParseSignature(QString::fromLatin1(GetParam().Decl));
  EXPECT_EQ(Shape(sig), QLatin1String(GetParam().Shape));
  EXPECT_EQ(ExampleCall(sig), QLatin1String(GetParam().Call));
}

// A mode and a type hold for each name of their group: "var SSTm, SSErr: double" gives two var
// parameters. The mark before the dot is no part of the name. In calls the modes vanish, empty
// parentheses are left out, and the result type picks the variable: x for double, n for integer,
// cl for TColor, r for TVariantArray.
INSTANTIATE_TEST_SUITE_P(
    Declarations, Signature,
    testing::Values(
        TSignatureCase{"GroupsOfNames",
                       "function Anova1F (Data: TDoubleArray; var SSTm, SSErr: double; var DFTm: "
                       "integer): double;",
                       "Anova1F(Data TDoubleArray, var SSTm double, var SSErr double, var DFTm "
                       "integer): double",
                       "x := Anova1F(Data, SSTm, SSErr, DFTm);"},
        TSignatureCase{"NoParametersNoSemicolon", "function CPUCount: integer",
                       "CPUCount(): integer", "n := CPUCount;"},
        TSignatureCase{"Procedure", "procedure couts (s: string);",
                       "couts(s string): ", "couts(s);"},
        TSignatureCase{"ProcedureWithoutParameters", "procedure Pause;", "Pause(): ", "Pause;"},
        TSignatureCase{"DiscardedMark",
                       "function [discarded].ScaleVector (var Data: TDoubleArray; RSMode: "
                       "TRescaleMode): integer;",
                       "ScaleVector(var Data TDoubleArray, RSMode TRescaleMode): integer",
                       "n := ScaleVector(Data, RSMode);"},
        TSignatureCase{"OpenArrayAndConst",
                       "function InterpolateColPal (const ColPal: TColorPalette; ColorList: array "
                       "of TColor): TColor;",
                       "InterpolateColPal(const ColPal TColorPalette, ColorList array of TColor): "
                       "TColor",
                       "cl := InterpolateColPal(ColPal, ColorList);"},
        TSignatureCase{"ObjectResult", "function ShowDialog: TVariantArray;",
                       "ShowDialog(): TVariantArray", "r := ShowDialog;"}),
    RowName<TSignatureCase>);

TEST(RoutineTexts, BlocksOfNameTextAndExample) {
  // A line at the left margin starts a block, indented lines belong to it, and a line starting
  // with # is skipped.
  const TRoutineTexts texts =
      ParseRoutineTexts(QStringLiteral("# a comment\n"
                                       "couts\n"
                                       "  Writes the text s\n"
                                       "  as one line.\n"
                                       "\n"
                                       "  Example: couts('done');\n"
                                       "VrloVersion\n"
                                       "  The version.\n"
                                       "couts\n"
                                       "  a second text for the same name\n"));
  // Three blocks give two entries because "couts" comes twice; the checks below show that its
  // first text wins.
  ASSERT_EQ(texts.size(), 2u);
  // The two indented lines are joined by one blank, and the example line stays out of the
  // description.
  EXPECT_EQ(texts.at(QStringLiteral("couts")).What, "Writes the text s as one line.");
  EXPECT_EQ(texts.at(QStringLiteral("couts")).Example, "couts('done');");
  // The name is written "VrloVersion" but looked up in lower case. A block without an example line
  // gives an empty string.
  EXPECT_EQ(texts.at(QStringLiteral("vrloversion")).Example, "");
}

TEST(RoutineTexts, PageSectionsEscapeTheTextAndFallBackToACall) {
  const TRoutineSignature sig =
      ParseSignature(QStringLiteral("function Less (a, b: double; var c: integer): boolean;"));
  // The empty example makes the page fall back to a generated call, checked below as "ok :=
  // Less(a, b, c);".
  const TRoutineText text{QStringLiteral("True when a < b."), QString()};
  const QString html = RoutineHelpHtml(sig, &text);
  EXPECT_TRUE(html.contains(QLatin1String("<p>True when a &lt; b.</p>")));
  // The match ends at "(var:", so the wording after it can change without breaking the test.
  EXPECT_TRUE(html.contains(QLatin1String("<li><code>c</code>: integer (var:")));
  EXPECT_TRUE(html.contains(QLatin1String("<h2>Result</h2>\n<p>boolean</p>")));
  EXPECT_TRUE(html.contains(QLatin1String("<pre>ok := Less(a, b, c);</pre>")));
  // A null text stands for a routine without a description; the page must still state that it has
  // no parameters and no result.
  const QString bare = RoutineHelpHtml(ParseSignature(QStringLiteral("procedure Pause;")), nullptr);
  EXPECT_TRUE(bare.contains(QLatin1String("<p>None.</p>")));
  EXPECT_TRUE(bare.contains(QLatin1String("None: a procedure.")));
}

}  // namespace
