// The curve digitizer's overlay: calibration marks in calibration mode, else the segments, their
// labels, the points and the rubber line to the mouse.
#include "controls/colsel.h"
#include "dataedit/frmdigiimageview.h"
#include "dataedit/frmdigitize.h"
#include "foundation/colors.h"

#include <QCheckBox>
#include <QPainter>
#include <QPolygon>
#include <QToolButton>

#include <cmath>

namespace {

// Rounds to the nearest pixel, halves away from zero: 10.6 gives 11 and -10.5 gives -11. A plain
// cast would cut towards zero and shift marks.
QPoint Rounded(QPointF p) {
  return {int(std::lround(p.x())), int(std::lround(p.y()))};
}

QPolygon Diamond(QPoint c, int r) {
  return QPolygon({c + QPoint(0, -r), c + QPoint(r, 0), c + QPoint(0, r), c + QPoint(-r, 0)});
}

// Both corners belong to a QRect built from two points, so the side is 2 * half + 1 pixels: half 2
// paints 5 by 5.
void Square(QPainter &p, QPoint c, int half, const QColor &color) {
  p.fillRect(QRect(c - QPoint(half, half), c + QPoint(half, half)), color);
}

}  // namespace

void TFrmDigitize::PaintMarks(QPainter &Painter, const TDigiViewMapping &Map) {
  if (CalibrationMode())
    PaintCalibrationMarks(Painter, Map);
  else
    PaintCurves(Painter, Map);
}

void TFrmDigitize::PaintCalibrationMarks(QPainter &Painter, const TDigiViewMapping &Map) {
  Painter.setBrush(Qt::NoBrush);
  // Points count from 1 and Rows from 0. Both limits are needed, as NCalPoints and the number of
  // rows can differ.
  for (int k = 1; k <= Calib.NCalPoints && k <= int(Calib.Rows.size()); ++k) {
    const TCalPoint &cp = Calib.Rows[size_t(k - 1)];
    const QPoint c = Rounded(Map.BitmapToControl({cp.px, cp.py}));
    // The white outline lies one pixel outside the red one, which keeps the mark visible on dark
    // and on red parts of the chart.
    Painter.setPen(Qt::white);
    Painter.drawPolygon(Diamond(c, 8));
    Painter.setPen(Qt::red);
    Painter.drawPolygon(Diamond(c, 7));
    Painter.drawLine(c - QPoint(7, 0), c + QPoint(7, 0));
    Painter.drawLine(c - QPoint(0, 7), c + QPoint(0, 7));
  }
}

void TFrmDigitize::PaintCurves(QPainter &Painter, const TDigiViewMapping &Map) {
  const int n = Points.NumPoints();
  const QColor line = TColorToQColor(CSelLineColor->SelColor());
  const QColor point = TColorToQColor(CSelPointColor->SelColor());
  const QColor active = TColorToQColor(CSelActiveColor->SelColor());
  const bool labels = CBoxLabelSegs->isChecked();
  QFont font = Painter.font();
  font.setBold(true);
  Painter.setFont(font);
  const QFontMetrics metrics(font);
  const auto at = [&](int k) {
    const TDigiPoint p = Points.Point(k);
    return Rounded(Map.BitmapToControl({p.x, p.y}));
  };
  const auto label = [&](int k, int segment) {
    Painter.setPen(point);
    const QPoint c = at(k);
    // drawText takes the baseline, so adding the ascent puts the top of the text about 7 pixels
    // above the point.
    Painter.drawText(c + QPoint(6, -7 + metrics.ascent()), QStringLiteral("[%1]").arg(segment));
  };
  // Only what can be seen is drawn, so thousands of points at high zoom stay quick.
  const QRect visible = Painter.viewport().adjusted(-20, -20, 20, 20);
  int segment = 1;
  for (int r = 1; r < n; ++r) {
    // No line joins r to r + 1 when r + 1 opens a segment; r is then the last point of the old one
    // and carries its label. With 5 points and a start at 4, label 1 goes to point 3 and label 2,
    // after the loop, to point 5.
    if (Points.StartsSegment(r + 1)) {
      if (labels) label(r, segment);
      ++segment;
      continue;
    }
    const QPoint a = at(r), b = at(r + 1);
    // A line running left or up gives a rectangle of negative size, hence the normalizing before
    // the test.
    if (!visible.intersects(QRect(a, b).normalized().adjusted(-1, -1, 1, 1))) continue;
    Painter.setPen(line);
    Painter.drawLine(a, b);
  }
  if (labels && n > 0) label(n, segment);
  for (int k = 1; k <= n; ++k) {
    const QPoint c = at(k);
    if (!visible.contains(c)) continue;
    if (k == SelectedPoint) {
      // Black at 7 pixels under the active colour at 5 leaves a one-pixel frame around the
      // selected point.
      Square(Painter, c, 3, Qt::black);
      Square(Painter, c, 2, active);
      Square(Painter, c, 1, active);
    } else {
      Square(Painter, c, 2, point);
    }
  }
  if (SButDigi->isChecked() && !NewLine && n > 0) {
    QPen dash(Qt::black);
    dash.setDashPattern({3, 1});
    Painter.setPen(dash);
    const QPoint mouse = Rounded(Map.BitmapToControl({double(MousePosX), double(MousePosY)}));
    Painter.drawLine(at(n), mouse);
    QPen white(Qt::white);
    white.setDashPattern({3, 1});
    // Of every 4 units black covers 0 to 2 and white, shifted by 2, covers 0, 2 and 3. Unit 1
    // stays black, so the line shows on any background.
    white.setDashOffset(2);
    Painter.setPen(white);
    Painter.drawLine(at(n), mouse);
  }
}
