// Copies of the surface plot: painting is held for the duration, and in black and white the
// colours of the black-and-white list are swapped in.
#include "charts/plot3d.h"

namespace {

constexpr TPlot3D::TColors BlackAndWhite{0xFFFFFF, 0x909090, 0x202020, 0,        0, 0,       0,
                                         0,        0xC0C0C0, 0xFFFFFF, 0xC0C0C0, 0, 0xFFFFFF};

}  // namespace

void TPlot3D::BeginCopy(bool BlkWhite) {
  FCopySaved = FColors;
  FSuppressPaint = true;
  if (BlkWhite) FColors = BlackAndWhite;
}

// Clearing the hold reprocesses the grid and repaints.
void TPlot3D::EndCopy() {
  FColors = FCopySaved;
  SetSuppressPaint(false);
}
