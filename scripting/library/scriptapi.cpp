// The script API table and the registration of its rows into a compile.
#include "scripting/library/scriptapi.h"

#include "scripting/library/functrace.h"
#include "scripting/library/runconsent.h"
#include "scripting/library/scriptstate.h"

#include <QHash>
#include <QSet>

#include <algorithm>

namespace {

// The one table behind all functions here. Registered and Sorted point at heads stored inside
// Providers, so every change to Providers must be followed by Rebuild. Their index 0 is the
// library list and 1 the host list, which the values of TScriptHeadList have to match.
struct TTable {
  std::vector<TScriptApiProvider> Providers;       // in stage order, then in the order added
  std::vector<const TScriptHead *> Registered[2];  // in the order added
  std::vector<const TScriptHead *> Sorted[2];
  QHash<QString, QStringList> EnumNames;  // upper-case type name
  // Goes up with each rebuild, so a caller that keeps positions or head pointers can tell when
  // they are out of date.
  uint64_t Generation = 0;
};

TTable &Table() {
  static TTable t;
  return t;
}

// Returns the native as it is when there is neither a trace nor a warning, so plain rows carry no
// extra cost per call.
TPsNative Wrapped(const TScriptHead &h) {
  if (h.Trace.isEmpty() && !h.Deprecated) return h.Native;
  // Held by shared pointer, so copies of the native share one parsed template.
  auto trace = h.Trace.isEmpty() ? nullptr : std::make_shared<TTraceTemplate>(h.Trace, h.Head);
  const QString warning = h.Deprecated ? DeprecationLine(HeadRoutineName(h.Head)) : QString();
  return [native = h.Native, trace, warning](TPsCall &c) {
    // The routine runs first, so the trace can show its result. If it throws, neither the warning
    // nor the trace line is written.
    native(c);
    if (!warning.isEmpty()) ScriptOut(warning);
    // The switch is read at each call, so FuncMon takes effect in the middle of a run.
    if (trace && FuncMonOn) ScriptOut(trace->Render(c));
  };
}

// "(a, b, c)" -> a, b, c; anything else is no enumeration.
QStringList EnumeratorsOf(const QString &text) {
  QString t = text.trimmed();
  // The semicolon goes first, or "(a, b);" would fail the test for a closing parenthesis.
  if (t.endsWith(u';')) t.chop(1);
  if (!t.startsWith(u'(') || !t.endsWith(u')')) return {};
  QStringList names;
  for (const QString &n : t.mid(1, t.size() - 2).split(u',')) names << n.trimmed();
  return names;
}

// Remakes all derived lists from Providers instead of patching them, so additions and removals
// need no separate handling.
void Rebuild() {
  TTable &t = Table();
  ++t.Generation;
  for (int list = 0; list < 2; ++list) {
    t.Registered[list].clear();
    t.Sorted[list].clear();
  }
  t.EnumNames.clear();
  for (const TScriptApiProvider &p : t.Providers) {
    const std::vector<TScriptHead> *lists[2] = {&p.LibraryHeads, &p.HostHeads};
    for (int list = 0; list < 2; ++list) {
      for (const TScriptHead &h : *lists[list]) {
        t.Registered[list].push_back(&h);
        t.Sorted[list].push_back(&h);
      }
    }
    for (const auto &[name, text] : p.Types) {
      const QStringList e = EnumeratorsOf(text);
      // When two providers declare an enumeration of the same name, the later one in the table
      // replaces the earlier.
      if (!e.isEmpty()) t.EnumNames.insert(name.toUpper(), e);
    }
  }
  for (auto &sorted : t.Sorted) {
    // The stable sort keeps heads with equal names in registration order, so their positions are
    // the same after every rebuild of the same providers.
    std::stable_sort(sorted.begin(), sorted.end(), [](const TScriptHead *a, const TScriptHead *b) {
      return HeadRoutineName(a->Head).compare(HeadRoutineName(b->Head), Qt::CaseInsensitive) < 0;
    });
  }
}

template <class F>
void ForStage(TScriptImportStage stage, F f) {
  for (const TScriptApiProvider &p : Table().Providers) {
    if (p.Stage == stage) f(p);
  }
}

// Goes through Registered, not Sorted: the script receives heads in provider order, while the
// sorted list serves lookups by position.
void RegisterHeads(TPSScript &s, TScriptHeadList list) {
  for (const TScriptHead *h : Table().Registered[list]) s.AddFunction(h->Head, h->Native);
}

void RegisterVariables(TPSScript &s, bool host) {
  for (const TScriptApiProvider &p : Table().Providers) {
    for (const TScriptVariable &v : p.Variables) {
      if (v.Host == host) s.AddRegisteredVariable(v.Name, v.ClassName);
    }
  }
}

// Instance is called at binding time, so the script gets the object that exists then. Variables
// without an Instance function are passed over.
void BindVariables(TPSScript &s, bool host) {
  for (const TScriptApiProvider &p : Table().Providers) {
    for (const TScriptVariable &v : p.Variables) {
      if (v.Host == host && v.Instance) s.SetVarToInstance(v.Name, v.Instance());
    }
  }
}

// A position outside the list gives false instead of an error.
bool Flag(TScriptHeadList list, int Pos, bool TScriptHead::*flag) {
  const auto &sorted = ScriptHeads(list);
  return Pos >= 0 && Pos < int(sorted.size()) && sorted[size_t(Pos)]->*flag;
}

}  // namespace

