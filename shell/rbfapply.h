// Applying a stored RBF network to the data set: the learning folder registers a loader for its
// network files under RbfModelService; the shell matches the network's inputs to columns and
// writes the first output of every row into a target column. Without a registered loader the
// command stays disabled.
#pragma once

#include <QString>
#include <QStringList>

#include <functional>
#include <vector>

class TDataTable;

inline const QString RbfModelService = QStringLiteral("RbfModel");

struct TRbfModel {
  QStringList InputNames;
  // The file keeps this many characters of a name (0: whole names).
  int KeptNameLength = 0;
  // The first output for one input vector (one value per input).
  std::function<double(const std::vector<double> &Inputs)> Output;
};
// Reads a network file into Model; false with ErrorText when it cannot.
using TRbfModelLoader =
    std::function<bool(const QString &FileName, TRbfModel &Model, QString &ErrorText)>;

// Registers the loader of a service name (an empty loader removes it).
void RegisterModelLoader(const QString &Service, const TRbfModelLoader &Loader);
bool ModelLoaderRegistered(const QString &Service);
// False with ErrorText when the service has no loader or the loader failed.
bool LoadModel(const QString &Service, const QString &FileName, TRbfModel &Model,
               QString &ErrorText);

// The columns of a model's inputs. A column's name is cut as the model file cut it (to
// KeptNameLength characters) and compared without blanks at both ends and without regard to case;
// of several columns of the same name the last is taken, while columns whose names differ but
// are cut to the same text cannot be told apart.
struct TInputMatch {
  std::vector<int> Columns;  // one per input when the match succeeded
  QStringList Missing;       // inputs no column matches
  QString Shared;            // the first input that several differently named columns match
  QStringList SharedBy;      // the names of those columns
  bool Matched() const { return Missing.isEmpty() && Shared.isEmpty(); }
};
TInputMatch MatchModelInputs(const TDataTable &Data, const QStringList &InputNames,
                             int KeptNameLength = 0);

// Writes the model's output of every row into column Target (a number, its marks kept); a row
// whose input cells do not all hold numbers is skipped. The number of rows skipped.
int ApplyModelToRows(TDataTable &Data, const TRbfModel &Model, const std::vector<int> &Columns,
                     int Target);
