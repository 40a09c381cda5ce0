// Bitmaps, image files, SVG, PDF, clipboard and device drawing of a control's picture.
#include "charts/picturelayer.h"

#include "foundation/errors.h"
#include "foundation/safesave.h"

#include <QBuffer>
#include <QClipboard>
#include <QFileInfo>
#include <QGuiApplication>
#include <QImageWriter>
#include <QMimeData>
#include <QPageLayout>
#include <QPainter>
#include <QPdfWriter>
#include <QSvgGenerator>

#include <cmath>

namespace {

// Runs a control's drawing callback on a painter set up for the wanted output: an image, an SVG or
// PDF buffer, or a device the caller has opened. The callback draws in 96 dpi pixels throughout,
// and the scaling is applied to the painter or left to the output's resolution. Drawing and saving
// are separate steps: the SVG and PDF functions return empty bytes on failure, which
// SavePictureBytes turns into an exception.
constexpr double InchesPerMeter = 39.37007874015748;

[[noreturn]] void CannotWrite(const QString &FName, const QString &Why) {
  throw EQKTFileSysError(QStringLiteral("Cannot write file \"%1\": %2").arg(FName, Why));
}

// The reason in why may stay empty, for instance when the writer just returned false, so a general
// text takes its place.
void SaveWith(const QString &FName, const std::function<bool(QIODevice &)> &Write) {
  QString why;
  if (!SaveThroughTemporary(FName, Write, why))
    CannotWrite(FName, why.isEmpty() ? QStringLiteral("the picture could not be written") : why);
}

}  // namespace

QImage PictureImage(QSize Size, const TPictureDraw &Draw, double Dpi) {
  const double k = Dpi / ScreenPixelsPerInch;
  // A picture of 100 by 50 at 192 dpi has k = 2 and becomes 200 by 100 pixels.
  const QSize px(int(std::lround(Size.width() * k)), int(std::lround(Size.height() * k)));
  // At least one pixel each way, because a painter cannot be opened on an empty image.
  QImage img(px.expandedTo(QSize(1, 1)), QImage::Format_ARGB32_Premultiplied);
  img.fill(Qt::white);
  // Images record dots per metre: 96 dpi gives 96 * 39.37 = 3779.5, stored as 3780.
  const int dpm = int(std::lround(Dpi * InchesPerMeter));
  img.setDotsPerMeterX(dpm);
  img.setDotsPerMeterY(dpm);
  QPainter p(&img);
  if (k != 1) p.scale(k, k);
  Draw(p);
  return img;
}

QByteArray PictureSVG(QSize Size, const TPictureDraw &Draw, const QString &Title) {
  QBuffer buf;
  buf.open(QIODevice::WriteOnly);
  QSvgGenerator gen;
  gen.setOutputDevice(&buf);
  gen.setSize(Size);
  gen.setViewBox(QRect(QPoint(0, 0), Size));
  gen.setResolution(ScreenPixelsPerInch);
  gen.setTitle(Title);
  QPainter p;
  if (!p.begin(&gen)) return {};
  Draw(p);
  // The generator completes the document when painting ends, so the buffer may be read only after
  // this.
  p.end();
  return buf.data();
}

QByteArray PicturePDF(QSize Size, const TPictureDraw &Draw, const QString &Title) {
  QBuffer buf;
  buf.open(QIODevice::WriteOnly);
  QPdfWriter pdf(&buf);
  pdf.setTitle(Title);
  pdf.setResolution(ScreenPixelsPerInch);
  // A point is 1/72 inch: 640 pixels become 640 * 72 / 96 = 480 points.
  const QSizeF points(Size.width() * 72.0 / ScreenPixelsPerInch,
                      Size.height() * 72.0 / ScreenPixelsPerInch);
  pdf.setPageLayout(QPageLayout(QPageSize(points, QPageSize::Point), QPageLayout::Portrait,
                                QMarginsF(0, 0, 0, 0)));
  QPainter p;
  if (!p.begin(&pdf)) return {};
  Draw(p);
  p.end();
  return buf.data();
}

void SavePictureImage(const QString &FName, const QImage &Image, const char *Format) {
  SaveWith(FName, [&](QIODevice &dev) {
    QImageWriter w(&dev, Format);
    // These two formats are written without an alpha channel. The view compares the text of
    // Format, not its pointer.
    return w.write(Format == QByteArrayView("JPEG") || Format == QByteArrayView("BMP")
                       ? Image.convertToFormat(QImage::Format_RGB32)
                       : Image);
  });
}

void SavePictureBytes(const QString &FName, const QByteArray &Bytes) {
  if (Bytes.isEmpty()) CannotWrite(FName, QStringLiteral("the picture could not be drawn"));
  // A short write counts as a failure too.
  SaveWith(FName, [&](QIODevice &dev) { return dev.write(Bytes) == Bytes.size(); });
}

void PictureToClipboard(const QImage &Image, const QByteArray &Svg) {
  auto *mime = new QMimeData;
  mime->setImageData(Image);
  if (!Svg.isEmpty()) mime->setData(QStringLiteral("image/svg+xml"), Svg);
  // The clipboard takes ownership of mime, so it is not deleted here.
  QGuiApplication::clipboard()->setMimeData(mime);
}

QString PictureFileName(const QString &FName, const QString &Ext) {
  const QFileInfo fi(FName);
  const QString name = fi.fileName();
  // The first dot counts, not the last: "plots/run.3.dat" with ".svg" gives "plots/run.svg". The
  // folder part is taken over as it was typed.
  const qsizetype dot = name.indexOf(u'.');
  const QString base = dot < 0 ? name : name.left(dot);
  const QString folder = FName.left(FName.size() - name.size());
  return folder + base + Ext;
}

void DrawPictureAt(QPainter &Canvas, QSize Size, const TPictureDraw &Draw, int &x, int &y,
                   double ScaleF) {
  const QPaintDevice *dev = Canvas.device();
  const double dpiX = dev ? dev->logicalDpiX() : ScreenPixelsPerInch;
  const double dpiY = dev ? dev->logicalDpiY() : ScreenPixelsPerInch;
  Canvas.save();
  Canvas.translate(x, y);
  // Scaling comes after the translation, so x and y stay in device dots and are not scaled
  // themselves.
  Canvas.scale(ScaleF * dpiX / ScreenPixelsPerInch, ScaleF * dpiY / ScreenPixelsPerInch);
  Draw(Canvas);
  Canvas.restore();
  // On a 300 dpi device with ScaleF 1, a width of 960 pixels moves x on by 960 / 96 * 300 = 3000.
  x += int(std::lround(ScaleF * Size.width() / ScreenPixelsPerInch * dpiX));
  y += int(std::lround(ScaleF * Size.height() / ScreenPixelsPerInch * dpiY));
}
