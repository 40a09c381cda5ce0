// Lines of 8-bit (Windows-1252) text written to a device in large pieces; with
// SaveThroughTemporary (safesave.h) a failed save leaves the previous file as it was.
#pragma once

#include <QByteArray>
#include <QString>

#include <functional>

class QIODevice;

class TTextWriter {
 public:
  explicit TTextWriter(QIODevice &Out) : FOut(Out) {}

  void Write(const QString &text);
  // text + CR LF
  void WriteLn(const QString &text);
  // Writes what is left; false when any write failed.
  bool Finish();

 private:
  void Flush();

  QIODevice &FOut;
  QByteArray FBuffer;
  bool FFailed = false;
};

// Saves FName through a temporary file with the lines Write gives its writer; false (the previous
// file kept) when the file cannot be made or a write fails.
bool SaveTextFile(const QString &FName, const std::function<void(TTextWriter &)> &Write);
