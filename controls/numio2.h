// TNumIO2, the program's numeric input field: a self-drawn row of a left text, a framed value
// box with caret and selection, optional spin buttons, a right text, a freeze box and a gauge.
// The number, its formats and the editing rules live in TNumIO2Model; this widget draws it and
// turns keys, clicks, drags and wheel turns into model steps.
#pragma once

#include "controls/drawing/controlprops.h"
#include "controls/numio2model.h"
#include "foundation/errors.h"

#include <QImage>
#include <QTimer>
#include <QWidget>

class EQKTNumIO2Error : public EQKTError {
  using EQKTError::EQKTError;
};

using TOnGaugeChangeEvent =
    std::function<void(QObject *Sender, Qt::KeyboardModifiers Shift, double GaugeValue)>;

class TNumIO2 : public QWidget {
  Q_OBJECT
  // Visible to the translator, which walks text properties.
  Q_PROPERTY(QString LeftText READ LeftText WRITE SetLeftText)
  Q_PROPERTY(QString RightText READ RightText WRITE SetRightText)

 public:
  explicit TNumIO2(QWidget *owner = nullptr);

  // Value model (the number and its text).
  double Value() const { return FModel.Value(); }
  void SetValue(double Value);
  // Raises EQKTNumIO2Error "integer overflow" outside the 32-bit range.
  int IntegerValue() const;
  const QString &Text() const { return FModel.Text(); }
  void SetText(const QString &Value);
  bool CheckValidity(const QString &Instring) const { return FModel.CheckValidity(Instring); }
  bool OutOfRange() const { return FModel.OutOfRange(); }
  void Changed();
  // Takes the typed text as Enter and leaving the field do: a number limited to the range (with
  // a note naming the range when the limit changed it), a text that is no number refused with
  // that note; OnChange fires when the value taken changed.
  void Commit();
  // The warning colours are shown: while typing a text that is no number, lies outside the range
  // or follows a refused key; else while the value lies outside the range.
  bool Warning() const { return hasFocus() ? FModel.Warning() : FModel.OutOfRange(); }
  // Typed and not yet taken, or refusing after a refused key (Escape then gives the value back).
  bool Editing() const { return FModel.Editing(); }
  bool Refusing() const { return FModel.Refusing(); }
  bool LimitOnCommit() const { return FModel.LimitOnCommit(); }
  void SetLimitOnCommit(bool Value) { FModel.SetLimitOnCommit(Value); }
  TInFormat InputFormat() const { return FModel.InputFormat(); }
  void SetInputFormat(TInFormat Value);
  TDecPSep DecPlaceSep() const { return FModel.DecPlaceSep(); }
  void SetDecPlaceSep(TDecPSep Value);
  int FixPointDecPlaces() const { return FModel.FixPointDecPlaces(); }
  void SetFixPointDecPlaces(int Value);
  int SignificantDigits() const { return FModel.SignificantDigits(); }
  void SetSignificantDigits(int Value);
  double RangeLow() const { return FModel.RangeLow(); }
  void SetRangeLow(double Value);
  double RangeHigh() const { return FModel.RangeHigh(); }
  void SetRangeHigh(double Value);
  int SelBegin() const { return FModel.SelBegin(); }
  void SetSelBegin(int Value);
  int SelEnd() const { return FModel.SelEnd(); }
  void SetSelEnd(int Value);
  // The whole buffer selected and the caret behind it, so a typed number replaces it.
  void SelectAll();
  int CaretPos() const { return FModel.CaretPos(); }
  bool CaretVisible() const { return FCaretVisib; }
  TDoubleArray &ButtonPivots() { return FModel.ButtonPivots; }

