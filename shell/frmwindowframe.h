// The common frame of the windows above the shell: the program-wide reference of their class
// (the window registry's), their entry in the window list while they are active, the toggle that
// attaches them to the desktop, Escape closing them, and what closing does.
#pragma once

#include <QString>

class QToolButton;
class QWidget;

// What closing a framed window does.
enum TFrameClose : int {
  fcFree,      // it leaves the window list and is freed (with its desktop frame)
  fcMinimize,  // it lives on: minimised on the desktop, hidden as a free window
  fcOwn        // its own closeEvent decides
};

// The toggle button "OOButMDI" of Form, checked while Form sits on the desktop: toggling it calls
// AttachFormToDesktop, and it follows Form when something else attaches or detaches it.
QToolButton *NewMDIToggle(QWidget *Form);

// Makes Form the registry's reference of ClassName (emptied when Form is destroyed), enters it
// in the window list as ListCaption whenever it becomes active, closes it on Escape while
// CloseOnEscape is on and no calculation runs, and closes it as Close says.
void InstallWindowFrame(QWidget *Form, const QString &ClassName, const QString &ListCaption,
                        TFrameClose Close);

// Escape closes Form (CloseFramedWindow) while CloseOnEscape is on and no calculation runs.
void CloseOnEscapeKey(QWidget *Form);
// Closes Form the way a user would: its desktop frame when it has one, else the window itself.
void CloseFramedWindow(QWidget *Form);
// Form's desktop frame, or Form itself when it is a free window.
QWidget *OuterFrame(QWidget *Form);
// Grows Form's frame (its MDI frame, or Form itself) to the least size its layout needs: a frame
// given a fixed size would cut the texts of its controls otherwise. Beyond that the frame fits
// the desktop it is on; a free window is placed again as every window is when it is shown.
// Nothing happens without a Form.
void FitFrameToLayout(QWidget *Form);
// The width Form can have where its frame stands (the desktop for a window on the desktop, else
// the screen), less what its frame takes around it.
int RoomForFormWidth(QWidget *Form);
