// The sub-commands of "chart" (a property of a plot window) and "data" (values, names, cell
// states and class numbers of the data matrix).
#pragma once

#include "shell/cmdscripthost.h"
#include "shell/cmdscriptreaders.h"

class TDataTable;

// Prop is the text from the property word on, blanks removed. Fills Changes with what the line
// sets and answers a TScriptError; with seInvalidOption the other settings of the line are in
// Changes all the same. NCol and NRow: the size of the data matrix.
int ExecChartCommand(const QString &Prop, int NCol, int NRow, TChartChanges &Changes);

// Item is the text from the item word on, blanks removed; Line the line as written. Answers a
// TScriptError; a failing line changes nothing. Range holds the run's scratch values.
int ExecDataCommand(const QString &Item, const QString &Line, TDataTable &Table,
                    TScriptRange &Range);

// The block of columns c1..c2 and rows r1..r2 clamped to the table (bounds in the given order;
// a reversed bound leaves it empty); false when nothing of it lies in the table.
bool ClampBlock(const TDataTable &Table, int &c1, int &r1, int &c2, int &r2);
// Every cell of the block gets Value, or its state combined with Bits (set, or cleared when
// Set is false); one announcement, none when the block is outside the table.
void FillBlock(TDataTable &Table, int c1, int r1, int c2, int r2, double Value);
void ChangeStatesOfBlock(TDataTable &Table, int c1, int r1, int c2, int r2, uint8_t Bits, bool Set);
