// The setter rule of the self-drawn controls: a new value is stored and repainted, the current
// value changes nothing.
#pragma once

#include <QWidget>

template <class T>
void StoreAndUpdate(QWidget *control, T &field, const T &value) {
  if (field == value) return;
  field = value;
  control->update();
}
