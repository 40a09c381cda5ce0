// TMemBasedLearner from scripts: what the compiler refuses, and the clamped neighbour count.
#include "bindings_helpers.h"

namespace {

// A statement that must not compile, and the name that gtest shows for it. The statement is placed
// into a script that declares the learner l and the integer i.
struct TRefusedCase {
  const char *Name;
  const char *Body;
};

// The first two use a procedure as if it returned a value; the other two assign to lists that
// scripts may only read.
const TRefusedCase RefusedCases[] = {
    {"StoreModelBinAsAValue", "Keep(l.StoreModelBin('m.bin', 'x'));"},
    {"StoreModelXMLAsAValue", "i := l.StoreModelXML('m.xml', 'x');"},
    {"WritingTheNeighbourList", "l.kNNOfModelData[1, 1] := 2;"},
    {"WritingTheNeighbourDistance", "l.kNNDistOfModelData[1, 1] := 2;"},
};

class RefusedByTheCompiler : public BindingsTest,
                             public ::testing::WithParamInterface<TRefusedCase> {};

TEST_P(RefusedByTheCompiler, Compiles) {
  const QString body = QString::fromLatin1(GetParam().Body);
  EXPECT_EQ(Run(QStringLiteral("var l: TMemBasedLearner; i: integer;\n"
                               "begin l := TMemBasedLearner.Create(nil); %1 l.Free; end.")
                    .arg(body)),
            -2);
  // The counterpart: StoreModelBin as a plain statement compiles and runs, so the refusals above
  // come from the way a member is used and not from an unknown name.
  EXPECT_EQ(Run(QStringLiteral("var l: TMemBasedLearner;\n"
                               "begin l := TMemBasedLearner.Create(nil);"
                               " l.StoreModelBin('m.bin', 'x'); l.Free; end.")),
            0);
}

INSTANTIATE_TEST_SUITE_P(Learner, RefusedByTheCompiler, ::testing::ValuesIn(RefusedCases),
                         [](const auto &info) { return std::string(info.param.Name); });

// The upper limit is the smaller of row count and 100: asking for 500 gives 50 with 50 rows and
// 100 with 300 rows. Asking for 0 gives 1 both times, hence 50, 1, 100, 1.
TEST_F(BindingsTest, NumNearestNbStaysWithinTheModelAndOneHundred) {
  RunOk(
      "var l: TMemBasedLearner; t: TDataTable; rows: integer;\n"
      "begin l := TMemBasedLearner.Create(nil); t := TDataTable.Create(nil);\n"
      " for rows := 1 to 2 do begin\n"
      "  if rows = 1 then t.Resize(2, 50) else t.Resize(2, 300);\n"
      "  l.ModelData := t; l.NumNearestNb := 500; Keep(l.NumNearestNb);\n"
      "  l.NumNearestNb := 0; Keep(l.NumNearestNb); end;\n"
      " t.Free; l.Free; end.",
      false);
  EXPECT_EQ(Kept, std::vector<double>({50, 1, 100, 1}));
}

}  // namespace
