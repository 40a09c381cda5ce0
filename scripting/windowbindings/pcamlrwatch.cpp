// The watch renderers of TFrmPCA and TFrmMLR: each property is read through the class binding's
// own read routine, so the debugger shows what a script would read.
#include "scripting/editor/watcheval.h"
#include "scripting/windowbindings/pcamlrplsbindings.h"

#include <QLatin1String>

using namespace watch;

namespace {

enum TWatchKind { wkBool, wkInt, wkColor, wkWindowState };

struct TWindowWatchProp {
  const char *Name;  // as typed after the dot, lower case
  TWatchKind Kind;
};

QString WindowStateText(int64_t State) {
  static const char *const names[] = {"wsNormal", "wsMinimized", "wsMaximized"};
  return State >= 0 && State <= 2 ? Quoted(QLatin1String(names[State])) : InvalidValue;
}

QString ValueText(const TPsValue &v, TWatchKind Kind) {
  switch (Kind) {
    case wkBool:
      return Bool(v.I != 0);
    case wkColor:
      return Color(TColor(uint32_t(v.I)));
    case wkWindowState:
      return WindowStateText(v.I);
    case wkInt:
      break;
  }
  return Int(v.I);
}

// A closed window shows "(invalid value)": its properties no longer exist.
QString RenderWindow(const TClassBinding &Binding, const std::vector<TWindowWatchProp> &Props,
                     void *Handle, const TWatchPlace &P) {
  if (P.Part >= P.W.Parts.size()) return SyntaxError;
  const QString &name = P.W.Parts[P.Part];
  for (const TWindowWatchProp &prop : Props) {
    if (name != QLatin1String(prop.Name)) continue;
    if (P.Count() != 0) return SyntaxError;
    for (const TPropertyRow &row : Binding.Properties) {
      if (row.Name.toLower() != name) continue;
      TPsValue value;
      TPsCall call;
      call.Self = Handle;
      call.Result = &value;
      try {
        row.Read(call);
      } catch (const EPsScriptError &) {
        return InvalidValue;
      }
      return ValueText(value, prop.Kind);
    }
  }
  return UnknownProperty;
}

QString RenderPCAWatch(void *Obj, const TWatchPlace &P) {
  static const std::vector<TWindowWatchProp> props = {
      {"attachedform", wkBool},    {"useclasscolors", wkBool}, {"attributedisplaymode", wkInt},
      {"symbolindex", wkInt},      {"height", wkInt},          {"left", wkInt},
      {"top", wkInt},              {"width", wkInt},           {"pcxaxis", wkInt},
      {"pcyaxis", wkInt},          {"resultstab", wkInt},      {"scaling", wkInt},
      {"symbolcolor", wkColor},    {"windowstate", wkWindowState}};
  return RenderWindow(TFrmPCABinding(), props, Obj, P);
}

QString RenderMLRWatch(void *Obj, const TWatchPlace &P) {
  static const std::vector<TWindowWatchProp> props = {
      {"attachedform", wkBool}, {"modelthroughorigin", wkBool}, {"useclasscolors", wkBool},
      {"attributedisplaymode", wkInt}, {"symbolindex", wkInt},  {"height", wkInt},
      {"left", wkInt},          {"top", wkInt},                 {"width", wkInt},
      {"resultstab", wkInt},    {"symbolcolor", wkColor},       {"windowstate", wkWindowState}};
  return RenderWindow(TFrmMLRBinding(), props, Obj, P);
}

}  // namespace

void RegisterPCAMLRWatchRenderers() {
  RegisterWatchRenderer(QStringLiteral("TFrmPCA"), RenderPCAWatch);
  RegisterWatchRenderer(QStringLiteral("TFrmMLR"), RenderMLRWatch);
}
