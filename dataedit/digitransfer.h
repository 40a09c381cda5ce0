// What the curve digitizer hands on: the segments as columns of the data matrix (raw x, raw y,
// calibrated x, calibrated y per segment), the comment that names the image and the
// calibration, and the text of its report.
#pragma once

#include "dataedit/digicalibration.h"
#include "dataedit/digipoints.h"

#include <QDateTime>
#include <QString>
#include <QStringList>

#include <functional>

class TDataTable;

// The comment of the data matrix after a transfer (HTML).
QString DigiTransferComment(const QString &ImgFName, const TDigiCalibration &Calib);

// Resizes Data to 4 columns per segment and as many rows as the longest segment and writes the
// segments; cells below a shorter segment become empty. Row class numbers and cells outside
// the written ones keep their values. Nothing happens without points.
void TransferDigiSegments(const TDigiPointStore &Points, const TDigiCalibration &Calib,
                          TDataTable &Data);

// The report's lines; Tr translates a text key.
QStringList DigiReportLines(const TDigiPointStore &Points, const TDigiCalibration &Calib,
                            const QString &ImgFName, const QDateTime &Now,
                            const std::function<QString(const QString &)> &Tr);
