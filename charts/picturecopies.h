// Pictures of the chart controls that draw themselves whole: the cached picture, the bitmap file,
// the metafile (written as SVG) on file and clipboard, and a printed page of its own.
#pragma once

#include "charts/picturelayer.h"

class QPainter;
class QPrinter;

// Redraws the picture into Cache, which takes the size first.
void DrawCachedPicture(QImage &Cache, QSize Size, const TPictureDraw &Draw);
// Image to the folder of FName under its name cut at the first "." with ".bmp".
void SaveBitmapFile(const QString &FName, const QImage &Image);
// The picture as SVG to FName's folder and cut name with ".svg"; on the clipboard with a bitmap.
void SaveMetafile(const QString &FName, QSize Size, const TPictureDraw &Draw, const QString &Title);
void MetafileToClipboard(QSize Size, const TPictureDraw &Draw, const QString &Title);
// A print job titled Title: the picture centred across the page, half an inch from the top,
// ScaleF = 1 giving its screen size. False when the printer cannot be used.
bool PrintPicturePage(QPrinter &Printer, QSize Size, const TPictureDraw &Draw, double ScaleF,
                      const QString &Title);

// The copies of a control that draws its picture whole: into a bitmap, onto the clipboard as
// bitmap or metafile, into bitmap and metafile files, onto a printed page of its own or into a
// print job the caller has opened. The control draws the picture and says what each copy needs
// around its drawing (colours swapped, painting held).
class TPictureCopies {
 public:
  void CopyToBitmap(QImage *ABitmap, bool BlkWhite, bool IncludeFrame);
  void CopyToClipboard(bool IncludeFrame);
  void CopyToClipboardWMF(bool IncludeFrame);
  void CopyToBMP(const QString &FName, bool IncludeFrame);
  void CopyToWMF(const QString &FName, bool IncludeFrame);
  void PrintIt(double ScaleF, bool BlkWhite, bool IncludeFrame);
  // On the given printer; EQKTError when it cannot be used.
  void PrintIt(QPrinter &Printer, double ScaleF, bool BlkWhite, bool IncludeFrame);
  void CopyToOpenPrinter(QPainter &Canvas, int &x, int &y, double ScaleF, bool BlkWhite,
                         bool IncludeFrame);

 protected:
  ~TPictureCopies() = default;
  // The picture's size in the control's pixels and the title of its files and print jobs.
  virtual QSize CopySize() const = 0;
  virtual QString CopyTitle() const = 0;
  // The whole picture; a metafile's background reaches Enlarge pixels further each way.
  virtual void DrawCopy(QPainter &Canvas, bool BlkWhite, bool IncludeFrame, int Enlarge) = 0;
  // Around every copy, also one that fails.
  virtual void BeginCopy(bool BlkWhite) = 0;
  virtual void EndCopy() = 0;

 private:
  class TScope;
};
