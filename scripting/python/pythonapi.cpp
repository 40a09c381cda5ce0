// The Python functions of VrloPascal and the service entries.
#include "scripting/python/pythonapi.h"

#include "platform/pascal/psruntime.h"
#include "scripting/host/hostapi.h"
#include "scripting/library/arrayargs.h"
#include "scripting/library/runconsent.h"
#include "scripting/library/scriptapi.h"
#include "scripting/library/scriptargs.h"
#include "scripting/library/scriptoutput.h"
#include "scripting/library/scriptstate.h"
#include "scripting/library/writerule.h"
#include "scripting/python/pythonbridge.h"
#include "shell/commdata.h"
#include "shell/pythonfind.h"
#include "shell/scriptservice.h"

#include <QFile>

namespace {

using C = TPsCall;

// The text of ScrName as RunPyScript hands it over: its lines joined by CR LF, so that a
// traceback's line is the file's line.
QString ScriptFileText(const QString &ScrName) {
  QFile f(ScrName);
  // Text mode turns CR LF into LF while reading, so the split below leaves no CR at a line's end
  // and the join cannot double it.
  if (!f.open(QIODevice::ReadOnly | QIODevice::Text))
    throw EPsScriptError(
        QStringLiteral("EFOpenError"),
        QStringLiteral("Cannot open file \"%1\". %2").arg(ScrName, f.errorString()));
  return QString::fromUtf8(f.readAll()).split(u'\n').join(QStringLiteral("\r\n"));
}

TScriptTextSink *MemoSink(void *Memo) {
  // The cast is unchecked: Memo must be a TScriptMemo or null. Null gives no sink, and the run's
  // output is dropped.
  return Memo ? static_cast<TScriptMemo *>(Memo)->Output : nullptr;
}

// Hands each output line to the caller's function while a run lasts; the engine keeps its sink
// after the run, so the sink lives on and forgets the function.
class TLineSink : public TScriptTextSink {
 public:
  std::function<void(const QString &Line)> Out;
  void Clear() override {}
  void Append(const QString &text) override {
    // Out is empty between runs, and calling an empty std::function would throw.
    if (Out) Out(text);
  }
};

int RunPythonWithOutput(const QString &FName, const QString &Script,
                        const std::function<void(const QString &)> &Output, TDouble2DArray &ResMat,
                        QString &errmsg) {
  // Static because the engine still holds the pointer after this call returns; a local sink would
  // leave it dangling.
  static TLineSink sink;
  sink.Out = Output;
  // The text is passed without a file name, as it need not match the file; FName only decides the
  // folder from which the script may import its own modules.
  const int result = ExecutePyScript(Script, &sink, false, {}, {}, {}, ResMat, errmsg, QString(),
                                     ScriptImportFolder(FName));
  // Output may refer to variables of the caller that are gone after the return.
  sink.Out = nullptr;
  return result;
}

// Asked at the running VrloPascal script's first Python call: Python would do with the user's
// full rights what the run's own functions may not.
TRunConsent PythonConsent(
    QStringLiteral("Python refused: the user did not allow this script to run Python"),
    QStringLiteral("Python refused: no one can be asked to allow it in this run"));

// True when this run may start Python; otherwise the run is stopped and errmsg says why.
bool PythonAllowedInRun(QString &errmsg) {
  std::function<bool()> ask;
  // Without a handler, ask stays empty, which tells PythonConsent that no one can be asked.
  // Wrapping the handler regardless would hide that.
  if (AskPythonForScript) ask = [] { return AskPythonForScript(RunningScriptFileName); };
  return PythonConsent.Allowed(ask, errmsg);
}

std::vector<TScriptHead> PythonHeads() {
  return {
      {"function ExecutePyScript (PyScript: string; IOChannel: TCustomMemo; WriteProtectData: "
       "boolean; const Params: TDoubleArray; const MatX, MatY: TDouble2DArray; var ResMat: "
       "TDouble2DArray; var errmsg: string): integer;",
       [](C &c) {
         QString error;
         if (!PythonAllowedInRun(error)) {
           // The refusal is reported through errmsg and the result -1; ResMat keeps the caller's
           // values.
           SetVarArg(c, 7, TPsValue::Str(error));
           return c.SetInt(-1);
         }
         // The copy carries the caller's shape into the run, and the read-back keeps that shape: a
         // script that wants 2 columns of 10 values must size ResMat so before the call.
         TDouble2DArray res = ArgArray<TDouble2DArray>(c, 6);
         const int result = ExecutePyScript(
             c.Str(0), MemoSink(c.Object(1)), c.Bool(2), ArgArray<TDoubleArray>(c, 3),
             ArgArray<TDouble2DArray>(c, 4), ArgArray<TDouble2DArray>(c, 5), res, error,
             QString(), ScriptImportFolder(RunningScriptFileName));
         // Stored after a failed run too, so ResMat then holds whatever was read back before the
         // error.
         StoreArray(c.Arg(6), res);
         SetVarArg(c, 7, TPsValue::Str(error));
         c.SetInt(result);
       },
       "ExecutePyScript (PyScript,IOChannel,{WriteProtectData:b},Params,MatX,MatY,ResMat,"
       "\"{errmsg}\"): {R}"},
      {"function RunPyScript (ScrName: string; var Params: TDoubleArray): integer;",
       [](C &c) {
         CheckFileNameCharacters(c.Str(0));
         QString error;
         // Consent is settled first: after a refusal the file is not even opened, and error holds
         // the reason.
         const int result = PythonAllowedInRun(error)
                                ? RunPyScriptFile(c.Str(0), ArgArray<TDoubleArray>(c, 1), error)
                                : -1;
         // RunPyScript has no errmsg parameter, so the reason is written to the script output, and
         // only while FuncMonOn is set.
         if (FuncMonOn && result == -1) ScriptOut(QStringLiteral("*** Python error: ") + error);
         c.SetInt(result);
       },
       "RunPyScript(\"{ScrName}\",Params): {R}"},
  };
}

}  // namespace

