// The program's run driver: the status of its runs goes to the main window's script bar.
#include "scripting/host/programscripts.h"

#include "scripting/host/scriptheader.h"
#include "scripting/library/scriptstate.h"
#include "shell/broadcast.h"
#include "shell/scriptservice.h"

#include <QCoreApplication>

namespace {

// Forwards to the main window's script bar while there is one.
class TMainWindowStatus : public TScriptRunStatus {
 public:
  void PanelSizes(int &W, int &L, int &B) const override {
    // With no script bar host the three stay 0, so the runner's bar arithmetic still starts from
    // defined values.
    W = L = B = 0;
    if (ScriptBarHost()) ScriptBarHost()->ScriptPanelSizes(W, L, B);
  }
  void PlaceScriptBar(bool Visible, const TScriptBarPlacement &p) override {
    if (ScriptBarHost())
      ScriptBarHost()->PlaceScriptBar(Visible, p.MainWidth, p.ScriptLeft, p.ScriptWidth,
                                      p.AbortLeft);
  }
  void SetScriptBarPosition(int Percent) override {
    if (ScriptBarHost()) ScriptBarHost()->SetScriptBarPosition(Percent);
  }
  void SetMainBarPosition(int Percent) override {
    if (ScriptBarHost()) ScriptBarHost()->SetMainBarPosition(Percent);
  }
  void ProcessEvents() override { QCoreApplication::processEvents(); }
  void RunStateChanged(bool Running) override {
    if (ScriptBarHost()) ScriptBarHost()->RunStateChanged(Running);
  }
  void BroadcastChanges() override { BroadcastToForms(nullptr, 0xFFFF, 0); }
  void GotoScriptPosition(int Row, int Col) override {
    // The runner reports only a row and a column, so the file name of its current run is added
    // here. While no handler is set, the position is dropped.
    if (ScriptService().ShowScriptPosition)
      ScriptService().ShowScriptPosition(ProgramScriptRunner().RunFileName(), Row, Col);
  }
};

TMainWindowStatus &Status() {
  static TMainWindowStatus s;
  return s;
}

}  // namespace

TScriptOutput &ProgramCompilerLines() {
  static TScriptOutput lines;
  return lines;
}

TScriptOutput &ProgramScriptOutput() {
  static TScriptOutput output;
  return output;
}

TScriptRunner &ProgramScriptRunner() {
  // The three objects are built before the runner that uses them, so at program exit they are
  // destroyed after it.
  static TScriptRunner runner(ProgramCompilerLines(), ProgramScriptOutput(), Status());
  return runner;
}

void RegisterScriptingServices() {
  AddScriptHostApi();
  TScriptService &s = ScriptService();
  s.RunPascalSilently = [](const QString &FName, const QStringList &Script) {
    // Events are processed during a run, so this can be called in the middle of one; a second run
    // would overwrite the driver's state and is refused.
    if (ActiveScript) return ScriptRunRefused;
    return ProgramScriptRunner().CompileAndExecuteScript(FName, Script, true);
  };
  s.ScriptRunning = [] { return ActiveScript != nullptr; };
  s.ReadScriptFileMetaTags = [](const QString &FName, int Language, TScriptFileTags &Tags) {
    TScriptMetaTags tags;
    // The parse gives 0 to 3 for a readable file and -1 otherwise, so true means the file was
    // read, even if it held no tags.
    const bool read = ReadScriptFileMetaTags(FName, ScrMetaAnal, Language, tags) >= 0;
    // The parser leaves a blank at the end of the picture and at the start of the hint, hence the
    // trimming.
    Tags = {tags.BtnNumber, tags.BtnPicture.trimmed(), tags.BtnHint.trimmed(), tags.MinVrloVersion};
    return read;
  };
  s.AbortScript = [] {
    if (ActiveScript) ProgramScriptRunner().Abort();
  };
}
