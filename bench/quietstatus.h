// A run status that shows nothing, for benchmarks of script runs.
#pragma once

#include "scripting/host/scriptrun.h"

struct TQuietStatus : TScriptRunStatus {
  void PanelSizes(int &W, int &L, int &B) const override { W = 600, L = 100, B = 24; }
  void PlaceScriptBar(bool, const TScriptBarPlacement &) override {}
  void SetScriptBarPosition(int) override {}
  void SetMainBarPosition(int) override {}
  void ProcessEvents() override {}
};
