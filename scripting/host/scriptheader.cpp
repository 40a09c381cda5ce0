// The header tag parser of script files.
#include "scripting/host/scriptheader.h"

#include "foundation/codepage1252.h"
#include "foundation/scanning.h"

#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QStringDecoder>

namespace {

// The sum of the eleven tag bits 1 to 1024 that ApplyTag returns; a new tag with its own bit must
// be added here, or the parse could stop before reaching it.
constexpr int AllTagBits = 2047;

// Strips the space character only; tabs stay.
QString StripBlanks(const QString &s) {
  int a = 0, b = int(s.size());
  while (a < b && s[a] == u' ') ++a;
  while (b > a && s[b - 1] == u' ') --b;
  return s.mid(a, b - a);
}

// A signed integer at the start of s (blanks skipped); Taken is the count of characters read.
int LeadingInteger(const QString &s, int &Taken) {
  int i = 0;
  while (i < s.size() && s[i] == u' ') ++i;
  const int start = i;
  if (i < s.size() && (s[i] == u'+' || s[i] == u'-')) ++i;
  while (i < s.size() && s[i].isDigit()) ++i;
  // Blanks and the sign are counted too, so the caller can go on reading right behind the number.
  Taken = i;
  bool ok = false;
  const int n = s.mid(start, i - start).toInt(&ok);
  // No digits, or a number outside the int range, gives 0.
  return ok ? n : 0;
}

void ReadInstallBtn(const QString &value, TScriptMetaTags &t) {
  t.ScriptType = QStringLiteral("userbtn");
  int taken = 0;
  t.BtnNumber = LeadingInteger(value, taken);
  // The character after the number is skipped. "12 a.bmp Run it" gives number 12 and the rest
  // "a.bmp Run it", which is split at its first blank into "a.bmp " and " Run it", both keeping
  // that blank.
  const QString rest = value.mid(taken + 1);
  const int blank = rest.indexOf(u' ');
  // Without a second blank neither the picture nor the hint is set.
  if (blank < 0) return;
  t.BtnPicture = rest.left(blank + 1);
  t.BtnHint = rest.mid(blank);
}

void ReadProgramLine(const QString &line, TScriptMetaTags &t) {
  const int at = line.indexOf(QStringLiteral("program"), 0, Qt::CaseInsensitive);
  // The 7 is the length of "program"; "Program Demo; x" gives "Demo". The caller has already found
  // the word at the start of the line.
  QString name = StripBlanks(line.mid(at + 7, 255));
  const int semi = name.indexOf(u';');
  if (semi >= 0) name = name.left(semi);
  t.ProgName = name;
}

// Applies one tag; returns its bit (0 for "progname" and unknown tags), -1 when it is no tag.
int ApplyTag(const QString &tag, const QString &value, TScriptMetaTags &t, int &result) {
  if (tag == u"author") return t.Author = value, 1;
  if (tag == u"datetime") return t.DateTime = value, 2;
  if (tag == u"caption") return t.Caption = value, 4;
  if (tag == u"accessrights") return t.AccessRights = value, 8;
  if (tag == u"scripttype") return t.ScriptType = value, 16;
  if (tag == u"version") return t.Version = value, 32;
  if (tag == u"installbtn") return ReadInstallBtn(value, t), 64;
  if (tag == u"readonly") return t.ReadOnly = value.toLower().contains(u"true"), 128;
  if (tag == u"minvrloversion") {
    int idx = 1;
    t.MinVrloVersion = ScanNumberAt(value, true, dsBoth, idx);
    return 256;
  }
  if (tag == u"encrypt") {
    t.Encrypt = true;
    t.EncryptParam = value.section(u' ', 0, 0);
    return 512;
  }
  if (tag == u"isencrypted") {
    const QString v = value.toLower();
    // Any other value, an empty one included, counts as kind 3.
    result = v == u"system" ? 1 : v == u"user" ? 2 : 3;
    return 1024;
  }
  if (tag == u"progname") {
    // The tag only fills an empty name, whereas a program line replaces whatever name is there.
    if (t.ProgName.isEmpty()) t.ProgName = value;
    return 0;
  }
  return -1;
}

// A line longer than this is taken in pieces; header tags stand in short lines.
constexpr qint64 LineLimit = 65536;

// The lines the parser examines: up to MaxLines non-empty ones, so that a folder of long
// scripts is scanned quickly. A byte-order mark is honoured (UTF-16 files are decoded whole),
// else the text is Windows-1252.
QStringList LeadingLines(QFile &f, int MaxLines) {
  // Peeking leaves the position at the start, so readAll still gets the mark from which the
  // encoding is chosen.
  if (const QByteArray head = f.peek(2); head == "\xFF\xFE" || head == "\xFE\xFF") {
    const QByteArray bytes = f.readAll();
    QString text = QStringDecoder(
        QStringDecoder::encodingForData(bytes).value_or(QStringConverter::Utf16))(bytes);
    return text.replace(QStringLiteral("\r\n"), QStringLiteral("\n")).split(u'\n');
  }
  const bool utf8 = f.peek(3) == "\xEF\xBB\xBF";
  if (utf8) f.skip(3);
  QStringList lines;
  int nonEmpty = 0;
  while (nonEmpty < MaxLines && !f.atEnd()) {
    QByteArray line = f.readLine(LineLimit);
    // A piece cut off at LineLimit has no line end and becomes a list entry of its own.
    if (line.endsWith('\n')) {
      line.chop(1);
      if (line.endsWith('\r')) line.chop(1);
    }
    lines.append(utf8 ? QString::fromUtf8(line) : DecodeWin1252(line));
    // Empty lines are kept but not counted, matching the count in ParseScriptMetaTags.
    if (!lines.last().isEmpty()) ++nonEmpty;
  }
  return lines;
}

}  // namespace

