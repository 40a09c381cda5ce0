// Controls shared by the surface, contour and scatter-plot matrix windows: translated texts,
// numeric inputs with gauge, the column choice through the variable selection dialog and the
// worker run of a gridding with the progress window.
#pragma once

#include "controls/numiotext.h"

#include <QString>
#include <QStringList>

#include <functional>
#include <vector>

class QCheckBox;
class QGroupBox;
class QRadioButton;
class QToolButton;
class QWidget;
class TColSel;
class TNumIO2;

// The translation of Key ("BF_" keys without their prefix, as the language files hold them).
QString XyzTr(const QString &Key, const QStringList &Params = {});
// A numeric input with gauge, Label at its left, from Low to High in steps of Step holding Value;
// Changed runs on every change of the value, typed or by the gauge.
TNumIO2 *NewXyzInput(QWidget *Parent, const char *Name, const QString &Label, TInFormat Format,
                     double Low, double High, double Step, double Value,
                     const std::function<void()> &Changed);
QCheckBox *NewXyzCheck(QWidget *Parent, const char *Name, const QString &Text, bool On);
// A group box titled Title (object name Name) with one radio button per (name, text) item, the
// first checked; Buttons receives them in order.
QGroupBox *NewXyzRadioGroup(QWidget *Parent, const char *Name, const QString &Title,
                            const std::vector<std::pair<const char *, const char *>> &Items,
                            std::vector<QRadioButton *> &Buttons);
// A selector of 20 colours holding Color, its names translated; Changed runs on a new colour.
TColSel *NewXyzColorSelector(QWidget *Parent, const char *Name, TColor Color,
                             const std::function<void()> &Changed);
// The column the user picks in the variable selection dialog under Caption (translated), Current
// preselected; 0 when cancelled.
int ChooseXyzColumn(const QString &Caption, int Current);
// Runs Work on a worker with the progress window; Work's progress report answers false once
// Abort was pressed or Stop answers true (tested on the worker). Answers what Work answered.
bool RunGridding(const std::function<bool(const std::function<bool(int Percent)> &)> &Work,
                 const std::function<bool()> &Stop);

// The gridding runs of a window. A request during a run makes it start over once it returns;
// a close during a run waits for its end, since the run's event loop lives on the window's stack.
class TGriddingRuns {
 public:
  explicit TGriddingRuns(QWidget *Window) : FWindow(Window) {}
  // Runs Pass until no request came during it (Pass answers false to stop), then Finished.
  void Run(const std::function<bool()> &Pass, const std::function<void()> &Finished = {});
  // True when the pass under way is to be given up: a new one is due or the window closes.
  bool Superseded() const { return FRerun || FCloseAfterRun; }
  // True (the close is put off until the run ends) while a run is under way.
  bool PutOffClose();
  // Closes the window now, or when the run ends.
  void Close();

 private:
  QWidget *FWindow;
  bool FRunning = false, FRerun = false, FCloseAfterRun = false;
};
