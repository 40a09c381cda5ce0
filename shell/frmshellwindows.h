// The shell's own long-lived windows in the window registry: the report window, the Davedor
// window and the small dialogs, all built by the program body at start.
#pragma once

// Registers TFrmProtoc, TFrmDavedor, TFrmEdString, TFrm2NumIn, TFrmNumIn, TFrmCheckLB,
// TFrmInDiag, TFrmSaveImg and TFrmEdNum, each built at start; a name registered already keeps
// its registration.
void RegisterShellWindows();

// The report window (when it exists) minimised, with a new report without picture under its own
// help topic and its text page alone shown: for a new data set, whose name the report's saved
// file takes.
void ResetReportWindow();
