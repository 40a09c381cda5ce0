// Event properties of the bound classes: a script routine written to one becomes the object's
// handler, which calls the routine on the script's thread only, and is removed when the run ends.
#pragma once

#include "scripting/bindings/classbinding.h"
#include "scripting/bindings/scriptobjects.h"

#include <thread>

namespace scriptevents_detail {

// The handler function of an event field calling Routine with the script values of its arguments.
template <class R, class... A>
std::function<R(A...)> Caller(TPSExec *exec, int routine, std::function<R(A...)> *) {
  const std::thread::id scriptThread = std::this_thread::get_id();
  return [exec, routine, scriptThread](A... args) {
    // worker threads never run script code; the calling thread reports their progress
    if (std::this_thread::get_id() != scriptThread) return;
    // the one real argument is the var Distance of TOnCalcDistanceEvent
    TPsValue distance;
    std::vector<TPsValue> values;
    auto add = [&](auto &&a) {
      using T = std::decay_t<decltype(a)>;
      if constexpr (std::is_same_v<T, QObject *>) {
        values.push_back(TPsValue::Object(a));
      } else if constexpr (std::is_same_v<T, double>) {
        distance = TPsValue::Real(a);
        values.push_back(TPsValue::Ref(&distance));
      } else {
        values.push_back(TPsValue::Int(int64_t(a)));
      }
    };
    (add(args), ...);
    exec->RunProc(routine, std::move(values));
    auto back = [&](auto &&a) {
      if constexpr (!std::is_const_v<std::remove_reference_t<decltype(a)>> &&
                    std::is_same_v<std::decay_t<decltype(a)>, double>)
        a = distance.K == vkReal ? distance.R : double(distance.I);
    };
    (back(args), ...);
  };
}

}  // namespace scriptevents_detail

// The row of an event property of class T held in the field Field (of T or a base C).
template <class T, class C, class E>
TPropertyRow EventProperty(const char *Name, const char *TypeText, E C::*Field) {
  const QString name = QString::fromLatin1(Name);
  auto read = [name](TPsCall &c) {
    *c.Result = TPsValue(vkProc, ScriptHandlerOf(&ScriptSelf<T>(c), name));
  };
  auto write = [name, Field](TPsCall &c) {
    T &obj = ScriptSelf<T>(c);
    const TPsValue &v = c.Arg(0);
    const int routine = v.K == vkProc ? int(v.I) : -1;
    if (routine <= 0) {
      obj.*Field = nullptr;
      KeepScriptHandler(&obj, name, -1, [] {});
      return;
    }
    obj.*Field = scriptevents_detail::Caller(c.Exec, routine, &(obj.*Field));
    QObject *o = &obj;
    KeepScriptHandler(o, name, routine, [o, Field] { static_cast<T *>(o)->*Field = nullptr; });
  };
  return {name, QString::fromLatin1(TypeText), read, write};
}
