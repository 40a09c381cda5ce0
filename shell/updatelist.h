// The update list of the update server: its error bits, version line, rows and their target
// files inside the program's folders, and the marks of the files that differ from the installed
// ones.
#pragma once

#include <QByteArray>
#include <QString>

#include <vector>

// Error bits of the update check.
enum TUpdateErrorBit : int {
  uebSrvNotReady = 1,
  uebNoSuchHost = 2,
  uebHttpFault = 4,
  uebInvalidSrvURL = 8,
  uebInvalidList = 16,
  uebBadSignature = 32,
  uebTimedOut = 64,  // the list and its signature took longer than the check's deadline
};

inline const QString UpdateListName = QStringLiteral("varelo_updtdef.txt");
inline const QString UpdateSignatureName = UpdateListName + QStringLiteral(".sig");
// The main program is staged beside itself under its name with this prefix.
inline const QString StagedProgramPrefix = QStringLiteral("$$$");

// The message keys of the set bits, in bit order, separated by "; "; bits without a key are
// ignored.
QString ErrorBitsToText(int Bits);

// The folders an update may write to; every folder ends with "/".
struct TUpdateRoots {
  QString HomeDir, WorkDir, ScriptDir;
  QString ExeDir;   // the folder of the running program
  QString ExeName;  // its file name, the list's entry of the main program
};
// The running program's folders.
TUpdateRoots ProgramUpdateRoots();

// Where an entry ("\" or "/" between its parts) goes: "data" the work folder, "scripts" the script
// folder (first part compared in lower case, only as the whole folder part), any other folder
// below the home folder, no folder the home folder; the main program's entry (ExeName alone) is
// the running program. False for an absolute entry, a part "..", a drive, a control character,
// an empty part or name, or a target that resolves (links followed) outside its root folder.
bool ResolveUpdateTarget(const QString &Entry, const TUpdateRoots &Roots, QString &TargetFile,
                         bool &MainProgram);

struct TUpdateEntry {
  QString Entry;     // column 1, as listed
  QString SizeText;  // column 2
  QString CRC;       // column 3, shown as listed
  QString Sha256;    // column 4, 64 lower-case hexadecimal digits
  qint64 Size = 0;
  QString TargetFile;  // the installed file
  bool MainProgram = false;
  bool Checked = false;  // its installed copy differs
};

struct TUpdateList {
  QString Version;
  std::vector<TUpdateEntry> Entries;  // sorted by entry, descending
};

// The SHA-256 of a file as 64 lower-case hexadecimal digits; empty when it cannot be read.
QString Sha256OfFile(const QString &FName);

// Reads a verified list: line 1 the version, then the rows of a report-list XML document with the
// columns file, size, CRC-32 and SHA-256. Gives 0, uebInvalidList for a version that does not
// start with a number or any row that is not sound (List then holds no rows), or uebHttpFault for
// a body that is no readable report list. Rows are marked when the SHA-256 of their installed file
// differs.
int ParseUpdateList(const QByteArray &Bytes, const TUpdateRoots &Roots, TUpdateList &List);

// The number at the start of a version text (0 when there is none).
double VersionValue(const QString &Version);
// Versions compare as numbers ("10.000" is newer than "5.200").
bool VersionIsNewer(const QString &Version, const QString &Than);

// The address the list and files are fetched from: the setting "UpdateURL" (with "/" appended
// unless it ends with "/" or "\") or the built-in folder, every "\" sent as "/".
QString UpdateBaseAddress(const QString &Setting);
// True for an https address with a host.
bool IsSecureAddress(const QString &Address);
// The start-up check connects only when an address is set or the built-in one is real; the
// built-in address is a placeholder while the maker's host is a reserved example name.
bool UpdateCheckAtStartPossible(const QString &Setting);
bool IsPlaceholderAddress(const QString &Address);
