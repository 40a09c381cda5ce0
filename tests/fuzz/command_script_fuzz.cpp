// Command scripts (.isc) run over a small data table with a host that reaches no window, and the
// Davedor hints read from the same file.
#include "fuzzsubjects.h"

#include "datatable/datatable.h"
#include "shell/cmdscript.h"

namespace {
// Every window is missing: the commands that need one fail as unknown commands.
class TNoWindows : public TCommandScriptHost {
 public:
  void SuppressDataPaint(bool) override {}
  void Broadcast(int, int) override {}
  void SetCaption(const QString &) override {}
  void EnableRevert(bool) override {}
  void ShowDataComment() override {}
  void PumpMessages() override {}
  bool ConfirmReplaceData() override { return true; }
  bool PlotWindowsAvailable() const override { return false; }
  int NewChart(int) override { return 0; }
  bool ChartOpen(int) const override { return false; }
  void ArrangeWindows() override {}
  void FreeAllCharts() override {}
  bool ApplyChart(int, const TChartChanges &) override { return false; }
  bool ZoomChart(int) override { return false; }
  void ShowDavedor(bool) override {}
  void PlaceDavedor(const QString &, int) override {}
  void SetDavedorHtml(const QString &) override {}
  bool OpenCorrFunc(const TCorrFuncRequest &) override { return false; }
  bool OpenMLR() override { return false; }
  bool OpenStatTests() override { return false; }
  bool OpenRot3D(int, int, int) override { return false; }
  bool OpenRidgeReg(const TRidgeRequest *) override { return false; }
  bool Filter(const TFilterRequest &, TDataTable &) override { return false; }
  bool BeginFormulas() override { return false; }
  int ExecuteFormula(const QString &, QString &) override { return 0; }
  void EndFormulas() override {}
};
}  // namespace

VARELO_FUZZ_TARGET(command_script) {
  const QString path = InputFile(input, QStringLiteral(".isc"));
  TDataTable table;
  FillSample(table);
  TNoWindows host;
  TCommandScript script(table, host);
  // A script may rightly ask for a table of the most cells; here a small one shows the bound.
  script.MaxCells = 100'000;
  int lines = 0;
  QString error;
  int result = 0;
  CheckedRead("TCommandScript::Execute", [&] { result = script.Execute(path, lines, error); });
  if (table.NrOfColumns() * int64_t(table.NrOfRows()) > script.MaxCells)
    BreakContract("TCommandScript::Execute: the table grew beyond the cells allowed");
  if (result != 0 && error.isEmpty())
    BreakContract("TCommandScript::Execute: a failure without its text");
  CheckedRead("ReadDavedorHints", [&] { ReadDavedorHints(path); });
}
