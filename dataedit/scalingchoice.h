// What the scaling dialog hands to TransformMatrixData and what it tells the user afterwards.
#pragma once

#include "foundation/basetypes.h"

#include <QStringList>

class TDataTable;

struct TScalingArguments {
  int Mode = 0, ScalingType = 1;
  TIntArray Items;
  double ParA = 0, ParB = 0;
};

// Mode 0 lists every column, mode 1 every row, the others nothing; A counts for types 2 to 7,
// B for types 5 and 7 (else 0).
TScalingArguments ScalingArguments(const TDataTable &Table, int Mode, int ScalingType, double A,
                                   double B);
// Whether the type reads the parameter A (B).
bool ScalingUsesA(int ScalingType);
bool ScalingUsesB(int ScalingType);

// The message keys of the result flags, in the order they are shown: 0x01, 0x02, 0x80, 0x04,
// 0x08, 0x10 (0x20 and 0x40 have none).
QStringList ScalingFlagMessages(int Flags);
