// One script per bound class calls every member with the function monitor on; its output must
// equal the golden text, whose trace lines follow the member templates.
#include "bindings_helpers.h"

#include "foundation/random.h"

namespace {

class ClassScript : public BindingsTest, public ::testing::WithParamInterface<const char *> {};

TEST_P(ClassScript, OutputMatchesTheGoldenText) {
  const QString name = QString::fromLatin1(GetParam());
  const QString source = TestData(name + QStringLiteral(".iscr"));
  ASSERT_FALSE(source.isEmpty());
  SetRandSeed(4711);
  RunOk(source);
  ExpectGoldenOutput(name);
  EXPECT_FALSE(DataChangedByScript && name == u"tvector");
}

INSTANTIATE_TEST_SUITE_P(Bindings, ClassScript,
                         ::testing::Values("tvector", "tmatrix", "tmat4d", "tassocarray", "tbitfld",
                                           "t2darraystack", "tfeatmatprops", "tdatatable1", "tdatatable2", "tcurvefit", "tfeaturematrix", "tmembasedlearner"),
                         [](const auto &info) { return std::string(info.param); });

}  // namespace
