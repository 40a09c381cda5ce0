// TProgBar, the progress bar: a value between Min and Max as a solid or gradient bar growing in
// one of four directions, with grid, frames, margins, background picture, rotatable value text
// and an optional auto-increment timer.
#pragma once

#include "controls/drawing/controlprops.h"
#include "foundation/basetypes.h"
#include "foundation/errors.h"

#include <QImage>
#include <QTimer>
#include <QWidget>

#include <array>
#include <functional>

// Declares a progress bar widget whose look is held in plain fields that the painting code reads
// afresh for each picture. Simple setters go through StoreAndUpdate, while those that must limit a
// value, rebuild the colour table or restart the timer have bodies of their own. A paint event
// asks RenderImage for a complete picture, which is built by the private Paint methods. The
// auto-increment timer feeds the same path by changing the value and requesting a repaint.
class EQKTProgBar : public EQKTError {
  using EQKTError::EQKTError;
};

// How the colour table is laid along a gradient bar. With 100 pixels available and a bar of 50,
// the last pixel (i = 49) takes entry 501 in cgmCover, where a colour belongs to a fixed place. In
// cgmStretch it takes entry 1003, as the table is squeezed into the bar. In cgmMove it takes entry
// 1023 and the first pixel takes 522, so the tip keeps the last colour while the bar grows.
enum TColorMapping : int { cgmCover = 0, cgmStretch = 1, cgmMove = 2 };

using TBeforeShowValueEvent = std::function<void(QObject *Sender, QString &ValueText)>;
using TNotifyEvent = std::function<void(QObject *Sender)>;

// The margins bound the inner area that holds background, bar and inner frame; the outer frame
// follows the edge of the widget.
class TProgBar : public QWidget {
  Q_OBJECT

 public:
  // The painting code scales with the literal 1023, so a new size here needs a change there too.
  static constexpr int NrOfBarColors = 1024;

  explicit TProgBar(QWidget *owner = nullptr);

  double Value() const { return FProgValue; }
  // The value is not limited to Min..Max; painting turns whatever is stored into a length.
  void SetValue(double Value) { StoreAndUpdate(this, FProgValue, Value); }
  double Min() const { return FProgMin; }
  // Unlike SetRange, this does not put the limits in order. With Min 100 and Max 0, a value of 25
  // fills three quarters of the bar.
  void SetMin(double Value) { StoreAndUpdate(this, FProgMin, Value); }
  double Max() const { return FProgMax; }
  void SetMax(double Value) { StoreAndUpdate(this, FProgMax, Value); }
  // The smaller of the two becomes Min.
  void SetRange(double min, double max);
  TDirection Direction() const { return FDirection; }
  void SetDirection(TDirection Value) { StoreAndUpdate(this, FDirection, Value); }
  bool ShowColorGradient() const { return FColorGrad; }
  // When off, the bar is solid in ColorMin and the rest of the table is not used.
  void SetShowColorGradient(bool Value) { StoreAndUpdate(this, FColorGrad, Value); }
  TColorMapping ColorMapMode() const { return FColorMapMode; }
  void SetColorMapMode(TColorMapping Value) { StoreAndUpdate(this, FColorMapMode, Value); }
  TColor ColorMin() const { return FBarColorArray[0]; }
  void SetColorMin(TColor Value);
  TColor ColorMax() const { return FBarColorArray[NrOfBarColors - 1]; }
  void SetColorMax(TColor Value);
  // Outside 0..1023 reading gives clBlack and writing does nothing.
  TColor GetBarColorElem(int ix) const;
  // The entry lasts until SetColorMin or SetColorMax fills the table again.
  void SetBarColorElem(int ix, TColor value);
  TColor ColorBackGnd() const { return FColorBakG; }
  void SetColorBackGnd(TColor Value) { StoreAndUpdate(this, FColorBakG, Value); }
  TColor ColorMargin() const { return FColorMargin; }
  void SetColorMargin(TColor Value) { StoreAndUpdate(this, FColorMargin, Value); }
  TColor ColorGrid() const { return FColorGrid; }
  void SetColorGrid(TColor Value) { StoreAndUpdate(this, FColorGrid, Value); }
  int GridDist() const { return FGridDist; }
  // Pixels between grid lines, counted from the start of the bar; below 2 no grid is drawn.
  void SetGridDist(int Value) { StoreAndUpdate(this, FGridDist, Value); }
  TColorScheme ColorScheme() const { return FColorScheme; }
  void SetColorScheme(TColorScheme Value);
  TFrameStyle FrameStyleOuter() const { return FOuterFrameSt; }
  void SetFrameStyleOuter(TFrameStyle Value) { StoreAndUpdate(this, FOuterFrameSt, Value); }
  TFrameStyle FrameStyleInner() const { return FInnerFrameSt; }
  void SetFrameStyleInner(TFrameStyle Value) { StoreAndUpdate(this, FInnerFrameSt, Value); }
  int MarginLeft() const { return FMarginLeft; }
  // If the margins leave no room along the direction of the bar, RenderImage skips the bar.
  void SetMarginLeft(int Value) { StoreAndUpdate(this, FMarginLeft, Value); }
  int MarginRight() const { return FMarginRight; }
  void SetMarginRight(int Value) { StoreAndUpdate(this, FMarginRight, Value); }
  int MarginTop() const { return FMarginTop; }
  void SetMarginTop(int Value) { StoreAndUpdate(this, FMarginTop, Value); }
  int MarginBottom() const { return FMarginBottom; }
  void SetMarginBottom(int Value) { StoreAndUpdate(this, FMarginBottom, Value); }
  // A picture that cannot be loaded is ignored; an empty name stops drawing the picture.
  const QString &BackGroundImg() const { return FBakGndFile; }
  void SetBackGroundImg(const QString &Value);
  bool TextVisible() const { return FShowValue; }
  void SetTextVisible(bool Value);
  int TextPosX() const { return FTextPosX; }
  void SetTextPosX(int Value);
  int TextPosY() const { return FTextPosY; }
  void SetTextPosY(int Value);
  int TextDecPlaces() const { return FTextDecPlaces; }
  // Limited to -2..10.
  void SetTextDecPlaces(int Value);
  TAlignment TextAlignment() const { return FAlignment; }
  // Chooses which point of the text lies on TextPosX and TextPosY: its start, centre or end, at
  // half its height.
  void SetTextAlignment(TAlignment Value) { StoreAndUpdate(this, FAlignment, Value); }
  int TextAngle() const { return FTextAngle; }
  // Degrees counterclockwise, limited to 0..360.
  void SetTextAngle(int Value);

