// The script class TPlotParams: a parameter set a script creates and hands to a plot window, or
// the window's own set reached through its PlotParams property.
#include "datatable/datatable.h"
#include "exploration/plotparams.h"
#include "scripting/bindings/bindinghelpers.h"
#include "scripting/windowbindings/plotbindings.h"
#include "shell/currentdataset.h"

#include <algorithm>

namespace {

using T = TPlotParams;

// The table is asked for on every call instead of being cached, so the axis caps follow whatever
// data set is current when a script writes an axis.
int DataCols() {
  return CurrentDataTable().NrOfColumns();
}
int DataRows() {
  return CurrentDataTable().NrOfRows();
}

// The cap of a display index of the kinds that show a distribution of a data range.
int RangeLimit(const T &p, bool ParetoKind) {
  // With a table of 10 columns and 200 rows, hrColumn gives 10 and hrRow gives 200. A Pareto
  // display with hrRow drops to the last line and gives min(10, 200) = 10, as does a range that is
  // neither hrColumn nor hrRow.
  if (p.DataRange == hrColumn) return DataCols();
  if (p.DataRange == hrRow && !ParetoKind) return DataRows();
  return std::min(DataCols(), DataRows());
}

// The meaning of a written axis number depends on KindOfDisp, and for the distribution kinds on
// DataRange too, so a script has to set those before XAxis. Changing them later does not cap the
// stored number again.
void SetXAxis(T &p, int v) {
  int limit = 0;
  switch (p.KindOfDisp) {
    // Against an index there is no variable to choose for x. DispIx[1] holds the y variable in
    // these two kinds, so storing here would overwrite what SetYAxis put there.
    case kdColIdx:
    case kdRowIdx:
      return;
    case kdColCol:
      limit = DataCols();
      break;
    case kdRowRow:
      limit = DataRows();
      break;
    default:
      limit = RangeLimit(p, p.KindOfDisp == kdPareto);
  }
  // A number above the limit is lowered to it without an error: with 10 columns, 15 is stored as
  // 10 and 7 stays 7.
  p.DispIx[1] = std::min(v, limit);
}

// The slot moves with the kind: DispIx[1] when the data is shown against its index, DispIx[2] when
// two columns or two rows are shown against each other, because DispIx[1] then belongs to x. The
// cap follows the direction, columns for the Col kinds and rows for the Row kinds.
void SetYAxis(T &p, int v) {
  switch (p.KindOfDisp) {
    case kdColIdx:
      p.DispIx[1] = std::min(v, DataCols());
      break;
    case kdRowIdx:
      p.DispIx[1] = std::min(v, DataRows());
      break;
    case kdColCol:
      p.DispIx[2] = std::min(v, DataCols());
      break;
    case kdRowRow:
      p.DispIx[2] = std::min(v, DataRows());
      break;
    // The remaining kinds have no y variable of their own, so the write is dropped silently, and
    // YAxis reports 0 for them.
    default:
      break;
  }
}

// Must pick the same slot per kind as SetYAxis, otherwise a script would read back a different
// axis than the one it wrote.
int YAxis(const T &p) {
  switch (p.KindOfDisp) {
    case kdColIdx:
    case kdRowIdx:
      return p.DispIx[1];
    case kdColCol:
    case kdRowRow:
      return p.DispIx[2];
    default:
      return 0;
  }
}

// A property kept in a plain field or getter; Write stores the script's value.
template <class V>
TPropertyRow Row(const char *Name, const char *Type, std::function<V(const T &)> Read,
                 std::function<void(T &, V)> Write) {
  // Both closures look the parameters up through PlotParamsSelf at each access and hold no
  // reference to them, so one static table serves all objects, and a window closed in the meantime
  // is noticed at the next access.
  return {QString::fromLatin1(Name), QString::fromLatin1(Type),
          [Read](TPsCall &c) { SetResult(c, Read(PlotParamsSelf(c))); },
          [Write](TPsCall &c) {
            // The branch is chosen at compile time from V. Types other than bool, double and
            // QString are read as integers, which is why the enumeration properties use Row<int>
            // and cast in their own Write.
            if constexpr (std::is_same_v<V, bool>)
              Write(PlotParamsSelf(c), c.Bool(0));
            else if constexpr (std::is_same_v<V, double>)
              Write(PlotParamsSelf(c), c.Real(0));
            else if constexpr (std::is_same_v<V, QString>)
              Write(PlotParamsSelf(c), c.Str(0));
            else
              Write(PlotParamsSelf(c), ArgI(c, 0));
          }};
}

TPropertyRow ColorRow(const char *Name, int Index) {
  // Index is captured by value because the row outlives this call; a captured reference would
  // dangle once the table is built.
  return Row<int>(
      Name, "TColor", [Index](const T &p) { return int(p.Colors[size_t(Index)]); },
      [Index](T &p, int v) { p.Colors[size_t(Index)] = TColor(v); });
}

// An integer that keeps its value when the written one lies outside Lo .. Hi.
TPropertyRow BoundedRow(const char *Name, int T::*Field, int Lo, int Hi) {
  return Row<int>(
      Name, "integer", [Field](const T &p) { return p.*Field; },
      [Field, Lo, Hi](T &p, int v) {
        // Both bounds are inclusive, and a value outside them is ignored without raising. For
        // HistoAngle with 0 .. 180, writing 180 is stored, while writing 181 leaves the previous
        // angle in place.
        if (v >= Lo && v <= Hi) p.*Field = v;
      });
}

TPropertyRow BoolRow(const char *Name, bool T::*Field) {
  return Row<bool>(
      Name, "boolean", [Field](const T &p) { return p.*Field; },
      [Field](T &p, bool v) { p.*Field = v; });
}

TPropertyRow RealRow(const char *Name, double T::*Field) {
  return Row<double>(
      Name, "double", [Field](const T &p) { return p.*Field; },
      [Field](T &p, double v) { p.*Field = v; });
}

std::vector<TBindingRow> Methods() {
  // Create hands the new object to AdoptScriptObject, and the unique_ptr passes ownership along
  // with it. The script receives the result as its reference and gives the object up through Free.
  return {
      {"constructor Create;",
       [](TPsCall &c) { c.SetObject(AdoptScriptObject(std::make_unique<T>())); }, bkDirect},
      FreeRow("procedure Free;", "TPlotParams"),
      {"procedure SetDefaultColors;", [](TPsCall &c) { PlotParamsSelf(c).SetDefaultColors(); },
       bkDirect},
  };
}

std::vector<TPropertyRow> Properties() {
  // The numbers given to ColorRow are slots of Colors, and ParamsProps in plotwatch.cpp reads the
  // same slots, so a renumbering has to be made in both places. HistoBinMode folds the mode into a
  // boolean: anything but hbmFixBinNum reads as true, and writing true stores hbmOpti.
  return {
      Row<QString>(
          "Caption", "string", [](const T &p) { return p.Caption; },
          [](T &p, QString v) { p.Caption = v; }),
      ColorRow("ColorBGnd", 3),
      ColorRow("ColorOuterBG", 8),
      ColorRow("ColorCrosshair", 6),
      ColorRow("ColorData", 1),
      ColorRow("ColorFill", 4),
      ColorRow("ColorGrid", 5),
      ColorRow("ColorScale", 2),
      Row<int>(
          "DataRange", "TDataRange", [](const T &p) { return int(p.DataRange); },
          [](T &p, int v) { p.DataRange = TDataRange(v); }),
      BoolRow("GridVisible", &T::GridVisible),
      Row<int>(
          "DataAttrib", "TDataAttrib", [](const T &p) { return p.DataAttrib(); },
          [](T &p, int v) { p.SetDataAttrib(v); }),
      BoolRow("DateTimeX", &T::DTimeX),
      BoolRow("DateTimeY", &T::DTimeY),
      BoundedRow("HistoAngle", &T::HistoAngle, 0, 180),
      RealRow("HistoBinAnchor", &T::HistAnchor),
      RealRow("HistoBinWidth", &T::HistDist),
      BoundedRow("HistoDepth", &T::HistoDepth, 0, 100),
      BoolRow("HistoNDistri", &T::HistoShowD),
      Row<int>(
          "HistoNumBins", "integer", [](const T &p) { return p.HistNumCh + 1; },
          [](T &p, int v) {
            // HistNumCh holds one less than the number of bins. Writing 20 stores 19, and the
            // getter adds the 1 back; the accepted 2 .. 200 therefore become 1 .. 199, and other
            // values change nothing.
            if (v >= 2 && v <= 200) p.HistNumCh = v - 1;
          }),
      Row<bool>(
          "HistoBinMode", "boolean", [](const T &p) { return p.HistBinMode != hbmFixBinNum; },
          [](T &p, bool v) { p.HistBinMode = v ? hbmOpti : hbmFixBinNum; }),
      Row<int>(
          "KindOfDisp", "TKindOfDisp", [](const T &p) { return int(p.KindOfDisp); },
          [](T &p, int v) { p.KindOfDisp = TKindOfDisp(v); }),
      BoolRow("LogScaleX", &T::LogScaleX),
      BoolRow("LogScaleY", &T::LogScaleY),
      Row<int>(
          "ModeDisp", "TModeDisp", [](const T &p) { return int(p.ModeDisp); },
          [](T &p, int v) { p.ModeDisp = TModeDisp(v); }),
      BoolRow("SnapToData", &T::FSnapObj),
      Row<int>(
          "Symbol", "integer", [](const T &p) { return int(p.ModeIx); },
          [](T &p, int v) {
            // The range is tested on the int before the cast, because uint8_t would wrap: 256
            // would otherwise arrive as symbol 0.
            if (v >= 0 && v <= 51) p.ModeIx = uint8_t(v);
          }),
      Row<bool>(
          "UseClassColors", "boolean", [](const T &p) { return p.UseClassColors(); },
          [](T &p, bool v) { p.SetUseClassColors(v); }),
      Row<int>(
          "XAxis", "integer", [](const T &p) { return p.DispIx[1]; }, SetXAxis),
      Row<int>("YAxis", "integer", YAxis, SetYAxis),
  };
}

}  // namespace

T &PlotParamsSelf(const TPsCall &c) {
  return PlotParamsOf(c.Self);
}

T &PlotParamsOf(void *p) {
  // The handle test has to come first: a handle stands for a window's own parameters and must be
  // resolved by LiveHandleTarget, while other pointers are checked as objects of the run against
  // the TPlotParams meta object.
  if (IsScriptHandle(p)) return *static_cast<T *>(&LiveHandleTarget(p));
  auto *params = static_cast<T *>(CheckedScriptObject(p, T::staticMetaObject));
  if (!params)
    throw EPsScriptError(QStringLiteral("EAccessViolation"),
                         QStringLiteral("Invalid object reference"));
  return *params;
}

const TClassBinding &TPlotParamsBinding() {
  // Built on the first call and kept until the program ends, so callers may hold on to the
  // reference.
  static const TClassBinding b{QStringLiteral("TPlotParams"), Methods(), Properties()};
  return b;
}
