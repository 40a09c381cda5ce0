// File and folder helpers on Linux paths; masks follow the Windows habit ("*", "?", "*.*" for
// every name, no regard to case), the paths themselves are left exactly as given.
#include "foundation/filesys.h"

#include "foundation/codepage1252.h"
#include "foundation/errors.h"
#include "foundation/intoverflow.h"
#include "foundation/readfailure.h"
#include "foundation/scanning.h"
#include "foundation/streams.h"
#include "foundation/stringutils.h"
#include "foundation/textfile.h"

#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSaveFile>
#include <QStorageInfo>

#include <algorithm>

namespace {

const QByteArray CRLF = QByteArrayLiteral("\r\n");
// CopyFileWithProgress takes a read shorter than this as the end of the source.
constexpr qint64 CopyBlock = 8192;

struct TMask {
  QString dir;  // with its trailing "/", or empty for the current folder
  QRegularExpression pattern;
};

// Translates the mask character by character and escapes all but the two wildcards, so the dot in
// "*.txt" is a plain dot. The pattern is anchored: "*.txt" does not match "a.txt.bak".
QRegularExpression WildcardPattern(const QString &mask) {
  // Taken literally, "*.*" would demand a dot and miss names such as "Makefile".
  if (mask == QStringLiteral("*.*")) return WildcardPattern(QStringLiteral("*"));
  QString rx;
  for (QChar c : mask) {
    if (c == u'*')
      rx += QStringLiteral(".*");
    else if (c == u'?')
      rx += u'.';
    else
      rx += QRegularExpression::escape(QString(c));
  }
  return QRegularExpression(QRegularExpression::anchoredPattern(rx),
                            QRegularExpression::CaseInsensitiveOption);
}

TMask SplitMask(const QString &mask) {
  const qsizetype at = mask.lastIndexOf(u'/');
  return {mask.left(at + 1), WildcardPattern(mask.mid(at + 1))};
}

// Sorted by name without regard to case; FileSizeByName relies on this order when it takes the
// first match.
QFileInfoList Entries(const QString &dir) {
  return QDir(dir.isEmpty() ? QStringLiteral(".") : dir)
      .entryInfoList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                     QDir::Name | QDir::IgnoreCase);
}

QFileInfoList MatchingFiles(const TMask &mask) {
  QFileInfoList files;
  for (const QFileInfo &fi : Entries(mask.dir))
    if (!fi.isDir() && mask.pattern.match(fi.fileName()).hasMatch()) files.append(fi);
  return files;
}

// dir must be empty or end with "/", because names are appended to it directly; the recursion
// keeps this by adding the "/" itself. count is shared by all levels, so OnDirectory receives the
// total found before the folder it announces.
void ScanOneFolder(const QString &dir, const QString &namePart, bool subDirs, QStringList &SL,
                   const TScanFolderEvent &OnDirectory, int &count) {
  if (OnDirectory) OnDirectory(dir, count);
  const TMask mask{dir, WildcardPattern(namePart)};
  for (const QFileInfo &fi : MatchingFiles(mask)) {
    SL.append(dir + fi.fileName());
    ++count;
  }
  if (!subDirs) return;
  // Links to folders are not followed, since a link to a folder above would make the recursion go
  // round in circles.
  for (const QFileInfo &fi : Entries(dir))
    if (fi.isDir() && !fi.isSymLink())
      ScanOneFolder(dir + fi.fileName() + u'/', namePart, true, SL, OnDirectory, count);
}

[[noreturn]] void RaiseNotOpened(const QString &routine, const QString &name) {
  throw EQKTFileSysError(
      RoutineErrorMessage(routine, QStringLiteral("cannot open file \"%1\"").arg(name)));
}

void OpenOrRaise(TTextFile &f, const QString &routine, const QString &name) {
  if (!f.Open(name)) RaiseNotOpened(routine, name);
}

// Failures here are not reported: the content is already in place when this runs.
void StampCopy(const QString &source, const QString &target, bool copyAttributes) {
  const QFileInfo src(source);
  QFile dst(target);
  // ReadWrite opens the file without truncating it; WriteOnly alone would empty the fresh copy.
  if (dst.open(QIODevice::ReadWrite))
    dst.setFileTime(src.lastModified(), QFileDevice::FileModificationTime);
  dst.close();
  // The owner's write permission is added to those of the source, so a copy of a read-only file
  // with mode 0444 gets 0644.
  if (copyAttributes)
    QFile::setPermissions(target,
                          src.permissions() | QFileDevice::WriteOwner | QFileDevice::WriteUser);
}

