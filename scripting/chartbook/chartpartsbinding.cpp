// The script classes a chart hands out: its scale properties, text labels and cross-hairs, and
// the fonts of scales and labels; nothing traced, no data flag.
#include "charts/deridi.h"
#include "charts/scaleprops.h"
#include "scripting/chartbook/chartbindings.h"
#include "scripting/host/hostapi.h"

#include <map>
#include <memory>

// Builds the script tables for the parts of a chart and converts fonts between Qt and the script's
// own font type. Most rows come from GetSetRow, which calls the part's getter and setter directly;
// rows with more to do, such as Font and the scale's Color, have their own lambdas. A font read
// goes through ScriptFontOf, a font write through QFontOf and then SetFont and SetFontColor. The
// script fonts are shared state, held in one map by owner address for the rest of the program.
TScriptFont *ScriptFontOf(const void *Owner, const QFont &Font, TColor Color) {
  static std::map<const void *, std::unique_ptr<TScriptFont>> fonts;
  // For a new owner the lookup inserts an empty pointer, which the next line fills. The owner's
  // address serves as a key only and is not dereferenced.
  std::unique_ptr<TScriptFont> &f = fonts[Owner];
  if (!f) f = std::make_unique<TScriptFont>();
  f->Name = Font.family();
  // Qt gives -1 here for a font sized in pixels; QFontOf skips such a size when the font is
  // written back.
  f->Size = Font.pointSize();
  f->Color = Color;
  // One bit for each style, read back by QFontOf: bold with underline gives 1 + 4 = 5.
  f->Style = (Font.bold() ? 1u : 0u) | (Font.italic() ? 2u : 0u) | (Font.underline() ? 4u : 0u) |
             (Font.strikeOut() ? 8u : 0u);
  return f.get();
}

// Starts from a copy of Base, so that settings a script font does not carry, such as letter
// spacing, survive the write.
QFont QFontOf(const TScriptFont &Font, const QFont &Base) {
  QFont f = Base;
  f.setFamily(Font.Name);
  // Qt accepts only point sizes above 0, so with any other value the size of Base stays.
  if (Font.Size > 0) f.setPointSize(Font.Size);
  f.setBold(Font.Style & 1u);
  f.setItalic(Font.Style & 2u);
  f.setUnderline(Font.Style & 4u);
  f.setStrikeOut(Font.Style & 8u);
  return f;
}

