// The update list: error texts, target folders, rows, marks and versions.
#include "shell/updatelist.h"

#include "controls/reportlistdata.h"
#include "foundation/errors.h"
#include "foundation/scanning.h"
#include "foundation/streams.h"
#include "shell/progdirs.h"
#include "shell/webaddresses.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QUrl>

#include <algorithm>

QString ErrorBitsToText(int Bits) {
  static const char *const keys[] = {
      "MSG_EF_SRVNOTREADY",  "MSG_EF_NOSUCHHOST",   "MSG_EF_HTTPFAULT", "MSG_EF_INVALIDSRVURL",
      "MSG_EF_FILENOTFOUND", "MSG_EF_BADSIGNATURE", "MSG_EF_TIMEOUT"};
  QString text;
  for (int bit = 0; bit < int(std::size(keys)); ++bit)
    if (Bits & (1 << bit)) text += QStringLiteral("; ") + QLatin1String(keys[bit]);
  return text.mid(2);
}

TUpdateRoots ProgramUpdateRoots() {
  const QFileInfo exe(QCoreApplication::applicationFilePath());
  return {HomeDir, WorkDir, ScriptDir, exe.absolutePath() + u'/', exe.fileName()};
}

namespace {

// The path with links followed as far as it exists; the parts that do not exist yet are appended
// as they are. Empty when a link on the way leads nowhere.
QString ResolvedPath(const QString &Path) {
  QString probe = QDir::cleanPath(QDir(Path).absolutePath());
  QStringList missing;
  while (!QFileInfo::exists(probe)) {
    if (QFileInfo(probe).isSymLink()) return {};
    const QFileInfo info(probe);
    if (info.fileName().isEmpty()) return {};
    missing.prepend(info.fileName());
    probe = info.absolutePath();
  }
  QString resolved = QFileInfo(probe).canonicalFilePath();
  for (const QString &part : missing) resolved += u'/' + part;
  return resolved;
}

bool InsideFolder(const QString &File, const QString &Folder) {
  const QString file = ResolvedPath(File), root = ResolvedPath(Folder);
  if (file.isEmpty() || root.isEmpty()) return false;
  return file.startsWith(root.endsWith(u'/') ? root : root + u'/');
}

bool SoundEntryText(const QString &Entry) {
  if (Entry.isEmpty() || Entry.contains(u':')) return false;
  return std::none_of(Entry.begin(), Entry.end(),
                      [](QChar c) { return c.unicode() < 0x20 || c.unicode() == 0x7F; });
}

bool IsHexDigest(const QString &Text) {
  return Text.size() == 64 && std::all_of(Text.begin(), Text.end(), [](QChar c) {
           return c.isDigit() || (c.toLower() >= u'a' && c.toLower() <= u'f');
         });
}

// A size column: digits only, within 32 bits.
bool ReadSize(const QString &Text, qint64 &Size) {
  const QString digits = Text.trimmed();
  if (digits.isEmpty() || !IsValidInteger(digits) || digits.startsWith(u'-')) return false;
  try {
    int pos = 0;
    Size = ScanIntAt(digits, pos);
  } catch (const EQKTError &) {
    return false;
  }
  return Size >= 0;
}

}  // namespace

bool ResolveUpdateTarget(const QString &Entry, const TUpdateRoots &Roots, QString &TargetFile,
                         bool &MainProgram) {
  MainProgram = false;
  TargetFile.clear();
  if (!SoundEntryText(Entry)) return false;
  QString path = Entry;
  path.replace(u'\\', u'/');
  if (path.startsWith(u'/')) return false;
  const QStringList parts = path.split(u'/');
  for (const QString &part : parts)
    if (part.isEmpty() || part == QLatin1String("..") || part == QLatin1String(".")) return false;
  QString root = Roots.HomeDir, relative = path;
  const QString folder = parts.size() == 2 ? parts[0].toLower() : QString();
  if (parts.size() == 1 && parts[0] == Roots.ExeName) {
    MainProgram = true;
    root = Roots.ExeDir;
  } else if (folder == QLatin1String("data")) {
    root = Roots.WorkDir;
    relative = parts[1];
  } else if (folder == QLatin1String("scripts")) {
    root = Roots.ScriptDir;
    relative = parts[1];
  }
  if (root.isEmpty() || !InsideFolder(root + relative, root)) return false;
  TargetFile = root + relative;
  return true;
}

QString Sha256OfFile(const QString &FName) {
  QFile file(FName);
  if (!file.open(QIODevice::ReadOnly)) return {};
  QCryptographicHash hash(QCryptographicHash::Sha256);
  if (!hash.addData(&file)) return {};
  return QString::fromLatin1(hash.result().toHex());
}

int ParseUpdateList(const QByteArray &Bytes, const TUpdateRoots &Roots, TUpdateList &List) {
  List = {};
  QBuffer buffer;
  buffer.setData(Bytes);
  buffer.open(QIODevice::ReadOnly);
  bool endOfStream = false;
  List.Version = ReadLineFromStream(buffer, endOfStream, 0);
  if (!IsValidNumber(List.Version.left(5), false, dsDot)) return uebInvalidList;
  TRLData rows;
  if (!rows.ReadFromXMLStream(buffer, QString())) return uebHttpFault;
  if (rows.NrOfRows() > 0 && rows.NrOfColumns() < 4) return uebInvalidList;
  std::vector<TUpdateEntry> entries;
  for (int r = 1; r <= rows.NrOfRows(); ++r) {
    TUpdateEntry e;
    e.Entry = rows.Elem(1, r);
    e.SizeText = rows.Elem(2, r);
    e.CRC = rows.Elem(3, r);
    e.Sha256 = rows.Elem(4, r).toLower();
    if (!ReadSize(e.SizeText, e.Size) || !IsHexDigest(e.Sha256) ||
        !ResolveUpdateTarget(e.Entry, Roots, e.TargetFile, e.MainProgram))
      return uebInvalidList;
    e.Checked = Sha256OfFile(e.TargetFile) != e.Sha256;
    entries.push_back(std::move(e));
  }
  std::stable_sort(entries.begin(), entries.end(),
                   [](const TUpdateEntry &a, const TUpdateEntry &b) {
                     return QString::compare(a.Entry, b.Entry, Qt::CaseInsensitive) > 0;
                   });
  List.Entries = std::move(entries);
  return 0;
}

double VersionValue(const QString &Version) {
  int idx = 1;
  return ScanNumberAt(Version.trimmed(), false, dsDot, idx);
}

bool VersionIsNewer(const QString &Version, const QString &Than) {
  return VersionValue(Version) > VersionValue(Than);
}

QString UpdateBaseAddress(const QString &Setting) {
  QString base = Setting.trimmed().isEmpty() ? UpdateFolderURL : Setting.trimmed();
  if (!base.endsWith(u'/') && !base.endsWith(u'\\')) base += u'/';
  return base.replace(u'\\', u'/');
}

bool IsSecureAddress(const QString &Address) {
  const QUrl url(Address, QUrl::StrictMode);
  return url.isValid() && url.scheme() == QLatin1String("https") && !url.host().isEmpty();
}

bool IsPlaceholderAddress(const QString &Address) {
  const QString host = QUrl(Address).host().toLower();
  return host == QLatin1String("example") || host.endsWith(QLatin1String(".example"));
}

bool UpdateCheckAtStartPossible(const QString &Setting) {
  return !Setting.trimmed().isEmpty() || !IsPlaceholderAddress(UpdateFolderURL);
}
