// Box statistics, the boxes in the display list, the column labels and the box parameter file.
#include "charts/boxplotmodel.h"

#include "foundation/codepage1252.h"
#include "foundation/errors.h"
#include "foundation/formatting.h"
#include "foundation/randomdraws.h"
#include "foundation/safesave.h"
#include "foundation/stringutils.h"

#include <QIODevice>

#include <algorithm>
#include <cmath>
#include <limits>

namespace {

constexpr double Infinity = std::numeric_limits<double>::infinity();
constexpr int DemoRows = 100;
// BoxStatistics returns a reference to this for a column it has no entry for, so it has to outlive
// every call.
const TNumCellsSummary NoStatistics;
}  // namespace

TBoxPlotLabel::TBoxPlotLabel(QObject *owner) : TCustomTextLabel(owner) {
  SetColorBkg(0xC0C0C0);
  SetColorBorder(0);
  SetColorShadow(0x808080);
  SetFontColor(0);
  SetShadowDx(3);
  SetShadowDy(2);
  SetTransparent(false);
}

void TBoxPlotLabel::Assign(const TCustomTextLabel &Source) {
  TCustomTextLabel::Assign(Source);
  // The position exists only in this class; a source of another label type leaves it as it was.
  if (const auto *b = dynamic_cast<const TBoxPlotLabel *>(&Source)) FLabelPos = b->FLabelPos;
}

void TBoxPlotLabel::SetPosition(int value) {
  if (value == FLabelPos) return;
  FLabelPos = value;
  Changed();
}

// Builds a working plot of random demo data in a table of its own, which serves until
// AssignAnotherDataTable supplies another one.
TBoxPlotModel::TBoxPlotModel(TDEridiCore &Chart) : FChart(Chart) {
  FOwnTable = new TDataTable;
  FOwnTable->SetNrOfColumns(1);
  FOwnTable->SetNrOfRows(DemoRows);
  for (int r = 1; r <= DemoRows; ++r) FOwnTable->SetElem(1, r, RandomGauss());
  Data = FOwnTable;
  FStats.resize(1);
  FLabels = new TBoxPlotLabel;
  for (int c = 1; c <= NrOfTextLabels; ++c) {
    TCustomTextLabel &t = FChart.TextLabel(c);
    t.SetCaption(DecodeEscapes(Data->ColName(c)));
    t.SetColorBkg(FLabels->ColorBkg());
    t.SetColorBorder(FLabels->ColorBorder());
    t.SetColorShadow(FLabels->ColorShadow());
    t.SetVisible(FLabels->Visible());
    t.SetTransparent(FLabels->Transparent());
  }
  PlaceLabels();
  // The handlers are connected only now, so filling the table and setting up the labels above
  // cannot start a rebuild of a half-built model.
  FLabels->OnChange = [this](QObject *) { BoxDataChanged(); };
  FOwnTable->OnChange = [this](QObject *) { BoxDataChanged(); };
  FChart.Scale1X()->SetVisible(false);
  // Box c is centred at position c, so the range 0 to 2 puts the single demo box in the middle.
  FChart.SetRange(1, 0, -1, 2, 1);
  FChart.SetMarginBottom(24);
  FChart.SetCaption("BoxPlot");
}

TBoxPlotModel::~TBoxPlotModel() {
  // An external table outlives the model here, so it must get its old handler back first;
  // otherwise its next change would call into a destroyed object.
  ReleaseTable();
  delete FOwnTable;
  delete FLabels;
}

// Gives the external table back the handler it had before the assignment. The table must still
// exist at this point. Data is left unchanged, so a caller that goes on using the model has to set
// it.
void TBoxPlotModel::ReleaseTable() {
  if (FExtMatAssigned && FExtTable) FExtTable->OnChange = FExtTableHandler;
  FExtTable = nullptr;
  FExtTableHandler = nullptr;
  FExtMatAssigned = false;
}

void TBoxPlotModel::SetBoxWidth(double value) {
  // Neighbouring boxes are one unit apart, so at the upper limit of 1 they just touch.
  Store(FBPlotWidth, std::clamp(value, 0.0, 1.0));
}

void TBoxPlotModel::SetLabels(const TBoxPlotLabel &value) {
  if (&value == FLabels) return;
  AssignKeepingHandler<TCustomTextLabel>(*FLabels, value);
  FLabels->SetPosition(value.Position());
  RebuildBoxes();
}

const TNumCellsSummary &TBoxPlotModel::BoxStatistics(int c) const {
  return c >= 1 && c <= static_cast<int>(FStats.size()) ? FStats[c - 1] : NoStatistics;
}

