// Exceptions never leave a widget's event handler: a failed gesture leaves the display as it was.
#pragma once

#include <exception>

template <class F>
void Guarded(F &&f) {
  try {
    f();
  } catch (const std::exception &) {
  }
}
