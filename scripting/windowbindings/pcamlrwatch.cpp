// The watch renderers of TFrmPCA and TFrmMLR: every property of the class, read through the class
// binding's own read routine, so the debugger shows what a script would read.
#include "scripting/editor/watcheval.h"
#include "scripting/windowbindings/pcamlrplsbindings.h"

#include <QLatin1String>

using namespace watch;

namespace {

QString WindowStateText(int64_t State) {
  static const char *const names[] = {"wsNormal", "wsMinimized", "wsMaximized"};
  return State >= 0 && State <= 2 ? Quoted(QLatin1String(names[State])) : InvalidValue;
}

// The text of a value by the property's type.
QString ValueText(const TPsValue &v, const QString &Type) {
  if (Type == u"boolean") return Bool(v.I != 0);
  if (Type == u"TColor") return Color(TColor(uint32_t(v.I)));
  if (Type == u"TWindowState") return WindowStateText(v.I);
  return Int(v.I);
}

// A closed window shows "(invalid value)": its properties no longer exist.
QString RenderWindow(const TClassBinding &Binding, void *Handle, const TWatchPlace &P) {
  if (P.Part >= P.W.Parts.size()) return SyntaxError;
  const QString &name = P.W.Parts[P.Part];
  for (const TPropertyRow &row : Binding.Properties) {
    if (row.Name.toLower() != name) continue;
    if (P.Count() != 0) return SyntaxError;
    TPsValue value;
    TPsCall call;
    call.Self = Handle;
    call.Result = &value;
    try {
      row.Read(call);
    } catch (const EPsScriptError &) {
      return InvalidValue;
    }
    return ValueText(value, row.TypeText);
  }
  return UnknownProperty;
}

QString RenderPCAWatch(void *Obj, const TWatchPlace &P) {
  return RenderWindow(TFrmPCABinding(), Obj, P);
}

QString RenderMLRWatch(void *Obj, const TWatchPlace &P) {
  return RenderWindow(TFrmMLRBinding(), Obj, P);
}

}  // namespace

void RegisterPCAMLRWatchRenderers() {
  RegisterWatchRenderer(QStringLiteral("TFrmPCA"), RenderPCAWatch);
  RegisterWatchRenderer(QStringLiteral("TFrmMLR"), RenderMLRWatch);
}
