// TStringSearch: tests a text against a Boolean search expression of terms joined by "," (or),
// "+" (and), "~" (not) and parentheses.
#pragma once

#include "foundation/basetypes.h"
#include "statistics/expreval.h"

class TStringSearch : public TMathExpression {
  Q_OBJECT

 public:
  explicit TStringSearch(QObject *owner = nullptr);

  QString SearchExpression() const { return FSearchExp; }
  void SetSearchExpression(const QString &value);
  // True after creation; terms and text are then compared lower-cased.
  bool IgnoreCase() const { return FIgnoreCase; }
  void SetIgnoreCase(bool value);
  QString InString() const { return FInString; }
  void SetInString(const QString &value) { FInString = value; }

  // True when InString satisfies the expression (always for an empty one). EQKTMath2Error
  // "invalid search expression" when the expression cannot be evaluated.
  bool DoSearch();
  // Terms found by the last search, in the order they were tested; ix from 1.
  int NumFoundItems() const { return int(FPositions.size() / 2); }
  // 1-based position in InString and length of a found term; -1 for ix outside 1..NumFoundItems.
  int GetItemPositions(int ix) const;
  int GetItemLength(int ix) const;

  // The evaluator's variable handler: a variable is a term prefixed with "V_".
  void MexVarRequestHandler(QObject *Sender, const QString &VarName, QVariant &Value, int TkPos);

 private:
  void Translate();

  QString FInString;
  bool FIgnoreCase = true;
  TIntArray FPositions;
  QString FSearchExp;
  QString FInternSE;
  QString FSearchedText;  // InString as compared during a search
};
