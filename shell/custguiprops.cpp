// TCustGUIProps: defaults, and the registry and file forms through one table of fields.
#include "shell/custguiprops.h"

#include "foundation/codepage1252.h"
#include "foundation/colors.h"
#include "foundation/formatting.h"
#include "foundation/registryhelpers.h"
#include "foundation/textfile.h"
#include "shell/commdata.h"
#include "shell/webaddresses.h"

#include <QFile>
#include <QSaveFile>

#include <variant>

namespace {

const QString CustomizationKey = MainRegKey + QStringLiteral("\\customization");

// How LoadFromRegistry treats an absent or empty value: keep the field, or clear it.
enum TAbsent { keepWhenEmpty, clearWhenEmpty };
// A wrapper per kind of field lets std::visit choose the conversion by type, even where two kinds
// share an underlying integer type. Each names its pointer m, so the access reads the same in
// every branch.
struct TColorMember {
  TColor TCustGUIProps::*m;
};
struct TIntMember {
  int TCustGUIProps::*m;
};
struct TBoolMember {
  bool TCustGUIProps::*m;
};
// Texts carry their own rule for empty registry values, because some fall back to the present
// value and others may really be blank.
struct TTextMember {
  QString TCustGUIProps::*m;
  TAbsent absent;
};
using TMember = std::variant<TColorMember, TIntMember, TBoolMember, TTextMember>;

struct TField {
  const char *RegName;
  const char *FileKey;
  TMember Member;
};

// Loading from either form works through this table, while saving follows the two order lists
// below. A new field must go into all three, or it is read but not written.
const TField Fields[] = {
    {"ColorShortCutBar1", "colorshortcut1", TColorMember{&TCustGUIProps::ColorShortCutBar1}},
    {"ColorShortCutBar2", "colorshortcut2", TColorMember{&TCustGUIProps::ColorShortCutBar2}},
    {"ColGradient", "gradienttype", TIntMember{&TCustGUIProps::ColGradient}},
    {"ColorBackground", "colorbg", TColorMember{&TCustGUIProps::ColorBackground}},
    {"ColorBGGrid", "colorgrid", TColorMember{&TCustGUIProps::ColorBGGrid}},
    {"ColorAboutTop", "colabouttop", TColorMember{&TCustGUIProps::ColorAboutTop}},
    {"ColorAboutBottom", "colaboutbottom", TColorMember{&TCustGUIProps::ColorAboutBottom}},
    {"BGImageFName", "bgimage", TTextMember{&TCustGUIProps::BGImageFName, clearWhenEmpty}},
    {"UseBGImage", "usebgimage", TBoolMember{&TCustGUIProps::UseBGImage}},
    {"BGImgAligned", "bgimgaligned", TBoolMember{&TCustGUIProps::BGImgAligned}},
    {"SuppressUpdtMsg", "suppressupdtmsg", TBoolMember{&TCustGUIProps::SuppressUpdtMsg}},
    {"CaptStr", "ribboncaption", TTextMember{&TCustGUIProps::CustCaption, keepWhenEmpty}},
    {"ShowDisabledButtons", "showdisabledbuttons",
     TBoolMember{&TCustGUIProps::ShowDisabledButtons}},
    {"IconFName", "iconfname", TTextMember{&TCustGUIProps::IconFName, keepWhenEmpty}},
    {"FinalMsgAbout", "finalmsgabout", TTextMember{&TCustGUIProps::FinalMsgAbout, clearWhenEmpty}},
    {"AboutLink1Text", "aboutlink1text",
     TTextMember{&TCustGUIProps::AboutLink1Text, clearWhenEmpty}},
    {"AboutLink1URL", "aboutlink1url", TTextMember{&TCustGUIProps::ABoutLink1URL, clearWhenEmpty}},
    {"AboutLink2Text", "aboutlink2text",
     TTextMember{&TCustGUIProps::AboutLink2Text, clearWhenEmpty}},
    {"AboutLink2URL", "aboutlink2url", TTextMember{&TCustGUIProps::ABoutLink2URL, clearWhenEmpty}},
};

// The order in which values are written. Each name must match a RegName exactly, including case,
// or saving raises an error.
const char *const RegistryOrder[] = {
    "CaptStr",           "IconFName",           "ColorAboutTop",   "ColorAboutBottom",
    "ColorShortCutBar1", "ColorShortCutBar2",   "ColGradient",     "ColorBackground",
    "ColorBGGrid",       "UseBGImage",          "SuppressUpdtMsg", "BGImgAligned",
    "BGImageFName",      "ShowDisabledButtons", "FinalMsgAbout",   "AboutLink1Text",
    "AboutLink1URL",     "AboutLink2Text",      "AboutLink2URL"};

// The line order of the text file. Each key must equal a FileKey here, because SaveToFile uses the
// lookup's result without testing it.
const char *const FileOrder[] = {
    "iconfname",           "colorshortcut1", "colorshortcut2",  "gradienttype", "colorbg",
    "colorgrid",           "usebgimage",     "suppressupdtmsg", "bgimgaligned", "bgimage",
    "showdisabledbuttons", "ribboncaption",  "finalmsgabout",   "colabouttop",  "colaboutbottom",
    "aboutlink1text",      "aboutlink1url",  "aboutlink2text",  "aboutlink2url"};

const TField &FieldByRegName(const char *name) {
  for (const TField &f : Fields)
    if (qstrcmp(f.RegName, name) == 0) return f;
  throw EVrloError(QStringLiteral("unknown customization value"));
}

// Null tells LoadFromFile to skip the line. The comparison is case-sensitive, so the caller lowers
// the key first.
const TField *FieldByFileKey(const QString &key) {
  for (const TField &f : Fields)
    if (key == QLatin1String(f.FileKey)) return &f;
  return nullptr;
}

QString FieldText(const TCustGUIProps &p, const TField &f) {
  return std::visit(
      [&p](const auto &member) -> QString {
        using M = std::decay_t<decltype(member)>;
        if constexpr (std::is_same_v<M, TColorMember>) return ColorToHexStr(p.*member.m);
        if constexpr (std::is_same_v<M, TIntMember>) return QString::number(p.*member.m);
        if constexpr (std::is_same_v<M, TBoolMember>) return BoolToText(p.*member.m, 0);
        if constexpr (std::is_same_v<M, TTextMember>) return p.*member.m;
      },
      f.Member);
}

// The registry's rules when FromRegistry is set, else the file's (every value taken as it is).
void SetFieldText(TCustGUIProps &p, const TField &f, const QString &text, bool FromRegistry) {
  // Only the registry can keep a field on empty text; an empty value in a file is applied, so an
  // integer becomes 0.
  const bool keep = FromRegistry && text.isEmpty();
  std::visit(
      [&](const auto &member) {
        using M = std::decay_t<decltype(member)>;
        if constexpr (std::is_same_v<M, TColorMember>) {
          if (!keep) p.*member.m = HexStrToColor(text);
        } else if constexpr (std::is_same_v<M, TIntMember>) {
          // Text that is no integer gives 0 rather than the previous value.
          if (!keep) p.*member.m = text.trimmed().toInt();
        } else if constexpr (std::is_same_v<M, TBoolMember>) {
          // Keep is not consulted here: an absent registry value reads as false, even for
          // ShowDisabledButtons, whose default is true.
          p.*member.m = text.compare(QLatin1String("true"), Qt::CaseInsensitive) == 0;
        } else {
          if (!keep || member.absent == clearWhenEmpty) p.*member.m = text;
        }
      },
      f.Member);
}

}  // namespace

