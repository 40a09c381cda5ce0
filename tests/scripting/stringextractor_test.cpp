// The text extractor as scripts reach it: the emitted pairs land in the output array, which a
// rejected program leaves empty.
#include "scripting/library/stringextractor.h"
#include "foundation/assocarray.h"

#include <gtest/gtest.h>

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
