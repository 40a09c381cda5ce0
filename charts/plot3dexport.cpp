// Pictures of the surface plot: bitmaps, image and SVG files, the clipboard and printing, with
// the black-and-white colours swapped in for the duration where asked.
#include "charts/picturecopies.h"
#include "charts/plot3d.h"
#include "foundation/errors.h"

#include <QPainter>
#include <QPrinter>

namespace {

constexpr TPlot3D::TColors BlackAndWhite{0xFFFFFF, 0x909090, 0x202020, 0,        0, 0,       0,
                                         0,        0xC0C0C0, 0xFFFFFF, 0xC0C0C0, 0, 0xFFFFFF};

}  // namespace

// Holds painting and, when asked, swaps the black-and-white colours in; undoes both on exit.
class TPlot3DExportMode {
 public:
  TPlot3DExportMode(TPlot3D &Plot, bool BlkWhite, TPlot3D::TColors &Colors, bool &Suppress)
      : FPlot(Plot), FSaved(Colors), FColors(Colors), FSuppress(Suppress) {
    FSuppress = true;
    if (BlkWhite) FColors = BlackAndWhite;
  }
  ~TPlot3DExportMode() {
    FColors = FSaved;
    FPlot.SetSuppressPaint(false);
  }

 private:
  TPlot3D &FPlot;
  const TPlot3D::TColors FSaved;
  TPlot3D::TColors &FColors;
  bool &FSuppress;
};

void TPlot3D::CopyToBitmap(QImage *ABitmap, bool BlkWhite, bool IncludeFrame) {
  TPlot3DExportMode mode(*this, BlkWhite, FColors, FSuppressPaint);
  if (ABitmap)
    *ABitmap = PictureImage(QSize(FWidth, FHeight),
                            [&](QPainter &p) { DrawPicture(p, BlkWhite, IncludeFrame, 0); });
}

void TPlot3D::CopyToClipboard(bool IncludeFrame) {
  QImage img;
  CopyToBitmap(&img, false, IncludeFrame);
  PictureToClipboard(img);
}

void TPlot3D::CopyToBMP(const QString &FName, bool IncludeFrame) {
  QImage img;
  CopyToBitmap(&img, false, IncludeFrame);
  SaveBitmapFile(FName, img);
}

void TPlot3D::CopyToWMF(const QString &FName, bool IncludeFrame) {
  TPlot3DExportMode mode(*this, false, FColors, FSuppressPaint);
  SaveMetafile(
      FName, QSize(FWidth + 1, FHeight + 1),
      [&](QPainter &p) { DrawPicture(p, false, IncludeFrame, 1); }, objectName());
}

void TPlot3D::CopyToClipboardWMF(bool IncludeFrame) {
  TPlot3DExportMode mode(*this, false, FColors, FSuppressPaint);
  MetafileToClipboard(
      QSize(FWidth + 1, FHeight + 1), [&](QPainter &p) { DrawPicture(p, false, IncludeFrame, 1); },
      objectName());
}

void TPlot3D::PrintIt(double ScaleF, bool BlkWhite, bool IncludeFrame) {
  QPrinter printer(QPrinter::HighResolution);
  PrintIt(printer, ScaleF, BlkWhite, IncludeFrame);
}

void TPlot3D::PrintIt(QPrinter &Printer, double ScaleF, bool BlkWhite, bool IncludeFrame) {
  TPlot3DExportMode mode(*this, BlkWhite, FColors, FSuppressPaint);
  if (!PrintPicturePage(
          Printer, QSize(FWidth, FHeight),
          [&](QPainter &c) { DrawPicture(c, BlkWhite, IncludeFrame, 0); }, ScaleF, objectName()))
    throw EQKTError(QStringLiteral("The picture cannot be printed."));
}

void TPlot3D::CopyToOpenPrinter(QPainter &Canvas, int &x, int &y, double ScaleF, bool BlkWhite,
                                bool IncludeFrame) {
  TPlot3DExportMode mode(*this, BlkWhite, FColors, FSuppressPaint);
  DrawPictureAt(
      Canvas, QSize(FWidth, FHeight),
      [&](QPainter &c) { DrawPicture(c, BlkWhite, IncludeFrame, 0); }, x, y, ScaleF);
}
