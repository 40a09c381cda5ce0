// The debugger's watch texts of a plot window and of plot parameters.
#include "exploration/frmplots.h"
#include "exploration/plotparams.h"
#include "scripting/editor/watcheval.h"
#include "scripting/library/scriptapi.h"
#include "scripting/windowbindings/hostwindowparts.h"
#include "scripting/windowbindings/plotbindings.h"

namespace {

using namespace watch;
using P = TPlotParams;

// Turns an enumeration value into its script name by using it as an index from 0, so value 2 shows
// the third name in the list. The list must therefore be in the order of the C++ values.
QString Ident(const char *Type, int v) {
  const QStringList &names = ScriptEnumNames(QLatin1String(Type));
  // The setters of the script class cast integers to the enumerations as they come, so a value may
  // have no name. The range test keeps the lookup inside the list and shows InvalidValue instead.
  return v >= 0 && v < names.size() ? Quoted(names[v]) : InvalidValue;
}

template <class F>
TWatchProp<P> Field(const char *Name, F Text) {
  // Adapts a function that needs just the parameters to the signature TWatchProp expects. The 0
  // says the property takes no index, and the place is ignored for the same reason.
  return {Name, 0, [Text](P &p, const TWatchPlace &) { return Text(p); }};
}

const std::vector<TWatchProp<P>> &ParamsProps() {
  // Shared by both renderers below, so a bare parameter object and the plotparams part of a window
  // show the same texts. The names are in lower case, like the name RenderPlotWindow compares
  // with.
  static const std::vector<TWatchProp<P>> props = {
      Field("caption", [](P &p) { return Quoted(p.Caption); }),
      Field("colorbgnd", [](P &p) { return Color(p.Colors[3]); }),
      Field("colorouterbg", [](P &p) { return Color(p.Colors[8]); }),
      Field("colorcrosshair", [](P &p) { return Color(p.Colors[6]); }),
      Field("colordata", [](P &p) { return Color(p.Colors[1]); }),
      Field("colorfill", [](P &p) { return Color(p.Colors[4]); }),
      Field("colorgrid", [](P &p) { return Color(p.Colors[5]); }),
      Field("colorscale", [](P &p) { return Color(p.Colors[2]); }),
      Field("datarange", [](P &p) { return Ident("TDataRange", p.DataRange); }),
      Field("dataattrib", [](P &p) { return Ident("TDataAttrib", p.DataAttrib()); }),
      Field("histobinmode", [](P &p) { return Ident("THistoBinMode", p.HistBinMode); }),
      Field("kindofdisp", [](P &p) { return Ident("TKindOfDisp", p.KindOfDisp); }),
      Field("modedisp", [](P &p) { return Ident("TModeDisp", p.ModeDisp); }),
      Field("gridvisible", [](P &p) { return Bool(p.GridVisible); }),
      Field("datetimex", [](P &p) { return Bool(p.DTimeX); }),
      Field("datetimey", [](P &p) { return Bool(p.DTimeY); }),
      Field("histondistri", [](P &p) { return Bool(p.HistoShowD); }),
      Field("logscalex", [](P &p) { return Bool(p.LogScaleX); }),
      Field("logscaley", [](P &p) { return Bool(p.LogScaleY); }),
      Field("snaptodata", [](P &p) { return Bool(p.FSnapObj); }),
      Field("useclasscolors", [](P &p) { return Bool(p.UseClassColors()); }),
      Field("histoangle", [](P &p) { return Int(p.HistoAngle); }),
      Field("symbol", [](P &p) { return Int(p.ModeIx); }),
      Field("histonumbins", [](P &p) { return Int(p.HistNumCh + 1); }),
      Field("histobinanchor", [](P &p) { return Real(p.HistAnchor); }),
      Field("histobinwidth", [](P &p) { return Real(p.HistDist); }),
      Field("histodepth", [](P &p) { return Real(p.HistoDepth); }),
      Field("xaxis", [](P &p) { return Int(p.DispIx[1]); }),
      Field("yaxis",
            [](P &p) { return Int(p.KindOfDisp == kdColCol ? p.DispIx[2] : p.DispIx[1]); }),
  };
  return props;
}

QString RenderPlotParams(void *Obj, const TWatchPlace &Place) {
  try {
    // PlotParamsOf raises for nil and for a window that has closed. A watch may well be evaluated
    // in that state, so the exception ends here and becomes the InvalidValue text instead of
    // reaching the debugger.
    return Render(PlotParamsOf(Obj), ParamsProps(), Place);
  } catch (const std::exception &) {
    return InvalidValue;
  }
}

QString RenderPlotWindow(void *Obj, const TWatchPlace &Place) {
  // qobject_cast gives null both for a null target and for a window of another class, so the one
  // test below covers both.
  auto *w = qobject_cast<TFrmPlots *>(HandleTarget(Obj));
  if (!w) return InvalidValue;
  // This happens when the watch names the window alone, with no property after it. The test also
  // protects the access to Parts in the next line.
  if (Place.Part >= Place.W.Parts.size()) return SyntaxError;
  const QString &name = Place.W.Parts[Place.Part];
  // This name is handled before the general form properties because it leads on to a further
  // property. Next(Place) passes on the rest of the path, so that in "plotparams.caption" the part
  // caption is looked up in ParamsProps().
  if (name == u"plotparams") return Render(w->PlotParams(), ParamsProps(), Next(Place));
  // FormWatchText answers for the remaining names, and an empty text from it is taken to mean that
  // the form has no such property.
  const QString text = FormWatchText(w, name);
  return text.isEmpty() ? UnknownProperty : text;
}

}  // namespace

void RegisterPlotWatchRenderers() {
  RegisterWatchRenderer(QStringLiteral("TPLOTPARAMS"), RenderPlotParams);
  RegisterWatchRenderer(QStringLiteral("TFRMPLOTS"), RenderPlotWindow);
}
