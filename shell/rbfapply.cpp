// The model loaders and the application of an RBF network to the data set.
#include "shell/rbfapply.h"

#include "datatable/datatable.h"
#include "foundation/stringutils.h"

#include <map>

namespace {

std::map<QString, TRbfModelLoader> &Loaders() {
  // Built on first use, so a loader can be registered even while other static objects are still
  // being initialised.
  static std::map<QString, TRbfModelLoader> loaders;
  return loaders;
}

QString MatchForm(const QString &name) {
  return StripLTBlanks(name).toUpper();
}

// A column's name as a model file that keeps Length characters stores it.
QString StoredForm(const QString &name, int Length) {
  // Blanks go before the cut so that leading ones use up none of the kept characters: with Length
  // 8, " Temperature" becomes "TEMPERAT". MatchForm strips again, since the cut itself may end in
  // a blank.
  const QString stripped = StripLTBlanks(name);
  return MatchForm(Length > 0 ? stripped.left(Length) : stripped);
}

}  // namespace

void RegisterModelLoader(const QString &Service, const TRbfModelLoader &Loader) {
  if (Loader)
    Loaders()[Service] = Loader;
  else
    Loaders().erase(Service);
}

bool ModelLoaderRegistered(const QString &Service) {
  // An empty loader is never stored, so a key that is present stands for a loader that can be
  // called.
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

TInputMatch MatchModelInputs(const TDataTable &Data, const QStringList &InputNames,
                             int KeptNameLength) {
  TInputMatch m;
  for (const QString &input : InputNames) {
    const QString wanted = MatchForm(input);
    std::vector<int> found;
    QStringList names;
    for (int c = 1; c <= Data.NrOfColumns(); ++c) {
      if (StoredForm(Data.ColName(c), KeptNameLength) != wanted) continue;
      found.push_back(c);
      // Collects the uncut names. "Temperature1" and "Temperature2" cut to 8 characters match the
      // same input but give two names here, hence Shared; "Temp" and "TEMP" give one.
      if (!names.contains(MatchForm(Data.ColName(c)))) names << MatchForm(Data.ColName(c));
    }
    if (found.empty()) {
      m.Missing << input;
      continue;
    }
    if (names.size() > 1 && m.Shared.isEmpty()) {
      m.Shared = input;
      for (int c : found) m.SharedBy << StripLTBlanks(Data.ColName(c));
    }
    m.Columns.push_back(found.back());
  }
  // Columns is all or nothing: a partial list would no longer line up with the inputs.
  if (!m.Matched()) m.Columns.clear();
  return m;
}

int ApplyModelToRows(TDataTable &Data, const TRbfModel &Model, const std::vector<int> &Columns,
                     int Target) {
  constexpr uint8_t noNumber = csNotNumber | csEmpty;
  int skipped = 0;
  // Columns must follow the order of the model's inputs, because position i of this vector is
  // input i.
  std::vector<double> inputs(Columns.size());
  for (int r = 1; r <= Data.NrOfRows(); ++r) {
    bool complete = true;
    for (size_t i = 0; i < Columns.size() && complete; ++i) {
      complete = (Data.CellState(Columns[i], r) & noNumber) == 0;
      inputs[i] = Data.Elem(Columns[i], r);
    }
    if (!complete) {
      // The target cell of a skipped row keeps its old value and state.
      ++skipped;
      continue;
    }
    Data.SetElem(Target, r, Model.Output(inputs));
    // Clears the bits that would deny the new value is a number or call it imputed; the other
    // bits, such as marks, stay.
    Data.SetCellState(Target, r, Data.CellState(Target, r) & ~(noNumber | csImputed));
  }
  return skipped;
}