TCustGUIProps::TCustGUIProps(QObject *owner) : QObject(owner) {
  SetDefaultSettings();
}

void TCustGUIProps::SetDefaultSettings() {
  // Colours are stored as 0x00BBGGRR, so 0x844221 below is red 21, green 42 and blue 84, a dark
  // blue.
  ColorShortCutBar1 = 0xF0F0F0;  // the button face colour of the default desktop theme
  ColorShortCutBar2 = 0xFFFFFF;
  ColGradient = 0;
  ColorBackground = 0xF0FBFF;
  ColorBGGrid = 0xE8E8E0;
  ColorAboutTop = 0xE6E6E6;
  ColorAboutBottom = 0x844221;
  BGImageFName.clear();
  UseBGImage = false;
  BGImgAligned = false;
  SuppressUpdtMsg = false;
  CustCaption = QStringLiteral("Korvel Varelo");
  ShowDisabledButtons = true;
  IconFName = QStringLiteral("varelo.ico");
  FinalMsgAbout = MakerName + QStringLiteral("\\n") + MakerWebSite;
  AboutLink1Text = QStringLiteral("Go to the Varelo Discussion Group");
  ABoutLink1URL = ForumURL;
  AboutLink2Text = QStringLiteral("Visit the Varelo Website");
  ABoutLink2URL = HomePageURL;
}

// Does not reset anything first, so a field that is kept holds whatever it had before the call,
// which is the default only on a fresh object.
void TCustGUIProps::LoadFromRegistry() {
  for (const TField &f : Fields)
    SetFieldText(*this, f, GetRegValue(HKEY_CURRENT_USER, CustomizationKey, f.RegName), true);
}

// An exception from a write leaves the values written before it in the registry.
void TCustGUIProps::SaveToRegistry() const {
  for (const char *name : RegistryOrder)
    SetRegValue(HKEY_CURRENT_USER, CustomizationKey, name, FieldText(*this, FieldByRegName(name)));
}

bool TCustGUIProps::SaveToFile(const QString &FileName) const {
  // Output goes to a temporary file that replaces the target only on commit, which also reports an
  // earlier failed write. That is why the write results in the loop are not tested.
  QSaveFile file(FileName);
  if (!file.open(QIODevice::WriteOnly)) return false;
  for (const char *key : FileOrder) {
    const QString line = QLatin1String(key) + u'=' + FieldText(*this, *FieldByFileKey(key));
    file.write(EncodeWin1252(line) + "\r\n");
  }
  return file.commit();
}

// Fields whose key does not occur in the file keep their present value; when a key occurs twice,
// the later line wins.
bool TCustGUIProps::LoadFromFile(const QString &FileName) {
  TTextFile file;
  if (!file.Open(FileName)) return false;
  while (!file.Eof()) {
    const QString line = file.ReadLine();
    // Splitting at the first equals sign keeps later ones in the value: "aboutlink1url=p?a=b"
    // yields "p?a=b".
    const qsizetype eq = line.indexOf(u'=');
    if (eq < 0) continue;
    if (const TField *f = FieldByFileKey(line.left(eq).toLower()))
      SetFieldText(*this, *f, line.mid(eq + 1), false);
  }
  return true;
}
