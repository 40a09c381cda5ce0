// The texts and numbers of the hierarchical cluster analysis window without the window: the
// Newick text of a tree and its file, the report of the merges, the sum of squared intra-cluster
// distances and the number of clusters a cut gives.
#pragma once

#include "exploration/stattestreport.h"
#include "foundation/basetypes.h"
#include "statistics/clustering.h"

#include <QString>
#include <QStringList>

#include <functional>

class TDataTable;
class TIntMatrix;
class TVector;

// A finished tree of N objects: row k of Merges holds the two merged items (objects 1..N, the node
// of step s as N + s) and the new node N + k; Heights element k the distance of merge k.
struct TClusterTree {
  const TIntMatrix *Merges = nullptr;
  const TVector *Heights = nullptr;
  int N = 0;
  // The name of object 1..N (the data matrix's row name).
  std::function<QString(int Obj)> Name;
};

// A row name as a Newick leaf: blanks become "_"; a name holding one of ( ) , : ; ' is put in
// single quotes with every ' doubled.
QString NewickName(const QString &RowName);
// The Newick text of the tree: objects carry the height of the merge that joined them, nodes the
// height difference to their parent, the root none; "," directly before "(" gets a CR LF. Empty
// for fewer than two objects.
QString NewickText(const TClusterTree &Tree);
// The text as one line of Windows-1252 characters ended by CR LF, through a temporary file;
// false with Error set when it cannot be written (a previous file stays).
bool SaveNewickFile(const QString &FName, const QString &Text, QString &Error);

// What the report states besides the tree.
struct THCAReportHead {
  QString DataFile;
  TDistMode DistMode = dmEuclid;
  TClusterMethod Method = cmWard;
  bool Standardized = true;
  // Objects left out for an empty cell in a chosen variable.
  int LeftOut = 0;
};
QStringList HCAReportLines(const THCAReportHead &Head, const TClusterTree &Tree,
                           const TTranslate &Tr);

// Over the rows and columns of Table: the squared difference of every value from the mean of its
// class in that column (rows of class 0 against the mean of class 0).
double SumOfSquaredIntraClusterDistances(const TDataTable &Table);

// The clusters a cut at Threshold leaves: one more than the merges above it.
int ClustersAtCut(const TVector &Heights, int N, double Threshold);
// Cuts giving more clusters are refused.
inline constexpr int MaxCutClusters = 128;
