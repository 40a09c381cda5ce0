// Global script functions for colour arithmetic, the class colours and 500-entry palettes.
#include "foundation/colors.h"
#include "foundation/palette.h"
#include "scripting/library/arrayargs.h"
#include "scripting/library/libraryapi.h"
#include "scripting/library/scriptapi.h"
#include "scripting/library/writerule.h"
#include "shell/commdata.h"

#include <QFile>
#include <QFileInfo>

#include <vector>

namespace {

// The length of each palette a script receives from here or saves from here. The loops below also
// use it to shift between TColorArray, whose elements run from 1 to 500, and vectors, which run
// from 0 to 499.
constexpr int PaletteSize = 500;

struct TPredefPalette {
  const char *Name;
  // Handed unchanged to FillByInterpolation. InterpolateColPal also passes 0 there when the
  // script's level count is out of range.
  int Levels;
  std::vector<TColor> Anchors;  // empty: the class colours
};

// In the order of TPreDefColPals.
const std::vector<TPredefPalette> &PredefPalettes() {
  // Built on the first call and shared from then on. The position in this list is the number a
  // script passes, so a new entry in the middle would shift the meaning of those after it.
  static const std::vector<TPredefPalette> palettes = [] {
    // 11 black anchors followed by 12 of 0x00FFFF, which is red 255, green 255, blue 0. The only
    // change of colour among the 23 lies between the 11th and the 12th.
    std::vector<TColor> threshold(11, 0x000000);
    threshold.insert(threshold.end(), 12, 0x00FFFF);
    return std::vector<TPredefPalette>{
        {"Rainbow",
         0,
         {0x400020, 0x800060, 0xEF1200, 0xF56E00, 0xFFF400, 0x00FF18, 0x00F6FF, 0x00C1FF, 0x0013FF,
          0x00008D, 0x000040}},
        {"Black&White", 0, {0x000000, 0xFFFFFF}},
        {"Cyclic Rainbow",
         0,
         {0x0000FF, 0x00FFFF, 0x00FF00, 0xFFFF00, 0xFF0000, 0xFF00FF, 0x0000FF}},
        {"Geographic",
         0,
         {0xFF8A2B, 0xFF9C43, 0xFFAF61, 0xFFCA89, 0xF9D1A8, 0x4AA885, 0x5DCAC2, 0x74EDF4, 0x6DC7F4,
          0x5F9CC0, 0x5685C7}},
        {"High Contrast", 5, {0x0000FF, 0xFF0000, 0x00FF00, 0x800080, 0x00FFFF, 0x808000}},
        {"Bipolar", 20, {0xFF0000, 0xFFA0A0, 0xFFFFFF, 0xA0A0FF, 0x0000FF}},
        {"Fringes", 0, {0x000000, 0x000000, 0x000000, 0x000000, 0xE0FFFF, 0x000000, 0xE0FFFF,
                        0x000000, 0xE0FFFF, 0x0000C0, 0xE0FFFF, 0x000000, 0xE0FFFF, 0x000000,
                        0xE0FFFF, 0x000000, 0xE0FFFF, 0xE0FFFF, 0xE0FFFF, 0xE0FFFF}},
        {"Threshold", 0, threshold},
        {"ClassColors", 0, {}},
        {"Morgenstemning",
         0,
         {0x000000, 0x4E2F0E, 0x742880, 0x711BC2, 0x4C61EF, 0x2AFBFF, 0xFFFFFF}},
    };
  }();
  return palettes;
}

// A colour array of the palette's size, its initial colours kept.
struct TPalette500 {
  TColorArray Colors;
  TPalette500() { Colors.SetSize(PaletteSize); }
  std::vector<TColor> Entries() const {
    std::vector<TColor> e(PaletteSize);
    // ColorElem counts from 1, hence the shift: element 1 goes to e[0], element 500 to e[499].
    for (int i = 1; i <= PaletteSize; ++i) e[size_t(i - 1)] = Colors.ColorElem(i);
    return e;
  }
};

// Wraps the entries as a script array with lower bound 1, so that entries[0] becomes element 1,
// matching the numbering of TColorArray.
TPsValue PaletteValue(const std::vector<TColor> &entries) {
  TPsValue v = PsFromVector(entries);
  v.B->ByValue = true;
  v.B->Low = 1;
  return v;
}

TColor Color(const TPsCall &c, int i) {
  return TColor(c.Int(i));
}

// Goes through a signed 32-bit integer, so a colour with its highest bit set reaches the script as
// a negative number.
void SetColor(const TPsCall &c, TColor cl) {
  c.SetInt(int32_t(cl));
}

// Compares in 64 bits, before the callers cast to size_t; a negative or huge script integer is
// thus refused and can't wrap round to a valid index.
bool IsClass(int64_t clix) {
  return clix >= 0 && clix < int64_t(ClassColors.size());
}

void NColorToGrayColor(TPsCall &c) {
  SetColor(c, ColorToGrayColor(Color(c, 0)));
}

void NColorToGrayValue(TPsCall &c) {
  c.SetInt(ColorToGrayValue(Color(c, 0)));
}

void NColorToHexStr(TPsCall &c) {
  c.SetStr(ColorToHexStr(Color(c, 0)));
}

void NColorToRGB(TPsCall &c) {
  const TColor cl = Color(c, 0);
  // Red is the lowest byte: 0x0080FF gives r = 255, g = 128, b = 0, stored in arguments 1, 2 and
  // 3.
  for (int k = 0; k < 3; ++k) SetVarInt(c, 1 + k, (cl >> (8 * k)) & 0xFF);
}

void NGetClassColor(TPsCall &c) {
  // An index outside the class colours gives 0, which a script can't tell from a class that is
  // black.
  SetColor(c, IsClass(c.Int(0)) ? ClassColors[size_t(c.Int(0))] : 0);
}

void NHexStrToColor(TPsCall &c) {
  SetColor(c, HexStrToColor(c.Str(0)));
}

// Returns -1 for fewer than two colours, before the script's palette is touched; otherwise it
// stores all 500 entries and returns 0.
void NInterpolateColPal(TPsCall &c) {
  const std::vector<TColor> list = ArgArray<std::vector<TColor>>(c, 2);
  if (list.size() < 2) {
    c.SetInt(-1);
    return;
  }
  const int levels = int(c.Int(1));
  TPalette500 pal;
  // Only level counts from 1 to 499 are passed on; 500, 0 or a negative number all become 0.
  pal.Colors.FillByInterpolation(levels > 0 && levels < PaletteSize ? levels : 0, list);
  StoreArray(c.Arg(0), pal.Entries());
  c.SetInt(0);
}

// The colour lines of a palette file (its lines after the header that hold text), counted up to
// one more than a palette takes.
int ColourLinesIn(const QString &name) {
  // A file that can't be opened counts as 0 lines, which the caller's comparison with 500 turns
  // into -2.
  QFile file(name);
  if (!file.open(QIODevice::ReadOnly)) return 0;
  file.readLine();
  int lines = 0;
  // Counting stops at 501, enough to tell a full palette from an overlong one: a file with 700
  // colour lines gives 501 and is refused without being read to its end.
  while (lines <= PaletteSize && !file.atEnd()) {
    if (!file.readLine().trimmed().isEmpty()) ++lines;
  }
  return lines;
}

// -1 no such file; -2 unreadable or not 500 colours (ColPal unchanged). A header announcing 500
// colours over fewer lines is refused rather than filled up with black.
void NLoadColPalFile(TPsCall &c) {
  const QString name = ScriptFileName(c.Str(0));
  if (!QFileInfo(name).isFile()) {
    c.SetInt(-1);
    return;
  }
  TColorArray colors;
  // The line count is tested first, so LoadFromFile runs only on a file with exactly 500 colour
  // lines. Loading goes into a local array, and the script's palette is assigned only after all
  // three tests pass.
  if (ColourLinesIn(name) != PaletteSize || !colors.LoadFromFile(name, true) ||
      colors.Size() != PaletteSize) {
    c.SetInt(-2);
    return;
  }
  std::vector<TColor> entries(PaletteSize);
  for (int i = 1; i <= PaletteSize; ++i) entries[size_t(i - 1)] = colors.ColorElem(i);
  StoreArray(c.Arg(1), entries);
  c.SetInt(0);
}

// A number outside the list raises no error: the interpolation is skipped and the script gets the
// initial colours of a fresh TColorArray.
void NPredefColorPalette(TPsCall &c) {
  const auto &palettes = PredefPalettes();
  const int64_t ix = c.Int(0);
  TPalette500 pal;
  if (ix >= 0 && ix < int64_t(palettes.size())) {
    const TPredefPalette &p = palettes[size_t(ix)];
    // The class colours are read at each call, so a change made by SetClassColor shows the next
    // time palette 8 is requested; a palette fetched earlier keeps its entries.
    const std::vector<TColor> anchors =
        p.Anchors.empty() ? std::vector<TColor>(ClassColors.begin(), ClassColors.end()) : p.Anchors;
    pal.Colors.FillByInterpolation(p.Levels, anchors);
  }
  *c.Result = PaletteValue(pal.Entries());
}

// Gives an empty string for a number outside the list.
void NPredefColorPaletteName(TPsCall &c) {
  const auto &palettes = PredefPalettes();
  const int64_t ix = c.Int(0);
  c.SetStr(ix >= 0 && ix < int64_t(palettes.size()) ? QString::fromLatin1(palettes[size_t(ix)].Name)
                                                    : QString());
}

void NResetClassColors(TPsCall &) {
  ResetClassColors();
}

void NReverseRGBColor(TPsCall &c) {
  SetColor(c, ReverseRGBColor(Color(c, 0)));
}

void NRGB(TPsCall &c) {
  // Each part is cut to its low byte, so that 256 in red becomes 0 and doesn't spill into green.
  // RGB (255, 128, 0) gives 255 + 32768 = 33023, or 0x0080FF, the value ColorToRGB takes apart
  // again.
  SetColor(c, TColor((c.Int(0) & 0xFF) + 256 * (c.Int(1) & 0xFF) + 65536 * (c.Int(2) & 0xFF)));
}

// Through the write rule; the previous file stays when writing fails (-1).
void NSaveColPalFile(TPsCall &c) {
  TScriptWriteFile file(c.Str(0));
  TPalette500 pal;
  const auto &items = Items(c.Arg(1));
  // Items beyond the 500th are ignored, and with a shorter array the remaining elements keep their
  // initial colours, so 500 entries are stored in either case.
  for (size_t i = 0; i < items.size() && i < PaletteSize; ++i)
    pal.Colors.SetColorElem(int(i) + 1, TColor(items[i].I));
  c.SetInt(pal.Colors.StoreOnFile(1, PaletteSize, file.Path()) ? 0 : -1);
  file.Commit();
}

// Changes the table shared with GetClassColor and palette 8. An index without a class returns -1
// and changes nothing; a new class can't be added this way.
void NSetClassColor(TPsCall &c) {
  if (!IsClass(c.Int(0))) {
    c.SetInt(-1);
    return;
  }
  ClassColors[size_t(c.Int(0))] = Color(c, 1);
  c.SetInt(0);
}

}  // namespace

