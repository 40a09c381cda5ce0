// The common frame of the exploration windows: the MDI toggle, Escape closing the window, and
// closing through the desktop frame when the window sits on the desktop.
#pragma once

class QToolButton;
class QWidget;

// The toggle attaches the window to the desktop or frees it; Escape closes the window when the
// setting CloseOnEscape is on and no calculation runs.
void InstallWindowFrame(QWidget *Form, QToolButton *MDIButton);
// Closes the window's desktop frame, or the window itself when it is free.
void CloseFormFrame(QWidget *Form);
