// The box plot: settings, the boxes in the display list, labels, ranges, files and a picture.
#include "charts/boxplot.h"
#include "foundation/errors.h"
#include "foundation/formatting.h"
#include "foundation/stringutils.h"
#include "tests/common/testpaths.h"

#include <QFile>
#include <cmath>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {
// Column c holds the values first + c - 1 .. first + c + 3 (five rows).
void FillColumns(TDataTable &t, int cols, double first) {
  // The table gets its size first, because the names and values below need their columns and rows
  // to exist.
  t.SetNrOfColumns(cols);
  t.SetNrOfRows(5);
  for (int c = 1; c <= cols; ++c) {
    t.SetColName(c, QStringLiteral("col %1").arg(c));
    // With first = 2, column 1 holds 2 to 6, column 2 holds 3 to 7 and column 3 holds 4 to 8. The
    // expected numbers in the tests build on this.
    for (int r = 1; r <= 5; ++r) t.SetElem(c, r, first + c - 1 + r - 1);
  }
}

// A plot with its table attached and painting switched on. Once constructed, its display list
// already holds the boxes, so tests can count items without a drawing call.
struct TShownBoxPlot {
  TBoxPlot Plot;
  TDataTable Table;
  TShownBoxPlot(int cols = 3, double first = 2) {
    Plot.SetBounds(0, 0, 400, 300);
    FillColumns(Table, cols, first);
    Plot.AssignAnotherDataTable(&Table);
    Plot.SetSuppressPaint(false);
  }
  // Counts the displayed items of one kind by their fill colour, not their pen colour. The value
  // 0xFFFFFFFF accepts any fill.
  int Count(TrcItem kind, TColor colour) const {
    int n = 0;
    for (int i = 0; i < Plot.NumItems(); ++i) {
      const TrcChartItem it = Plot.GetChartItem(i);
      if (it.ItemKind == kind && (colour == 0xFFFFFFFF || it.FillColor == colour)) ++n;
    }
    return n;
  }
};
}  // namespace

TEST(BoxPlot, SettingsAreClampedOrIgnored) {
  TBoxPlot p;
  // The width is limited to the range 0 to 1: 1.5 becomes 1 and -0.2 becomes 0, while values
  // inside and at the border stay as they are.
  const struct { double In, Out; } widths[] = {{1.5, 1}, {-0.2, 0}, {0, 0}, {0.7, 0.7}};
  for (const auto &w : widths) {
    p.SetBoxWidth(w.In);
    EXPECT_EQ(p.BoxWidth(), w.Out) << w.In;
  }
  // An unknown symbol is ignored and not limited: 52 leaves the initial 5 in place, whereas 51 is
  // still accepted.
  p.SetSymbolMean(52);
  EXPECT_EQ(p.SymbolMean(), 5);
  p.SetSymbolMean(51);
  EXPECT_EQ(p.SymbolMean(), 51);
}

TEST(BoxPlot, DrawsOneBoxPerColumnWithNumbers) {
  TShownBoxPlot s(60);
  EXPECT_EQ(s.Plot.ItemCount(tkRect), 60);
  EXPECT_TRUE(s.Plot.TextLabel(50).Visible());
  EXPECT_EQ(s.Plot.TextLabel(50).Caption(), "col 50");
  s.Table.SetNrOfColumns(2);
  // Marks the five cells of column 2 as empty. Its box disappears, so one rectangle is left, but
  // its label stays because the column still exists; label 3 goes with its column.
  s.Table.SetCellStates(2, 1, 2, 5, csEmpty, loOR);
  s.Plot.BoxDataChanged();  // size and state changes are not data changes of the table
  EXPECT_EQ(s.Plot.ItemCount(tkRect), 1);
  EXPECT_TRUE(s.Plot.TextLabel(2).Visible());
  EXPECT_FALSE(s.Plot.TextLabel(3).Visible());
}

TEST(BoxPlot, MeanSymbolZeroDrawsALineAcrossTheBox) {
  TShownBoxPlot s(1);
  // Counted beforehand, as the box has other lines as well. Symbol 0 must exchange exactly one
  // mark for one line, and the setter alone must bring the display list up to date.
  const int lines = s.Plot.ItemCount(tkLine);
  const int marks = s.Plot.ItemCount(tkMarkAt);
  s.Plot.SetSymbolMean(0);
  EXPECT_EQ(s.Plot.ItemCount(tkLine), lines + 1);
  EXPECT_EQ(s.Plot.ItemCount(tkMarkAt), marks - 1);
}

