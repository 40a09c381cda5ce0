/*
 * Passes text through a TTextWriter into a QSaveFile; the writer exists only between a successful
 * Open and Close, and without it writes are ignored and Close gives false.
 */
#include "shell/textfilewriting.h"

#include "controls/translator.h"

bool TOutTextFile::Open(const QString &FileName) {
  FWriter.reset();
  if (FFile.isOpen()) FFile.cancelWriting();
  FFile.setFileName(FileName);
  if (!FFile.open(QIODevice::WriteOnly)) return false;
  FWriter = std::make_unique<TTextWriter>(FFile);
  return true;
}

void TOutTextFile::Write(const QString &Text) {
  if (FWriter) FWriter->Write(Text);
}

void TOutTextFile::WriteLn(const QString &Text) {
  if (FWriter) FWriter->WriteLn(Text);
}

bool TOutTextFile::Close() {
  if (!FWriter) return false;
  const bool written = FWriter->Finish();
  FWriter.reset();
  // After cancelWriting, commit discards the temporary file and closes FFile, leaving the target
  // alone.
  if (!written) {
    FFile.cancelWriting();
    FFile.commit();
    return false;
  }
  return FFile.commit();
}

bool OpenTextFileForWriting(const QString &FileName, TOutTextFile &F) {
  if (F.Open(FileName)) return true;
  if (OnShowErrorBox)
    OnShowErrorBox(
        Translator->Translate(QStringLiteral("MSG_fileaccess_error"), {FileName, F.ErrorString()}));
  return false;
}
