// Text labels and crosshairs of the chart window reached by number.
#include "charts/charterrors.h"
#include "charts/deridi.h"

// Gives access to the text labels by one-based number, throwing when the number is out of range,
// and replaces labels or crosshairs through AssignKeepingHandler followed by RedrawIfAuto.
TTextLabel &TCustomDEridi::TextLabels(int ix) const {
  if (ix < 1 || ix > NrOfTextLabels)
    throw EQKTDEridiError(
        QStringLiteral("Component \"%1\": invalid index into TextLabel array").arg(objectName()));
  return TextLabel(ix);
}

void TCustomDEridi::SetTextLabels(int ix, const TTextLabel &Label) {
  // TextLabels checks the index first, so a bad one throws before anything is assigned or redrawn.
  AssignKeepingHandler(TextLabels(ix), Label);
  RedrawIfAuto();
}

void TCustomDEridi::SetCrossHairN(int n, const TCrossHair &value) {
  AssignKeepingHandler(CrossHair(n), value);
  RedrawIfAuto();
}
