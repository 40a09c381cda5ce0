// The model loaders and the application of an RBF network to the data set.
#include "shell/rbfapply.h"

#include "datatable/datatable.h"
#include "foundation/stringutils.h"

#include <map>

namespace {

std::map<QString, TRbfModelLoader> &Loaders() {
  static std::map<QString, TRbfModelLoader> loaders;
  return loaders;
}

QString MatchForm(const QString &name) {
  return StripLTBlanks(name).toUpper();
}

}  // namespace

void RegisterModelLoader(const QString &Service, const TRbfModelLoader &Loader) {
  if (Loader)
    Loaders()[Service] = Loader;
  else
    Loaders().erase(Service);
}

bool ModelLoaderRegistered(const QString &Service) {
  return Loaders().count(Service) > 0;
}

bool LoadModel(const QString &Service, const QString &FileName, TRbfModel &Model,
               QString &ErrorText) {
  const auto it = Loaders().find(Service);
  if (it == Loaders().end()) {
    ErrorText = QStringLiteral("no loader for ") + Service;
    return false;
  }
  return it->second(FileName, Model, ErrorText);
}

std::vector<int> MatchModelInputs(const TDataTable &Data, const QStringList &InputNames) {
  std::vector<int> cols;
  for (const QString &input : InputNames) {
    const QString wanted = MatchForm(input);
    int found = 0;
    for (int c = 1; c <= Data.NrOfColumns(); ++c)
      if (MatchForm(Data.ColName(c)) == wanted) found = c;
    if (found == 0) return {};
    cols.push_back(found);
  }
  return cols;
}

int ApplyModelToRows(TDataTable &Data, const TRbfModel &Model, const std::vector<int> &Columns,
                     int Target) {
  constexpr uint8_t noNumber = csNotNumber | csEmpty;
  int skipped = 0;
  std::vector<double> inputs(Columns.size());
  for (int r = 1; r <= Data.NrOfRows(); ++r) {
    bool complete = true;
    for (size_t i = 0; i < Columns.size() && complete; ++i) {
      complete = (Data.CellState(Columns[i], r) & noNumber) == 0;
      inputs[i] = Data.Elem(Columns[i], r);
    }
    if (!complete) {
      ++skipped;
      continue;
    }
    Data.SetElem(Target, r, Model.Output(inputs));
    Data.SetCellState(Target, r, Data.CellState(Target, r) & ~(noNumber | csImputed));
  }
  return skipped;
}
