// Checked calls into the windows of the higher folders.
#include "shell/frmwindowcalls.h"

#include "charts/deridi.h"
#include "controls/messagedialog.h"
#include "controls/translator.h"
#include "datatable/datatable.h"
#include "shell/progdirs.h"

#include <QMdiSubWindow>
#include <QMetaObject>
#include <QTabWidget>
#include <QToolButton>

namespace {

// Gives "nil" for a missing window, so that a report can be written without one.
QString ClassOf(const QObject *form) {
  return form ? QString::fromLatin1(form->metaObject()->className()) : QStringLiteral("nil");
}

// Hands done through unchanged, so callers can return the result directly; a failure is reported
// on the way.
bool Checked(bool done, const QObject *form, const char *member) {
  if (!done) ReportFailedFormCall(form, QString::fromLatin1(member));
  return done;
}

// On the desktop a window sits inside a QMdiSubWindow, and that outer frame is returned; a free
// window stands for itself. Null when form is null or no widget.
const QWidget *Frame(const QObject *form) {
  const auto *widget = qobject_cast<const QWidget *>(form);
  if (!widget) return nullptr;
  if (auto *frame = qobject_cast<const QMdiSubWindow *>(widget->parentWidget())) return frame;
  return widget;
}

}  // namespace

// The log line is written before the message appears. Without a translator the bare name serves as
// text, such as "nil.ZoomTo11" for a call without a window.
void ReportFailedFormCall(const QObject *Form, const QString &Member) {
  const QString name = ClassOf(Form);
  WriteActionLog(1, QStringLiteral("    - Call failed: ") + name + u'.' + Member);
  const QString text =
      Translator ? Translator->Translate(QStringLiteral("MSG_window_call_failed"), {name, Member})
                 : name + u'.' + Member;
  MsgDialog(text, mtError, {mbOK}, 0);
}

// The direct connection runs the method before this returns. True means that a method of this name
// and signature was found and run; what it returned itself is not looked at.
bool InvokeFormMethod(QObject *Form, const char *Method) {
  return Checked(Form && QMetaObject::invokeMethod(Form, Method, Qt::DirectConnection), Form,
                 Method);
}

bool InvokeFormMethod(QObject *Form, const char *Method, int Arg) {
  return Checked(
      Form && QMetaObject::invokeMethod(Form, Method, Qt::DirectConnection, Q_ARG(int, Arg)), Form,
      Method);
}

// Qt looks the method up by its parameter types, so one that takes a bool would not be found with
// an int argument.
bool InvokeFormMethodBool(QObject *Form, const char *Method, bool Arg) {
  return Checked(
      Form && QMetaObject::invokeMethod(Form, Method, Qt::DirectConnection, Q_ARG(bool, Arg)), Form,
      Method);
}

// setProperty with an undeclared name would quietly add a dynamic property to the window, so the
// name is checked first. A declared property can still refuse the value, which is reported too.
bool SetFormProperty(QObject *Form, const char *Name, const QVariant &Value) {
  const bool known = Form && Form->metaObject()->indexOfProperty(Name) >= 0;
  return Checked(known && Form->setProperty(Name, Value), Form, Name);
}

QVariant FormProperty(const QObject *Form, const char *Name) {
  const bool known = Form && Form->metaObject()->indexOfProperty(Name) >= 0;
  Checked(known, Form, Name);
  return known ? Form->property(Name) : QVariant();
}

// A failed read gives an invalid QVariant, which toInt turns into 0.
int TPlotWindowCalls::PlotID() const {
  return FormProperty(FForm, "PlotID").toInt();
}

bool TPlotWindowCalls::SetPlotID(int Slot) {
  return SetFormProperty(FForm, "PlotID", Slot);
}

bool TPlotWindowCalls::SetPlotParamsFromReg() {
  return InvokeFormMethod(FForm, "SetPlotParamsFromReg");
}

bool TPlotWindowCalls::SetPlotDefaults() {
  return InvokeFormMethod(FForm, "SetPlotDefaults");
}

// Reads in two steps, first the parameter object, then its property. The isValid test keeps a real
// kind 0 apart from a failed read, which gives -1.
int TPlotWindowCalls::KindOfDisp() const {
  const auto *params = FormProperty(FForm, "PlotParams").value<QObject *>();
  if (!params) return -1;
  const QVariant kind = FormProperty(params, "KindOfDisp");
  return kind.isValid() ? kind.toInt() : -1;
}

// The chart is found by class and object name, so renaming DEridi1 in the window would break this
// at run time, not at compile time.
bool TPlotWindowCalls::SelectRectWithMouse() {
  auto *chart = FForm ? FForm->findChild<TCustomDEridi *>(QStringLiteral("DEridi1")) : nullptr;
  if (chart) chart->SetMouseAction(maSelectRect);
  return Checked(chart, FForm, "DEridi1");
}

bool TPlotWindowCalls::ZoomTo11() {
  return InvokeFormMethod(FForm, "ZoomTo11");
}

bool TPlotWindowCalls::SetAllowOnActivate(bool Allow) {
  return SetFormProperty(FForm, "AllowOnActivate", Allow);
}

bool TPlotWindowCalls::FormActivate() {
  return InvokeFormMethod(FForm, "FormActivate");
}

int TMatrixWindowCalls::Width() const {
  const QWidget *frame = Frame(FForm);
  return frame ? frame->width() : 0;
}

// The minimum of the window itself, without the frame that Width includes.
int TMatrixWindowCalls::MinWidth() const {
  const auto *widget = qobject_cast<const QWidget *>(FForm);
  return widget ? widget->minimumWidth() : 0;
}

bool TCorrTabWindowCalls::InitializeCorrTabForm(int Mode) {
  return InvokeFormMethod(FForm, "InitializeCorrTabForm", Mode);
}

// Without a window it answers false with no report. Both controls are looked up before either is
// changed, so a missing one leaves the page as it was.
bool TMatrixWindowCalls::ShowLoadedPage(int Page, bool ScalingToggle) {
  if (!FForm) return false;
  auto *pages = FForm->findChild<QTabWidget *>(QStringLiteral("PCMat"));
  auto *toggle = FForm->findChild<QToolButton *>(QStringLiteral("SBToggleScal"));
  if (!Checked(pages && toggle, FForm, "PCMat, SBToggleScal")) return false;
  pages->setCurrentIndex(Page);
  toggle->setEnabled(ScalingToggle);
  return true;
}

// Only the address of Table is passed, so the call must be direct: the receiver finishes while the
// caller's table still exists and must not keep the pointer. A missing window gives false without
// a report.
bool TAuxmatsWindowCalls::StoreMasterCopy(const TDataTable &Table, const QString &Caption) {
  return FForm && Checked(QMetaObject::invokeMethod(FForm, "StoreMasterCopy", Qt::DirectConnection,
                                                    Q_ARG(const TDataTable *, &Table),
                                                    Q_ARG(QString, Caption)),
                          FForm, "StoreMasterCopy");
}

bool TAuxmatsWindowCalls::AwaitMasterFile(const QString &Caption) {
  return FForm && Checked(QMetaObject::invokeMethod(FForm, "AwaitMasterFile", Qt::DirectConnection,
                                                    Q_ARG(QString, Caption)),
                          FForm, "AwaitMasterFile");
}
