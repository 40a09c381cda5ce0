// The translator's table: loading language files, look-up, placeholders and the auto-create file.
#include "controls/translator.h"

#include "foundation/codepage1252.h"
#include "foundation/stringutils.h"

#include <QIODevice>
#include <QSaveFile>
#include <QtDebug>

#include <cerrno>

namespace {

const QString RecordTerminator = QStringLiteral("|$$");

QString CollapseBlanks(const QString &s) {
  QString out;
  out.reserve(s.size());
  for (QChar c : s)
    if (c != u' ' || out.isEmpty() || out.back() != u' ') out.append(c);
  return out;
}

QString NormalizeKey(const QString &raw) {
  QString key = AsciiLowerCase(raw);
  if (key.isEmpty()) return key;
  key.replace(u'\r', u' ').replace(u'\n', u' ').replace(u'\t', u' ');
  key = CollapseBlanks(key);
  if (key.startsWith(u' ')) key.remove(0, 1);
  return key;
}

// Line breaks in the file are layout only; "\n" is the written form of a real line break.
QString NormalizeTranslation(const QString &raw, const QString &appName) {
  QString text = raw;
  if (text.isEmpty()) return text;
  text.replace(u'\r', u' ').replace(u'\n', u' ');
  text.replace(QStringLiteral("\\n"), QStringLiteral("\r\n"));
  return ReplaceAllSubstr(text, QStringLiteral("<%APPNAME%>"), appName, true);
}

// The search resumes behind each inserted text, so a parameter is never searched again for its
// own number, but one holding a later placeholder is filled when that number comes.
QString FillPlaceholders(QString text, const QStringList &params) {
  for (int j = 1; j <= params.size(); ++j)
    text = ReplaceAllSubstr(text, QStringLiteral("<%") + QString::number(j) + QStringLiteral("%>"),
                            params[j - 1], true);
  return text;
}

QString MakeRecord(const QString &key, const QString &translation) {
  return u'[' + key + QStringLiteral("]=") + translation + RecordTerminator;
}

ROdezovedi2000 ProgramTranslator(QStringLiteral("Varelo"));

}  // namespace

ROdezovedi2000 *const Translator = &ProgramTranslator;

bool BFStartsWith(const QString &text, const QString &prefix) {
  return text.startsWith(prefix, Qt::CaseSensitive);
}

ROdezovedi2000::ROdezovedi2000(const QString &AppName)
    : FTranslationPrefix(QStringLiteral("BF_")), FCurrentAppname(AppName) {}

ROdezovedi2000::~ROdezovedi2000() {
  if (FAutoCreateItlFile && !SaveAutoCreateFile(AutoCreateFileName()))
    qWarning("cannot write the auto-create language file %s", qPrintable(AutoCreateFileName()));
}

bool ROdezovedi2000::LoadFromStream(QIODevice &InStream) {
  FFrom.clear();
  FTo.clear();
  FIndex.clear();
  if (!InStream.isReadable() || (!InStream.isSequential() && !InStream.seek(0))) return false;
  const QString text = DecodeWin1252(InStream.readAll());
  qsizetype from = 0;
  for (qsizetype end; (end = text.indexOf(RecordTerminator, from)) >= 0;) {
    end += RecordTerminator.size();
    AddRecord(text.mid(from, end - from));
    from = end;
  }
  return true;
}

// Key: behind the first "[" (or from the start) up to the first "]="; translation: behind "]="
// (or from the second character when it is missing) up to the terminator.
void ROdezovedi2000::AddRecord(const QString &record) {
  const qsizetype a = record.indexOf(u'[');
  const qsizetype c = record.indexOf(QStringLiteral("]="));
  const qsizetype d = record.indexOf(RecordTerminator);
  const QString key = NormalizeKey(record.mid(a + 1, std::max<qsizetype>(0, c - a - 1)));
  const QString translation = record.mid(c + 2, std::max<qsizetype>(0, d - c - 2));
  if (!FIndex.contains(key)) FIndex.insert(key, FFrom.size());  // the first record wins
  FFrom.append(key);
  FTo.append(NormalizeTranslation(translation, FCurrentAppname));
}

QString ROdezovedi2000::Translate(const QString &s, const QStringList &Params) {
  // A caption handed over with its prefix ("BF_Abort") means the key behind it; the prefix is
  // never shown.
  if (!FTranslationPrefix.isEmpty() && BFStartsWith(s, FTranslationPrefix) && !Contains(s))
    return Translate(s.mid(FTranslationPrefix.size()), Params);
  const auto found = FIndex.constFind(AsciiLowerCase(s));
  if (found == FIndex.constEnd()) {
    if (FAutoCreateItlFile) RecordMissing(s);
    return FillPlaceholders(s, Params);
  }
  QString result = FillPlaceholders(FTo[*found], Params);
  if (OnTranslate) OnTranslate(this, s, result);
  return result;
}

bool ROdezovedi2000::Contains(const QString &s) const {
  return FIndex.contains(AsciiLowerCase(s));
}

void ROdezovedi2000::RecordMissing(const QString &s) {
  const QString record = MakeRecord(s, s);
  if (FAutoCreateSeen.contains(record.toLower())) return;
  FAutoCreateSeen.insert(record.toLower());
  AutoCreateFileList.append(record);
}

bool ROdezovedi2000::SaveAutoCreateFile(const QString &FileName) const {
  QStringList lines = AutoCreateFileList;
  for (qsizetype i = 0; i < FFrom.size(); ++i) lines.append(MakeRecord(FFrom[i], FTo[i]));
  QByteArray bytes;
  for (const QString &line : lines) bytes += EncodeWin1252(line) + "\r\n";
  QSaveFile file(FileName);
  return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size() && file.commit();
}

QString ROdezovedi2000::AutoCreateFileName() {
  return QString::fromLocal8Bit(program_invocation_short_name) + QStringLiteral(".itl");
}
