// The mains of the window classes and their provider in the script API.
#include "scripting/windowbindings/windowbindings.h"

#include "scripting/library/scriptapi.h"
#include "scripting/windowbindings/hcawatch.h"
#include "scripting/windowbindings/hostwindowhandles.h"
#include "scripting/windowbindings/hostwindows.h"
#include "scripting/windowbindings/matclipbdbinding.h"
#include "scripting/windowbindings/pcamlrplsbindings.h"
#include "scripting/windowbindings/plotbindings.h"
#include "scripting/windowbindings/rndforestbinding.h"
#include "scripting/windowbindings/rot3dbinding.h"

// Feeds the class tables of the window classes to the script compiler and to the run-time
// importer, each side in its own fixed order. WindowClasses gives the compile-time order, used by
// SIRegister_vrloextender and by the provider's class declarations; RIRegister_vrloextender walks
// RuntimeOrder instead. RegisterWindowBindings ties both mains, the window variables, the host
// functions and the end-of-run handler into one provider, hands that over and then registers the
// watch renderers.
std::vector<const TClassBinding *> WindowClasses() {
  return {&TMatClipBdBinding(), &TRndForestBinding(), &TPlotParamsBinding(), &TFrmPlotsBinding(),
          &TFrmMLRBinding(),    &TFrmPLSBinding(),    &TFrmPCABinding(),     &TFrmRot3DBinding()};
}

namespace {

// The run-time order differs from the compile-time one.
std::vector<const TClassBinding *> RuntimeOrder() {
  // Holds the same eight tables as WindowClasses, with the PCA and 3D rotation windows moved ahead
  // of MLR and PLS. A class added to one list belongs in the other too, or it is declared without
  // being registered for the run.
  return {&TMatClipBdBinding(), &TRndForestBinding(), &TPlotParamsBinding(), &TFrmPlotsBinding(),
          &TFrmPCABinding(),    &TFrmRot3DBinding(),  &TFrmMLRBinding(),     &TFrmPLSBinding()};
}

}  // namespace

void SIRegister_vrloextender(TPSPascalCompiler &c) {
  for (const TClassBinding *b : WindowClasses()) SIRegisterClass(c, *b);
}

void RIRegister_vrloextender(TPSRuntimeClassImporter &x) {
  for (const TClassBinding *b : RuntimeOrder()) RIRegisterClass(x, *b);
}

void RegisterWindowBindings() {
  static bool added = false;
  if (added) return;
  added = true;
  TScriptApiProvider p;
  p.Name = QStringLiteral("window classes");
  p.Stage = isWindows;
  p.CompileTimeClasses = SIRegister_vrloextender;
  p.ClassDeclarations = [] { return ClassDeclarations(WindowClasses()); };
  p.RuntimeClasses = [](TPSExec &, TPSRuntimeClassImporter &x) { RIRegister_vrloextender(x); };
  p.Variables.push_back(
      {QStringLiteral("MatClipBd"), QStringLiteral("TMatClipBd"), true, ProgramMatClipBd});
  // The type name is the variable name with T in front, so FrmPCA is declared as TFrmPCA, one of
  // the classes listed above.
  for (const char *v : {"FrmPCA", "FrmRot3D", "FrmMLR", "FrmPLS"}) {
    const QString name = QLatin1String(v);
    p.Variables.push_back({name, u'T' + name, true, {}});
  }
  p.HostHeads = HostWindowHeads();
  p.RunEnded = EndScriptHandles;
  // The provider is moved away here, so its fields have to be complete before this call.
  AddScriptApiProvider(std::move(p));
  RegisterPlotWatchRenderers();
  RegisterHcaWatchRenderer();
  RegisterPCAMLRWatchRenderers();
  RegisterRndForestWatchRenderer();
}