  // Layout and look.
  void SetHeight(int Value);
  // The space before the value box: the set value, widened to what the left text needs in the
  // current font (so a longer translation pushes the box right instead of being cut).
  int LeftSpace() const { return FLeftSpace; }
  void SetLeftSpace(int Value);
  int TextBoxWidth() const { return FTextBoxWidth; }
  void SetTextBoxWidth(int Value) { StoreAndRelayout(FTextBoxWidth, Value); }
  const QString &LeftText() const { return FLeftText; }
  void SetLeftText(const QString &Value);
  const QString &RightText() const { return FRightText; }
  void SetRightText(const QString &Value) { StoreAndRelayout(FRightText, Value); }
  TAlignment LeftTextAlignment() const { return FLTAlignment; }
  void SetLeftTextAlignment(TAlignment Value) { StoreAndUpdate(this, FLTAlignment, Value); }
  TAlignment RightTextAlignment() const { return FRTAlignment; }
  void SetRightTextAlignment(TAlignment Value) { StoreAndUpdate(this, FRTAlignment, Value); }
  TAlignment Alignment() const { return FAlignment; }
  void SetAlignment(TAlignment Value) { StoreAndUpdate(this, FAlignment, Value); }
  TFrameStyle FrameStyle() const { return FFrameStyle; }
  void SetFrameStyle(TFrameStyle Value) { StoreAndUpdate(this, FFrameStyle, Value); }
  TColorScheme ColorScheme() const { return FColorScheme; }
  void SetColorScheme(TColorScheme Value);
  TColor ColorBoxBG() const { return FColorBoxBG; }
  void SetColorBoxBG(TColor Value) { StoreAndUpdate(this, FColorBoxBG, Value); }
  TColor ColorBoxText() const { return FColorBoxText; }
  void SetColorBoxText(TColor Value) { StoreAndUpdate(this, FColorBoxText, Value); }
  TColor ColorOutBG() const { return FColorOutBG; }
  void SetColorOutBG(TColor Value) { StoreAndUpdate(this, FColorOutBG, Value); }
  TColor ColorOutText() const { return FColorOutText; }
  void SetColorOutText(TColor Value) { StoreAndUpdate(this, FColorOutText, Value); }
  TColor ColorWarnBG() const { return FColorWarnBG; }
  void SetColorWarnBG(TColor Value);
  TColor ColorWarnText() const { return FColorWarnTxt; }
  void SetColorWarnText(TColor Value);

  // Spin buttons.
  bool ButVisible() const { return FButVisible; }
  void SetButVisible(bool Value) { StoreAndRelayout(FButVisible, Value); }
  bool But3D() const { return FBut3D; }
  void SetBut3D(bool Value) { StoreAndUpdate(this, FBut3D, Value); }
  int ButWidth() const { return FButWidth; }
  void SetButWidth(int Value);
  int ButHeight() const { return FButHeight; }
  void SetButHeight(int Value);
  int ButSpace() const { return FButSpace; }
  void SetButSpace(int Value);
  TColor ButColor() const { return FButColor; }
  void SetButColor(TColor Value) { StoreAndUpdate(this, FButColor, Value); }
  double ButIncrem() const { return FModel.ButIncrem(); }
  void SetButIncrem(double Value);

  // Freeze box.
  bool FreezeBoxVisible() const { return FFreezeBoxVisib; }
  void SetFreezeBoxVisible(bool Value) { StoreAndRelayout(FFreezeBoxVisib, Value); }
  bool FreezeBoxChecked() const { return FFreezeBoxChecked; }
  void SetFreezeBoxChecked(bool Value);
  int FreezeBoxSize() const { return FFreezeBoxSize; }
  void SetFreezeBoxSize(int Value);
  int FreezeBoxLeft() const { return FFreezeBoxLeft; }
  void SetFreezeBoxLeft(int Value) { StoreAndRelayout(FFreezeBoxLeft, Value); }
  int FreezeBoxTop() const { return FFreezeBoxTop; }
  void SetFreezeBoxTop(int Value) { StoreAndUpdate(this, FFreezeBoxTop, Value); }
  bool HideInputOnFreeze() const { return FHideInputOnFreeze; }
  void SetHideInputOnFreeze(bool Value) { StoreAndUpdate(this, FHideInputOnFreeze, Value); }
  bool HideInputEditor() const { return FHideNumInEdi; }
  void SetHideInputEditor(bool Value) { StoreAndUpdate(this, FHideNumInEdi, Value); }

  // Gauge.
  bool GaugeVisible() const { return FGaugeVisib; }
  void SetGaugeVisible(bool Value) { StoreAndUpdate(this, FGaugeVisib, Value); }
  int GaugeHeight() const { return FGaugeHeight; }
  void SetGaugeHeight(int Value);
  int GaugeWidth() const { return FGaugeWidth; }
  void SetGaugeWidth(int Value);
  int GaugeLeftMargin() const { return FGaugeLeftMarg; }
  void SetGaugeLeftMargin(int Value);
  int GaugeTopMargin() const { return FGaugeTopMarg; }
  void SetGaugeTopMargin(int Value);
  TColor GaugeColor() const { return FGaugeColor; }
  void SetGaugeColor(TColor Value) { StoreAndUpdate(this, FGaugeColor, Value); }
  TColor GaugeColorBg() const { return FGaugeColorBg; }
  void SetGaugeColorBg(TColor Value) { StoreAndUpdate(this, FGaugeColorBg, Value); }
  TColor GaugeColorFrame() const { return FGaugeColorFrm; }
  void SetGaugeColorFrame(TColor Value) { StoreAndUpdate(this, FGaugeColorFrm, Value); }
  TFrameStyle GaugeFrameStyle() const { return FGaugeFrameSt; }
  void SetGaugeFrameStyle(TFrameStyle Value) { StoreAndUpdate(this, FGaugeFrameSt, Value); }

