// Pictures of the 3D display: bitmaps, image and SVG files, the clipboard and printing.
#include "charts/picturecopies.h"
#include "charts/rot3d.h"
#include "foundation/errors.h"

#include <QPainter>
#include <QPrinter>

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
  SaveBitmapFile(FName, img);
}

// The metafile picture is one pixel larger each way, as its background is.
void TRot3D::CopyToWMF(const QString &FName, bool IncludeFrame) {
  SaveMetafile(
      FName, QSize(FWidth + 1, FHeight + 1),
      [&](QPainter &p) { DrawPicture(p, false, IncludeFrame, 1); }, objectName());
}

void TRot3D::CopyToClipboardWMF(bool IncludeFrame) {
  MetafileToClipboard(
      QSize(FWidth + 1, FHeight + 1), [&](QPainter &p) { DrawPicture(p, false, IncludeFrame, 1); },
      objectName());
}

void TRot3D::PrintIt(double ScaleF, bool BlkWhite, bool IncludeFrame) {
  QPrinter printer(QPrinter::HighResolution);
  PrintIt(printer, ScaleF, BlkWhite, IncludeFrame);
}

void TRot3D::PrintIt(QPrinter &Printer, double ScaleF, bool BlkWhite, bool IncludeFrame) {
  if (!PrintPicturePage(
          Printer, QSize(FWidth, FHeight),
          [&](QPainter &c) { DrawPicture(c, BlkWhite, IncludeFrame, 0); }, ScaleF, objectName()))
    throw EQKTError(QStringLiteral("The picture cannot be printed."));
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
