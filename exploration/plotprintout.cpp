// The printout of a plot window's chart on one page.
#include "exploration/plotprintout.h"

#include "charts/deridicore.h"
#include "charts/picturelayer.h"
#include "shell/commdata.h"

#include <QFontMetrics>
#include <QPaintDevice>
#include <QPainter>

#include <cmath>

// Places a chart and its caption on a printed page. Device metrics and layout give the chart's
// size in printer pixels, from which PrintPlotPage derives the caption's centre line; the font
// functions convert between PrinterFont and QFont.
TPrinterMetrics MetricsOf(const QPaintDevice &Device) {
  return {Device.logicalDpiX(), Device.logicalDpiY(), double(Device.widthMM()),
          double(Device.heightMM())};
}

double ScaleOfScrollPosition(int Position) {
  return Position / 100.0 + 1;
}

QSizeF PrintedChartSize(const TPrinterMetrics &M, const TPrintLayout &L, QSize ChartSize) {
  // At 600 pixels per inch and scale 0.5, a chart 960 screen pixels wide prints 3000 pixels wide.
  return {M.LogPixelsX * L.ScaleF / ScreenPixelsPerInch * ChartSize.width(),
          M.LogPixelsY * L.ScaleF / ScreenPixelsPerInch * ChartSize.height()};
}

QFont PrinterQFont() {
  QFont f(PrinterFont.Name.isEmpty() ? QStringLiteral("Courier New") : PrinterFont.Name);
  // QFont reports a point size of -1 when its size was set in pixels; such a stored size falls
  // back to 9 here.
  f.setPointSize(PrinterFont.Size > 0 ? PrinterFont.Size : 9);
  f.setBold(PrinterFont.Bold);
  f.setItalic(PrinterFont.Italic);
  return f;
}

void SetPrinterQFont(const QFont &Font) {
  PrinterFont.Name = Font.family();
  PrinterFont.Size = Font.pointSize();
  PrinterFont.Bold = Font.bold();
  PrinterFont.Italic = Font.italic();
}

void PrintPlotPage(QPainter &Canvas, TDEridiCore &Chart, const TPrinterMetrics &M,
                   const TPrintLayout &L, const QStringList &Caption, bool CaptionOnTop,
                   const QFont &Font, bool Color) {
  Canvas.save();
  Canvas.setFont(Font);
  Canvas.setPen(Qt::black);
  const QFontMetrics fm(Font, Canvas.device());
  const int h = fm.boundingRect(QStringLiteral("MMgg\u00DF\u00DF__")).height();
  const QSizeF size = PrintedChartSize(M, L, QSize(Chart.Width(), Chart.Height()));
  const int xc = int(std::lround((size.width() + 2.0 * L.PosX) / 2));
  const int n = int(Caption.size());
  auto line = [&](int i, int top) {
    const QString &text = Caption[i - 1];
    Canvas.drawText(xc - fm.horizontalAdvance(text) / 2, top + fm.ascent(), text);
  };
  // With two lines, h = 50 and PosY = 500, the lines start at 350 and 400, leaving 50 pixels free
  // above the chart.
  if (CaptionOnTop)
    for (int i = 1; i <= n; ++i) line(i, L.PosY - (n + 2) * h + i * h);
  int x = L.PosX, y = L.PosY;
  // Keeps the caption's font and pen from carrying over into the chart.
  Canvas.restore();
  Chart.CopyToOpenPrinter(Canvas, x, y, L.ScaleF, !Color);
  if (CaptionOnTop) return;
  Canvas.save();
  Canvas.setFont(Font);
  Canvas.setPen(Qt::black);
  // Uses y as it stands after the chart call, so these lines cannot be drawn earlier.
  for (int i = 1; i <= n; ++i) line(i, y + i * h);
  Canvas.restore();
}
