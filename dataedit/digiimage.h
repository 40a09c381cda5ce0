// The digitizer's image: loading a chart image (PNG, JPEG, BMP) into a 32-bit bitmap under the
// reader's allocation limit, saving a pasted image as BMP, and the mapping between the view's
// control coordinates and bitmap pixels at a zoom factor.
#pragma once

#include <QImage>
#include <QPointF>
#include <QString>

// Loads FName into Image (32-bit ARGB); false with ErrorText, Image unchanged, when the file
// cannot be read as an image.
bool LoadDigiImage(const QString &FName, QImage &Image, QString &ErrorText);
// Saves Image as BMP through a temporary file; false with ErrorText, the old file kept.
bool SaveDigiImageBmp(const QString &FName, const QImage &Image, QString &ErrorText);

// Where the bitmap lies in the control: its top left corner in control pixels and the zoom.
struct TDigiViewMapping {
  double OffsetX = 0, OffsetY = 0;
  double Zoom = 1;
  // The bitmap position under a control position, as real numbers (fractional when zoomed in);
  // the offsets are rounded first, as a click's position is.
  QPointF ControlToBitmap(QPointF Control) const;
  // The control position of a bitmap position.
  QPointF BitmapToControl(QPointF Bitmap) const;
};

// The bitmap's offset along one axis: centred when the zoomed image is narrower than the view,
// else moved by the scroll position.
double DigiViewOffset(int ViewSize, int ImageSize, double Zoom, int ScrollPos);

// The zoom position (percent, 10..1000) after a wheel step: times 1.1 upward, divided downward.
int DigiWheelZoom(int Position, bool Up);
// The zoom position that fits the image into a view of that size; Position when the image is empty.
int DigiFitZoom(int ViewWidth, int ViewHeight, int ImageWidth, int ImageHeight, int Position);
