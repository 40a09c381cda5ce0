// TNTabEd: painting of the visible cells, the corner cell, the empty-table message and the
// automatic column widths and row heights.
#include "datatable/grid/ntabed.h"

#include "datatable/grid/gridcolors.h"
#include "datatable/grid/gridtext.h"
#include "datatable/grid/gridwidth.h"
#include "foundation/colors.h"
#include "foundation/formatting.h"
#include "foundation/tokenizers.h"

#include <QFontMetrics>
#include <QPaintEvent>
#include <QPainter>

#include <algorithm>

// Works in grid coordinates, headings included, with both ends inclusive. It relies on Selection()
// putting the smaller index first, so the direction in which the user dragged does not matter.
bool TNTabEd::IsSelected(int ACol, int ARow) const {
  const TGridRect s = Selection();
  return ACol >= s.Left && ACol <= s.Right && ARow >= s.Top && ARow <= s.Bottom;
}

// Gives the top left cell of the selection in data coordinates. With both offsets at 1, grid
// column 2 and row 3 read "1:2".
QString TNTabEd::CellCursorText() const {
  const TGridRect s = Selection();
  return QString::number(s.Left - FColOffset) + u':' + QString::number(s.Top - FRowOffset);
}

void TNTabEd::paintEvent(QPaintEvent *) {
  if (Suppressed()) return;
  QPainter p(viewport());
  p.fillRect(viewport()->rect(), TColorToQColor(FColorBkgnd));
  p.setFont(font());
  const int w = viewport()->width(), h = viewport()->height();
  // The fixed columns come first, then the scrolled ones from FLeftCol. The width is tested before
  // a column is added, so one cut off by the right edge is still painted: with w = 100, 40 for the
  // fixed part and columns of 50, x runs 40, 90, 140 and two columns are taken.
  auto visibleCols = [&] {
    std::vector<int> cols;
    for (int c = 0; c < FixedCols() && c < ColCount(); ++c) cols.push_back(c);
    int x = 0;
    for (int c : cols) x += FColWidths[c];
    for (int c = FLeftCol; c < ColCount() && x < w; ++c) {
      cols.push_back(c);
      x += FColWidths[c];
    }
    return cols;
  };
  const std::vector<int> cols = visibleCols();
  // The borders come after every fill: at a fractional screen scale a neighbour's fill would
  // cover part of a border drawn before it.
  std::vector<std::pair<QRect, bool>> borders;
  int y = 0;
  // Rows share y, so the fixed rows must be painted before the scrolled ones, which then continue
  // directly below them.
  auto paintRow = [&](int r) {
    int x = 0;
    for (int c : cols) {
      const QRect rect(x, y, FColWidths[c], FRowHeights[r]);
      DrawCell(p, c, r, rect);
      borders.emplace_back(rect, c <= FColOffset || r <= FRowOffset);
      x += FColWidths[c];
    }
    y += FRowHeights[r];
  };
  for (int r = 0; r < FixedRows() && r < RowCount(); ++r) paintRow(r);
  for (int r = FTopRow; r < RowCount() && y < h; ++r) paintRow(r);
  // Each cell supplies only its right and bottom line; its left and top lines come from the
  // neighbours.
  for (const auto &[rect, heading] : borders) {
    p.setPen(TColorToQColor(heading ? clGray : clSilver));
    p.drawLine(rect.topRight(), rect.bottomRight());
    p.drawLine(rect.bottomLeft(), rect.bottomRight());
  }
  // Has to follow the cells and borders, because the message fills the whole viewport and so
  // covers the headings too.
  if (NrOfRows() == 0) DrawEmptyMessage(p);
  // PrepareHeadingPopup sets this cell and the closing heading menu resets it to -1. CellRect
  // returns an empty rectangle for a cell without a position, and then no outline is drawn.
  const QRect outline = CellRect(FOutlineCol, FOutlineRow);
  if (!outline.isEmpty()) {
    // This mode inverts the pixels already there, so the outline shows on any background and the
    // pen colour has no effect.
    p.setCompositionMode(QPainter::RasterOp_NotDestination);
    p.setPen(Qt::black);
    p.drawRect(outline.adjusted(0, 0, -1, -1));
    p.setCompositionMode(QPainter::CompositionMode_SourceOver);
  }
  // The height is measured while painting, so a changed font is noticed here. A new height only
  // schedules another paint; that one measures the same value and the cycle ends.
  if (FOptRowHeight) {
    const int rh = AutoRowHeight(-1, 2);
    if (rh != FDefaultRowHeight) {
      FDefaultRowHeight = rh;
      FRowHeights.Fill(rh);
      update();
    }
  }
}

