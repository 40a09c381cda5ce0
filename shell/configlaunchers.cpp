// The table of the configuring launchers and their rules on the data.
#include "shell/configlaunchers.h"

#include "datatable/datatable.h"
#include "shell/selectionmodel.h"

const std::vector<TConfigLauncherDef> &ConfigLaunchers() {
  // Built once on the first call and shared by later ones, so the returned reference stays valid.
  // Rows that stop before the width and height take the struct's zeros.
  static const std::vector<TConfigLauncherDef> table = {
      {"CreateModel1", MLRClass, lmRegression, "Multiple Linear Regression",
       "Multiple Linear Regression", 800, 620},
      {"MenCalcLDA", MLRClass, lmDiscriminant, "Linear Discriminant Analysis",
       "Linear Discriminant Analysis", 800, 620},
      {"MenPLSReg", "TFrmPLS", lmRegression, "Partial Least Squares Regression",
       "Partial Least Squares"},
      {"SButPLSDA1", "TFrmPLS", lmDiscriminant, "PLS Discriminant Analysis",
       "Partial Least Squares"},
      {"UnivariateDescriptors1", "TFrmUniVarStat", 0, nullptr, "Univariate Statistics"},
      {"MenuFrequencies", "TFrmUniVarStat", 1, nullptr, "Univariate Statistics"},
      {"MenBoxPlots", "TFrmUniVarStat", 2, nullptr, "Univariate Statistics"},
      {"MenStatTests", StatTestsClass, 0, nullptr, "Statistical Tests"},
      {"MenScatterPlots", ScatterPlotsClass, 0, nullptr, "Scatter Plots"},
      {"menEditClasses", ClassEditClass, 0, nullptr, "Class Editor"},
  };
  return table;
}

bool ParseEditorFont(const QString &Value, QString &Name, int &Size) {
  const qsizetype bar = Value.indexOf(u'|');
  if (Value.isEmpty() || bar < 0) return false;
  Name = Value.left(bar);
  // At most two characters are read: "Arial|10" gives 10 and "Arial|123" gives 12. Name is already
  // set by now, even when no integer follows.
  if (int size = 0; WholeIntOfText(Value.mid(bar + 1, 2), size)) Size = size;
  return true;
}

bool MLRCalcEnabled(const TDataTable &Data, int Mode, int TargetRows, int InputRows,
                    const QString &TargetCell, bool &TargetNotDichotomous) {
  TargetNotDichotomous = false;
  const bool rows = TargetRows > 0 && InputRows > 0;
  if (Mode != lmDiscriminant) return rows;
  int target = 0;
  // Zero stands for no column; it fails the test below before the table is asked about a column
  // that does not exist.
  if (!WholeIntOfText(TargetCell, target)) target = 0;
  double v1 = 0, v2 = 0;
  const bool dichotomous = target >= 1 && Data.CheckDichotomousColumn(target, v1, v2);
  // Set regardless of the row lists, so the message can show while they are still empty.
  TargetNotDichotomous = !dichotomous;
  return rows && dichotomous;
}

std::vector<bool> MarkedRows(const TDataTable &Data) {
  // One element more than there are rows lets the 1-based row number index directly: 3 rows give 4
  // flags.
  std::vector<bool> marked(Data.NrOfRows() + 1, false);
  for (int r = 1; r <= Data.NrOfRows(); ++r) marked[r] = Data.IfRowHasCellState(r, 0xC0);
  return marked;
}
