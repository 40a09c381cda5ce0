// Reading and writing script files in their encodings.
#include "scripting/editor/scriptfiles.h"

#include "foundation/codepage1252.h"
#include "foundation/safesave.h"

#include <QFile>
#include <QStringDecoder>
#include <QStringEncoder>

namespace {

// Reads and writes script files, carrying the encoding found on reading over to the next write.
// ReadScriptFile chooses it from the first bytes, and WriteScriptFile lets EncodingForSave replace
// it when it cannot hold the text. Windows-1252 has its own coding functions and must be handled
// before ConverterOf, which would turn it into UTF-8.
QStringConverter::Encoding ConverterOf(TScriptEncoding e) {
  switch (e) {
    case seUtf16LE:
      return QStringConverter::Utf16LE;
    case seUtf16BE:
      return QStringConverter::Utf16BE;
    default:
      return QStringConverter::Utf8;
  }
}

bool FitsWin1252(const QString &Text) {
  // A "?" from the conversion marks a character the code page lacks, unless the character is
  // itself a question mark.
  for (QChar c : Text)
    if (c != u'?' && CharToWin1252(c) == '?') return false;
  return true;
}

}  // namespace

bool ReadScriptFile(const QString &FileName, QString &Text, TScriptEncoding &Encoding,
                    QString &ErrorText) {
  QFile f(FileName);
  if (!f.open(QIODevice::ReadOnly)) {
    ErrorText = f.errorString();
    return false;
  }
  const QByteArray bytes = f.readAll();
  // readAll reports no failure of its own, so the error state is checked before Text and Encoding
  // are touched.
  if (f.error() != QFileDevice::NoError) {
    ErrorText = f.errorString();
    return false;
  }
  ErrorText.clear();
  if (bytes.startsWith("\xEF\xBB\xBF")) {
    Encoding = seUtf8Bom;
  } else if (bytes.startsWith("\xFF\xFE")) {
    Encoding = seUtf16LE;
  } else if (bytes.startsWith("\xFE\xFF")) {
    Encoding = seUtf16BE;
  } else {
    Encoding = seWin1252;
    Text = DecodeWin1252(bytes);
    return true;
  }
  // The decoder drops the mark itself.
  QStringDecoder decode(ConverterOf(Encoding), QStringConverter::Flag::Default);
  Text = decode(bytes);
  return true;
}

TScriptEncoding EncodingForSave(const QString &Text, TScriptEncoding Encoding) {
  return Encoding == seWin1252 && !FitsWin1252(Text) ? seUtf8Bom : Encoding;
}

bool WriteScriptFile(const QString &FileName, const QString &Text, TScriptEncoding &Encoding,
                     QString &ErrorText) {
  const TScriptEncoding e = EncodingForSave(Text, Encoding);
  QByteArray bytes;
  if (e == seWin1252) {
    bytes = EncodeWin1252(Text);
  } else {
    // Without the mark, ReadScriptFile would take the file for Windows-1252 next time.
    QStringEncoder encode(ConverterOf(e), QStringConverter::Flag::WriteBom);
    bytes = encode(Text);
  }
  const bool ok = SaveThroughTemporary(
      FileName, [&](QIODevice &d) { return d.write(bytes) == bytes.size(); }, ErrorText);
  // Changed only after a successful save, so a failed one leaves the caller's encoding as it was.
  if (ok) Encoding = e;
  return ok;
}
