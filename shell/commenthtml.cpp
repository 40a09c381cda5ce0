/*
 * Builds small HTML fragments as plain strings: a font tag from a colour value, and a table with
 * one row per data column whose text is ready for markup.
 */
#include "shell/commenthtml.h"

#include "datatable/datatable.h"
#include "datatable/datatable_files.h"
#include "foundation/numtotext.h"
#include "foundation/suitexml.h"

QString FontColorTag(TColor Color) {
  // Red sits in the low byte but HTML wants it first, so the outer bytes change places: 0x00112233
  // gives 332211.
  const int rgb = int((Color & 0xFF) << 16 | (Color & 0xFF00) | (Color >> 16 & 0xFF));
  return QStringLiteral("<font color=#") + Hex(rgb, 6) + u'>';
}

QString VariableTableHtml(const TDataTable &Table) {
  const QString br = QStringLiteral("\n");
  QString s = br + "<p>" + br + "<table align=center border=1 cellspacing=0 cellpadding=4>" + br +
              "<tr><td class=head><b>Variable</b></td><td class=head><b>Var.Type</b></td>"
              "<td class=head><b>Description</b></td></tr>";
  for (int c = 1; c <= Table.NrOfColumns(); ++c)
    s += br + "<tr><td>" + XMLEscaped(Table.ColName(c)) + "</td><td>" +
         ScaleName(Table.MScaleType(c)).toLower() + "</td><td>...</td></tr>";
  return s + br + "</table>" + br;
}
