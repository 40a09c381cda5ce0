// The "chart" and "data" sub-commands of the command-script language.
#include "shell/cmdscriptsub.h"

#include "datatable/datatable.h"
#include "foundation/bitfield.h"
#include "foundation/scanning.h"
#include "foundation/stringutils.h"
#include "foundation/tokenizers.h"
#include "matrix/matrix.h"
#include "shell/commdata.h"

namespace {

// Carries out one "chart" or "data" line: its first word is looked up in a table with
// FindScriptKeyword, and the 1-based number found there selects the branch. Chart settings are not
// applied here but collected in the caller's TChartChanges. Data lines act on the TDataTable
// directly: IndexSpan turns index 0 into the full extent, and for cell values and states
// ClampBlock cuts the block to the table. Numeric values are parsed before the table is touched,
// so a bad one returns an error code with the table unchanged.
const QStringList ChartProperties = {
    QStringLiteral("datacolor"), QStringLiteral("backgndcolor"), QStringLiteral("scalecolor"),
    QStringLiteral("fillcolor"), QStringLiteral("width"),        QStringLiteral("height"),
    QStringLiteral("left"),      QStringLiteral("top"),          QStringLiteral("kindofchart"),
    QStringLiteral("xaxis"),     QStringLiteral("yaxis"),        QStringLiteral("axis"),
    QStringLiteral("mode")};
// The order is fixed by KindTable and by the case numbers in KindOfChart; a new word needs its
// counterpart in both.
const QStringList ChartKinds = {QStringLiteral("colidx"),    QStringLiteral("colcol"),
                                QStringLiteral("rowidx"),    QStringLiteral("rowrow"),
                                QStringLiteral("histogram"), QStringLiteral("probplot"),
                                QStringLiteral("cumudist")};
const QStringList DisplayModes = {QStringLiteral("lines"), QStringLiteral("points"),
                                  QStringLiteral("spectrum"), QStringLiteral("clflines")};
const QStringList DataItems = {QStringLiteral("elem"), QStringLiteral("colname"),
                               QStringLiteral("rowname"), QStringLiteral("state"),
                               QStringLiteral("class")};

// Parallel to ChartKinds, whose order differs from TKindOfDisp: "colcol" is word 2 here, while the
// enum has kdRowIdx second.
constexpr int KindTable[] = {kdColIdx, kdColCol, kdRowIdx, kdRowRow, kdHisto, kdNProbPlt, kdCumuFq};
// Parallel to DisplayModes. The table is needed because the enum has a reserved value in between:
// "clflines" is word 4 and maps to mdClassLines.
constexpr int ModeTable[] = {mdLines, mdSymbols, mdLinSpec, mdClassLines};

// Value within Low..High, or seInvalidOption.
int IntInRange(const QString &Text, int Low, int High, std::optional<int> &Target) {
  int v = 0;
  if (!StrictInt(Text, v) || v < Low || v > High) return seInvalidOption;
  // Target is written on success alone, so callers can test the optional to see whether a value
  // was accepted.
  Target = v;
  return seOK;
}

int RealOption(const QString &Text, std::optional<double> &Target) {
  double v = 0;
  if (!StrictReal(Text, dsBoth, true, v)) return seInvalidOption;
  Target = v;
  return seOK;
}

// The items of histogram, probplot and cumudist; the first failure is the result, the other
// items still apply.
int DistributionItems(const QString &Arg, bool Histogram, int NCol, int NRow, TChartChanges &C) {
  int error = seOK;
  const auto item = [&Arg](const char *name) {
    return ExtractParamValue(QString::fromLatin1(name), 1, u'=', u';', Arg);
  };
  // Keeps the first error while later items are still read and applied.
  const auto note = [&error](int code) {
    if (error == seOK) error = code;
  };
  if (const QString v = item("COL"); !v.isEmpty()) {
    std::optional<int> col;
    note(IntInRange(v, 1, NCol, col));
    if (col) C.DataRange = hrColumn, C.DispIx[1] = col;
  }
  if (const QString v = item("ROW"); !v.isEmpty()) {
    std::optional<int> row;
    note(IntInRange(v, 1, NRow, row));
    // ROW is handled after COL, so when both are valid DataRange ends as hrRow, with both indices
    // stored.
    if (row) C.DataRange = hrRow, C.DispIx[2] = row;
  }
  if (!Histogram) return error;
  if (const QString v = item("AUTO"); !v.isEmpty()) {
    std::optional<int> bins;
    note(IntInRange(v, 2, 1000, bins));
    // The stored number is one less than the number given: AUTO=20 sets HistNumCh to 19.
    if (bins) C.HistNumCh = *bins - 1, C.HistBinMode = hbmOpti;
  }
  // Assigned for every histogram, whatever the line holds: any value but "yes" switches it off.
  C.HistoShowD = SameTextAscii(item("NORMD"), u"yes");
  if (const QString v = item("3DANG"); !v.isEmpty()) note(IntInRange(v, 0, 90, C.HistoAngle));
  if (const QString v = item("3DDEP"); !v.isEmpty()) note(IntInRange(v, 0, 50, C.HistoDepth));
  if (const QString v = item("ORIGIN"); !v.isEmpty()) {
    note(RealOption(v, C.HistAnchor));
    // Tests whether a value is held, not whether it is nonzero, so ORIGIN=0 counts. As this comes
    // after AUTO, a valid ORIGIN or BINWID replaces hbmOpti by hbmExact.
    if (C.HistAnchor) C.HistBinMode = hbmExact;
  }
  if (const QString v = item("BINWID"); !v.isEmpty()) {
    note(RealOption(v, C.HistDist));
    if (C.HistDist) C.HistBinMode = hbmExact;
  }
  return error;
}

int KindOfChart(int Kind, const QString &Arg, int NCol, int NRow, TChartChanges &C) {
  C.KindOfDisp = KindTable[Kind - 1];
  const QStringList parts = Arg.split(u',');
  const auto indices = [&](int Limit) {
    int error = seOK;
    for (int i = 0; i < 2; ++i) {
      // QStringList::value gives an empty string for a missing second part instead of failing on
      // the index. Both parts are tried, and the first error is the one returned.
      const int e = IntInRange(parts.value(i), 1, Limit, C.DispIx[i + 1]);
      if (error == seOK) error = e;
    }
    return error;
  };
  switch (Kind) {
    case 1:
      return IntInRange(Arg, 1, NCol, C.DispIx[1]);
    case 2:
      return indices(NCol);
    case 3:
      return IntInRange(Arg, 1, NRow, C.DispIx[1]);
    case 4:
      return indices(NRow);
    default:
      // The whole matrix is set first as the default, and COL or ROW then overrides parts of it.
      // With COL=3, DispIx[1] becomes 3 and DataRange hrColumn, while DispIx[2] to DispIx[4] keep
      // 1, NCol and NRow.
      C.DataRange = hrAll;
      C.DispIx[1] = 1;
      C.DispIx[2] = 1;
      C.DispIx[3] = NCol;
      C.DispIx[4] = NRow;
      return DistributionItems(Arg, Kind == 5, NCol, NRow, C);
  }
}

// Index 0 stands for all Count of them.
void IndexSpan(int Index, int Count, int &Low, int &High) {
  Low = Index == 0 ? 1 : Index;
  High = Index == 0 ? Count : Index;
}

}  // namespace

