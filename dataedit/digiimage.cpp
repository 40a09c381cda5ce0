// The digitizer's image file handling and view mapping.
#include "dataedit/digiimage.h"

#include "foundation/safesave.h"

#include <QIODevice>
#include <QImageReader>
#include <QImageWriter>

#include <algorithm>
#include <cmath>

namespace {

// Loads and saves the chart image and does the arithmetic of its display. Zoom positions are
// percentages kept within MinZoom and MaxZoom, while the view mapping takes a plain factor and the
// offsets that DigiViewOffset yields per axis.
constexpr int MinZoom = 10, MaxZoom = 1000;
constexpr int ImageAllocationLimitMB = 512;

}  // namespace

bool LoadDigiImage(const QString &FName, QImage &Image, QString &ErrorText) {
  // The limit is static in QImageReader: it holds for the whole process and must be set before the
  // read.
  QImageReader::setAllocationLimit(ImageAllocationLimitMB);
  QImageReader reader(FName);
  reader.setAutoTransform(true);
  QImage read;
  // Reading into a local image leaves the caller's image alone on failure.
  if (!reader.read(&read) || read.isNull()) {
    ErrorText = reader.errorString();
    return false;
  }
  Image = read.convertToFormat(QImage::Format_ARGB32);
  ErrorText.clear();
  return true;
}

bool SaveDigiImageBmp(const QString &FName, const QImage &Image, QString &ErrorText) {
  return SaveThroughTemporary(
      FName,
      [&Image](QIODevice &device) {
        QImageWriter writer(&device, "bmp");
        return writer.write(Image);
      },
      ErrorText);
}

QPointF TDigiViewMapping::ControlToBitmap(QPointF Control) const {
  return {(Control.x() - std::round(OffsetX)) / Zoom, (Control.y() - std::round(OffsetY)) / Zoom};
}

QPointF TDigiViewMapping::BitmapToControl(QPointF Bitmap) const {
  return {Bitmap.x() * Zoom + std::round(OffsetX), Bitmap.y() * Zoom + std::round(OffsetY)};
}

double DigiViewOffset(int ViewSize, int ImageSize, double Zoom, int ScrollPos) {
  const double zoomed = ImageSize * Zoom;
  // A 300 pixel image at zoom 1.5 takes 450 of a 500 pixel view and starts at 25.
  return zoomed < ViewSize ? std::floor((ViewSize - zoomed) / 2) : -double(ScrollPos);
}

int DigiWheelZoom(int Position, bool Up) {
  const double next = Up ? Position * 1.1 : Position / 1.1;
  return std::clamp(int(std::lround(next)), MinZoom, MaxZoom);
}

int DigiFitZoom(int ViewWidth, int ViewHeight, int ImageWidth, int ImageHeight, int Position) {
  if (ImageWidth <= 0 || ImageHeight <= 0) return Position;
  // The tighter direction decides: a view of 825 x 625 and an image of 1600 x 1000 give min(60,
  // 50) = 50.
  const double fit =
      std::min((ViewHeight - 25) * 100.0 / ImageHeight, (ViewWidth - 25) * 100.0 / ImageWidth);
  return std::clamp(int(std::lround(fit)), MinZoom, MaxZoom);
}
