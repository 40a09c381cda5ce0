// The windows of the higher folders by class name ("TFrmPCA"): how to build each one, whether the
// program body builds it at start, the extra steps of its launch and the program-wide reference
// to the window that exists. The shell creates and finds these windows only here.
#pragma once

#include <QString>
#include <QStringList>

#include <functional>

class QObject;

struct TWindowClass {
  // Builds the window owned by the application (no parent); may throw.
  std::function<QObject *()> Factory;
  bool CreatedAtStart = false;
  // The extra steps of a launch on the window's own controls; Created is true when this launch
  // built it. May throw.
  std::function<void(QObject *Form, bool Created)> LaunchHook{};
};

// A second registration of a name replaces the first (its existing window stays referenced).
void RegisterWindowClass(const QString &ClassName, const TWindowClass &Class);
void UnregisterWindowClass(const QString &ClassName);
bool WindowClassRegistered(const QString &ClassName);
bool WindowClassIsBuiltAtStart(const QString &ClassName);
// The names of the registered classes, sorted.
QStringList RegisteredWindowClasses();

// The program-wide reference; nullptr while no window of the class exists. A destroyed window
// empties it by itself.
QObject *GlobalForm(const QString &ClassName);
// Form becomes the reference of its own class name (registered or not); nullptr empties it.
void SetGlobalForm(const QString &ClassName, QObject *Form);

// Builds a window with the class's factory; nullptr when the class is not registered or the
// factory gave nothing. What the factory throws passes on.
QObject *NewRegisteredForm(const QString &ClassName);
// NewRegisteredForm, and the window becomes the reference (nothing is referenced when it throws).
QObject *CreateRegisteredForm(const QString &ClassName);
// Runs the class's launch hook when it has one (exceptions pass on).
void RunLaunchHook(const QString &ClassName, QObject *Form, bool Created);

// The windows the program body builds after the main window, in their order.
const QStringList &StartWindowOrder();
