// The interpreter thread, the redirected standard streams and the abort of a running script.
#include "scripting/python/pythonengine.h"

#include "scripting/library/scriptstate.h"
#include "scripting/python/pyinclude.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QThread>

#include <pthread.h>
#include <signal.h>

#include <condition_variable>
#include <deque>
#include <future>
#include <mutex>
#include <thread>

// The program's module: variables only, set before each run.
PYBIND11_EMBEDDED_MODULE(varelo, m) {}

// The standard streams of the scripts.
PYBIND11_EMBEDDED_MODULE(_vrlo_io, m) {
  m.def("write", [](const std::string &s) {
    TPythonEngine::Instance().Write(QString::fromStdString(s));
    return s.size();
  });
  m.def("readline", [](py::args) {
    QString answer;
    bool ok = false;
    {
      py::gil_scoped_release unlocked;
      ok = TPythonEngine::Instance().ReadInput(answer);
    }
    return ok ? (answer + u'\n').toStdString() : std::string();
  });
}

namespace {

const char *const StreamSetup = R"(
import sys, _vrlo_io
class _VrloStream:
    encoding = 'utf-8'
    errors = 'strict'
    def write(self, s):
        return _vrlo_io.write(str(s))
    def writelines(self, lines):
        for s in lines: _vrlo_io.write(str(s))
    def readline(self, *args):
        return _vrlo_io.readline()
    def flush(self):
        pass
    def isatty(self):
        return False
sys.stdout = sys.stderr = sys.stdin = _VrloStream()
del _VrloStream
)";

// Runs Source in Globals compiled as the file FileName: line 1 of the text is line 1 of every
// traceback (pybind11's exec would put a coding line in front and name it "<string>").
void RunCompiled(const std::string &Source, const std::string &FileName, const py::dict &Globals) {
  const auto code = py::reinterpret_steal<py::object>(
      Py_CompileString(Source.c_str(), FileName.c_str(), Py_file_input));
  if (!code) throw py::error_already_set();
  const auto result =
      py::reinterpret_steal<py::object>(PyEval_EvalCode(code.ptr(), Globals.ptr(), Globals.ptr()));
  if (!result) throw py::error_already_set();
}

// Carries an abort to the interpreter thread. Sent to that thread alone, it wakes a blocking call
// there (time.sleep, a read) and has Python raise KeyboardInterrupt at its next check. Python's
// flag set from another thread (PyErr_SetInterrupt) would not break the interpreter's loop: the
// loop is told of signals only by the thread that received them. SIGURG is ignored by default
// and never sent otherwise, so a script that resets its handler cannot end the program by it.
constexpr int InterruptSignal = SIGURG;

bool OnGuiThread() {
  const QCoreApplication *app = QCoreApplication::instance();
  return app && QThread::currentThread() == app->thread();
}

}  // namespace

QString ReportPythonError(py::error_already_set &e) {
  const auto given = [](const py::object &o) { return o ? o : py::none(); };
  try {
    py::module_::import("traceback")
        .attr("print_exception")(given(e.type()), given(e.value()), given(e.trace()));
  } catch (const std::exception &) {
    // The traceback is lost; the error text below still names the error.
  }
  const QString type = QText(e.type().attr("__name__"));
  const QString text = QText(e.value());
  return text.isEmpty() ? type : type + QStringLiteral(": ") + text;
}

struct TPythonEngine::Impl {
  TPythonState State;
  bool Started = false;
  std::thread Thread;
  bool InterruptHandled = false;  // at start: Python raises KeyboardInterrupt on InterruptSignal

  std::mutex JobLock;
  std::condition_variable JobReady;
  std::function<void()> Job;
  bool Quit = false;
  bool Finalize = true;

  std::atomic<bool> Running{false};
  // An abort asked for before the interpreter thread took up the run: the run stops as it starts.
  std::atomic<bool> AbortRequested{false};

  std::mutex OutLock;
  std::deque<QString> Pending;
  QString Partial;
  bool DrainPosted = false;
  TScriptTextSink *Sink = nullptr;

  void Main(std::promise<void> &started);
  void Initialise();
  // Runs Work on the interpreter thread and waits; events go through on the GUI thread.
  void RunThere(std::function<void()> Work, const std::function<void()> &Interrupt);
  void PostDrain();
  void EndPartialLine();
  // Interpreter thread, lock held: KeyboardInterrupt on InterruptSignal, and no abort left over
  // from the last run (one that came after its end).
  void PrepareInterrupt();
};

