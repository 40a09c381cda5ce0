// The VrloPascal executer: runs a compiled program, binds host class members, reports run-time
// errors.
#pragma once

#include "platform/pascal/pscall.h"
#include "platform/pascal/psprogram.h"

#include <QHash>
#include <QString>

#include <functional>
#include <map>
#include <memory>
#include <vector>

// Objects of the engine's own classes (string lists, streams, exceptions); the executer owns
// them until the script frees them or the run ends.
struct TPsEngineObject {
  virtual ~TPsEngineObject() = default;
};

// Exception objects that scripts raise and catch; one that was handled is freed at the end of
// its except part, as on the original platform.
struct TPsExceptionObject : TPsEngineObject {
  TPsExceptionObject(const QString &c, const QString &m) : ClassName(c), Message(m) {}
  QString ClassName;
  QString Message;
};

// Run-time side of the host classes: member routines registered by name.
class TPSRuntimeClassImporter {
 public:
  struct TClass {
    QString Name, Parent;
    QHash<QString, TPsNative> Members;  // "CREATE", "FREE", "NAME@R", "NAME@W"
    void RegisterConstructor(const QString &name, TPsNative impl);
    void RegisterMethod(const QString &name, TPsNative impl);
    void RegisterPropertyHelper(const QString &name, TPsNative read, TPsNative write);
    // Instances are QObjects: a property without a helper is served by the QObject property of
    // the same name (matched without regard to case).
    bool Published = false;
  };
  TClass *Add(const QString &name, const QString &parentName = QString());
  // Walks the parents; an empty routine when no class on the way serves member.
  TPsNative Find(const QString &className, const QString &member) const;

 private:
  QHash<QString, std::shared_ptr<TClass>> FClasses;
};

class TPSExec {
 public:
  TPSExec();
  // Binds every native and class member the program uses; false (with LoadError) when one is
  // missing.
  bool LoadProgram(std::shared_ptr<TPsProgram> program, const TPSRuntimeClassImporter *importer);
  const QString &LoadError() const { return FLoadError; }
  // Gives every global variable its initial value again (before binding the host's objects).
  void ResetGlobals();
  // Runs the main block; false after an uncaught run-time error. A stop ends it with true.
  bool RunScript();
  // Runs script routine number routine with args (references for var parameters). Called by a
  // native during a run (an event), an error in it ends the whole run.
  bool RunProc(int routine, std::vector<TPsValue> args, TPsValue *result = nullptr);
  int FindProc(const QString &name) const;
  void Stop() { FStopRequested = true; }
  bool Stopped() const { return FStopped; }
  bool StopRequested() const { return FStopRequested; }
  bool Running() const { return FRunning; }

  // Last uncaught run-time error.
  const QString &ExceptionText() const { return FErrText; }
  const QString &ExceptionClassName() const { return FErrClass; }
  int ExceptionProcNo() const { return FErrProc; }
  int ExceptionPos() const { return FErrPos; }
  QString ExceptionProcName() const;
  // Row and column of a position in a routine from the line table; false when unknown.
  bool TranslatePosition(int proc, int pos, int &row, int &col) const;

  TPsValue *GetVar(const QString &name);
  bool SetVarToInstance(const QString &name, void *instance);

  // Before every statement; CurrentProc/CurrentPos tell where, CallDepth how deep (for stepping
  // over calls), GetLocalVar reads a parameter or local of the routine at that statement.
  std::function<void(TPSExec &)> OnLine;
  // OnLine runs before every LineInterval-th statement (a debugger needs every one); a stop is
  // still taken before the next statement.
  unsigned LineInterval = 1;
  int CurrentProc() const { return FCurProc; }
  int CurrentPos() const { return FCurPos; }
  int CallDepth() const { return FDepth; }
  // Routines being run, outermost (the main block) first, with the instruction of the statement
  // each one reached last (kept while a line event is set) and its slots.
  struct TFrame {
    int Proc = 0;
    int Pos = 0;
    TPsValue *Slots = nullptr;
  };
  const std::vector<TFrame> &CallStack() const;
  // A parameter, Result or local of the routine at that place of the call stack (-1: innermost).
  TPsValue *GetLocalVar(const QString &name, int level = -1);
  // Run-time routine of a class member ("NAME@R" for a property read), also one the script does
  // not use; empty when none is registered.
  TPsNative FindMember(const QString &className, const QString &member) const;
  // Sources of Random and NRand; the host connects the program-wide generator.
  std::function<double()> RandomUniform;
  std::function<double()> RandomGauss;

