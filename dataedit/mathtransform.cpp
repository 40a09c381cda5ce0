// Formula transforms: target syntax, the variables of the data matrix, the cell loop (blocks of
// rows evaluated together where the formula allows it) and the formula history.
#include "dataedit/mathtransform.h"

#include "datatable/datatable.h"
#include "matrix/matrix.h"
#include "shell/commdata.h"
#include "statistics/expreval.h"
#include "statistics/expreval_columns.h"

#include <algorithm>
#include <climits>
#include <optional>
#include <vector>

namespace {

// The run of decimal digits at t[pos...], capped at INT_MAX; -1 when no digit is there.
int DigitsAt(const QString &t, qsizetype pos) {
  if (pos >= t.size() || !t[pos].isDigit()) return -1;
  int64_t v = 0;
  for (; pos < t.size() && t[pos] >= u'0' && t[pos] <= u'9'; ++pos)
    v = std::min<int64_t>(v * 10 + (t[pos].unicode() - u'0'), INT_MAX);
  return static_cast<int>(v);
}

// The number after the first Letter of Part, when a digit follows it; -1 otherwise.
int BoundAfter(const QString &Part, QChar Letter) {
  const qsizetype at = Part.indexOf(Letter);
  return at < 0 ? -1 : DigitsAt(Part, at + 1);
}

bool ParensBalance(const QString &t) {
  int depth = 0;
  for (QChar c : t) {
    if (c == u'(') ++depth;
    if (c == u')' && --depth < 0) return false;
  }
  return depth == 0;
}

// How a variable name of the formula reads the table, found once per name and call.
enum TVarKind : uint8_t {
  vkUnresolved,
  vkRowIx,
  vkColIx,
  vkNCol,
  vkNRow,
  vkSelf,
  vkColumn,
  vkRow,
  vkCell,
  vkNull
};

struct TVarRef {
  TVarKind Kind = vkUnresolved;
  int Col = 0, Row = 0;
};

TVarRef Resolve(const QString &Name) {
  const QString n = Name.toLower();
  if (n == u"rix") return {vkRowIx};
  if (n == u"cix") return {vkColIx};
  if (n == u"ncol") return {vkNCol};
  if (n == u"nrow") return {vkNRow};
  if (n == u"\u00B0") return {vkSelf};
  if (n.size() < 2 || !n[1].isDigit()) return {vkNull};
  const int index = DigitsAt(n, 1);
  if (n[0] == u'c') {
    qsizetype end = 1;
    while (end < n.size() && n[end].isDigit()) ++end;
    // CxRy: the cell of column x and row y.
    if (end + 1 < n.size() && n[end] == u'r') {
      qsizetype last = end + 1;
      while (last < n.size() && n[last].isDigit()) ++last;
      if (last == n.size() && last > end + 1) return {vkCell, index, DigitsAt(n, end + 1)};
    }
    return {vkColumn, index};
  }
  if (n[0] == u'r') return {vkRow, 0, index};
  return {vkNull};
}

// The variables of one ExecuteFormula call.
class TFormulaCells {
 public:
  explicit TFormulaCells(const TDataTable &t) : FTable(t) {}

  int Col = 0, Row = 0;
  bool AnyEmpty = false;

  void Request(const QString &Name, QVariant &Value, int TkPos) {
    if (TkPos >= static_cast<int>(FRefs.size())) FRefs.resize(static_cast<size_t>(TkPos) + 1);
    TVarRef &ref = FRefs[static_cast<size_t>(std::max(TkPos, 0))];
    if (ref.Kind == vkUnresolved) ref = Resolve(Name);
    switch (ref.Kind) {
      case vkRowIx:
        Value = Row;
        break;
      case vkColIx:
        Value = Col;
        break;
      case vkNCol:
        Value = FTable.NrOfColumns();
        break;
      case vkNRow:
        Value = FTable.NrOfRows();
        break;
      case vkSelf:
        Value = Cell(Col, Row);
        break;
      case vkColumn:
        Value = Cell(ref.Col, Row);
        break;
      case vkRow:
        Value = Cell(Col, ref.Row);
        break;
      case vkCell:
        Value = Cell(ref.Col, ref.Row);
        break;
      default:
        Value = QVariant();
    }
  }

  // Whether one of the variables reads a cell without a number at the current cell.
  bool ReadsEmptyCell(const std::vector<TMexVariable> &Variables) {
    for (const TMexVariable &var : Variables) {
      if (AnyEmpty) break;
      QVariant value;
      Request(var.Name, value, var.Pos);
    }
    return AnyEmpty;
  }

