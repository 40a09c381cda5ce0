// The coupling rule of joint layers.
#include "charts/jointlayers.h"

#include "charts/charterrors.h"
#include "charts/deridicore.h"

// Keeps two independent master tables, one per axis, and gives a layer its master's range at the
// moment of coupling.
TJointLayers::TJointLayers(TDEridiCore *Owner, QObject *parent) : QObject(parent), FOwner(Owner) {
  ResetComp();
}

void TJointLayers::ResetComp() {
  for (int i = 0; i < NrOfLayers; ++i) FMasterLayerX[i] = FMasterLayerY[i] = i + 1;
}

void TJointLayers::Assign(const TJointLayers &Source) {
  FMasterLayerX = Source.FMasterLayerX;
  FMasterLayerY = Source.FMasterLayerY;
  OnChange = Source.OnChange;
  FOwner = Source.FOwner;
}

void TJointLayers::Couple(std::array<int, NrOfLayers> &masters, bool xAxis, int n, int m) {
  if (!InRange(n)) return;
  if (!InRange(m))
    throw EQKTDEridiError(QStringLiteral("Destination layer %1 is out of range").arg(m));
  if (m == n) {
    masters[n - 1] = n;
    return;
  }
  // This check and the next keep couplings one level deep: with 2 following 1, neither 3 to 2 nor
  // 1 to 3 is accepted. Both run before the table changes, so a throw leaves it as it was.
  if (masters[m - 1] != m)
    throw EQKTDEridiError(QStringLiteral("Destination layer %1 is already joined").arg(m));
  QStringList followers;
  for (int i = 1; i <= NrOfLayers; ++i)
    if (i != n && masters[i - 1] == n) followers << QString::number(i);
  if (!followers.isEmpty())
    throw EQKTDEridiError(QStringLiteral("Layer %1 is joined by other layers (%2)")
                              .arg(n)
                              .arg(followers.join(QStringLiteral(", "))));
  masters[n - 1] = m;
  if (FOwner) {
    // Only the coupled axis is read from m; the other comes from n itself, so that layer's own
    // range is passed back.
    const TScaleProps &sx = *FOwner->ScalePropsX(xAxis ? m : n);
    const TScaleProps &sy = *FOwner->ScalePropsY(xAxis ? n : m);
    FOwner->ApplyLayerRange(n, sx.RangeLow(), sy.RangeLow(), sx.RangeHigh(), sy.RangeHigh(), false,
                            false);
  }
  if (OnChange) OnChange(this);
}
