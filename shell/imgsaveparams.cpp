/*
 * Moves the save-image settings between the registry and a TImgSaveParams, and derives the offered
 * file name from them. One table of value names and members drives both loading and storing, so
 * the two cannot disagree about a name. All settings travel as text; the parsing functions below
 * turn them into colours, flags and numbers and supply a result for empty or unreadable text.
 */
#include "shell/imgsaveparams.h"

#include "foundation/filesys.h"
#include "foundation/numtotext.h"
#include "foundation/registryhelpers.h"
#include "foundation/scanning.h"
#include "shell/commdata.h"

namespace {

QString Key() {
  return MainRegKey + u'\\' + ImgSaveParamsKey;
}

struct TField {
  const char *Name;
  QString TImgSaveParams::*Member;
};

constexpr TField Fields[] = {
    {"FileName", &TImgSaveParams::FileName},     {"FileExt", &TImgSaveParams::FileExt},
    {"Caption", &TImgSaveParams::Caption},       {"Folder", &TImgSaveParams::Folder},
    {"BgColor", &TImgSaveParams::BgColor},       {"AutoIncFname", &TImgSaveParams::AutoIncFname},
    {"AutoIncVal", &TImgSaveParams::AutoIncVal}, {"Resolution", &TImgSaveParams::Resolution},
    {"DataFile", &TImgSaveParams::DataFile},
};

}  // namespace

const QStringList &ImageFileExtensions() {
  static const QStringList exts = {".bmp", ".png", ".jpg", ".svg", ".pdf"};
  return exts;
}

TImgSaveParams LoadImgSaveParams() {
  TImgSaveParams p;
  for (const TField &f : Fields)
    p.*f.Member = GetRegValue(HKEY_CURRENT_USER, Key(), QLatin1String(f.Name));
  return p;
}

// The first failing value ends the loop, so values written before it stay in the registry although
// the result is false.
bool StoreImgSaveParams(const TImgSaveParams &Params) {
  try {
    for (const TField &f : Fields)
      SetRegValue(HKEY_CURRENT_USER, Key(), QLatin1String(f.Name), Params.*f.Member);
  } catch (const ERegistryException &) {
    return false;
  }
  return true;
}

TColor ParseStoredColor(const QString &Text, bool &Ok) {
  const QString t = Text.trimmed();
  int pos = 1;
  const int value = ScanHexAt(t, pos);
  // Positions count from 1, so the first digit stands at 2 after a "$" and at 1 without it. Ok
  // needs the scan to have moved past that place, which tells a stored 0 from text without digits.
  const int firstDigit = t.startsWith(u'$') ? 2 : 1;
  Ok = pos > firstDigit;
  return Ok ? static_cast<TColor>(value) : 0;
}

QString StoredColorText(TColor Color) {
  return Hex(int(Color), 8);
}

bool StoredAutoIncrement(const QString &Text) {
  return Text.compare(QLatin1String("false"), Qt::CaseInsensitive) != 0;
}

QString StepRunningNumber(const QString &Text, int Step) {
  const QString t = Text.trimmed();
  int pos = 1;
  // At most nine characters are accepted, so the value stays within an int. Other text counts as
  // 0: "abc" with Step 1 gives "001".
  const int value = IsValidInteger(t) && t.size() < 10 ? ScanIntAt(t, pos) : 0;
  return Decimal(value + Step, 3);
}

QString OfferedImageName(const TImgSaveParams &Stored, const QString &CurrentDataFile) {
  // A stored "iris" with data file "iris.dat" followed the data, so "wine.dat" now offers "wine";
  // a stored "figure1" is kept.
  const bool dataFileName =
      !Stored.DataFile.isEmpty() && Stored.FileName == StripFileExt(Stored.DataFile);
  return Stored.FileName.isEmpty() || dataFileName ? StripFileExt(CurrentDataFile)
                                                   : Stored.FileName;
}

QString AssembleImageFileName(const QString &Folder, const QString &Name, const QString &Number,
                              const QString &Ext) {
  // An empty folder stays empty; adding "/" would turn a relative name into one at the root.
  const QString folder = Folder.isEmpty() || Folder.endsWith(u'/') ? Folder : Folder + u'/';
  return folder + Name + Number + Ext;
}
