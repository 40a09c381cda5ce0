// The rows the script host adds to the API table at program start, and the objects its standard
// classes stand for.
#pragma once

#include "foundation/basetypes.h"

#include <QString>

class TScriptOutput;

// The font of a memo as scripts see it.
struct TScriptFont {
  QString Name = QStringLiteral("Courier New");
  int Size = 10;
  TColor Color = 0;
  uint32_t Style = 0;  // bits of TFontStyle
};

// A memo over a script output: the lines are the output's, the rest are its view settings.
struct TScriptMemo {
  TScriptOutput *Output = nullptr;
  int Alignment = 0;   // TAlignment
  int ScrollBars = 3;  // TScrollStyle, both
  TColor Color = 0x00FFFFFF;
  TScriptFont Font;
  bool ReadOnly = false;
  bool WordWrap = false;
};

// The memo bound to MMOutPut during a run (the run driver sets it); nullptr between runs.
inline TScriptMemo *ScriptOutputMemo = nullptr;

// The standard classes the engine lacks (TApplication, TMemo, TFont and their types, the cl
// colours, mr results, the COM helpers) and the variables Application, self and MMOutPut.
void AddHostStandardClasses();
// The 87 library and 10 host types, the uc_ constants, MAXPOLYFITORDER, the class limits and
// cell states (csNone ... csAll) and MAXCLASSES.
void AddScriptTypesAndConstants();
// The host functions for statistics, special functions, rescaling and signals.
void AddHostStatisticsFunctions();
// Everything above, once per program (later calls do nothing).
void AddScriptHostApi();