int ExecChartCommand(const QString &Prop, int NCol, int NRow, TChartChanges &Changes) {
  int pos = 1;
  const int prop = FindScriptKeyword(Prop, ChartProperties, pos);
  if (prop == 0) return seUnknownCommand;
  // pos is 1-based behind the word: the value starts after the one separator character.
  const QString value = Prop.mid(pos);
  int number = 0;
  switch (prop) {
    case 1:
    case 2:
    case 3:
    case 4: {
      // Places in Colors by property number: background and scale are swapped between the word
      // order and the colour array.
      static constexpr int slot[] = {1, 3, 2, 4};
      // pos stands on the separator and pos + 1 on a prefix character that is not examined; the
      // digits start at pos + 2. In "datacolor=$00FF00" pos is 10 and the first digit is at 12.
      int at = pos + 2;
      if (at > Prop.size() || !IsHexDigitChar(Prop[at - 1])) return seInvalidParameter;
      Changes.Colors[slot[prop - 1]] = TColor(uint32_t(ScanHexAt(Prop, at)));
      return seOK;
    }
    case 9: {
      int at = 1;
      const int kind = FindScriptKeyword(value, ChartKinds, at);
      if (kind == 0) return seInvalidParameter;
      QString arg;
      // The result is ignored on purpose of the flow: without parentheses arg is empty, and
      // KindOfChart decides what that means for the kind.
      ExtractDelimited(value, at, u'(', u')', arg);
      return KindOfChart(kind, arg, NCol, NRow, Changes);
    }
    case 13: {
      int at = 1;
      if (const int mode = FindScriptKeyword(value, DisplayModes, at); mode > 0)
        Changes.ModeDisp = ModeTable[mode - 1];
      return seOK;
    }
    default:
      break;
  }
  // The properties left at this point all take a plain integer; an empty value, as after a bare
  // "width", is refused here.
  if (!StrictInt(value, number)) return seInvalidParameter;
  switch (prop) {
    case 5:
      Changes.Width = number;
      break;
    case 6:
      Changes.Height = number;
      break;
    case 7:
      Changes.Left = number;
      break;
    case 8:
      Changes.Top = number;
      break;
    case 11:
      Changes.DispIx[2] = number;
      break;
    // Both "xaxis" and "axis" arrive here and set the same index.
    default:
      Changes.DispIx[1] = number;
      break;
  }
  return seOK;
}

