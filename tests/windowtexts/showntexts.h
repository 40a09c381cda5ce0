// The texts a window shows a user, each with the width it needs and the width its widget gives
// it, gathered from the visible widgets as Qt's style lays them out.
#pragma once

#include "foundation/basetypes.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <functional>
#include <utility>
#include <vector>

class QWidget;

enum TShownKind {
  skLabel,
  skButton,
  skGroupTitle,
  skTab,
  skHeader,
  skWindowTitle,
  skSideText,
  skListItem
};

struct TShownText {
  QString Where;  // the widget's path below the window: object names, else class names
  TShownKind Kind = skLabel;
  QString Text;         // as the user reads it (mnemonics and markup removed)
  QString ObjectName;   // of the widget that shows it
  QString ClassName;    // of that widget
  int Needed = 0;       // pixels the whole text needs; 0: not measured
  int Room = 0;         // pixels the widget gives it
  bool Elided = false;  // the widget shortened it itself
  bool HasToolTip = false;
};

// The texts of Window's visible widgets (Window's title included), as laid out now.
QList<TShownText> ShownTexts(QWidget *Window);

// Why Text may not be shown: it is an internal name (translation key, widget name or class name,
// a colour's code, a header with a mnemonic); empty when it is fine. Names holds the window's
// object and class names.
QString InternalNameFault(const TShownText &Text, const QStringList &Names);
// Why the text is cut: it needs more room than it gets, or was elided without a tool tip; empty
// when it is shown whole.
QString CutTextFault(const TShownText &Text);

// The window of a registered Class as a launch finds or builds it: the start window when the
// class is built at start (AtStart true), else a new one; null when the class builds no widget
// (the object is freed then). Throws when building fails.
QWidget *RegisteredWindow(const QString &Class, bool &AtStart);
// RegisteredWindow for a test: a window that cannot be built is a failure of the test naming its
// class, and gives null.
QWidget *BuiltRegisteredWindow(const QString &Class, bool &AtStart);
// The sub-window frame around Form on the desktop, else Form.
QWidget *FrameOf(QWidget *Form);
// The windows the program builds outside the registry, by class name, each with how to build it.
std::vector<std::pair<QString, std::function<QWidget *()>>> WindowsOutsideTheRegistry();
// The program's windows registered as at its start, once in this test program.
void RegisterProgramWindowsOnce();
// The language of the file (in resources/lang/) loaded as the program loads it at start, before
// the main window is built; false when the file cannot be read.
bool LoadShippedLanguage(const char *File, TLanguage Language);
