/*
 * Pins the numeric values of shared enumerations, the storage behind the rectangle's corner views,
 * the error classes with their message builders, and the progress counter. The error tests throw
 * through one template helper, which catches by base type, so the classes are held to one
 * contract. The progress test works on a global count and a global hook; it therefore measures
 * from the count it finds and takes its hook away again.
 */
#include "foundation/basetypes.h"
#include "foundation/calcprogress.h"
#include "foundation/errors.h"

#include <QObject>

#include <gtest/gtest.h>

// Stored settings and scripts rely on these ordinals.
TEST(BaseTypes, EnumerationOrdinals) {
  struct Row { int value, expected; const char *name; };
  const Row rows[] = {
      {bfTile, 2, "bfTile"},           {bbFaces, 2, "bbFaces"},
      {csSystem, 1, "csSystem"},       {dsBoth, 3, "dsBoth"},
      {ftUserText, 4, "ftUserText"},   {sctYR, 3, "sctYR"},
      {vaBottom, 2, "vaBottom"},       {ylYYYY, 2, "ylYYYY"},
      {doYYMMDD, 2, "doYYMMDD"},       {dtAllTicks, 3, "dtAllTicks"},
      {ssBox, 1, "ssBox"},             {fsEngraved, 5, "fsEngraved"},
      {dmUserDef, 5, "dmUserDef"},     {dmEuclid, 2, "dmEuclid"},
      {tfAMPM, 2, "tfAMPM"},           {dirRightward, 3, "dirRightward"},
      {orHoriz, 1, "orHoriz"},         {apRows, 1, "apRows"},
      {eopStdDev, 4, "eopStdDev"},     {atZAxis, 2, "atZAxis"},
      {dimT, 3, "dimT"},               {tsUndefined, 2, "tsUndefined"},
      {chBox, 5, "chBox"},             {tlamBoth, 3, "tlamBoth"},
      {tlShadow, 4, "tlShadow"},       {tlsimple, 1, "tlsimple"},
      {csvTab, 5, "csvTab"},           {csvComma, 3, "csvComma"},
      {zpmColZoomRight, 2, "zpmColZoomRight"}, {lgSpanish, 4, "lgSpanish"},
      {msFinished, 3, "msFinished"},   {maZoomPanColors, 18, "maZoomPanColors"},
      {maDragLabel, 11, "maDragLabel"}, {zsDrawWin, 1, "zsDrawWin"},
  };
  for (const Row &r : rows)
    EXPECT_EQ(r.value, r.expected) << r.name;
}

TEST(BaseTypes, RectViewsShareStorage) {
  TRectDouble r{1, 2, 3, 4};
  // Only Left and Top are written: {1, 2, 3, 4} becomes {5, 6, 3, 4}, so BottomRight must still
  // read 3 and 4.
  r.SetTopLeft({5, 6});
  EXPECT_EQ(r.Left, 5);
  EXPECT_EQ(r.Top, 6);
  EXPECT_EQ(r.BottomRight().X, 3);
  EXPECT_EQ(r.BottomRight().Y, 4);
}

// Throws twice because one throw reaches only one handler. A class that lacks either base would
// let its exception escape from here and fail the test.
template <class E> void ExpectCaughtAsBase() {
  try {
    throw E(QStringLiteral("boom"));
  } catch (const EQKTError &e) {
    EXPECT_EQ(e.Message(), "boom");
  }
  try {
    throw E(QStringLiteral("boom"));
  } catch (const std::exception &e) {
    EXPECT_STREQ(e.what(), "boom");
  }
}

TEST(Errors, EveryClassIsCaughtByItsRoots) {
  ExpectCaughtAsBase<EQKTError>();
  ExpectCaughtAsBase<EQKTColArrayError>();
  ExpectCaughtAsBase<EQKTStringlError>();
  ExpectCaughtAsBase<EQKTFileSysError>();
  ExpectCaughtAsBase<EQKTMath1Error>();
  ExpectCaughtAsBase<EQKTDStructError>();
  ExpectCaughtAsBase<EQKTVectorError>();
  ExpectCaughtAsBase<EQKTMatrixError>();
}

TEST(Errors, ComponentMessageForm) {
  QObject vec;
  vec.setObjectName("Vec1");
  EXPECT_EQ(ComponentErrorMessage(&vec, "vectors have different dimensions"),
            "Component \"Vec1\": vectors have different dimensions");
  // An object without a name still gets its pair of quotes, so the prefix keeps the same form.
  QObject unnamed;
  EXPECT_EQ(ComponentErrorMessage(&unnamed, "x"), "Component \"\": x");
  try {
    RaiseComponentError<EQKTVectorError>(&unnamed, MsgNotEnoughMemory);
    // Reached only if the raise returns normally, which must fail the test.
    FAIL();
  } catch (const EQKTVectorError &e) {
    EXPECT_TRUE(e.Message().startsWith("Component \"\": "));
    EXPECT_TRUE(e.Message().endsWith("not enough memory on heap"));
  }
  EXPECT_EQ(RoutineErrorMessage("Polynomial", "invalid order of polynomial"),
            "Polynomial: invalid order of polynomial");
}

TEST(CalcProgress, AdvanceCallsHookWithNewCount) {
  const double start = CalcProgressCount;
  double seen = -1;
  OnCalcProgress = [&](double c) { seen = c; };
  AdvanceCalcProgress(2.5);
  // The hook holds a reference to the local variable seen, so it must be gone before this test
  // returns.
  OnCalcProgress = nullptr;
  EXPECT_DOUBLE_EQ(seen, start + 2.5);
  AdvanceCalcProgress();  // no hook: must not fail
  // The first step of 2.5 plus the default step of 1 makes 3.5.
  EXPECT_DOUBLE_EQ(CalcProgressCount, start + 3.5);
}
