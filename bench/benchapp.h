// Widgets need an application: one offscreen QApplication for the whole benchmark run.
#pragma once

#include <QApplication>

inline QApplication &BenchApp() {
  static int argc = 1;
  static char name[] = "varelo_bench";
  static char *argv[] = {name, nullptr};
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  static QApplication app(argc, argv);
  return app;
}
