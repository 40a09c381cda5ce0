// The variable lists of the analysis windows: stored in the settings with the name of their data
// file and restored only for a data file of that name; copied to and pasted from the clipboard
// as lines of column number, tab and column name. A list holds the column number in columns 0
// and 1, the translated scale name in column 2 and the column name in column 3; the names come
// from the current data set.
#pragma once

#include <QString>

class TRLData;

// Writes the data file's name (no folder, lower case) under FNameValue, the non-empty column-0
// entries of Target under TargetValue and of Descriptors under DescValue, each followed by a
// blank; an empty value name (or a null list) skips its part. ERegistryException when the
// settings cannot be written.
void StoreVarListsInRegistry(const QString &DataFileName, const QString &FNameValue,
                             const QString &DescValue, const QString &TargetValue,
                             const TRLData *Descriptors, const TRLData *Target);
// -1 (nothing changed) when the stored file name is not that of DataFileName (folder and case
// ignored); otherwise appends a row per stored number to Target and Descriptors (the latter gets
// the common header of the descriptor count) and gives 0. Numbers that are no column of the data
// set are skipped.
int LoadVarListsFromRegistry(const QString &DataFileName, const QString &FNameValue,
                             const QString &DescValue, const QString &TargetValue, TRLData *Target,
                             TRLData *Descriptors);
int LoadVarListFromRegistry(const QString &DataFileName, const QString &FNameValue,
                            const QString &DescValue, TRLData *Descriptors);

// The list's lines (NumCol, tab, NameCol, CR LF), preceded by its common header when WithHeader.
QString VarListClipboardText(const TRLData &List, int NumCol, int NameCol, bool WithHeader);
void CopyVarListToClipboard(const TRLData &List, int NumCol, int NameCol, bool WithHeader);
// Replaces the rows of List from the clipboard text (a first line without a tab is a header):
// by number, or by name looked up among the column names without regard to case. The number of
// rows; -2 when NumCol or NameCol is outside 1..List.NrOfColumns(); -1 (List unchanged) for an
// empty text, a name not found or a number that is no column of the data set.
int PasteVarListFromClipboard(TRLData &List, int NumCol, int NameCol, bool ByName);
int PasteVarListFromText(const QString &Text, TRLData &List, int NumCol, int NameCol, bool ByName);
