// The placement rule of the top-level windows.
#include "shell/windowplacement.h"

#include <algorithm>
#include <cstdlib>

namespace {

bool OverBars(const TPlacementScene &Scene, const QRect &Frame) {
  return !Scene.MainBars.isEmpty() && Frame.intersects(Scene.MainBars);
}

// Frame moved the least into Area; a frame larger than Area keeps its top left corner in it.
QRect MovedInto(QRect Frame, const QRect &Area) {
  // Right and bottom come first so that left and top win: in an area of x 0..99 a frame at 50..169
  // goes to -20..99 and then to 0..119.
  Frame.moveRight(std::min(Frame.right(), Area.right()));
  Frame.moveBottom(std::min(Frame.bottom(), Area.bottom()));
  Frame.moveLeft(std::max(Frame.left(), Area.left()));
  Frame.moveTop(std::max(Frame.top(), Area.top()));
  return Frame;
}

// Least is applied last and beats the area: width 800 in an area of 600 with Least 700 gives 700.
// The default Least, an invalid size, changes nothing.
QRect FittedInto(const QRect &Frame, const QRect &Area, const QSize &Least) {
  return MovedInto(QRect(Frame.topLeft(), Frame.size().boundedTo(Area.size()).expandedTo(Least)),
                   Area);
}

int Distance(const QRect &From, const QRect &To) {
  return std::abs(To.left() - From.left()) + std::abs(To.top() - From.top());
}

}  // namespace

QRect RoomBelowBars(const TPlacementScene &Scene) {
  QRect room = Scene.Available;
  // QRect's bottom() is the last row inside it, hence the + 1. Bars on another screen leave the
  // room whole.
  if (!Scene.MainBars.isEmpty() && Scene.MainBars.intersects(Scene.Available))
    room.setTop(std::max(room.top(), Scene.MainBars.bottom() + 1));
  return room;
}

QRect PlaceWindow(const TPlacementScene &Scene, const QRect &Wanted, bool HasPosition,
                  const QSize &Least) {
  const QRect below = RoomBelowBars(Scene);
  if (!HasPosition) {
    QRect frame(QPoint(), Wanted.size().boundedTo(below.size()).expandedTo(Least));
    frame.moveCenter(below.center());
    return MovedInto(frame, below);
  }
  const QRect inside = FittedInto(Wanted, Scene.Available, Least);
  if (!OverBars(Scene, inside)) return inside;
  QRect best = FittedInto(inside, below, Least);
  const QRect &bars = Scene.MainBars;
  const QRect sides[] = {
      QRect(QPoint(bars.right() + 1, Scene.Available.top()), Scene.Available.bottomRight()),
      QRect(Scene.Available.topLeft(), QPoint(bars.left() - 1, Scene.Available.bottom()))};
  for (const QRect &side : sides) {
    if (side.width() < inside.width()) continue;
    const QRect beside = MovedInto(inside, side);
    // The place below gives way if it shrank the window or lies farther off; a tie keeps it. With
    // bars at x 0..799, y 0..99 and a 400 by 300 window at (700, 50) on a 1600 by 900 screen,
    // below costs 50 and the right strip 100, so below wins.
    if (best.size() != inside.size() || Distance(inside, beside) < Distance(inside, best))
      best = beside;
  }
  return best;
}

QRect PlaceBeside(const TPlacementScene &Scene, const QRect &Asker, const QSize &Size,
                  const QSize &Least) {
  const QRect &area = Scene.Available;
  // With x 0..1599 and Asker at 600..1299, 300 remain right and 600 left: width 500 opens at x
  // 100, while 700 fits neither side and starts at 0.
  const int right = area.right() - Asker.right(), left = Asker.left() - area.left();
  int x = Asker.right() + 1;
  if (Size.width() > right)
    x = Size.width() <= left ? Asker.left() - Size.width()
        : right >= left      ? area.right() + 1 - Size.width()
                             : area.left();
  return PlaceWindow(Scene, QRect(QPoint(x, Asker.top()), Size), true, Least);
}
