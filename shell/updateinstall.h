// Installing the staged files of an update all or nothing: each old file is renamed aside before
// its new one takes its place, and a failure undoes every rename made so far.
#pragma once

#include <QString>

#include <vector>

struct TInstallStep {
  QString Staged;  // the complete new file
  QString Target;  // where it goes, replacing what is there
};

struct TInstallFailure {
  int Index = -1;  // the step that failed
  QString Reason;  // the system's text
};

// Puts every Staged in place of its Target, in order. True when all are in place (the old files
// are then removed). On a failure every target is as before, every staged file is back under its
// name, and Failure names the step and the reason.
bool InstallAllOrNothing(const std::vector<TInstallStep> &Steps, TInstallFailure &Failure);
