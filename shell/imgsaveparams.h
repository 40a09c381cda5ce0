// The stored settings of the save-image dialog (registry key "imgsaveparams") and the rules the
// dialog applies to them: the running number and the assembled file name.
#pragma once

#include "foundation/basetypes.h"

#include <QString>
#include <QStringList>

inline const QString ImgSaveParamsKey = QStringLiteral("imgsaveparams");

// The extensions offered, ".png" first chosen.
const QStringList &ImageFileExtensions();
inline const QString DefaultImageExtension = QStringLiteral(".png");
inline constexpr int DefaultImageResolution = 96;

// Every field as stored; an empty text means "not stored".
struct TImgSaveParams {
  QString FileName;
  QString FileExt;
  QString Caption;
  QString Folder;
  QString BgColor;
  QString AutoIncFname;
  QString AutoIncVal;
  QString Resolution;
  // The data file at the time of the store: a name that was this file's follows the next one.
  QString DataFile;
};

// Reads the values of the key below the program's key; missing values are empty.
TImgSaveParams LoadImgSaveParams();
// Writes every value; false when the settings cannot be written.
bool StoreImgSaveParams(const TImgSaveParams &Params);

// "BgColor": leading blanks and a "$" allowed, hexadecimal; Ok false (and 0) when it is none.
TColor ParseStoredColor(const QString &Text, bool &Ok);
// Eight upper-case hexadecimal digits.
QString StoredColorText(TColor Color);
// Ticked unless the stored text is "false" in any letter case.
bool StoredAutoIncrement(const QString &Text);
// The running number moved by Step, written with three digits ("007" + 1 gives "008").
QString StepRunningNumber(const QString &Text, int Step);
// The name offered: the stored one, unless none is stored or it is the name of the data file it
// was stored for; then the current data file's name without its extension.
QString OfferedImageName(const TImgSaveParams &Stored, const QString &CurrentDataFile);
// Folder + name + running number + extension; a folder without a trailing "/" gets one.
QString AssembleImageFileName(const QString &Folder, const QString &Name, const QString &Number,
                              const QString &Ext);
