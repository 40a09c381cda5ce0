// Line colours, scrolling and the watch list of the script debugger.
#include "scripting/editor/debuglines.h"

#include "foundation/registryhelpers.h"
#include "foundation/tokenizers.h"

const QString DebuggerRegKey = QStringLiteral("Software\\Korvel\\Varelo\\debugger");

namespace {

// Pads the row number to three digits with zeros, so row 7 becomes vi007; a row above 999 simply
// gets longer, as in vi1000. Reading and writing share it so that their names agree.
QString RowValueName(int Row) {
  return QStringLiteral("vi%1").arg(Row, 3, 10, QLatin1Char('0'));
}

}  // namespace

TDebugLineLook DebugLineLook(bool Breakpoint, bool ExecutionLine) {
  if (Breakpoint && ExecutionLine) return {true, QColor(0, 0, 255), QColor(201, 180, 212)};
  if (Breakpoint) return {true, QColor(0, 0, 255), QColor(199, 199, 255)};
  if (ExecutionLine) return {true, QColor(0, 0, 0), QColor(204, 153, 153)};
  return {};
}

int DebugTopLine(int Row, int TopLine, int Visible) {
  if (Row >= TopLine + 2 && Row <= TopLine + Visible - 2) return TopLine;
  return std::max(1, Row - Visible / 2);
}

QStringList ReadWatchList() {
  bool ok = false;
  const int n = GetRegValue(HKEY_CURRENT_USER, DebuggerRegKey, QStringLiteral("nvars")).toInt(&ok);
  // A count that does not convert to a number leaves ok false, and the list stays empty.
  QStringList exprs;
  for (int r = 1; ok && r <= n; ++r)
    exprs << GetRegValue(HKEY_CURRENT_USER, DebuggerRegKey, RowValueName(r));
  return exprs;
}

void WriteWatchList(const QStringList &Exprs) {
  // Without this a shorter list would leave the surplus vi values of a longer one behind.
  DeleteRegKey(HKEY_CURRENT_USER, DebuggerRegKey);
  for (int r = 1; r <= Exprs.size(); ++r)
    SetRegValue(HKEY_CURRENT_USER, DebuggerRegKey, RowValueName(r), Exprs[r - 1]);
  SetRegValue(HKEY_CURRENT_USER, DebuggerRegKey, QStringLiteral("nvars"),
              QString::number(Exprs.size()));
}

QString WatchListText(const QStringList &Exprs, const QStringList &Values) {
  QString t;
  for (int r = 0; r < Exprs.size(); ++r)
    t += Exprs[r] + u'\t' + Values.value(r) + QStringLiteral("\r\n");
  // A row without a value of its own has an empty text after its tab.
  return t;
}

QStringList WatchExpressionsOfText(const QString &Text) {
  TOpenStringArray parts;
  Tokenize(Text.trimmed(), QStringLiteral("\r"), parts);
  QStringList exprs;
  for (const QString &part : parts) {
    QString e = part.section(u'\t', 0, 0);
    // Splitting at CR leaves the LF of a CR LF pair at the start of the next part; it goes here.
    e.removeIf([](QChar c) { return c.unicode() < 32; });
    if (!e.isEmpty()) exprs << e;
  }
  return exprs;
}
