// ExecutePyScript and the start of the bridge.
#include "scripting/python/pythonbridge.h"

#include "controls/translator.h"
#include "datatable/datatable.h"
#include "foundation/calcprogress.h"
#include "scripting/python/pythonengine.h"
#include "scripting/python/pythonexchange.h"
#include "scripting/python/pythonrunwatch.h"
#include "scripting/python/pythontexts.h"
#include "shell/broadcast.h"
#include "shell/commdata.h"
#include "shell/currentdataset.h"

#include <QDir>
#include <QFileInfo>

namespace {

TPythonEngine &Engine() {
  return TPythonEngine::Instance();
}

// The data editor is locked for the length of a run.
class TRunLock {
 public:
  TRunLock() {
    if (OnPythonRunState) OnPythonRunState(true);
  }
  ~TRunLock() {
    if (OnPythonRunState) OnPythonRunState(false);
  }
  TRunLock(const TRunLock &) = delete;
  TRunLock &operator=(const TRunLock &) = delete;
};

QString Tr(const QString &Key) {
  return Translator ? Translator->Translate(Key) : Key;
}

// A Python object held across the script's run, which the lock does not cover: given up under it.
struct TKeptObject {
  py::object Obj;
  TKeptObject() = default;
  TKeptObject(const TKeptObject &) = delete;
  TKeptObject &operator=(const TKeptObject &) = delete;
  ~TKeptObject() {
    if (!Obj) return;
    py::gil_scoped_acquire locked;
    Obj = py::object();
  }
};

template <class F>
bool Guarded(QString &errmsg, F &&Work) {
  try {
    py::gil_scoped_acquire locked;
    try {
      Work();
      return true;
    } catch (py::error_already_set &e) {
      errmsg = ReportPythonError(e);
    }
  } catch (const std::exception &e) {
    // No traceback tells of it: the output shows the text.
    errmsg = QString::fromStdString(e.what());
    Engine().Write(errmsg + u'\n');
  }
  return false;
}

// A script imports its own modules from its folder, after the installed packages, during its run
// only. Afterwards the folder leaves sys.path and every module loaded from it leaves sys.modules,
// so that a module planted there (a "skops.py") is not what a later "import skops" finds.
class TRunImports {
 public:
  explicit TRunImports(const QString &Folder)
      : FFolder(Folder.isEmpty() ? std::string() : QDir::cleanPath(Folder).toStdString()) {}
  // Interpreter lock held.
  void Open() {
    if (FFolder.empty()) return;
    py::list path = py::module_::import("sys").attr("path");
    if (path.contains(py::str(FFolder))) return;  // an installed folder stays where it is
    path.append(py::str(FFolder));
    FAdded = true;
  }
  // Interpreter lock held.
  void Close() {
    if (!FAdded) return;
    FAdded = false;
    const py::module_ sys = py::module_::import("sys");
    py::list path = sys.attr("path");
    const py::str folder(FFolder);
    while (path.contains(folder)) path.attr("remove")(folder);
    sys.attr("path_importer_cache").attr("pop")(folder, py::none());
    const py::dict modules = sys.attr("modules");
    const std::string prefix = FFolder + '/';
    std::vector<py::object> loaded;
    for (const auto &[name, module] : modules) {
      try {
        const py::object spec = py::getattr(module, "__spec__", py::none());
        const py::object origin =
            spec.is_none() ? py::none() : py::getattr(spec, "origin", py::none());
        if (py::isinstance<py::str>(origin) && origin.cast<std::string>().rfind(prefix, 0) == 0)
          loaded.push_back(py::reinterpret_borrow<py::object>(name));
      } catch (py::error_already_set &) {
        // An entry that is no plain module came from no folder of a run.
      }
    }
    for (const py::object &name : loaded) modules.attr("pop")(name, py::none());
  }

 private:
  std::string FFolder;
  bool FAdded = false;
};

}  // namespace

TPythonStartResult StartPythonEngine() {
  const TPythonState &s = Engine().Start();
  TPythonStartResult r;
  r.Loaded = s.Loaded;
  r.LoadError = s.LoadError;
  QString error;
  r.Numpy = Engine().PackageImportable(QStringLiteral("numpy"), error);
  r.Sklearn = Engine().PackageImportable(QStringLiteral("sklearn"), error);
  r.Skops = Engine().PackageImportable(QStringLiteral("skops"), error);
  PythonEngineLoaded = r.Loaded;
  NumpyPresent = r.Numpy;
  SklearnPresent = r.Sklearn;
  SkopsPresent = r.Skops;
  return r;
}

void StopPythonEngine() {
  Engine().Stop();
}

bool PythonUsable() {
  return PythonEngineLoaded && NumpyPresent && SklearnPresent;
}

bool PythonRunning() {
  return Engine().Running();
}

void AbortPythonScript() {
  if (!Engine().Running()) return;
  // The calculation around the run (a scan of AdaBoost fits) ends with it.
  CalcAbort = true;
  Engine().Abort();
}