void TBoxPlotModel::CalcBoxStatistics() {
  const int C = Data->NrOfColumns(), R = Data->NrOfRows();
  FStats.resize(C);
  for (int c = 1; c <= C; ++c) {
    TNumCellsSummary s = Data->SummaryOfNumCells(c, 1, c, R);
    // A column without numbers keeps its previous minimum and maximum; the other figures come from
    // the new summary. RebuildBoxes and AutoRange skip such columns by counting the cells again.
    if (s.NumData == 0) {
      s.Minimum = FStats[c - 1].Minimum;
      s.Maximum = FStats[c - 1].Maximum;
    }
    FStats[c - 1] = s;
  }
}

void TBoxPlotModel::BoxDataChanged() {
  // While painting is suppressed a change is dropped, not queued. TBoxPlot::SetSuppressPaint makes
  // up for it by calling this method when painting is switched on again.
  if (FChart.SuppressPaint()) return;
  CalcBoxStatistics();
  ChartSuppressPaint(true);
  const int n = std::min(Data->NrOfColumns(), NrOfTextLabels);
  for (int c = 1; c <= n; ++c) FChart.TextLabel(c).SetCaption(DecodeEscapes(Data->ColName(c)));
  RebuildBoxes();
  // Painting was on at entry, or the method would have returned, so it can be switched on without
  // a saved state.
  ChartSuppressPaint(false);
}

// p is the position along the row of boxes, v the data value. Swapping them here lets DrawBox work
// without regard to the orientation, except for its rectangle.
void TBoxPlotModel::BoxLine(double p1, double v1, double p2, double v2) {
  if (FOrientation == bpltVertical)
    FChart.Line(p1, v1, p2, v2);
  else
    FChart.Line(v1, p1, v2, p2);
}

void TBoxPlotModel::BoxMark(double p, double v, uint8_t mk) {
  if (FOrientation == bpltVertical)
    FChart.MarkAt(p, v, mk);
  else
    FChart.MarkAt(v, p, mk);
}

// Later items of the display list cover earlier ones, so the order matters: whiskers, filled body,
// percentiles, median, mean. FStats must have an entry for c.
void TBoxPlotModel::DrawBox(int c) {
  const TNumCellsSummary &s = FStats[c - 1];
  const double p = c, w = FBPlotWidth;
  // The handler is given copies, so a colour it changes applies to this box only and the stored
  // colours stay as they are.
  TColor lines = FColorLines, body = FColorBody, minmax = FColorMinMax, perc = FColor90Perc,
         mean = FColorMean, median = FColorMedian;
  if (OnBeforeBoxDraw)
    OnBeforeBoxDraw(FChart.EventSender(), c, lines, body, minmax, perc, mean, median);
  FChart.SetDataColor(minmax);
  // The whiskers end at the quartiles and reach the extremes even when FShowMinMax is off; that
  // switch controls only the marks.
  BoxLine(p, s.Q1, p, s.Minimum);
  BoxLine(p, s.Q3, p, s.Maximum);
  if (FShowMinMax) {
    BoxMark(p, s.Minimum, FMinMark);
    BoxMark(p, s.Maximum, FMaxMark);
  }
  FChart.SetFillColor(body);
  FChart.SetDataColor(lines);
  if (FOrientation == bpltVertical)
    FChart.Rectangle(p - w / 2, s.Q1, p + w / 2, s.Q3);
  else
    FChart.Rectangle(s.Q1, p - w / 2, s.Q3, p + w / 2);
  if (FShow90Perc) {
    FChart.SetDataColor(perc);
    for (const double v : {s.P10, s.P90}) {
      // Mark 0 stands for a line half as wide as the box: column 3 with width 0.8 gets one from
      // 2.8 to 3.2. The median and mean lines below span the full 2.6 to 3.4.
      if (FPerc90Mark != 0)
        BoxMark(p, v, FPerc90Mark);
      else
        BoxLine(p - w / 4, v, p + w / 4, v);
    }
  }
  const auto across = [&](bool show, TColor colour, uint8_t mk, double v) {
    if (!show) return;
    FChart.SetDataColor(colour);
    if (mk != 0)
      BoxMark(p, v, mk);
    else
      BoxLine(p - w / 2, v, p + w / 2, v);
  };
  across(FShowMedian, median, FMedianMark, s.Q2);
  across(FShowMean, mean, FMeanMark, s.Mean);
}

