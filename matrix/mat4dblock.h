// Clamped blocks of a TMat4D and their walk in scan order, shared by its source files.
#pragma once

#include "foundation/calcprogress.h"
#include "foundation/errors.h"
#include "matrix/mat4d.h"

#include <cstdint>
#include <exception>

// 1-based bounds, clamped into the array and put in order.
struct TBlock4D {
  int X0, X1, Y0, Y1, Z0, Z1, T0, T1;
  int64_t Pixels() const { return int64_t(X1 - X0 + 1) * (Y1 - Y0 + 1); }
  int64_t Count() const { return Pixels() * (Z1 - Z0 + 1) * (T1 - T0 + 1); }
};

inline TBlock4D ClampBlock4D(const TMat4D &m, int LowCol, int HighCol, int LowRow, int HighRow,
                             int LowLayer, int HighLayer, int LowTimeSlot, int HighTimeSlot) {
  m.MakeValidColRange(LowCol, HighCol);
  m.MakeValidRowRange(LowRow, HighRow);
  m.MakeValidLayerRange(LowLayer, HighLayer);
  m.MakeValidTSlotRange(LowTimeSlot, HighTimeSlot);
  return {LowCol, HighCol, LowRow, HighRow, LowLayer, HighLayer, LowTimeSlot, HighTimeSlot};
}

// Global progress over n steps: the counter advances at every (n / 100 + 1)-th step.
class TGlobalSteps {
 public:
  explicit TGlobalSteps(int64_t n) : FStep(n / 100 + 1) {}
  void Next() {
    if (++FCount % FStep == 0) AdvanceCalcProgress();
  }

 private:
  int64_t FStep;
  int64_t FCount = 0;
};

// visit(x, y, z, t, value) over the block in scan order; with progress, global steps per pixel.
template <class F>
void Walk4D(const TMat4D &m, const TBlock4D &b, bool progress, F &&visit) {
  TGlobalSteps steps(b.Pixels());
  for (int x = b.X0; x <= b.X1; ++x)
    for (int y = b.Y0; y <= b.Y1; ++y) {
      for (int z = b.Z0; z <= b.Z1; ++z)
        for (int t = b.T0; t <= b.T1; ++t) visit(x, y, z, t, m.Mat[t - 1][z - 1][y - 1][x - 1]);
      if (progress) steps.Next();
    }
}

// A zeroed store of Nt time slots of Nl layers of Nr rows of Nc columns; EQKTMatrixError "not
// enough memory on heap" when it cannot be had.
inline TDouble4DArray NewStore4D(const TMat4D &m, int Nc, int Nr, int Nl, int Nt) {
  try {
    // Built row by row: a filled prototype slot copied Nt times would hold one slot twice.
    TDouble4DArray cells(Nt);
    for (TDouble3DArray &slot : cells) {
      slot.resize(Nl);
      for (TDouble2DArray &layer : slot) layer.assign(Nr, TDoubleArray(Nc, 0.0));
    }
    return cells;
  } catch (const std::exception &) {
    RaiseComponentError<EQKTMatrixError>(&m, MsgNotEnoughMemory);
  }
}
