// Pictures of the chart controls: a control draws itself on a QPainter in its own pixels, and
// this layer turns that into a bitmap at a chosen resolution, image files, SVG and PDF, the
// clipboard and printed output. Files are written through a temporary file.
#pragma once

#include <QByteArray>
#include <QImage>
#include <QSize>
#include <QString>

#include <functional>

class QPainter;
class QPaintDevice;

// A control's pixel stands for one pixel of a screen at this resolution.
inline constexpr int ScreenPixelsPerInch = 96;

// Draws the control in its own pixels on the painter.
using TPictureDraw = std::function<void(QPainter &Canvas)>;

// The picture at Dpi: Size scaled by Dpi / 96 and drawn at that resolution (not enlarged), with
// the resolution recorded in the image.
QImage PictureImage(QSize Size, const TPictureDraw &Draw, double Dpi = ScreenPixelsPerInch);
// The picture as SVG (Size in pixels, at 96 dpi) and as a one-page PDF of the same physical size.
QByteArray PictureSVG(QSize Size, const TPictureDraw &Draw, const QString &Title);
QByteArray PicturePDF(QSize Size, const TPictureDraw &Draw, const QString &Title);

// Image in Format ("PNG", "JPEG", "BMP") or bytes to FName through a temporary file;
// EQKTFileSysError when it cannot be written (the old file stays).
void SavePictureImage(const QString &FName, const QImage &Image, const char *Format);
void SavePictureBytes(const QString &FName, const QByteArray &Bytes);

// The bitmap on the clipboard, with the SVG beside it when one is given.
void PictureToClipboard(const QImage &Image, const QByteArray &Svg = {});

// FName in its folder with the file name cut at its first "." and Ext (".bmp") appended.
QString PictureFileName(const QString &FName, const QString &Ext);

// Draws the picture on a painter whose device has its own resolution: top-left corner at device
// position (x, y), ScaleF = 1 giving the physical size of the screen picture; x and y advance by
// the printed width and height. The painter's state is as before afterwards.
void DrawPictureAt(QPainter &Canvas, QSize Size, const TPictureDraw &Draw, int &x, int &y,
                   double ScaleF);
