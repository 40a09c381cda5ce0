// The error raised when checked integer arithmetic leaves the 32-bit range.
#pragma once

#include "foundation/errors.h"

class EIntOverflow : public EQKTError {
 public:
  EIntOverflow() : EQKTError(QStringLiteral("Integer overflow")) {}
  using EQKTError::EQKTError;
};