// A count at the start of a header line; false when there is none or it does not fit 32 bits.
bool ReadCount(const QString &line, int &value) {
  qsizetype i = 0;
  while (i < line.size() && (line[i] == u' ' || line[i] == u'\t')) ++i;
  const QString rest = line.mid(i);
  int pos = 1;
  try {
    const int v = ScanIntAt(rest, pos);
    // A digit must be among the characters scanned, or a line such as "abc" would pass as 0. Text
    // after the number is accepted: "12 columns" gives 12. value is set only on success.
    if (!std::any_of(rest.begin(), rest.begin() + (pos - 1), IsDigitChar)) return false;
    value = v;
    return true;
  } catch (const EIntOverflow &) {
    return false;
  }
}

// Removes a leading TRUE or FALSE from the flag text; false when neither stands there.
bool TakeFlag(QString &flags, bool &flag) {
  // Expects upper-case text without leading blanks. "TRUE FALSE TRUE" sets flag to true and leaves
  // "FALSE TRUE", ready for the next call.
  for (const bool value : {true, false}) {
    const QString word = value ? QStringLiteral("TRUE") : QStringLiteral("FALSE");
    if (flags.startsWith(word)) {
      flag = value;
      flags = StripLTBlanks(flags.mid(word.size()));
      return true;
    }
  }
  return false;
}

// The k-th blank-separated word of a header line (1-based), quoted for a failure reason.
QString HeaderWord(const QString &line, int k) {
  const QStringList words = QString(line).replace(u'\t', u' ').split(u' ', Qt::SkipEmptyParts);
  return k <= words.size() ? QuotedFound(words[k - 1]) : QStringLiteral("nothing");
}

// Takes its lines from a callable, so that file and stream share one parser. The lines are
// comment, column count, row count and flags, in that order. The first error ends the parsing, and
// the outputs of later lines are then left unassigned; failure may be nullptr.
template <class TNextLine>
int ParseASCHeader(TNextLine nextLine, QString &Comment, int &NFeat, int &NObj, bool &ClInf,
                   bool &NamFeat, bool &NamObj, bool &NominalVars, TReadFailure *failure) {
  const auto fail = [&](int code, int line, int field, const QString &reason) {
    if (failure) *failure = TextReadFailure(line, field, reason);
    return code;
  };
  Comment = nextLine();
  const QString cols = nextLine();
  if (!ReadCount(cols, NFeat) || NFeat <= 0)
    return fail(ascBadColumnCount, 2, 1,
                QStringLiteral("the column count is %1, expected a whole number above 0")
                    .arg(HeaderWord(cols, 1)));
  const QString rows = nextLine();
  if (!ReadCount(rows, NObj) || NObj <= 0)
    return fail(ascBadRowCount, 3, 1,
                QStringLiteral("the row count is %1, expected a whole number above 0")
                    .arg(HeaderWord(rows, 1)));
  // All four are reset before the parsing, so a bad flag leaves itself and those after it false,
  // while flags already read keep their values.
  ClInf = NamFeat = NamObj = NominalVars = false;
  const QString line4 = nextLine();
  // Upper-casing lets "true" pass for TakeFlag; line4 itself stays unchanged, so that a failure
  // quotes the word as the file spells it.
  QString flags = StripLTBlanks(QString(line4).replace(u'\t', u' ').toUpper());
  bool *const flagOf[] = {&ClInf, &NamFeat, &NamObj};
  for (int k = 1; k <= 3; ++k)
    if (!TakeFlag(flags, *flagOf[k - 1]))
      return fail(
          ascBadFlag, 4, k,
          QStringLiteral("flag %1 is %2, expected TRUE or FALSE").arg(k).arg(HeaderWord(line4, k)));
  // The fourth flag is optional: when it is missing or is another word, the result is false and no
  // error.
  NominalVars = flags.startsWith(QStringLiteral("TRUE"));
  return ascOK;
}

}  // namespace

// The dot counts only within the file name: in "/a.b/name" it is at 2, before the name at 5, so
// the path comes back unchanged.
QString StripFileExt(const QString &FName) {
  const qsizetype nameStart = FName.lastIndexOf(u'/') + 1;
  const qsizetype dot = FName.lastIndexOf(u'.');
  return dot >= nameStart ? FName.left(dot) : FName;
}

// A dot anywhere in the name counts as an extension, so "v1.2" stays as it is. "report" becomes
// "report.txt" for both "txt" and ".txt".
QString ForceFileExt(const QString &FName, const QString &Ext) {
  if (Ext.isEmpty() || FileNameOfPath(FName).contains(u'.')) return FName;
  return Ext.startsWith(u'.') ? FName + Ext : FName + u'.' + Ext;
}

