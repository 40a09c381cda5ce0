// Picture copies of the chart controls that draw themselves whole.
#include "charts/picturecopies.h"

#include <QPainter>
#include <QPrinter>

#include <algorithm>
#include <cmath>

void DrawCachedPicture(QImage &Cache, QSize Size, const TPictureDraw &Draw) {
  if (Cache.size() != Size) Cache = QImage(Size, QImage::Format_RGB32);
  QPainter p(&Cache);
  Draw(p);
}

void SaveBitmapFile(const QString &FName, const QImage &Image) {
  SavePictureImage(PictureFileName(FName, QStringLiteral(".bmp")), Image, "BMP");
}

void SaveMetafile(const QString &FName, QSize Size, const TPictureDraw &Draw,
                  const QString &Title) {
  SavePictureBytes(PictureFileName(FName, QStringLiteral(".svg")), PictureSVG(Size, Draw, Title));
}

void MetafileToClipboard(QSize Size, const TPictureDraw &Draw, const QString &Title) {
  PictureToClipboard(PictureImage(Size, Draw), PictureSVG(Size, Draw, Title));
}

bool PrintPicturePage(QPrinter &Printer, QSize Size, const TPictureDraw &Draw, double ScaleF,
                      const QString &Title) {
  Printer.setDocName(Title);
  Printer.setFullPage(true);
  QPainter p;
  if (!p.begin(&Printer)) return false;
  const int dpiX = Printer.logicalDpiX(), dpiY = Printer.logicalDpiY();
  int x = std::max(
      0,
      (Printer.width() - int(std::lround(dpiX * ScaleF * Size.width() / ScreenPixelsPerInch))) / 2);
  int y = dpiY / 2;
  DrawPictureAt(p, Size, Draw, x, y, ScaleF);
  return p.end();
}