TEST(BoxPlot, OrientationExchangesTheRanges) {
  TShownBoxPlot s;
  // The arguments are low x, low y, high x, high y: x runs from 0 to 4 and y from -1 to 9. Turning
  // the plot gives x the range -1 to 9 and y the range 0 to 4. The scale that counts the columns
  // is hidden, and label 2 moves to y = 2.
  s.Plot.SetRange(0, -1, 4, 9);
  s.Plot.SetOrientation(bpltHorizontal);
  EXPECT_EQ(s.Plot.Scale1X()->RangeLow(), -1);
  EXPECT_EQ(s.Plot.Scale1X()->RangeHigh(), 9);
  EXPECT_EQ(s.Plot.Scale1Y()->RangeLow(), 0);
  EXPECT_EQ(s.Plot.Scale1Y()->RangeHigh(), 4);
  EXPECT_TRUE(s.Plot.Scale1X()->Visible());
  EXPECT_FALSE(s.Plot.Scale1Y()->Visible());
  EXPECT_EQ(s.Plot.TextLabel(2).PosY(), 2);
  EXPECT_EQ(s.Plot.TextLabel(2).AttachToData(), tlamYOnly);
}

TEST(BoxPlot, AutoRangeSpansTheColumnsHoldingNumbers) {
  // Three columns with overall minimum 2 and maximum 12; a fourth column without numbers once
  // held a larger value, which must not count.
  TShownBoxPlot s(3, 2);
  s.Table.SetElem(3, 5, 12);
  s.Table.SetNrOfColumns(4);
  s.Table.SetElem(4, 1, 500);
  // Ranges once while the 500 still counts, so that a maximum remembered from this call would
  // spoil the second result.
  s.Plot.AutoRange(10);
  s.Table.SetCellStates(4, 1, 4, 5, csEmpty, loOR);
  s.Plot.AutoRange(10);
  EXPECT_EQ(s.Plot.Scale1X()->RangeLow(), 0);
  // Four columns give 0 to 5, one unit beyond the first and last box; the column without numbers
  // keeps its place.
  EXPECT_EQ(s.Plot.Scale1X()->RangeHigh(), 5);
  // The numbers span 2 to 12, and 10 percent of that width is 1, added on both sides: 1 to 13.
  EXPECT_DOUBLE_EQ(s.Plot.Scale1Y()->RangeLow(), 1);
  EXPECT_DOUBLE_EQ(s.Plot.Scale1Y()->RangeHigh(), 13);
}

// The values 2..6 scaled beyond the single-precision range: every statistic of the box and the
// automatic range are the unscaled ones times the scale (a negative scale swaps the extremes).
TEST(BoxPlot, StatisticsAndRangeFollowTheScaleOverTheWholeRange) {
  // The unscaled reference: the values 2 to 6 with 10 percent on both sides give a range of 1.6 to
  // 6.4.
  TShownBoxPlot plain(1, 2);
  plain.Plot.AutoRange(10);
  const TNumCellsSummary p = plain.Plot.BoxStatistics(1);
  // The largest single-precision number is about 3.4e38, so even 1e40 lies beyond it. 6e300 still
  // fits a double, but its square would not.
  for (const double scale : {1e300, -1e300, 1e40}) {
    SCOPED_TRACE(scale);
    TShownBoxPlot s(1, 2);
    for (int r = 1; r <= 5; ++r) s.Table.SetElem(1, r, s.Table.Elem(1, r) * scale);
    s.Plot.BoxDataChanged();
    s.Plot.AutoRange(10);
    const TNumCellsSummary b = s.Plot.BoxStatistics(1);
    const bool mirrored = scale < 0;
    // Dividing by the scale brings size and sign back to the reference, and the tolerance is
    // relative to the expected value.
    const auto near = [scale](double Got, double Unscaled) {
      EXPECT_NEAR(Got / scale, Unscaled, 1e-12 * std::abs(Unscaled));
    };
    // With a negative scale, 2 to 6 becomes -6e300 to -2e300: the new maximum belongs to the old
    // minimum. Quartiles and percentiles change places likewise, while mean and median keep
    // theirs.
    near(mirrored ? b.Maximum : b.Minimum, p.Minimum);
    near(mirrored ? b.Minimum : b.Maximum, p.Maximum);
    near(b.Mean, p.Mean);
    near(b.Q2, p.Q2);
    near(mirrored ? b.Q3 : b.Q1, p.Q1);
    near(mirrored ? b.P10 : b.P90, p.P90);
    const TScaleProps &y = *s.Plot.Scale1Y();
    near(mirrored ? y.RangeHigh() : y.RangeLow(), plain.Plot.Scale1Y()->RangeLow());
    near(mirrored ? y.RangeLow() : y.RangeHigh(), plain.Plot.Scale1Y()->RangeHigh());
  }
}