void TPythonEngine::Impl::Initialise() {
  try {
    py::initialize_interpreter(false, 0, nullptr, false);
  } catch (const std::exception &e) {
    State.LoadError = QString::fromLocal8Bit(e.what());
    return;
  }
  State.Loaded = true;
  try {
    // Nothing is imported from the working folder: a numpy.py planted there would run at start.
    py::exec("import sys\nsys.path[:] = [p for p in sys.path if p != '']\n");
    py::exec(StreamSetup);
    py::module_::import("varelo");
    PrepareInterrupt();
    InterruptHandled = true;
  } catch (py::error_already_set &e) {
    State.LoadError = ReportPythonError(e);
  }
}

void TPythonEngine::Impl::Main(std::promise<void> &started) {
  Initialise();
  if (!State.Loaded) {
    started.set_value();
    return;
  }
  PyThreadState *saved = PyEval_SaveThread();
  started.set_value();
  for (;;) {
    std::function<void()> work;
    {
      std::unique_lock lock(JobLock);
      JobReady.wait(lock, [this] { return Quit || Job; });
      if (!Job) break;
      work = std::move(Job);
      Job = nullptr;
    }
    work();
  }
  PyEval_RestoreThread(saved);
  if (Finalize) py::finalize_interpreter();
}

void TPythonEngine::Impl::RunThere(std::function<void()> Work,
                                   const std::function<void()> &Interrupt) {
  std::promise<void> done;
  std::future<void> finished = done.get_future();
  QEventLoop *loop = nullptr;
  QEventLoop localLoop;
  if (OnGuiThread()) loop = &localLoop;
  {
    std::lock_guard lock(JobLock);
    Job = [&, Work = std::move(Work)] {
      Work();
      EndPartialLine();
      done.set_value();
      if (loop) QMetaObject::invokeMethod(loop, &QEventLoop::quit, Qt::QueuedConnection);
    };
  }
  JobReady.notify_one();
  if (loop) {
    loop->exec();
    // The application is ending: its loops no longer run, so the script is stopped.
    if (finished.wait_for(std::chrono::seconds(0)) != std::future_status::ready) Interrupt();
  }
  finished.wait();
}

void TPythonEngine::Impl::PrepareInterrupt() {
  if (PyErr_CheckSignals() != 0) PyErr_Clear();
  // Again before each run, as a script may have set a handler of its own (signal.signal raises
  // a signal still pending: hence after the clearing and only when needed).
  const py::module_ signal = py::module_::import("signal");
  const py::object handler = signal.attr("default_int_handler");
  if (!signal.attr("getsignal")(InterruptSignal).is(handler))
    signal.attr("signal")(InterruptSignal, handler);
}

void TPythonEngine::Impl::PostDrain() {
  QCoreApplication *app = QCoreApplication::instance();
  if (DrainPosted || !app) return;
  DrainPosted = true;
  QMetaObject::invokeMethod(
      app, [] { TPythonEngine::Instance().FlushOutput(); }, Qt::QueuedConnection);
}

void TPythonEngine::Impl::EndPartialLine() {
  std::lock_guard lock(OutLock);
  if (Partial.isEmpty()) return;
  Pending.push_back(std::exchange(Partial, {}));
  if (Pending.size() > size_t(MaxOutputLines)) Pending.pop_front();
}

TPythonEngine::TPythonEngine() : d(std::make_unique<Impl>()) {}

// At the destruction of the program's statics the libraries the interpreter loaded may have
// shut down already: the thread ends without finalising (StopPythonEngine finalises in time).
TPythonEngine::~TPythonEngine() {
  d->Finalize = false;
  Stop();
}

TPythonEngine &TPythonEngine::Instance() {
  static TPythonEngine engine;
  return engine;
}

const TPythonState &TPythonEngine::Start() {
  if (d->Started) return d->State;
  d->Started = true;
  std::promise<void> started;
  d->Thread = std::thread([this, &started] { d->Main(started); });
  started.get_future().wait();
  if (!d->State.Loaded) d->Thread.join();
  return d->State;
}

void TPythonEngine::Stop() {
  if (!d->Thread.joinable()) return;
  Abort();
  {
    std::lock_guard lock(d->JobLock);
    d->Quit = true;
  }
  d->JobReady.notify_one();
  d->Thread.join();
}

