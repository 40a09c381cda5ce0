// File-name surgery, directory tests and listings, deleting by mask, copying with progress,
// reading text files by words, lines and marked passages, encoding detection and the ASC header.
// Paths use "/"; text files are Windows-1252, read with LF or CR LF, written with CR LF.
#pragma once

#include "foundation/ascresult.h"
#include "foundation/basetypes.h"

#include <QByteArrayView>
#include <QString>
#include <QStringList>

#include <cstdint>
#include <functional>

class QIODevice;
class TTextFile;
struct TReadFailure;

// The encoding codes of DetectFileEncoding, by the marks at the start of a file.
enum TFileEncoding : int {
  feUTF16LE = 0,
  feUTF16BE = 1,
  feUTF32LE = 2,
  feUTF32BE = 3,
  feRTF = 4,   // "{\r"
  feUTF8 = 5,  // with its byte-order mark
  fePlain = 6  // no mark: 8-bit text
};

using TScanFolderEvent = std::function<void(const QString &Dir, int FilesSoFar)>;
using TCopyProgressEvent = std::function<void(int64_t BytesDone, int64_t BytesTotal)>;
using TLineCountEvent = std::function<void(int LinesSoFar)>;

QString StripFileExt(const QString &FName);
// Adds Ext (with or without its leading ".") when FName has no extension.
QString ForceFileExt(const QString &FName, const QString &Ext);
QString FileNameOfPath(const QString &path);
// The folder that holds path, with its trailing "/"; one trailing "/" of path is ignored.
QString ParentDirectory(const QString &path);
// Replaces folder names by ".." from the left until the path is shorter than MaxLen; the file
// name is never shortened.
QString ShortenPath(const QString &path, int MaxLen);

bool IsDirectory(const QString &path);
// True also when the folder does not exist.
bool IsDirectoryEmpty(const QString &dir);
// Size of the first file matching the name (wildcards allowed); -1 when none.
int64_t FileSizeByName(const QString &FName);
// The mount points, in alphabetical order.
void ListLogicalDrives(QStringList &List);

// Adds the full name of every file matching FileMask ("folder/name-pattern", the pattern
// compared without case; "*.*" matches every name) to SL, folders depth first when
// IncludeSubDirs is set. Links to folders are not followed.
void ScanFolder(const QString &FileMask, bool IncludeSubDirs, QStringList *SL,
                const TScanFolderEvent &OnDirectory = nullptr);

// Deletes the files (not folders, not names beginning with ".") matching the mask in one
// absolute folder and gives the number deleted; -1, deleting nothing, when the folder is
// empty, relative or the root.
int DeleteFilesByMask(const QString &FileMask);

// Copies Source to Target (a folder takes Source's file name) in blocks of 8192 bytes.
// 0 success, -1 source not opened, -2 target not created, -3 write error, -4 read error.
// The target appears only when the copy is complete. Throws EQKTFileSysError when Source
// cannot be opened to find its size.
int CopyFileWithProgress(const QString &Source, const QString &Target, bool CopyAttributes,
                         const TCopyProgressEvent &OnProgress = nullptr);

// Throws EQKTFileSysError when the file can neither be opened nor created, or the write fails.
void AppendToTextFile(const QString &FName, const QString &Text);
// Copies the lines whose 1-based numbers are not in SkipLines, each with its bytes and its own
// line end; 0 success, -1 source not opened, -2 a later failure (the target is then left as it
// was).
int CopyTextFileSkipLines(const QString &Source, const QString &Target, const TIntArray &SkipLines);
// The lines between StartTrigger and EndTrigger (compared without case), each followed by CR LF;
// empty when the file does not exist.
QString ReadStringFromTextFile(const QString &FName, const QString &StartTrigger,
                               const QString &EndTrigger);
// Skips characters up to code 32, then takes the characters above 32.
void ReadWordFromTextFile(TTextFile &F, QString &Word);
// Counts the lines of F from its start and leaves F at its start again.
int CountLinesOfTextFile(TTextFile &F, const TLineCountEvent &OnProgress = nullptr);
// Throws EQKTFileSysError when the file cannot be opened (also the two routines below).
int CountLinesOfFile(const QString &FName, const TLineCountEvent &OnProgress = nullptr);
// Position of SearchText in the first line that holds it (Line is that line); 0 and an empty Line
// when none does.
int FindLineInTextFile(const QString &FName, const QString &SearchText, bool IgnoreCase,
                       QString &Line);
// A TFileEncoding: the first mark that matches in the order UTF-8, UTF-32 LE, UTF-32 BE,
// UTF-16 LE, UTF-16 BE, RTF; fePlain without one.
int DetectFileEncoding(const QString &FName);
// The same for the first bytes of a file.
int EncodingByMarks(QByteArrayView Start);

// The four header lines of an ASC file: ascOK, ascBadColumnCount, ascBadRowCount, ascBadFlag (a
// flag word that is neither TRUE nor FALSE), ascNotOpened. Values read before a failure keep
// them; failure (when given) receives the place and the reason.
int ReadHeaderOfASC(const QString &FName, QString &Comment, int &NFeat, int &NObj, bool &ClInf,
                    bool &NamFeat, bool &NamObj, bool &NominalVars,
                    TReadFailure *failure = nullptr);
// The same from the current position of a stream, which is left after the fourth line; lines
// are counted from that position.
int ReadASCHeaderFromStream(QIODevice &Stream, QString &Comment, int &NFeat, int &NObj, bool &ClInf,
                            bool &NamFeat, bool &NamObj, bool &NominalVars,
                            TReadFailure *failure = nullptr);
