// The frame of the plot windows, of which several exist at once (no program-wide reference):
// the MDI toggle and Escape closing the window; the rest is the shell's window frame.
#pragma once

#include "controls/messagedialog.h"
#include "foundation/errors.h"

#include <exception>

class QToolButton;
class QWidget;

// Runs a command handler of a plot window, showing what it raises in the message dialog.
template <class F>
void Guarded(F &&Handler) {
  try {
    Handler();
  } catch (const EQKTError &e) {
    MsgDialog(e.Message(), mtError, {mbOK}, 0);
  } catch (const std::exception &e) {
    MsgDialog(QString::fromLocal8Bit(e.what()), mtError, {mbOK}, 0);
  }
}

// The toggle attaches the window to the desktop or frees it; Escape closes the window when the
// setting CloseOnEscape is on and no calculation runs.
void InstallPlotWindowFrame(QWidget *Form, QToolButton *MDIButton);
