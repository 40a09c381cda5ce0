// Saving the picture of a chart, a dendrogram, a rotatable 3D display or a 3D surface plot as an
// image file or copying it to the clipboard. The file's extension picks the format (".bmp", ".png",
// ".jpg" with quality 85, ".svg", ".pdf", compared without regard to case); an empty name copies a
// bitmap to the clipboard. The display is drawn off-screen; colours and caption changed for the
// picture are put back however the export ends.
#pragma once

#include "charts/picturelayer.h"
#include "foundation/basetypes.h"

#include <QString>

#include <functional>

class QPainter;
class TDEridiCore;
class TDendrogramModel;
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
// The dendrogram and its scale without the frame; with AdjustBackground its four background
// colours (scale, dendrogram, empty area, labels) take BgColor for the picture.
int SaveDendrogramImage(const QString &FName, TDendrogramModel &Dendrogram, TColor BgColor,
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
// Sets a display's background colours for a picture and gives what puts the old ones back.
using TApplyBackground = std::function<std::function<void()>(TColor BgColor)>;
// The TApplyBackground of a display with one background colour.
TApplyBackground OneBackgroundColor(std::function<TColor()> Get, std::function<void(TColor)> Set);
// WriteExportPicture with the display's background set to BgColor by Apply when Adjust is on,
// and put back however the export ends.
int WriteWithBackground(const QString &FName, const TExportPicture &Picture, double Dpi,
                        bool Adjust, TColor BgColor, const TApplyBackground &Apply);
// The ScaleF that makes a display's open-printer drawing ignore the painter device's resolution,
// so that the painter's own scale decides the size.
double DeviceUnitScale(const QPainter &Canvas);
