// The text extractor as scripts reach it: the emitted pairs land in the output array, which a
// rejected program leaves empty; the script function with its trace line.
#include "scriptcases.h"

#include "foundation/assocarray.h"
#include "scripting/bindings/classtables.h"
#include "scripting/library/stringextractor.h"

namespace {

TEST(StringExtractor, EmitsIntoTheOutputArray) {
  TAssocArray out;
  out.Add("stale", 1);
  EXPECT_EQ(StringExtractor("w=12.5kg", {"find(1,'=');inc(1)", "copy(4,w)", "emit(w=w)"}, out), 0);
  EXPECT_EQ(out.NumEntries(), 1);
  EXPECT_EQ(out.ResolveAsString("w"), "12.5");
}

TEST(StringExtractor, RejectedCommandsGiveMinusOneAndAnEmptyOutput) {
  TAssocArray out;
  out.Add("stale", 1);
  EXPECT_EQ(StringExtractor("abc", {"calc(x = 1)", "emit(y=x+1)"}, out), -1);
  EXPECT_EQ(out.NumEntries(), 0);
}

}  // namespace

namespace {

class StringExtractorScript : public ScriptCaseTest {
 protected:
  void SetUp() override {
    ScriptCaseTest::SetUp();
    AddScriptBindingsApi();
  }
};

TEST_F(StringExtractorScript, ResultsAndTraceLines) {
  Check({"Extract",
         "var cmds: TStringList; res: TAssocArray; begin cmds := TStringList.Create;"
         " res := TAssocArray.Create(nil); cmds.Add('copy(3,a)'); cmds.Add('emit(a=a)');"
         " StringExtractor('abcdef', cmds, res); FuncMon(false); couts(res.ResolveAsString('a'));"
         " FuncMon(true); cmds.Clear; cmds.Add('emit(y=x+1)'); StringExtractor('abc', cmds, res);"
         " StringExtractor('abc', cmds, nil); cmds.Free; res.Free; end.",
         {"StringExtract0", "FuncMon(FALSE)", "abc", "FuncMon(TRUE)", "StringExtract-1",
          "StringExtract-1"}});
}

}  // namespace
