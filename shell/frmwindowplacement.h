// Every top-level window the program shows is placed by one rule (windowplacement.h): inside
// the screen's available area and off the main window's menu and tool bar.
#pragma once

#include "shell/windowplacement.h"

class QObject;
class QWidget;

// Window's screen and the main window's bars while the main window is shown.
TPlacementScene PlacementScene(const QWidget *Window);
// Window's frame on the screen. Before the window manager has framed it, its frame is expected
// to be as wide as the main window's.
QRect ExpectedFrame(const QWidget *Window);
// The frame of the window that holds W: its desktop window when it lies on the main window's
// desktop, else its top-level window.
QRect WindowFrameOf(const QWidget *W);
// The least frame Window can shrink to.
QSize LeastFrame(const QWidget *Window);
// Moves and resizes Window so that its frame becomes Frame.
void SetFrame(QWidget *Window, const QRect &Frame);
// The widget the user last clicked or typed in, outside Dialog: the main window for its menu, the
// window a closed dialog was opened from for that dialog; nullptr before any input.
QWidget *WhereTheUserAsked(const QWidget *Dialog);
// Moves (and shrinks) a top-level Window the least that brings it back inside the screen's
// available area and off the main window's bars; windows the placement leaves alone stay.
void KeepPlaced(QWidget *Window);
// From now on until Owner is destroyed, each top-level window but the main window is placed
// when it is shown (a dialog centred on the window it was opened from) (and checked again when it is first activated: only then is its real frame
// known). Popups, tool tips, the splash and maximised windows are left alone.
void PlaceWindowsWhenShown(QObject *Owner);
