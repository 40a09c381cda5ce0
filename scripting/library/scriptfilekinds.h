// The kinds of files that hold code which runs with all of the user's rights or becomes a script
// the user starts; the extension decides, whatever its case.
#pragma once

#include <QString>

// Python's files: what it imports code from (".py", ".pyc", ".pyo", ".pyw", ".pyd", ".so") and
// what a site folder runs at start (".pth").
bool IsPythonFileName(const QString &Name);
// The program's scripts and script packages (".iscr", ".isc", ".ispk", ".pypk").
bool IsScriptFileName(const QString &Name);
