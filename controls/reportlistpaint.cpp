// TReportListView painting: the picture of the visible cells only, header rows, check marks,
// shortened texts, the sort indicator, the empty-list message and the inter-row indicator.
#include "controls/reportlistview.h"

#include "foundation/colors.h"

#include <QFontMetrics>
#include <QPainter>
#include <QPalette>

namespace {

constexpr TColor clWhite = 0xFFFFFF, clGray = 0x808080, clBlack = 0;

QColor Q(TColor c) {
  return TColorToQColor(c);
}

TColor SystemColor(const QPalette &pal, QPalette::ColorGroup group, QPalette::ColorRole role) {
  return QColorToTColor(pal.color(group, role));
}

// One frame line; corners are given as the grid's cell edges (right and bottom exclusive).
void Line(QPainter &p, TColor c, int x1, int y1, int x2, int y2) {
  p.setPen(QPen(Q(c), 1));
  p.drawLine(x1, y1, x2, y2);
}

}  // namespace

// Cuts in proportion: the share of the characters that fits Room is estimated from the average
// character width, less KeepLess for the dots. With Room 75, TextWidth 150, 22 characters and
// KeepLess 4, that is 11 - 4 = 7 characters plus "...". At least one character is kept, even when
// Room is negative, so the result can still be too wide and DrawCellText has to clip it.
// Right-aligned text keeps its end, plus its first character, since DrawDataCell reads the mark
// from there afterwards.
QString ShortenToColumn(const QString &S, int Room, int TextWidth, bool RightAligned, int KeepLess) {
  const double f = double(Room) / double(std::max(1, TextWidth));
  const int u = std::max(1, int(std::lround(f * S.size() - KeepLess)));
  return RightAligned ? S.left(1) + QStringLiteral("...") + S.right(u)
                      : S.left(u) + QStringLiteral("...");
}

// Renders the whole viewport into an image that paintEvent merely copies, so a change in data or
// state shows only after another Paint. Both early returns leave the previous FPicture in place.
void TReportListView::Paint() {
  if (FSuppressPaint) return;
  const QSize size = viewport()->size();
  if (size.isEmpty()) return;
  QImage img(size, QImage::Format_ARGB32_Premultiplied);
  img.fill(palette().color(QPalette::Base));
  {
    // The inner block ends the painter before the image is moved into FPicture; a painter must not
    // be active on an image that is being moved away.
    QPainter p(&img);
    p.setFont(font());
    const int h = CountHeadRows();
    const auto drawRow = [&](int gr) {
      bool any = false;
      for (int g = 0; g < GridColCount(); ++g) {
        const QRect R = CellRect(g, gr);
        if (R.isEmpty()) continue;
        any = true;
        if (gr >= h) {
          DrawDataCell(p, g, gr, R);
        } else {
          DrawHeaderCell(p, g, gr, R);
          if (FComHdVis && gr == 0) break;  // the common header spans all columns
        }
      }
      return any;
    };
    for (int gr = 0; gr < h; ++gr) drawRow(gr);
    // Scrolled rows start at FTopGridRow, and the first row without a single non-empty cell
    // rectangle ends the loop, so the cost depends on the visible rows, not on the row count.
    int gr = FTopGridRow;
    while (gr < GridRowCount() && drawRow(gr)) ++gr;
    PaintEmptyAndIndicator(p);
  }
  FPicture = std::move(img);
  viewport()->update();
}

void TReportListView::paintEvent(QPaintEvent *) {
  // A resize is picked up here by comparing sizes. Paint then requests one more update, which
  // finds equal sizes and only copies.
  if (FPicture.size() != viewport()->size()) Paint();
  QPainter p(viewport());
  p.drawImage(0, 0, FPicture);
}

void TReportListView::DrawCellText(QPainter &p, const QString &S, QRect T, TAlignment align) {
  const QFontMetrics fm(p.font());
  // Slanted glyphs lean past their advance width, so italic text gets two extra pixels to keep
  // right-aligned text from being clipped.
  const int w = fm.horizontalAdvance(S) + (p.font().italic() ? 2 : 0);
  int x = T.left();
  if (align == taRightJustify) x = T.left() + T.width() - w;
  if (align == taCenter) x = (T.left() + T.left() + T.width()) / 2 - w / 2;
  p.save();
  p.setClipRect(T);
  p.drawText(x, T.top() - 1 + fm.ascent(), S);
  p.restore();
}