  // Behaviour.
  bool HideSelection() const { return FHideSel; }
  void SetHideSelection(bool Value) { StoreAndUpdate(this, FHideSel, Value); }
  bool ReadOnly() const { return FReadOnly; }
  void SetReadOnly(bool Value);
  bool AutoSize() const { return FAutoSize; }
  void SetAutoSize(bool Value);
  bool Enabled() const { return FEnabled; }
  void SetEnabled(bool Value);
  bool Beep() const { return FBeep; }
  void SetBeep(bool Value) { FBeep = Value; }
  int MouseAreaCode() const { return FMouseAreaCode; }

  // Copies the settings, buffer and state of another TNumIO2 (not buttons, gauge or events).
  void Assign(const TNumIO2 &Source);

  // Room for the left text, value box, buttons, right text, freeze box and gauge, in a row of the
  // font's or the spin buttons' height; the minimum is the same, so a layout never cuts a text.
  QSize sizeHint() const override;
  QSize minimumSizeHint() const override { return sizeHint(); }

  // The whole control as a picture at a device pixel ratio.
  QImage RenderImage(qreal dpr) const;

  // The caret blink: every tick toggles the caret while focused, else stops and hides it.
  QTimer *CaretTimer() { return &FCaretTimer; }
  void CaretTimerTick();
  void RestartCaret();

  TNotifyEvent OnChange, OnClick;
  TOnGaugeChangeEvent OnGaugeChange;

 protected:
  void paintEvent(QPaintEvent *event) override;
  void keyPressEvent(QKeyEvent *event) override;
  void mousePressEvent(QMouseEvent *event) override;
  void mouseMoveEvent(QMouseEvent *event) override;
  void mouseReleaseEvent(QMouseEvent *event) override;
  void mouseDoubleClickEvent(QMouseEvent *event) override;
  void wheelEvent(QWheelEvent *event) override;
  void focusInEvent(QFocusEvent *event) override;
  void focusOutEvent(QFocusEvent *event) override;
  bool event(QEvent *event) override;
  void changeEvent(QEvent *event) override;

 private:
  template <class T>
  void StoreAndRelayout(T &field, const T &value) {
    if (field == value) return;
    field = value;
    updateGeometry();
    update();
  }
  void FitLeftSpace();
  void Refused();
  void SetBufferValue(double v);
  void SpinStep(bool up);
  void GaugeAt(int x);
  int GaugeZone() const;
  int IndexAt(int x) const;
  int PixelOfIndex(int n) const;
  int ButtonLeft() const;
  int FreezeBoxX() const;
  void PaintFrame(QPainter &p, bool fill, int x1, int y1, int x2, int y2) const;
  void PaintButtons(QPainter &p) const;
  void PaintGauge(QPainter &p) const;
  void PaintValueBox(QPainter &p, int ty) const;

  TNumIO2Model FModel;
  QTimer FCaretTimer;
  int FLeftSpace = 35, FLeftSpaceSet = 35;
  int FTextBoxWidth = 80;
  bool FValueChanged = false;
  bool FEnabled = true;
  bool FFreezeBoxVisib = false;
  int FFreezeBoxSize = 16;
  bool FHideInputOnFreeze = false;
  int FFreezeBoxLeft = 30;
  int FFreezeBoxTop = 4;
  bool FFreezeBoxChecked = false;
  bool FHideNumInEdi = false;
  int FButWidth = 18;
  int FButSpace = 3;
  bool FButVisible = false;
  bool FBut3D = true;
  int FButHeight = 28;
  TColor FButColor;
  bool FCaretVisib = false;
  bool FGaugeVisib = false;
  int FGaugeHeight = 8;
  int FGaugeWidth = 82;
  int FGaugeLeftMarg = 35;
  int FGaugeTopMarg = 3;
  TColor FGaugeColor, FGaugeColorBg, FGaugeColorFrm;
  TFrameStyle FGaugeFrameSt = fsLowered;
  QString FLeftText, FRightText;
  TFrameStyle FFrameStyle = fsLowered;
  TAlignment FAlignment = taCenter, FLTAlignment = taRightJustify, FRTAlignment = taLeftJustify;
  int FMouseAreaCode = 0;
  TColor FColorBoxBG, FColorBoxText, FColorOutBG, FColorOutText;
  TColor FColBlackLine, FColGrayLine, FColWhiteLine;
  TColor FColorWarnBG, FColorWarnTxt;
  TColorScheme FColorScheme = csBWG;
  bool FHideSel = true;
  bool FBeep = false;
  bool FReadOnly = false;
  bool FAutoSize = false;
};
