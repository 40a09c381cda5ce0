// Newick text, report and sums of the hierarchical cluster analysis.
#include "exploration/hcareport.h"

#include "datatable/datatable.h"
#include "foundation/codepage1252.h"
#include "foundation/formatting.h"
#include "foundation/safesave.h"
#include "matrix/intmatrix.h"
#include "matrix/vector.h"

#include <QIODevice>

#include <array>
#include <cmath>
#include <vector>

namespace {

// Translation keys of the measures, indexed by TDistMode.
const std::array<const char *, 6> DistModeKeys = {"BF_Jaccard coefficient", "BF_Manhattan",
                                                  "BF_Euclidean",           "BF_squared Euclidean",
                                                  "BF_Dice coefficient",    "BF_user defined"};

// Leaves and inner nodes both get their length text here, so the whole Newick text uses one number
// format.
QString BranchLength(double v) {
  return SigDigStr(v, 1, 5, true);
}

// The step that formed each node N + k and the step that merged each item into its parent.
struct TTreeSteps {
  // Slot 0 is unused, and the root keeps 0 because no merge takes it as a member. AppendItem
  // recognises the root by that 0.
  std::vector<int> ParentStep;  // index: item 1..2N - 1
  // For N = 3 with merge 1 joining 1 and 2 into node 4 and merge 2 joining 4 and 3 into node 5,
  // items 1 and 2 get step 1, items 3 and 4 get step 2, and item 5 stays 0.
  explicit TTreeSteps(const TClusterTree &T) : ParentStep(2 * T.N, 0) {
    for (int k = 1; k < T.N; ++k)
      for (int m = 1; m <= 2; ++m) {
        const int item = T.Merges->Elem(m, k);
        // The range test keeps an item number outside the tree from writing past the vector.
        if (item >= 1 && item < 2 * T.N) ParentStep[item] = k;
      }
  }
};

// Appends the text of item Item (object or node); depth-first, the first member first.
void AppendItem(const TClusterTree &T, const TTreeSteps &Steps, int Item, QString &Out) {
  const double parent = T.Heights->Elem(Steps.ParentStep[Item]);
  if (Item <= T.N) {
    // An object starts at height 0, so its branch is the full height of the merge that took it.
    Out += NewickName(T.Name(Item)) + ":" + BranchLength(parent);
    return;
  }
  // Node N + k came from merge k, so k indexes both its members in Merges and its own height in
  // Heights.
  const int k = Item - T.N;
  Out += u'(';
  AppendItem(T, Steps, T.Merges->Elem(1, k), Out);
  Out += u',';
  AppendItem(T, Steps, T.Merges->Elem(2, k), Out);
  Out += u')';
  // Some clustering methods can give a parent a lower height than its child; the absolute value
  // keeps the length from going negative. A node at 2 under a parent at 5 gets 3.
  if (Steps.ParentStep[Item] > 0) Out += ":" + BranchLength(std::fabs(parent - T.Heights->Elem(k)));
}

// The name is cut or padded to ten characters so that the table columns stay aligned; a node has
// no name and shows "+".
QString ItemColumn(const TClusterTree &T, int Item, int Width) {
  const QString name = Item <= T.N ? T.Name(Item) : QStringLiteral("+");
  return QString::number(Item).rightJustified(Width) + "|" + name.left(10).leftJustified(10);
}

}  // namespace

// Blanks are replaced first, so a blank alone never causes quoting: "a b" gives a_b, while "a (b)"
// gives 'a_(b)'. The loop may change the name it walks over because it returns at once.
QString NewickName(const QString &RowName) {
  QString name = RowName;
  name.replace(u' ', u'_');
  static const QString reserved = QStringLiteral("(),:;'");
  for (QChar c : name)
    if (reserved.contains(c)) return "'" + name.replace(u'\'', QLatin1String("''")) + "'";
  return name;
}

// The walk starts at item 2N - 1, the node of the last merge. That node writes its own parentheses
// inside the pair added here, so two objects A and B give ((A:h,B:h)); with h their merge height.
QString NewickText(const TClusterTree &Tree) {
  if (Tree.N < 2) return {};
  const TTreeSteps steps(Tree);
  QString out = QStringLiteral("(");
  AppendItem(Tree, steps, 2 * Tree.N - 1, out);
  out += QLatin1String(");");
  // HCAReportLines splits the text at these same line breaks, so both places must use the same
  // separator.
  return out.replace(QLatin1String(",("), QLatin1String(",\r\n("));
}