// Redraws everything from the existing FStats without recalculating them, so after a data change
// CalcBoxStatistics has to run first. The suppression state is restored at the end, so a caller
// that has already suppressed painting keeps it so.
void TBoxPlotModel::RebuildBoxes() {
  const bool saved = FChart.SuppressPaint();
  ChartSuppressPaint(true);
  FChart.ClearGraf();
  const bool vertical = FOrientation == bpltVertical;
  switch (FGridStyle) {
    case bpgsNone:
      FChart.SetGridStyle(gsNone);
      break;
    case bpgsLines:
      // The grid lines run across the value axis, so they turn with the orientation.
      FChart.SetGridStyle(vertical ? gsHorizLines : gsVertLines);
      break;
    case bpgsDotLines:
      FChart.SetGridStyle(vertical ? gsHorizDotLines : gsVertDotLines);
      break;
  }
  // The table can have gained columns since the last calculation, for instance while painting was
  // suppressed; DrawBox would then index past the end of FStats.
  const int C = std::min(Data->NrOfColumns(), static_cast<int>(FStats.size()));
  const int R = Data->NrOfRows();
  // An empty column gets no box but keeps its place and its label.
  for (int c = 1; c <= C; ++c)
    if (Data->CountNumCells(c, 1, c, R) > 0) DrawBox(c);
  PlaceLabels();
  const int shown = std::min(Data->NrOfColumns(), NrOfTextLabels);
  for (int c = 1; c <= NrOfTextLabels; ++c) {
    TCustomTextLabel &t = FChart.TextLabel(c);
    // Labels left over from a table with more columns are hidden; they reappear through the
    // SetVisible below once the columns are back.
    if (c > shown) {
      t.SetVisible(false);
      continue;
    }
    t.SetVisible(FLabels->Visible());
    t.SetTransparent(FLabels->Transparent());
    t.SetShadowDx(FLabels->ShadowDx());
    t.SetShadowDy(FLabels->ShadowDy());
    t.SetMode(FLabels->Mode());
    t.SetFont(FLabels->Font());
    t.SetFontColor(FLabels->FontColor());
    t.SetColorBkg(FLabels->ColorBkg());
    t.SetColorBorder(FLabels->ColorBorder());
    t.SetColorShadow(FLabels->ColorShadow());
  }
  ChartSuppressPaint(saved);
}

// The position across the boxes is in pixels and depends on the chart's size and margins, so it
// has to be computed again after a resize, which Relayout does.
void TBoxPlotModel::PlaceLabels() {
  const int P = FLabels->Position();
  for (int c = 1; c <= NrOfTextLabels; ++c) {
    TCustomTextLabel &t = FChart.TextLabel(c);
    if (FOrientation == bpltVertical) {
      t.SetPosX(c);
      // A negative P counts inwards from the top edge of the plot area, any other from the bottom
      // edge. Margin 30 and P = -10 give 40; height 300, P = 5 and bottom margin 24 give 271.
      t.SetPosY(P < 0 ? FChart.MarginTop() - P : FChart.Height() - P - FChart.MarginBottom());
      t.SetVerticalAlignment(P < 0 ? vaTop : vaBottom);
      t.SetAlignment(taCenter);
      t.SetAttachToData(tlamXOnly);
    } else {
      t.SetPosY(c);
      t.SetPosX(P < 0 ? FChart.MarginLeft() - P : FChart.Width() - P - FChart.MarginRight());
      t.SetAlignment(P < 0 ? taLeftJustify : taRightJustify);
      t.SetVerticalAlignment(vaCenter);
      t.SetAttachToData(tlamYOnly);
    }
  }
}

void TBoxPlotModel::Relayout() {
  const bool saved = FChart.SuppressPaint();
  ChartSuppressPaint(true);
  if (FOrientation == bpltVertical) {
    FChart.Scale1X()->SetVisible(false);
    FChart.Scale1Y()->SetVisible(true);
  }
  PlaceLabels();
  ChartSuppressPaint(saved);
}

void TBoxPlotModel::SetOrientation(TBoxPlotOrientation value) {
  if (value == FOrientation) return;
  FOrientation = value;
  const bool saved = FChart.SuppressPaint();
  ChartSuppressPaint(true);
  const TScaleProps &x = *FChart.Scale1X(), &y = *FChart.Scale1Y();
  // Exchanges the two axes: x 0 to 4 and y -1 to 9 become x -1 to 9 and y 0 to 4. The arguments
  // are evaluated before the call changes either scale.
  FChart.SetRange(1, y.RangeLow(), x.RangeLow(), y.RangeHigh(), x.RangeHigh());
  const bool vertical = value == bpltVertical;
  FChart.Scale1X()->SetVisible(!vertical);
  FChart.Scale1Y()->SetVisible(vertical);
  PlaceLabels();
  RebuildBoxes();
  ChartSuppressPaint(saved);
}

