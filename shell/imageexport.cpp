/*
 * Draws a display through a callback and turns the result into an image file or a clipboard
 * bitmap. SaveChartImage packs size, callback and title into a TExportPicture, WriteWithBackground
 * wraps the write in a colour change, and WriteExportPicture picks the format and has the callback
 * draw. Drawing happens only in that last step, so caption and colour must be changed before it
 * and put back after it. The TOnExit guards keep that order, also when an exception passes
 * through.
 */
#include "shell/imageexport.h"

#include "charts/deridicore.h"
#include "foundation/errors.h"
#include "foundation/safesave.h"

#include <QFileInfo>
#include <QImageWriter>
#include <QPaintDevice>
#include <QPainter>

#include <functional>
#include <utility>

namespace {

constexpr int JpegQuality = 85;

// Runs its function when it goes out of scope: the display's look comes back however the export
// ends.
class TOnExit {
 public:
  explicit TOnExit(std::function<void()> F) : FF(std::move(F)) {}
  // Destructors are noexcept by default, so an exception leaving FF would end the program.
  ~TOnExit() { FF(); }
  TOnExit(const TOnExit &) = delete;
  TOnExit &operator=(const TOnExit &) = delete;

 private:
  std::function<void()> FF;
};

bool WriteBitmap(QIODevice &dev, const QImage &img, const char *format) {
  QImageWriter w(&dev, format);
  if (qstrcmp(format, "JPEG") == 0) w.setQuality(JpegQuality);
  // PNG gets the image as drawn; BMP and JPEG get Format_RGB32, which has no alpha channel.
  return w.write(qstrcmp(format, "PNG") == 0 ? img : img.convertToFormat(QImage::Format_RGB32));
}

const char *BitmapFormat(const QString &ext) {
  if (ext == QLatin1String(".bmp")) return "BMP";
  if (ext == QLatin1String(".png")) return "PNG";
  if (ext == QLatin1String(".jpg")) return "JPEG";
  return nullptr;
}

}  // namespace

int WriteExportPicture(const QString &FName, const TExportPicture &Picture, double Dpi) {
  if (FName.isEmpty()) {
    PictureToClipboard(PictureImage(Picture.Size, Picture.Draw, Dpi));
    return imgDone;
  }
  const QString name = QFileInfo(FName).fileName();
  // The dot is sought in the bare file name, so one in a folder name does not count: "a.b/plot"
  // has no extension and is refused, while "plot.v2.PNG" gives ".png".
  const qsizetype dot = name.lastIndexOf(u'.');
  const QString ext = dot < 0 ? QString() : name.mid(dot).toLower();
  QByteArray bytes;
  const char *format = BitmapFormat(ext);
  if (format) {
    const QImage img = PictureImage(Picture.Size, Picture.Draw, Dpi);
    return SaveThroughTemporary(FName,
                                [&](QIODevice &dev) { return WriteBitmap(dev, img, format); })
               ? imgDone
               : imgWriteFailed;
  }
  if (ext == QLatin1String(".svg"))
    bytes = PictureSVG(Picture.Size, Picture.Draw, Picture.Title);
  else if (ext == QLatin1String(".pdf"))
    bytes = PicturePDF(Picture.Size, Picture.Draw, Picture.Title);
  else
    return imgRefusedExtension;
  // An empty result counts as a failed write, and the target file is then not touched.
  return !bytes.isEmpty() &&
                 SaveThroughTemporary(
                     FName, [&](QIODevice &dev) { return dev.write(bytes) == bytes.size(); })
             ? imgDone
             : imgWriteFailed;
}

// With 96 pixels per inch on screen, a device of 300 dpi gives 96 / 300 = 0.32. Without a device,
// or with a resolution of 0, the scale is 1.
double DeviceUnitScale(const QPainter &Canvas) {
  const QPaintDevice *dev = Canvas.device();
  return dev && dev->logicalDpiX() > 0 ? double(ScreenPixelsPerInch) / dev->logicalDpiX() : 1.0;
}

// The old colour is read before Set changes it. The restoring function holds its own copy of Set,
// so it may outlive the outer one, but not the display that Set refers to.
TApplyBackground OneBackgroundColor(std::function<TColor()> Get, std::function<void(TColor)> Set) {
  return [Get = std::move(Get), Set = std::move(Set)](TColor BgColor) {
    const TColor old = Get();
    Set(BgColor);
    return std::function<void()>([Set, old] { Set(old); });
  };
}

int WriteWithBackground(const QString &FName, const TExportPicture &Picture, double Dpi,
                        bool Adjust, TColor BgColor, const TApplyBackground &Apply) {
  const TOnExit restore(Adjust ? Apply(BgColor) : [] {});
  return WriteExportPicture(FName, Picture, Dpi);
}

int SaveChartImage(const QString &FName, TDEridiCore &Chart, bool BlackWhite, bool InclCrossHairs,
                   bool AdjustBackground, const QString &Caption, TColor BgColor, double Dpi) {
  const QString oldCaption = Chart.Caption();
  const TOnExit restore([&] { Chart.SetCaption(oldCaption); });
  if (!Caption.isEmpty()) Chart.SetCaption(Caption);
  // Chart.Caption() is read after the change above, so a vector file's title is the new caption,
  // or the chart's own when Caption is empty.
  const TExportPicture picture{QSize(Chart.Width(), Chart.Height()),
                               [&](QPainter &p) {
                                 int x = 0, y = 0;
                                 Chart.CopyToOpenPrinter(p, x, y, DeviceUnitScale(p), BlackWhite);
                                 if (InclCrossHairs) Chart.DrawCrossHairs(0, 0, p);
                               },
                               Chart.Caption()};
  return WriteWithBackground(FName, picture, Dpi, AdjustBackground, BgColor,
                             OneBackgroundColor([&] { return Chart.WindColor(); },
                                                [&](TColor c) { Chart.SetWindColor(c); }));
}
