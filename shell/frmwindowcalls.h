// Calls from the shell into windows of the higher folders, which the shell knows only by the
// names of their invokable methods and properties. A call that does not take place (the window
// lacks the member, or there is no window) is shown as a message and written to the action log,
// and the helper answers false.
#pragma once

#include <QString>
#include <QVariant>

class QObject;
class TDataTable;

// The plot window of a chart slot.
class TPlotWindowCalls {
 public:
  explicit TPlotWindowCalls(QObject *Form) : FForm(Form) {}

  int PlotID() const;  // 0 when it cannot be read
  bool SetPlotID(int Slot);
  bool SetPlotParamsFromReg();
  bool SetPlotDefaults();
  // The kind of display of its PlotParams; -1 when it cannot be read.
  int KindOfDisp() const;
  // Its chart DEridi1 selects rectangles with the mouse.
  bool SelectRectWithMouse();
  bool ZoomTo11();
  bool SetAllowOnActivate(bool Allow);
  bool FormActivate();

 private:
  QObject *FForm;
};

// The matrix survey window (TFrmMatrix).
class TMatrixWindowCalls {
 public:
  explicit TMatrixWindowCalls(QObject *Form) : FForm(Form) {}
  // Its width on the desktop (its frame there); 0 without a window.
  int Width() const;
  int MinWidth() const;
  // After a data file was loaded: the page of PCMat (0 survey, 3 comment) and whether its
  // scaling toggle SBToggleScal works; false without a window.
  bool ShowLoadedPage(int Page, bool ScalingToggle);

 private:
  QObject *FForm;
};

// The matrix clipboard (TFrmAuxmats).
class TAuxmatsWindowCalls {
 public:
  explicit TAuxmatsWindowCalls(QObject *Form) : FForm(Form) {}
  // The master page becomes a copy of Table, captioned Caption, its columns fitted to the
  // numbers; false without a window.
  bool StoreMasterCopy(const TDataTable &Table, const QString &Caption);
  // The master page is emptied, captioned Caption, and waits for the held master file
  // (shell/masterfile.h); false without a window.
  bool AwaitMasterFile(const QString &Caption);

 private:
  QObject *FForm;
};

// The correlation table window (TFrmCorrTab).
class TCorrTabWindowCalls {
 public:
  explicit TCorrTabWindowCalls(QObject *Form) : FForm(Form) {}
  bool InitializeCorrTabForm(int Mode);

 private:
  QObject *FForm;
};

// Runs the method without arguments, or with one int or bool; false after the report.
bool InvokeFormMethod(QObject *Form, const char *Method);
bool InvokeFormMethod(QObject *Form, const char *Method, int Arg);
bool InvokeFormMethodBool(QObject *Form, const char *Method, bool Arg);
bool SetFormProperty(QObject *Form, const char *Name, const QVariant &Value);
// An invalid QVariant after the report.
QVariant FormProperty(const QObject *Form, const char *Name);
// The message and the action-log line of a call that did not take place.
void ReportFailedFormCall(const QObject *Form, const QString &Member);
