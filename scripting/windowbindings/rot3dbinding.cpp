// The script class TFrmRot3D: the 3D rotation window that Rot3DGui opened, its view, look, mouse
// action and automatic rotation.
#include "scripting/windowbindings/rot3dbinding.h"
#include "charts/rot3d.h"
#include "datatable/datatable.h"
#include "regression/frmrot3d.h"
#include "scripting/bindings/bindinghelpers.h"
#include "scripting/windowbindings/hostwindowhandles.h"
#include "scripting/windowbindings/hostwindowparts.h"
#include "shell/currentdataset.h"

#include <QCheckBox>
#include <QRadioButton>
#include <QSignalBlocker>
#include <QSpinBox>
#include <QTimer>
#include <QToolButton>

namespace {

using C = TPsCall;
using T = TFrmRot3D;

// The window is looked up anew for each access, so the rows keep no pointer that could outlive it.
T &W(const C &c) {
  return ScriptWindow<T>(c);
}

// Goes through W, so whatever ScriptWindow checks for the window holds for the display as well.
TRot3D &D(const C &c) {
  return W(c).Display();
}

// A property of the 3D display served by its getter and setter.
template <class V, class G, class S>
TPropertyRow DisplayRow(const char *Name, const char *Type, G Get, S Set) {
  // The getter's result is converted to V before SetResult, so an accessor returning a related
  // type still picks the overload for the declared script type. In the setter V also decides how
  // the argument is read; types other than bool and double come in as an integer and are cast.
  return {QString::fromLatin1(Name), QString::fromLatin1(Type),
          [Get](C &c) { SetResult(c, V((D(c).*Get)())); },
          [Set](C &c) {
            if constexpr (std::is_same_v<V, bool>)
              (D(c).*Set)(c.Bool(0));
            else if constexpr (std::is_same_v<V, double>)
              (D(c).*Set)(c.Real(0));
            else
              (D(c).*Set)(V(c.Int(0)));
          }};
}

template <class G, class S>
TPropertyRow ColorRow(const char *Name, G Get, S Set) {
  return {QString::fromLatin1(Name), QStringLiteral("TColor"),
          [Get](C &c) { c.SetInt((D(c).*Get)()); }, [Set](C &c) { (D(c).*Set)(TColor(c.Int(0))); }};
}

// A check box of the window: ticked or cleared as a click would, its handler runs.
TPropertyRow CheckRow(const char *Name, QCheckBox *T::*Box) {
  // A QCheckBox reports a toggle just when its state changes, so writing the value it already has
  // triggers nothing. The box is named by a member pointer, because the window differs from call
  // to call.
  return {QString::fromLatin1(Name), QStringLiteral("boolean"),
          [Box](C &c) { c.SetBool((W(c).*Box)->isChecked()); },
          [Box](C &c) { (W(c).*Box)->setChecked(c.Bool(0)); }};
}

void SetMouseAction(T &w, int Mode) {
  const std::pair<int, QToolButton *> buttons[] = {
      {maNone, w.SBInfo}, {maPan, w.SBPan}, {maZoom, w.SBZoom}, {maRotate, w.SBRotate}};
  // The button is clicked, not merely set, so the window's own handler switches the mode. A mode
  // that is not in the table clicks nothing and leaves the current action as it is.
  for (const auto &[mode, button] : buttons)
    if (mode == Mode) button->click();
}

void SetVarList(T &w, const TIntArray &List) {
  // At most three variables count, one per axis. With 10 columns, the list 2, 14, 5, 7 sets Varix
  // to 2, 0, 5: 14 is no column and becomes 0, and the 7 is not looked at. A shorter list changes
  // just its own leading entries, so the list 4 replaces Varix[0] and keeps the other two.
  const size_t n = std::min<size_t>(List.size(), 3);
  // An empty list leaves the axes alone and also spares the new extraction below.
  if (n == 0) return;
  const int cols = CurrentDataTable().NrOfColumns();
  for (size_t i = 0; i < n; ++i) w.Varix[i] = List[i] >= 1 && List[i] <= cols ? List[i] : 0;
  // Called once after the loop, so the data is extracted for the complete new choice and not for a
  // half-changed one.
  w.ExtractData();
}

void SetUseClassColors(T &w, bool On) {
  {
    // Signals are held back while the box changes, so its handler does not run in addition to the
    // steps below. The blocker ends with its scope, and later clicks of the user work as usual.
    const QSignalBlocker quiet(w.CBClassColors);
    w.CBClassColors->setChecked(On);
  }
  // With the handler silenced, the field has to be set here to agree with the box, and before
  // ExtractData so that the extraction sees the new setting.
  w.UseClassColors = On;
  w.ExtractData();
}

void AutoRotate(T &w, bool Active, bool ThreeAxes, int dx, int dy) {
  (ThreeAxes ? w.RBRot3D : w.RBRot2D)->setChecked(true);
  // The mode and the steps are set before the timer starts, so the first tick already uses them.
  // QSpinBox holds a step outside its range to the nearest bound.
  w.NumIOdx->setValue(dx);
  w.NumIOdy->setValue(dy);
  {
    // The button just has to show the state. Its signals are blocked so that the timer is
    // controlled in one place, by the lines below.
    const QSignalBlocker quiet(w.SBAutoRot);
    w.SBAutoRot->setChecked(Active);
  }
  // Starting a QTimer that is already running restarts its interval, and stopping an idle one does
  // nothing, so a script may repeat either call.
  if (Active)
    w.TmAutoRot->start();
  else
    w.TmAutoRot->stop();
}

std::vector<TBindingRow> Methods() {
  return {
      {"function AutoRotate (Active, ThreeAxes: boolean; dx, dy: integer): integer;",
       [](C &c) {
         // The result is 0 on each call that returns; the function has no failure code.
         AutoRotate(W(c), c.Bool(0), c.Bool(1), ArgI(c, 2), ArgI(c, 3));
         c.SetInt(0);
       },
       bkTraced, dfNone, QStringLiteral("FrmRot3D.AutoRotate({Active,ThreeAxes:b},{dx,dy}): {R}")},
      {"procedure SetCenter (x, y: integer);",
       [](C &c) {
         D(c).SetCentX(ArgI(c, 0));
         D(c).SetCentY(ArgI(c, 1));
       },
       bkTraced, dfNone, QStringLiteral("FrmRot3D.SetCenter ({x,y});")},
      {"procedure SetOrigin (x, y, z: double);",
       [](C &c) {
         // The automatic origin is switched off first, since the script is now choosing the point
         // itself. It stays off after the call until AutoOrigin is set again.
         D(c).SetAutoOrigin(false);
         D(c).SetOrigins(c.Real(0), c.Real(1), c.Real(2));
       },
       bkTraced, dfNone, QStringLiteral("FrmRot3D.SetOrigin ({x,y,z:r4});")},
      {"procedure SetViewAngles (vax, vay, vaz: double);",
       [](C &c) { D(c).SetViewAngles(c.Real(0), c.Real(1), c.Real(2)); }, bkTraced, dfNone,
       QStringLiteral("FrmRot3D.SetViewAngles ({vax,vay,vaz:r4});")},
  };
}

std::vector<TPropertyRow> Properties() {
  // Properties of the display go through D, those of the window and its controls through W.
  // BoundBoxStyle clamps before the cast to the enumeration, so 7 becomes 2 and -1 becomes 0.
  return {
      FormRow("AttachedForm"),
      // declared only: a script using it is refused at load
      {QStringLiteral("AttributeDisplayMode"), QStringLiteral("integer"), TPsNative(), [](C &) {}},
      DisplayRow<bool>("AutoOrigin", "boolean", &TRot3D::AutoOrigin, &TRot3D::SetAutoOrigin),
      CheckRow("AxesVisible", &T::CBAxesVisible),
      DisplayRow<int>("AxSize", "integer", &TRot3D::AxSize, &TRot3D::SetAxSize),
      DisplayRow<int>("BoundBoxSize", "integer", &TRot3D::BoundBoxSize, &TRot3D::SetBoundBoxSize),
      {QStringLiteral("BoundBoxStyle"), QStringLiteral("TBoundingBox"),
       [](C &c) { c.SetInt(D(c).BoundBoxStyle()); },
       [](C &c) { D(c).SetBoundBoxStyle(TBoundingBox(std::clamp<int64_t>(c.Int(0), 0, 2))); }},
      ColorRow("ColodEridi", &TRot3D::ColodEridi, &TRot3D::SetColodEridi),
      ColorRow("ColorCubeFaceHigh", &TRot3D::ColorCubeFaceHigh, &TRot3D::SetColorCubeFaceHigh),
      ColorRow("ColorCubeFaceLow", &TRot3D::ColorCubeFaceLow, &TRot3D::SetColorCubeFaceLow),
      ColorRow("ColorCubeFrame", &TRot3D::ColorCubeFrame, &TRot3D::SetColorCubeFrame),
      ColorRow("ColorCubeHidLin", &TRot3D::ColorCubeHidLin, &TRot3D::SetColorCubeHidLin),
      FormRow("Height"),
      CheckRow("IsometricAxes", &T::CBIsometric),
      FormRow("Left"),
      DisplayRow<double>("Magnification", "double", &TRot3D::Magnification,
                         &TRot3D::SetMagnification),
      {QStringLiteral("MouseAction"), QStringLiteral("TMouseActMode"),
       [](C &c) {
         // The window is fetched although its value is not used, so that reading the property
         // still makes the check of ScriptWindow. The answer itself is maNone whichever button is
         // down.
         W(c);
         c.SetInt(maNone);
       },
       [](C &c) { SetMouseAction(W(c), int(c.Int(0))); }},
      {QStringLiteral("RotaData"), QStringLiteral("TDataTable"),
       [](C &c) {
         // The script gets the window's own table, not a copy, so changes it makes show up in the
         // window's data. The table is announced to WatchProgramObject before the script receives
         // it, because it is not an object the script created.
         WatchProgramObject(W(c).RotaData);
         c.SetObject(W(c).RotaData);
       },
       [](C &c) {
         // Assignment copies the content into the existing table and leaves the pointer RotaData
         // as it is, so references to the window's table stay good. A nil source changes nothing.
         auto *src = ScriptArg<TDataTable>(c, 0);
         if (src) W(c).RotaData->Clone(src);
       }},
      {QStringLiteral("SymbolColor"), QStringLiteral("TColor"),
       [](C &c) { c.SetInt(W(c).SymbolColor()); },
       [](C &c) { W(c).SetSymbolColor(TColor(c.Int(0))); }},
      {QStringLiteral("SymbolIndex"), QStringLiteral("integer"),
       [](C &c) { c.SetInt(W(c).Symbol()); }, [](C &c) { W(c).SetSymbol(ArgI(c, 0)); }},
      FormRow("Top"),
      {QStringLiteral("UseClassColors"), QStringLiteral("boolean"),
       [](C &c) { c.SetBool(W(c).UseClassColors); },
       [](C &c) { SetUseClassColors(W(c), c.Bool(0)); }},
      {QStringLiteral("VarList"), QStringLiteral("TIntArray"),
       [](C &c) {
         // Three entries are returned whatever the length of the list last written, with 0 where
         // SetVarList turned down a column number.
         const TVarix &v = W(c).Varix;
         *c.Result = PsFromVector(TIntArray{v[0], v[1], v[2]});
       },
       [](C &c) { SetVarList(W(c), ArgArray<TIntArray>(c, 0)); }},
      FormRow("Width"),
      FormRow("WindowState"),
  };
}

}  // namespace

const TClassBinding &TFrmRot3DBinding() {
  // Built on the first call and shared from then on. The rows hold no window, so the same binding
  // serves each window opened later.
  static const TClassBinding b{QStringLiteral("TFrmRot3D"), Methods(), Properties()};
  return b;
}
