// TDesktopArea, the main window's desktop: the MDI area that paints its picture or grid behind
// the child windows, on its background colour.
#pragma once

#include "shell/desktopbackground.h"

#include <QMdiArea>

class TDesktopArea : public QMdiArea {
  Q_OBJECT

 public:
  explicit TDesktopArea(QWidget *parent = nullptr);

  const TDesktopLook &Look() const { return FLook; }
  // Repaints at once.
  void SetLook(const TDesktopLook &Look);
  // The background colour; repainted at once.
  void SetDesktopColor(TColor Color);
  // The desktop as it is painted without its windows, in the size of its viewport.
  QImage RenderBackground() const;

 protected:
  void paintEvent(QPaintEvent *event) override;

 private:
  TDesktopLook FLook;
};