// Registers each Pascal heading with its handler. The handlers fetch arguments by position,
// counted from 0, so reordering parameters in a heading means changing the indices in its handler
// too.
void AddColorFunctionsApi() {
  TScriptApiProvider p;
  p.Name = QStringLiteral("library colours");
  p.LibraryHeads = {
      {"function ColorToGrayColor (Cl: TColor): TColor;", NColorToGrayColor, ""},
      {"function ColorToGrayValue (Cl: TColor): integer;", NColorToGrayValue, ""},
      {"function ColorToHexStr (Cl: TColor): string;", NColorToHexStr, ""},
      {"procedure ColorToRGB (Cl: TColor; var r,g,b: byte);", NColorToRGB, ""},
      {"function GetClassColor (clix: integer): TColor;", NGetClassColor,
       "GetClassColor ({clix}): ${R:h8}"},
      {"function HexStrToColor (HexStr: string): TColor;", NHexStrToColor, ""},
      {"function InterpolateColPal (var ColPal: TColorPalette; NLevels: integer; ColorList: array "
       "of TColor): integer;",
       NInterpolateColPal, "InterpolateColPal (ColPal,{NLevels},ColorList): {R}"},
      {"function LoadColPalFile (FName: string; var ColPal: TColorPalette): integer;",
       NLoadColPalFile, "LoadColPalFile(\"{FName}\",ColPal): {R}"},
      {"function PredefColorPalette (ColPal: TPreDefColPals): TColorPalette;", NPredefColorPalette,
       ""},
      {"function PredefColorPaletteName (ColPal: TPreDefColPals): string;", NPredefColorPaletteName,
       ""},
      {"procedure ResetClassColors;", NResetClassColors, "ResetClassColors"},
      {"function ReverseRGBColor (cl: TColor): TColor;", NReverseRGBColor, ""},
      {"function RGB (r,g,b: byte): TColor;", NRGB, ""},
      {"function SaveColPalFile (FName: string; ColPal: TColorPalette): integer;", NSaveColPalFile,
       "SaveColPal(\"{FName}\",ColPal): {R}"},
      {"function SetClassColor (clix: integer; color: TColor): integer;", NSetClassColor,
       "SetClassColor ({clix},{color:h8}): {R}"},
  };
  AddScriptApiProvider(std::move(p));
}
