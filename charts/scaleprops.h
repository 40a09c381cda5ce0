// The settings of one chart axis (range, ticks, labels, caption, position): the property
// objects that the chart copies into its axis scales and whose ranges are the layers' ranges.
#pragma once

#include "charts/scale.h"
#include "foundation/basetypes.h"
#include "foundation/chartlabels.h"

#include <QFont>
#include <QObject>
#include <QString>

enum TScaleLocationHoriz : int { slTop = 0, slBottom = 1 };
enum TScaleLocationVert : int { slLeft = 0, slRight = 1 };

// Setters fire OnChange unless noted; none of them raises.
class TScaleProps : public QObject {
 public:
  explicit TScaleProps(QObject *owner = nullptr);

  TNotifyEvent OnChange;

  // Restores the defaults without notification; the scale type becomes sctXT.
  virtual void ResetComp();
  // Copies every setting but MouseAction and ScaleLocation, with the OnChange handler; fires
  // nothing.
  void Assign(const TScaleProps &Source);
  void AssignTo(TScaleProps &Dest) const { Dest.Assign(*this); }
  void Changed();
  // The chart's loading has ended: the logarithmic range check comes into force.
  void SetLoaded() { FNotYetLoaded = false; }
  bool NotYetLoaded() const { return FNotYetLoaded; }

  const QString &Caption() const { return FCaption; }
  void SetCaption(const QString &value);
  int CaptionPosX() const { return FCaptionPosX; }
  void SetCaptionPosX(int value);
  int CaptionPosY() const { return FCaptionPosY; }
  void SetCaptionPosY(int value);
  TAlignment CaptionAlignment() const { return FCaptAlign; }
  void SetCaptionAlignment(TAlignment value);
  TScaleUnitAnchor CaptionAnchor() const { return FCaptAnchor; }
  void SetCaptionAnchor(TScaleUnitAnchor value);
  TColor ColorScale() const { return FColorScale; }
  void SetColorScale(TColor value);
  // The owned date format; its OnChange is wired by the chart.
  TDTLabel &DateFormat() { return FDTFormat; }
  const TDTLabel &DateFormat() const { return FDTFormat; }
  void SetDateFormat(const TDTLabel &value);
  int DecPlaces() const { return FDecPlaces; }
  void SetDecPlaces(int value);
  bool Logarithmic() const { return FLogAx; }
  void SetLogarithmic(bool value);
  TFigType LabelType() const { return FLabelType; }
  void SetLabelType(TFigType value);
  const QFont &Font() const { return FFont; }
  void SetFont(const QFont &value);
  // The colour of the labels (QFont carries none).
  TColor FontColor() const { return FFontColor; }
  void SetFontColor(TColor value);
  int MinTicks() const { return FMinTicks; }
  void SetMinTicks(int value);
  double RangeLow() const { return FRangeLow; }
  void SetRangeLow(double value);
  double RangeHigh() const { return FRangeHigh; }
  void SetRangeHigh(double value);
  double Center() const { return (FRangeLow + FRangeHigh) / 2; }
  bool ShortTicks() const { return FShortTicks; }
  void SetShortTicks(bool value);
  const QString &ScaleInscript() const { return FScaleInscript; }
  void SetScaleInscript(const QString &value);
  TScaleType ScaleType() const { return FScaleType; }
  void SetScaleType(TScaleType value);
  // Distance of the axis from the plot area's edge, in pixels.
  int ScalePos() const;
  void SetScalePos(int value);
  double MinRange() const { return FMinRngDiff; }
  void SetMinRange(double value);
  TMouseActMode MouseAction() const { return FMouseAction; }
  void SetMouseAction(TMouseActMode value) { FMouseAction = value; }
  const QString &UserTickText() const { return FUserTickText; }
  void SetUserTickText(const QString &value);
  bool Visible() const { return FVisible; }
  void SetVisible(bool value);

 protected:
  bool Horizontal() const { return FScaleType == sctXB || FScaleType == sctXT; }

 private:
  QString FCaption;
  int FCaptionPosX = 0;
  int FCaptionPosY = 0;
  TAlignment FCaptAlign = taCenter;
  TScaleUnitAnchor FCaptAnchor = uaSclTopLft;
  TColor FColorScale = 0;
  TDTLabel FDTFormat;
  int FDecPlaces = -2;
  bool FLogAx = false;
  TFigType FLabelType = ftNum;
  QFont FFont;
  TColor FFontColor = 0;
  int FMinTicks = 3;
  bool FNotYetLoaded = true;
  double FRangeLow = 0;
  double FRangeHigh = 1;
  bool FShortTicks = true;
  QString FScaleInscript;
  TScaleType FScaleType = sctXT;
  int FScalePosX = 0;
  int FScalePosY = 0;
  double FMinRngDiff = 1e-10;
  TMouseActMode FMouseAction = maNone;
  QString FUserTickText;
  bool FVisible = false;
};

class TScalePropsHoriz : public TScaleProps {
 public:
  explicit TScalePropsHoriz(QObject *owner = nullptr);
  void ResetComp() override;
  TScaleLocationHoriz ScaleLocation() const { return FScaleLoc; }
  // slTop gives the type sctXB (labels above the axis), slBottom sctXT.
  void SetScaleLocation(TScaleLocationHoriz value);

 private:
  TScaleLocationHoriz FScaleLoc = slBottom;
};

class TScalePropsVert : public TScaleProps {
 public:
  explicit TScalePropsVert(QObject *owner = nullptr);
  void ResetComp() override;
  TScaleLocationVert ScaleLocation() const { return FScaleLoc; }
  // slLeft gives the type sctYR (labels left of the axis), slRight sctYL.
  void SetScaleLocation(TScaleLocationVert value);

 private:
  TScaleLocationVert FScaleLoc = slLeft;
};
