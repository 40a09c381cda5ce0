// The printout of a plot window's chart on one page: the printer's metrics, the chart's place
// on the page by position and scale, and the page itself with a caption of several lines
// centred above or below the chart in the printer font.
#pragma once

#include <QFont>
#include <QSize>
#include <QStringList>

class QPaintDevice;
class QPainter;
class TDEridiCore;

// Pixels per inch and page size in millimetres of a printer (or any paint device).
struct TPrinterMetrics {
  int LogPixelsX = 600, LogPixelsY = 600;
  double HorzSizeMM = 210, VertSizeMM = 297;
  // The page in printer pixels.
  double PageWidth() const { return HorzSizeMM / 25.4 * LogPixelsX; }
  double PageHeight() const { return VertSizeMM / 25.4 * LogPixelsY; }
};
TPrinterMetrics MetricsOf(const QPaintDevice &Device);

// The chart's top left corner on the page (printer pixels) and its scale factor.
struct TPrintLayout {
  int PosX = 100, PosY = 100;
  double ScaleF = 1;
};
// The scale factor of the scale bar's position (-90..100): 0.10 .. 2.00 in steps of 0.01.
double ScaleOfScrollPosition(int Position);
// The chart's size on the page in printer pixels: ChartSize screen pixels (96 per inch) scaled.
QSizeF PrintedChartSize(const TPrinterMetrics &M, const TPrintLayout &L, QSize ChartSize);

// The printer font of the settings as a font, and back.
QFont PrinterQFont();
void SetPrinterQFont(const QFont &Font);

// Draws the page on Canvas (an open print job on a device of metrics M): the caption lines
// above the chart (the last one ending one line height above it) or below it (one empty line
// between), then the chart by CopyToOpenPrinter, in black and white unless Color.
void PrintPlotPage(QPainter &Canvas, TDEridiCore &Chart, const TPrinterMetrics &M,
                   const TPrintLayout &L, const QStringList &Caption, bool CaptionOnTop,
                   const QFont &Font, bool Color);
