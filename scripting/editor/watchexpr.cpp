// Splitting watch expressions into parts and indices.
#include "scripting/editor/watchexpr.h"

#include <QRegularExpression>

namespace {

// Positions of Sep in Text outside brackets, parentheses and quoted strings.
QList<qsizetype> TopLevel(const QString &Text, QChar Sep) {
  QList<qsizetype> at;
  int depth = 0;
  bool quoted = false;
  for (qsizetype i = 0; i < Text.size(); ++i) {
    const QChar c = Text[i];
    // A doubled quote flips the flag twice, so 'it''s' stays one quoted text.
    if (c == u'\'') quoted = !quoted;
    if (quoted) continue;
    // Tested before the depth changes, so a Sep that is itself a closing bracket is still found at
    // depth 0; Closing depends on this.
    if (c == Sep && depth == 0) at << i;
    if (c == u'[' || c == u'(') ++depth;
    if ((c == u']' || c == u')') && depth > 0) --depth;
  }
  return at;
}

QStringList SplitTopLevel(const QString &Text, QChar Sep) {
  QStringList pieces;
  qsizetype from = 0;
  for (const qsizetype at : TopLevel(Text, Sep)) {
    pieces << Text.mid(from, at - from);
    from = at + 1;
  }
  // The rest is added even when it is empty: "a." gives "a" and "", and an empty Text gives one
  // empty piece.
  return pieces << Text.mid(from);
}

// The "]" that closes the "[" at Open, -1 when none does.
qsizetype Closing(const QString &Text, qsizetype Open) {
  // For "elem[idx[j], i + 1]" with Open 4 the inner "]" lies at depth 1 and is passed over. The
  // first hit is 13 in the cut text, so the result is 4 + 1 + 13 = 18.
  const QList<qsizetype> closes = TopLevel(Text.mid(Open + 1), u']');
  return closes.isEmpty() ? -1 : Open + 1 + closes.first();
}

bool IsName(const QString &Part) {
  static const QRegularExpression name(QStringLiteral("^[a-z_][a-z0-9_]*$"));
  return name.match(Part).hasMatch();
}

}  // namespace

int ParseWatchExpression(const QString &Expr, TWatchExpr &W) {
  W = TWatchExpr();
  for (const QString &raw : SplitTopLevel(Expr, u'.')) {
    QString part = raw.trimmed();
    std::array<int, WatchMaxIndices> idx;
    idx.fill(0);
    std::array<QString, WatchMaxIndices> texts;
    int count = 0;
    const qsizetype open = part.indexOf(u'[');
    const qsizetype firstClose = part.indexOf(u']');
    if (open >= 0 || firstClose >= 0) {
      const qsizetype close = open >= 0 ? Closing(part, open) : -1;
      // On an error W holds just the parts before the bad one.
      if (open < 0 || firstClose < open || close < 0) return -1;
      const QString group = part.mid(open + 1, close - open - 1);
      // An empty group, as in "elem[]", counts as no index at all.
      const QStringList items =
          group.trimmed().isEmpty() ? QStringList() : SplitTopLevel(group, u',');
      if (items.size() > WatchMaxIndices) return -2;
      for (const QString &item : items) {
        bool ok = false;
        const int v = item.trimmed().toInt(&ok);
        // A typed -1 and a text that is no integer look alike here; IndexTexts tells them apart.
        idx[size_t(count)] = ok ? v : -1;
        texts[size_t(count)] = item.trimmed();
        ++count;
      }
      // Text after the closing bracket, as in "a[1]+b" or "a[1][2]", makes the whole an
      // expression.
      if (close + 1 < part.size()) W.IsPath = false;
      part = part.left(open).trimmed();
    }
    part = part.toLower();
    if (!IsName(part)) W.IsPath = false;
    W.Parts << part;
    W.IndexCounts.push_back(count);
    W.Indices.push_back(idx);
    W.IndexTexts.push_back(texts);
  }
  return int(W.Parts.size());
}
