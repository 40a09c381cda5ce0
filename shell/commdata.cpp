// Class colour and symbol defaults, constant tables and the release of the program state.
#include "shell/commdata.h"

#include "foundation/colors.h"
#include "foundation/formatting.h"
#include "matrix/intvector.h"
#include "shell/currentdataset.h"
#include "shell/custguiprops.h"

#include <cmath>

// Supplies the default class colours and symbols, the ASC error texts, and the functions that set
// and release the global state declared in commdata.h. The reset functions write straight into
// those globals, taking table entries first and computed values for the classes beyond.
const std::array<TColor, 16> DefaultClassColors = {
    0x000000, 0xF00600, 0x0000FF, 0x0DCA00, 0x3197FF, 0x808080, 0x265E8E, 0xFF00FF,
    0x864500, 0x1C9D57, 0xFFCA83, 0x0E42FF, 0x20007D, 0x20D3FF, 0xC5CC18, 0xFE0180};

const std::array<uint8_t, 58> DefaultClassSymbols = {
    3,  5,  8,  11, 15, 16, 18, 19, 26,  33,  39,  34,  12,  50,  49,  51,  48,  17, 36, 46,
    20, 24, 22, 25, 21, 28, 27, 30, 23,  29,  41,  32,  0,   13,  7,   35,  43,  40, 45, 42,
    2,  47, 4,  9,  10, 6,  14, 44, 200, 201, 202, 203, 204, 205, 206, 207, 208, 209};

QString ProgramVersionText() {
  return strff(ProgramVersion, 1, 3);
}

QString ASCErrorText(int code) {
  static const char *const texts[] = {"Error in specification of number of features",
                                      "Error in specification of number of objects",
                                      "Error in ClInf/NamFeat/NamObj flags",
                                      "File probably stored in UNIX format",
                                      "Invalid class info",
                                      "Invalid numeric data",
                                      "Clipboard contains invalid data",
                                      "File not found"};
  // The sign is ignored: 3 and -3 both give texts[2], while 0 and codes above 8 give an empty
  // string.
  const int ix = std::abs(code);
  return ix >= 1 && ix <= 8 ? QString::fromLatin1(texts[ix - 1]) : QString();
}

void ResetClassColors() {
  for (int i = 0; i < 16; ++i) ClassColors[i] = DefaultClassColors[i];
  for (int i = 16; i < 128; ++i) {
    const int k = i - 16;
    const double hue = (k % 16) * 22.5;
    // These values serve the last 16 classes, 112..127. Below them saturation alternates per row
    // of 16 hues and brightness drops every 32: class 70 has k = 54, so hue 135, saturation 0.5
    // and value 1 - 32/112, about 0.71.
    double sat = 0.25, val = 1;
    if (i < 112) {
      sat = 1 - ((k / 16) % 2) / 2.0;
      val = 1 - (k / 32) * 32 / 112.0;
    }
    int r, g, b;
    HSIToRGB(hue, sat, val, r, g, b);
    // Red goes into the lowest byte, so 0x0000FF is red.
    ClassColors[i] = TColor(r) | TColor(g) << 8 | TColor(b) << 16;
  }
}

void InitClassSymbols() {
  for (int i = 0; i < 128; ++i)
    ClassSymbols[i] = i < int(DefaultClassSymbols.size()) ? DefaultClassSymbols[i] : uint8_t(i);
}

// Repeats the initialisers in commdata.h; a changed start value must be changed in both places.
void SetSettingsStartValues() {
  IndefValue = 0;
  SSDecPlaces = 3;
  ExportPrecision = 6;
  PLSMaxCrossValCount = 10000;
  DefWinHeight = 360;
  DefWinWidth = 420;
  ClipbdFullPrecis = true;
  CSVSeparator = 2;
  PCAValid = false;
  CloseOnEscape = true;
  CalculationRunning = false;
}

void ReleaseProgramState() {
  ReleaseCurrentDataSet();
  PCAVarCols.reset();
  CustGUIProps.reset();
  // The pointers are null from here on, so later code must not dereference them.
  MatrixStack.reset();
  RecentFiles.clear();
  Favorites.clear();
  VarSetList.clear();
}
