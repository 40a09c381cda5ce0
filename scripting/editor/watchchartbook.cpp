// Watch renderers of the chart book, its charts and its memos.
#include "scripting/editor/watchchartbook.h"

#include "charts/deridi.h"
#include "scripting/chartbook/frmchart.h"
#include "scripting/editor/watcheval.h"
#include "scripting/library/scriptapi.h"
#include "scripting/library/scriptoutput.h"

using namespace watch;

namespace {

// The memo text is shown up to this many characters.
constexpr int MemoTextShown = 200;
// Layers count from 1, so this number is also the highest index that "layervisible" and
// "mouseaffectslayer" accept.
constexpr int ChartLayers = 16;

// Enumerations the engine declares for itself, not through the script API.
const QStringList &AlignIdents() {
  // An identifier's position is its ordinal, so the order must stay that of the enumeration: an
  // Align of 3 shows alLeft.
  static const QStringList l = {"alNone",  "alTop",    "alBottom", "alLeft",
                                "alRight", "alClient", "alCustom"};
  return l;
}
const QStringList &ScrollStyleIdents() {
  static const QStringList l = {"ssNone", "ssHorizontal", "ssVertical", "ssBoth"};
  return l;
}

QString ChartIdent(const char *Type, int v) {
  // These names come from the script API under the type's name, so no second list has to be kept
  // in step here.
  return EnumIdentText(ScriptEnumNames(QLatin1String(Type)), v);
}

// A flag of layer i (1..16) or of item class i (0..255).
template <class F>
auto Flag(int Lo, int Hi, F f) {
  return [Lo, Hi, f](TDEridi &d, const TWatchPlace &p) {
    // The typed index is checked before the member function is called, so f gets no number outside
    // Lo..Hi: layer 17 gives InvalidParameter.
    return InRange(p.Index(0), Lo, Hi) ? Bool((d.*f)(p.Index(0))) : InvalidParameter;
  };
}

// The chart's parts are objects of their own: the watch names their class, with any index.
TWatchProp<TDEridi> Part(const char *Name, const char *ClassName) {
  const QString text = QLatin1String(ClassName);
  // The third and fourth fields stay empty because the last one answers for the part and ignores
  // the place it is given.
  return {Name, 0, nullptr, nullptr, [text](TDEridi &, const TWatchPlace &) { return text; }};
}

QString RenderChart(TDEridi &d, const TWatchPlace &P) {
  using D = TDEridi;
  auto integer = [](const char *name, auto f) { return Plain<D>(name, f, Int); };
  auto real = [](const char *name, auto f) { return Plain<D>(name, f, Real); };
  auto boolean = [](const char *name, auto f) { return Plain<D>(name, f, Bool); };
  auto color = [](const char *name, auto f) { return Plain<D>(name, f, Color); };
  // The table is built once, on the first call, and then serves every chart, so its entries take
  // the chart as a parameter and must not capture d or P. The "visible" entry asks isHidden(),
  // which stays false for a chart that is out of sight only because its parent is hidden.
  static const std::vector<TWatchProp<D>> props = {
      integer("activelayer", [](D &d) { return d.ActiveLayer(); }),
      integer("height", [](D &d) { return d.Height(); }),
      integer("left", [](D &d) { return d.Left(); }),
      integer("top", [](D &d) { return d.Top(); }),
      integer("width", [](D &d) { return d.Width(); }),
      real("griddx", [](D &d) { return d.GridDx(); }),
      real("griddy", [](D &d) { return d.GridDy(); }),
      real("pangriddx", [](D &d) { return d.PanGridDx(); }),
      real("pangriddy", [](D &d) { return d.PanGridDy(); }),
      {"align", 0,
       [](D &d, auto &) { return EnumIdentText(AlignIdents(), d.property("Align").toInt()); }},
      {"gridstyle", 0, [](D &d, auto &) { return ChartIdent("TGridStyle", d.GridStyle()); }},
      {"mouseaction", 0, [](D &d, auto &) { return ChartIdent("TMouseActMode", d.MouseAction()); }},
      {"caption", 0, [](D &d, auto &) { return Quoted(d.Caption()); }},
      {"classvisible", 1, Flag(0, NrOfItemClasses - 1, &TDEridiCore::GetClassVisib)},
      {"layervisible", 1, Flag(1, ChartLayers, &TDEridiCore::GetLayerVisib)},
      {"mouseaffectslayer", 1, Flag(1, ChartLayers, &TDEridiCore::GetMAffLayer)},
      integer("classdefault", [](D &d) { return d.ClassDefault(); }),
      integer("linewidth", [](D &d) { return d.LineWidth(); }),
      integer("marginbottom", [](D &d) { return d.MarginBottom(); }),
      integer("marginleft", [](D &d) { return d.MarginLeft(); }),
      integer("marginright", [](D &d) { return d.MarginRight(); }),
      integer("margintop", [](D &d) { return d.MarginTop(); }),
      color("datacolor", [](D &d) { return d.DataColor(); }),
      color("fillcolor", [](D &d) { return d.FillColor(); }),
      color("gridcolor", [](D &d) { return d.GridColor(); }),
      boolean("isometric", [](D &d) { return d.Isometric(); }),
      boolean("suppresspaint", [](D &d) { return d.SuppressPaint(); }),
      boolean("transparentitems", [](D &d) { return d.TransparentItems(); }),
      boolean("visible", [](D &d) { return !d.isHidden(); }),
      Part("crosshair", "TCrossHair"),
      Part("scalepropsx", "TScalePropsHoriz"),
      Part("scalepropsy", "TScalePropsVert"),
      Part("textlabels", "TTextLabel"),
  };
  return Render(d, props, P);
}

QString MemoText(const TScriptMemo &m) {
  const QString t = m.Output ? m.Output->Text() : QString();
  // Exactly 200 characters are shown whole; 201 give the first 200 and two dots, which stand
  // inside the quotes. A memo without Output shows an empty quoted text.
  return Quoted(t.size() > MemoTextShown ? t.left(MemoTextShown) + QStringLiteral("..") : t);
}

QString RenderMemo(TScriptMemo &m, const TWatchPlace &P) {
  using M = TScriptMemo;
  static const std::vector<TWatchProp<M>> props = {
      {"alignment", 0, [](M &m, auto &) { return EnumIdentText(AlignmentIdents(), m.Alignment); }},
      {"scrollbars", 0,
       [](M &m, auto &) { return EnumIdentText(ScrollStyleIdents(), m.ScrollBars); }},
      {"color", 0, [](M &m, auto &) { return Color(m.Color); }},
      {"font", 0, [](M &m, auto &) { return Font(m.Font.Name, m.Font.Size); }},
      {"lines", 0, nullptr, nullptr,
       [](M &m, const TWatchPlace &p) {
         // The rest of the expression is left to RenderLinesWatch; without Output it gets an empty
         // list, so the null pointer is not followed.
         return RenderLinesWatch(m.Output ? m.Output->Lines() : QStringList(), false, Next(p));
       }},
      {"readonly", 0, [](M &m, auto &) { return Bool(m.ReadOnly); }},
      {"wordwrap", 0, [](M &m, auto &) { return Bool(m.WordWrap); }},
      {"text", 0, [](M &m, auto &) { return MemoText(m); }},
  };
  return Render(m, props, P);
}

// charts[i], tables[i], memos[i]: page i's part read from the next part of the expression.
template <class T>
TWatchProp<TChartBook> PagePart(const char *Name, T *(TChartBook::*Get)(int) const,
                                QString (*Read)(T &, const TWatchPlace &)) {
  // For charts[2].caption, page 2 is in range, GetChart(2) yields the chart, and RenderChart reads
  // "caption" through Next(p).
  return {Name, 1, nullptr, nullptr, [Get, Read](TChartBook &b, const TWatchPlace &p) {
            // This reader checks the index count itself, before Index(0) is read: "charts" alone
            // or charts[1,2] is a syntax error.
            if (p.Count() != 1) return SyntaxError;
            if (!InRange(p.Index(0), 1, ChartBookPages)) return InvalidParameter;
            T *part = (b.*Get)(p.Index(0));
            // Get may yield null for a valid page number, so the test has to come before the
            // dereference.
            return part ? Read(*part, Next(p)) : InvalidValue;
          }};
}

QString RenderChartBook(void *Obj, const TWatchPlace &P) {
  using B = TChartBook;
  static const std::vector<TWatchProp<B>> props = {
      {"tabcaption", 1,
       [](B &b, const TWatchPlace &p) {
         return InRange(p.Index(0), 1, ChartBookPages) ? Quoted(b.GetTabCaption(p.Index(0)))
                                                       : InvalidParameter;
       }},
      PagePart("charts", &B::GetChart, RenderChart),
      PagePart("tables", &B::GetTable, RenderReportListWatch),
      PagePart("memos", &B::GetMemo, RenderMemo),
  };
  // Renderers share one signature with a void pointer; the cast holds because this function is
  // registered under TCHARTBOOK alone.
  return Render(*static_cast<B *>(Obj), props, P);
}

}  // namespace

// Has to run before a chart book is watched, as WatchValueText answers UnknownIdentifier for a
// property of a class without a renderer.
void RegisterChartBookWatch() {
  RegisterWatchRenderer(QStringLiteral("TCHARTBOOK"), RenderChartBook);
}

QString EnumIdentText(const QStringList &Idents, int v) {
  // Both ends are checked before the list is read: with the three alignments, 2 shows taCenter,
  // while -1 and 3 give InvalidValue.
  return v >= 0 && v < Idents.size() ? Quoted(Idents[v]) : InvalidValue;
}

// The parameter tables use this list too, so it stands outside the unnamed namespace. Right comes
// before center: 1 is taRightJustify, 2 is taCenter.
const QStringList &AlignmentIdents() {
  static const QStringList l = {"taLeftJustify", "taRightJustify", "taCenter"};
  return l;
}
