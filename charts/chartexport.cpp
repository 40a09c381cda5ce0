// Pictures of the chart: bitmaps, image files, SVG, PDF, the clipboard and printing, optionally
// in black and white.
#include "charts/charterrors.h"
#include "charts/deridicore.h"
#include "charts/picturecopies.h"

#include <QPainter>
#include <QPrinter>

#include <cmath>

namespace {

// Draws the chart into images, SVG, PDF, the clipboard or a printer, all by one pattern: a
// TExportMode prepares the chart, a lambda calls RenderChart or RenderPlotOnly, and a picture
// helper supplies the painter and the target. The TExportMode object must outlive the drawing,
// since the colours it swapped return in its destructor. The methods that save a file close its
// scope first and write afterwards. The plain clipboard methods build on the bitmap ones.
constexpr TColor White = 0xFFFFFF, Black = 0, Silver = 0xC0C0C0;

// Black-and-white colours for the lifetime of the object; the previous ones come back however
// the export ends. Painting is suppressed meanwhile and left on afterwards.
class TExportMode {
 public:
  TExportMode(TDEridiCore &Chart, bool BlkWhite) : C(Chart), FBlkWhite(BlkWhite) {
    // Painting goes off before the first colour changes, so the setters below do not show the
    // export colours on screen.
    C.SetSuppressPaint(true);
    // For a colour export nothing is stored, and the destructor tests the same flag before it
    // restores.
    if (!FBlkWhite) return;
    FWind = C.WindColor();
    FChart = C.ChartColor();
    FFrame = C.ChartFrameColor();
    FShadow = C.ShadowColor();
    FShadowBak = C.ShadowBakColor();
    C.SetWindColor(White);
    C.SetChartColor(White);
    C.SetChartFrameColor(Black);
    C.SetShadowColor(Silver);
    C.SetShadowBakColor(White);
    // The order of this walk fixes the meaning of FScales: layer 1 X, layer 1 Y, layer 2 X and so
    // on, so the Y scale of layer 2 is entry 3. The destructor must walk the same way.
    for (int L = 1; L <= NrOfLayers; ++L)
      for (TScaleProps *p : {static_cast<TScaleProps *>(C.ScalePropsX(L)),
                             static_cast<TScaleProps *>(C.ScalePropsY(L))}) {
        FScales.push_back({p->ColorScale(), p->FontColor()});
        p->SetColorScale(Black);
        p->SetFontColor(Black);
      }
  }
  ~TExportMode() {
    if (FBlkWhite) {
      C.SetWindColor(FWind);
      C.SetChartColor(FChart);
      C.SetChartFrameColor(FFrame);
      C.SetShadowColor(FShadow);
      C.SetShadowBakColor(FShadowBak);
      size_t k = 0;
      for (int L = 1; L <= NrOfLayers; ++L)
        for (TScaleProps *p : {static_cast<TScaleProps *>(C.ScalePropsX(L)),
                               static_cast<TScaleProps *>(C.ScalePropsY(L))}) {
          p->SetColorScale(FScales[k].first);
          // The index moves on only here, because both colours of a scale sit in the same entry.
          p->SetFontColor(FScales[k++].second);
        }
    }
    // Painting returns last, once the old colours are back.
    C.SetSuppressPaint(false);
  }
  // A copy would restore the colours and end the suppression a second time, possibly while the
  // first object is still needed.
  TExportMode(const TExportMode &) = delete;
  TExportMode &operator=(const TExportMode &) = delete;

 private:
  TDEridiCore &C;
  bool FBlkWhite;
  TColor FWind = 0, FChart = 0, FFrame = 0, FShadow = 0, FShadowBak = 0;
  std::vector<std::pair<TColor, TColor>> FScales;
};

}  // namespace

namespace {
QSize PlotSize(const TDEridiCore &C) {
  // The size of the plot area without margins and shadow: a width of 400 with margins 40 and 20
  // and no shadow gives 341. A chart smaller than its margins still gets 1 pixel, never zero or
  // less.
  return {std::max(C.Width() - C.MarginLeft() - C.MarginRight() - C.ShadowWidth() + 1, 1),
          std::max(C.Height() - C.MarginTop() - C.MarginBottom() - C.ShadowWidth() + 1, 1)};
}
}  // namespace

void TDEridiCore::CopyToBitmap(QImage *ABitmap, bool BlkWhite, bool IncludeCrossHairs) {
  if (!ABitmap) return;
  TExportMode mode(*this, BlkWhite);
  *ABitmap = PictureImage(QSize(Width(), Height()),
                          [&](QPainter &p) { RenderChart(p, BlkWhite, IncludeCrossHairs); });
}