void AddScriptApiProvider(TScriptApiProvider provider) {
  for (auto *heads : {&provider.LibraryHeads, &provider.HostHeads}) {
    // Heads without a native are dropped here, so they are neither registered nor listed, and
    // Wrapped always has a routine to call.
    std::erase_if(*heads, [](const TScriptHead &h) { return !h.Native; });
    // the stored native carries the warning and trace line, its template parsed here once
    for (TScriptHead &h : *heads) h.Native = Wrapped(h);
  }
  auto &providers = Table().Providers;
  // Finds the place after the last provider of the same stage. With stages isStandard, isGeneral,
  // isCharts in the table, a new isGeneral provider goes in third.
  auto at = std::upper_bound(
      providers.begin(), providers.end(), provider.Stage,
      [](TScriptImportStage s, const TScriptApiProvider &p) { return s < p.Stage; });
  providers.insert(at, std::move(provider));
  // Inserting can move the stored providers, so the head pointers have to be collected again.
  Rebuild();
}

// Removes every provider of that name. An unknown name changes no provider but still raises the
// generation.
void RemoveScriptApiProvider(const QString &Name) {
  std::erase_if(Table().Providers, [&](const TScriptApiProvider &p) { return p.Name == Name; });
  Rebuild();
}

void ImportRuntimeClasses(TPSExec &se, TPSRuntimeClassImporter &x) {
  for (TScriptImportStage stage : {isStandard, isGeneral, isWindows, isCharts}) {
    ForStage(stage, [&](const TScriptApiProvider &p) {
      if (p.RuntimeClasses) p.RuntimeClasses(se, x);
    });
  }
}

// Within a stage, all providers add their constants, then all add their types, then all their
// classes. A class can thus use a type from any provider of its own stage or an earlier one,
// whatever the order in which they were added.
void ImportCompileTimeClasses(TPSPascalCompiler &x) {
  for (TScriptImportStage stage : {isStandard, isGeneral, isWindows, isCharts}) {
    ForStage(stage, [&](const TScriptApiProvider &p) {
      for (const TScriptConstant &c : p.Constants) x.AddConstant(c.Name, c.TypeName, c.Value);
    });
    ForStage(stage, [&](const TScriptApiProvider &p) {
      for (const auto &[name, text] : p.Types) x.AddTypeS(name, text);
    });
    ForStage(stage, [&](const TScriptApiProvider &p) {
      if (p.CompileTimeClasses) p.CompileTimeClasses(x);
    });
  }
}

void RegisterScriptFunctions(TPSScript &s) {
  RegisterHeads(s, hlLibrary);
}

void RegisterHostScriptFunctions(TPSScript &s) {
  RegisterHeads(s, hlHost);
}

void RegisterScriptVariables(TPSScript &s) {
  RegisterVariables(s, false);
}

void RegisterHostScriptVariables(TPSScript &s) {
  RegisterVariables(s, true);
}

void SetScriptVariables(TPSScript &s) {
  BindVariables(s, false);
}

void BindScriptVariables(TPSScript &s) {
  BindVariables(s, true);
}

// The providers' end hooks run before the consents are forgotten, so a hook still finds this run's
// answers.
void EndScriptRun() {
  for (const TScriptApiProvider &p : Table().Providers) {
    if (p.RunEnded) p.RunEnded();
  }
  ResetRunConsents();
}

// Assigns all four events, replacing handlers set on this script before. Names and classes are
// registered at compile time, while variables get their objects only at execution, so each run
// binds current instances.
void AttachScriptApi(TPSScript &s) {
  s.OnExecImport = [](TPSScript &, TPSExec &se, TPSRuntimeClassImporter &x) {
    ImportRuntimeClasses(se, x);
  };
  s.OnCompImport = [](TPSScript &, TPSPascalCompiler &x) { ImportCompileTimeClasses(x); };
  s.OnCompile = [](TPSScript &sc) {
    RegisterScriptFunctions(sc);
    RegisterHostScriptFunctions(sc);
    RegisterScriptVariables(sc);
    RegisterHostScriptVariables(sc);
  };
  s.OnExecute = [](TPSScript &sc) {
    SetScriptVariables(sc);
    BindScriptVariables(sc);
  };
}

uint64_t ScriptApiGeneration() {
  return Table().Generation;
}

// The reference is to the table's own list, whose contents change with the next provider added or
// removed; Pos in the functions below is an index into it.
const std::vector<const TScriptHead *> &ScriptHeads(TScriptHeadList list) {
  return Table().Sorted[list];
}

