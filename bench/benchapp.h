// Widgets need an application: one offscreen QApplication for the whole benchmark run, made on
// first use. The run's main (benchmain.cpp) ends the worlds built on it and then the application
// itself before the statics go, as the program ends its windows and its application object.
#pragma once

#include <QApplication>

#include <functional>
#include <memory>
#include <vector>

inline std::unique_ptr<QApplication> &BenchAppObject() {
  static std::unique_ptr<QApplication> app;
  return app;
}

// What ends before the application: the worlds built on it, the last built first.
inline std::vector<std::function<void()>> &BenchAppEnds() {
  static std::vector<std::function<void()>> ends;
  return ends;
}

inline QApplication &BenchApp() {
  static int argc = 1;
  static char name[] = "varelo_bench";
  static char *argv[] = {name, nullptr};
  std::unique_ptr<QApplication> &app = BenchAppObject();
  if (!app) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    app = std::make_unique<QApplication>(argc, argv);
  }
  return *app;
}

// The world of type T (windows and what they show), built once on the application and ended
// before it.
template <class T>
T &BenchWorld() {
  static T *world = [] {
    BenchApp();
    auto *built = new T;
    BenchAppEnds().push_back([built] { delete built; });
    return built;
  }();
  return *world;
}

inline void EndBenchApp() {
  std::vector<std::function<void()>> &ends = BenchAppEnds();
  while (!ends.empty()) {
    const std::function<void()> end = std::move(ends.back());
    ends.pop_back();
    end();
  }
  BenchAppObject().reset();
}
