// The parameters of one plot window: what it shows (kind of display, columns or rows, data
// range), how it draws (mode, symbol, attributes, colours, axes, grid), how histograms are binned
// and the chart caption; with the stored form that all plot windows share in the registry.
#pragma once

#include "shell/commdata.h"

#include <QObject>
#include <QString>

#include <array>

// The script-side view of the low seven bits of Ident.
enum TDataAttrib : int {
  daNone = 0,
  daNumeric = 1,
  daSymbols = 2,
  daClassSymbols = 3,
  daClassNumbers = 4
};

// Bit 7 of Ident: points in their class colours.
inline constexpr int IdentClassColors = 0x80;
inline constexpr int IdentAttribMask = 0x7F;

class TPlotParams : public QObject {
  Q_OBJECT
  // The properties scripts read and write (colours by their role).
  Q_PROPERTY(bool SnapToData MEMBER FSnapObj)
  Q_PROPERTY(int ColorData READ ColorData WRITE SetColorData)
  Q_PROPERTY(int ColorScale READ ColorScale WRITE SetColorScale)
  Q_PROPERTY(int ColorBGnd READ ColorBGnd WRITE SetColorBGnd)
  Q_PROPERTY(int ColorFill READ ColorFill WRITE SetColorFill)
  Q_PROPERTY(int ColorGrid READ ColorGrid WRITE SetColorGrid)
  Q_PROPERTY(int ColorCrosshair READ ColorCrosshair WRITE SetColorCrosshair)
  Q_PROPERTY(int ColorOuterBG READ ColorOuterBG WRITE SetColorOuterBG)
  Q_PROPERTY(int ModeDisp READ ModeDispValue WRITE SetModeDispValue)
  Q_PROPERTY(int Symbol READ Symbol WRITE SetSymbol)
  Q_PROPERTY(bool UseClassColors READ UseClassColors WRITE SetUseClassColors)
  Q_PROPERTY(int DataAttrib READ DataAttrib WRITE SetDataAttrib)
  Q_PROPERTY(bool LogScaleX MEMBER LogScaleX)
  Q_PROPERTY(bool LogScaleY MEMBER LogScaleY)
  Q_PROPERTY(int KindOfDisp READ KindOfDispValue WRITE SetKindOfDispValue)
  Q_PROPERTY(int XAxis READ XAxis)
  Q_PROPERTY(int YAxis READ YAxis)
  Q_PROPERTY(int DataRange READ DataRangeValue WRITE SetDataRangeValue)
  Q_PROPERTY(int HistoNumBins READ HistoNumBins WRITE SetHistoNumBins)
  Q_PROPERTY(double HistoBinAnchor MEMBER HistAnchor)
  Q_PROPERTY(double HistoBinWidth MEMBER HistDist)
  Q_PROPERTY(int HistoBinMode READ HistoBinModeValue WRITE SetHistoBinModeValue)
  Q_PROPERTY(bool HistoNDistri MEMBER HistoShowD)
  Q_PROPERTY(int HistoAngle MEMBER HistoAngle)
  Q_PROPERTY(int HistoDepth MEMBER HistoDepth)
  Q_PROPERTY(bool GridVisible MEMBER GridVisible)
  Q_PROPERTY(bool DateTimeX MEMBER DTimeX)
  Q_PROPERTY(bool DateTimeY MEMBER DTimeY)
  Q_PROPERTY(QString Caption MEMBER Caption)

 public:
  // Every field zero, false or empty.
  explicit TPlotParams(QObject *owner = nullptr);

  // The eight colours of a new chart (data black, scale dark grey, cream background, yellow
  // fill, silver grid, navy crosshair, grey, button-face window).
  Q_INVOKABLE void SetDefaultColors();
  // Display index Index (1..4) becomes Value; other indices change nothing (command scripts).
  Q_INVOKABLE void SetDispIx(int Index, int Value) {
    if (Index >= 1 && Index <= 4) DispIx[size_t(Index)] = Value;
  }
  // Every field of Source except FixLblX and FixLblY, which keep their values.
  void Assign(const TPlotParams &Source);

