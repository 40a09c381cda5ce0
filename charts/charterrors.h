// The exception class of the charts.
#pragma once

#include "foundation/errors.h"

class EQKTDEridiError : public EQKTError {
  using EQKTError::EQKTError;
};
