// Saving the picture of a chart, a rotatable 3D display or a 3D surface plot as an image file or
// copying it to the clipboard. The file's extension picks the format (".bmp", ".png", ".jpg"
// with quality 85, ".svg", ".pdf", compared without regard to case); an empty name copies a
// bitmap to the clipboard. The display is drawn off-screen; colours and caption changed for the
// picture are put back however the export ends.
#pragma once

#include "charts/picturelayer.h"
#include "foundation/basetypes.h"

#include <QString>

#include <functional>

class QPainter;
class TDEridiCore;
class TPlot3D;
class TRot3D;

// Result codes: 0 done, -1 the extension is refused (nothing written), -2 the file could not be
// written (a previous file stays).
inline constexpr int imgDone = 0;
inline constexpr int imgRefusedExtension = -1;
inline constexpr int imgWriteFailed = -2;

// Bitmaps are drawn at Dpi (the display's pixels stand for 96 dpi); vector pictures keep the
// display's size.
int SaveChartImage(const QString &FName, TDEridiCore &Chart, bool BlackWhite, bool InclCrossHairs,
                   bool AdjustBackground, const QString &Caption, TColor BgColor,
                   double Dpi = ScreenPixelsPerInch);
int SaveRot3DImage(const QString &FName, TRot3D &Display, bool BlackWhite, TColor BgColor,
                   bool AdjustBackground, double Dpi = ScreenPixelsPerInch);
int SavePlot3DImage(const QString &FName, TPlot3D &Plot, bool BlackWhite, TColor BgColor,
                    bool AdjustBackground, double Dpi = ScreenPixelsPerInch);

// A display's picture in its own pixels, drawn by Draw, titled Title in vector files.
struct TExportPicture {
  QSize Size;
  TPictureDraw Draw;
  QString Title;
};
// Writes the picture as the extension of FName says (the writing steps shared by the routines
// above, for any other display that draws itself on a painter).
int WriteExportPicture(const QString &FName, const TExportPicture &Picture, double Dpi);
// WriteExportPicture with the display's background set to BgColor through Set for the picture
// when Adjust is on, and put back through Set (to what Get gave) however the export ends.
int WriteWithBackground(const QString &FName, const TExportPicture &Picture, double Dpi,
                        bool Adjust, TColor BgColor, const std::function<TColor()> &Get,
                        const std::function<void(TColor)> &Set);
// The ScaleF that makes a display's open-printer drawing ignore the painter device's resolution,
// so that the painter's own scale decides the size.
double DeviceUnitScale(const QPainter &Canvas);
