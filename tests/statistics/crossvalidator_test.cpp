// TCrossValidator: test-set drawing, error sums, class counts, abort and failures.
#include "statistics/crossvalidator.h"
#include "foundation/random.h"
#include "matrix/matrix.h"
#include "statistics/errors.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

// A validator over n objects whose predictor is the row number and whose "model" answers
// response(predictor) with threshold thresh.
struct TScripted {
  TCrossValidator cv;
  std::vector<size_t> trainSizes;
  TIntArray testedRows;
  // Both handlers capture this, so a TScripted must stay where it was built: a copy would go on
  // recording into the original.
  TScripted(const TDoubleArray &y, std::function<double(double)> response, double thresh = 0.5) {
    const int n = static_cast<int>(y.size());
    cv.XMat()->Resize(1, n);
    cv.YMat()->Resize(1, n);
    // The predictor is the row number counted from 1, which lets the apply handler tell from x[0]
    // alone which object is being tested.
    for (int r = 0; r < n; ++r) cv.XMat()->Mat[0][r] = r + 1, cv.YMat()->Mat[0][r] = y[r];
    cv.OnModelCreateRequest = [this](QObject *, int, const TIntArray &list, bool &ok) {
      trainSizes.push_back(list.size());
      ok = true;
    };
    cv.OnModelApplyRequest = [this, response, thresh](QObject *, int, const TDoubleArray &x,
                                                      TDoubleArray &resp, TDoubleArray &th) {
      testedRows.push_back(static_cast<int>(x[0]));
      resp = {response(x[0])};
      th = {thresh};
    };
  }
};

TEST(TCrossValidator, TestSetSizeIsLimitedAndEveryObjectTestedOnce) {
  SetRandSeed(7);
  TScripted s(TDoubleArray(10, 0.0), [](double) { return 0.0; });
  s.cv.SetSizeTestSet(7);
  ASSERT_TRUE(s.cv.Execute());
  // Of 10 objects, 7 were asked for and 6 are allowed. The first round tests 6 and trains on 4,
  // the second tests the remaining 4 and trains on 6.
  EXPECT_EQ(s.cv.SizeTestSet(), 6);
  EXPECT_EQ(s.trainSizes, (std::vector<size_t>{4, 6}));
  // Test sets are drawn at random, so the rows are sorted before checking that each occurs exactly
  // once.
  std::sort(s.testedRows.begin(), s.testedRows.end());
  EXPECT_EQ(s.testedRows, (TIntArray{1, 2, 3, 4, 5, 6, 7, 8, 9, 10}));
  EXPECT_FALSE(s.cv.IsExecuting());

  TScripted loo(TDoubleArray(5, 0.0), [](double) { return 0.0; });
  loo.cv.SetSizeTestSet(0);
  // A size of 0 is raised to 1 at once, before Execute. Five objects then give five rounds, each
  // trained on the other four.
  EXPECT_EQ(loo.cv.SizeTestSet(), 1);
  ASSERT_TRUE(loo.cv.Execute());
  EXPECT_EQ(loo.trainSizes, std::vector<size_t>(5, 4));
  std::sort(loo.testedRows.begin(), loo.testedRows.end());
  EXPECT_EQ(loo.testedRows, (TIntArray{1, 2, 3, 4, 5}));
}

TEST(TCrossValidator, PressAndRmsep) {
  TScripted s({1, 2, 3, 4}, [](double x) { return x + 0.5; });
  ASSERT_TRUE(s.cv.Execute());
  // Each prediction is 0.5 too high, so the squared errors sum to 4 * 0.25 = 1 and the root of 1 /
  // 4 is 0.5. Index 2 has no response column and gives -1.
  EXPECT_DOUBLE_EQ(s.cv.GetRMSEP(1), 0.5);
  EXPECT_EQ(s.cv.RMSEP(2), -1.0);
}

