// Exception classes of the statistics and numerics library.
#pragma once

#include "foundation/errors.h"

class EQKTStatisError : public EQKTError {
  using EQKTError::EQKTError;
};
class EQKTMath2Error : public EQKTError {
  using EQKTError::EQKTError;
};
