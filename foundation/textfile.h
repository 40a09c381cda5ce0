// An 8-bit (Windows-1252) text file opened for reading, delivered a character or a line at a time.
#pragma once

#include <QByteArray>
#include <QChar>
#include <QFile>
#include <QString>

class TTextFile {
 public:
  TTextFile() = default;
  explicit TTextFile(const QString &FileName) { Open(FileName); }

  // False when the file cannot be opened; the reason is in ErrorString().
  bool Open(const QString &FileName);
  void Close() {
    FFile.close();
    FBuffer.clear();
    FPos = 0;
  }
  bool IsOpen() const { return FFile.isOpen(); }
  QString ErrorString() const { return FFile.errorString(); }
  QString FileName() const { return FFile.fileName(); }

  // Back to the first character.
  void Reset();
  bool Eof() const { return !FFile.isOpen() || (FPos >= FBuffer.size() && FFile.atEnd()); }
  // Byte position of the next character and length, for progress reports.
  qint64 Pos() const { return FFile.pos() - (FBuffer.size() - FPos); }
  qint64 Size() const { return FFile.size(); }
  // False at the end of the file.
  bool ReadChar(QChar &c);
  // The next character without consuming it; false at the end of the file.
  bool PeekChar(QChar &c);
  // The next line without its LF or CR LF; the empty text at the end of the file.
  QString ReadLine();

 private:
  // Refills the buffer when it is used up; false at the end of the file.
  bool Available();

  QFile FFile;
  // Characters are served from a block of the file, which makes reading one at a time cheap.
  QByteArray FBuffer;
  qsizetype FPos = 0;
};