  bool AutoZoom = false;
  bool FSnapObj = false;
  // Colours[1..8]; index 0 unused.
  std::array<TColor, 9> Colors{};
  TModeDisp ModeDisp = mdLines;
  uint8_t ModeIx = 0;
  int LabelMode = 0;
  QString FixLblX, FixLblY;
  uint8_t Ident = 0;
  bool LogScaleX = false, LogScaleY = false;
  bool AvoidDupM = false;
  int IdentIx = 0;
  TKindOfDisp KindOfDisp = kdColIdx;
  // DispIx[1..4]; index 0 unused.
  std::array<int, 5> DispIx{};
  TDataRange DataRange = hrColumn;
  bool ClassifHisto = false;
  int HistNumCh = 0;
  double HistAnchor = 0;
  double HistDist = 0;
  THistoBinMode HistBinMode = hbmFixBinNum;
  bool HistoShowD = false;
  int HistoAngle = 0, HistoDepth = 0;
  bool GridVisible = false;
  bool DTimeX = false, DTimeY = false;
  QString Caption;

  bool UseClassColors() const { return Ident & IdentClassColors; }
  void SetUseClassColors(bool On);
  int DataAttrib() const { return Ident & IdentAttribMask; }
  void SetDataAttrib(int Attrib);

 private:
  int ColorData() const { return int(Colors[1]); }
  void SetColorData(int c) { Colors[1] = TColor(c); }
  int ColorScale() const { return int(Colors[2]); }
  void SetColorScale(int c) { Colors[2] = TColor(c); }
  int ColorBGnd() const { return int(Colors[3]); }
  void SetColorBGnd(int c) { Colors[3] = TColor(c); }
  int ColorFill() const { return int(Colors[4]); }
  void SetColorFill(int c) { Colors[4] = TColor(c); }
  int ColorGrid() const { return int(Colors[5]); }
  void SetColorGrid(int c) { Colors[5] = TColor(c); }
  int ColorCrosshair() const { return int(Colors[6]); }
  void SetColorCrosshair(int c) { Colors[6] = TColor(c); }
  int ColorOuterBG() const { return int(Colors[8]); }
  void SetColorOuterBG(int c) { Colors[8] = TColor(c); }
  int ModeDispValue() const { return ModeDisp; }
  void SetModeDispValue(int m) { ModeDisp = TModeDisp(m); }
  int Symbol() const { return ModeIx; }
  void SetSymbol(int s) { ModeIx = uint8_t(s); }
  int KindOfDispValue() const { return KindOfDisp; }
  void SetKindOfDispValue(int k) { KindOfDisp = TKindOfDisp(k); }
  int XAxis() const { return DispIx[1]; }
  int YAxis() const { return KindOfDisp == kdColCol || KindOfDisp == kdRowRow ? DispIx[2] : 0; }
  int DataRangeValue() const { return DataRange; }
  void SetDataRangeValue(int r) { DataRange = TDataRange(r); }
  int HistoNumBins() const { return HistNumCh + 1; }
  void SetHistoNumBins(int n) { HistNumCh = n - 1; }
  int HistoBinModeValue() const { return HistBinMode; }
  void SetHistoBinModeValue(int m) { HistBinMode = THistoBinMode(m); }
};

// The parameters of a new plot window before its registry values are read: optimal bins (20 for
// a fixed count), width 1, density curve, default colours, auto zoom, grid, captions kept,
// symbols of code 1 in class colours for column 1 against the row index.
void SetNewWindowParams(TPlotParams &Params);

// The stored parameters of all plot windows (values under the program's key): a missing, empty
// or unparsable value gives its default; a bin width that is not positive reads as 1.
void ReadPlotParamsFromReg(TPlotParams &Params);
// Writes the stored fields, then the colours; raises ERegistryException when the settings cannot
// be written.
void WritePlotParamsToReg(const TPlotParams &Params);
void WritePlotColorsToReg(const TPlotParams &Params);
