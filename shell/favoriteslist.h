// Editing the list of favourite data files: the reordering by dragging and the entry a menu item
// of the Favourites submenu stands for.
#pragma once

#include <QString>
#include <QStringList>

// Inserts a copy of row From (1-based) before row Mark (1..size + 1; size + 1 appends), then
// removes the original (one further down when the copy went in above it). Rows outside the list
// change nothing.
void MoveRowToMark(QStringList &Rows, int From, int Mark);

// The favourite at Tag (0-based), empty outside the list.
QString FavoriteAt(int Tag);
