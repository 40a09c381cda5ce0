// Opening documents, folders, web addresses and programs as the desktop shell does, and the
// texts of its result codes.
#pragma once

#include <QString>

#include <cstdint>
#include <functional>

class QUrl;

// Result of a successful ShellOpen; every code above 32 means success.
inline constexpr int ShellOpenSuccess = 42;

// A program (an executable file that is a binary or a script with "#!") is started detached
// with Params split into an argument list, never through a command shell; documents, folders and
// addresses with a scheme ("https://...", "mailto:...") go to the desktop's default handler.
// Gives ShellOpenSuccess, 2 when the file is missing, 3 when its folder is missing, 11 when the
// program cannot be started and 31 when the desktop has no handler. Wnd and ShowCmd are kept for
// callers and have no effect here.
int ShellOpen(uintptr_t Wnd, const QString &FileName, const QString &Params, int ShowCmd);

// Opens Url with the desktop's default handler. False when that fails, Reason then holding the
// platform's own words for it (empty when it gave none), which would otherwise reach stderr only.
bool DesktopOpenUrl(const QUrl &Url, QString &Reason);
// What ShellOpen and the program's links open addresses and documents with; tests put in their
// own.
using TUrlOpener = std::function<bool(const QUrl &Url, QString &Reason)>;
inline TUrlOpener UrlOpener = DesktopOpenUrl;

// The text of a ShellOpen result code; empty for success.
QString ShellErrorText(int Code);