bool SaveNewickFile(const QString &FName, const QString &Text, QString &Error) {
  const QByteArray bytes = EncodeWin1252(Text + QStringLiteral("\r\n"));
  // A short write makes the callback answer false, so it is reported as a failure just like an
  // error.
  return SaveThroughTemporary(
      FName, [&](QIODevice &f) { return f.write(bytes) == bytes.size(); }, Error);
}

QStringList HCAReportLines(const THCAReportHead &Head, const TClusterTree &Tree,
                           const TTranslate &Tr) {
  const QString rule(57, u'-');
  QStringList lines{QString(60, u'='),
                    Tr("BF_Hierarchical Cluster Analysis", {}) + ": " + Head.DataFile,
                    QString(60, u'='), QString()};
  // Labels are padded on the left to 22 characters to line up the colons; a longer label is not
  // cut and shifts its line.
  const auto fact = [&](const char *Label, const QString &Value) {
    lines << Tr(QLatin1String(Label), {}).rightJustified(22) + ": " + Value;
  };
  fact("BF_no. of objects", QString::number(Tree.N));
  if (Head.LeftOut > 0) fact("BF_left out (empty cells)", QString::number(Head.LeftOut));
  // DistMode is used directly as an index, so its values must match the order of DistModeKeys.
  fact("BF_dist. measure", Tr(QLatin1String(DistModeKeys[Head.DistMode]), {}));
  fact("BF_clustering method", ClusterMethodNames[Head.Method]);
  fact("BF_scaling of data",
       Tr(Head.Standardized ? QStringLiteral("BF_standardized") : QStringLiteral("BF_unscaled"),
          {}));
  lines << QString()
        << QString(4, u' ') + Tr("BF_Obj.1", {}) + QString(11, u' ') + Tr("BF_Obj.2", {}) +
               QString(10, u' ') + Tr("BF_Node", {}) + QString(7, u' ') + Tr("BF_Distance", {})
        << rule;
  // One line per merge in the order of the steps, N - 1 in all; the widths match the heading
  // above.
  for (int k = 1; k < Tree.N; ++k)
    lines << ItemColumn(Tree, Tree.Merges->Elem(1, k), 6) + " " +
                 ItemColumn(Tree, Tree.Merges->Elem(2, k), 4) + " " +
                 QString::number(Tree.Merges->Elem(3, k)).rightJustified(4) + QString(6, u' ') +
                 FormatFloatFit(Tree.Heights->Elem(k), 1, 7);
  lines << rule << QString() << Tr("BF_Dendrogram in Newick Format", {}) + ":" << rule;
  // For fewer than two objects the Newick text is empty and the split still yields one empty line.
  lines << NewickText(Tree).split(QStringLiteral("\r\n"));
  return lines;
}

// The first pass gathers counts and column sums per class, the second adds the squared deviations
// from the means. One column with 2 and 4 in the same class has mean 3 and gives 2.
double SumOfSquaredIntraClusterDistances(const TDataTable &Table) {
  const int rows = Table.NrOfRows(), cols = Table.NrOfColumns();
  std::array<int, 256> count{};
  std::vector<std::array<double, 256>> sums(cols);
  for (int r = 1; r <= rows; ++r) {
    const int cl = Table.RowAttrib(r) & 0xFF;
    ++count[cl];
    for (int c = 1; c <= cols; ++c) sums[c - 1][cl] += Table.Elem(c, r);
  }
  double ss = 0;
  for (int r = 1; r <= rows; ++r) {
    const int cl = Table.RowAttrib(r) & 0xFF;
    for (int c = 1; c <= cols; ++c) {
      // The count cannot be 0 here, since this very row was counted in the first pass.
      const double d = Table.Elem(c, r) - sums[c - 1][cl] / count[cl];
      ss += d * d;
    }
  }
  return ss;
}

// A merge exactly at the threshold still counts as joined. Heights 1, 2 and 5 for four objects cut
// at 3 give 2 clusters; no objects give 0.
int ClustersAtCut(const TVector &Heights, int N, double Threshold) {
  int clusters = N > 0 ? 1 : 0;
  for (int k = 1; k < N; ++k)
    if (Threshold < Heights.Elem(k)) ++clusters;
  return clusters;
}