 private:
  // A cell without a number, or outside the table, reads 0 and marks the result empty.
  double Cell(int c, int r) {
    if (c < 1 || r < 1 || c > FTable.NrOfColumns() || r > FTable.NrOfRows() ||
        !FTable.IsNumber(c, r)) {
      AnyEmpty = true;
      return 0;
    }
    return FTable.Elem(c, r);
  }

  const TDataTable &FTable;
  std::vector<TVarRef> FRefs;
};

QString EvaluatorText(const QString &Message) {
  const qsizetype colon = Message.indexOf(u':');
  return (colon < 0 ? Message : Message.mid(colon + 1)).trimmed();
}

// Rows the column path evaluates at once.
constexpr int BlockRows = 1024;

// The column path: when every variable reads the current row of a column, or one cell that no
// target cell is, blocks of rows of a target column are evaluated together. Flagged rows are left
// to the evaluator.
class TColumnFormula {
 public:
  TColumnFormula(const TDataTable &t, TMathExpression &exp, const TFormulaTarget &target)
      : FTable(t), FColumns(exp) {
    FUsable = FColumns.Supported();
    for (const TMexVariable &var : FColumns.Variables()) {
      if (!FUsable) return;
      const TVarRef ref = Resolve(var.Name);
      const bool targetRow = ref.Row >= target.FirstRow && ref.Row <= target.LastRow;
      const bool targetCol = ref.Col >= target.FirstCol && ref.Col <= target.LastCol;
      FUsable = ref.Kind == vkColumn || ref.Kind == vkSelf || (ref.Kind == vkRow && !targetRow) ||
                (ref.Kind == vkCell && !(targetRow && targetCol));
      FRefs.push_back(ref);
    }
    FBuffers.resize(FRefs.size() * BlockRows);
    FInputs.resize(FRefs.size());
  }

  bool Usable() const { return FUsable; }

  // Rows First..First+Count-1 of target column Col.
  void Run(int Col, int First, int Count) {
    std::fill_n(Empty, Count, uint8_t(0));
    for (size_t v = 0; v < FRefs.size(); ++v) {
      const TVarRef &ref = FRefs[v];
      double *buffer = FBuffers.data() + v * BlockRows;
      if (ref.Kind == vkColumn || ref.Kind == vkSelf)
        FInputs[v] = Column(ref.Kind == vkSelf ? Col : ref.Col, First, Count, buffer);
      else
        FInputs[v] = Fixed(ref.Kind == vkRow ? Col : ref.Col, ref.Row, Count, buffer);
    }
    FColumns.Run(FInputs.data(), Count, Out, Flagged);
  }

  double Out[BlockRows];
  uint8_t Empty[BlockRows], Flagged[BlockRows];

 private:
  // Rows of column c as the evaluator reads them: a cell without a number (or outside the
  // table) is 0 and makes its row empty.
  const double *Column(int c, int First, int Count, double *buffer) {
    if (c < 1 || c > FTable.NrOfColumns()) {
      std::fill_n(buffer, Count, 0.0);
      std::fill_n(Empty, Count, uint8_t(1));
      return buffer;
    }
    const double *values = FTable.NumericData()->Mat[c - 1].data() + (First - 1);
    bool plain = !FTable.IsCategorial(c);
    for (int i = 0; i < Count && plain; ++i) plain = FTable.IsNumber(c, First + i);
    if (plain) return values;
    for (int i = 0; i < Count; ++i) {
      const bool number = FTable.IsNumber(c, First + i);
      buffer[i] = number ? FTable.Elem(c, First + i) : 0;
      Empty[i] |= !number;
    }
    return buffer;
  }

  const double *Fixed(int c, int r, int Count, double *buffer) {
    const bool number = c >= 1 && c <= FTable.NrOfColumns() && r >= 1 && r <= FTable.NrOfRows() &&
                        FTable.IsNumber(c, r);
    std::fill_n(buffer, Count, number ? FTable.Elem(c, r) : 0.0);
    if (!number) std::fill_n(Empty, Count, uint8_t(1));
    return buffer;
  }