// With 10 columns, 0..12 becomes 1..10, whereas 12..12 becomes 12..10 and is reported as empty.
// The bounds are changed in place, even when the result is false.
bool ClampBlock(const TDataTable &Table, int &c1, int &r1, int &c2, int &r2) {
  c1 = std::max(c1, 1);
  r1 = std::max(r1, 1);
  c2 = std::min(c2, Table.NrOfColumns());
  r2 = std::min(r2, Table.NrOfRows());
  return c1 <= c2 && r1 <= r2;
}

void FillBlock(TDataTable &Table, int c1, int r1, int c2, int r2, double Value) {
  // Fill takes both columns before both rows, unlike SetCellStates and the functions here.
  if (ClampBlock(Table, c1, r1, c2, r2)) Table.NumericData()->Fill(c1, c2, r1, r2, Value);
}

void ChangeStatesOfBlock(TDataTable &Table, int c1, int r1, int c2, int r2, uint8_t Bits,
                         bool Set) {
  if (!ClampBlock(Table, c1, r1, c2, r2)) return;
  // Clearing works by an AND with the inverted bits: 0xFF becomes 0x00 and wipes the whole state,
  // while 0x01 would become 0xFE and spare the other bits.
  Table.SetCellStates(c1, r1, c2, r2, Set ? Bits : uint8_t(~Bits), Set ? loOR : loAND);
}

int ExecDataCommand(const QString &Item, const QString &Line, TDataTable &Table,
                    TScriptRange &Range) {
  int pos = 1;
  const int item = FindScriptKeyword(Item, DataItems, pos);
  if (item == 0) return seUnknownCommand;
  if (pos > Item.size() || Item[pos - 1] != u'[') return seMissingIndex;
  // The 1-based pos of "[" used as a 0-based index is the character behind the bracket, so the
  // search starts there.
  const qsizetype eq = Item.indexOf(u'=', pos);
  if (eq < 0) return seMissingArgument;
  const QString value = Item.mid(eq + 1);
  ++pos;
  const int ncol = Table.NrOfColumns(), nrow = Table.NrOfRows();
  int c1 = 0, c2 = 0, r1 = 0, r2 = 0;
  if (item == 1 || item == 4) {
    ScanTwoValues(Item, pos, Range, ncol, nrow);
    IndexSpan(Range.FirstCol, ncol, c1, c2);
    IndexSpan(Range.FirstRow, nrow, r1, r2);
  }
  switch (item) {
    case 1: {
      double v = 0;
      if (!StrictReal(value, dsBoth, true, v)) return seInvalidParameter;
      FillBlock(Table, c1, r1, c2, r2, v);
      return seOK;
    }
    case 4: {
      const QString words = AsciiLowerCase(value);
      // "reset" takes precedence: mark words on the same line are then not looked at. Without it,
      // several words combine, so "marka,markb" sets both bits in one call.
      if (words.contains(u"reset")) {
        ChangeStatesOfBlock(Table, c1, r1, c2, r2, 0xFF, false);
        return seOK;
      }
      const uint8_t bits = (words.contains(u"marka") ? csMarkA : 0) |
                           (words.contains(u"markb") ? csMarkB : 0) |
                           (words.contains(u"empty") ? csEmpty : 0);
      if (bits != 0) ChangeStatesOfBlock(Table, c1, r1, c2, r2, bits, true);
      return seOK;
    }
    default:
      break;
  }
  int index = 0;
  // Names and classes take digits only; "ncol" and "nrow" are not understood here and give
  // seMissingIndex.
  if (!ReadDigitsAt(Item, pos, index)) return seMissingIndex;
  if (item == 5) {
    int k = 0;
    if (!StrictInt(value, k)) return seInvalidParameter;
    // The class tables hold 128 entries; other numbers are passed over.
    if (k < 0 || k > 127) return seOK;
    if (index == 0)
      Table.SetRowAttributes(k);
    else
      Table.SetRowAttrib(index, k);
    return seOK;
  }
  // The name comes from Line because Item has lost its blanks; everything behind the first "=" is
  // kept, leading blanks included.
  const QString name = Line.mid(Line.indexOf(u'=') + 1);
  const bool columns = item == 2;
  int low = 0, high = 0;
  IndexSpan(index, columns ? ncol : nrow, low, high);
  for (int i = low; i <= high; ++i) {
    if (columns)
      Table.SetColName(i, name);
    else
      Table.SetRowName(i, name);
  }
  return seOK;
}
