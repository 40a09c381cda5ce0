// TMathExpression: evaluator of arithmetic and logical expressions with named functions, ranges
// such as c1:5 and variables supplied by the owner.
#pragma once

#include "foundation/errors.h"

#include <QObject>
#include <QString>
#include <QVariant>

#include <functional>
#include <memory>

struct TMexProgram;

// Every error of the evaluator carries its number (101 to 123) as the help context.
class EQKTMathExp : public EQKTError {
 public:
  EQKTMathExp(const QString &msg, int helpContext) : EQKTError(msg), FHelpContext(helpContext) {}
  int HelpContext() const { return FHelpContext; }

 private:
  int FHelpContext;
};

// Value arrives as the number 0; the handler stores the value, or a null QVariant to declare the
// name undefined. TkPos is the 1-based position of the name in the (expanded) expression.
using TOnVarRequestEvent =
    std::function<void(QObject *Sender, const QString &VarName, QVariant &Value, int TkPos)>;

class TMathExpression : public QObject {
  Q_OBJECT

 public:
  explicit TMathExpression(QObject *owner = nullptr);
  ~TMathExpression() override;

  // Stored without leading and trailing blanks. Evaluate writes back the form with ranges expanded.
  QString Expression() const { return FExpression; }
  void SetExpression(const QString &value);

  // The value of the expression; EQKTMathExp on errors. The text is translated once and the
  // translation reused for as long as the expression stays the same; variables are requested
  // anew, in text order, at every call.
  QVariant Evaluate();
  // The translation Evaluate runs, made now when the expression changed since the last one.
  const TMexProgram &Translated();

  // When set, domain errors (104-109, 111-113) give ErrorValue instead of raising.
  bool BlockExceptions() const { return FBlockExceptions; }
  void SetBlockExceptions(bool value) { FBlockExceptions = value; }
  QVariant ErrorValue() const { return FErrorValue; }
  void SetErrorValue(const QVariant &value) { FErrorValue = value; }
  // Context for owners; never read by the evaluator.
  QObject *HelperObject() const { return FHelperObject; }
  void SetHelperObject(QObject *value) { FHelperObject = value; }

  // Without a handler every variable is 0.
  TOnVarRequestEvent OnVarRequest;

 private:
  QString FExpression;
  QObject *FHelperObject = nullptr;
  bool FBlockExceptions = false;
  QVariant FErrorValue = QVariant(0);
  std::unique_ptr<TMexProgram> FProgram;
};
