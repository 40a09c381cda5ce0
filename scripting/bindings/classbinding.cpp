// The class binding scheme: declaring, registering and listing the members of a binding table.
#include "scripting/bindings/classbinding.h"

#include "scripting/library/functrace.h"
#include "scripting/library/scriptstate.h"

#include <map>
#include <memory>

namespace {

// Turns a binding table into compiler declarations, run-time registrations and text listings, so
// the three agree because they read the same rows. On the run-time path RIRegisterClass takes the
// method closures from WrappedRows, where Wrapped has put code around the native to set
// DataChangedByScript and write the trace line; property writers pass through WrappedWrite
// instead. Both wrappers ask DataChanged after the native has returned, and its null test on Self
// keeps a call without an instance from matching while no data matrix is bound.
bool DataChanged(TDataFlag flag, const TPsCall &c) {
  return flag == dfAlways || (flag == dfProgramData && c.Self && c.Self == ScriptDataMatrix);
}

// Procedures get a result slot too: some traces show a value the script does not see.
TPsNative Wrapped(const TBindingRow &row) {
  if (!row.Native && row.Kind != bkDiscarded) return nullptr;
  if (row.Kind == bkDiscarded) return DiscardedNative(BindingMemberName(row.Decl));
  // A bkDirect row gets no template but keeps its data flag; the template is built once and shared
  // by the copies of the closure.
  auto trace = row.Kind == bkTraced && !row.Trace.isEmpty()
                   ? std::make_shared<TTraceTemplate>(row.Trace, row.Decl)
                   : nullptr;
  return [native = row.Native, trace, flag = row.Data](TPsCall &c) {
    TPsValue scratch;
    // The copy lets a missing result slot point at scratch without touching the caller's call.
    TPsCall call = c;
    if (!call.Result) call.Result = &scratch;
    native(call);
    if (DataChanged(flag, call)) DataChangedByScript = true;
    if (trace && FuncMonOn) ScriptOut(trace->Render(call));
  };
}

TPsNative WrappedWrite(const TPropertyRow &p) {
  if (p.Data == dfNone || !p.Write) return p.Write;
  return [write = p.Write, flag = p.Data](TPsCall &c) {
    write(c);
    if (DataChanged(flag, c)) DataChangedByScript = true;
  };
}

// The wrapped routines of a table, made once: the tables live as long as the program.
const std::vector<TPsNative> &WrappedRows(const TClassBinding &b) {
  // Keyed by address, so a table must keep its place and its rows once registered; map nodes do
  // not move, so earlier references stay valid as tables are added.
  static std::map<const TClassBinding *, std::vector<TPsNative>> cache;
  auto it = cache.find(&b);
  if (it != cache.end()) return it->second;
  std::vector<TPsNative> natives;
  for (const TBindingRow &row : b.Methods) natives.push_back(Wrapped(row));
  return cache.emplace(&b, std::move(natives)).first->second;
}

bool IsConstructor(const QString &decl) {
  return decl.trimmed().startsWith(QLatin1String("constructor"), Qt::CaseInsensitive);
}

}  // namespace

QString BindingMemberName(const QString &Decl) {
  const QString t = Decl.trimmed();
  int i = t.indexOf(u' ');
  while (i < t.size() && t[i] == u' ') ++i;
  int end = i;
  while (end < t.size() && (t[end].isLetterOrNumber() || t[end] == u'_')) ++end;
  return t.mid(i, end - i);
}

void SIRegisterClass(TPSPascalCompiler &c, const TClassBinding &b) {
  TPsClass *cls = c.AddClassN(c.FindClass(b.Name), b.Name);
  for (const TBindingRow &row : b.Methods) cls->RegisterMethod(row.Decl);
  for (const TPropertyRow &p : b.Properties)
    cls->RegisterProperty(p.Name, p.TypeText, p.Write ? iptRW : iptR);
}

void RIRegisterClass(TPSRuntimeClassImporter &x, const TClassBinding &b) {
  TPSRuntimeClassImporter::TClass *cls = x.Add(b.Name);
  const std::vector<TPsNative> &natives = WrappedRows(b);
  for (size_t i = 0; i < b.Methods.size(); ++i) {
    // A row without a native, unless discarded, is declared to the compiler but gets no routine
    // here.
    if (!natives[i]) continue;
    const QString name = BindingMemberName(b.Methods[i].Decl);
    if (IsConstructor(b.Methods[i].Decl))
      cls->RegisterConstructor(name, natives[i]);
    else
      cls->RegisterMethod(name, natives[i]);
  }
  for (const TPropertyRow &p : b.Properties) {
    if (p.Read) cls->RegisterPropertyHelper(p.Name, p.Read, WrappedWrite(p));
  }
}

QStringList DeclarationTable(const TClassBinding &b) {
  QStringList lines;
  for (const TBindingRow &row : b.Methods) lines << row.Decl;
  for (const TPropertyRow &p : b.Properties) {
    QStringList types = p.TypeText.split(u' ', Qt::SkipEmptyParts);
    const QString value = types.takeFirst();
    // For the name ModelPar and the type text "double integer integer" the line reads: property
    // ModelPar[integer, integer]: double; (read only).
    const QString index =
        types.isEmpty() ? QString() : u'[' + types.join(QStringLiteral(", ")) + u']';
    lines << QStringLiteral("property %1%2: %3;%4")
                 .arg(p.Name, index, value, p.Write ? QString() : QStringLiteral(" (read only)"));
  }
  return lines;
}

QStringList ClassDeclarations(const std::vector<const TClassBinding *> &Classes) {
  QStringList lines;
  for (const TClassBinding *b : Classes) {
    for (QString d : DeclarationTable(*b)) {
      d = d.trimmed();
      const int blank = d.indexOf(u' ');
      // The class goes in after the first blank: "constructor Create(...)" becomes "constructor
      // TMatrix.Create(...)".
      if (blank > 0) d.insert(blank + 1, b->Name + u'.');
      lines << d;
    }
  }
  return lines;
}
