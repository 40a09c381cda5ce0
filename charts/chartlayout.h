// Enumerations of the chart's look and layout: caption anchors, grid styles, the standard
// layouts, and the system colours the chart's defaults name, resolved to RGB.
#pragma once

#include "foundation/basetypes.h"
#include "foundation/systemcolors.h"

enum TCaptionAnchorHoriz : int {
  cahControlLeft = 0,
  cahChartLeft = 1,
  cahChartCenter = 2,
  cahChartRight = 3,
  cahControlRight = 4
};
enum TCaptionAnchorVert : int {
  cavControlTop = 0,
  cavChartTop = 1,
  cavChartCenter = 2,
  cavChartBottom = 3,
  cavControlBottom = 4
};
enum GridStyleType : int {
  gsNone = 0,
  gsPoints = 1,
  gsVertLines = 2,
  gsHorizLines = 3,
  gsLines = 4,
  gsHorizDotLines = 5,
  gsVertDotLines = 6,
  gsDotLines = 7
};
enum TrcLayout : int {
  rcl_X1Bottom_Y1Left = 0,
  rcl_X1Bottom_Y2Left = 1,
  rcl_X1Bottom_Y3Left = 2,
  rcl_X1Bottom_Y4Left = 3,
  rcl_X1Bottom_Y2Both = 4,
  rcl_X2Bottom_Y2Left = 5,
  rcl_X2Both_Y2Both = 6
};

// System colours of the defaults as the usual desktop theme shows them.
inline constexpr TColor clBtnFace = ColorToRGB(VclColors::clBtnFace);
inline constexpr TColor clGrayText = ColorToRGB(VclColors::clGrayText);

inline constexpr int NrOfCrossHairs = 4;
inline constexpr int NrOfTextLabels = 50;
