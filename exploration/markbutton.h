// TMarkButton: the tool button that switches marking on and picks the marking mode. The first
// click presses it in its current mode; each click while it is down selects the next of the four
// modes (red or blue marks, by rectangle or lasso), shown by a glyph drawn here.
#pragma once

#include "foundation/basetypes.h"

#include <QToolButton>

class TMarkButton : public QToolButton {
  Q_OBJECT

 public:
  explicit TMarkButton(QWidget *parent = nullptr);

  // 0 red rectangle, 1 blue rectangle, 2 red lasso, 3 blue lasso.
  int MarkMode() const { return FMarkMode; }
  // Sets the mode (other values count as 0) and its glyph, and presses the button.
  void SetMarkMode(int Mode);
  // The chart's mouse action of the mode: a selection rectangle or a free-hand trace.
  TMouseActMode MouseAction() const;
  // The glyph of a mode at the given size.
  static QImage Glyph(int Mode, int Size);

 protected:
  // A click on the pressed button advances the mode and leaves it pressed.
  void nextCheckState() override;
  void resizeEvent(QResizeEvent *event) override;

 private:
  void ShowGlyph();

  int FMarkMode = 0;
};
