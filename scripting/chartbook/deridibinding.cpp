// The script class TDEridi: the chartbook's charts; nothing traced, no data flag.
#include "charts/deridi.h"
#include "charts/scaleprops.h"
#include "scripting/bindings/bindinghelpers.h"
#include "scripting/chartbook/chartbindings.h"
#include "scripting/chartbook/frmchart.h"
#include "shell/imageexport.h"

#include <QFileInfo>

#include <set>

namespace {

// Makes a chart scriptable: methods and properties are rows whose lambdas fetch the TDEridi from
// the call's Self, convert the arguments and pass them on. Calls that need more than one step,
// such as Reset, Update, FlipAxis and SaveOnFile, have functions of their own. Small row builders
// serve families of properties that share a rule, such as bounds, layer flags and scales. Reset
// and Update also reach out to the program's chartbook form, but work on the chart without it.
TDEridi &D(const TPsCall &c) {
  return ProgramSelf<TDEridi>(c);
}

// Layers count from 1, so 0 and 17 both fail. The layer sets, flags and scale properties below
// share this test.
bool LayerOk(int L) {
  return L >= 1 && L <= 16;
}

// Turns a script array into a set, which drops repeats and sorts: 3, 0, 3, 20, 1 becomes 1, 3. An
// empty array, or one with no valid layer, gives an empty set, which is passed on as such.
std::set<int> LayerSet(const TPsCall &c, int i) {
  std::set<int> layers;
  for (int L : ArrayArg<TIntArray>(c, i)) {
    if (LayerOk(L)) layers.insert(L);
  }
  return layers;
}

// Makes the native function for one of the three equal-range operations. The lambda keeps the
// member pointer by value, so it can outlive this call.
TPsNative EqualRange(void (TDEridiCore::*op)(const std::set<int> &)) {
  return [op](TPsCall &c) { (D(c).*op)(LayerSet(c, 0)); };
}

// Reverses one axis of the active layer by setting its range with the two ends exchanged; the
// other axis keeps its range.
void FlipAxis(TPsCall &c) {
  TDEridi &d = D(c);
  const int L = d.ActiveLayer();
  const TScalePropsHoriz &x = *d.ScalePropsX(L);
  const TScalePropsVert &y = *d.ScalePropsY(L);
  // All four ends are copied before SetRange, because x and y refer to the chart's own scale
  // objects.
  const double xLo = x.RangeLow(), xHi = x.RangeHigh(), yLo = y.RangeLow(), yHi = y.RangeHigh();
  // With x from 0 to 10 and y from 0 to 5, orHoriz calls SetRange(L, 10, 0, 0, 5); any other value
  // calls SetRange(L, 0, 5, 10, 0).
  if (TOrientation(c.Int(0)) == orHoriz)
    d.SetRange(L, xHi, yLo, xLo, yHi);
  else
    d.SetRange(L, xLo, yHi, xHi, yLo);
}

// The script's Reset does more than ResetComp: it then applies the settings below, draws the chart
// and brings its page to the front if it has one.
void ResetChart(TPsCall &c) {
  TDEridi &d = D(c);
  d.ResetComp();
  for (int s = 1; s <= 16; ++s) {
    // The casts give both scales their common base type, which the braced list needs in order to
    // hold them together.
    for (TScaleProps *p : {static_cast<TScaleProps *>(d.ScalePropsX(s)),
                           static_cast<TScaleProps *>(d.ScalePropsY(s))}) {
      p->SetCaption(QString());
      p->SetMouseAction(maPan);
    }
  }
  // Follows ResetComp and the scale loop, so the chart ends with dragging of the cross-hair, while
  // its scales are left on panning.
  d.SetMouseAction(maDragCrossH);
  d.CrossHair(1).SetMode(chBoth);
  d.ShowGraf();
  // Painting is released only after ShowGraf, and also when the script had suppressed it before
  // the reset.
  d.SetSuppressPaint(false);
  TFrmChart *form = ProgramChartbook();
  // Page 0 stands for a chart that is on no page, or for no form at all; ShowPage is then skipped.
  if (const int page = form ? form->PageOfChart(&d) : 0) form->ShowPage(page);
}

// Shows the chartbook form and updates it before the chart is drawn. Without a form the chart is
// still drawn, and in both cases paint suppression ends.
void UpdateChart(TPsCall &c) {
  if (TFrmChart *form = ProgramChartbook()) {
    form->show();
    form->PGChange();
  }
  D(c).ShowGraf();
  D(c).SetSuppressPaint(false);
}

// Returns 0 for a saved image, -1 for a file type it does not take and -2 when the write does not
// succeed.
void SaveOnFile(TPsCall &c) {
  const QString name = c.Str(0);
  // Takes the part after the last dot in lower case, so Plot.PNG gives .png. A name without a
  // suffix gives a lone dot and is refused with -1.
  const QString ext = u'.' + QFileInfo(name).suffix().toLower();
  if (ext != u".bmp" && ext != u".png" && ext != u".jpg") return c.SetInt(-1);
  // The image goes to the name f that WriteFileArg supplies, not to the script's own text in name.
  // Arguments 1 and 2 are the black-and-white and cross-hair choices.
  const int r = WriteFileArg(c, 0, [&](const QString &f) {
    return SaveChartImage(f, D(c), c.Bool(1), c.Bool(2), false, QString(), 0);
  });
  // Every outcome other than imgDone is merged into -2, so a script cannot tell the causes apart.
  c.SetInt(r == imgDone ? 0 : -2);
}

// The lambdas take arguments by their place in the declaration, where names sharing one type count
// singly: in (x,y: double; mk: byte) mk is argument 2. A change to a declaration therefore needs
// the same change in its lambda.
std::vector<TBindingRow> Methods() {
  return {
      {"function AddTextLabel (PosX, PosY: double; TxtColor: TColor; Txt: string; "
       "PropertyTemplate: integer): integer;",
       [](TPsCall &c) {
         // The chart's integer result goes back to the script.
         c.SetInt(D(c).AddTextLabel(c.Real(0), c.Real(1), TColor(c.Int(2)), c.Str(3), ArgI(c, 4)));
       },
       bkDirect},
      {"procedure Arrow (x1,y1, x2,y2: double; HeadSize: integer)",
       [](TPsCall &c) { D(c).Arrow(c.Real(0), c.Real(1), c.Real(2), c.Real(3), ArgI(c, 4)); },
       bkDirect},
      {"procedure AutoRange (Layer: integer; Margin: double)",
       [](TPsCall &c) { D(c).AutoRange(ArgI(c, 0), c.Real(1)); }, bkDirect},
      {"procedure AutoRangeXOnly (Layer: integer; Margin: double)",
       [](TPsCall &c) { D(c).AutoRangeXOnly(ArgI(c, 0), c.Real(1)); }, bkDirect},
      {"procedure AutoRangeYOnly (Layer: integer; Margin: double)",
       [](TPsCall &c) { D(c).AutoRangeYOnly(ArgI(c, 0), c.Real(1)); }, bkDirect},
      {"procedure Bar3D (llx, lly, urx, ury: double; Depth: integer; Angle: integer)",
       [](TPsCall &c) {
         D(c).Bar3D(c.Real(0), c.Real(1), c.Real(2), c.Real(3), ArgI(c, 4), ArgI(c, 5));
       },
       bkDirect},
      {"procedure Clear", [](TPsCall &c) { D(c).ClearGraf(); }, bkDirect},
      {"procedure CopyToClipboard (BlkWhite, IncludeCrossHairs: boolean)",
       [](TPsCall &c) { D(c).CopyToClipboard(c.Bool(0), c.Bool(1)); }, bkDirect},
      {"procedure DrawTo (x,y: double)", [](TPsCall &c) { D(c).DrawTo(c.Real(0), c.Real(1)); },
       bkDirect},
      {"procedure DrawToRelPix (dx, dy: integer)",
       [](TPsCall &c) { D(c).DrawToRelPix(ArgI(c, 0), ArgI(c, 1)); }, bkDirect},
      {"procedure Ellipse (cx, cy, HorizAxLeng, VertAxLeng: double)",
       [](TPsCall &c) { D(c).Ellipse(c.Real(0), c.Real(1), c.Real(2), c.Real(3)); }, bkDirect},
      {"procedure FlipAxis (Axis: TOrientation);", FlipAxis, bkDirect},
      {"procedure HideAllTextLabels", [](TPsCall &c) { D(c).HideAllTextLabels(); }, bkDirect},
      {"procedure ClearAllTextLabels", [](TPsCall &c) { D(c).ClearAllTextLabels(); }, bkDirect},
      {"procedure Line (x1,y1,x2,y2: double)",
       [](TPsCall &c) { D(c).Line(c.Real(0), c.Real(1), c.Real(2), c.Real(3)); }, bkDirect},
      {"procedure LineOffset (x1,y1, x2, y2: double; dx, dy: integer)",
       [](TPsCall &c) {
         D(c).LineOffset(c.Real(0), c.Real(1), c.Real(2), c.Real(3), ArgI(c, 4), ArgI(c, 5));
       },
       bkDirect},
      {"procedure MarkAt (x,y: double; mk: byte)",
       [](TPsCall &c) { D(c).MarkAt(c.Real(0), c.Real(1), uint8_t(c.Int(2))); }, bkDirect},
      {"procedure MarkErrorBar (x,y: double; dlower, dupper: double; Dir: TOrientation; mk: "
       "byte)",
       [](TPsCall &c) {
         // Dir is argument 4 and becomes the enum by a plain cast. The mark is cut to its low
         // eight bits, so 256 arrives as 0.
         D(c).MarkErrorBar(c.Real(0), c.Real(1), c.Real(2), c.Real(3), TOrientation(c.Int(4)),
                           uint8_t(c.Int(5)));
       },
       bkDirect},
      {"procedure MoveTo (x,y: double)", [](TPsCall &c) { D(c).MoveTo(c.Real(0), c.Real(1)); },
       bkDirect},
      {"procedure MovetoRelPix (dx, dy: integer)",
       [](TPsCall &c) { D(c).MoveToRelPix(ArgI(c, 0), ArgI(c, 1)); }, bkDirect},
      {"procedure Rectangle (x1, y1, x2, y2: double)",
       [](TPsCall &c) { D(c).Rectangle(c.Real(0), c.Real(1), c.Real(2), c.Real(3)); }, bkDirect},
      {"procedure RectangleRelPix (centx,centy: double; dx, dy: integer)",
       [](TPsCall &c) { D(c).RectangleRelPix(c.Real(0), c.Real(1), ArgI(c, 2), ArgI(c, 3)); },
       bkDirect},
      {"procedure RectFrame (x1,y1, x2, y2: double; FrameStyle: TFrameStyle; ShadowColor, "
       "HiLightColor: TColor)",
       [](TPsCall &c) {
         D(c).RectFrame(c.Real(0), c.Real(1), c.Real(2), c.Real(3), TFrameStyle(c.Int(4)),
                        TColor(c.Int(5)), TColor(c.Int(6)));
       },
       bkDirect},
      {"procedure Reset", ResetChart, bkDirect},
      {"function SaveOnFile (FName: string; BlkWhite, IncludeCrossHairs: boolean): integer",
       SaveOnFile, bkDirect},
      {"procedure SetAxisLayout (Layout: TAxisLayout);",
       [](TPsCall &c) { D(c).SetStandardLayout(TrcLayout(c.Int(0))); }, bkDirect},
      {"procedure SetEqualRange (Layers: TIntArray);", EqualRange(&TDEridiCore::SetEqualRange),
       bkDirect},
      {"procedure SetEqualRangeXOnly (Layers: TIntArray);",
       EqualRange(&TDEridiCore::SetEqualRangeXOnly), bkDirect},
      {"procedure SetEqualRangeYOnly (Layers: TIntArray);",
       EqualRange(&TDEridiCore::SetEqualRangeYOnly), bkDirect},
      {"procedure SetRange (Layer: integer; xLo, yLo, xHi, yHi: double)",
       [](TPsCall &c) { D(c).SetRange(ArgI(c, 0), c.Real(1), c.Real(2), c.Real(3), c.Real(4)); },
       bkDirect},
      {"procedure SetTextLabel (Idx: integer; PosX, PosY: double; TxtColor: TColor; Txt: string; "
       "PropertyTemplate: integer);",
       [](TPsCall &c) {
         // Idx comes first here, so each further argument sits one place later than in
         // AddTextLabel: the text is argument 4 instead of 3.
         D(c).SetTextLabel(ArgI(c, 0), c.Real(1), c.Real(2), TColor(c.Int(3)), c.Str(4),
                           ArgI(c, 5));
       },
       bkDirect},
      {"procedure Text (x,y: double; size: integer; txt: string; dx, dy: integer; Alignment: "
       "TAlignment)",
       [](TPsCall &c) {
         D(c).Text(c.Real(0), c.Real(1), ArgI(c, 2), c.Str(3), ArgI(c, 4), ArgI(c, 5),
                   TAlignment(c.Int(6)));
       },
       bkDirect},
      {"procedure Update", UpdateChart, bkDirect},
  };
}

// Bounds go through SetBounds, so that the core and the widget agree.
TPropertyRow BoundsRow(const char *Name, int Which) {
  // Which picks from the order left, top, width, height, as 0 to 3. The setter below uses the same
  // order, so the two arrays have to stay alike.
  auto get = [Which](const TDEridi &d) {
    const int v[] = {d.Left(), d.Top(), d.Width(), d.Height()};
    return v[Which];
  };
  return {QString::fromLatin1(Name), QStringLiteral("Integer"),
          [get](TPsCall &c) { c.SetInt(get(D(c))); },
          [Which](TPsCall &c) {
            TDEridi &d = D(c);
            // SetBounds takes all four values, so the other three are read back first. Writing
            // Width = 300 to a chart at 10, 20 sized 200 by 100 calls SetBounds(10, 20, 300, 100).
            int v[] = {d.Left(), d.Top(), d.Width(), d.Height()};
            v[Which] = ArgI(c, 0);
            d.SetBounds(v[0], v[1], v[2], v[3]);
          }};
}

// Layer flags: false outside 1..16, writes there ignored.
TPropertyRow LayerFlagRow(const char *Name, bool (TDEridiCore::*get)(int) const,
                          void (TDEridiCore::*set)(int, bool)) {
  // The range test comes first in the getter's condition, so the core is not asked about a layer
  // outside the range.
  return {QString::fromLatin1(Name), QStringLiteral("boolean integer"),
          [get](TPsCall &c) { c.SetBool(LayerOk(ArgI(c, 0)) && (D(c).*get)(ArgI(c, 0))); },
          [set](TPsCall &c) {
            if (LayerOk(ArgI(c, 0))) (D(c).*set)(ArgI(c, 0), c.Bool(1));
          }};
}

// Serves the X and Y scales alike; P is the concrete scale class that the getter returns, while
// the setter takes the common base.
template <class P>
TPropertyRow ScaleRow(const char *Name, const char *TypeText, P *(TDEridiCore::*get)(int) const,
                      void (TDEridiCore::*set)(int, const TScaleProps &)) {
  return {QString::fromLatin1(Name), QString::fromLatin1(TypeText),
          [get](TPsCall &c) {
            const int i = ArgI(c, 0);
            // A read always asks for a valid layer: index 20 gives the scale of layer 1. Writes
            // differ, since an index outside the range changes nothing.
            c.SetObject((D(c).*get)(LayerOk(i) ? i : 1));
          },
          [set](TPsCall &c) {
            // A nil object is dropped, since the setter takes a reference and needs a real object.
            const auto *props = static_cast<const TScaleProps *>(c.Object(1));
            if (LayerOk(ArgI(c, 0)) && props) (D(c).*set)(ArgI(c, 0), *props);
          }};
}

std::vector<TPropertyRow> Properties() {
  using T = TDEridi;
  // Three rows differ from plain getters. Align lives in a Qt property of the widget and reads as
  // 0 while that is unset. LineWidth keeps the low eight bits of a written value, so 257 becomes
  // 1. Visible asks isHidden, because isVisible would also be false for a shown chart whose window
  // or page is hidden.
  return {
      GetSetRow<T>("ActiveLayer", "Integer", &T::ActiveLayer, &T::SetActiveLayer),
      {"Align", "TAlign", [](TPsCall &c) { c.SetInt(D(c).property("Align").toInt()); },
       [](TPsCall &c) { D(c).setProperty("Align", int(c.Int(0))); }},
      GetSetRow<T>("Caption", "string", &T::Caption, &T::SetCaption),
      {"ClassVisible", "boolean integer",
       [](TPsCall &c) { c.SetBool(D(c).GetClassVisib(uint8_t(c.Int(0)))); },
       [](TPsCall &c) { D(c).SetClassVisib(uint8_t(c.Int(0)), c.Bool(1)); }},
      GetSetRow<T>("ClassDefault", "byte", &T::ClassDefault, &T::SetClassDefault),
      {"CrossHair", "TCrossHair integer",
       [](TPsCall &c) { c.SetObject(&D(c).CrossHair(ArgI(c, 0))); },
       [](TPsCall &c) {
         const int i = ArgI(c, 0);
         const auto *ch = static_cast<const TCrossHair *>(c.Object(1));
         // The chart keeps its own cross-hair object and takes over the settings through Assign.
         // An index outside 1 to 4, or nil, changes nothing.
         if (i >= 1 && i <= 4 && ch) D(c).CrossHair(i).Assign(*ch);
       }},
      GetSetRow<T>("DataColor", "TColor", &T::DataColor, &T::SetDataColor),
      GetSetRow<T>("FillColor", "TColor", &T::FillColor, &T::SetFillColor),
      GetSetRow<T>("GridColor", "TColor", &T::GridColor, &T::SetGridColor),
      GetSetRow<T>("GridDx", "double", &T::GridDx, &T::SetGridDx),
      GetSetRow<T>("GridDy", "double", &T::GridDy, &T::SetGridDy),
      GetSetRow<T>("GridStyle", "TGridStyle", &T::GridStyle, &T::SetGridStyle),
      BoundsRow("Height", 3),
      GetSetRow<T>("Isometric", "boolean", &T::Isometric, &T::SetIsometric),
      LayerFlagRow("LayerVisible", &TDEridiCore::GetLayerVisib, &TDEridiCore::SetLayerVisib),
      BoundsRow("Left", 0),
      {"LineWidth", "Integer", [](TPsCall &c) { c.SetInt(D(c).LineWidth()); },
       [](TPsCall &c) { D(c).SetLineWidth(uint8_t(c.Int(0) & 0xFF)); }},
      GetSetRow<T>("MarginBottom", "integer", &T::MarginBottom, &T::SetMarginBottom),
      GetSetRow<T>("MarginLeft", "integer", &T::MarginLeft, &T::SetMarginLeft),
      GetSetRow<T>("MarginRight", "integer", &T::MarginRight, &T::SetMarginRight),
      GetSetRow<T>("MarginTop", "integer", &T::MarginTop, &T::SetMarginTop),
      LayerFlagRow("MouseAffectsLayer", &TDEridiCore::GetMAffLayer, &TDEridiCore::SetMAffLayer),
      GetSetRow<T>("MouseAction", "TMouseActMode", &T::MouseAction, &T::SetMouseAction),
      GetSetRow<T>("PanGridDx", "double", &T::PanGridDx, &T::SetPanGridDx),
      GetSetRow<T>("PanGridDy", "double", &T::PanGridDy, &T::SetPanGridDy),
      ScaleRow("ScalePropsX", "TScalePropsHoriz integer", &TDEridiCore::ScalePropsX,
               &TDEridiCore::SetScalePropsX),
      ScaleRow("ScalePropsY", "TScalePropsVert integer", &TDEridiCore::ScalePropsY,
               &TDEridiCore::SetScalePropsY),
      {"SuppressPaint", "boolean", [](TPsCall &c) { c.SetBool(D(c).SuppressPaint()); },
       [](TPsCall &c) { D(c).SetSuppressPaint(c.Bool(0)); }},
      {"TextLabels", "TTextLabel integer",
       [](TPsCall &c) { c.SetObject(&D(c).TextLabels(ArgI(c, 0))); },
       [](TPsCall &c) {
         const auto *label = static_cast<const TTextLabel *>(c.Object(1));
         // Runs before the nil test, so a bad index is reported even when the script writes nil.
         D(c).TextLabels(ArgI(c, 0));  // the chart's error for an index outside 1..50
         if (label) D(c).SetTextLabels(ArgI(c, 0), *label);
       }},
      BoundsRow("Top", 1),
      GetSetRow<T>("TransparentItems", "boolean", &T::TransparentItems, &T::SetTransparentItems),
      {"Visible", "boolean", [](TPsCall &c) { c.SetBool(!D(c).isHidden()); },
       [](TPsCall &c) { D(c).setVisible(c.Bool(0)); }},
      BoundsRow("Width", 2),
  };
}

}  // namespace

// The capitals do not matter to scripts, as Pascal names ignore case; the property types and chart
// variables write TDEridi. The table is built once, on the first call.
const TClassBinding &TDEridiBinding() {
  static const TClassBinding b{QStringLiteral("TDERIDI"), Methods(), Properties()};
  return b;
}