// Data cells lose one pixel at the right and bottom, where paintEvent later draws the border.
// DrawHeadingCell gets the full rectangle because it does its own shrinking.
void TNTabEd::DrawCell(QPainter &p, int ACol, int ARow, const QRect &rect) {
  const bool heading = ACol <= FColOffset || ARow <= FRowOffset;
  if (!heading) {
    p.fillRect(rect, TColorToQColor(FColorBkgnd));
    DrawDataCell(p, ACol, ARow, rect.adjusted(0, 0, -1, -1));
    return;
  }
  p.fillRect(rect, TColorToQColor(FColorFixed));
  if (ACol == 0 && ARow == 0)
    DrawCornerCell(p, rect.adjusted(0, 0, -1, -1));
  else
    DrawHeadingCell(p, ACol, ARow, rect);
}

// Colours are settled in steps: the selection chooses both, marks then replace the text colour
// only, so a marked cell in the selection keeps the selection background.
void TNTabEd::DrawDataCell(QPainter &p, int ACol, int ARow, const QRect &rect) {
  const int c = ACol - FColOffset, r = ARow - FRowOffset;
  QString text = GridCellText(*Data, c, r, FNumWidth, GetDecPlaces(c));
  const bool sel = IsSelected(ACol, ARow);
  QFont f = font();
  TColor fg = sel ? FColorRngSelFG : FColorNormal;
  TColor bg = sel ? FColorRngSelBG : FColorBkgnd;
  // Other state bits are masked out so that the comparisons below are exact. A cell with both
  // marks equals neither constant and gets FColorMarkedBoth.
  const uint8_t marks = Data->CellState(c, r) & (csMarkA | csMarkB);
  if (marks) {
    fg = marks == csMarkA ? FColorMarked1 : marks == csMarkB ? FColorMarked2 : FColorMarkedBoth;
    f.setBold(FBoldMarks);
  }
  // The handler runs once text, colours and font are settled and before any of them is used for
  // drawing. It receives data coordinates, not grid coordinates.
  if (OnBeforeRenderCell) OnBeforeRenderCell(this, c, r, text, fg, bg, f);
  p.fillRect(rect, TColorToQColor(bg));
  p.setFont(f);
  p.setPen(TColorToQColor(fg));
  p.save();
  // The clip keeps long text out of the next cell. Qt::TextDontClip turns off drawText's own
  // clipping, leaving this rectangle as the only limit.
  p.setClipRect(rect);
  p.drawText(rect.adjusted(2, 1, 0, 0), Qt::AlignLeft | Qt::AlignTop | Qt::TextDontClip, text);
  p.restore();
  // The font was set before save(), so restore() does not bring the old one back; the painter is
  // shared with the cells that follow.
  p.setFont(font());
}

// The rectangle is taken by value because it is shrunk step by step for the kind of heading, and a
// collapsed width or height is not shrunk by the first two steps.
void TNTabEd::DrawHeadingCell(QPainter &p, int ACol, int ARow, QRect rect) {
  if (rect.width() > 0) rect.adjust(1, 0, -1, 0);
  if (rect.height() > 0) rect.adjust(0, 1, 0, -1);
  const bool attribRow = ARow == 1 && FRowOffset == 1;
  if (ARow > FRowOffset || attribRow || (ARow == 0 && ACol > FColOffset)) rect.adjust(0, 0, -2, 0);
  const int c = ACol - FColOffset, r = ARow - FRowOffset;
  QString text;
  // The order of the tests matters. "Attrib" is reached only if column 1 is a heading column, and
  // "Attribute" only if row 1 is a heading row, since the name branches catch the other cases.
  // With both offsets at 1, cell (1,1) matches nothing and stays blank.
  if (ARow == 0 && ACol > FColOffset)
    text = Data->ColName(c);
  else if (ARow == 1 && FRowOffset == 1 && ACol > FColOffset)
    text = strff(Data->ColAttrib(c), 1, 0);
  else if (ACol == 0 && ARow > FRowOffset)
    text = Data->RowName(r);
  else if (ACol == 1 && FColOffset == 1 && ARow > FRowOffset)
    text = strff(Data->RowAttrib(r), 1, 0);
  else if (ARow == 0 && ACol == 1)
    text = QStringLiteral("Attrib");
  else if (ARow == 1 && ACol == 0)
    text = QStringLiteral("Attribute");
  const TGridRect s = Selection();
  // Only the headings of the selection's top left cell count as current, not those of the whole
  // range.
  const bool current =
      (ARow <= FRowOffset && ACol == s.Left) || (ACol <= FColOffset && ARow == s.Top);
  QFont f = font();
  f.setBold(current && FBoldSelHeads);
  p.setFont(f);
  p.setPen(TColorToQColor(current ? FColorSelected : FColorNormal));
  p.save();
  p.setClipRect(rect);
  p.drawText(rect.adjusted(2, 1, 0, 0), Qt::AlignLeft | Qt::AlignTop | Qt::TextDontClip, text);
  p.restore();
  p.setFont(font());
}

