// The 3D surface plot's picture.
#include "charts/plot3d.h"
#include "shell/imageexport.h"

#include <QPainter>

// Passes the plot's drawing and its one background colour to WriteWithBackground, which draws,
// writes and restores before it returns, so the lambdas may capture Plot by reference.
int SavePlot3DImage(const QString &FName, TPlot3D &Plot, bool BlackWhite, TColor BgColor,
                    bool AdjustBackground, double Dpi) {
  const TExportPicture picture{QSize(Plot.Width(), Plot.Height()),
                               [&](QPainter &p) {
                                 int x = 0, y = 0;
                                 Plot.CopyToOpenPrinter(p, x, y, DeviceUnitScale(p), BlackWhite,
                                                        false);
                               },
                               Plot.objectName()};
  return WriteWithBackground(FName, picture, Dpi, AdjustBackground, BgColor,
                             OneBackgroundColor([&] { return Plot.Colors().BakGnd; },
                                                [&](TColor c) {
                                                  // SetColors takes the whole set, so the current one
                                                  // is copied and only BakGnd replaced. The same
                                                  // lambda restores the old colour, leaving the other
                                                  // colours as they are at that moment.
                                                  TPlot3D::TColors colours = Plot.Colors();
                                                  colours.BakGnd = c;
                                                  Plot.SetColors(colours);
                                                }));
}
