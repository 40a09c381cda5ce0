// What the about box shows: the brand text and its font size, the memo's version, memory and
// maker lines, and the store of the four mark colours set beside it in the Setup menu.
#pragma once

#include "shell/commdata.h"

#include <QString>
#include <QStringList>

#include <cstdint>
#include <functional>

inline const QString MakerPlace = QStringLiteral("Vienna, Austria");

// CustCaption when it is not empty, else "Varelo".
QString BrandText();
// 32 up to 20 characters, 21 above 28, else round(56 - 1.233 n) - 1 (halves to even).
int BrandFontSize(int Length);

// The memo: brand and version, the installed and available memory in MB, then the closing text
// (split into two lines at the characters backslash and "n") or the maker's two lines, then ten
// empty lines. Tr translates a text.
QStringList AboutMemoLines(const QString &Brand, int64_t TotalMem, int64_t AvailableMem,
                           const QString &FinalMsg,
                           const std::function<QString(const QString &)> &Tr);

// "ColorMarkedData": the four colours of MarkedDataColors (A, B, both, shadow) as 8 hexadecimal
// digits each, separated by single blanks.
QString MarkedDataColorsText(const TInt4Array &Colors);
// Raises ERegistryException when the registry cannot be written.
void StoreMarkedDataColors();
