// The embedded interpreter: one thread for the program's life initialises it, runs every script
// in the main namespace and finalises it at the end. Output of the scripts reaches a text sink on
// the user-interface thread in batches; input() asks the user there.
#pragma once

#include "scripting/python/pythonbridge.h"

#include <QString>
#include <QStringList>

#include <functional>
#include <memory>

class TScriptTextSink;

// What the start found.
struct TPythonState {
  bool Loaded = false;
  QString LoadError;
  bool Numpy = false, Sklearn = false, Skops = false;
};

class TPythonEngine {
 public:
  // The most lines a run hands to its sink; older ones are dropped first.
  static constexpr int MaxOutputLines = PythonOutputLines;

  static TPythonEngine &Instance();
  ~TPythonEngine();

  // Starts the interpreter thread and waits for its start (later calls return the same state).
  const TPythonState &Start();
  // Aborts a running script and finalises the interpreter (nothing when not started).
  void Stop();
  const TPythonState &State() const;
  bool Running() const;

  // Runs Script in the main namespace and waits for it, letting the events of the calling
  // (user-interface) thread through. False with the error text, whose traceback went to the
  // output. Nothing runs while another script runs. The script is compiled as the file FileName
  // ("<string>" when empty), so that tracebacks and syntax errors name it and its own lines.
  bool RunScript(const QString &Script, QString &ErrorText, const QString &FileName = QString());
  // Raises KeyboardInterrupt in the running script (nothing when none runs), from any thread and
  // without waiting for the interpreter lock. It lands at the script's next line or loop turn,
  // ends a blocking call that Python retries after a signal (time.sleep, select, a read), and
  // waits for a single long library call (one numpy or scikit-learn routine) to return.
  void Abort();
  // Whether "import Name" works now.
  bool PackageImportable(const QString &Name, QString &ErrorText);

  // The sink of the output from now on (not owned; nullptr drops it).
  void SetOutput(TScriptTextSink *Sink);
  // Hands the lines written since the last call to the sink (user-interface thread).
  void FlushOutput();
  // Writes text to the output as a script's print does (any thread).
  void Write(const QString &Text);
  // Asks for a line of input on the user-interface thread; false when the user cancelled.
  std::function<bool(QString &Answer)> OnInput;
  // Answers input() on the interpreter thread: the user's text, false when there is none.
  bool ReadInput(QString &Answer);

 private:
  TPythonEngine();
  struct Impl;
  std::unique_ptr<Impl> d;
};
