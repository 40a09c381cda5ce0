// The script class TReportListView: the chartbook's parameter tables; nothing traced, no data
// flag.
#include "controls/reportlistview.h"
#include "scripting/bindings/bindinghelpers.h"
#include "scripting/bindings/scriptevents.h"
#include "scripting/chartbook/chartbindings.h"
#include "scripting/host/hostapi.h"

#include <bit>
#include <map>

namespace {

using T = TReportListView;

// Finds the list from the call record at the moment of the call. The binding tables are built once
// and shared, so the lambdas must not capture a list and come here instead.
T &L(const TPsCall &c) {
  return ProgramSelf<T>(c);
}

// Wraps a const getter without parameters. The member pointer is captured by value, so the
// returned function stays usable after this one has returned.
TPsNative Count(int (T::*op)() const) {
  return [op](TPsCall &c) { c.SetInt((L(c).*op)()); };
}

// As Count, for a const method with exactly one int parameter, which is filled from script
// argument 0. A method with another signature, such as DetermineMaxColWidth with its extra
// boolean, needs its own lambda in the table.
TPsNative CountOf(int (T::*op)(int) const) {
  return [op](TPsCall &c) { c.SetInt((L(c).*op)(ArgI(c, 0))); };
}

// Wraps a procedure without parameters; the call's result is left untouched.
TPsNative Plain(void (T::*op)()) {
  return [op](TPsCall &c) { (L(c).*op)(); };
}

// Each row pairs a Pascal declaration with the function that carries it out. The lambdas address
// arguments by position, counting the declared names from 0 across grouped names: in ExportCSV,
// FName is 0, Delimiter 1, the two booleans 2 and 3, and FirstCol to LastRow 4 to 7. Inserting or
// reordering a parameter in the text therefore means renumbering the lambda as well.
std::vector<TBindingRow> Methods() {
  return {
      {"function AddRow: longint;", [](TPsCall &c) { c.SetInt(L(c).AddRow()); }, bkDirect},
      {"function ColumnIndex (Head: string; PartialMatch: boolean): longint;",
       [](TPsCall &c) { c.SetInt(L(c).ColumnIndex(c.Str(0), c.Bool(1))); }, bkDirect},
      {"function CountCheckedElemsInCol (Column: longint): longint;",
       CountOf(&T::CountCheckedElemsInCol), bkDirect},
      {"function CountCheckedElemsInRow (Row: longint): longint;",
       CountOf(&T::CountCheckedElemsInRow), bkDirect},
      {"function CountHeadRows: integer;", Count(&T::CountHeadRows), bkDirect},
      {"function DetermineMaxColWidth (ColNr: longint; IncludeHeader: boolean): integer;",
       [](TPsCall &c) { c.SetInt(L(c).DetermineMaxColWidth(ArgI(c, 0), c.Bool(1))); }, bkDirect},
      {"function ExportCSV (FName: String; Delimiter: TCSVDelimiters; IncludeColHeaders, "
       "IncludeCommonHeader: boolean; FirstCol, FirstRow, LastCol, LastRow: integer): integer;",
       [](TPsCall &c) {
         // WriteFileArg is told which argument holds the file name and calls back with the name to
         // use, so the export must write to f and not read argument 0 again. The number returned
         // by ExportCSV travels back through WriteFileArg to the script. The bounds go column,
         // row, column, row, as declared.
         c.SetInt(WriteFileArg(c, 0, [&](const QString &f) {
           return L(c).ExportCSV(f, TCSVDelimiters(c.Int(1)), c.Bool(2), c.Bool(3), ArgI(c, 4),
                                 ArgI(c, 5), ArgI(c, 6), ArgI(c, 7));
         }));
       },
       bkDirect},
      {"function FirstCheckedElemInCol (ColNr: longint): integer;",
       CountOf(&T::FirstCheckedElemInCol), bkDirect},
      {"function FirstCheckedElemInRow (RowNr: longint): integer;",
       CountOf(&T::FirstCheckedElemInRow), bkDirect},
      {"function FirstSelectedColumn: longint;", Count(&T::FirstSelectedColumn), bkDirect},
      {"function FirstSelectedRow: longint;", Count(&T::FirstSelectedRow), bkDirect},
      {"function InsertRow (r: longint): longint;",
       [](TPsCall &c) { c.SetInt(L(c).InsertRow(ArgI(c, 0))); }, bkDirect},
      {"function NumEnabledRows: longint;", Count(&T::NumEnabledRows), bkDirect},
      {"function NumSelectedColumns: longint;", Count(&T::NumSelectedColumns), bkDirect},
      {"function NumSelectedRows: longint;", Count(&T::NumSelectedRows), bkDirect},
      {"procedure AutoColWidth (ColNr: longint; IncludeHeader: boolean; Addon, MaxWidth: "
       "integer);",
       [](TPsCall &c) { L(c).AutoColWidth(ArgI(c, 0), c.Bool(1), ArgI(c, 2), ArgI(c, 3)); },
       bkDirect},
      {"procedure CenterScrollAndSelect (Row: integer);",
       [](TPsCall &c) { L(c).CenterScrollAndSelect(ArgI(c, 0)); }, bkDirect},
      {"procedure Clear;", Plain(&T::Clear), bkDirect},
      {"procedure CopyToClipBoard (LeftCol, TopRow, RightCol, BottomRow: integer; AddHeader: "
       "boolean; Separator: string);",
       [](TPsCall &c) {
         // The corners keep the declared order left, top, right, bottom, so columns are arguments
         // 0 and 2 and rows are 1 and 3.
         L(c).CopyToClipBoard(ArgI(c, 0), ArgI(c, 1), ArgI(c, 2), ArgI(c, 3), c.Bool(4), c.Str(5));
       },
       bkDirect},
      {"procedure DeselectAllColumns;", Plain(&T::DeselectAllColumns), bkDirect},
      {"procedure DeselectAllRows;", Plain(&T::DeselectAllRows), bkDirect},
      {"procedure DisableAllRows;", Plain(&T::DisableAllRows), bkDirect},
      {"procedure EnableAllRows;", Plain(&T::EnableAllRows), bkDirect},
      {"procedure ExpandColWidth (ColIx: longint; RightMargin: integer);",
       [](TPsCall &c) { L(c).ExpandColWidth(ArgI(c, 0), ArgI(c, 1)); }, bkDirect},
      {"procedure Fill (s: ShortString);", [](TPsCall &c) { L(c).Fill(c.Str(0)); }, bkDirect},
      {"procedure FilterAndSort (FilterExp: string; FilterColumns: array of integer; "
       "IgnoreCase: boolean; FilterMode: TFilterMode; SortColumn: integer; Ascending: boolean);",
       [](TPsCall &c) {
         // The script's open array is converted to a TIntArray for the filter columns. The filter
         // mode arrives as an ordinal and is cast as it is, so the script's TFilterMode must
         // number its members as the C++ enum does.
         L(c).FilterAndSort(c.Str(0), ArrayArg<TIntArray>(c, 1), c.Bool(2), TFilterMode(c.Int(3)),
                            ArgI(c, 4), c.Bool(5));
       },
       bkDirect},
      {"procedure FitAllColWidths (ExpandColumn: integer; IncludeHeader: boolean; Addon, "
       "MaxWidth, RightMargin: integer);",
       [](TPsCall &c) {
         // AutoColWidth has Addon and MaxWidth at the same positions 2 and 3; here argument 0 is
         // the column to expand, and RightMargin follows as argument 4.
         L(c).FitAllColWidths(ArgI(c, 0), c.Bool(1), ArgI(c, 2), ArgI(c, 3), ArgI(c, 4));
       },
       bkDirect},
      {"procedure InvertAllCheckmarksOfCol (Column: longint);",
       [](TPsCall &c) { L(c).InvertAllCheckmarksOfCol(ArgI(c, 0)); }, bkDirect},
      {"procedure RemoveEmptyRows;", Plain(&T::RemoveEmptyRows), bkDirect},
      {"procedure RemoveRow (r: longint);", [](TPsCall &c) { L(c).RemoveRow(ArgI(c, 0)); },
       bkDirect},
      {"procedure SelectAllColumns;", Plain(&T::SelectAllColumns), bkDirect},
      {"procedure SelectAllRows;", Plain(&T::SelectAllRows), bkDirect},
      {"procedure SetAllCheckmarksOfCol (Column: longint; Checked: boolean);",
       [](TPsCall &c) { L(c).SetAllCheckmarksOfCol(ArgI(c, 0), c.Bool(1)); }, bkDirect},
      {"procedure Sort (Col, ColSec: longint; Ascending: boolean);",
       [](TPsCall &c) { L(c).Sort(ArgI(c, 0), ArgI(c, 1), c.Bool(2)); }, bkDirect},
      {"procedure UnSort;", Plain(&T::UnSort), bkDirect},
  };
}

// Builds one colour property. The enum value is captured by value, so the same pair of lambdas
// serves the whole colour table: reading ColorHigh calls Color(rlcHigh), and writing it calls
// SetColor(rlcHigh, value). A property without an index has its new value in argument 0.
TPropertyRow ColorRow(const char *Name, T::TRLColor which) {
  return {QString::fromLatin1(Name), QStringLiteral("TColor"),
          [which](TPsCall &c) { c.SetInt(L(c).Color(which)); },
          [which](TPsCall &c) { L(c).SetColor(which, TColor(c.Int(0))); }};
}

// Store for settings a script can write and read back although KeptRow does not pass them on to
// the list. The key is the list's address together with the property name, so two lists hold
// separate values and one list can hold several settings. Being a static inside the function, the
// map is constructed at the first use.
std::map<std::pair<const QObject *, QString>, TPsValue> &Kept() {
  static std::map<std::pair<const QObject *, QString>, TPsValue> kept;
  return kept;
}

// An empty set is a vkBlock value with an allocated block that has no items. B must point to a
// block even here, so that code going through the items finds none instead of a null pointer.
TPsValue EmptySet() {
  TPsValue v;
  v.K = vkBlock;
  v.B = std::make_shared<TPsBlock>();
  return v;
}

// Builds a property that lives in Kept. Reads go through KeptListSetting so that a default appears
// before the first write, while writes store the script value whole, whatever its kind. Both
// lambdas copy name because they outlive this call. The name is also the lookup key, and
// KeptListSetting compares it with "Options" to choose the default.
TPropertyRow KeptRow(const char *Name, const char *TypeText) {
  const QString name = QString::fromLatin1(Name);
  return {name, QString::fromLatin1(TypeText),
          [name](TPsCall &c) { *c.Result = KeptListSetting(L(c), name); },
          [name](TPsCall &c) {
            Kept()[{&L(c), name}] = c.Arg(0);
          }};
}

// A column or row flag of the list: index, then the value.
TPropertyRow IndexedRow(const char *Name, const char *TypeText, auto Get, auto Set) {
  // The type text gives the value's type first and the index type after it: "boolean integer" is a
  // boolean indexed by an integer. The setter derives the type it takes from what Get returns, so
  // Get and Set must agree on it. The call to Get inside decltype is never executed, so a write
  // does not read the old value first.
  return {QString::fromLatin1(Name), QString::fromLatin1(TypeText),
          [Get](TPsCall &c) { PutValue(c, (L(c).*Get)(ArgI(c, 0))); },
          [Set](TPsCall &c) {
            using V = std::decay_t<decltype((L(c).*Get)(0))>;
            (L(c).*Set)(ArgI(c, 0), TakeValue<V>(c, 1));
          }};
}

// Turns an exception from the list's conversion into a value the script can receive, so one cell
// without a usable number does not abort a loop over the table.
double AsNumber(const T &l, int col, int row) {
  try {
    return l.GetAsNumber(col, row);
  } catch (...) {
    // This bit pattern is a quiet NaN with the sign bit set. It is spelled out in bits because the
    // library's quiet_NaN does not promise a particular sign or payload. A NaN is unequal to
    // itself, so comparing for equality cannot detect it.
    return std::bit_cast<double>(uint64_t(0xFFF8000000000000ULL));
  }
}

// Collects the rows in three steps: a few leading ones, one for each colour, then the rest.
// AsNumber has a null setter and so supplies no write function at all, unlike VisibleColCount and
// VisibleRowCount, whose setters exist but do nothing.
std::vector<TPropertyRow> Properties() {
  std::vector<TPropertyRow> p = {
      {"AsNumber", "double integer integer",
       [](TPsCall &c) { c.SetReal(AsNumber(L(c), ArgI(c, 0), ArgI(c, 1))); }, nullptr},
      GetSetRow<T>("AutoAdvance", "boolean", &T::AutoAdvance, &T::SetAutoAdvance),
      GetSetRow<T>("CheckMarksReadOnly", "boolean", &T::CheckMarksReadOnly,
                   &T::SetCheckMarksReadOnly),
      KeptRow("Color", "TColor"),
  };
  // Script name and list colour side by side. A further colour needs just one more pair here,
  // since the loop below makes the getter and setter.
  const std::pair<const char *, T::TRLColor> colors[] = {
      {"ColorHigh", T::rlcHigh},
      {"ColorText", T::rlcText},
      {"ColorBkgdNormal", T::rlcBkgdNormal},
      {"ColorBkgdShaded", T::rlcBkgdShaded},
      {"ColorColumnHd", T::rlcColumnHd},
      {"ColorColumnHdText", T::rlcColumnHdText},
      {"ColorCommonHd", T::rlcCommonHd},
      {"ColorCommonHdText", T::rlcCommonHdText},
      {"ColorDisabledBkgd", T::rlcDisabledBkgd},
      {"ColorDisabledText", T::rlcDisabledText},
      {"ColorEmptyMsg", T::rlcEmptyMsg},
      {"ColorHighText", T::rlcHighText},
      {"ColorSelectedRow", T::rlcSelectedRow},
      {"ColorSelectedRowText", T::rlcSelectedRowText},
      {"ColorSelectedCol", T::rlcSelectedCol},
      {"ColorSelectedColText", T::rlcSelectedColText},
      {"ColorSelectedBoth", T::rlcSelectedBoth},
      {"ColorSelectedBothText", T::rlcSelectedBothText},
  };
  // ColorRow receives copies of both parts, so the rows do not refer to this local array once the
  // function has returned.
  for (const auto &[name, which] : colors) p.push_back(ColorRow(name, which));
  // Where a property has indexes, they come first and the new value last: writing Elem uses
  // argument 0 for the column, 1 for the row and 2 for the text. Header follows the same order and
  // cuts its text to 50 characters before it reaches the list.
  const std::vector<TPropertyRow> rest = {
      GetSetRow<T>("ColumnHeadersHeight", "integer", &T::ColumnHeadersHeight,
                   &T::SetColumnHeadersHeight),
      GetSetRow<T>("ColumnHeadersVisible", "boolean", &T::ColumnHeadersVisible,
                   &T::SetColumnHeadersVisible),
      IndexedRow("ColumnIsPwd", "boolean integer", &T::GetColumnIsPwd, &T::SetColumnIsPwd),
      GetSetRow<T>("Comment", "string", &T::Comment, &T::SetComment),
      GetSetRow<T>("CommonHeader", "string", &T::CommonHeader, &T::SetCommonHeader),
      GetSetRow<T>("CommonHeaderAlignment", "TALignment", &T::CommonHeaderAlignment,
                   &T::SetCommonHeaderAlignment),
      GetSetRow<T>("CommonHeaderHeight", "integer", &T::CommonHeaderHeight,
                   &T::SetCommonHeaderHeight),
      GetSetRow<T>("CommonHeaderVisible", "boolean", &T::CommonHeaderVisible,
                   &T::SetCommonHeaderVisible),
      GetSetRow<T>("DefaultColWidth", "integer", &T::DefaultColWidth, &T::SetDefaultColWidth),
      GetSetRow<T>("DefaultRowHeight", "integer", &T::DefaultRowHeight, &T::SetDefaultRowHeight),
      {"Elem", "shortstring integer integer",
       [](TPsCall &c) { c.SetStr(L(c).GetElem(ArgI(c, 0), ArgI(c, 1))); },
       [](TPsCall &c) { L(c).SetElem(ArgI(c, 0), ArgI(c, 1), c.Str(2)); }},
      {"ElemChecked", "boolean integer integer",
       [](TPsCall &c) { c.SetBool(L(c).GetElemChecked(ArgI(c, 0), ArgI(c, 1))); },
       [](TPsCall &c) { L(c).SetElemChecked(ArgI(c, 0), ArgI(c, 1), c.Bool(2)); }},
      GetSetRow<T>("EmptyMessage", "string", &T::EmptyMessage, &T::SetEmptyMessage),
      GetSetRow<T>("Enabled", "boolean", &T::Enabled, &T::SetEnabled),
      GetSetRow<T>("FixedFirstColumn", "boolean", &T::FixedFirstColumn, &T::SetFixedFirstColumn),
      {"Font", "TFont",
       [](TPsCall &c) { c.SetObject(ScriptFontOf(&L(c), L(c).font(), L(c).ColorText())); },
       [](TPsCall &c) {
         // The cast relies on the declared type TFont being represented by a TScriptFont object. A
         // null object leaves both font and text colour as they are.
         const auto *f = static_cast<const TScriptFont *>(c.Object(0));
         if (!f) return;
         L(c).setFont(QFontOf(*f, L(c).font()));
         // A script font carries a colour, which a QFont has no place for, so the colour is set on
         // the list separately. The getter does the reverse and joins font() and ColorText() into
         // one script object.
         L(c).SetColorText(f->Color);
       }},
      {"Header", "TNameStrType integer", [](TPsCall &c) { c.SetStr(L(c).Header(ArgI(c, 0))); },
       [](TPsCall &c) { L(c).SetColName(ArgI(c, 0), c.Str(1).left(50)); }},
      GetSetRow<T>("HighLightBold", "boolean", &T::HighLightBold, &T::SetHighLightBold),
      GetSetRow<T>("HighLightColumn", "longint", &T::HighLightColumn, &T::SetHighLightColumn),
      GetSetRow<T>("HighLightRow", "longint", &T::HighLightRow, &T::SetHighLightRow),
      GetSetRow<T>("LeftCol", "longint", &T::LeftCol, &T::SetLeftCol),
      GetSetRow<T>("NrOfColumns", "integer", &T::NrOfColumns, &T::SetNrOfColumns),
      GetSetRow<T>("NrOfRows", "integer", &T::NrOfRows, &T::SetNrOfRows),
      KeptRow("Options", "TGridOptions"),
      GetSetRow<T>("RowColPattern", "integer", &T::RowColPattern, &T::SetRowColPattern),
      GetSetRow<T>("RowSelectMode", "integer", &T::RowSelectMode, &T::SetRowSelectMode),
      GetSetRow<T>("SecondarySortColumn", "longint", &T::SecondarySortColumn,
                   &T::SetSecondarySortColumn),
      GetSetRow<T>("ShowEmptyCheckBoxes", "boolean", &T::ShowEmptyCheckBoxes,
                   &T::SetShowEmptyCheckBoxes),
      GetSetRow<T>("SortEnabled", "boolean", &T::SortEnabled, &T::SetSortEnabled),
      GetSetRow<T>("SuppressPaint", "boolean", &T::SuppressPaint, &T::SetSuppressPaint),
      GetSetRow<T>("TopRow", "integer", &T::TopRow, &T::SetTopRow),
      GetSetRow<T>("UseCtrlForMultiSel", "boolean", &T::UseCtrlForMultiSel,
                   &T::SetUseCtrlForMultiSel),
      // declared writable; the list has no setter, so a write leaves it as it is
      {"VisibleColCount", "integer", [](TPsCall &c) { c.SetInt(VisibleColCount(L(c))); },
       [](TPsCall &) {}},
      {"VisibleRowCount", "integer", [](TPsCall &c) { c.SetInt(L(c).VisibleRowCount()); },
       [](TPsCall &) {}},
      IndexedRow("ColumnAlignment", "TAlignment integer", &T::GetColAlignment, &T::SetColAlignment),
      {"ColumnCheckMode", "TCheckMode integer",
       [](TPsCall &c) { c.SetInt(L(c).ColumnCheckMode(ArgI(c, 0))); },
       [](TPsCall &c) { L(c).SetColCheckMode(ArgI(c, 0), TCheckMode(c.Int(1))); }},
      IndexedRow("ColumnEditable", "boolean integer", &T::GetColumnEditable, &T::SetColumnEditable),
      IndexedRow("ColumnSelected", "boolean integer", &T::GetColSelect, &T::SetColSelect),
      IndexedRow("ColWidths", "Integer integer", &T::GetColWidths, &T::SetColWidths),
      IndexedRow("RowEnabled", "boolean integer", &T::GetRowEnabled, &T::SetRowEnabled),
      IndexedRow("RowSelected", "boolean integer", &T::GetRowSelect, &T::SetRowSelect),
      EventProperty<T>("OnClick", "TNotifyEvent", &T::OnClick),
      EventProperty<T>("OnChange", "TNotifyEvent", &T::OnChange),
  };
  // The rows are copied, as rest is const, and land after the colours, so the table keeps the
  // order in which the three parts were written.
  p.insert(p.end(), rest.begin(), rest.end());
  return p;
}

}  // namespace