// Without a "/" the index is -1 and the whole path is returned; a path ending in "/" gives an
// empty name.
QString FileNameOfPath(const QString &path) {
  return path.mid(path.lastIndexOf(u'/') + 1);
}

// One trailing "/" is dropped first, so "/a/b" and "/a/b/" both give "/a/". A bare name gives an
// empty text.
QString ParentDirectory(const QString &path) {
  const QString p = path.endsWith(u'/') ? path.chopped(1) : path;
  return p.left(p.lastIndexOf(u'/') + 1);
}

// Replaces folder names by ".." from the left until the text is shorter than MaxLen. With MaxLen
// 18, "/home/user/docs/a.txt" goes from 21 characters to 19 as "/../user/docs/a.txt" and ends at
// 17 as "/../../docs/a.txt".
QString ShortenPath(const QString &path, int MaxLen) {
  const QChar sep = path.contains(u'\\') ? u'\\' : u'/';
  QString s = path;
  qsizetype current = s.indexOf(sep);
  if (current < 0) return path;
  while (s.size() >= MaxLen) {
    const qsizetype next = s.indexOf(sep, current + 1);
    // No separator follows, so only the last name is left. It is never shortened, and the result
    // may therefore stay at MaxLen or above.
    if (next < 0) break;
    s.replace(current + 1, next - current - 1, QStringLiteral(".."));
    // Steps over the separator and the two dots to the next separator.
    current += 3;
  }
  return s;
}

bool IsDirectory(const QString &path) {
  return !path.isEmpty() && QFileInfo(path).isDir();
}

