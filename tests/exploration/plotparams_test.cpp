// The plot parameters: defaults of a first run, the stored form and Assign.
#include "explorationfixture.h"

#include "charts/chartlayout.h"
#include "foundation/registryhelpers.h"
#include "shell/commdata.h"

namespace {

// Writes raw text under MainRegKey, so a test can hand ReadPlotParamsFromReg strings that need not
// come from WritePlotParamsToReg. Call it before the read.
void Store(const QString &Name, const QString &Value) {
  SetRegValue(HKEY_CURRENT_USER, MainRegKey, Name, Value);
}

// The first-run test stores nothing itself, so it depends on the base fixture to provide a
// registry without plot values.
class PlotParamsReg : public ExplorationWorld {};

TEST_F(PlotParamsReg, FirstRunGivesColumnIndexPlotOfColumnOneWithRegistryColours) {
  TPlotParams p;
  ReadPlotParamsFromReg(p);
  EXPECT_EQ(p.KindOfDisp, kdColIdx);
  EXPECT_EQ(p.DispIx[1], 1);
  EXPECT_EQ(p.ModeDisp, mdSymbols);
  EXPECT_EQ(p.ModeIx, 16);
  EXPECT_TRUE(p.UseClassColors());
  EXPECT_EQ(p.DataAttrib(), daNone);
  EXPECT_EQ(p.LabelMode, -1);
  EXPECT_EQ(p.HistNumCh, 7);
  EXPECT_EQ(p.HistDist, 1);
  EXPECT_EQ(p.HistAnchor, 0);
  EXPECT_FALSE(p.ClassifHisto);
  // Entry 0 only keeps the indices aligned with Colors; the loop compares 1 to 8.
  const std::array<TColor, 9> expected = {0,       0,        2759168, 16710385, 255,
                                          8947780, 16711680, 8943360, 15658734};
  for (int i = 1; i <= 8; ++i) EXPECT_EQ(p.Colors[i], expected[i]) << "colour " << i;
}

// One registry value per row, with all three fields expected after the read. The two fields the
// row does not store must keep their defaults: width 1, anchor 0, ClassifHisto false.
struct TStoredValue {
  std::string name;
  QString Value, Key;
  double HistDist, HistAnchor;
  bool ClassifHisto;
};

class StoredValue : public ExplorationWorld, public testing::WithParamInterface<TStoredValue> {};

TEST_P(StoredValue, ReadsAsTheTableSays) {
  const TStoredValue &c = GetParam();
  Store(c.Key, c.Value);
  TPlotParams p;
  ReadPlotParamsFromReg(p);
  EXPECT_DOUBLE_EQ(p.HistDist, c.HistDist);
  EXPECT_DOUBLE_EQ(p.HistAnchor, c.HistAnchor);
  EXPECT_EQ(p.ClassifHisto, c.ClassifHisto);
}

// A width that is zero, negative or not a number falls back to 1. The anchor accepts a decimal
// comma, a point, or a blank followed by an exponent form. ClassifHisto is true for "TRUE" but not
// for "true".
INSTANTIATE_TEST_SUITE_P(
    Registry, StoredValue,
    testing::Values(TStoredValue{"WidthZero", "0", "HistBinWidth", 1, 0, false},
                    TStoredValue{"WidthNegative", "-2.5", "HistBinWidth", 1, 0, false},
                    TStoredValue{"WidthText", "wide", "HistBinWidth", 1, 0, false},
                    TStoredValue{"AnchorComma", "1,5", "HistAnchor", 1, 1.5, false},
                    TStoredValue{"AnchorPoint", "1.5", "HistAnchor", 1, 1.5, false},
                    TStoredValue{"AnchorExponent", " 1.5000000000000E+00", "HistAnchor", 1, 1.5,
                                 false},
                    TStoredValue{"ClassifUpper", "TRUE", "ClassifHisto", 1, 0, true},
                    TStoredValue{"ClassifLower", "true", "ClassifHisto", 1, 0, false}),
    RowName<TStoredValue>);

// Each bad text falls back by itself: 300 is above the range of a byte and gives 16, "x" gives
// IdentClassColors, and the empty DispIx2 gives 1. The valid "12" stored beside them is still read
// as 12.
TEST_F(PlotParamsReg, UnparsableIntegersAndBytesOutOfRangeGiveTheirDefaults) {
  Store("ModeIx", "300");
  Store("Ident", "x");
  Store("DispIx2", "");
  Store("HistNumCh", "12");
  TPlotParams p;
  ReadPlotParamsFromReg(p);
  EXPECT_EQ(p.ModeIx, 16);
  EXPECT_EQ(p.Ident, IdentClassColors);
  EXPECT_EQ(p.DispIx[2], 1);
  EXPECT_EQ(p.HistNumCh, 12);
}

TEST_F(PlotParamsReg, StoringAndReadingBackReproducesTheStoredFields) {
  TPlotParams p;
  p.LabelMode = 0;
  p.ModeDisp = mdClassLines;
  p.ModeIx = 201;
  p.ClassifHisto = true;
  p.HistNumCh = 33;
  p.KindOfDisp = kdPareto;
  p.Ident = 0x83;
  p.IdentIx = 5;
  p.DispIx = {0, 4, 3, 2, 1};
  // Thirteen significant digits, the most the stored form holds, so a shorter text would fail the
  // comparison after reading back.
  p.HistAnchor = -0.1234567890123;
  p.HistDist = 2.5e-7;
  // Eight different colours, the largest 8000024, so two entries swapped on the way would show.
  for (int i = 1; i <= 8; ++i) p.Colors[i] = TColor(i * 1000003);
  WritePlotParamsToReg(p);
  // The fixed form has a sign place, 13 decimals and a two-digit exponent: " 2.5000000000000E-07"
  // is 1 + 15 + 4 = 20 characters.
  EXPECT_EQ(GetRegValue(HKEY_CURRENT_USER, MainRegKey, "HistBinWidth").size(), 20);
  TPlotParams q;
  ReadPlotParamsFromReg(q);
  EXPECT_EQ(q.LabelMode, 0);
  EXPECT_EQ(q.ModeDisp, mdClassLines);
  EXPECT_EQ(q.ModeIx, 201);
  EXPECT_TRUE(q.ClassifHisto);
  EXPECT_EQ(q.HistNumCh, 33);
  EXPECT_EQ(q.KindOfDisp, kdPareto);
  EXPECT_EQ(q.Ident, 0x83);
  EXPECT_EQ(q.IdentIx, 5);
  EXPECT_EQ(q.DispIx, p.DispIx);
  EXPECT_EQ(q.Colors, p.Colors);
  EXPECT_DOUBLE_EQ(q.HistAnchor, -0.1234567890123);
  EXPECT_DOUBLE_EQ(q.HistDist, 2.5e-7);
}

// Assign copies the caption, kind, indices and depth, but FixLblX and FixLblY stay those of the
// target.
TEST(PlotParams, AssignKeepsTheTargetsFixedLabels) {
  TPlotParams source, target;
  source.FixLblX = "sx";
  source.FixLblY = "sy";
  source.Caption = "c";
  source.KindOfDisp = kdHisto;
  source.DispIx = {0, 1, 2, 3, 4};
  source.HistoDepth = 7;
  target.FixLblX = "tx";
  target.FixLblY = "ty";
  target.Assign(source);
  EXPECT_EQ(target.FixLblX, "tx");
  EXPECT_EQ(target.FixLblY, "ty");
  EXPECT_EQ(target.Caption, "c");
  EXPECT_EQ(target.KindOfDisp, kdHisto);
  EXPECT_EQ(target.DispIx, source.DispIx);
  EXPECT_EQ(target.HistoDepth, 7);
}

TEST(PlotParams, ScriptPropertiesReadTheFields) {
  TPlotParams p;
  p.SetDefaultColors();
  EXPECT_EQ(p.property("ColorScale").toInt(), 3158064);
  EXPECT_EQ(p.property("ColorOuterBG").toInt(), int(clBtnFace));
  p.HistNumCh = 7;
  // The property reports one more than the field: 7 gives 8.
  EXPECT_EQ(p.property("HistoNumBins").toInt(), 8);
  // Both properties write into Ident. The expected OR proves that setting DataAttrib leaves the
  // class colour part in place.
  p.setProperty("UseClassColors", true);
  p.setProperty("DataAttrib", int(daClassNumbers));
  EXPECT_EQ(p.Ident, IdentClassColors | daClassNumbers);
  p.KindOfDisp = kdColIdx;
  // YAxis gives 0 here although element 2 is 5, so for this kind of display it does not simply
  // hand out that element.
  p.DispIx = {0, 3, 5, 0, 0};
  EXPECT_EQ(p.property("XAxis").toInt(), 3);
  EXPECT_EQ(p.property("YAxis").toInt(), 0);
}

}  // namespace

// Command scripts set the display indices by name through the meta-object system.
TEST(PlotParamsInvokable, SetDispIxWritesOneIndexAndIgnoresOthers) {
  // invokeMethod returns true once the method is found and called, so the refusal of index 5, one
  // past the last element, shows only in the array: 9 appears nowhere and 3 stays at index 1.
  TPlotParams p;
  ASSERT_TRUE(QMetaObject::invokeMethod(&p, "SetDispIx", Q_ARG(int, 1), Q_ARG(int, 3)));
  ASSERT_TRUE(QMetaObject::invokeMethod(&p, "SetDispIx", Q_ARG(int, 5), Q_ARG(int, 9)));
  EXPECT_EQ(p.DispIx, (std::array<int, 5>{0, 3, 0, 0, 0}));
}