// Reads a setting stored by KeptRow, or its default when the script has not set it. It stands
// outside the anonymous namespace, so other C++ code can ask for the setting too.
TPsValue KeptListSetting(const TReportListView &List, const QString &Name) {
  // Uses find and not the index operator, which would insert an empty value on a mere read and
  // hide the default from then on.
  auto it = Kept().find({&List, Name});
  if (it != Kept().end()) return it->second;
  // Options is a set, so its default must be a block value; the other kept setting is a colour and
  // starts as white, which is the same number in either byte order.
  return Name == u"Options" ? EmptySet() : TPsValue::Int(0xFFFFFF);
}

// Counts the columns that fit completely, starting at the leftmost one shown. With a width of 250
// and columns of 100, 80 and 90, the room falls to 150, 70 and then -20, so the answer is 2.
int VisibleColCount(const TReportListView &List) {
  int room = List.width(), n = 0;
  // Columns are numbered from 1, so NrOfColumns itself is still a valid column. If LeftCol lies
  // beyond it, the loop does not run and the count is 0.
  for (int col = List.LeftCol(); col <= List.NrOfColumns(); ++col) {
    room -= List.ColWidths(col);
    // A column that uses up the room exactly leaves 0 and still counts; one that would be cut off
    // ends the count.
    if (room < 0) break;
    ++n;
  }
  return n;
}

// The tables are built at the first call and then shared. The returned reference stays valid until
// the program ends, so callers may hold on to it.
const TClassBinding &TReportListViewBinding() {
  static const TClassBinding b{QStringLiteral("TREPORTLISTVIEW"), Methods(), Properties()};
  return b;
}
