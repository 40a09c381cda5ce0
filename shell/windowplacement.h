// Where a top-level window opens: inside the screen's available area and never over the main
// window's title, menu and tool bar, so that both stay within reach of the mouse. All rectangles
// are frames (the window with its title bar) in screen coordinates.
#pragma once

#include <QRect>
#include <QSize>

struct TPlacementScene {
  QRect Available;  // the screen without its panels
  QRect MainBars;   // the main window's title, menu and tool bar; empty while it is not shown
};

// The room below the main window's bars: the available area, its top lowered below the bars.
QRect RoomBelowBars(const TPlacementScene &Scene);

// The frame of a window that wants Wanted. Without a position of its own (HasPosition false) it
// is centred in the room below the bars. With one it moves only as far as it must: into the
// available area, and off the bars either beside the main window (where it fits whole at the
// height it wanted) or below the bars. It shrinks to the room it gets, never below Least; a
// window that cannot shrink enough keeps its top left corner in the room.
QRect PlaceWindow(const TPlacementScene &Scene, const QRect &Wanted, bool HasPosition,
                  const QSize &Least = {});

// The frame of a window of Size that opens for Asker (a frame): beside it, at its top, on the
// side where the screen has room; else over its far side, against the screen's edge on the side
// of the more room; then placed as PlaceWindow places it.
QRect PlaceBeside(const TPlacementScene &Scene, const QRect &Asker, const QSize &Size,
                  const QSize &Least = {});