const TPythonState &TPythonEngine::State() const {
  return d->State;
}

bool TPythonEngine::Running() const {
  return d->Running;
}

bool TPythonEngine::RunScript(const QString &Script, QString &ErrorText, const QString &FileName) {
  ErrorText.clear();
  if (!d->State.Loaded || !d->Thread.joinable()) {
    ErrorText = QStringLiteral("Python is not available");
    return false;
  }
  if (d->Running.exchange(true)) {
    ErrorText = QStringLiteral("a Python script is running");
    return false;
  }
  d->AbortRequested = false;
  QString text = Script;
  text.replace(QStringLiteral("\r\n"), QStringLiteral("\n")).replace(u'\r', u'\n');
  const std::string source = text.toStdString();
  const std::string file = FileName.isEmpty() ? std::string("<string>") : FileName.toStdString();
  bool ok = false;
  d->RunThere(
      [&] {
        py::gil_scoped_acquire locked;
        try {
          d->PrepareInterrupt();
          // After the clearing: an abort before it is seen here, one after it is a signal.
          if (d->AbortRequested) {
            PyErr_SetNone(PyExc_KeyboardInterrupt);
            throw py::error_already_set();
          }
          RunCompiled(source, file, py::module_::import("__main__").attr("__dict__"));
          ok = true;
        } catch (py::error_already_set &e) {
          ErrorText = ReportPythonError(e);
        } catch (const std::exception &e) {
          ErrorText = QString::fromLocal8Bit(e.what());
        }
        // An abort that came after the script's end goes; PrepareInterrupt drops a later one.
        if (PyErr_CheckSignals() != 0) PyErr_Clear();
      },
      [this] { Abort(); });
  d->Running = false;
  FlushOutput();
  return ok;
}

void TPythonEngine::Abort() {
  if (!d->Running) return;
  // One interrupt a run: a second one (the stop button and the run's watch both ask) could land
  // while the first one's traceback is printed and cut it off.
  if (d->AbortRequested.exchange(true)) return;
  // Without the interpreter lock, which a long library call of the script may hold.
  if (d->InterruptHandled) pthread_kill(d->Thread.native_handle(), InterruptSignal);
}

bool TPythonEngine::PackageImportable(const QString &Name, QString &ErrorText) {
  ErrorText.clear();
  if (!d->State.Loaded) return false;
  py::gil_scoped_acquire locked;
  try {
    py::module_::import(Name.toUtf8().constData());
    return true;
  } catch (py::error_already_set &e) {
    ErrorText = QText(e.value());
  }
  return false;
}

void TPythonEngine::SetOutput(TScriptTextSink *Sink) {
  std::lock_guard lock(d->OutLock);
  d->Sink = Sink;
}

void TPythonEngine::FlushOutput() {
  QStringList lines;
  TScriptTextSink *sink = nullptr;
  {
    std::lock_guard lock(d->OutLock);
    d->DrainPosted = false;
    lines = QStringList(d->Pending.begin(), d->Pending.end());
    d->Pending.clear();
    sink = d->Sink;
  }
  if (!sink || lines.isEmpty()) return;
  for (const QString &l : lines) sink->Append(l);
  sink->Flush();
}

void TPythonEngine::Write(const QString &Text) {
  std::lock_guard lock(d->OutLock);
  d->Partial += Text;
  qsizetype start = 0;
  for (qsizetype nl; (nl = d->Partial.indexOf(u'\n', start)) >= 0; start = nl + 1) {
    QString line = d->Partial.mid(start, nl - start);
    if (line.endsWith(u'\r')) line.chop(1);
    d->Pending.push_back(line);
  }
  d->Partial.remove(0, start);
  while (d->Pending.size() > size_t(MaxOutputLines)) d->Pending.pop_front();
  if (start > 0) d->PostDrain();
}

bool TPythonEngine::ReadInput(QString &Answer) {
  d->EndPartialLine();  // the prompt
  QCoreApplication *app = QCoreApplication::instance();
  if (!app || !OnInput) return false;
  bool ok = false;
  const auto ask = [&] {
    FlushOutput();
    ok = OnInput(Answer);
  };
  if (OnGuiThread())
    ask();
  else
    QMetaObject::invokeMethod(app, ask, Qt::BlockingQueuedConnection);
  return ok;
}