  const TDataTable &FTable;
  TMexColumns FColumns;
  bool FUsable = false;
  std::vector<TVarRef> FRefs;
  std::vector<double> FBuffers;
  std::vector<const double *> FInputs;
};

// One cell through the evaluator; false with errmsg set when it raises.
bool EvaluateCell(TMathExpression &MathExp, TFormulaCells &cells, int c, int r, double &v,
                  QString &errmsg) {
  cells.Col = c, cells.Row = r, cells.AnyEmpty = false;
  try {
    bool ok = true;
    const QVariant result = MathExp.Evaluate();
    // a truth value is a number as within the formula: true -1, false 0
    v = result.typeId() == QMetaType::Bool ? -double(result.toBool()) : result.toDouble(&ok);
    if (!ok) throw EQKTMathExp(QStringLiteral(": the result is not a number"), 0);
  } catch (const EQKTMathExp &e) {
    // The 0 an empty cell reads may be outside a function's domain; the cell is empty then.
    if (MexIsDomainError(e.HelpContext()) && cells.ReadsEmptyCell(MathExp.Translated().Variables))
      return true;
    errmsg = EvaluatorText(e.Message()) + QStringLiteral(" when calculating cell [") +
             QString::number(c) + u',' + QString::number(r) + u']';
    return false;
  }
  return true;
}

// Recomputes the target cells; frOK, or frEvaluation with the cell in Stop.
int ComputeCells(TDataTable &Table, TMathExpression &MathExp, const TFormulaTarget &T, double Low,
                 double High, QString &errmsg, TFormulaStop &Stop) {
  TFormulaCells cells(Table);
  MathExp.OnVarRequest = [&cells](QObject *, const QString &Name, QVariant &Value, int TkPos) {
    cells.Request(Name, Value, TkPos);
  };
  // Made at the first block with a cell to compute, where the evaluator translates the formula.
  std::optional<TColumnFormula> columns;
  const bool clamp = Low != 0 || High != 0;
  TMatrix &values = *Table.NumericData();
  TTableUpdate once(Table);
  bool written = false;
  int result = frOK;
  for (int c = T.FirstCol; c <= T.LastCol && result == frOK; ++c)
    for (int first = T.FirstRow; first <= T.LastRow && result == frOK; first += BlockRows) {
      const int count = std::min(BlockRows, T.LastRow - first + 1);
      if (T.MarkedOnly &&
          !Table.IfAnyCellHasCellState(c, first, c, first + count - 1, csMarkA | csMarkB))
        continue;
      if (!columns) columns.emplace(Table, MathExp, T);
      const bool together = columns->Usable();
      if (together) columns->Run(c, first, count);
      for (int i = 0; i < count; ++i) {
        const int r = first + i;
        const uint8_t state = Table.CellState(c, r);
        if (T.MarkedOnly && (state & (csMarkA | csMarkB)) == 0) continue;
        double v = 0;
        bool empty = false;
        // A row that reads an empty cell is empty, whatever the 0 it read made of the formula.
        if (together && (!columns->Flagged[i] || columns->Empty[i])) {
          v = columns->Out[i], empty = columns->Empty[i];
        } else if (EvaluateCell(MathExp, cells, c, r, v, errmsg)) {
          empty = cells.AnyEmpty;
        } else {
          result = frEvaluation;
          Stop.Col = c, Stop.Row = r;
          break;
        }
        written = true;
        Stop.LeftEmpty += empty ? 1 : 0;
        const uint8_t newState = empty ? csEmpty : state & ~(csNotNumber | csEmpty);
        values.Mat[c - 1][r - 1] = empty ? 0 : clamp ? std::clamp(v, Low, High) : v;
        if (newState != state) Table.SetCellState(c, r, newState);
      }
    }
  MathExp.OnVarRequest = nullptr;
  if (written) Table.ChangedData();
  return result;
}

}  // namespace

TTargetParse ParseFormulaTarget(const QString &Left, int NCols, int NRows, TFormulaTarget &Target) {
  Target = {1, 1, NCols, NRows, Left.contains(QStringLiteral("MARKED"))};
  if (Left == u"ALL" || Left == u"MARKED") return tpOK;
  int c1, r1, c2, r2;
  const qsizetype colon = Left.indexOf(u':');
  if (colon < 0) {
    c1 = c2 = BoundAfter(Left, u'C');
    r1 = r2 = BoundAfter(Left, u'R');
    if (c1 < 0 && r1 < 0) return tpUnreadable;
  } else {
    const QString first = Left.left(std::min<qsizetype>(colon, 30));
    const QString last = Left.mid(colon + 1, 30);
    c1 = BoundAfter(first, u'C'), r1 = BoundAfter(first, u'R');
    c2 = BoundAfter(last, u'C'), r2 = BoundAfter(last, u'R');
    if (c1 < 0 && r1 < 0 && c2 < 0 && r2 < 0) return tpUnreadable;
  }
  // Absent bounds span the table; a first bound must lie in it, a last one is lowered to it.
  c1 = c1 < 0 ? 1 : c1, r1 = r1 < 0 ? 1 : r1;
  c2 = c2 < 0 ? NCols : c2, r2 = r2 < 0 ? NRows : r2;
  if (c1 == 0 || r1 == 0 || c2 == 0 || r2 == 0 || c1 > NCols || r1 > NRows) return tpOutside;
  Target.FirstCol = c1, Target.FirstRow = r1;
  Target.LastCol = std::min(c2, NCols), Target.LastRow = std::min(r2, NRows);
  return tpOK;
}

