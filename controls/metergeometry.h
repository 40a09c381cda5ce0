// The meter's scale geometry and the conversions between values, needle angles and pixels.
#pragma once

#include <QPoint>

enum TMeterLayout : int {
  mlCirc90 = 0,
  mlCirc120 = 1,
  mlCirc180 = 2,
  mlCirc270 = 3,
  mlCirc300 = 4,
  mlCirc360 = 5
};

// The smallest limit or threshold a logarithmic meter accepts.
inline constexpr double MinLogMeterValue = 1e-100;

struct TMeterScale {
  int Angle = 90;  // sweep A in degrees
  double Radius = 0;
  int CenterX = 0, CenterY = 0;
  double Min = 0, Max = 1;
  bool Logarithmic = false;

  // The value's fraction of the range; logarithmic only when v and both limits are above 0.
  // An empty range gives 0.
  double Fraction(double v) const;
  double Clip(double v) const;
  // Degrees, 0 straight down, growing clockwise; the value is clipped first.
  double NeedleAngle(double value) const;
  // Degrees counter-clockwise from the positive x axis, y up (unclipped).
  double DrawAngle(double v) const;
  // The point at drawing angle phi (degrees) and distance r from the centre, rounded.
  QPoint At(double phi, double r) const;
  QPoint PixelOf(double value, double pctradius) const;
  // False and 0 outside the sweep.
  bool ValueAt(int x, int y, double &value) const;
};

int MeterSweepAngle(TMeterLayout Layout);
// Centre and radius for a control of W x H with the given rims.
void ComputeMeterGeometry(TMeterScale &Scale, TMeterLayout Layout, int W, int H, int TRim, int SRim,
                          int BRim);