void TDEridiCore::CopyToBitmapDAOnly(QImage *ABitmap, bool BlkWhite, bool IncludeCrossHairs) {
  if (!ABitmap) return;
  TExportMode mode(*this, BlkWhite);
  *ABitmap = PictureImage(PlotSize(*this),
                          [&](QPainter &p) { RenderPlotOnly(p, BlkWhite, IncludeCrossHairs); });
}

void TDEridiCore::CopyToClipboard(bool BlkWhite, bool IncludeCrossHairs) {
  QImage img;
  // The export mode lives inside this call, so the chart has its own colours again before the
  // clipboard is touched.
  CopyToBitmap(&img, BlkWhite, IncludeCrossHairs);
  PictureToClipboard(img);
}

void TDEridiCore::CopyToClipboardDAOnly(bool BlkWhite, bool IncludeCrossHairs) {
  QImage img;
  CopyToBitmapDAOnly(&img, BlkWhite, IncludeCrossHairs);
  PictureToClipboard(img);
}

void TDEridiCore::CopyToBMP(const QString &FName, bool BlkWhite) {
  CopyToImageFile(PictureFileName(FName, QStringLiteral(".bmp")), "BMP", ScreenPixelsPerInch,
                  BlkWhite);
}

void TDEridiCore::CopyToImageFile(const QString &FName, const char *Format, double Dpi,
                                  bool BlkWhite) {
  QImage img;
  {
    // The inner block ends the mode before the file is saved, so a failing save finds the chart
    // already restored.
    TExportMode mode(*this, BlkWhite);
    img = PictureImage(
        QSize(Width(), Height()), [&](QPainter &p) { RenderChart(p, BlkWhite, false); }, Dpi);
  }
  SavePictureImage(FName, img, Format);
}

void TDEridiCore::CopyToClipboardWMF(bool BlkWhite) {
  TExportMode mode(*this, BlkWhite);
  // The same lambda draws twice, once into pixels and once into SVG, and both runs need the mode
  // declared above.
  const auto draw = [&](QPainter &p) { RenderChart(p, BlkWhite, false); };
  const QSize size(Width(), Height());
  PictureToClipboard(PictureImage(size, draw), PictureSVG(size, draw, Caption()));
}

void TDEridiCore::CopyToWMF(const QString &FName, bool BlkWhite) {
  QByteArray svg;
  {
    TExportMode mode(*this, BlkWhite);
    // The picture is produced as SVG, and the file name below is formed with .svg to match.
    svg = PictureSVG(
        QSize(Width(), Height()), [&](QPainter &p) { RenderChart(p, BlkWhite, false); }, Caption());
  }
  SavePictureBytes(PictureFileName(FName, QStringLiteral(".svg")), svg);
}

void TDEridiCore::CopyToPDF(const QString &FName, bool BlkWhite) {
  QByteArray pdf;
  {
    TExportMode mode(*this, BlkWhite);
    pdf = PicturePDF(
        QSize(Width(), Height()), [&](QPainter &p) { RenderChart(p, BlkWhite, false); }, Caption());
  }
  // The name is used as given, without the PictureFileName step of the BMP and SVG methods.
  SavePictureBytes(FName, pdf);
}

void TDEridiCore::PrintIt(double ScaleF, bool BlkWhite) {
  QPrinter printer(QPrinter::HighResolution);
  PrintIt(printer, ScaleF, BlkWhite);
}

void TDEridiCore::PrintIt(QPrinter &Printer, double ScaleF, bool BlkWhite) {
  TExportMode mode(*this, BlkWhite);
  // The caption wins; if it is empty the object name of the event sender stands in, and without a
  // sender the title stays empty.
  const QString title =
      Caption().isEmpty() && EventSender() ? EventSender()->objectName() : Caption();
  // A false result becomes an exception. The mode is a local object, so its destructor restores
  // the colours while the exception leaves the method.
  if (!PrintPicturePage(
          Printer, QSize(Width(), Height()), [&](QPainter &c) { RenderChart(c, BlkWhite, false); },
          ScaleF, title))
    throw EQKTDEridiError(QStringLiteral("The chart cannot be printed."));
}

void TDEridiCore::CopyToOpenPrinter(QPainter &Canvas, int &x, int &y, double ScaleF,
                                    bool BlkWhite) {
  TExportMode mode(*this, BlkWhite);
  // Draws with the caller's painter, so no printer or title is set up here, unlike in PrintIt.
  DrawPictureAt(
      Canvas, QSize(Width(), Height()), [&](QPainter &c) { RenderChart(c, BlkWhite, false); }, x, y,
      ScaleF);
}
