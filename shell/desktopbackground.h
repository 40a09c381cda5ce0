// The desktop behind the main window's child windows: a background picture, or a grid of thin
// lines every 20 pixels, drawn on any painter.
#pragma once

#include "foundation/basetypes.h"

#include <QImage>
#include <QSize>

class QPainter;

struct TDesktopLook {
  bool UseBGImage = false;
  bool BGImgAligned = false;  // stretched over the desktop instead of centred
  TColor ColorBGGrid = 0;
  QImage BGImg;  // null: no picture loaded
};

// The picture when UseBGImage is on and one is loaded (stretched into the client, or unscaled
// at the centre, never left or above the corner, moved by the vertical scroll position); else
// the grid lines across Client.
void PaintDesktopBackground(QPainter &Painter, const QSize &Client, const TDesktopLook &Look,
                            int ScrollY);

// The look of the customisation settings; a relative picture name is taken in HomeDir, and a
// picture that cannot be read leaves BGImg null.
TDesktopLook DesktopLookFromSettings();