int ParseScriptMetaTags(const QStringList &Lines, int MaxLines, int Language,
                        TScriptMetaTags &Tags) {
  Tags = TScriptMetaTags();
  int seen = 0, result = 0, nonEmpty = 0;
  // Until all bits are seen a repeated tag overwrites the earlier value; after that the remaining
  // lines are not looked at.
  for (int i = 0; i < Lines.size() && seen != AllTagBits && nonEmpty < MaxLines; ++i) {
    const QString &line = Lines[i];
    if (!line.isEmpty()) ++nonEmpty;
    const QString lower = line.toLower();
    QString low = StripBlanks(lower);
    if (low.startsWith(u"program")) ReadProgramLine(line, Tags);
    int marker = low.indexOf(QStringLiteral("##"));
    int markerLen = 2;
    // Only language 0 accepts a single "#"; in Python that starts any ordinary comment, so "##" is
    // required there.
    if (marker < 0 && Language == 0) {
      marker = low.indexOf(u'#');
      markerLen = 1;
    }
    if (marker < 0) continue;
    low = low.mid(marker + markerLen);
    const QString tag = low.section(u' ', 0, 0);
    // A blank right after the marker, as in "# author", leaves an empty tag, and the line is
    // passed over.
    if (tag.isEmpty()) continue;
    const int at = lower.indexOf(tag);
    // The tag is matched in lower case but the value is cut from the line as written: "//#Caption
    // My Plot" gives "My Plot".
    const QString value = StripBlanks(line.mid(at + tag.size()));
    const int bit = ApplyTag(tag, value, Tags, result);
    if (bit > 0) seen |= bit;
  }
  return result;
}

int ReadScriptFileMetaTags(const QString &FileName, int MaxLines, int Language,
                           TScriptMetaTags &Tags) {
  QFile f(FileName);
  if (!f.open(QIODevice::ReadOnly)) {
    // Parsing no lines resets Tags to the defaults, so nothing of an earlier file remains in it.
    ParseScriptMetaTags({}, MaxLines, Language, Tags);
    return -1;
  }
  const int result = ParseScriptMetaTags(LeadingLines(f, MaxLines), MaxLines, Language, Tags);
  if (Tags.DateTime.isEmpty())
    Tags.DateTime =
        QFileInfo(FileName).lastModified().toString(QStringLiteral("yyyy-MM-dd HH-mm-ss"));
  return result;
}
