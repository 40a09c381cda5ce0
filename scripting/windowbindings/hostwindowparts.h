// What every analysis window shares with scripts: its attachment to the desktop, its place, size
// and state, read from and written to its frame (the desktop frame or the free window).
#pragma once

#include "scripting/bindings/classbinding.h"

class QWidget;

// The window sits on the desktop (its toggle OOButMDI is down).
bool FormAttached(QWidget *Form);
// Sets the toggle, whose handler attaches the window or frees it.
void SetFormAttached(QWidget *Form, bool On);
// TWindowState: 0 normal, 1 minimised, 2 maximised.
int FormWindowState(QWidget *Form);
// "attachedform", "height", "left", "top", "width", "windowstate" (lower case) as the watch list
// shows them; empty for another name.
QString FormWatchText(QWidget *Form, const QString &Prop);

// The row of the property AttachedForm, Height, Left, Top, Width or WindowState of a window
// class; the window is the instance's handle.
TPropertyRow FormRow(const char *Name);
