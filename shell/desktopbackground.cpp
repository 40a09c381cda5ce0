// Painting the desktop's picture or grid.
#include "shell/desktopbackground.h"

#include "foundation/colors.h"
#include "shell/commdata.h"
#include "shell/progdirs.h"

#include <QDir>
#include <QPainter>
#include <QPen>

#include <algorithm>

// Draws the client area from a look that DesktopLookFromSettings fills beforehand, so painting
// itself reads no settings or files. A loaded picture replaces the grid, and the grid is the
// fallback when there is none.
void PaintDesktopBackground(QPainter &Painter, const QSize &Client, const TDesktopLook &Look,
                            int ScrollY) {
  if (Look.UseBGImage && !Look.BGImg.isNull()) {
    if (Look.BGImgAligned) {
      Painter.drawImage(QRect(QPoint(0, 0), Client), Look.BGImg);
      return;
    }
    const int left = std::max(0, (Client.width() - Look.BGImg.width()) / 2);
    // A picture 600 high in a client 800 high starts at 100, a taller one at 0. ScrollY is added
    // after that limit, so scrolling still moves a picture that fills the client.
    const int top = std::max(0, (Client.height() - Look.BGImg.height()) / 2) + ScrollY;
    Painter.drawImage(QPoint(left, top), Look.BGImg);
    return;
  }
  Painter.setPen(QPen(TColorToQColor(Look.ColorBGGrid), 0));
  const int w = Client.width(), h = Client.height();
  for (int i = 1; i <= w / 20 + 1; ++i) Painter.drawLine(20 * i, 0, 20 * i, h);
  for (int i = 1; i <= h / 20 + 1; ++i) Painter.drawLine(0, 20 * i, w, 20 * i);
}

TDesktopLook DesktopLookFromSettings() {
  TDesktopLook look;
  // Without settings the default look stands: the grid in colour 0.
  if (!CustGUIProps) return look;
  look.UseBGImage = CustGUIProps->UseBGImage;
  look.BGImgAligned = CustGUIProps->BGImgAligned;
  look.ColorBGGrid = CustGUIProps->ColorBGGrid;
  if (look.UseBGImage && !CustGUIProps->BGImageFName.isEmpty())
    look.BGImg = QImage(QDir(HomeDir).absoluteFilePath(CustGUIProps->BGImageFName));
  return look;
}
