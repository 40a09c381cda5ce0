// The update copier's work: its command line, the verified copy of the download over the installed
// program, and the start of that program.
#pragma once

#include <QString>
#include <QStringList>

#include <functional>

// CpToParam keeps at most this many characters.
inline constexpr int MaxCpToParamLength = 2550;
// The only file the copier replaces: the program of this name in the copier's own folder.
inline const QString UpdatedProgramName = QStringLiteral("varelo");

struct TCopierArgs {
  QString CpFrom;          // the download
  QString CpTo;            // the installed program: the second argument, its folder resolved
  QString ExpectedSha256;  // the third argument (64 hex digits), empty when not given or empty
  QString CpToParam;       // the fourth argument, the restarted program's parameter
};

enum TParseResult : int { prOk, prTooFew, prForeignTarget };

// Arguments 1 to 4 (without the program's own name): the download, the target, its expected
// SHA-256 and the parameter of the restarted program. prTooFew with fewer than two; prForeignTarget
// when the target is not UpdatedProgramName in ProgramFolder (the copier's own folder): a copier
// started with a crafted command line never writes anywhere else.
TParseResult ParseCopierArguments(const QStringList &Args, const QString &ProgramFolder,
                                  TCopierArgs &Out);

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
