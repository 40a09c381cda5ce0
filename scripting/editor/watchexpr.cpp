// Splitting watch expressions into parts and indices.
#include "scripting/editor/watchexpr.h"

int ParseWatchExpression(const QString &Expr, TWatchExpr &W) {
  W = TWatchExpr();
  for (const QString &raw : Expr.split(u'.')) {
    QString part = raw.trimmed().toLower();
    std::array<int, WatchMaxIndices> idx;
    idx.fill(0);
    std::array<QString, WatchMaxIndices> texts;
    int count = 0;
    const qsizetype open = part.indexOf(u'[');
    if (open >= 0) {
      const qsizetype close = part.indexOf(u']');
      if (close < open) return -1;
      const QString group = part.mid(open + 1, close - open - 1);
      const QStringList items = group.trimmed().isEmpty() ? QStringList() : group.split(u',');
      if (items.size() > WatchMaxIndices) return -2;
      for (const QString &item : items) {
        bool ok = false;
        const int v = item.trimmed().toInt(&ok);
        idx[size_t(count)] = ok ? v : -1;
        texts[size_t(count)] = item.trimmed();
        ++count;
      }
      part = part.left(open).trimmed();
    }
    W.Parts << part;
    W.IndexCounts.push_back(count);
    W.Indices.push_back(idx);
    W.IndexTexts.push_back(texts);
  }
  return int(W.Parts.size());
}
