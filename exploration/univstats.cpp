// The descriptor, frequency and box-plot pages of the univariate statistics window.
#include "exploration/univstats.h"

#include "datatable/datatable.h"
#include "foundation/formatting.h"
#include "foundation/htmlsupport.h"
#include "matrix/vector.h"
#include "shell/statisticstexts.h"
#include "shell/univariatestats.h"

#include <algorithm>
#include <cmath>
#include <tuple>

namespace {

// Describes the numbers of a data table, grouped by cell marks or by column and class, as an HTML
// page, as text lines and as tables for box plots. A TUnivStatsRequest chooses between marks and
// columns. The descriptor page has CalcColumnStatsPass1 and CalcColumnStatsPass2 fill a record per
// group, while the frequency page sorts the cells itself and cuts them into runs. For the
// statistics calls one selector number names the group: a positive one is a column, the negative
// ones below are combinations of marks.
constexpr int selMarkA = -1, selMarkB = -2, selMarkAny = -3, selMarkBoth = -4;
constexpr TColor BoxGrey = 0xE9E9E9;  // red 233, green 233, blue 233
constexpr TColor BoxBlue = 0xEEC2BC;  // red 188, green 194, blue 238

QString Line(QChar c) {
  return QString(40, c);
}

// The cells a selector takes that hold no number: those of a column (in the rows of class
// ClassNr, -1 all), or the marked ones.
int CellsWithoutNumber(const TDataTable &Table, int Selector, int ClassNr) {
  const auto selected = [Selector](uint8_t s) {
    // Other state bits are masked off first, so that the comparison for selMarkBoth sees the two
    // marks alone.
    const uint8_t marks = s & (csMarkA | csMarkB);
    switch (Selector) {
      case selMarkA:
        return (marks & csMarkA) != 0;
      case selMarkB:
        return (marks & csMarkB) != 0;
      case selMarkAny:
        return marks != 0;
      case selMarkBoth:
        return marks == (csMarkA | csMarkB);
      default:
        return true;
    }
  };
  int n = 0;
  for (int c = 1; c <= Table.NrOfColumns(); ++c) {
    // A negative selector passes here for all columns, since marked cells may lie anywhere in the
    // table.
    if (Selector > 0 && c != Selector) continue;
    for (int r = 1; r <= Table.NrOfRows(); ++r) {
      if (ClassNr >= 0 && Table.RowAttrib(r) != ClassNr) continue;
      const uint8_t s = Table.CellState(c, r);
      n += (s & csNotNumber) && selected(s) ? 1 : 0;
    }
  }
  return n;
}

// The line that counts them, "" when there are none.
QString LeftOutLine(const TDataTable &Table, int Selector, int ClassNr, const TTranslate &Tr) {
  const int n = CellsWithoutNumber(Table, Selector, ClassNr);
  return n > 0 ? Tr("MSG_CELLS_WITHOUT_NUMBER_LEFT_OUT", {QString::number(n)}) : QString();
}

// The statistics of one group in the caller's record; false when it holds no number.
bool GroupStats(const TDataTable &Table, int Selector, int ClassNr, TUnivariateResult &R) {
  // Pass 1 has to come first: its count decides whether pass 2 runs at all. For a group without
  // numbers R keeps what pass 1 left in it.
  CalcColumnStatsPass1(Selector, ClassNr, Table, R);
  if (R.NumData == 0) return false;
  CalcColumnStatsPass2(Selector, ClassNr, Table, R);
  return true;
}

// The answer of GroupStats is not needed here: a group without numbers still gets its block, for
// example "A and B" when no cell carries both marks.
QString MarkedBlock(const TDataTable &Table, int Selector, const QString &Title, int ConfIx,
                    const TTranslate &Tr) {
  TUnivariateResult r;
  GroupStats(Table, Selector, -1, r);
  const QString leftOut = LeftOutLine(Table, Selector, -1, Tr);
  return "<br><b>" + Title + ":</b><br>" + FormatUnivariateStatsHtml(ConfIx, r) +
         (leftOut.isEmpty() ? QString() : leftOut + "<br>");
}

QString MarkedDescriptors(const TDataTable &Table, int ConfIx, const TTranslate &Tr) {
  TUnivariateResult any, a, b;
  // Pass 1 alone is enough for the counts that decide which blocks appear; MarkedBlock later
  // computes the full statistics in a record of its own.
  CalcColumnStatsPass1(selMarkAny, -1, Table, any);
  if (any.NumData == 0)
    return Tr("BF_ERROR: could not calculate", {}) + "<br>" +
           Tr("BF_no data marked for calculation", {});
  CalcColumnStatsPass1(selMarkA, -1, Table, a);
  CalcColumnStatsPass1(selMarkB, -1, Table, b);
  const QString marked = Tr("BF_Data marked as type", {});
  QString s;
  if (a.NumData > 0)
    s += MarkedBlock(Table, selMarkA, marked + " A (" + Tr("BF_clred", {}) + ")", ConfIx, Tr);
  if (b.NumData > 0)
    s += MarkedBlock(Table, selMarkB, marked + " B (" + Tr("BF_clblue", {}) + ")", ConfIx, Tr);
  // With one mark in use, "A or B" would repeat that mark's block and "A and B" would be empty, so
  // both appear only when each mark has numbers.
  if (a.NumData > 0 && b.NumData > 0) {
    s += MarkedBlock(Table, selMarkAny, Tr("BF_Data marked as type A or B", {}), ConfIx, Tr);
    s += MarkedBlock(Table, selMarkBoth, Tr("BF_Data marked as type A and B", {}), ConfIx, Tr);
  }
  return s;
}

// The bold tag stays open, because the caller may add the class number before closing it.
QString ColumnHeading(const TDataTable &Table, int Col, const TTranslate &Tr) {
  return "<br><b>" + Tr("BF_Data of column", {QString::number(Col)}) + " (\"" +
         EncodeHTMLEntities(Table.ColName(Col).trimmed()) + "\")";
}

QString ColumnDescriptors(const TDataTable &Table, const TUnivStatsRequest &Request,
                          const TTranslate &Tr) {
  if (Request.Columns.empty())
    return Tr("BF_ERROR: could not calculate", {}) + "<br>" + Tr("BF_no variables selected", {});
  const std::array<int, UnivClassCount> rows =
      Request.Classified ? CountClassRows(Table) : std::array<int, UnivClassCount>{};
  QString s;
  int blocks = 0;
  bool truncated = false;
  const auto block = [&](int Col, int ClassNr) {
    // The warning is raised by the first block that no longer fits, so exactly 20 blocks give
    // none. Seven columns with two classes ask for 7 * 3 = 21, and the second class of the last
    // column is dropped.
    if (blocks == UnivMaxBlocks) {
      truncated = true;
      return;
    }
    TUnivariateResult r;
    GroupStats(Table, Col, ClassNr, r);
    s += ColumnHeading(Table, Col, Tr);
    if (ClassNr >= 0) s += ", class " + QString::number(ClassNr);
    s += ":</b><br>" + FormatUnivariateStatsHtml(Request.ConfIx, r);
    if (const QString leftOut = LeftOutLine(Table, Col, ClassNr, Tr); !leftOut.isEmpty())
      s += leftOut + "<br>";
    ++blocks;
  };
  for (int col : Request.Columns) {
    if (col < 1 || col > Table.NrOfColumns()) continue;
    block(col, -1);
    if (!Request.Classified) continue;
    for (int cl = 0; cl < UnivClassCount; ++cl)
      if (rows[cl] > 0) block(col, cl);
  }
  if (truncated)
    s += "<font color=#ee3333>" +
         Tr("BF_WARNING: list truncated (too many variables or classes)", {}) + "</font>";
  return s;
}

// Col 0 takes all columns and Mark 0 ignores the marks. A cell with both marks is taken for either
// one. The result is ascending, as FrequencyRuns requires.
TDoubleArray SortedCells(const TDataTable &Table, int Col, uint8_t Mark) {
  TDoubleArray v;
  const auto take = [&](int c) {
    for (int r = 1; r <= Table.NrOfRows(); ++r) {
      const uint8_t s = Table.CellState(c, r);
      if (!(s & csNotNumber) && (Mark == 0 || (s & Mark))) v.push_back(Table.Elem(c, r));
    }
  };
  if (Col > 0)
    take(Col);
  else
    for (int c = 1; c <= Table.NrOfColumns(); ++c) take(c);
  std::sort(v.begin(), v.end());
  return v;
}

QString FitText(double v) {
  return FormatFloatFit(v, 1, 4);
}

}  // namespace