  bool AutoInc() const { return FTimerEnabled; }
  void SetAutoInc(bool Value);
  double AutoIncStep() const { return FAutoIncStep; }
  // Zero is ignored and keeps the former step; a negative step counts down.
  void SetAutoIncStep(double Value);
  int StartInterval() const { return FStartIv; }
  // Milliseconds, raised to at least 10. A new value puts a running timer back into its start
  // phase.
  void SetStartInterval(int Value);
  int RepeatInterval() const { return FRepeatIv; }
  void SetRepeatInterval(int Value);
  void SetOnAutoInc(TNotifyEvent handler);
  // May be empty; otherwise it gets the bar and the formatted text, which it can change in place.
  TBeforeShowValueEvent OnShowValue;

  // Copies the display settings, not the timer settings or the font.
  void Assign(const TProgBar &Source);

  // The value text as drawn, after OnShowValue.
  QString ValueText() const;
  // Draws from the fields and the current size, so it needs no paint event.
  QImage RenderImage(qreal dpr) const;
  // The tick of the auto-increment timer; tests call it instead of waiting.
  virtual void TimerTick();
  const QTimer &Timer() const { return FTimer; }

 protected:
  void paintEvent(QPaintEvent *event) override;

 private:
  void StartWithStartInterval();
  void StartWithRepeatInterval();
  void FillColorTable();
  void PaintBar(QPainter &p, int L, int E) const;
  void PaintGrid(QPainter &p, int L) const;
  void PaintText(QPainter &p) const;

  QTimer FTimer;
  bool FTimerEnabled = false;
  TNotifyEvent FOnAutoInc;
  double FAutoIncStep = 1.0;
  int FRepeatIv = 700, FStartIv = 1500;
  // True while the timer waits for the start interval; the first tick clears it.
  bool FIsStart = false;
  TFrameStyle FOuterFrameSt = fsRaised, FInnerFrameSt = fsLowered;
  double FProgValue = 10.0, FProgMax = 100.0, FProgMin = 0.0;
  TDirection FDirection = dirRightward;
  // The first and last entries are ColorMin and ColorMax themselves, with no separate copies to
  // keep in step.
  std::array<TColor, NrOfBarColors> FBarColorArray{};
  QImage AuxBmp;
  TColor FColorMargin, FColorBakG, FColorGrid;
  bool FColorGrad = false;
  int FGridDist = 0;
  TColor FColBlackLine, FColGrayLine, FColWhiteLine;
  TColorScheme FColorScheme = csBWG;
  TColorMapping FColorMapMode = cgmStretch;
  int FMarginLeft = 4, FMarginRight = 4, FMarginTop = 4, FMarginBottom = 4;
  // Also the switch for the picture: when empty, AuxBmp stays in memory but is not drawn.
  QString FBakGndFile;
  int FTextPosX = 14, FTextPosY = 14, FTextDecPlaces = 0, FTextAngle = 0;
  TAlignment FAlignment = taCenter;
  bool FShowValue = true;
};
