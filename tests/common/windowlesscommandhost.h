// A command-script host without windows, for the benchmark and the fuzz target of command
// scripts.
#pragma once

#include "shell/cmdscript.h"

// Every window call does nothing and answers Succeed: with true a script's window commands run
// through, with false the commands that need a window fail as unknown commands.
template <bool Succeed>
class TWindowlessCommandHost : public TCommandScriptHost {
 public:
  void SuppressDataPaint(bool) override {}
  void Broadcast(int, int) override {}
  void SetCaption(const QString &) override {}
  void EnableRevert(bool) override {}
  void ShowDataComment() override {}
  void StartNewReport() override {}
  void PumpMessages() override {}
  bool ConfirmReplaceData() override { return true; }  // the changed data may go
  bool PlotWindowsAvailable() const override { return Succeed; }
  int NewChart(int Slot) override { return Succeed ? Slot : 0; }
  bool ChartOpen(int) const override { return false; }
  void ArrangeWindows() override {}
  void FreeAllCharts() override {}
  bool ApplyChart(int, const TChartChanges &) override { return Succeed; }
  bool ZoomChart(int) override { return Succeed; }
  void ShowDavedor(bool) override {}
  void PlaceDavedor(const QString &, int) override {}
  void SetDavedorHtml(const QString &) override {}
  bool OpenCorrFunc(const TCorrFuncRequest &) override { return Succeed; }
  bool OpenMLR() override { return Succeed; }
  bool OpenStatTests() override { return Succeed; }
  bool OpenRot3D(int, int, int) override { return Succeed; }
  bool OpenRidgeReg(const TRidgeRequest *) override { return Succeed; }
  bool Filter(const TFilterRequest &, TDataTable &) override { return Succeed; }
  bool BeginFormulas() override { return Succeed; }
  int ExecuteFormula(const QString &, QString &) override { return 0; }
  void EndFormulas() override {}
};
