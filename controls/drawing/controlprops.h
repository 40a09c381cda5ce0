// The setter rule of the self-drawn controls: a new value is stored and repainted, the current
// value changes nothing. And the room their left caption gets.
#pragma once

#include <QFontMetrics>
#include <QString>
#include <QWidget>

#include <algorithm>

template <class T>
void StoreAndUpdate(QWidget *control, T &field, const T &value) {
  if (field == value) return;
  field = value;
  control->update();
}

// The space left of a control's box: the set value, or more when the caption needs it (7 px
// before the text and 5 after it, as the painters place it).
inline int LeftSpaceForCaption(const QFontMetrics &fm, const QString &Caption, int SetSpace) {
  return std::max(SetSpace, Caption.isEmpty() ? 0 : fm.horizontalAdvance(Caption) + 12);
}
