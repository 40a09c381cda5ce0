// Opening documents, folders, web addresses and programs as the desktop shell does, and the
// texts of its result codes.
#pragma once

#include <QString>

#include <cstdint>

// Result of a successful ShellOpen; every code above 32 means success.
inline constexpr int ShellOpenSuccess = 42;

// A program (an executable file that is a binary or a script with "#!") is started detached
// with Params split into an argument list, never through a command shell; documents, folders and
// addresses with a scheme ("https://...", "mailto:...") go to the desktop's default handler.
// Gives ShellOpenSuccess, 2 when the file is missing, 3 when its folder is missing, 11 when the
// program cannot be started and 31 when the desktop has no handler. Wnd and ShowCmd are kept for
// callers and have no effect here.
int ShellOpen(uintptr_t Wnd, const QString &FileName, const QString &Params, int ShowCmd);

// The text of a ShellOpen result code; empty for success.
QString ShellErrorText(int Code);
