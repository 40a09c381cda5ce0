// The plot parameters, their default colours and their stored form.
#include "exploration/plotparams.h"

#include "charts/chartlayout.h"
#include "foundation/formatting.h"
#include "foundation/numtotext.h"
#include "foundation/registryhelpers.h"

namespace {

// A stored integer; Default when the value is missing, empty or not an integer.
int ReadInt(const QString &Name, int Default) {
  // Trimming comes first, so a stored " 12 " still reads as 12.
  return StrToIntOrDefault(GetRegValue(HKEY_CURRENT_USER, MainRegKey, Name).trimmed(), Default);
}

// A stored byte; values outside 0..255 give Default as well.
uint8_t ReadByte(const QString &Name, int Default) {
  const int v = ReadInt(Name, Default);
  // A stored 300 gives Default rather than being cut to 44. Default itself is not tested, so
  // callers must pass one that fits a byte.
  return uint8_t(v >= 0 && v <= 255 ? v : Default);
}

void WriteText(const QString &Name, const QString &Value) {
  SetRegValue(HKEY_CURRENT_USER, MainRegKey, Name, Value);
}

void WriteInt(const QString &Name, int Value) {
  // Numbers are stored as decimal text, the form ReadInt parses.
  WriteText(Name, QString::number(Value));
}

// The colours a first run gets (no stored values).
constexpr std::array<TColor, 9> RegistryDefaultColors = {0,       0,        2759168, 16710385, 255,
                                                         8947780, 16711680, 8943360, 15658734};

}  // namespace

// An owner becomes the QObject parent and deletes the parameters with itself; without one the
// creator must delete them.
TPlotParams::TPlotParams(QObject *owner) : QObject(owner) {}

void TPlotParams::SetDefaultColors() {
  // The leading 0 only fills the unused slot 0; the second one is the data colour in Colors[1].
  Colors = {0, 0, 3158064, 15793151, 65535, 12632256, 8388608, 10789024, clBtnFace};
}

// A QObject cannot be copied, so the fields are carried over one by one. A field added to the
// class must be added here too, or copies will silently keep their old value.
void TPlotParams::Assign(const TPlotParams &Source) {
  const QString keepX = FixLblX, keepY = FixLblY;
  AutoZoom = Source.AutoZoom;
  FSnapObj = Source.FSnapObj;
  Colors = Source.Colors;
  ModeDisp = Source.ModeDisp;
  ModeIx = Source.ModeIx;
  LabelMode = Source.LabelMode;
  Ident = Source.Ident;
  LogScaleX = Source.LogScaleX;
  LogScaleY = Source.LogScaleY;
  AvoidDupM = Source.AvoidDupM;
  IdentIx = Source.IdentIx;
  KindOfDisp = Source.KindOfDisp;
  DataRange = Source.DataRange;
  DispIx = Source.DispIx;
  ClassifHisto = Source.ClassifHisto;
  HistNumCh = Source.HistNumCh;
  HistAnchor = Source.HistAnchor;
  HistDist = Source.HistDist;
  HistBinMode = Source.HistBinMode;
  HistoShowD = Source.HistoShowD;
  HistoAngle = Source.HistoAngle;
  HistoDepth = Source.HistoDepth;
  GridVisible = Source.GridVisible;
  DTimeX = Source.DTimeX;
  DTimeY = Source.DTimeY;
  Caption = Source.Caption;
  FixLblX = keepX;
  FixLblY = keepY;
}

void TPlotParams::SetUseClassColors(bool On) {
  // Only bit 7 changes: 0x03 becomes 0x83 when switched on and 0x03 again when switched off.
  Ident = uint8_t(On ? Ident | IdentClassColors : Ident & IdentAttribMask);
}

void TPlotParams::SetDataAttrib(int Attrib) {
  // The class colour bit survives and higher bits of Attrib are dropped: Ident 0x81 with Attrib 2
  // gives 0x82.
  Ident = uint8_t((Ident & IdentClassColors) | (Attrib & IdentAttribMask));
}

