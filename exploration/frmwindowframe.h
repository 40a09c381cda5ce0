// The frame of the plot windows, of which several exist at once (no program-wide reference):
// the MDI toggle and Escape closing the window; the rest is the shell's window frame.
#pragma once

class QToolButton;
class QWidget;

// The toggle attaches the window to the desktop or frees it; Escape closes the window when the
// setting CloseOnEscape is on and no calculation runs.
void InstallPlotWindowFrame(QWidget *Form, QToolButton *MDIButton);
