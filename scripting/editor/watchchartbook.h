// The watch renderer of the chart book (its charts, parameter tables and memos), registered by
// the debug panel: the chart book's classes are widgets, which the watch model does not link.
#pragma once

#include "scripting/editor/watchprops.h"

#include <QStringList>

class TReportListView;

// Adds the renderer of TCHARTBOOK to the watch evaluation (again and again changes nothing).
void RegisterChartBookWatch();

// The text of the part at P.Part read from one of the chart book's parameter tables.
QString RenderReportListWatch(TReportListView &List, const watch::TWatchPlace &P);

// Value v of an enumeration with these identifiers, quoted; "(invalid value)" outside them.
QString EnumIdentText(const QStringList &Idents, int v);
// The identifiers of TAlignment, which the engine declares for itself.
const QStringList &AlignmentIdents();
