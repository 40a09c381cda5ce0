// Integer tables saved as pictures through QImage.
#include "foundation/arrayimage.h"

#include <QClipboard>
#include <QFileInfo>
#include <QGuiApplication>
#include <QImage>
#include <QSaveFile>

namespace {

// Paints a table of colour cells into an in-memory picture, then places it on the clipboard or
// writes it to disk. SaveMatrixAsImg checks its arguments, has MakePicture build the image and
// turns a null image into -3. The clipboard route uses the hook kept here when one is set, else
// the system clipboard.
TImageClipboardHook gClipboard;

bool ToSystemClipboard(const QImage &image) {
  if (!qGuiApp) return false;
  QGuiApplication::clipboard()->setImage(image);
  return true;
}

QImage MakePicture(const TInt2DArray &Data, int mag) {
  const int cols = int(Data.size());
  const int rows = cols > 0 ? int(Data[0].size()) : 0;
  // The 64-bit products cannot overflow before the limit is tested: at mag 10, 3276 columns pass
  // (32760 pixels) and 3277 do not.
  if (rows == 0 || int64_t(cols) * mag > 32767 || int64_t(rows) * mag > 32767) return QImage();
  QImage image(cols * mag, rows * mag, QImage::Format_RGB32);
  if (image.isNull()) return image;
  for (int y = 0; y < image.height(); ++y) {
    QRgb *line = reinterpret_cast<QRgb *>(image.scanLine(y));
    for (int x = 0; x < image.width(); ++x) {
      const TIntArray &col = Data[x / mag];
      // A column shorter than the first is painted black below its end; cells beyond the first
      // column's length are not shown.
      const uint32_t c = size_t(y / mag) < col.size() ? uint32_t(col[y / mag]) : 0;
      line[x] = qRgb(c & 0xff, (c >> 8) & 0xff, (c >> 16) & 0xff);
    }
  }
  return image;
}

bool SaveFile(const QImage &image, const QString &name, const char *format) {
  QSaveFile file(name);
  return file.open(QIODevice::WriteOnly) && image.save(&file, format) && file.commit();
}

}  // namespace

void SetImageClipboard(TImageClipboardHook Hook) {
  gClipboard = std::move(Hook);
}

int SaveMatrixAsImg(const QString &FName, const TInt2DArray &Data, int MagFact) {
  const QString suffix = QFileInfo(FName).suffix().toLower();
  const char *format = suffix == QLatin1String("bmp")   ? "BMP"
                       : suffix == QLatin1String("png") ? "PNG"
                       : suffix == QLatin1String("jpg") ? "JPG"
                                                        : nullptr;
  if (!suffix.isEmpty() && !format) return -1;
  if (MagFact < 1 || MagFact > 10) return -2;
  // A name without extension is refused only after the magnification check: "map" with MagFact 0
  // gives -2.
  if (!FName.isEmpty() && !format) return -1;
  const QImage image = MakePicture(Data, MagFact);
  if (image.isNull()) return -3;
  if (FName.isEmpty()) return (gClipboard ? gClipboard(image) : ToSystemClipboard(image)) ? 0 : -3;
  return SaveFile(image, FName, format) ? 0 : -3;
}
