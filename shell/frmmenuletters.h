// Alt and the underlined letter of a main-menu title open that menu whichever of the program's
// windows is active: on the desktop a window's own control with the same letter (the matrix
// window's "&Edit" button) shares the menu bar's shortcut and would take every second press, and
// a free window lies outside the menu bar's reach. Modal dialogs and windows with a menu bar of
// their own keep their letters.
#pragma once

class QMainWindow;

// Installs the program-wide key filter; Main owns it.
void RouteMainMenuLetters(QMainWindow *Main);
