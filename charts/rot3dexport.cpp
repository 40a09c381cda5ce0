// Pictures of the 3D display: bitmaps, image and SVG files, the clipboard and printing.
#include "charts/picturelayer.h"
#include "charts/rot3d.h"

#include <QPainter>
#include <QPrinter>

#include <algorithm>
#include <cmath>

void TRot3D::CopyToBitmap(QImage *ABitmap, bool BlkWhite, bool IncludeFrame) {
  if (!ABitmap) return;
  *ABitmap = PictureImage(QSize(FWidth, FHeight),
                          [&](QPainter &p) { DrawPicture(p, BlkWhite, IncludeFrame, 0); });
}

void TRot3D::CopyToClipboard(bool IncludeFrame) {
  QImage img;
  CopyToBitmap(&img, false, IncludeFrame);
  PictureToClipboard(img);
}

void TRot3D::CopyToBMP(const QString &FName, bool IncludeFrame) {
  QImage img;
  CopyToBitmap(&img, false, IncludeFrame);
  SavePictureImage(PictureFileName(FName, QStringLiteral(".bmp")), img, "BMP");
}

// The metafile picture is one pixel larger each way, as its background is.
void TRot3D::CopyToWMF(const QString &FName, bool IncludeFrame) {
  const QByteArray svg = PictureSVG(
      QSize(FWidth + 1, FHeight + 1), [&](QPainter &p) { DrawPicture(p, false, IncludeFrame, 1); },
      objectName());
  SavePictureBytes(PictureFileName(FName, QStringLiteral(".svg")), svg);
}

void TRot3D::CopyToClipboardWMF(bool IncludeFrame) {
  const auto draw = [&](QPainter &p) { DrawPicture(p, false, IncludeFrame, 1); };
  const QSize size(FWidth + 1, FHeight + 1);
  PictureToClipboard(PictureImage(size, draw), PictureSVG(size, draw, objectName()));
}

void TRot3D::PrintIt(double ScaleF, bool BlkWhite, bool IncludeFrame) {
  QPrinter printer(QPrinter::HighResolution);
  PrintIt(printer, ScaleF, BlkWhite, IncludeFrame);
}

void TRot3D::PrintIt(QPrinter &Printer, double ScaleF, bool BlkWhite, bool IncludeFrame) {
  Printer.setDocName(objectName());
  Printer.setFullPage(true);
  QPainter p;
  if (!p.begin(&Printer)) throw EQKTRot3DError(QStringLiteral("The picture cannot be printed."));
  const int dpiX = Printer.logicalDpiX(), dpiY = Printer.logicalDpiY();
  int x = std::max(
      0, (Printer.width() - int(std::lround(dpiX * ScaleF * FWidth / ScreenPixelsPerInch))) / 2);
  int y = dpiY / 2;
  DrawPictureAt(
      p, QSize(FWidth, FHeight), [&](QPainter &c) { DrawPicture(c, BlkWhite, IncludeFrame, 0); }, x,
      y, ScaleF);
  if (!p.end()) throw EQKTRot3DError(QStringLiteral("The picture cannot be printed."));
}

void TRot3D::CopyToOpenPrinter(QPainter &Canvas, int &x, int &y, double ScaleF, bool BlkWhite,
                               bool IncludeFrame) {
  const TColor frame = FFrameCol, data = FDataCol, back = FChartCol;
  if (BlkWhite) {
    FFrameCol = 0;
    FDataCol = 0;
    FChartCol = 0xFFFFFF;
  }
  DrawPictureAt(
      Canvas, QSize(FWidth, FHeight),
      [&](QPainter &c) { DrawPicture(c, BlkWhite, IncludeFrame, 0); }, x, y, ScaleF);
  FFrameCol = frame;
  FDataCol = data;
  FChartCol = back;
}