void TBoxPlotModel::AutoRange(double Margin) {
  // The statistics can be out of date here, because BoxDataChanged skips them while painting is
  // suppressed.
  CalcBoxStatistics();
  const int C = Data->NrOfColumns(), R = Data->NrOfRows();
  double lo = Infinity, hi = -Infinity;
  for (int c = 1; c <= C; ++c) {
    if (Data->CountNumCells(c, 1, c, R) == 0) continue;
    lo = std::min(lo, FStats[c - 1].Minimum);
    hi = std::max(hi, FStats[c - 1].Maximum);
  }
  const bool vertical = FOrientation == bpltVertical;
  // This holds only if no column has a number; the value axis then keeps its current range.
  if (lo > hi) {
    const TScaleProps &v = vertical ? static_cast<const TScaleProps &>(*FChart.Scale1Y())
                                    : static_cast<const TScaleProps &>(*FChart.Scale1X());
    lo = v.RangeLow();
    hi = v.RangeHigh();
  } else {
    // Margin is a percentage of the span, added at both ends: 2 to 12 with a margin of 5 becomes
    // 1.5 to 12.5.
    const double d = std::abs(hi - lo) * Margin / 100;
    lo -= d;
    hi += d;
  }
  // The column axis leaves one unit from the outer box centres to the edges: three columns give 0
  // to 4.
  if (vertical)
    FChart.SetRange(1, 0, lo, C + 1, hi);
  else
    FChart.SetRange(1, lo, 0, hi, C + 1);
}

void TBoxPlotModel::AssignAnotherDataTable(TDataTable *DTab) {
  if (!DTab) return;
  // This has to precede the reading of DTab->OnChange: if the same table is assigned again, the
  // model's own handler would otherwise be saved as the previous one and be called in a chain.
  ReleaseTable();
  if (Data == FOwnTable) {
    delete FOwnTable;
    FOwnTable = nullptr;
  }
  Data = DTab;
  FExtTable = DTab;
  FExtTableHandler = DTab->OnChange;
  // The table's earlier handler still runs, before the boxes are rebuilt. While the table is
  // assigned, its OnChange must not be replaced: the plot would miss changes, and ReleaseTable
  // would overwrite the new handler.
  DTab->OnChange = [this, previous = FExtTableHandler](QObject *Sender) {
    if (previous) previous(Sender);
    BoxDataChanged();
  };
  FExtMatAssigned = true;
  BoxDataChanged();
}

void TBoxPlotModel::SaveDataASC(const QString &FName) const {
  const auto write = [this](QIODevice &f) {
    // ExportAsASC reports failure by a non-empty text; the parameter block is then not written.
    if (!Data->ExportAsASC(f, -2).isEmpty()) return false;
    const int C = Data->NrOfColumns();
    QString text = "\r\n" + QString(30, '-') + " Box Parameters " + QString(30, '-') + "\r\n\r\n";
    text += "      ";
    // Names are cut and centred to 12 characters plus a blank, like the numbers below, and the
    // indent of 6 equals the length of the row labels.
    for (int c = 1; c <= C; ++c)
      text += CenterString(ShortenWithDots(Data->ColName(c), 12), 12) + ' ';
    text += "\r\n";
    const auto row = [&](const char *label, double TNumCellsSummary::*value) {
      text += label;
      for (int c = 1; c <= C; ++c) text += strff(BoxStatistics(c).*value, 12, -2) + ' ';
      text += "\r\n";
    };
    row("Mean: ", &TNumCellsSummary::Mean);
    row(" Min: ", &TNumCellsSummary::Minimum);
    row(" P10: ", &TNumCellsSummary::P10);
    row("  Q1: ", &TNumCellsSummary::Q1);
    row("  Q2: ", &TNumCellsSummary::Q2);
    row("  Q3: ", &TNumCellsSummary::Q3);
    row(" P90: ", &TNumCellsSummary::P90);
    row(" Max: ", &TNumCellsSummary::Maximum);
    const QByteArray bytes = EncodeWin1252(text);
    // A short write counts as a failure, which ends in the exception below.
    return f.write(bytes) == bytes.size();
  };
  QString error;
  if (!SaveThroughTemporary(FName, write, error))
    throw EQKTFileSysError(QStringLiteral("Cannot write file \"%1\": %2").arg(FName, error));
}
