// Translation hook and results page of the exploration windows' logic files.
#include "exploration/resulttexts.h"

#include "foundation/htmlsupport.h"

// Supplies translated texts and a two-column HTML results page to the exploration windows. With an
// empty hook the key is returned as it stands and Params are not inserted.
QString TrText(const TTextTr &Tr, const QString &Key, const QStringList &Params) {
  return Tr ? Tr(Key, Params) : Key;
}

// Without rows the page still holds an empty table.
QString ResultTablePage(const TResultRows &Rows) {
  QString page = WriteHTMLHeader(QString(), QString(), QString(), QString(), true);
  page += QStringLiteral("<table align=center border=0 cellspacing=1 cellpadding=4>\r\n");
  for (const auto &[label, value] : Rows)
    page += QStringLiteral("<tr><td>") + EncodeHTMLEntities(label) + QStringLiteral("</td><td>") +
            EncodeHTMLEntities(value) + QStringLiteral("</td></tr>\r\n");
  page += QStringLiteral("</table>");
  return page + WriteHTMLFooter(true);
}
