// TOnOffBut, the toggle button: an on/off state shown as a glyph of its style, with up to four
// texts around it. Buttons of one parent with the same group index act as radio buttons.
#pragma once

#include "controls/drawing/controlprops.h"
#include "controls/onoffglyphs.h"
#include "foundation/basetypes.h"

#include <QImage>
#include <QWidget>

#include <array>

enum TOOButMouseAction : int { oomaNone = 0, oomaFocused = 1, oomaPlain = 2 };
enum TOOButMode : int { oobmNormalBut = 0, oobmSpeedBut = 1 };

class TOnOffBut : public QWidget {
  Q_OBJECT
  // Properties, so that the translator's walk reaches the texts.
  Q_PROPERTY(QString LeftText READ LeftText WRITE SetLeftText)
  Q_PROPERTY(QString RightText READ RightText WRITE SetRightText)
  Q_PROPERTY(QString TopText READ TopText WRITE SetTopText)
  Q_PROPERTY(QString BottomText READ BottomText WRITE SetBottomText)

 public:
  explicit TOnOffBut(QWidget *owner = nullptr);

  bool OnOff() const { return FOnOff; }
  // A grouped button without AllowAllOff cannot be switched off directly.
  void SetOnOff(bool Value);
  bool Enabled() const { return FEnabled; }
  void SetEnabled(bool Value);
  TOnOffButStyle ButtonStyle() const { return FButStyle; }
  void SetButtonStyle(TOnOffButStyle Value);
  bool AutoCenter() const { return FAutoCenter; }
  void SetAutoCenter(bool Value);
  // Negative or unchanged values are ignored; with AutoCenter the glyph is centred instead.
  int LeftSpace() const { return FLeftSpace; }
  void SetLeftSpace(int Value);
  int TopSpace() const { return FTopSpace; }
  void SetTopSpace(int Value);
  int GroupIndex() const { return FGroupIndex; }
  void SetGroupIndex(int Value);
  bool AllowAllOff() const { return FAllowAllOff; }
  void SetAllowAllOff(bool Value);
  TOOButMouseAction MouseAction() const { return FMouseAction; }
  void SetMouseAction(TOOButMouseAction Value) { FMouseAction = Value; }
  TOOButMode Mode() const { return FMode; }
  void SetMode(TOOButMode Value);
  const QString &LeftText() const { return FLeftText; }
  void SetLeftText(const QString &Value) {
    StoreAndUpdate(this, FLeftText, Value);
    updateGeometry();
  }
  const QString &RightText() const { return FRightText; }
  void SetRightText(const QString &Value) {
    StoreAndUpdate(this, FRightText, Value);
    updateGeometry();
  }
  const QString &TopText() const { return FTopText; }
  void SetTopText(const QString &Value) {
    StoreAndUpdate(this, FTopText, Value);
    updateGeometry();
  }
  const QString &BottomText() const { return FBottomText; }
  void SetBottomText(const QString &Value) {
    StoreAndUpdate(this, FBottomText, Value);
    updateGeometry();
  }
  TAlignment LeftTextAlignment() const { return FLTAlignment; }
  void SetLeftTextAlignment(TAlignment Value) { StoreAndUpdate(this, FLTAlignment, Value); }
  TAlignment RightTextAlignment() const { return FRTAlignment; }
  void SetRightTextAlignment(TAlignment Value) { StoreAndUpdate(this, FRTAlignment, Value); }
  TAlignment TopTextAlignment() const { return FTTAlignment; }
  void SetTopTextAlignment(TAlignment Value) { StoreAndUpdate(this, FTTAlignment, Value); }
  TAlignment BottomTextAlignment() const { return FBTAlignment; }
  void SetBottomTextAlignment(TAlignment Value) { StoreAndUpdate(this, FBTAlignment, Value); }
  TColor ColorBackgnd() const { return FColorBakG; }
  void SetColorBackgnd(TColor Value) { StoreAndUpdate(this, FColorBakG, Value); }
  TColor ColorText() const { return FColorTxt; }
  void SetColorText(TColor Value) { StoreAndUpdate(this, FColorTxt, Value); }
  TFrameStyle FrameStyle() const { return FFrameStyle; }
  void SetFrameStyle(TFrameStyle Value) { StoreAndUpdate(this, FFrameStyle, Value); }
  TColorScheme ColorScheme() const { return FColorScheme; }
  void SetColorScheme(TColorScheme Value);
  bool Transparent() const { return FTransParent; }
  void SetTransparent(bool Value) { StoreAndUpdate(this, FTransParent, Value); }
  int GlyphWidth() const { return FGlyphWidth; }
  int GlyphHeight() const { return FGlyphHeight; }

  // Switches to oobsUser with the four quarters of Img as glyphs (top left on and enabled, top
  // right off and enabled, bottom left on and disabled, bottom right off and disabled); pixels
  // of the colour 0xEBBEEB are see-through.
  void SetUserGlyph(const QImage &Img);
  // False when the file is no readable picture; the button is then unchanged.
  bool LoadUserGlyph(const QString &FName);

  // Copies looks, texts, state, style and glyphs of another button (not group or mode).
  void Assign(const TOnOffBut &Source);

  QImage RenderImage(qreal dpr) const;

  // The least width that shows the glyph and every text whole (the glyph centred with
  // AutoCenter, else at LeftSpace), at the glyph's height.
  QSize minimumSizeHint() const override;
  QSize sizeHint() const override { return minimumSizeHint(); }

  TNotifyEvent OnClick;

 protected:
  void paintEvent(QPaintEvent *event) override;
  void mousePressEvent(QMouseEvent *event) override;
  void mouseReleaseEvent(QMouseEvent *event) override;
  void resizeEvent(QResizeEvent *event) override;

 private:
  void LoadGlyphs();
  void Center();
  void NotifyGroup();
  void GroupNotification(int groupIndex, TOnOffBut *sender);
  bool MouseActs(const QPoint &pos, Qt::MouseButton button) const;

  bool FOnOff = true;
  std::array<std::array<QImage, 2>, 2> FUserImg;  // [on][enabled]
  bool FAutoCenter = true;
  TOnOffButStyle FButStyle = oobsColSlideLR;
  int FGroupIndex = 0;
  TOOButMouseAction FMouseAction = oomaFocused;
  bool FAllowAllOff = true;
  TColor FColorBakG, FColorTxt = 0;
  int FGlyphWidth = 0, FGlyphHeight = 0;
  int FLeftSpace = 35, FTopSpace = 18;
  QString FLeftText, FTopText, FBottomText, FRightText;
  TOOButMode FMode = oobmNormalBut;
  TFrameStyle FFrameStyle = fsLowered;
  bool FTransParent = false;
  TAlignment FLTAlignment = taRightJustify, FTTAlignment = taCenter, FBTAlignment = taCenter,
             FRTAlignment = taLeftJustify;
  bool FEnabled = true;
  TColor FColBlackLine, FColGrayLine, FColWhiteLine;
  TColorScheme FColorScheme = csBWG;
};