void TNTabEd::DrawCornerCell(QPainter &p, const QRect &rect) {
  // Comment mode takes precedence over the cell cursor, whatever FShowCellCursor says.
  if (FCommentMMActive) {
    p.fillRect(rect, TColorToQColor(clTeal));
    p.setPen(TColorToQColor(clWhite));
    p.drawText(rect.adjusted(3, 2, 0, 0), Qt::AlignLeft | Qt::AlignTop, QStringLiteral("Comment:"));
    return;
  }
  p.fillRect(rect, TColorToQColor(clWindow));
  if (!FShowCellCursor) return;
  p.setPen(TColorToQColor(FColorNormal));
  p.drawText(rect.adjusted(3, 2, 0, 0), Qt::AlignLeft | Qt::AlignTop, CellCursorText());
}

void TNTabEd::DrawEmptyMessage(QPainter &p) {
  const QRect all = viewport()->rect();
  // The fill comes before the test, so an empty message leaves a blank viewport instead of bare
  // headings.
  p.fillRect(all, TColorToQColor(FColorBkgnd));
  if (FEmptyMsg.isEmpty()) return;
  TOpenStringArray lines;
  const int n = Tokenize(FEmptyMsg, QStringLiteral("|"), lines);
  const QFontMetrics fm(font());
  const int h = fm.height();
  p.setPen(TColorToQColor(FColorEmptyMsg));
  for (int i = 0; i < n; ++i) {
    const QString &line = lines[i];
    const int x = (all.width() - fm.horizontalAdvance(line)) / 2;
    // Centres the block of n lines, two pixels high of the middle. For a height of 200 and two
    // lines of 20, the tops are 240 / 2 - 40 - 2 = 78 and then 98.
    const int y = (all.height() + n * h) / 2 - n * h - 2 + i * h;
    // drawText with a point expects the baseline, hence the ascent.
    p.drawText(QPoint(x, y + fm.ascent()), line);
  }
}

// A positive RowNr is a data row, 0 the name row and a negative one the attribute row, if there is
// one. The height is returned even where no row is set. The sample text mixes tall, accented and
// descending glyphs so that none is cut off.
int TNTabEd::AutoRowHeight(int RowNr, int Addon) {
  const QFontMetrics fm(font());
  const int h =
      std::max(fm.boundingRect(QStringLiteral("9GMg\u00DC$\u00A7[{|")).height() + 2 + Addon, 8);
  if (RowNr > 0) {
    if (RowNr <= RowCount() - FRowOffset - 1) FRowHeights.Set(RowNr + FRowOffset, h);
  } else if (RowNr == 0) {
    FRowHeights.Set(0, h);
  } else if (FRowOffset == 1) {
    FRowHeights.Set(1, h);
  }
  return h;
}

// ColNr -1 is the attribute column, 0 the row names, and from 1 on the data columns. Only the rows
// from SampledRows are measured, so a wider text elsewhere may not fit. This is not a mere
// measurement: SetColWidths stores the result, repaints and announces the layout.
int TNTabEd::AutoColWidth(int ColNr, bool IncludeHeader, int Addon) {
  const QFontMetrics fm(font());
  auto width = [&](const QString &t) { return fm.horizontalAdvance(t); };
  int a = 0;
  if (ColNr == -1) {
    a = width(IncludeHeader ? QStringLiteral("Attrib") : QStringLiteral("255"));
  } else if (ColNr == 0) {
    a = width(QStringLiteral("999:9999"));
    for (int r : SampledRows(NrOfRows())) a = std::max(a, width(Data->RowName(r)));
  } else if (ColNr >= 1 && ColNr <= NrOfColumns()) {
    if (IncludeHeader) a = width(Data->ColName(ColNr));
    a = std::max(a, width(strff(Data->ColAttrib(ColNr), 1, 0)));
    const int dp = GetDecPlaces(ColNr);
    // Numbers are formatted with the column's own decimal places, so a change of precision calls
    // for a new width.
    for (int r : SampledRows(NrOfRows()))
      a = std::max(a, width(FormatGridNumber(Data->Elem(ColNr, r), FNumWidth, dp)));
  }
  const int w = std::max(a + Addon + 8, 4);
  SetColWidths(ColNr, w);
  return w;
}

void TNTabEd::FitDataColWidths(int MaxWidth) {
  // AutoColWidth stores the natural width first and the clamped one then replaces it. The upper
  // bound is raised to the default width because std::clamp needs ordered bounds: with a default
  // of 60 and MaxWidth 40, each column gets 60.
  for (int c = 1; c <= NrOfColumns(); ++c)
    SetColWidths(c, std::clamp(AutoColWidth(c, true, 0), FDefaultColWidth,
                               std::max(MaxWidth, FDefaultColWidth)));
}
