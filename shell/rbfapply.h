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

// The column of each input: names compared without blanks at both ends and without regard to
// case, the last of several matching columns taken. Empty when any input finds no column.
std::vector<int> MatchModelInputs(const TDataTable &Data, const QStringList &InputNames);

// Writes the model's output of every row into column Target (a number, its marks kept); a row
// whose input cells do not all hold numbers is skipped. The number of rows skipped.
int ApplyModelToRows(TDataTable &Data, const TRbfModel &Model, const std::vector<int> &Columns,
                     int Target);
