// The update copier's work: its command line, the verified copy of the download over the installed
// program, and the start of that program.
#pragma once

#include <QString>
#include <QStringList>

#include <functional>

// CpToParam keeps at most this many characters.
inline constexpr int MaxCpToParamLength = 2550;

struct TCopierArgs {
  QString CpFrom;          // the download
  QString CpTo;            // the installed program, up to the first "?" of the second argument
  QString CpToParam;       // what follows that "?", empty without one
  QString ExpectedSha256;  // the third argument (64 hex digits), empty when not given
};

// Arguments 1 to 3 (without the program's own name). False with fewer than two.
bool ParseCopierArguments(const QStringList &Args, TCopierArgs &Out);

// "rlc_" + the target's file name without folder and extension + "_logo.bmp".
QString LogoFileName(const QString &Target);

enum TCopyResult : int { crNoSource, crCopied, crHashMismatch, crFailed };

// Copies CpFrom over CpTo in 8192-byte blocks into a temporary file beside CpTo, renamed over it
// only when complete and, with an expected SHA-256, only when the copy's digest equals it. The
// target keeps its permissions (a new target takes the source's), the copy takes the source's
// modification time. The source is deleted only after a successful copy. ErrorText says why a
// copy failed.
TCopyResult CopyDownloadOverTarget(const TCopierArgs &Args, QString &ErrorText);

// Starts Program detached with Args (empty Args: none) in Program's folder: 0 on success, 2 when
// Program does not exist, 11 when it cannot be started.
int StartDetachedProgram(const QString &Program, const QStringList &Args);
using TProgramStarter = std::function<int(const QString &Program, const QStringList &Args)>;
