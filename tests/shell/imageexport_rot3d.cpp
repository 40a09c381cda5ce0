// The rotatable 3D display for the image export tests (its header cannot share a file with the
// chart's).
#include "charts/rot3d.h"
#include "shell/imageexport.h"

#include <memory>

std::unique_ptr<QObject> NewRot3D(int Width, int Height) {
  auto r = std::make_unique<TRot3D>();
  r->SetSize(Width, Height);
  return r;
}

int SaveRot3D(QObject &Display, const QString &FName, TColor Bg, bool Adjust, double Dpi) {
  return SaveRot3DImage(FName, static_cast<TRot3D &>(Display), false, Bg, Adjust, Dpi);
}

TColor Rot3DBackground(QObject &Display) {
  return static_cast<TRot3D &>(Display).ColodEridi();
}