std::array<int, UnivClassCount> CountClassRows(const TDataTable &Table) {
  std::array<int, UnivClassCount> rows{};
  // The clamp keeps the index inside the array whatever attribute a row has.
  for (int r = 1; r <= Table.NrOfRows(); ++r) ++rows[std::clamp(Table.RowAttrib(r), 0, 255)];
  return rows;
}

QString UnivariateDescriptorsHtml(const TDataTable &Table, const TUnivStatsRequest &Request,
                                  const TTranslate &Tr) {
  QString s = WriteHTMLHeader({}, {}, {}, {}, true) + "<h4>" +
              Tr("BF_Fundamental Univariate Descriptors", {}) + "</h4>";
  // For marked data the ticked columns and the class split play no part.
  s += Request.MarkedData ? MarkedDescriptors(Table, Request.ConfIx, Tr)
                          : ColumnDescriptors(Table, Request, Tr);
  return s + WriteHTMLFooter(true);
}

std::vector<TFrequencyRun> FrequencyRuns(const TDoubleArray &Sorted) {
  std::vector<TFrequencyRun> runs;
  double first = 0;
  for (size_t i = 0; i < Sorted.size(); ++i) {
    const double v = Sorted[i];
    const double larger = std::max(std::fabs(first), std::fabs(v));
    // Comparing with the first value of the run, not the previous one, keeps small steps from
    // stretching a run without limit: 1, 1.000008 and 1.000016 give two runs, the first with Value
    // 1.000008, Count 2 and End 2. The test for zero avoids 0/0 between two zeros, and the test
    // for an empty list makes the first value open a run.
    const bool same = !runs.empty() && (larger == 0 || std::fabs(v - first) / larger <= 1e-5);
    if (!same) {
      runs.push_back({});
      first = v;
    }
    runs.back().Value = v;
    ++runs.back().Count;
    runs.back().End = int(i) + 1;
  }
  return runs;
}

