// The HTML pieces the comment editor's tool buttons put in place of the selection.
#pragma once

#include "foundation/basetypes.h"

#include <QString>

class TDataTable;

inline const QString LinkTemplateOpen = QStringLiteral("<a href=\"http://www.\">");

// "<font color=#RRGGBB>" for the colour (0x00BBGGRR).
QString FontColorTag(TColor Color);
// A table of the columns of Table: name (escaped), measurement scale in lower case and an
// empty description to fill in, between line breaks.
QString VariableTableHtml(const TDataTable &Table);