void TReportListView::DrawCheckBox(QPainter &p, QRect R, TCheckMode mode, bool marked, TColor pen,
                                   TColor text) {
  const int L = R.left(), T = R.top();
  // With FROCheckMarks set the frame is left out and only the mark itself is drawn, so an unmarked
  // cell shows nothing.
  if (!FROCheckMarks) {
    p.setPen(QPen(Q(pen), 1));
    p.setBrush(Qt::NoBrush);
    if (mode == cmRadio)
      p.drawEllipse(L + 4, T + 4, 10, 10);
    else
      p.drawRect(L + 4, T + 4, 10, 10);
  }
  if (!marked) return;
  p.setPen(QPen(Q(text), 1));
  if (mode == cmRadio) {
    p.drawLine(L + 8, T + 7, L + 10, T + 7);
    for (int k = 0; k < 3; ++k) p.drawLine(L + 7, T + 8 + k, L + 11, T + 8 + k);
    p.drawLine(L + 8, T + 11, L + 10, T + 11);
  } else {
    // Three copies of the same tick, each one pixel lower, make the stroke three pixels thick.
    for (int k = 0; k < 3; ++k) {
      p.drawLine(L + 6, T + 8 + k, L + 8, T + 10 + k);
      p.drawLine(L + 8, T + 10 + k, L + 12, T + 6 + k);
    }
  }
}

void TReportListView::DrawDataCell(QPainter &p, int g, int gridRow, QRect R) {
  const int d = DataColOfGrid(g), r = DataRowOfGrid(gridRow);
  const bool fixed = g < FixedCols();
  // Rows are spaced FDefaultRowHeight + 1 apart; the extra pixel lets the background cover the gap
  // to the next cell. T is derived from this enlarged rectangle.
  if (!fixed) R.adjust(0, 0, 1, 1);
  QRect T = R.adjusted(4, 2, -6, 0);
  const bool inData = r <= NrOfRows() && d >= 1;
  QString S = inData ? FRLData->Strings.GetString(d, r) : QString();
  if (GetColumnIsPwd(d)) S = RLMaskedText;
  TColor text = FColors[rlcText];
  TColor bkg = FColors[rlcBkgdNormal];
  // Bands of FRowColPattern rows alternate, starting shaded: with 2, rows 1 and 2 are shaded, 3
  // and 4 normal. Zero turns banding off, which also avoids the division by zero.
  if (FRowColPattern > 0 && ((r - 1) / FRowColPattern) % 2 == 0) bkg = FColors[rlcBkgdShaded];
  TFontStyles style = (font().bold() ? fsBold : 0) | (font().italic() ? fsItalic : 0);
  const uint8_t attr = inData ? FRLData->Strings.GetRowAttrib(r) : 0;
  const bool disabledRow = attr & RLRowDisabled;
  if (FEnabled) {
    const bool rowSel = attr & RLRowSelected, colSel = FRLData->Strings.GetColAttrib(d) & RLColSelected;
    // Precedence matters here: a disabled row ignores selection and highlight, and the highlight
    // overrides any selection colour. FHiLgtBold replaces the style, so italic is lost in
    // highlighted cells.
    if (disabledRow) {
      bkg = FColors[rlcDisabledBkgd];
      text = FColors[rlcDisabledText];
    } else {
      if (rowSel && colSel) bkg = FColors[rlcSelectedBoth], text = FColors[rlcSelectedBothText];
      else if (colSel) bkg = FColors[rlcSelectedCol], text = FColors[rlcSelectedColText];
      else if (rowSel) bkg = FColors[rlcSelectedRow], text = FColors[rlcSelectedRowText];
      if (r == FHiLgtRow || d == FHiLgtColumn) {
        bkg = FColors[rlcHigh];
        text = FColors[rlcHighText];
        if (FHiLgtBold) style = fsBold;
      }
    }
  }
  if (fixed) bkg = FColors[rlcColumnHd];
  if (!FEnabled) text = SystemColor(palette(), QPalette::Disabled, QPalette::WindowText);
  TColor pen = bkg;
  // The hook comes after colours, style and text are settled and before the font, the measuring
  // and the fill, which all work from these variables.
  if (OnBeforeRenderCell) OnBeforeRenderCell(this, d, r, pen, bkg, text, style, S);
  QFont f = font();
  f.setBold(style & fsBold);
  f.setItalic(style & fsItalic);
  f.setUnderline(style & fsUnderline);
  f.setStrikeOut(style & fsStrikeOut);
  p.setFont(f);
  const TCheckMode mode = ColumnCheckMode(d);
  const int W = mode != cmNone ? 16 : 0;
  const int colW = FGridColWidths[size_t(g)];
  // The first character is left out because check-mark columns use it as the mark and do not draw
  // it. For colW 100 with a box, both the limit and the room come to 75 pixels.
  const int w = QFontMetrics(f).horizontalAdvance(S.mid(1));
  if (colW + 1 - 4 - 6 - W < w && w > 0)
    S = ShortenToColumn(S, colW - 9 - W, w, GetColAlignment(d) == taRightJustify, 4);
  p.fillRect(R, Q(bkg));
  p.setPen(Q(text));
  if (mode != cmNone) {
    // A text holding nothing beyond its mark character gets no box unless FShowEmptyCBx is set.
    // Any first character other than a space counts as marked.
    if (S.size() >= 2 || FShowEmptyCBx) {
      T.setLeft(T.left() + 16);
      const bool marked = !S.isEmpty() && S[0] != u' ';
      DrawCellText(p, S.mid(1), T, GetColAlignment(d));
      TColor boxPen = SystemColor(palette(), QPalette::Active, QPalette::Dark);
      // pen starts out equal to the background, so the frame in a disabled row blends in unless
      // pen was changed. The check for a disabled control comes last and wins.
      if (disabledRow) boxPen = pen;
      if (!FEnabled) boxPen = text;
      DrawCheckBox(p, R, mode, marked, boxPen, text);
    }
  } else {
    DrawCellText(p, S, T, GetColAlignment(d));
  }
  if (fixed) {
    // The frame lines run to the right edge of the whole header, not of this cell; cells further
    // right are drawn later and paint over the surplus. Drawing columns in another order would
    // leave stray lines.
    const int X = RightEdgeOfHeader(), B = R.top() + R.height();
    Line(p, clWhite, R.left(), B - 1, R.left(), R.top());
    Line(p, clWhite, R.left(), R.top(), X, R.top());
    Line(p, clGray, R.left() + 1, B - 1, X - 1, B - 1);
    Line(p, clGray, X - 1, B - 1, X - 1, R.top());
  }
  // The painter is shared by all cells, so the control's font must be restored before the hook and
  // the next cell use it.
  p.setFont(font());
  if (OnDrawCell) OnDrawCell(this, g, gridRow, T);
}