// Expects at least one value; FrequencyLines skips empty groups before calling.
void AppendFrequencyBlock(QStringList &Lines, const TDoubleArray &Sorted, const TTranslate &Tr) {
  const int n = int(Sorted.size());
  TVector v;
  v.SetNrOfElem(n);
  std::copy(Sorted.begin(), Sorted.end(), v.Values());
  // No record of its own: the translator ignores case, and the reports use "no. of data" too.
  Lines << Line(u'-') << Tr("No. of Data", {}) + ": " + QString::number(n) << QString()
        << Tr("BF_Percentiles", {}) + ":";
  // Each line pairs p with p + 50, so ten lines run from 5 and 55 to 50 and 100.
  for (int p = 5; p <= 50; p += 5)
    Lines << QString::number(p).rightJustified(8) + ": " +
                 FitText(v.Percentile(p, 1, n)).leftJustified(12) + " " +
                 QString::number(p + 50).rightJustified(4) + ":  " +
                 FitText(v.Percentile(p + 50, 1, n));
  Lines << QString() << Tr("BF_Frequencies", {}) + ":"
        << QString(7, u' ') + Tr("BF_Value", {}) + QString(4, u' ') + Tr("BF_Count", {}) +
               "     %     " + Tr("BF_cumul-%", {});
  // With n = 12, a run of 3 values ending at position 9 shows 25 % and cumulative 75 %. The last
  // run ends at n and so reaches 100 %.
  for (const TFrequencyRun &run : FrequencyRuns(Sorted))
    Lines << SigDigStr(run.Value, 12, 5, true).rightJustified(13) + " " +
                 QString::number(run.Count).rightJustified(6) + " " +
                 ReportColumnNumber(run.Count * 100.0 / n, 8, 3) + " " +
                 ReportColumnNumber(run.End * 100.0 / n, 8, 2);
}

QStringList FrequencyLines(const TDataTable &Table, const TUnivStatsRequest &Request,
                           const TTranslate &Tr) {
  QStringList lines{Line(u'='), Tr("BF_Frequency Statistics", {}), Line(u'=')};
  if (Request.MarkedData) {
    TUnivariateResult any;
    // This check covers both marks at once, so the page shows an error instead of a bare heading
    // when no marked cell holds a number.
    CalcColumnStatsPass1(selMarkAny, -1, Table, any);
    if (any.NumData == 0)
      return lines << Tr("BF_ERROR: could not calculate", {})
                   << Tr("BF_no data marked for calculation", {});
    const QString marked = Tr("BF_Data marked as type", {});
    for (const auto &[mark, name, colour] :
         {std::tuple{csMarkA, " A (", "BF_clred"}, std::tuple{csMarkB, " B (", "BF_clblue"}}) {
      const TDoubleArray v = SortedCells(Table, 0, mark);
      if (v.empty()) continue;
      lines << QString() << marked + QLatin1String(name) + Tr(QLatin1String(colour), {}) + "):";
      AppendFrequencyBlock(lines, v, Tr);
      // SortedCells works with the mark bit, but LeftOutLine expects a selector, hence the
      // translation.
      if (const QString leftOut = LeftOutLine(Table, mark == csMarkA ? selMarkA : selMarkB, -1, Tr);
          !leftOut.isEmpty())
        lines << leftOut;
    }
    return lines;
  }
  for (int col : Request.Columns) {
    if (col < 1 || col > Table.NrOfColumns()) continue;
    const TDoubleArray v = SortedCells(Table, col, 0);
    // A column without numbers is left out entirely, including the line that counts its other
    // cells.
    if (v.empty()) continue;
    lines << QString()
          << Tr("BF_Data of column", {QString::number(col)}) + " (" + Table.ColName(col) + "):";
    AppendFrequencyBlock(lines, v, Tr);
    if (const QString leftOut = LeftOutLine(Table, col, -1, Tr); !leftOut.isEmpty())
      lines << leftOut;
  }
  return lines;
}

