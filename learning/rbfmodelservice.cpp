// The RBF network as the shell's model service.
#include "learning/rbfmodelservice.h"

#include "learning/rbfnet.h"

#include <memory>

// Loads a network file and wraps the net in a function of its inputs. The function shares
// ownership of the net, which therefore lives as long as the function does; Model is untouched
// when loading fails.
bool LoadRbfModel(const QString &FileName, TRbfModel &Model, QString &ErrorText) {
  auto net = std::make_shared<TRbfNet>();
  if (!net->LoadNet(FileName, ErrorText)) return false;
  Model.InputNames = net->InVarNames();
  Model.KeptNameLength = RbfMaxNameLength;
  Model.Output = [net](const std::vector<double> &Inputs) {
    std::vector<double> in(Inputs), out(net->NOutNeur());
    // CalcNetOut reads exactly NInNeur values: missing inputs become 0, surplus ones are dropped.
    in.resize(net->NInNeur());
    net->CalcNetOut(in.data(), out.data());
    return out[0];
  };
  return true;
}

void RegisterRbfModelService() {
  RegisterModelLoader(RbfModelService, LoadRbfModel);
}