// An empty name and a folder that does not exist count as empty; a folder with nothing but hidden
// entries does not.
bool IsDirectoryEmpty(const QString &dir) {
  const QDir d(dir);
  return dir.isEmpty() || !d.exists() ||
         d.isEmpty(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
}

// For a mask this is the size of the first matching file in name order, not a sum. A folder, a
// missing file and a mask without matches give -1.
int64_t FileSizeByName(const QString &FName) {
  const QString name = QFileInfo(FName).absoluteFilePath();
  if (!name.contains(u'*') && !name.contains(u'?')) {
    const QFileInfo fi(name);
    return fi.exists() && !fi.isDir() ? fi.size() : -1;
  }
  const QFileInfoList files = MatchingFiles(SplitMask(name));
  return files.isEmpty() ? -1 : files.first().size();
}

void ListLogicalDrives(QStringList &List) {
  List.clear();
  for (const QStorageInfo &volume : QStorageInfo::mountedVolumes())
    if (volume.isValid() && volume.isReady()) List.append(volume.rootPath());
  List.sort();
  List.removeDuplicates();
}

// Appends to SL without clearing it. The names carry the folder part exactly as FileMask gives it,
// so a mask without a "/" yields names relative to the current folder.
void ScanFolder(const QString &FileMask, bool IncludeSubDirs, QStringList *SL,
                const TScanFolderEvent &OnDirectory) {
  if (!SL) return;
  const qsizetype at = FileMask.lastIndexOf(u'/');
  int count = 0;
  ScanOneFolder(FileMask.left(at + 1), FileMask.mid(at + 1), IncludeSubDirs, *SL, OnDirectory,
                count);
}

int DeleteFilesByMask(const QString &FileMask) {
  const TMask mask = SplitMask(FileMask);
  // Masks without an absolute folder are refused, and so is the root folder. The path is cleaned
  // for the comparison because "/tmp/../" means the root as well.
  if (mask.dir.isEmpty() || !QDir::isAbsolutePath(mask.dir) ||
      QDir::cleanPath(mask.dir) == QStringLiteral("/"))
    return -1;
  int deleted = 0;
  // Names that begin with a dot are spared even when the mask matches them, and a file that cannot
  // be removed is just not counted.
  for (const QFileInfo &fi : MatchingFiles(mask))
    if (!fi.fileName().startsWith(u'.') && QFile::remove(mask.dir + fi.fileName())) ++deleted;
  return deleted;
}

// A source that cannot be opened at the first attempt raises EQKTFileSysError. Later failures come
// back as codes: -1 for reopening the source, -2 for opening the target, -3 for writing or
// committing, -4 for reading.
int CopyFileWithProgress(const QString &Source, const QString &Target, bool CopyAttributes,
                         const TCopyProgressEvent &OnProgress) {
  // When Target is a folder, the copy takes the source's file name inside it. This comes first so
  // that the comparison below sees the final path.
  const QString target =
      IsDirectory(Target) ? AddTrailingBackslash(Target) + FileNameOfPath(Source) : Target;
  if (Source == target) return 0;
  int64_t size = 0;
  {
    QFile probe(Source);
    if (!probe.open(QIODevice::ReadOnly))
      RaiseNotOpened(QStringLiteral("CopyFileWithProgress"), Source);
    size = probe.size();
  }
  if (OnProgress) OnProgress(0, size);
  QFile src(Source);
  if (!src.open(QIODevice::ReadOnly)) return -1;
  // QSaveFile writes to a temporary file and replaces the target only in commit, so leaving early
  // on an error discards the partial copy.
  QSaveFile dst(target);
  if (!dst.open(QIODevice::WriteOnly)) return -2;
  QByteArray block(CopyBlock, Qt::Uninitialized);
  int64_t done = 0;
  int result = 0;
  while (result == 0) {
    const qint64 n = src.read(block.data(), CopyBlock);
    if (n < 0) {
      result = -4;
      break;
    }
    // Reports the bytes done before this block: for 20000 bytes the loop reports 0, 8192 and
    // 16384, and the call after the loop reports 20000.
    if (OnProgress) OnProgress(done, size);
    if (dst.write(block.constData(), n) != n) result = -3;
    done += n;
    // A source of exactly 16384 bytes takes a third read, which returns 0 and ends the loop here.
    if (n < CopyBlock) break;
  }
  if (result == 0 && !dst.commit()) result = -3;
  // Has to follow the commit, because only then does the new content stand under the target's
  // name.
  if (result == 0) StampCopy(Source, target, CopyAttributes);
  if (OnProgress) OnProgress(done, size);
  return result;
}

void AppendToTextFile(const QString &FName, const QString &Text) {
  QFile f(FName);
  // Append keeps the present content, and a missing file is created.
  if (!f.open(QIODevice::WriteOnly | QIODevice::Append))
    RaiseNotOpened(QStringLiteral("AppendToTextFile"), FName);
  const QByteArray line = EncodeWin1252(Text) + CRLF;
  // Without the flush, an error on the buffered bytes would show only at closing, where nobody
  // checks it.
  if (f.write(line) != line.size() || !f.flush())
    throw EQKTFileSysError(RoutineErrorMessage(
        QStringLiteral("AppendToTextFile"), QStringLiteral("cannot write to \"%1\"").arg(FName)));
}

// SkipLines holds line numbers from 1, in any order; duplicates and numbers beyond the end have no
// effect. A read error gives -2 like a write error, and Target is replaced only by the final
// commit.
int CopyTextFileSkipLines(const QString &Source, const QString &Target,
                          const TIntArray &SkipLines) {
  QFile src(Source);
  if (!src.open(QIODevice::ReadOnly)) return -1;
  QSaveFile dst(Target);
  if (!dst.open(QIODevice::WriteOnly)) return -2;
  // The binary search needs sorted numbers, and the caller's array is const, so a copy is sorted.
  TIntArray skip = SkipLines;
  std::sort(skip.begin(), skip.end());
  // Each line keeps its bytes and its own line end, so that a line break inside a quoted field
  // stays as the file had it.
  for (int number = 1; !src.atEnd(); ++number) {
    const QByteArray line = src.readLine();
    if (line.isEmpty() && src.error() != QFileDevice::NoError) return -2;
    if (std::binary_search(skip.begin(), skip.end(), number)) continue;
    if (dst.write(line) != line.size()) return -2;
  }
  return dst.commit() ? 0 : -2;
}

// Returns the text between the triggers, which are found without regard to case and are not part
// of the result. Each line, the last one included, gets a CRLF. Without an end trigger the text
// runs to the end of the file; a file that cannot be opened gives an empty text.
QString ReadStringFromTextFile(const QString &FName, const QString &StartTrigger,
                               const QString &EndTrigger) {
  TTextFile f;
  if (!f.Open(FName)) return QString();
  QString result;
  bool started = StartTrigger.isEmpty();
  while (!f.Eof()) {
    QString line = f.ReadLine();
    if (!started) {
      const qsizetype at = line.indexOf(StartTrigger, 0, Qt::CaseInsensitive);
      if (at < 0) continue;
      // Only the text behind the start trigger is kept, so an end trigger further on in the same
      // line is still found, while one before it is not.
      line = line.mid(at + StartTrigger.size());
      started = true;
    }
    const qsizetype end =
        EndTrigger.isEmpty() ? -1 : line.indexOf(EndTrigger, 0, Qt::CaseInsensitive);
    result += (end >= 0 ? line.left(end) : line) + QStringLiteral("\r\n");
    if (end >= 0) break;
  }
  return result;
}

// Every character up to code 32 separates words, line ends included. The separator after the word
// is consumed too; at the end of the file Word stays empty.
void ReadWordFromTextFile(TTextFile &F, QString &Word) {
  Word.clear();
  QChar c;
  do {
    if (!F.ReadChar(c)) return;
  } while (c.unicode() <= 32);
  do Word += c;
  while (F.ReadChar(c) && c.unicode() > 32);
}

// Rewinds F before and after counting, so the caller's position is lost and F stands at its start.
// With 2500 lines OnProgress is called at 1000 and 2000.
int CountLinesOfTextFile(TTextFile &F, const TLineCountEvent &OnProgress) {
  F.Reset();
  int lines = 0;
  while (!F.Eof()) {
    F.ReadLine();
    if (++lines % 1000 == 0 && OnProgress) OnProgress(lines);
  }
  F.Reset();
  return lines;
}

int CountLinesOfFile(const QString &FName, const TLineCountEvent &OnProgress) {
  TTextFile f;
  OpenOrRaise(f, QStringLiteral("CountLinesOfFile"), FName);
  return CountLinesOfTextFile(f, OnProgress);
}

// Returns the column of the match counted from 1, not the line number, and 0 when nothing is
// found. Line receives the whole first matching line and is empty otherwise.
int FindLineInTextFile(const QString &FName, const QString &SearchText, bool IgnoreCase,
                       QString &Line) {
  TTextFile f;
  // Opened before SearchText is looked at, so a file that cannot be opened raises even for an
  // empty search.
  OpenOrRaise(f, QStringLiteral("FindLineInTextFile"), FName);
  Line.clear();
  if (SearchText.isEmpty()) return 0;
  const Qt::CaseSensitivity cs = IgnoreCase ? Qt::CaseInsensitive : Qt::CaseSensitive;
  while (!f.Eof()) {
    const QString line = f.ReadLine();
    const qsizetype at = line.indexOf(SearchText, 0, cs);
    if (at >= 0) {
      Line = line;
      return int(at) + 1;
    }
  }
  return 0;
}

int DetectFileEncoding(const QString &FName) {
  QFile f(FName);
  if (!f.open(QIODevice::ReadOnly)) RaiseNotOpened(QStringLiteral("DetectFileEncoding"), FName);
  return EncodingByMarks(f.read(4));
}

int EncodingByMarks(QByteArrayView Start) {
  QByteArray head = Start.first(std::min<qsizetype>(Start.size(), 4)).toByteArray();
  head.append(4 - head.size(), '\0');
  // The length is given explicitly because some marks contain zero bytes, at which a plain C
  // string would end.
  const auto starts = [&](const char *bytes, int n) {
    return head.startsWith(QByteArray(bytes, n));
  };
  if (starts("\xEF\xBB\xBF", 3)) return feUTF8;
  // Must be tested before UTF-16 LE, whose two-byte mark is also the beginning of this one.
  if (starts("\xFF\xFE\x00\x00", 4)) return feUTF32LE;
  if (starts("\x00\x00\xFE\xFF", 4)) return feUTF32BE;
  if (starts("\xFF\xFE", 2)) return feUTF16LE;
  if (starts("\xFE\xFF", 2)) return feUTF16BE;
  if (starts("{\\r", 3)) return feRTF;
  return fePlain;
}

int ReadHeaderOfASC(const QString &FName, QString &Comment, int &NFeat, int &NObj, bool &ClInf,
                    bool &NamFeat, bool &NamObj, bool &NominalVars, TReadFailure *failure) {
  TTextFile f;
  if (!f.Open(FName)) {
    if (failure) *failure = TextReadFailure(0, 0, QStringLiteral("the file cannot be opened"));
    return ascNotOpened;
  }
  return ParseASCHeader([&] { return f.ReadLine(); }, Comment, NFeat, NObj, ClInf, NamFeat, NamObj,
                        NominalVars, failure);
}

int ReadASCHeaderFromStream(QIODevice &Stream, QString &Comment, int &NFeat, int &NObj, bool &ClInf,
                            bool &NamFeat, bool &NamObj, bool &NominalVars, TReadFailure *failure) {
  // The end-of-stream flag is not passed on; an empty line fails the count and flag checks of
  // ParseASCHeader anyway.
  const auto nextLine = [&] {
    bool eos = false;
    return ReadLineFromStream(Stream, eos, 0);
  };
  return ParseASCHeader(nextLine, Comment, NFeat, NObj, ClInf, NamFeat, NamObj, NominalVars,
                        failure);
}
