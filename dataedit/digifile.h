// The digitizer file ".dig": a text file headed "<Varelo Digitizer>" with the image's name, the
// axis kinds, the calibration points and one "/DATA=" block per segment. Reading fills a new
// document that the caller takes over only when the whole file was read.
#pragma once

#include "dataedit/digicalibration.h"
#include "dataedit/digipoints.h"
#include "foundation/readfailure.h"

#include <QByteArray>
#include <QString>

#include <vector>

class QIODevice;

struct TDigiDocument {
  QString ImgFName;
  bool LogX = false, LogY = false;
  std::vector<TCalPoint> CalPoints;
  TDigiPointStore Points;
};

enum TDigiFileResult : int {
  dfOK = 0,
  dfCannotOpen = 1,   // the file cannot be opened or read
  dfNoSignature = 2,  // the first line lacks "<varelo digitizer>"
  dfBadNumber = 3,    // a number or a count cannot be read
  dfTruncated = 4     // a block announces more lines than the file holds
};

// Reads the file's text; Failure names the line of a fault. Doc is written only on dfOK.
TDigiFileResult ReadDigiFile(const QByteArray &Text, TDigiDocument &Doc, TReadFailure &Failure);
TDigiFileResult ReadDigiFile(const QString &FName, TDigiDocument &Doc, TReadFailure &Failure);

// The file's text, lines ended by CR LF, in the 8-bit code page.
QByteArray DigiFileText(const TDigiDocument &Doc);
// Writes the file through a temporary file; false (the old file kept) with ErrorText on failure.
bool WriteDigiFile(const QString &FName, const TDigiDocument &Doc, QString &ErrorText);
