// How a person selects the whole text of a number field before typing a new one: a double click
// on it, or a click and Ctrl+A, at a person's pace.
#pragma once

#include <QApplication>
#include <QTest>
#include <QWidget>

inline void SelectWhole(QWidget *Under, QPoint At, bool DoubleClick, int Pace) {
  if (DoubleClick) {
    QTest::mouseDClick(Under, Qt::LeftButton, {}, At, Pace);
    return;
  }
  QTest::mouseClick(Under, Qt::LeftButton, {}, At, Pace);
  QTest::keyClick(QApplication::focusWidget(), Qt::Key_A, Qt::ControlModifier, Pace);
}
