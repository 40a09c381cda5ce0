// TMathExpression: the component and the executor of translated expressions.
#include "statistics/expreval.h"

#include "foundation/stringutils.h"
#include "statistics/expreval_program.h"

namespace {

// Runs a translated expression on the program's value and list stacks.
class TExecutor {
 public:
  // The stacks are borrowed from the program, so runs of one program must not overlap. Clearing
  // them drops what a run ended by an exception left behind and keeps their memory.
  TExecutor(TMathExpression &owner, TMexProgram &program)
      : FOwner(owner), FProg(program), FValues(program.Values), FList(program.List) {
    FValues.clear();
    FList.clear();
  }

  QVariant Run() {
    for (const TMexInstr &instr : FProg.Code) {
      switch (instr.Code) {
        case moPushConst:
          FValues.push_back(TMexValue::Real(FProg.Constants[size_t(instr.Arg)]));
          break;
        case moPushVar:
          FValues.push_back(Request(FProg.Variables[size_t(instr.Arg)]));
          break;
        case moApply:
          Apply(instr.Token);
          break;
        case moRaise:
          // Fail does not return, so the run ends here. The instructions before it have been
          // carried out by then, including their variable requests.
          Fail(instr.Arg);
      }
    }
    // A translation without moRaise leaves exactly one value, so the stack is not empty here.
    return MexToVariant(FValues.back());
  }

 private:
  [[noreturn]] void Fail(int error, const QString &name = {}) {
    throw EQKTMathExp(ComponentErrorMessage(&FOwner, MexErrorText(error, name)), error);
  }

  TMexValue Request(const TMexVariable &var) {
    QVariant value(0.0);
    if (FOwner.OnVarRequest) FOwner.OnVarRequest(&FOwner, var.Name, value, var.Pos);
    TMexValue v;
    if (!MexFromVariant(value, v)) Fail(101, var.Name);
    return v;
  }

  // A domain error raises, or gives ErrorValue when exceptions are blocked.
  TMexValue Checked(TMexValue result, int error) {
    if (error == 0) return result;
    // Only errors of operations come through here; an undefined variable and a moRaise throw even
    // when exceptions are blocked.
    if (!FOwner.BlockExceptions()) Fail(error);
    TMexValue substitute;
    // An ErrorValue that is itself null or invalid is replaced by the integer 0.
    if (!MexFromVariant(FOwner.ErrorValue(), substitute)) substitute = TMexValue::Int(0);
    return substitute;
  }

  void Apply(TMexToken t) {
    int error = 0;
    switch (MexClass(t)) {
      case mcNullary:
        FValues.push_back(MexNullary(t));
        break;
      case mcUnary: {
        TMexValue result = MexUnary(t, FValues.back(), error);
        FValues.back() = Checked(std::move(result), error);
        break;
      }
      case mcBinary: {
        // The right operand was pushed last and so comes off first; the result then overwrites the
        // left one in place.
        const TMexValue right = std::move(FValues.back());
        FValues.pop_back();
        TMexValue result = MexBinary(t, FValues.back(), right, error);
        FValues.back() = Checked(std::move(result), error);
        break;
      }
      case mcComma:
        FList.push_back(std::move(FValues.back()));
        MexConvertText(FList.back());
        FValues.pop_back();
        break;
      // The first argument is still on the value stack and the others are in FList, last one
      // first: sum(1,2,3) arrives with 1 on top and 3, 2 in the list. The list is emptied
      // afterwards so that the next list function starts afresh.
      case mcList: {
        MexConvertText(FValues.back());
        TMexValue result = MexList(t, FValues.back(), FList, error);
        FValues.back() = Checked(std::move(result), error);
        FList.clear();
        break;
      }
      case mcNone:
        break;
    }
  }

  TMathExpression &FOwner;
  const TMexProgram &FProg;
  std::vector<TMexValue> &FValues;
  std::vector<TMexValue> &FList;
};

}  // namespace

TMathExpression::TMathExpression(QObject *owner) : QObject(owner) {}

TMathExpression::~TMathExpression() = default;

void TMathExpression::SetExpression(const QString &value) {
  FExpression = StripLTBlanks(value);
}

const TMexProgram &TMathExpression::Translated() {
  // SetExpression only stores the text; a change is noticed here, by comparing it with the source
  // of the last translation.
  if (!FProgram || FProgram->Source != FExpression) {
    auto program = std::make_unique<TMexProgram>();
    MexTranslate(FExpression, *program);
    // Taking over the expanded text makes the comparison above succeed at the next call. Without
    // it an expression with a range would be translated every time.
    FExpression = program->Source;
    FProgram = std::move(program);
  }
  return *FProgram;
}

QVariant TMathExpression::Evaluate() {
  Translated();
  return TExecutor(*this, *FProgram).Run();
}