int RunPyScriptFile(const QString &ScrName, const TDoubleArray &Params, QString &errmsg) {
  errmsg.clear();
  // Checked before the file is read, so an unusable folder gives -1 even when the script file is
  // missing, and not the exception for an unreadable file.
  if (PythonDir.isEmpty() || CheckPythonFolder(PythonDir, PythonVersion) == pfcInvalid) {
    errmsg = QStringLiteral("no usable Python folder");
    return -1;
  }
  const QString text = ScriptFileText(ScrName);
  // The script gets a result column to write to, but the caller does not receive it; its effects
  // are the output and the changes to the data set.
  TDouble2DArray res = DataSetResultMatrix();
  const int result = ExecutePyScript(text, ScriptOutput(), false, Params, {}, {}, res, errmsg,
                                     ScrName, ScriptImportFolder(ScrName));
  if (ScriptOutput()) ScriptOutput()->Flush();
  return result;
}

void RegisterPythonScripting() {
  static bool added = false;
  // A second call would add the provider, and with it both functions, again.
  if (added) return;
  added = true;
  TScriptApiProvider p;
  p.Name = QStringLiteral("Python bridge");
  p.Stage = isWindows;
  p.HostHeads = PythonHeads();
  AddScriptApiProvider(std::move(p));
  TScriptService &s = ScriptService();
  s.PythonAvailable = [] { return PythonUsable(); };
  s.PythonRunning = [] { return PythonRunning(); };
  s.RunPythonWithOutput = RunPythonWithOutput;
  s.AdaBoostClassifier = AdaBoostClassifierScript;
  s.AdaBoostRegressor = AdaBoostRegressorScript;
  s.ExecutePyScript = [](const QString &Script, bool WriteProtectData, const TDoubleArray &Params,
                         const TDouble2DArray &MatX, const TDouble2DArray &MatY,
                         TDouble2DArray &ResMat, QString &errmsg) {
    // The service's callers get no output sink, file name or import folder: printed text is
    // dropped, errors come back in errmsg, and the script can import installed modules only.
    return ExecutePyScript(Script, nullptr, WriteProtectData, Params, MatX, MatY, ResMat, errmsg);
  };
}