// The log scales, AvoidDupM, DataRange and Caption are not set here and keep the values the object
// already has.
void SetNewWindowParams(TPlotParams &p) {
  p.ClassifHisto = false;
  p.HistNumCh = 20;
  p.HistBinMode = hbmOpti;
  p.HistAnchor = 0;
  p.HistDist = 1;
  p.HistoShowD = true;
  p.SetDefaultColors();
  p.AutoZoom = true;
  p.GridVisible = true;
  p.DTimeX = p.DTimeY = false;
  p.LabelMode = 1;
  p.FixLblX = p.FixLblY = QStringLiteral("[--]");
  p.KindOfDisp = kdColIdx;
  p.ModeDisp = mdSymbols;
  p.ModeIx = 1;
  p.Ident = IdentClassColors;
  p.IdentIx = 0;
  // Slot 0 is unused, so the 1 selects column 1 for the index plot.
  p.DispIx = {0, 1, 0, 0, 0};
  p.FSnapObj = false;
  p.HistoAngle = p.HistoDepth = 0;
}

// Fields without a stored value, such as HistBinMode or GridVisible, are left as they were. The
// defaults differ from SetNewWindowParams: with nothing stored, LabelMode becomes -1, ModeIx 16
// and HistNumCh 7, replacing the 1, 1 and 20 set there.
void ReadPlotParamsFromReg(TPlotParams &Params) {
  Params.LabelMode = ReadInt("Labelmode", -1);
  Params.ModeDisp = TModeDisp(ReadInt("ModeDisp", mdSymbols));
  Params.ModeIx = ReadByte("ModeIx", 16);
  Params.KindOfDisp = TKindOfDisp(ReadInt("KindOfDisp", kdColIdx));
  Params.Ident = ReadByte("Ident", IdentClassColors);
  Params.IdentIx = ReadInt("IdentIx", 1);
  for (int i = 1; i <= 4; ++i) Params.DispIx[i] = ReadInt("DispIx" + QString::number(i), 1);
  Params.HistNumCh = ReadInt("HistNumCh", 7);
  // Only the exact text TRUE, as WritePlotParamsToReg stores it, switches this on; a missing value
  // or another spelling reads as false.
  Params.ClassifHisto = GetRegValue(HKEY_CURRENT_USER, MainRegKey, "ClassifHisto") == u"TRUE";
  Params.HistAnchor = GetRegValueAsDouble(HKEY_CURRENT_USER, MainRegKey, "HistAnchor");
  Params.HistDist = GetRegValueAsDouble(HKEY_CURRENT_USER, MainRegKey, "HistBinWidth");
  // The negated comparison also catches NaN, which a plain test for zero or less would let
  // through.
  if (!(Params.HistDist > 0)) Params.HistDist = 1;
  for (int i = 1; i <= 8; ++i)
    Params.Colors[i] = TColor(ReadInt("Colors" + QString::number(i), RegistryDefaultColors[i]));
}

void WritePlotParamsToReg(const TPlotParams &Params) {
  WriteInt("LabelMode", Params.LabelMode);
  WriteInt("ModeDisp", Params.ModeDisp);
  WriteInt("ModeIx", Params.ModeIx);
  WriteText("ClassifHisto", Params.ClassifHisto ? "TRUE" : "FALSE");
  WriteInt("HistNumCh", Params.HistNumCh);
  WriteInt("KindOfDisp", Params.KindOfDisp);
  WriteInt("Ident", Params.Ident);
  WriteInt("IdentIx", Params.IdentIx);
  for (int i = 1; i <= 4; ++i) WriteInt("DispIx" + QString::number(i), Params.DispIx[i]);
  WriteText("HistAnchor", strff(Params.HistAnchor, 20, -2));
  // HistDist is stored under the name HistBinWidth, which must match the name used when reading.
  WriteText("HistBinWidth", strff(Params.HistDist, 20, -2));
  WritePlotColorsToReg(Params);
}

void WritePlotColorsToReg(const TPlotParams &Params) {
  // Colours go out under the names Colors1 to Colors8, which ReadPlotParamsFromReg rebuilds the
  // same way. Having its own function lets a caller store the colours without touching the other
  // values.
  for (int i = 1; i <= 8; ++i) WriteInt("Colors" + QString::number(i), int(Params.Colors[i]));
}
