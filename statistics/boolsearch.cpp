// Translation of Boolean search expressions and the term test of TStringSearch.
#include "statistics/boolsearch.h"

#include "foundation/stringutils.h"
#include "statistics/errors.h"

namespace {
// Tests a text against a Boolean expression of search terms, leaving the logic to the inherited
// expression evaluator. A changed expression or case setting is translated at once, while the text
// is read only when DoSearch runs. During evaluation the evaluator requests terms as variables;
// the handler answers whether the text contains the term and records where.
bool IsSearchSeparator(QChar c) {
  return c == u'(' || c == u')' || c == u'+' || c == u',' || c == u'~';
}
}  // namespace

TStringSearch::TStringSearch(QObject *owner) : TMathExpression(owner) {
  OnVarRequest = [this](QObject *sender, const QString &name, QVariant &value, int pos) {
    MexVarRequestHandler(sender, name, value, pos);
  };
}

void TStringSearch::SetSearchExpression(const QString &value) {
  if (value == FSearchExp) return;
  FSearchExp = value;
  Translate();
}

void TStringSearch::SetIgnoreCase(bool value) {
  if (value == FIgnoreCase) return;
  FIgnoreCase = value;
  Translate();
}

// Every term gets the prefix "V_" so that it reads as a variable name, whatever its text; the
// separators become the evaluator's operators.
void TStringSearch::Translate() {
  const QString source = FIgnoreCase ? FSearchExp.toLower() : FSearchExp;
  QString prefixed;
  prefixed.reserve(source.size() * 2);
  for (qsizetype i = 0; i < source.size(); ++i) {
    const QChar c = source[i];
    if (!IsSearchSeparator(c) && (i == 0 || IsSearchSeparator(source[i - 1])))
      prefixed += QStringLiteral("V_");
    prefixed += c;
  }
  // The prefixes must be in place before the separators grow into words, because the loop finds
  // the start of a term by single characters: "a,~b" becomes "V_a,~V_b" and then "V_a or  not
  // V_b".
  prefixed = ReplaceAllSubstr(prefixed, QStringLiteral(","), QStringLiteral(" or "), false);
  prefixed = ReplaceAllSubstr(prefixed, QStringLiteral("+"), QStringLiteral(" and "), false);
  FInternSE = ReplaceAllSubstr(prefixed, QStringLiteral("~"), QStringLiteral(" not "), false);
}

bool TStringSearch::DoSearch() {
  FPositions.clear();
  if (FInternSE.isEmpty()) return true;
  // Must be set before Evaluate, whose variable requests search this text.
  FSearchedText = FIgnoreCase ? FInString.toLower() : FInString;
  SetExpression(FInternSE);
  QVariant result;
  try {
    result = Evaluate();
  } catch (const EQKTError &) {
    throw EQKTMath2Error(QStringLiteral("invalid search expression"));
  }
  return result.typeId() == QMetaType::Bool ? result.toBool() : result.toDouble() != 0;
}

int TStringSearch::GetItemPositions(int ix) const {
  // A found term takes two neighbouring entries, position then length: item 2 uses indexes 2 and
  // 3.
  return ix >= 1 && ix <= NumFoundItems() ? FPositions[size_t(2 * ix - 2)] : -1;
}

int TStringSearch::GetItemLength(int ix) const {
  return ix >= 1 && ix <= NumFoundItems() ? FPositions[size_t(2 * ix - 1)] : -1;
}

void TStringSearch::MexVarRequestHandler(QObject *, const QString &VarName, QVariant &Value, int) {
  const QString term = VarName.mid(2);
  const qsizetype found = FSearchedText.indexOf(term);
  Value = found >= 0;
  if (found < 0) return;
  // indexOf counts from 0, so "cd" in "abcd" is stored as position 3, length 2. A term under "not"
  // is recorded too.
  FPositions.push_back(int(found) + 1);
  FPositions.push_back(int(term.size()));
}
