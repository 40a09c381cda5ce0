// The MATLAB script export.
#include "shell/matlabtext.h"

#include "datatable/datatable.h"
#include "foundation/formatting.h"
#include "shell/commdata.h"
#include "shell/currentdataset.h"
#include "shell/textfilewriting.h"

namespace {

// Each value adds 15 to a line's count; past 80 the line is continued.
constexpr int ValueWeight = 15;
constexpr int LineWeight = 80;

// Row's values; the lines its continuations end go to Out, the open rest is returned.
QString DataLine(const TDataTable &Data, int Row, int Precision, double Indef, QStringList &Out) {
  QString line = Row == 1 ? QStringLiteral("VRLODAT = [") : QString();
  const int m = Data.NrOfColumns();
  int count = 0;
  for (int c = 1; c <= m; ++c) {
    const double v = Data.IsNumber(c, Row) ? Data.Elem(c, Row) : Indef;
    line += FormatFloatFitWhole(v, Precision + 6, Precision) + u' ';
    count += ValueWeight;
    if (count > LineWeight && c < m) {
      Out << line + QStringLiteral("...");
      line.clear();
      count = 0;
    }
  }
  return line;
}

}  // namespace

QStringList MatlabScriptLines(const TDataTable &Data, int Precision, double Indef) {
  const int n = Data.NrOfRows(), m = Data.NrOfColumns();
  QStringList out;
  if (n == 0) {
    // "VRLODAT = [CLASSINFO = [];" would not run: empty matrices of the right shape instead.
    out << QStringLiteral("VRLODAT = zeros(0,%1);").arg(m)
        << QStringLiteral("CLASSINFO = zeros(0,1);");
  } else {
    for (int r = 1; r <= n; ++r) {
      const QString last = DataLine(Data, r, Precision, Indef, out);
      out << last + QLatin1String(r < n ? ";" : "];");
    }
    out << QStringLiteral("CLASSINFO = [") + QString::number(Data.RowAttrib(1));
    for (int r = 2; r <= n; ++r) out << QString::number(Data.RowAttrib(r));
    out << QStringLiteral("];");
  }
  out << QStringLiteral("disp ('VRLODAT (%1x%2) and CLASSINFO (%1x1) loaded')").arg(n).arg(m);
  return out;
}

bool ExportMatlabText(const QString &FileName, QString &Error) {
  TOutTextFile f;
  if (f.Open(FileName)) {
    for (const QString &line : MatlabScriptLines(CurrentDataTable(), ExportPrecision, IndefValue))
      f.WriteLn(line);
    if (f.Close()) return true;
  }
  Error = f.ErrorString();
  return false;
}
