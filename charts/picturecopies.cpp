// Picture copies of the chart controls that draw themselves whole.
#include "charts/picturecopies.h"
#include "foundation/errors.h"

#include <QPainter>
#include <QPrinter>

#include <algorithm>
#include <cmath>

// Turns one drawing callback into a cached image, files, clipboard data or a printed page, leaving
// encoding and scaling to the picture layer. The TPictureCopies methods open a TScope first, then
// ask the control for its size and title and let DrawCopy paint. The cached picture is reallocated
// only when its size changes and is not cleared here, so its callback has to paint the whole area.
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

// Draw runs twice, once for the bitmap and once for the SVG, so it must give the same picture each
// time.
void MetafileToClipboard(QSize Size, const TPictureDraw &Draw, const QString &Title) {
  PictureToClipboard(PictureImage(Size, Draw), PictureSVG(Size, Draw, Title));
}

bool PrintPicturePage(QPrinter &Printer, QSize Size, const TPictureDraw &Draw, double ScaleF,
                      const QString &Title) {
  Printer.setDocName(Title);
  // With the full page set, width() measures the paper and not the area inside the margins, so the
  // centring below is across the sheet.
  Printer.setFullPage(true);
  QPainter p;
  if (!p.begin(&Printer)) return false;
  const int dpiX = Printer.logicalDpiX(), dpiY = Printer.logicalDpiY();
  // At 600 dpi and ScaleF 1 a picture 480 pixels wide prints 600 * 480 / 96 = 3000 dots wide; on a
  // page of 4960 dots it starts at (4960 - 3000) / 2 = 980. A picture wider than the page would
  // give a negative start and is put at 0.
  int x = std::max(
      0,
      (Printer.width() - int(std::lround(dpiX * ScaleF * Size.width() / ScreenPixelsPerInch))) / 2);
  int y = dpiY / 2;
  DrawPictureAt(p, Size, Draw, x, y, ScaleF);
  return p.end();
}

// Ties EndCopy to the end of a block, so it also runs when drawing or saving throws. Copying is
// disabled because a second object would call EndCopy twice for one BeginCopy.
class TPictureCopies::TScope {
 public:
  TScope(TPictureCopies &Copies, bool BlkWhite) : FCopies(Copies) { FCopies.BeginCopy(BlkWhite); }
  ~TScope() { FCopies.EndCopy(); }
  TScope(const TScope &) = delete;
  TScope &operator=(const TScope &) = delete;

 private:
  TPictureCopies &FCopies;
};

void TPictureCopies::CopyToBitmap(QImage *ABitmap, bool BlkWhite, bool IncludeFrame) {
  // Opened before CopySize is asked, so the control is already prepared when it reports its size;
  // a null ABitmap still runs the Begin and End pair.
  TScope scope(*this, BlkWhite);
  if (ABitmap)
    *ABitmap =
        PictureImage(CopySize(), [&](QPainter &p) { DrawCopy(p, BlkWhite, IncludeFrame, 0); });
}

void TPictureCopies::CopyToClipboard(bool IncludeFrame) {
  QImage img;
  // CopyToBitmap has its own scope, which is closed again before the clipboard is touched; a scope
  // here would nest the pair.
  CopyToBitmap(&img, false, IncludeFrame);
  PictureToClipboard(img);
}

void TPictureCopies::CopyToBMP(const QString &FName, bool IncludeFrame) {
  QImage img;
  CopyToBitmap(&img, false, IncludeFrame);
  SaveBitmapFile(FName, img);
}

// The metafile picture is one pixel larger each way, as its background is.
void TPictureCopies::CopyToWMF(const QString &FName, bool IncludeFrame) {
  TScope scope(*this, false);
  SaveMetafile(
      FName, CopySize() + QSize(1, 1), [&](QPainter &p) { DrawCopy(p, false, IncludeFrame, 1); },
      CopyTitle());
}

void TPictureCopies::CopyToClipboardWMF(bool IncludeFrame) {
  TScope scope(*this, false);
  MetafileToClipboard(
      CopySize() + QSize(1, 1), [&](QPainter &p) { DrawCopy(p, false, IncludeFrame, 1); },
      CopyTitle());
}

void TPictureCopies::PrintIt(double ScaleF, bool BlkWhite, bool IncludeFrame) {
  QPrinter printer(QPrinter::HighResolution);
  PrintIt(printer, ScaleF, BlkWhite, IncludeFrame);
}

void TPictureCopies::PrintIt(QPrinter &Printer, double ScaleF, bool BlkWhite, bool IncludeFrame) {
  TScope scope(*this, BlkWhite);
  if (!PrintPicturePage(
          Printer, CopySize(), [&](QPainter &c) { DrawCopy(c, BlkWhite, IncludeFrame, 0); }, ScaleF,
          CopyTitle()))
    throw EQKTError(QStringLiteral("The picture cannot be printed."));
}

void TPictureCopies::CopyToOpenPrinter(QPainter &Canvas, int &x, int &y, double ScaleF,
                                       bool BlkWhite, bool IncludeFrame) {
  // x and y come back advanced by the printed size, so the caller can place the next picture from
  // them.
  TScope scope(*this, BlkWhite);
  DrawPictureAt(
      Canvas, CopySize(), [&](QPainter &c) { DrawCopy(c, BlkWhite, IncludeFrame, 0); }, x, y,
      ScaleF);
}
