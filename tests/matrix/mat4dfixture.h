// Shared setup of the TMat4D tests: an array whose cells tell their own indices.
#pragma once

#include "matrix/mat4d.h"

// Cell (c, r, l, t) holds c + 10 r + 100 l + 1000 t.
inline double Code(int c, int r, int l, int t) {
  return c + 10 * r + 100 * l + 1000 * t;
}

inline void FillCoded(TMat4D &m) {
  for (int t = 1; t <= m.NrOfTimeSlots(); ++t)
    for (int l = 1; l <= m.NrOfLayers(); ++l)
      for (int r = 1; r <= m.NrOfRows(); ++r)
        for (int c = 1; c <= m.NrOfColumns(); ++c)
          m.Mat[t - 1][l - 1][r - 1][c - 1] = Code(c, r, l, t);
}