int FillColumnBoxes(TDataTable &Boxes, const TDataTable &Data, const TUnivStatsRequest &Request) {
  std::array<int, UnivClassCount> rows{};
  int classes = 0;
  if (Request.Classified) {
    rows = CountClassRows(Data);
    classes = int(std::count_if(rows.begin(), rows.end(), [](int n) { return n > 0; }));
  }
  const int nr = Data.NrOfRows();
  TTableUpdate once(Boxes);
  // An upper bound: 3 columns and 2 classes reserve 3 * (2 + 1) = 9 boxes. Invalid column numbers
  // use none, so the width is cut to the filled boxes at the end.
  Boxes.Resize(std::max(1, int(Request.Columns.size()) * (classes + 1)), std::max(nr, 1));
  Boxes.SetAllCellStates(0);
  int box = 0;
  const auto fill = [&](int Col, int ClassNr) {
    ++box;
    for (int r = 1; r <= nr; ++r) {
      const bool in = ClassNr < 0 || Data.RowAttrib(r) == ClassNr;
      // Rows of other classes stay in place as empty cells, so row r of a box is still row r of
      // Data.
      Boxes.SetElem(box, r, in ? Data.Elem(Col, r) : 0);
      Boxes.SetCellState(box, r, in ? Data.CellState(Col, r) : csEmpty);
    }
    Boxes.SetColName(
        box, ClassNr < 0 ? Data.ColName(Col) : Data.ColName(Col) + "." + QString::number(ClassNr));
  };
  for (int col : Request.Columns) {
    if (col < 1 || col > Data.NrOfColumns()) continue;
    fill(col, -1);
    // Without classes the counts are all zero and this loop adds nothing.
    for (int cl = 0; cl < UnivClassCount; ++cl)
      if (rows[cl] > 0) fill(col, cl);
  }
  Boxes.SetNrOfColumns(box);
  return classes;
}

void FillMarkedBoxes(TDataTable &Boxes, const TDataTable &Data) {
  // Box 1 takes either mark, 2 mark A, 3 mark B, 4 both.
  const auto visit = [&Data](auto Take) {
    for (int r = 1; r <= Data.NrOfRows(); ++r)
      for (int c = 1; c <= Data.NrOfColumns(); ++c) {
        const uint8_t s = Data.CellState(c, r);
        // Both passes go through this same filter, so the second one stores exactly as many values
        // per box as the first one counted.
        if (s & csNotNumber) continue;
        const double v = Data.Elem(c, r);
        if (s & csMarkA) Take(2, v);
        if (s & csMarkB) Take(3, v);
        // A cell with both marks enters all four boxes, a cell with one mark two of them.
        if ((s & csMarkA) && (s & csMarkB)) Take(4, v);
        if (s & (csMarkA | csMarkB)) Take(1, v);
      }
  };
  // As long as the fullest box: all cells of the matrix would waste memory on large data.
  std::array<int, 4> filled{};
  visit([&](int Box, double) { ++filled[Box - 1]; });
  TTableUpdate once(Boxes);
  Boxes.Resize(4, std::max(1, *std::max_element(filled.begin(), filled.end())));
  // Everything starts empty and only stored cells get state 0, so the shorter boxes end in empty
  // cells.
  Boxes.SetAllCellStates(csEmpty);
  // The counters become write positions for the second pass and must start from zero again.
  filled = {};
  visit([&](int Box, double v) {
    const int r = ++filled[Box - 1];
    Boxes.SetElem(Box, r, v);
    Boxes.SetCellState(Box, r, 0);
  });
  const char *names[] = {"A or B", "Set A", "Set B", "A and B"};
  for (int b = 1; b <= 4; ++b) Boxes.SetColName(b, QLatin1String(names[b - 1]));
}

TColor UnivBoxBodyColor(int Column, bool MarkedData, int Classes, TColor Default,
                        const std::array<TColor, 3> &MarkColors) {
  // Boxes 2 to 4 of FillMarkedBoxes map to MarkColors[0] to [2]; box 1, either mark, is grey.
  if (MarkedData) return Column >= 2 && Column <= 4 ? MarkColors[Column - 2] : BoxGrey;
  // Each variable takes Classes + 1 boxes in a row, the whole column first. With 2 classes, boxes
  // 1, 4 and 7 are grey and the class boxes between them blue.
  if (Classes > 0) return Column % (Classes + 1) == 1 ? BoxGrey : BoxBlue;
  return Default;
}
