// The table of script API providers. Every scripting folder adds its rows once at program start;
// each compile registers all rows into the engine in the fixed order of the script language, and
// the editor's completion lists the same heads. Later folders only add rows.
#pragma once

#include "platform/pascal/psscript.h"

#include <QString>
#include <QStringList>

#include <functional>
#include <memory>
#include <utility>
#include <vector>

// Where a provider's classes stand in the import order: the standard units first, then the
// program's general classes, the analysis windows (and matrix clipboard), the chart classes.
enum TScriptImportStage { isStandard, isGeneral, isWindows, isCharts };

// The two function head lists; flags are looked up by position in the list.
enum TScriptHeadList { hlLibrary, hlHost };

struct TScriptHead {
  QString Head;             // one complete Pascal head, e.g. "function Erf (x: double): double;"
  TPsNative Native;         // a head is only registered together with its native
  QString Trace{};          // trace template of the function monitor; empty: no trace line
  bool Deprecated = false;  // the native works; a warning line follows every call
  bool Discarded = false;   // the head compiles; a call stops the run (DiscardedNative)
};

struct TScriptConstant {
  QString Name, TypeName;
  TPsValue Value;
};

struct TScriptVariable {
  QString Name, ClassName;
  bool Host = false;  // host variables are registered after the library ones
  // The object bound before the first statement; unset: bound later by a routine, or never.
  std::function<void *()> Instance;
};

struct TScriptApiProvider {
  QString Name;
  TScriptImportStage Stage = isGeneral;
  std::vector<TScriptConstant> Constants;          // before the types of the same stage
  std::vector<std::pair<QString, QString>> Types;  // name and Pascal type text, in order
  std::function<void(TPSPascalCompiler &)> CompileTimeClasses;
  std::function<void(TPSExec &, TPSRuntimeClassImporter &)> RuntimeClasses;
  std::vector<TScriptHead> LibraryHeads, HostHeads;
  std::vector<TScriptVariable> Variables;
  std::function<void()> RunEnded;  // after every run, also one that failed or was stopped
  // The members of the classes CompileTimeClasses declares, each written with its class
  // ("function TMatrix.Fill (x: double): boolean;", "property TMatrix.NrOfRows: integer;").
  std::function<QStringList()> ClassDeclarations;
};

// Adds a provider (program start, user-interface thread). Heads without a native are refused.
void AddScriptApiProvider(TScriptApiProvider provider);
// Removes every provider whose name is Name (tests that install their own rows).
void RemoveScriptApiProvider(const QString &Name);

// The registration steps of one compile, in the order the engine asks for them.
void ImportRuntimeClasses(TPSExec &se, TPSRuntimeClassImporter &x);
void ImportCompileTimeClasses(TPSPascalCompiler &x);
void RegisterScriptFunctions(TPSScript &s);
void RegisterHostScriptFunctions(TPSScript &s);
void RegisterScriptVariables(TPSScript &s);
void RegisterHostScriptVariables(TPSScript &s);
// Before the first statement: Application, then the host's objects.
void SetScriptVariables(TPSScript &s);
void BindScriptVariables(TPSScript &s);
// The end of a run: each provider's RunEnded, in table order, then every consent of the run is
// forgotten.
void EndScriptRun();
// Connects all of the above to the events of an engine component.
void AttachScriptApi(TPSScript &s);
// Counts the changes of the table: an engine keeping its registration drops it when this moved.
uint64_t ScriptApiGeneration();

// A head list sorted by name without regard to case, as the completion shows it.
const std::vector<const TScriptHead *> &ScriptHeads(TScriptHeadList list);
// Each provider's name with the routine names of its heads (both lists), in table order.
std::vector<std::pair<QString, QStringList>> ScriptProviderRoutines();
bool IsFuncDeprecated(int Pos);
bool IsFuncDiscarded(int Pos);
bool IsHostFuncDeprecated(int Pos);
bool IsHostFuncDiscarded(int Pos);
// The head at Pos of its list with "[deprecated]." or "[discarded]." after its first blank.
QString CompletionHead(TScriptHeadList list, int Pos);

// The editor's declaration table: the members of every class (methods, constructors), and the
// constants, variables, types and class properties, each as one Pascal declaration text.
struct TScriptDeclarationLines {
  QStringList Members, Items;
};
TScriptDeclarationLines ScriptDeclarationLines();

// The routine name of a head ("function Erf (x: double): double;" -> "Erf").
QString HeadRoutineName(const QString &Head);
// The enumerator names of a registered enumeration type (empty for any other type name).
const QStringList &ScriptEnumNames(const QString &TypeName);
