// The rotatable 3D display's picture (its own file: its item kinds clash with the chart's).
#include "charts/rot3d.h"
#include "shell/imageexport.h"

#include <QPainter>

// All lambdas refer to Display and run before WriteWithBackground returns, so none outlives the
// caller's object.
int SaveRot3DImage(const QString &FName, TRot3D &Display, bool BlackWhite, TColor BgColor,
                   bool AdjustBackground, double Dpi) {
  const TExportPicture picture{QSize(Display.Width(), Display.Height()),
                               [&](QPainter &p) {
                                 int x = 0, y = 0;
                                 // DeviceUnitScale cancels the resolution of the painter's device,
                                 // so bitmap and vector pictures get the same layout and only the
                                 // painter's own scale changes the size.
                                 Display.CopyToOpenPrinter(p, x, y, DeviceUnitScale(p), BlackWhite,
                                                           false);
                               },
                               Display.objectName()};
  return WriteWithBackground(FName, picture, Dpi, AdjustBackground, BgColor,
                             OneBackgroundColor([&] { return Display.ColodEridi(); },
                                                [&](TColor c) { Display.SetColodEridi(c); }));
}
