// Settings objects that the charts embed: a cross-hair, the format of date/time scale labels and
// a text label. They hold values only and report each change through OnChange; the owning chart
// draws and formats.
#pragma once

#include "foundation/basetypes.h"

#include <QFont>
#include <QObject>
#include <QString>

// All fields start at zero (position 0, 0, black, chOff, psSolid, width 0, layer 0) until the
// owner sets them. Every setter fires OnChange, also when the value stays the same.
class TCrossHair : public QObject {
 public:
  explicit TCrossHair(QObject *owner = nullptr) : QObject(owner) {}

  TNotifyEvent OnChange;

  // Copies every field and the OnChange handler; fires nothing.
  void Assign(const TCrossHair &Source);
  void AssignTo(TCrossHair &Dest) const { Dest.Assign(*this); }
  void Changed();

  double PosX() const { return FPosX; }
  void SetPosX(double value);
  double PosY() const { return FPosY; }
  void SetPosY(double value);
  // Stores both and fires once, only when the position differs.
  void SetPos(double xpos, double ypos);
  TColor Color() const { return FColor; }
  void SetColor(TColor value);
  TCrossHMode Mode() const { return FMode; }
  void SetMode(TCrossHMode value);
  TPenStyle LineType() const { return FLineType; }
  void SetLineType(TPenStyle value);
  int LineWid() const { return FLineWid; }
  void SetLineWid(int value);
  // Chart layer; values are clamped into 1..16.
  int Layer() const { return FLayer; }
  void SetLayer(int value);

 private:
  double FPosX = 0;
  double FPosY = 0;
  TColor FColor = 0;
  TCrossHMode FMode = chOff;
  TPenStyle FLineType = psSolid;
  int FLineWid = 0;
  int FLayer = 0;
};

// All fields start at zero (the first value of each enumeration, separators character 0,
// MonthName false) until the owner sets them.
class TDTLabel : public QObject {
 public:
  explicit TDTLabel(QObject *owner = nullptr) : QObject(owner) {}

  TNotifyEvent OnChange;

  // Copies every field and the OnChange handler; fires nothing.
  void Assign(const TDTLabel &Source);
  void AssignTo(TDTLabel &Dest) const { Dest.Assign(*this); }
  void Changed();

  // These two fire on every set.
  TTimeFormat TimeFormat() const { return FTimeFormat; }
  void SetTimeFormat(TTimeFormat value);
  TDateOrder DateOrder() const { return FDateOrder; }
  void SetDateOrder(TDateOrder value);
  // These fire only when the value changes.
  QChar DateSeparator() const { return FDateSeparator; }
  void SetDateSeparator(QChar value);
  QChar TimeSeparator() const { return FTimeSeparator; }
  void SetTimeSeparator(QChar value);
  TYearLength YearLength() const { return FYearLength; }
  void SetYearLength(TYearLength value);
  bool MonthName() const { return FMonthName; }
  void SetMonthName(bool value);
  TDateForTime DateForTime() const { return FDateForTime; }
  void SetDateForTime(TDateForTime value);

 private:
  TTimeFormat FTimeFormat = tfHHMMSS;
  QChar FDateSeparator = QChar(0);
  QChar FTimeSeparator = QChar(0);
  TYearLength FYearLength = ylNone;
  bool FMonthName = false;
  TDateOrder FDateOrder = doMMDDYY;
  TDateForTime FDateForTime = dtNone;
};

// The text label of the charts and the box plot, which publish these properties. Every setter
// fires OnChange, also when the value stays the same, except where noted.
class TCustomTextLabel : public QObject {
 public:
  explicit TCustomTextLabel(QObject *owner = nullptr) : QObject(owner) {}

  TNotifyEvent OnChange;

  // Copies every field, the font's settings and the OnChange handler; fires nothing.
  virtual void Assign(const TCustomTextLabel &Source);
  void AssignTo(TCustomTextLabel &Dest) const { Dest.Assign(*this); }
  void Changed();

  double PosX() const { return FPosX; }
  void SetPosX(double value);
  double PosY() const { return FPosY; }
  void SetPosY(double value);
  // Chart layer; a value outside 1..16 is ignored without an event.
  int Layer() const { return FLayer; }
  void SetLayer(int value);
  // Which coordinates follow the data when the chart zooms or pans.
  TTxtLblAttachMode AttachToData() const { return FAttachDat; }
  void SetAttachToData(TTxtLblAttachMode value);
  TColor ColorBkg() const { return FColorBkg; }
  void SetColorBkg(TColor value);
  TColor ColorBorder() const { return FColorBrd; }
  void SetColorBorder(TColor value);
  TColor ColorShadow() const { return FColorShadow; }
  void SetColorShadow(TColor value);
  // Offset of the shadow in pixels (mode tlShadow).
  int ShadowDx() const { return FXShadow; }
  void SetShadowDx(int value);
  int ShadowDy() const { return FYShadow; }
  void SetShadowDy(int value);
  bool Transparent() const { return FTransPar; }
  void SetTransparent(bool value);
  TAlignment Alignment() const { return FAlignment; }
  void SetAlignment(TAlignment value);
  TVerticalAlignment VerticalAlignment() const { return FVertAlign; }
  void SetVerticalAlignment(TVerticalAlignment value);
  // The label keeps its own font; the setter copies the given settings into it.
  const QFont &Font() const { return FFont; }
  void SetFont(const QFont &value);
  // The colour of the font's text (QFont carries none).
  TColor FontColor() const { return FFontColor; }
  void SetFontColor(TColor value);
  TTxtLblMode Mode() const { return FMode; }
  void SetMode(TTxtLblMode value);
  // Characters below 32 other than the line feed become blanks; line feeds separate the lines.
  const QString &Caption() const { return FCaption; }
  void SetCaption(const QString &value);
  bool Visible() const { return FVisible; }
  void SetVisible(bool value);

 private:
  double FPosX = 100.0;
  double FPosY = 10.0;
  int FLayer = 1;
  int FXShadow = 0;
  int FYShadow = 0;
  TColor FColorShadow = 0x808080;
  TAlignment FAlignment = taCenter;
  TVerticalAlignment FVertAlign = vaBottom;
  TTxtLblAttachMode FAttachDat = tlamNone;
  TColor FColorBkg = 0xC0C0C0;
  TColor FColorBrd = 0x000000;
  bool FTransPar = false;
  QFont FFont;
  TColor FFontColor = 0x000000;
  QString FCaption;
  TTxtLblMode FMode = tlsimple;
  bool FVisible = true;
};
