// An 8-bit (Windows-1252) text file opened for reading, delivered a character or a line at a time.
#pragma once

#include <QChar>
#include <QFile>
#include <QString>

class TTextFile {
 public:
  TTextFile() = default;
  explicit TTextFile(const QString &FileName) { Open(FileName); }

  // False when the file cannot be opened; the reason is in ErrorString().
  bool Open(const QString &FileName);
  void Close() { FFile.close(); }
  bool IsOpen() const { return FFile.isOpen(); }
  QString ErrorString() const { return FFile.errorString(); }
  QString FileName() const { return FFile.fileName(); }

  // Back to the first character.
  void Reset() { FFile.seek(0); }
  bool Eof() const { return !FFile.isOpen() || FFile.atEnd(); }
  // Byte position and length, for progress reports.
  qint64 Pos() const { return FFile.pos(); }
  qint64 Size() const { return FFile.size(); }
  // False at the end of the file.
  bool ReadChar(QChar &c);
  // The next line without its LF or CR LF; the empty text at the end of the file.
  QString ReadLine();

 private:
  QFile FFile;
};