// Takes the last column with a non-empty rectangle, limited to the viewport width; the result is 0
// when no column is visible. Left plus width is used because QRect::right() is one pixel less.
int TReportListView::RightEdgeOfHeader() const {
  int X = 0;
  for (int g = 0; g < GridColCount(); ++g) {
    const QRect R = CellRect(g, 0);
    if (!R.isEmpty()) X = R.left() + R.width();
  }
  return std::min(X, viewport()->width());
}

void TReportListView::DrawHeaderCell(QPainter &p, int g, int gridRow, QRect R) {
  const int X = RightEdgeOfHeader(), B = R.top() + R.height();
  const QFontMetrics fm(font());
  const int th = fm.height();
  const bool common = FComHdVis && gridRow == 0;
  const TColor bkg = FEnabled ? FColors[common ? rlcCommonHd : rlcColumnHd] : FColors[rlcDisabledBkgd];
  const TColor txt =
      FEnabled ? FColors[common ? rlcCommonHdText : rlcColumnHdText] : FColors[rlcDisabledText];
  // The common header is painted once across the full width from x = 0, whatever column g is; the
  // row loop in Paint stops after this call.
  if (common) {
    const QRect span(0, R.top(), X, R.height());
    p.fillRect(span, Q(bkg));
    p.setPen(Q(txt));
    const QStringList lines = CommonHeader().split(u'\n');
    for (int k = 0; k < lines.size(); ++k) {
      const int w = fm.horizontalAdvance(lines[k]);
      int x = 4;
      if (FHeaderAlignment == taRightJustify) x = X - w - 6;
      if (FHeaderAlignment == taCenter) x = X / 2 - w / 2;
      const int y = R.top() + 2 + k * th;
      p.save();
      p.setClipRect(QRect(0, y, X, std::min(th, B - y)));
      p.drawText(x, y + fm.ascent(), lines[k]);
      p.restore();
    }
    Line(p, clWhite, 0, B - 1, 0, R.top());
    Line(p, clWhite, 0, R.top(), X, R.top());
    Line(p, clGray, 1, B - 1, X - 1, B - 1);
    Line(p, clGray, X - 1, B - 1, X - 1, R.top());
    Line(p, clBlack, X, B - 1, X, R.top() - 1);
    return;
  }
  const int d = DataColOfGrid(g);
  const QRect T = R.adjusted(4, 2, -6, 0);
  p.fillRect(R, Q(bkg));
  p.setPen(Q(txt));
  const int colW = FGridColWidths[size_t(g)];
  // The sorted column reserves 13 pixels for the triangle, so its title is shortened sooner: at
  // colW 80 the limit is 58 pixels instead of 71.
  const int V = d == LastSortColumn() ? 13 : 0;
  const TAlignment align = GetColAlignment(d);
  int P = 0;
  const QStringList lines = Header(d).split(u'\n');
  for (int k = 0; k < lines.size(); ++k) {
    QString line = lines[k];
    int w = fm.horizontalAdvance(line);
    if (w > colW + 1 - 10 - V) {
      line = ShortenToColumn(line, colW - 9 - V, w, false, 3);
      w = fm.horizontalAdvance(line);
    }
    if (font().italic()) w += 2;
    const int y = T.top() + k * th;
    // The height is cut to what is left above the bottom edge, and to zero for lines that start
    // below it.
    DrawCellText(p, line, QRect(T.left(), y, T.width(), std::max(0, std::min(th, B - y))), align);
    // Only the first title line places the triangle: P is the offset of its centre from T.left(),
    // after the text for left and centred titles, before it for right-aligned ones.
    if (k == 0) {
      if (align == taLeftJustify) P = w + 10;
      if (align == taRightJustify) P = T.width() - 12 - w;
      if (align == taCenter) P = T.width() / 2 + w / 2 + 10;
    }
  }
  if (V > 0) {
    // Keeps the triangle inside the column: at colW 80, P is at most 68, which puts its right
    // corner 76 pixels from the cell's left edge.
    P = std::min(P, colW - 12);
    const int cx = T.left() + P, cy = T.top() + th / 2;
    // y grows downwards, so a true LastSortOrder() gives a triangle pointing up and false one
    // pointing down.
    if (LastSortOrder()) {
      Line(p, clGray, cx - 4, cy + 3, cx, cy - 3);
      Line(p, clWhite, cx, cy - 3, cx + 4, cy + 3);
      Line(p, clWhite, cx + 4, cy + 3, cx - 4, cy + 3);
    } else {
      Line(p, clWhite, cx + 4, cy - 3, cx, cy + 3);
      Line(p, clGray, cx, cy + 3, cx - 4, cy - 3);
      Line(p, clGray, cx - 4, cy - 3, cx + 4, cy - 3);
    }
  }
  Line(p, clWhite, R.left(), B - 1, R.left(), R.top());
  Line(p, clWhite, R.left(), R.top(), X, R.top());
  Line(p, clGray, R.left() + 1, B - 1, X - 1, B - 1);
  Line(p, clGray, X - 1, B - 1, X - 1, R.top());
  if (OnDrawCell) OnDrawCell(this, g, gridRow, T);
}

