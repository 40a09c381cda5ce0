// TNumLab, the numeric label: one number, date or state text in a framed box between a left and
// a right caption, formatted at every paint by its display type.
#pragma once

#include "controls/drawing/controlprops.h"
#include "controls/numlabtext.h"
#include "foundation/basetypes.h"

#include <QImage>
#include <QWidget>

using TBeforeDisplayEvent = std::function<void(QObject *Sender, QString &Text)>;

class TNumLab : public QWidget {
  Q_OBJECT
  // Properties, so that the translator's walk reaches the texts.
  Q_PROPERTY(QString LeftText READ LeftText WRITE SetLeftText)
  Q_PROPERTY(QString RightText READ RightText WRITE SetRightText)

 public:
  explicit TNumLab(QWidget *owner = nullptr);

  double Value() const { return FLabValue; }
  void SetValue(double Value) { StoreAndUpdate(this, FLabValue, Value); }
  TDisplay DisplayType() const { return FFormat.DisplayType; }
  void SetDisplayType(TDisplay Value) { StoreAndUpdate(this, FFormat.DisplayType, Value); }
  // Negative values are ignored; at most 15.
  int Precision() const { return FFormat.Precision; }
  void SetPrecision(int Value);
  bool Empty() const { return FEmpty; }
  void SetEmpty(bool Value) { StoreAndUpdate(this, FEmpty, Value); }
  const QString &StateText() const { return FFormat.StateText; }
  void SetStateText(const QString &Value) { StoreAndUpdate(this, FFormat.StateText, Value); }
  const QString &OverflowIndicator() const { return FFormat.OverflowIndicator; }
  void SetOverflowIndicator(const QString &Value) {
    StoreAndUpdate(this, FFormat.OverflowIndicator, Value);
  }
  const QString &DTFormat() const { return FFormat.DTFormat; }
  void SetDTFormat(const QString &Value) { StoreAndUpdate(this, FFormat.DTFormat, Value); }
  bool Comma() const { return FFormat.Comma; }
  void SetComma(bool Value) { StoreAndUpdate(this, FFormat.Comma, Value); }
  bool ForcePlusSign() const { return FFormat.ForcePlusSign; }
  void SetForcePlusSign(bool Value) { StoreAndUpdate(this, FFormat.ForcePlusSign, Value); }
  // The space left of the box: the set value, or more when the left text needs it.
  int LeftSpace() const { return FLeftSpace; }
  void SetLeftSpace(int Value);
  int LabelWidth() const { return FLabWidth; }
  void SetLabelWidth(int Value);
  const QString &LeftText() const { return FLeftText; }
  void SetLeftText(const QString &Value);
  const QString &RightText() const { return FRightText; }
  void SetRightText(const QString &Value);
  TAlignment Alignment() const { return FAlignment; }
  void SetAlignment(TAlignment Value) { StoreAndUpdate(this, FAlignment, Value); }
  TAlignment LeftTextAlignment() const { return FLTAlignment; }
  void SetLeftTextAlignment(TAlignment Value) { StoreAndUpdate(this, FLTAlignment, Value); }
  TAlignment RightTextAlignment() const { return FRTAlignment; }
  void SetRightTextAlignment(TAlignment Value) { StoreAndUpdate(this, FRTAlignment, Value); }
  TFrameStyle FrameStyle() const { return FFrameStyle; }
  void SetFrameStyle(TFrameStyle Value) { StoreAndUpdate(this, FFrameStyle, Value); }
  TColor ColorLabBakG() const { return FColorLabBakG; }
  void SetColorLabBakG(TColor Value) { StoreAndUpdate(this, FColorLabBakG, Value); }
  TColor ColorLabText() const { return FColorLabText; }
  void SetColorLabText(TColor Value) { StoreAndUpdate(this, FColorLabText, Value); }
  TColor ColorOutBakG() const { return FColorOutBakG; }
  void SetColorOutBakG(TColor Value) { StoreAndUpdate(this, FColorOutBakG, Value); }
  TColor ColorOutText() const { return FColorOutText; }
  void SetColorOutText(TColor Value) { StoreAndUpdate(this, FColorOutText, Value); }
  TColorScheme ColorScheme() const { return FColorScheme; }
  void SetColorScheme(TColorScheme Value);
  // The parent shows through everywhere except the box, the captions and the frame.
  bool Transparent() const { return FTransParent; }
  void SetTransparent(bool Value) { StoreAndUpdate(this, FTransParent, Value); }
  bool Enabled() const { return FEnabled; }
  void SetEnabled(bool Value);
  int MouseAreaCode() const { return FMouseAreaCode; }

  // Copies the display settings of another TNumLab (not Comma, ForcePlusSign, DTFormat, Enabled
  // or the event).
  void Assign(const TNumLab &Source);

  // The text the box shows: formatted, passed through OnBeforeDisplay, replaced by the overflow
  // indicator when wider than the box (except state texts).
  QString DisplayedText() const;
  QImage RenderImage(qreal dpr) const;
  // Room for the left space, the box and the right text: a layout never cuts the captions.
  QSize sizeHint() const override;
  QSize minimumSizeHint() const override { return sizeHint(); }

  TBeforeDisplayEvent OnBeforeDisplay;

 protected:
  void paintEvent(QPaintEvent *event) override;
  void mouseMoveEvent(QMouseEvent *event) override;
  void changeEvent(QEvent *event) override;

 private:
  void FitLeftSpace();
  void Relayout();

  int FLeftSpace = 35, FLeftSpaceSet = 35;
  bool FEmpty = false;
  int FLabWidth = 80;
  bool FTransParent = false;
  QString FLeftText, FRightText;
  TFrameStyle FFrameStyle = fsLowered;
  TAlignment FAlignment = taCenter, FLTAlignment = taRightJustify, FRTAlignment = taLeftJustify;
  int FMouseAreaCode = 0;
  double FLabValue = 0.0;
  bool FEnabled = true;
  TColor FColorLabBakG, FColorLabText, FColorOutBakG, FColorOutText;
  TColor FColBlackLine, FColGrayLine, FColWhiteLine;
  TColorScheme FColorScheme = csBWG;
  TNumLabFormat FFormat;
};
