// Coupling of a layer's x or y range to another layer of the same chart, one level deep.
#pragma once

#include "foundation/basetypes.h"

#include <QObject>

#include <array>

class TDEridiCore;

inline constexpr int NrOfLayers = 16;

class TJointLayers : public QObject {
 public:
  // Owner is the chart whose ranges the couplings set.
  explicit TJointLayers(TDEridiCore *Owner, QObject *parent = nullptr);

  TNotifyEvent OnChange;

  // Every layer controls itself again; no notification.
  void ResetComp();
  // Copies both couplings, the owner and OnChange; fires nothing.
  void Assign(const TJointLayers &Source);
  void AssignTo(TJointLayers &Dest) const { Dest.Assign(*this); }

  // The layer (1..16) controlling the x (y) range of Layer; Layer itself when uncoupled.
  // 0 for a layer outside 1..16.
  int XControlledBy(int Layer) const { return InRange(Layer) ? FMasterLayerX[Layer - 1] : 0; }
  int YControlledBy(int Layer) const { return InRange(Layer) ? FMasterLayerY[Layer - 1] : 0; }
  // Couples Layer (1..16) to Master: the layer takes the master's range and OnChange fires;
  // Master = Layer uncouples silently; a Layer outside 1..16 is ignored. EQKTDEridiError for a
  // master outside 1..16, a master that follows another layer, or a layer that other layers follow;
  // nothing changes then.
  void SetXControlledBy(int Layer, int Master) { Couple(FMasterLayerX, true, Layer, Master); }
  void SetYControlledBy(int Layer, int Master) { Couple(FMasterLayerY, false, Layer, Master); }

 private:
  static bool InRange(int Layer) { return Layer >= 1 && Layer <= NrOfLayers; }
  void Couple(std::array<int, NrOfLayers> &masters, bool xAxis, int n, int m);

  std::array<int, NrOfLayers> FMasterLayerX{};
  std::array<int, NrOfLayers> FMasterLayerY{};
  TDEridiCore *FOwner;
};