// Each '|' forces a new line, and within a part words are wrapped greedily. A word wider than the
// room is not split but gets a line of its own; an empty part yields a blank line.
QStringList TReportListView::EmptyMessageLines() const {
  const QFontMetrics fm(font());
  const int room = viewport()->width() - 8;
  QStringList lines;
  for (const QString &given : FEmptyMsg.split(u'|')) {
    QString line;
    for (const QString &word : given.split(u' ')) {
      const QString longer = line.isEmpty() ? word : line + u' ' + word;
      if (!line.isEmpty() && fm.horizontalAdvance(longer) > room) {
        lines << line;
        line = word;
      } else {
        line = longer;
      }
    }
    lines << line;
  }
  return lines;
}

void TReportListView::PaintEmptyAndIndicator(QPainter &p) {
  const int H = viewport()->height(), Wd = viewport()->width(), head = HeaderHeight();
  if (NrOfRows() == 0) {
    // Runs after the rows, so it wipes anything they painted below the header before the message
    // is drawn.
    p.fillRect(QRect(0, head, Wd, H - head), palette().color(QPalette::Base));
    if (!FEmptyMsg.isEmpty()) {
      const QFontMetrics fm(font());
      const QStringList lines = EmptyMessageLines();
      // Centres the block between header and bottom edge. With H 200, head 20 and two lines of 15,
      // a is -10 and the block starts at -10 + 105 = 95, less the 2 pixel lift.
      const int th = fm.height(), a = head - th * int(lines.size());
      p.setPen(Q(FColors[rlcEmptyMsg]));
      for (int i = 0; i < lines.size(); ++i)
        p.drawText((Wd - fm.horizontalAdvance(lines[i])) / 2,
                   a + (H - a) / 2 - 2 + i * th + fm.ascent(), lines[i]);
    }
  }
  const int P = FInterRowIndi;
  // The line lies above row P, and 0 means none; NrOfRows() + 1 is allowed so it can also stand
  // after the last row. With TopRow() 5, P 7, head 20 and row height 17, y is 20 + 2 * 18 = 56.
  if (P != 0 && TopRow() <= P && P <= NrOfRows() + 1) {
    const int y = head + (P - TopRow()) * (FDefaultRowHeight + 1);
    p.setPen(QPen(Q(FColors[rlcInterRowIndicator]), FInterRowWidth));
    p.drawLine(0, y, Wd, y);
  }
}
