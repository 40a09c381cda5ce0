// Pictures of the chart controls that draw themselves whole: the cached picture, the bitmap file,
// the metafile (written as SVG) on file and clipboard, and a printed page of its own.
#pragma once

#include "charts/picturelayer.h"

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
