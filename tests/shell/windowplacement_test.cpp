// Where top-level windows open: inside the screen's available area and never over the main
// window's title, menu and tool bar, on a 1280 x 800 screen with a panel at its bottom and on a
// 1600 x 1000 screen with a panel at its top, the main window maximised or restored.
#include "shell/windowplacement.h"

#include "tests/common/rowname.h"

#include <gtest/gtest.h>

#include <ostream>

namespace {

// 1280 x 800 with a 30 px panel below; 1600 x 1000 with a 30 px panel above.
const QRect Small(0, 0, 1280, 770), Large(0, 30, 1600, 970);
// The main window's bars: maximised (90 px of title, menu and tool bar) or restored.
const TPlacementScene SmallMaximised{Small, QRect(0, 0, 1280, 90)};
const TPlacementScene LargeMaximised{Large, QRect(0, 30, 1600, 90)};
const TPlacementScene LargeRestored{Large, QRect(100, 60, 900, 90)};
const TPlacementScene SmallRestored{Small, QRect(100, 60, 900, 90)};
const TPlacementScene LargeRestoredLow{Large, QRect(300, 400, 900, 90)};
const TPlacementScene SmallNoMainWindow{Small, QRect()};

struct TPlaceRow {
  const char *name;
  TPlacementScene Scene;
  QRect Wanted;
  bool HasPosition;
  QSize Least;
  QRect Expected;
};

class PlaceWindowRows : public testing::TestWithParam<TPlaceRow> {};

TEST_P(PlaceWindowRows, OpensInsideTheAreaAndOffTheMainWindowsBars) {
  const TPlaceRow &row = GetParam();
  const QRect placed = PlaceWindow(row.Scene, row.Wanted, row.HasPosition, row.Least);
  EXPECT_EQ(placed, row.Expected);
  if (row.Least.height() <= RoomBelowBars(row.Scene).height()) {
    EXPECT_TRUE(row.Scene.Available.contains(placed));
    EXPECT_FALSE(placed.intersects(row.Scene.MainBars));
  }
}

INSTANTIATE_TEST_SUITE_P(
    Windows, PlaceWindowRows,
    testing::Values(
        // The 3D surface window had no place and opened at the top left over the menu.
        TPlaceRow{"UnplacedIsCentredBelowTheBars",
                  SmallMaximised,
                  QRect(0, 0, 960, 640),
                  false,
                  {},
                  QRect(160, 110, 960, 640)},
        TPlaceRow{"UnplacedTallerThanTheRoomShrinks",
                  SmallMaximised,
                  QRect(0, 0, 1000, 700),
                  false,
                  {},
                  QRect(140, 90, 1000, 680)},
        TPlaceRow{"UnplacedLargerThanTheScreenFillsTheRoom",
                  LargeMaximised,
                  QRect(0, 0, 2000, 1200),
                  false,
                  {},
                  QRect(0, 120, 1600, 880)},
        TPlaceRow{"OverTheBarsMovesBelowThem",
                  LargeMaximised,
                  QRect(0, 0, 420, 360),
                  true,
                  {},
                  QRect(0, 120, 420, 360)},
        // The free matrix window at 200, 200 reached 64 px below the screen.
        TPlaceRow{"BelowTheScreenMovesUp",
                  SmallMaximised,
                  QRect(200, 200, 300, 640),
                  true,
                  {},
                  QRect(200, 130, 300, 640)},
        TPlaceRow{"LargerThanTheScreenFitsBelowTheBars",
                  SmallMaximised,
                  QRect(-50, -20, 1400, 900),
                  true,
                  {},
                  QRect(0, 90, 1280, 680)},
        TPlaceRow{"TooLargeToShrinkKeepsItsTitleBelowTheBars", SmallMaximised,
                  QRect(100, 50, 600, 750), true, QSize(600, 720), QRect(100, 90, 600, 720)},
        TPlaceRow{"InsideAndOffTheBarsStays",
                  LargeMaximised,
                  QRect(300, 200, 720, 620),
                  true,
                  {},
                  QRect(300, 200, 720, 620)},
        TPlaceRow{"AboveARestoredMainWindowStays",
                  LargeRestoredLow,
                  QRect(50, 50, 420, 300),
                  true,
                  {},
                  QRect(50, 50, 420, 300)},
        TPlaceRow{"NearerBelowThanBesideGoesBelow",
                  LargeRestored,
                  QRect(900, 80, 420, 360),
                  true,
                  {},
                  QRect(900, 150, 420, 360)},
        // Below the bars it would have to shrink; beside the main window it fits whole.
        TPlaceRow{"TallGoesBesideARestoredMainWindow",
                  LargeRestored,
                  QRect(950, 50, 420, 900),
                  true,
                  {},
                  QRect(1000, 50, 420, 900)},
        TPlaceRow{"WithoutAMainWindowOnlyTheAreaCounts",
                  SmallNoMainWindow,
                  QRect(-100, -100, 420, 360),
                  true,
                  {},
                  QRect(0, 0, 420, 360)},
        TPlaceRow{"RestoredMainWindowOnASmallScreen",
                  SmallRestored,
                  QRect(0, 0, 960, 700),
                  false,
                  {},
                  QRect(160, 150, 960, 620)}),
    RowName<TPlaceRow>);

struct TBesideRow {
  const char *name;
  TPlacementScene Scene;
  QRect Asker;
  QRect Expected;
};

class PlaceBesideRows : public testing::TestWithParam<TBesideRow> {};

// The help viewer (720 x 560) for the window that asked.
TEST_P(PlaceBesideRows, TheViewerLeavesTheAskerAndTheMenuInSight) {
  const TBesideRow &row = GetParam();
  const QRect placed = PlaceBeside(row.Scene, row.Asker, QSize(720, 560));
  EXPECT_EQ(placed, row.Expected);
  EXPECT_TRUE(row.Scene.Available.contains(placed));
  EXPECT_FALSE(placed.intersects(row.Scene.MainBars));
}

INSTANTIATE_TEST_SUITE_P(
    Viewer, PlaceBesideRows,
    testing::Values(
        TBesideRow{"RoomOnTheRight", SmallMaximised, QRect(40, 150, 500, 400),
                   QRect(540, 150, 720, 560)},
        TBesideRow{"RoomOnTheLeftOnly", SmallMaximised, QRect(740, 200, 500, 400),
                   QRect(20, 200, 720, 560)},
        // A desktop window wide enough to leave no room: the viewer covers its right part.
        TBesideRow{"NoRoomCoversTheFarSide", SmallMaximised, QRect(0, 90, 900, 680),
                   QRect(560, 90, 720, 560)},
        TBesideRow{"NoRoomOnTheLeftSideCoversTheLeftPart", SmallMaximised,
                   QRect(420, 120, 800, 500), QRect(0, 120, 720, 560)},
        // The report window's "?" with the report at the top left of the screen.
        TBesideRow{"AskedByTheMaximisedMainWindowStaysBelowItsMenu", SmallMaximised,
                   QRect(0, 0, 1280, 800), QRect(560, 90, 720, 560)},
        // Digitize Curves low on the screen: the viewer was 84 px below its bottom.
        TBesideRow{"LowAskerKeepsTheViewerOnTheScreen", SmallMaximised, QRect(100, 500, 400, 250),
                   QRect(500, 210, 720, 560)},
        TBesideRow{"RestoredMainWindowAsks", SmallRestored, QRect(100, 60, 900, 600),
                   QRect(560, 150, 720, 560)},
        TBesideRow{"LargeScreenBesideAChartbook", LargeMaximised, QRect(200, 300, 600, 650),
                   QRect(800, 300, 720, 560)}),
    RowName<TBesideRow>);

}  // namespace