TEST(BoxPlot, BeforeBoxDrawColoursOneBox) {
  TShownBoxPlot s;
  // The handler receives the colours by reference for one column at a time. What it changes for
  // column 2 must reach neither the other two boxes nor the plot's own setting.
  s.Plot.OnBeforeBoxDraw = [](QObject *, int c, TColor &, TColor &body, TColor &, TColor &,
                              TColor &, TColor &) {
    if (c == 2) body = 0x0000FF;
  };
  // The boxes were built before the handler was assigned, so they have to be built again for it to
  // take effect.
  s.Plot.Update();
  EXPECT_EQ(s.Count(tkRect, 0x0000FF), 1);
  EXPECT_EQ(s.Count(tkRect, 0xE9E9E9), 2);
  EXPECT_EQ(s.Plot.ColorBody(), 0xE9E9E9u);
}

TEST(BoxPlot, LabelPositions) {
  TShownBoxPlot s;
  s.Plot.SetBounds(0, 0, 400, 300);
  EXPECT_EQ(s.Plot.TextLabel(1).PosY(), 268);
  EXPECT_EQ(s.Plot.TextLabel(1).VerticalAlignment(), vaBottom);
  // A negative position is measured downwards from the top margin: -5 puts the label 5 pixels
  // below it and aligns it at the top instead of the bottom.
  s.Plot.Labels().SetPosition(-5);
  EXPECT_EQ(s.Plot.TextLabel(1).PosY(), s.Plot.MarginTop() + 5);
  EXPECT_EQ(s.Plot.TextLabel(1).VerticalAlignment(), vaTop);
  EXPECT_EQ(s.Plot.TextLabel(3).PosX(), 3);
}

TEST(BoxPlot, TheTablesOwnHandlerKeepsWorking) {
  TDataTable t;
  int calls = 0;
  // Set before the plot is attached, so attaching must add to this handler and not replace it.
  t.OnChange = [&](QObject *) { ++calls; };
  {
    TBoxPlot p;
    p.SetSuppressPaint(false);
    FillColumns(t, 2, 0);
    p.AssignAnotherDataTable(&t);
    // Filling and attaching may already have called the handler. The test asks for at least one
    // call, not for an exact number.
    calls = 0;
    t.SetElem(1, 1, 40);
    EXPECT_GE(calls, 1);
    // The same change must also reach the plot: column 1 held 0 to 4, so 40 is its new maximum.
    EXPECT_EQ(p.BoxStatistics(1).Maximum, 40);
  }
  calls = 0;
  // The plot is destroyed by now while the table lives on; the change must still reach the table's
  // own handler.
  t.SetElem(1, 1, 41);
  EXPECT_GE(calls, 1);
}

TEST(BoxPlot, SaveDataAscReplacesTheFileAndAppendsTheParameters) {
  QTemporaryDir dir;
  const QString name = dir.filePath("box.asc");
  {
    // The inner block closes the file, so the old contents are on disk before the plot writes to
    // the same name.
    QFile f(name);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("old contents that must go\r\n");
  }
  TShownBoxPlot s(2, 1);
  s.Plot.SaveDataASC(name);
  QFile f(name);
  ASSERT_TRUE(f.open(QIODevice::ReadOnly));
  const QString text = QString::fromLatin1(f.readAll());
  EXPECT_FALSE(text.contains("old contents"));
  const QStringList lines = text.split("\r\n");
  const int head = lines.indexOf(QString(30, '-') + " Box Parameters " + QString(30, '-'));
  // A missing heading gives -1. Requiring more than 0 also makes the access to the line before it
  // valid.
  ASSERT_GT(head, 0);
  EXPECT_TRUE(lines[head - 1].isEmpty());
  // The names are centred in fields of 12 characters behind six blanks, the width of the row
  // titles such as "Mean: ".
  EXPECT_EQ(lines[head + 2],
            "      " + CenterString("col 1", 12) + ' ' + CenterString("col 2", 12) + ' ');
  EXPECT_TRUE(lines[head + 3].startsWith("Mean: "));
  EXPECT_TRUE(lines[head + 10].startsWith(" Max: "));
  // Column 2 holds 2 to 6, so its maximum is 6; column 1 ends at 5.
  EXPECT_TRUE(lines[head + 10].contains(strff(6, 12, -2)));
  // The folder does not exist, so the file cannot be created, and this has to surface as an
  // exception.
  EXPECT_THROW(s.Plot.SaveDataASC(dir.filePath("missing/box.asc")), EQKTFileSysError);
}

TEST(BoxPlot, Screenshot) {
  TShownBoxPlot s(4, 0);
  // Column 2 held 1 to 5; replacing the 5 by 14 gives the picture one box that clearly differs
  // from its neighbours.
  s.Table.SetElem(2, 5, 14);
  s.Plot.SetShow90Perc(true);
  s.Plot.SetGridStyle(bpgsDotLines);
  s.Plot.AutoRange(10);
  const QImage img = s.Plot.ToImage();
  EXPECT_EQ(img.width(), 400);
  img.save((VareloTestOutput() + QStringLiteral("/boxplot.png")));
}
