// The chart's background description: an image file with its fill mode, or a coloured area in
// world coordinates when there is no image.
#pragma once

#include "foundation/basetypes.h"

#include <QObject>
#include <QString>

enum TBGAreaMode : int {
  bamNone = 0,
  bamLeft = 1,
  bamRight = 2,
  bamTop = 3,
  bamBottom = 4,
  bamVStripe = 5,
  bamHStripe = 6,
  bamRect = 7,
  bamRectInv = 8,
  bamVStripeInv = 9,
  bamHStripeInv = 10
};

// Every setter fires OnChange.
class TBakGndImg : public QObject {
 public:
  explicit TBakGndImg(QObject *owner = nullptr) : QObject(owner) {}

  TNotifyEvent OnChange;

  // Copies every setting and OnChange; fires nothing.
  void Assign(const TBakGndImg &Source);
  void AssignTo(TBakGndImg &Dest) const { Dest.Assign(*this); }
  void Changed();

  // The image file; without IncludePath only its file name is kept. Empty: no image.
  const QString &Name() const { return FName; }
  void SetName(const QString &value);
  bool IncludePath() const { return FIncldPath; }
  // Switching it off reduces Name to its file name.
  void SetIncludePath(bool value);
  TBkgFill FillMode() const { return FFillMode; }
  void SetFillMode(TBkgFill value);
  TBGAreaMode AreaMode() const { return FBGAreaMode; }
  void SetAreaMode(TBGAreaMode value);
  TColor AreaColor() const { return FBGAreaColor; }
  void SetAreaColor(TColor value);
  double AreaLeft() const { return FBGAreaLeft; }
  void SetAreaLeft(double value);
  double AreaRight() const { return FBGAreaRight; }
  void SetAreaRight(double value);
  double AreaTop() const { return FBGAreaTop; }
  void SetAreaTop(double value);
  double AreaBottom() const { return FBGAreaBottom; }
  void SetAreaBottom(double value);

 private:
  QString FName;
  bool FIncldPath = false;
  TBkgFill FFillMode = bfStretch;
  TBGAreaMode FBGAreaMode = bamNone;
  TColor FBGAreaColor = 0xDDDDDD;
  double FBGAreaLeft = -1;
  double FBGAreaRight = 1;
  double FBGAreaTop = 1;
  double FBGAreaBottom = -1;
};