namespace {

// The font row of an object with Font/SetFont and FontColor/SetFontColor.
template <class T>
TPropertyRow FontRow() {
  // Each read refreshes the owner's one script font, so changes made to that object but not
  // written back are overwritten by the next read.
  return {QStringLiteral("Font"), QStringLiteral("TFont"),
          [](TPsCall &c) {
            const T &o = ProgramSelf<T>(c);
            c.SetObject(ScriptFontOf(&o, o.Font(), o.FontColor()));
          },
          [](TPsCall &c) {
            // Writing nil leaves both the font and its colour as they were.
            const auto *f = static_cast<const TScriptFont *>(c.Object(0));
            if (!f) return;
            T &o = ProgramSelf<T>(c);
            o.SetFont(QFontOf(*f, o.Font()));
            // A QFont holds no colour, so the colour needs this second call.
            o.SetFontColor(f->Color);
          }};
}

// One table for both scale directions. Only the script type of Location differs between them,
// which is why its name is a parameter while the C++ types follow from T.
template <class T>
std::vector<TPropertyRow> ScaleProperties(const char *LocationType) {
  return {
      GetSetRow<T>("Caption", "string", &T::Caption, &T::SetCaption),
      GetSetRow<T>("CaptionAlignment", "TAlignment", &T::CaptionAlignment, &T::SetCaptionAlignment),
      GetSetRow<T>("CaptionAnchor", "TScaleUnitAnchor", &T::CaptionAnchor, &T::SetCaptionAnchor),
      GetSetRow<T>("CaptionPosX", "integer", &T::CaptionPosX, &T::SetCaptionPosX),
      GetSetRow<T>("CaptionPosY", "integer", &T::CaptionPosY, &T::SetCaptionPosY),
      {"Color", "TColor", [](TPsCall &c) { c.SetInt(ProgramSelf<T>(c).ColorScale()); },
       [](TPsCall &c) {
         // One script colour sets both the scale and its text, while a read gives the scale's
         // colour alone. A script that wants different text has to write Font after Color, because
         // writing Color replaces the font colour too.
         T &s = ProgramSelf<T>(c);
         s.SetColorScale(TColor(c.Int(0)));
         s.SetFontColor(TColor(c.Int(0)));
       }},
      GetSetRow<T>("DecPlaces", "integer", &T::DecPlaces, &T::SetDecPlaces),
      FontRow<T>(),
      GetSetRow<T>("LabelType", "TFigType", &T::LabelType, &T::SetLabelType),
      GetSetRow<T>("Location", LocationType, &T::ScaleLocation, &T::SetScaleLocation),
      GetSetRow<T>("Logarithmic", "boolean", &T::Logarithmic, &T::SetLogarithmic),
      GetSetRow<T>("MinRange", "double", &T::MinRange, &T::SetMinRange),
      GetSetRow<T>("MinTicks", "integer", &T::MinTicks, &T::SetMinTicks),
      GetSetRow<T>("RangeHigh", "double", &T::RangeHigh, &T::SetRangeHigh),
      GetSetRow<T>("RangeLow", "double", &T::RangeLow, &T::SetRangeLow),
      GetSetRow<T>("ScaleInscript", "string", &T::ScaleInscript, &T::SetScaleInscript),
      GetSetRow<T>("ScalePos", "integer", &T::ScalePos, &T::SetScalePos),
      GetSetRow<T>("ShortTicks", "boolean", &T::ShortTicks, &T::SetShortTicks),
      GetSetRow<T>("Visible", "boolean", &T::Visible, &T::SetVisible),
  };
}

// This table has no property for the text colour itself; it travels inside Font.
std::vector<TPropertyRow> LabelProperties() {
  using T = TTextLabel;
  return {
      GetSetRow<T>("PosX", "double", &T::PosX, &T::SetPosX),
      GetSetRow<T>("PosY", "double", &T::PosY, &T::SetPosY),
      GetSetRow<T>("Layer", "integer", &T::Layer, &T::SetLayer),
      GetSetRow<T>("AttachToData", "TTxtLblAttachMode", &T::AttachToData, &T::SetAttachToData),
      GetSetRow<T>("ColorBkg", "TColor", &T::ColorBkg, &T::SetColorBkg),
      GetSetRow<T>("ColorBorder", "TColor", &T::ColorBorder, &T::SetColorBorder),
      GetSetRow<T>("ColorShadow", "TColor", &T::ColorShadow, &T::SetColorShadow),
      GetSetRow<T>("ShadowDx", "integer", &T::ShadowDx, &T::SetShadowDx),
      GetSetRow<T>("ShadowDy", "integer", &T::ShadowDy, &T::SetShadowDy),
      GetSetRow<T>("Transparent", "boolean", &T::Transparent, &T::SetTransparent),
      GetSetRow<T>("Alignment", "TAlignment", &T::Alignment, &T::SetAlignment),
      GetSetRow<T>("VerticalAlignment", "TVerticalAlignment", &T::VerticalAlignment,
                   &T::SetVerticalAlignment),
      FontRow<T>(),
      GetSetRow<T>("Mode", "TTxtLblMode", &T::Mode, &T::SetMode),
      GetSetRow<T>("Caption", "string", &T::Caption, &T::SetCaption),
      GetSetRow<T>("Visible", "boolean", &T::Visible, &T::SetVisible),
  };
}

std::vector<TPropertyRow> CrossHairProperties() {
  using T = TCrossHair;
  return {
      GetSetRow<T>("Color", "TColor", &T::Color, &T::SetColor),
      GetSetRow<T>("PosX", "double", &T::PosX, &T::SetPosX),
      GetSetRow<T>("PosY", "double", &T::PosY, &T::SetPosY),
      GetSetRow<T>("Layer", "integer", &T::Layer, &T::SetLayer),
      GetSetRow<T>("Mode", "TCrossHMode", &T::Mode, &T::SetMode),
      GetSetRow<T>("LineType", "TPenStyle", &T::LineType, &T::SetLineType),
      GetSetRow<T>("LineWid", "integer", &T::LineWid, &T::SetLineWid),
  };
}

}  // namespace

// The table is built on the first call and stays at the same address, so the pointers kept by
// DiagramClasses remain valid. The empty braces mean that the class has properties but no methods.
const TClassBinding &TScalePropsHorizBinding() {
  static const TClassBinding b{QStringLiteral("TScalePropsHoriz"),
                               {},
                               ScaleProperties<TScalePropsHoriz>("TScaleLocationHoriz")};
  return b;
}

const TClassBinding &TScalePropsVertBinding() {
  static const TClassBinding b{QStringLiteral("TScalePropsVert"),
                               {},
                               ScaleProperties<TScalePropsVert>("TScaleLocationVert")};
  return b;
}

const TClassBinding &TTextLabelBinding() {
  static const TClassBinding b{QStringLiteral("TTextLabel"), {}, LabelProperties()};
  return b;
}

const TClassBinding &TCrossHairBinding() {
  static const TClassBinding b{QStringLiteral("TCrossHair"), {}, CrossHairProperties()};
  return b;
}