void SetPythonInputQuery(std::function<bool(QString &Answer)> Query) {
  Engine().OnInput = std::move(Query);
}

namespace {

// What a run reads back: everything a script may change, only the result matrix (scripts that
// only compute, as AdaBoost's), or nothing (a write-protected run).
enum class TReadBack { All, Result, None };

int RunScriptOnDataSet(const QString &PyScript, TScriptTextSink *IOChannel, TReadBack ReadBack,
                       const TDoubleArray &Params, const TDouble2DArray &MatX,
                       const TDouble2DArray &MatY, TDouble2DArray &ResMat, QString &errmsg,
                       const QString &FileName = QString(),
                       const QString &ImportFolder = QString()) {
  errmsg.clear();
  if (!Engine().State().Loaded) {
    errmsg = QStringLiteral("Python is not available");
    return -1;
  }
  if (Engine().Running()) {
    errmsg = Tr(QStringLiteral("MSG_SCRIPT_ALREADY_RUNNING"));
    return -1;
  }
  const TPythonRunWatch watch([] { Engine().Abort(); });
  Engine().SetOutput(IOChannel);
  TDataTable &table = CurrentDataTable();
  const TPyRunInput in{&Params, &MatX, &MatY, &ResMat};
  TRunImports imports(ImportFolder);
  const auto closeImports = [&imports] {
    QString ignored;
    Guarded(ignored, [&] { imports.Close(); });
  };
  TKeptObject before;
  if (!Guarded(errmsg, [&] {
        imports.Open();
        py::module_ m = py::module_::import("varelo");
        FillModule(m, table, CurrentDataComment, in);
        before.Obj = ListBindings(py::module_::import("__main__").attr("__dict__"));
      })) {
    closeImports();
    Engine().FlushOutput();
    return -1;
  }
  TRunLock lock;
  bool ok = Engine().RunScript(PyScript, errmsg, FileName);
  closeImports();
  if (ok && ReadBack != TReadBack::None) {
    bool changed = ReadBack == TReadBack::All;  // a failed read-back may have changed some
    ok = Guarded(errmsg, [&] {
      py::module_ m = py::module_::import("varelo");
      const py::dict main = py::module_::import("__main__").attr("__dict__");
      if (ReadBack == TReadBack::Result)
        ReadBackResult(m, ResMat);
      else
        changed = ReadBackModule(m, main, py::reinterpret_borrow<py::dict>(before.Obj), table, CurrentDataComment, ResMat);
    });
    Engine().FlushOutput();
    if (changed) BroadcastToForms(nullptr, bcEverything, 0);
  }
  return ok ? 0 : -1;
}

// AdaBoost's fits only compute: reading back only their result spares a copy and comparison of
// the whole data set after each of the many fits of a scan.
int RunAdaBoost(const QString &Script, const TDouble2DArray &MatX, const TDouble2DArray &MatY,
                TDouble2DArray &ResMat, QString &errmsg) {
  ResMat = DataSetResultMatrix();
  return RunScriptOnDataSet(Script, nullptr, TReadBack::Result, {}, MatX, MatY, ResMat, errmsg);
}

}  // namespace

int ExecutePyScript(const QString &PyScript, TScriptTextSink *IOChannel, bool WriteProtectData,
                    const TDoubleArray &Params, const TDouble2DArray &MatX,
                    const TDouble2DArray &MatY, TDouble2DArray &ResMat, QString &errmsg,
                    const QString &FileName, const QString &ImportFolder) {
  return RunScriptOnDataSet(PyScript, IOChannel,
                            WriteProtectData ? TReadBack::None : TReadBack::All, Params, MatX, MatY,
                            ResMat, errmsg, FileName, ImportFolder);
}

QString ScriptImportFolder(const QString &FileName) {
  const QFileInfo file(FileName);
  return file.isAbsolute() ? file.absolutePath() : QString();
}

int AdaBoostClassifierScript(int NrOfTrees, int TreeDepth, const TDouble2DArray &MatX,
                             double LearningRate, const TDouble2DArray &MatY,
                             TDouble2DArray &ResMat, QString &errmsg) {
  return RunAdaBoost(AdaBoostClassifierText(TreeDepth, NrOfTrees, LearningRate), MatX, MatY, ResMat,
                     errmsg);
}

int AdaBoostRegressorScript(int NrOfTrees, int TreeDepth, const TDouble2DArray &MatX,
                            double LearningRate, const TDouble2DArray &MatY, TDouble2DArray &ResMat,
                            QString &errmsg) {
  return RunAdaBoost(AdaBoostRegressorText(TreeDepth, NrOfTrees, LearningRate), MatX, MatY, ResMat,
                     errmsg);
}

TDouble2DArray DataSetResultMatrix() {
  return TDouble2DArray(1, TDoubleArray(size_t(CurrentDataTable().NrOfRows()), 0.0));
}