  // For natives: the exception being handled, and new exception objects.
  QString CurrentExceptionMessage() const;
  QString CurrentExceptionClass() const;
  TPsExceptionObject *NewExceptionObject(const QString &className, const QString &message);
  // Engine objects: Adopt takes ownership; Live tells whether p is an adopted, unfreed object.
  void *Adopt(std::unique_ptr<TPsEngineObject> obj);
  bool Live(const void *p) const;
  void Release(void *p);
  // The file a script's file name stands for (for example a relative name in a host's folder).
  // Unset: the name as the script gives it.
  std::function<QString(const QString &scriptName)> ResolveFileName;
  // Asked before a script opens a file (by its resolved name); false refuses the access, and an
  // exception it throws reaches the script. Unset: every access allowed.
  std::function<bool(const QString &fileName, bool write)> OnFileAccess;
  // Takes over the opening of a file for writing instead of OnFileAccess: it may raise to refuse
  // the file, calls Open with the name to open (a place it prepared) and finishes the write when
  // Open returned (Open has written the whole file, or opened the stream that writes it).
  std::function<void(const QString &fileName, const std::function<void(const QString &name)> &Open)>
      OnFileWrite;

  const TPsProgram *Program() const { return FProgram.get(); }

  struct TExc {
    QString ClassName, Message;
    TPsExceptionObject *Obj = nullptr;
  };

 private:
  // Runs routine on the frame fp (owned by the caller) until it returns; calls between script
  // routines stay inside this loop, so script recursion does not deepen the C++ stack.
  void Execute(int routine, TPsValue *fp);
  void CallNative(const TPsCallSite &cs, TPsValue *fp);
  bool ExcIs(const TExc &e, const QString &upperClass) const;
  bool Guarded(const std::function<void()> &run);

  // A script routine being run. Calls push one, returns pop it; its try blocks are the handlers
  // and pending finally parts above its marks.
  // It carries what its return needs, so that a call reads no routine table on the way back.
  struct TActivation {
    int Routine = 0;
    TPsValue *Fp = nullptr;
    int Pc = 0;   // where the routine resumes after the call it is making
    int Pos = 0;  // the instruction of the statement reached last (kept while a line event is set)
    size_t Handlers = 0, Pendings = 0;
    const TPsCallSite *Site = nullptr;  // the call that entered it; nullptr for where a run began
    const TPsInstr *Code = nullptr;
    size_t FrameSize = 0, FrameValues = 0;
    int ResultSlot = -1;
  };
  struct THandler {
    int Pc;
    bool Finally;
    size_t Handling;  // exceptions being handled when the try block began
  };
  struct TPending {
    enum { pNone, pExc, pLeave } Kind = pNone;
    TExc Exc;
    int Target = 0, Remaining = 0;
  };
  void PushActivation(int routine, TPsValue *fp, const TPsCallSite *site);
  void PopActivation();
  // Enters the script routine of cs called from the frame fp; raises "Stack overflow" when the
  // calls nest too deep or their frames grow too large.
  void EnterRoutine(const TPsCallSite &cs, TPsValue *fp);
  std::vector<TActivation> FActs;
  std::vector<THandler> FHandlers;
  std::vector<TPending> FPendings;

  // Frames live in fixed chunks so that references into a caller's frame stay valid.
  TPsValue *PushFrame(const TPsRoutine &r);
  void PopFrame(TPsValue *fp, size_t n);
  struct TChunk {
    std::unique_ptr<TPsValue[]> Values;
    size_t Size = 0, Used = 0;
  };
  std::vector<TChunk> FChunks;
  size_t FChunk = 0;
  // values a frame of each routine holds (slots and the elements of its records and static
  // arrays), and the sum over the frames in use, against runaway recursion
  std::vector<size_t> FFrameValues;
  size_t FFrameValuesInUse = 0;

  std::shared_ptr<TPsProgram> FProgram;
  const TPSRuntimeClassImporter *FImporter = nullptr;
  mutable std::vector<TFrame> FStack;  // CallStack() built from FActs when asked
  std::vector<TPsValue> FGlobals;
  std::map<const void *, std::unique_ptr<TPsEngineObject>> FObjects;
  std::vector<TExc> FHandling;
  QString FLoadError, FErrText, FErrClass;
  int FErrProc = -1, FErrPos = -1;
  int FCurProc = 0, FCurPos = 0;
  unsigned FLinesSinceEvent = 0;
  int FDepth = 0;
  const char *FStackBase = nullptr;  // where the current run began on the C++ stack
  bool FStopRequested = false, FStopped = false, FRunning = false;
};