TEST(TCrossValidator, ClassCountsWithOneRuleAtTheThreshold) {
  // Rows 1..6: y = 1 positive, anything else (also 2) negative; responses 0.5 equal the
  // threshold and count as predicted positive for either class.
  const TDoubleArray y = {1, 1, 0, 2, 1, 0};
  const TDoubleArray resp = {0.5, 0.1, 0.5, 0.9, 0.9, 0.1};
  TScripted s(y, [&](double x) { return resp[int(x) - 1]; });
  ASSERT_TRUE(s.cv.Execute());
  // Rows 1 and 5 are true positives, row 2 a false negative, rows 3 and 4 false positives and row
  // 6 a true negative.
  EXPECT_EQ(s.cv.TPCnt(1), 2);
  EXPECT_EQ(s.cv.FNCnt(1), 1);
  EXPECT_EQ(s.cv.FPCnt(1), 2);
  EXPECT_EQ(s.cv.TNCnt(1), 1);
  EXPECT_DOUBLE_EQ(s.cv.TPRate(1), 2.0 / 3.0);
  EXPECT_DOUBLE_EQ(s.cv.FPRate(1), 2.0 / 3.0);
  EXPECT_DOUBLE_EQ(s.cv.TNRate(1), 1.0 / 3.0);
  EXPECT_DOUBLE_EQ(s.cv.FNRate(1), 1.0 / 3.0);
  EXPECT_DOUBLE_EQ(s.cv.MatthewsCorr(1), (2.0 * 1 - 2.0 * 1) / 9.0);

  TScripted positives({1, 1, 1}, [](double) { return 1.0; });
  ASSERT_TRUE(positives.cv.Execute());
  // With no negatives the false positive rate has a zero denominator and is set to 1; with no
  // positives the true positive rate below is set to 0.
  EXPECT_EQ(positives.cv.FPRate(1), 1.0);
  TScripted negatives({0, 0, 0}, [](double) { return 1.0; });
  ASSERT_TRUE(negatives.cv.Execute());
  EXPECT_EQ(negatives.cv.TPRate(1), 0.0);
}

TEST(TCrossValidator, AbortAndRepeatedFailure) {
  TScripted s({1, 0, 1, 0}, [](double) { return 1.0; });
  s.cv.OnCheckAbort = [](QObject *, bool &abort) { abort = true; };
  EXPECT_FALSE(s.cv.Execute());
  // The abort is noticed after one object has been applied. Partial sums are not reported: errors
  // and counts read -1, which no finished run can give.
  EXPECT_EQ(s.testedRows.size(), 1u);
  EXPECT_EQ(s.cv.GetRMSEP(1), -1.0);
  EXPECT_EQ(s.cv.TPCnt(1), -1);
  EXPECT_EQ(s.cv.FNCnt(1), -1);

  TScripted never({1, 0, 1, 0}, [](double) { return 1.0; });
  int attempts = 0;
  never.cv.OnModelCreateRequest = [&](QObject *, int, const TIntArray &, bool &ok) {
    ++attempts;
    ok = false;
  };
  EXPECT_FALSE(never.cv.Execute());
  // A model that can never be built must not loop for ever, so the validator gives up after 100
  // attempts.
  EXPECT_EQ(attempts, 100);
  EXPECT_EQ(never.cv.TNCnt(1), -1);
}

TEST(TCrossValidator, Checks) {
  TScripted s({1, 0, 1}, [](double) { return 1.0; });
  s.cv.YMat()->Resize(1, 4);
  try {
    s.cv.Execute();
    FAIL();
  } catch (const EQKTStatisError &e) {
    EXPECT_EQ(e.Message(), "TCrossValidator.Execute: number of rows of XMat and YMat not equal");
  }
  // Equal row counts are restored first, so that the next exception can only be due to the missing
  // apply handler.
  s.cv.YMat()->Resize(1, 3);
  s.cv.OnModelApplyRequest = nullptr;
  EXPECT_THROW(s.cv.Execute(), EQKTStatisError);
  TCrossValidator fresh;
  fresh.OnModelApplyRequest = [](QObject *, int, const TDoubleArray &, TDoubleArray &,
                                 TDoubleArray &) {};
  try {
    fresh.Execute();
    FAIL();
  } catch (const EQKTStatisError &e) {
    EXPECT_EQ(e.Message(), "TCrossValidator: OnModelCreateRequest event is not assigned");
  }
  EXPECT_EQ(fresh.SizeTestSet(), 2);
  EXPECT_EQ(fresh.GetTPCnt(1), -1);
}

}  // namespace
