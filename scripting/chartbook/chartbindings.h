// The tables of the chart classes, the report list and the chartbook, their mains in the fixed
// class order, and the rows they add to the script API.
#pragma once

#include "foundation/basetypes.h"
#include "scripting/bindings/classbinding.h"
#include "scripting/bindings/scriptobjects.h"

#include <QFont>

#include <type_traits>

struct TScriptFont;
class TReportListView;

const TClassBinding &TScalePropsHorizBinding();
const TClassBinding &TScalePropsVertBinding();
const TClassBinding &TTextLabelBinding();
const TClassBinding &TCrossHairBinding();
const TClassBinding &TDEridiBinding();
const TClassBinding &TReportListViewBinding();
const TClassBinding &TChartBookBinding();

// The chart-component tables in their compile-time order.
std::vector<const TClassBinding *> DiagramClasses();
void SIRegister_diagrams(TPSPascalCompiler &c);
void RIRegister_diagrams(TPSRuntimeClassImporter &x);

// What scripts read of a report list beyond its own getters: the settings the list keeps for
// scripts only ("Color", "Options"; the default until a script writes one) and the number of
// data columns from LeftCol on that fit the list's width whole.
TPsValue KeptListSetting(const TReportListView &List, const QString &Name);
int VisibleColCount(const TReportListView &List);

// Adds the chart classes, ChartBook and Chart1 .. Chart8 and the dialog functions to the script
// API and registers the chartbook window (once per program).
void RegisterScriptingWindows();
// The number, text, message, file and folder dialog functions.
void AddDialogFunctions();
// CreateDialog, ConfigDlgComponent and ShowDialog.
void AddScriptDialog();

// The instance of a member call on a program object that is not a run's object.
template <class T>
T &ProgramSelf(const TPsCall &c) {
  return *static_cast<T *>(c.Self);
}

// A value of a getter as the script result and a script argument as a setter's value.
template <class V>
void PutValue(const TPsCall &c, const V &v) {
  if constexpr (std::is_same_v<V, bool>)
    c.SetBool(v);
  else if constexpr (std::is_floating_point_v<V>)
    c.SetReal(v);
  else if constexpr (std::is_same_v<V, QString>)
    c.SetStr(v);
  else
    c.SetInt(int64_t(v));
}
template <class V>
V TakeValue(const TPsCall &c, int i) {
  if constexpr (std::is_same_v<V, bool>)
    return c.Bool(i);
  else if constexpr (std::is_floating_point_v<V>)
    return V(c.Real(i));
  else if constexpr (std::is_same_v<V, QString>)
    return c.Str(i);
  else
    return V(c.Int(i));
}

namespace chartbindings_detail {
template <class M>
struct SetterArg;
template <class C, class A>
struct SetterArg<void (C::*)(A)> {
  using type = std::decay_t<A>;
};
}  // namespace chartbindings_detail

// The row of a plain property served by the object's getter and setter.
template <class T, class G, class S>
TPropertyRow GetSetRow(const char *Name, const char *TypeText, G Get, S Set) {
  using V = typename chartbindings_detail::SetterArg<S>::type;
  return {QString::fromLatin1(Name), QString::fromLatin1(TypeText),
          [Get](TPsCall &c) {
            PutValue(
                c, std::decay_t<decltype((ProgramSelf<T>(c).*Get)())>((ProgramSelf<T>(c).*Get)()));
          },
          [Set](TPsCall &c) { (ProgramSelf<T>(c).*Set)(TakeValue<V>(c, 0)); }};
}

// Fonts as scripts see them: a read gives the script font of the owner refreshed from the
// control's font and text colour (the same object for the same owner); a written script font's
// settings become the control's.
TScriptFont *ScriptFontOf(const void *Owner, const QFont &Font, TColor Color);
QFont QFontOf(const TScriptFont &Font, const QFont &Base);
