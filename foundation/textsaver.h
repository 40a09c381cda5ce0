// An 8-bit (Windows-1252) text file written through a temporary file: the target is replaced only
// when every byte was written, so a failed save leaves the previous file as it was.
#pragma once

#include <QByteArray>
#include <QSaveFile>
#include <QString>

class TTextSaver {
 public:
  // Opens the temporary file beside FileName; IsOpen() tells whether that worked.
  explicit TTextSaver(const QString &FileName);

  bool IsOpen() const { return FOpen; }
  void Write(const QString &text);
  // text + CR LF
  void WriteLn(const QString &text);
  // False when any write failed or the file could not be put in place; the target is then
  // unchanged.
  bool Commit();

 private:
  void Flush();

  QSaveFile FFile;
  QByteArray FBuffer;
  bool FOpen = false;
  bool FFailed = false;
};
