// The frame properties of the analysis windows.
#include "scripting/windowbindings/hostwindowparts.h"

#include "scripting/windowbindings/hostwindowhandles.h"
#include "shell/frmvarelo.h"
#include "shell/frmwindowframe.h"

#include <QToolButton>
#include <QWidget>

namespace {

QWidget &Form(const TPsCall &c) {
  return ScriptWindow<QWidget>(c);
}

// Returns nullptr for a window without this button; both callers handle that case.
QToolButton *MDIToggle(QWidget *Form) {
  return Form->findChild<QToolButton *>(QStringLiteral("OOButMDI"));
}

// Takes the numbers FormWindowState returns; a value other than 1 or 2, such as 0 or 7, restores
// the normal state.
void SetFormWindowState(QWidget *Form, int State) {
  QWidget *frame = OuterFrame(Form);
  switch (State) {
    case 1:
      frame->showMinimized();
      break;
    case 2:
      frame->showMaximized();
      break;
    default:
      frame->showNormal();
  }
}

// Frame geometry: one of its four numbers read or replaced.
enum TSide { sdLeft, sdTop, sdWidth, sdHeight };

// The array follows the order of TSide: sdWidth is 2 and picks g.width().
int Side(QWidget *Form, TSide s) {
  const QRect g = OuterFrame(Form)->geometry();
  const int v[] = {g.x(), g.y(), g.width(), g.height()};
  return v[s];
}

// moveLeft and moveTop shift the frame and keep its size, while setWidth and setHeight keep its
// top left corner. A frame at (10, 20) of 300 x 200 given Left = 50 ends at (50, 20), still 300 x
// 200.
void SetSide(QWidget *Form, TSide s, int v) {
  QWidget *frame = OuterFrame(Form);
  QRect g = frame->geometry();
  if (s == sdLeft) g.moveLeft(v);
  if (s == sdTop) g.moveTop(v);
  if (s == sdWidth) g.setWidth(v);
  if (s == sdHeight) g.setHeight(v);
  frame->setGeometry(g);
}

// The side is captured by value because both functions are called long after SideRow has returned.
TPropertyRow SideRow(const char *Name, TSide s) {
  return {QString::fromLatin1(Name), QStringLiteral("integer"),
          [s](TPsCall &c) { c.SetInt(Side(&Form(c), s)); },
          [s](TPsCall &c) { SetSide(&Form(c), s, int(c.Int(0))); }};
}

}  // namespace

// A window without the toggle counts as not attached.
bool FormAttached(QWidget *Form) {
  QToolButton *mdi = MDIToggle(Form);
  return mdi && mdi->isChecked();
}

void SetFormAttached(QWidget *Form, bool On) {
  if (QToolButton *mdi = MDIToggle(Form))
    mdi->setChecked(On);
  else
    AttachFormToDesktop(Form, On);
}

int FormWindowState(QWidget *Form) {
  const QWidget *frame = OuterFrame(Form);
  // Minimised is tested first: Qt can keep the maximised flag on a minimised window, and such a
  // window reports 1.
  return frame->isMinimized() ? 1 : frame->isMaximized() ? 2 : 0;
}

QString FormWatchText(QWidget *Form, const QString &Prop) {
  if (Prop == u"attachedform")
    return FormAttached(Form) ? QStringLiteral("TRUE") : QStringLiteral("FALSE");
  if (Prop == u"windowstate") {
    // Indexed by the result of FormWindowState, so the order must stay 0, 1, 2. State 2 gives
    // 'wsMaximized', with the single quotes included.
    static const char *const states[] = {"wsNormal", "wsMinimized", "wsMaximized"};
    return u'\'' + QLatin1String(states[FormWindowState(Form)]) + u'\'';
  }
  static const QString sides[] = {QStringLiteral("left"), QStringLiteral("top"),
                                  QStringLiteral("width"), QStringLiteral("height")};
  // The names stand in the order of TSide, so the index found is also the side to read.
  for (int s = sdLeft; s <= sdHeight; ++s)
    if (Prop == sides[s]) return QString::number(Side(Form, TSide(s)));
  return QString();
}

TPropertyRow FormRow(const char *Name) {
  const QString name = QString::fromLatin1(Name);
  if (name == u"AttachedForm")
    return {name, QStringLiteral("boolean"), [](TPsCall &c) { c.SetBool(FormAttached(&Form(c))); },
            [](TPsCall &c) { SetFormAttached(&Form(c), c.Bool(0)); }};
  if (name == u"WindowState")
    return {name, QStringLiteral("TWindowState"),
            [](TPsCall &c) { c.SetInt(FormWindowState(&Form(c))); },
            [](TPsCall &c) { SetFormWindowState(&Form(c), int(c.Int(0))); }};
  static const char *const sides[] = {"Left", "Top", "Width", "Height"};
  for (int s = sdLeft; s <= sdHeight; ++s)
    if (name == QLatin1String(sides[s])) return SideRow(Name, TSide(s));
  // The comparison is case sensitive, unlike the lower-case names of FormWatchText: "Left" finds
  // its row, "left" ends here.
  throw std::logic_error("no frame property " + std::string(Name));
}