std::vector<std::pair<QString, QStringList>> ScriptProviderRoutines() {
  std::vector<std::pair<QString, QStringList>> out;
  for (const TScriptApiProvider &p : Table().Providers) {
    QStringList names;
    for (const auto *heads : {&p.LibraryHeads, &p.HostHeads})
      for (const TScriptHead &h : *heads) names << HeadRoutineName(h.Head);
    out.emplace_back(p.Name, names);
  }
  return out;
}

bool IsFuncDeprecated(int Pos) {
  return Flag(hlLibrary, Pos, &TScriptHead::Deprecated);
}

bool IsFuncDiscarded(int Pos) {
  return Flag(hlLibrary, Pos, &TScriptHead::Discarded);
}

bool IsHostFuncDeprecated(int Pos) {
  return Flag(hlHost, Pos, &TScriptHead::Deprecated);
}

bool IsHostFuncDiscarded(int Pos) {
  return Flag(hlHost, Pos, &TScriptHead::Discarded);
}

// Puts the mark in front of the routine name: a discarded "function Foo: integer;" becomes
// "function [discarded].Foo: integer;". Discarded wins when both flags are set, and a bad position
// gives an empty string.
QString CompletionHead(TScriptHeadList list, int Pos) {
  const auto &sorted = ScriptHeads(list);
  if (Pos < 0 || Pos >= int(sorted.size())) return QString();
  QString head = sorted[size_t(Pos)]->Head;
  const bool deprecated = list == hlLibrary ? IsFuncDeprecated(Pos) : IsHostFuncDeprecated(Pos);
  const bool discarded = list == hlLibrary ? IsFuncDiscarded(Pos) : IsHostFuncDiscarded(Pos);
  const int blank = head.indexOf(u' ');
  if (blank >= 0 && (deprecated || discarded))
    head.insert(blank + 1,
                discarded ? QStringLiteral("[discarded].") : QStringLiteral("[deprecated]."));
  return head;
}

namespace {

// The class member lines of every provider, then those of the classes that the engine and the
// providers register without writing them out (TStringList, the streams, the exceptions), read
// from a compiler that imported them all; properties apart from the rest.
void ClassDeclarationLines(QStringList &Members, QStringList &Properties) {
  const auto add = [&](const QString &d) {
    (d.startsWith(QLatin1String("property "), Qt::CaseInsensitive) ? Properties : Members) << d;
  };
  QSet<QString> written;
  for (const TScriptApiProvider &p : Table().Providers) {
    if (!p.ClassDeclarations) continue;
    for (const QString &d : p.ClassDeclarations()) {
      add(d);
      // Takes the class name out of a member line: "property TFoo.Bar: integer" loses its first
      // word, is cut at the dot and is noted as TFOO.
      written.insert(d.trimmed().section(u' ', 1).section(u'.', 0, 0).toUpper());
    }
  }
  // A throwaway compiler takes the whole import, so classes known only by registration can be
  // listed without a script. Those noted above are skipped, or their members would appear twice.
  TPSPascalCompiler c;
  ImportCompileTimeClasses(c);
  for (const TPsClass *k : c.Classes())
    if (!written.contains(k->Name.toUpper()))
      for (const QString &d : PsClassMemberDeclarations(*k)) add(d);
}

}  // namespace

TScriptDeclarationLines ScriptDeclarationLines() {
  TScriptDeclarationLines out;
  for (const TPsStandardConstant &c : PsStandardConstants())
    out.Items
        << QStringLiteral("const %1: %2").arg(QLatin1String(c.Name), QLatin1String(c.TypeName));
  for (const TScriptApiProvider &p : Table().Providers) {
    for (const TScriptConstant &c : p.Constants)
      out.Items << QStringLiteral("const %1: %2").arg(c.Name, c.TypeName);
    for (const TScriptVariable &v : p.Variables)
      out.Items << QStringLiteral("global_var %1: %2;").arg(v.Name, v.ClassName);
    for (const auto &[name, text] : p.Types)
      out.Items << QStringLiteral("type %1 = %2").arg(name, text.trimmed());
  }
  // Properties are collected apart and appended last, so they follow all constants, variables and
  // types in Items.
  QStringList properties;
  ClassDeclarationLines(out.Members, properties);
  out.Items << properties;
  return out;
}

// Skips the first word and reads letters, digits and underscores: "procedure cout (const s:
// string)" gives "cout". Without a blank, reading starts at the first character.
QString HeadRoutineName(const QString &Head) {
  const QString t = Head.trimmed();
  const int blank = t.indexOf(u' ');
  int end = blank + 1;
  while (end < t.size() && (t[end].isLetterOrNumber() || t[end] == u'_')) ++end;
  return t.mid(blank + 1, end - blank - 1);
}

// The lookup ignores case. An unknown type gives a shared empty list; a known one gives a
// reference into the table, which must not be kept across a rebuild.
const QStringList &ScriptEnumNames(const QString &TypeName) {
  static const QStringList none;
  const auto &names = Table().EnumNames;
  auto it = names.constFind(TypeName.toUpper());
  return it == names.constEnd() ? none : *it;
}
