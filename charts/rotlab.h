// The rotated label: a caption written at any angle around a reference point, left-aligned,
// right-aligned or centred on it, with an optional frame; by default the point follows the
// centre. The model paints on any QPainter; TRotLabControl shows it.
#pragma once

#include "foundation/basetypes.h"

#include <QFont>
#include <QObject>
#include <QPoint>
#include <QString>

#include <functional>

class QPainter;

// Offset of the text origin (the top-left corner of the unrotated text) from the reference point
// for a text of half width hw and half height hh at Angle degrees counter-clockwise.
QPoint RotatedTextOffset(TAlignment Alignment, int Angle, int hw, int hh);

class TRotLab : public QObject {
 public:
  // 200 x 200, Arial 11 points, centred, reference point (10, 10) until the first resize that
  // happens with a parent.
  explicit TRotLab(QObject *owner = nullptr);

  // Copies AutoCenter, FrameStyle, TextAngle, PosX, PosY and AntiAlias; alignment, colour and
  // transparency stay.
  void Assign(const TRotLab &Source);
  void AssignTo(TRotLab &Dest) const { Dest.Assign(*this); }

  // Background (unless transparent), the text and the frame at (0, 0) of Canvas.
  void Paint(QPainter &Canvas) const;
  // Just the text, as the label's own drawing does.
  void DoDrawText(QPainter &Canvas) const;

  int Width() const { return FWidth; }
  int Height() const { return FHeight; }
  // The new size; with a parent and AutoCenter the reference point moves to the centre.
  void Resized(int AWidth, int AHeight, bool HasParent);

  const QString &Caption() const { return FCaption; }
  void SetCaption(const QString &value);
  const QFont &Font() const { return FFont; }
  void SetFont(const QFont &value);
  TColor FontColor() const { return FFontColor; }
  void SetFontColor(TColor value);
  bool Enabled() const { return FEnabled; }
  void SetEnabled(bool value);
  bool Visible() const { return FVisible; }
  void SetVisible(bool value);

  TAlignment Alignment() const { return FAlignment; }
  void SetAlignment(TAlignment value);
  bool AntiAlias() const { return FAntiAlias; }
  void SetAntiAlias(bool value);
  bool AutoCenter() const { return FAutoCenter; }
  void SetAutoCenter(bool value);
  TColor Color() const { return FBgColor; }
  void SetColor(TColor value);
  TFrameStyle FrameStyle() const { return FFrameStyle; }
  void SetFrameStyle(TFrameStyle value);
  // With AutoCenter on, setting either moves the point to the centre instead.
  int PosX() const { return FTextPosX; }
  void SetPosX(int value);
  int PosY() const { return FTextPosY; }
  void SetPosY(int value);
  int TextAngle() const { return FTextAngle; }
  void SetTextAngle(int value);
  bool Transparent() const { return FTransparent; }
  void SetTransparent(bool value);

  // Set by the window: Immediate asks for a repaint now (opaque label), otherwise later.
  std::function<void(bool Immediate)> OnRefresh;

 private:
  void Refresh();
  void Center();
  template <class T>
  void Store(T &field, const T &value);

  int FTextAngle = 0;
  int FTextPosX = 10;
  int FTextPosY = 10;
  bool FAntiAlias = true;
  bool FAutoCenter = true;
  TColor FBgColor = 0;
  bool FTransparent = true;
  TAlignment FAlignment = taCenter;
  TFrameStyle FFrameStyle = fsLowered;
  QString FCaption;
  QFont FFont;
  TColor FFontColor = 0;
  bool FEnabled = true;
  bool FVisible = true;
  int FWidth = 200;
  int FHeight = 200;
};
