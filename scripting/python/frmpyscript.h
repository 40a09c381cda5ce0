// The Python script editor: the script editor's pages, files, search, key maps, completion and
// help with the Python lexer and lists; a run goes through ExecutePyScript against the data set,
// the output and tracebacks in MMOutput (its last 1000 lines), with an Abort button meanwhile.
#pragma once

#include "scripting/editor/frmscriptedit.h"
#include "scripting/library/scriptoutput.h"

class TFrmPyScript : public TFrmScriptEdit {
  Q_OBJECT

 public:
  explicit TFrmPyScript(QWidget *parent = nullptr);

  bool CheckValidScript(int ScrIx) const override { return true; }
  void RunActiveScript() override;
  void ShowReadyToRun() override;
  const QString &ActiveScrFName() const { return FActiveScrFName; }

 protected:
  void AbortScript() override;

 private:
  void ShowRunning(bool Running);

  TScriptOutput FOutput;
  QString FActiveScrFName;
};

// Registers "TFrmPyScript" (built at start), the Python start and end as a program module, the
// data editor's lock during runs, input(), the question before a VrloPascal script's first Python
// call and the Python entries of the script service.
void RegisterPythonWindows();

// The question before a VrloPascal script starts Python ("MSG_PYTHON_FOR_SCRIPT", Yes and No):
// true when the user answered Yes.
bool AskPythonForVrloScript(const QString &ScriptFileName);
