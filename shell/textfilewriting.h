// Text files the windows write line by line (equation scripts, text exports): 8-bit
// (Windows-1252) text with CR LF, written to a temporary file that replaces the target only when
// it is closed without error, and one uniform error box when the file cannot be made.
#pragma once

#include "foundation/textwriter.h"

#include <QSaveFile>
#include <QString>

#include <functional>
#include <memory>

class TOutTextFile {
 public:
  TOutTextFile() = default;
  // Not closed: the target is left as it was.
  ~TOutTextFile() = default;

  // False when the file cannot be made; the reason is in ErrorString().
  bool Open(const QString &FileName);
  bool IsOpen() const { return FWriter != nullptr; }
  QString FileName() const { return FFile.fileName(); }
  QString ErrorString() const { return FFile.errorString(); }

  void Write(const QString &Text);
  void WriteLn(const QString &Text = {});
  // Puts the written text in place of the target; false (the target untouched) when a write or
  // the replacement failed.
  bool Close();

 private:
  QSaveFile FFile;
  std::unique_ptr<TTextWriter> FWriter;
};

// Shows an error box with an OK button; installed by the main window.
inline std::function<void(const QString &Text)> OnShowErrorBox;

// Opens F on FileName; when the file cannot be made, shows "MSG_fileaccess_error" with the name
// and the system's reason and gives false.
bool OpenTextFileForWriting(const QString &FileName, TOutTextFile &F);
