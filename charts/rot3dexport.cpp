// Copies of the 3D display: in black and white the frame and data colours are black and the
// background white for the duration.
#include "charts/rot3d.h"

void TRot3D::BeginCopy(bool BlkWhite) {
  FCopySaved = {FFrameCol, FDataCol, FChartCol};
  if (!BlkWhite) return;
  FFrameCol = 0;
  FDataCol = 0;
  FChartCol = 0xFFFFFF;
}

void TRot3D::EndCopy() {
  FFrameCol = FCopySaved[0];
  FDataCol = FCopySaved[1];
  FChartCol = FCopySaved[2];
}
