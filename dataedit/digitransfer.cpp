// The digitizer's transfer into the data matrix and its report.
#include "dataedit/digitransfer.h"

#include "datatable/datatable.h"
#include "foundation/formatting.h"

#include <cmath>

namespace {

// Puts the digitized segments into three forms: an HTML comment with the calibration table,
// columns of the data matrix, and the lines of a text report. The matrix and the report walk the
// segments by their starts and counts and compute calibrated values point by point from the
// coefficients in Calib. Nothing here runs the fit, so the coefficients must be set before the
// calls.
double Distance(double x1, double y1, double x2, double y2) {
  return std::hypot(x2 - x1, y2 - y1);
}

}  // namespace

QString DigiTransferComment(const QString &ImgFName, const TDigiCalibration &Calib) {
  QString text =
      QStringLiteral("Digitized data obtained from image \"") + ImgFName +
      QStringLiteral("\"<p><b>Calibration Data</b>:<pre>  x    y      rx          ry<br>");
  // Both bounds are needed, because NCalPoints and Rows are separate fields and the table may be
  // longer or shorter than the number of points.
  for (int k = 1; k <= Calib.NCalPoints && k <= int(Calib.Rows.size()); ++k) {
    const TCalPoint &p = Calib.Rows[size_t(k - 1)];
    text += strff(p.px, 4, 0) + u' ' + strff(p.py, 4, 0) + u' ' + strff(p.tx, 11, -2) + u' ' +
            strff(p.ty, 11, -2) + QStringLiteral("<br>");
  }
  return text;
}

void TransferDigiSegments(const TDigiPointStore &Points, const TDigiCalibration &Calib,
                          TDataTable &Data) {
  const std::vector<int> starts = Points.SegmentStarts();
  const std::vector<int> counts = Points.SegmentCounts();
  if (starts.empty()) return;
  int rows = 0;
  // The longest segment sets the height: segments of 5, 20 and 8 points give a table of 12 columns
  // and 20 rows.
  for (int c : counts) rows = std::max(rows, c);
  const int segments = int(starts.size());
  Data.Resize(4 * segments, rows);
  for (int r = 1; r <= rows; ++r) Data.SetRowName(r, QStringLiteral("P-%1").arg(r));
  // The order must match that of values below, since both are indexed by k.
  static const char *const suffix[4] = {" [x]", " [y]", " [sclx]", " [scly]"};
  for (int j = 1; j <= segments; ++j) {
    // Segment 1 takes columns 1 to 4, segment 3 columns 9 to 12.
    const int col = 4 * j - 3;
    for (int k = 0; k < 4; ++k) {
      Data.SetColName(col + k, QStringLiteral("Seg-%1").arg(j) + QLatin1String(suffix[k]));
      Data.SetMScaleType(col + k, stInterval);
    }
    for (int r = 1; r <= rows; ++r) {
      // Without this branch the point number below would run on into the next segment.
      if (r > counts[size_t(j - 1)]) {
        for (int k = 0; k < 4; ++k) Data.SetCellState(col + k, r, csEmpty);
        continue;
      }
      const TDigiPoint p = Points.Point(starts[size_t(j - 1)] + r - 1);
      const double values[4] = {p.x, p.y, Calib.CalibratedX(p.x, p.y), Calib.CalibratedY(p.x, p.y)};
      for (int k = 0; k < 4; ++k) {
        Data.SetElem(col + k, r, values[k]);
        // Clears the csNotNumber bit and writes the other state bits back as they were.
        Data.SetCellState(col + k, r, uint8_t(Data.CellState(col + k, r) & ~csNotNumber));
      }
    }
  }
}

// Builds a heading, a table with one length line per segment and then the points of each segment.
// Fixed labels such as "Segment" and "NP" do not go through Tr.
QStringList DigiReportLines(const TDigiPointStore &Points, const TDigiCalibration &Calib,
                            const QString &ImgFName, const QDateTime &Now,
                            const std::function<QString(const QString &)> &Tr) {
  // The width equals the two 30-character halves of the title line; a longer translated title
  // makes that line wider, as leftJustified does not cut it.
  const QString rule(60, u'=');
  const auto axis = [&](const char *Name, bool Log) {
    return Tr(QLatin1String(Name)) + QStringLiteral(": ") +
           Tr(Log ? QStringLiteral("logarithmic") : QStringLiteral("linear"));
  };
  QStringList lines;
  lines << rule
        << Tr(QStringLiteral("Curve Digitisation")).leftJustified(30) +
               Now.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")).rightJustified(30)
        << rule << QString() << Tr(QStringLiteral("Image File")) + QStringLiteral(": ") + ImgFName
        << QString() << axis("X Axis", Calib.LogX) << axis("Y Axis", Calib.LogY) << QString();
  const QString length = Tr(QStringLiteral("Length"));
  lines << QStringLiteral("Segment   NP   ") + length + QStringLiteral(" [px]  ") + length +
               QStringLiteral(" [") + Tr(QStringLiteral("calib.")) + u']';
  const std::vector<int> starts = Points.SegmentStarts();
  const std::vector<int> counts = Points.SegmentCounts();
  for (size_t s = 0; s < starts.size(); ++s) {
    double pixels = 0, calibrated = 0;
    // Starts at the second point and measures back to the one before, so n points give n - 1
    // stretches and a single point gives length 0. The step between two segments is not counted.
    for (int k = starts[s] + 1; k < starts[s] + counts[s]; ++k) {
      const TDigiPoint a = Points.Point(k - 1), b = Points.Point(k);
      pixels += Distance(a.x, a.y, b.x, b.y);
      // Both ends are calibrated before measuring, because on a logarithmic axis the chart
      // distance is not proportional to the pixel distance.
      calibrated += Distance(Calib.CalibratedX(a.x, a.y), Calib.CalibratedY(a.x, a.y),
                             Calib.CalibratedX(b.x, b.y), Calib.CalibratedY(b.x, b.y));
    }
    lines << u' ' + QString::number(s + 1).rightJustified(5) + QStringLiteral(":  ") +
                 QString::number(counts[s]).rightJustified(3) + QStringLiteral("  ") +
                 strff(pixels, 10, 2) + QStringLiteral("    ") + strff(calibrated, 12, -2);
  }
  lines << QString();
  for (size_t s = 0; s < starts.size(); ++s) {
    lines << QStringLiteral("Segment %1: %2 ").arg(s + 1).arg(counts[s]) +
                 Tr(QStringLiteral("points"));
    // Lists raw and calibrated position side by side, in curve order.
    for (int k = starts[s]; k < starts[s] + counts[s]; ++k) {
      const TDigiPoint p = Points.Point(k);
      lines << strff(p.x, 6, 0) + u' ' + strff(p.y, 6, 0) + QStringLiteral("     ") +
                   strff(Calib.CalibratedX(p.x, p.y), 12, -2) + u' ' +
                   strff(Calib.CalibratedY(p.x, p.y), 12, -2);
    }
    lines << QString();
  }
  return lines;
}