int ExecuteFormula(const QString &fstr, QString &errmsg, TDataTable &Table,
                   TMathExpression &MathExp, double VRangeLow, double VRangeHigh,
                   TFormulaStop *Stop) {
  errmsg.clear();
  // A refused formula changed nothing: no stop from an earlier run may remain.
  if (Stop) *Stop = {};
  QString work;
  work.reserve(fstr.size());
  for (QChar ch : fstr)
    if (ch != u' ') work += (ch >= u'a' && ch <= u'z') ? ch.toUpper() : ch;
  const qsizetype eq = work.indexOf(u'=');
  if (eq < 0) {
    errmsg = QStringLiteral("MSG_missing_assignment");
    return frNoAssignment;
  }
  const qsizetype assign = work.indexOf(QStringLiteral(":="));
  const QString left = work.left(assign >= 0 ? assign : eq);
  const QString right = work.mid(eq + 1);
  TFormulaTarget target;
  int result = frOK;
  if (right.contains(QStringLiteral("ALL"))) {
    result = frAllOnRight, errmsg = QStringLiteral("MSG_RIGHTVAR_ALL");
    target.LastCol = 0;
  } else if (left.contains(QStringLiteral("CX$$"))) {
    result = frUndefinedTarget, errmsg = QStringLiteral("MSG_target_undefined");
    target.LastCol = 0;
  } else if (const TTargetParse parse =
                 ParseFormulaTarget(left, Table.NrOfColumns(), Table.NrOfRows(), target);
             parse != tpOK) {
    result = frBadTarget, errmsg = QStringLiteral("MSG_formula_wrongid");
    // A target that cannot be read spans the table for the scale check; one outside it is refused.
    if (parse == tpOutside) return result;
    target = {1, 1, Table.NrOfColumns(), Table.NrOfRows(), target.MarkedOnly};
  }
  for (int c = target.FirstCol; c <= target.LastCol; ++c)
    if (Table.IsCategorial(c)) {
      errmsg = QStringLiteral("MSG_categorial_target_vars");
      return frCategorialTarget;
    }
  if (result != frOK) return result;
  if (!ParensBalance(right)) {
    errmsg = QStringLiteral("MSG_formula_parantheses");
    return frUnbalanced;
  }
  if (left.contains(u'(') || left.contains(u')')) {
    errmsg = QStringLiteral("MSG_formula_left_side");
    return frLeftParens;
  }
  MathExp.SetExpression(right);
  PCAValid = false;
  TFormulaStop stop{target};
  result = ComputeCells(Table, MathExp, target, VRangeLow, VRangeHigh, errmsg, stop);
  if (result == frOK) AddToFormulaHistory(fstr);
  if (Stop) *Stop = stop;
  return result;
}

std::vector<TFormulaText> ChangedBeforeStop(const TFormulaStop &Stop) {
  const TFormulaTarget &t = Stop.Target;
  std::vector<TFormulaText> texts;
  if (Stop.Col == 0) return texts;
  const auto n = [](int v) { return QString::number(v); };
  if (Stop.Col > t.FirstCol)
    texts.push_back({QStringLiteral("MSG_formula_changed_columns"),
                     {n(t.FirstCol), n(Stop.Col - 1), n(t.FirstRow), n(t.LastRow)}});
  if (Stop.Row > t.FirstRow)
    texts.push_back({QStringLiteral("MSG_formula_changed_rows"),
                     {n(t.FirstRow), n(Stop.Row - 1), n(Stop.Col)}});
  return texts;
}

void AddToFormulaHistory(const QString &Formula) {
  auto &h = FormulaHistory;
  const int newest = FormulaHistoryIndex;
  const auto next = [](int i) { return i % FormulaHistorySize + 1; };
  int found = 0;
  for (int i = 1; i <= FormulaHistorySize; ++i)
    if (h[i] == Formula) found = i;
  if (found == 0) {
    FormulaHistoryIndex = next(newest);
    h[FormulaHistoryIndex] = Formula;
    return;
  }
  for (int i = found; i != newest; i = next(i)) h[i] = h[next(i)];
  h[newest] = Formula;
}

QStringList FormulaHistoryNewestFirst() {
  QStringList list;
  int i = FormulaHistoryIndex;
  for (int k = 0; k < FormulaHistorySize; ++k) {
    if (!FormulaHistory[i].isEmpty()) list << FormulaHistory[i];
    i = i == 1 ? FormulaHistorySize : i - 1;
  }
  return list;
}
