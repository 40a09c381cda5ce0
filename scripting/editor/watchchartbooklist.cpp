// Watch renderer of the chart book's parameter tables. A column marked as password shows its
// cells only masked, as the list itself does.
#include "controls/reportlistview.h"
#include "scripting/chartbook/chartbindings.h"
#include "scripting/editor/watchchartbook.h"
#include "scripting/library/scriptapi.h"

using namespace watch;
using L = TReportListView;

namespace {

// One switch between the two directions lets Line and LineArray serve columns and rows alike.
int LineCount(const L &l, bool Columns) {
  return Columns ? l.NrOfColumns() : l.NrOfRows();
}

// A cell property, checked against the list's size.
template <class F>
TWatchProp<L> Cell(const char *Name, F f) {
  return {Name, 2, [f](L &l, const TWatchPlace &p) {
            const int c = p.Index(0), r = p.Index(1);
            // The column comes first, and both indices count from 1: with 3 columns and 5 rows,
            // [3,5] reaches f, while [5,3] gives InvalidParameter. An empty list has no valid
            // cell.
            return InRange(c, 1, l.NrOfColumns()) && InRange(r, 1, l.NrOfRows()) ? f(l, c, r)
                                                                                 : InvalidParameter;
          }};
}

// A property of column (or row) i.
template <class F>
TWatchProp<L> Line(const char *Name, bool Columns, F f) {
  return {Name, 1, [Columns, f](L &l, const TWatchPlace &p) {
            // The count is asked at each read, not when the table of properties is built, so the
            // limit follows the list's present size.
            return InRange(p.Index(0), 1, LineCount(l, Columns)) ? f(l, p.Index(0))
                                                                 : InvalidParameter;
          }};
}

// A flag or number per column (or row), the whole array without index (read up to one item
// more than shown, so that a long list ends with dots).
template <class V>
TWatchProp<L> LineArray(const char *Name, bool Columns, V (L::*Get)(int) const) {
  auto text = [](V v) {
    if constexpr (std::is_same_v<V, bool>)
      return Bool(v);
    else
      return Int(v);
  };
  // With an index the entry behaves as any Line does, range check included; Whole is then added
  // for the name without an index.
  TWatchProp<L> prop = Line(Name, Columns, [Get, text](L &l, int i) { return text((l.*Get)(i)); });
  prop.Whole = [Columns, Get](L &l) {
    std::conditional_t<std::is_same_v<V, bool>, TBoolArray, TIntArray> a;
    // The cap also bounds the work: a list with many thousand rows has no more than ArrayItems + 1
    // of them read here.
    const int n = std::min(LineCount(l, Columns), ArrayItems + 1);
    // The list counts from 1 and the array from 0, so column 1 lands in a[0].
    for (int i = 1; i <= n; ++i) a.push_back((l.*Get)(i));
    if constexpr (std::is_same_v<V, bool>)
      return Bools(a);
    else
      return Ints(a);
  };
  return prop;
}

// A cell of a password column as the list paints it: masked unless empty.
QString Shown(const L &l, int c, const QString &text) {
  // Both readers of cell contents, "asnumber" and "elem", pass their text through here; a new one
  // must do so too, or the watch would show what the list masks.
  return l.ColumnIsPwd(c) && !text.isEmpty() ? RLMaskedText : text;
}

QString OptionsText(const L &l) {
  // The options are fetched by name as a script value, the way "color" is below, and not through a
  // getter of the list.
  const TPsValue v = KeptListSetting(l, QStringLiteral("Options"));
  const QStringList &idents = ScriptEnumNames(QStringLiteral("TGridOption"));
  QStringList set;
  // Bit i stands for the identifier at position i: with bits 0 and 2 set, the first and third
  // names are shown, joined by a comma. The test of v.B comes first in the condition, so without a
  // set the loop does not start and the result is "[]".
  for (int i = 0; v.B && i < idents.size(); ++i)
    if (v.B->Bits[size_t(i)]) set << idents[i];
  return u'[' + set.join(u',') + u']';
}

}  // namespace

// Reached from the "tables" entry of the chart book, with P already at the part after tables[i].
// The static table of properties is shared by all lists, so an entry must work on the list it gets
// as a parameter and not capture this one.
QString RenderReportListWatch(TReportListView &l, const TWatchPlace &P) {
  // Plain joins a getter and a formatter; these helpers fix the formatter, so a row below needs
  // just its name and getter.
  auto integer = [](const char *name, auto f) { return Plain<L>(name, f, Int); };
  auto boolean = [](const char *name, auto f) { return Plain<L>(name, f, Bool); };
  auto quoted = [](const char *name, auto f) { return Plain<L>(name, f, Quoted); };
  auto color = [](const char *name, L::TRLColor which) {
    // The value of which is captured by copy because the entry lives on in the static table after
    // this call. The outer Color formats what the list's own Color returns.
    return TWatchProp<L>{name, 0, [which](L &l, auto &) { return Color(l.Color(which)); }};
  };
  static const std::vector<TWatchProp<L>> props = {
      Cell("asnumber",
           [](L &l, int c, int r) {
             // An exception while the number is read becomes the text InvalidValue here, so it
             // ends with this one watch instead of leaving the renderer.
             try {
               // The number is turned into text before Shown sees it, so a number in a password
               // column is masked as well.
               return Shown(l, c, Real(l.AsNumber(c, r)));
             } catch (...) {
               return InvalidValue;
             }
           }),
      boolean("autoadvance", [](L &l) { return l.AutoAdvance(); }),
      boolean("checkmarksreadonly", [](L &l) { return l.CheckMarksReadOnly(); }),
      {"color", 0,
       [](L &l, auto &) { return Color(TColor(KeptListSetting(l, QStringLiteral("Color")).I)); }},
      color("colorhigh", L::rlcHigh),
      color("colortext", L::rlcText),
      color("colorbkgdnormal", L::rlcBkgdNormal),
      color("colorbkgdshaded", L::rlcBkgdShaded),
      color("colorcolumnhd", L::rlcColumnHd),
      color("colorcolumnhdtext", L::rlcColumnHdText),
      color("colorcommonhd", L::rlcCommonHd),
      color("colorcommonhdtext", L::rlcCommonHdText),
      color("colordisabledbkgd", L::rlcDisabledBkgd),
      color("colordisabledtext", L::rlcDisabledText),
      color("coloremptymsg", L::rlcEmptyMsg),
      color("colorhightext", L::rlcHighText),
      color("colorselectedrow", L::rlcSelectedRow),
      color("colorselectedrowtext", L::rlcSelectedRowText),
      color("colorselectedcol", L::rlcSelectedCol),
      color("colorselectedcoltext", L::rlcSelectedColText),
      color("colorselectedboth", L::rlcSelectedBoth),
      color("colorselectedbothtext", L::rlcSelectedBothText),
      integer("columnheadersheight", [](L &l) { return l.ColumnHeadersHeight(); }),
      boolean("columnheadersvisible", [](L &l) { return l.ColumnHeadersVisible(); }),
      LineArray("columnispwd", true, &L::GetColumnIsPwd),
      quoted("comment", [](L &l) { return l.Comment(); }),
      quoted("commonheader", [](L &l) { return l.CommonHeader(); }),
      {"commonheaderalignment", 0,
       [](L &l, auto &) { return EnumIdentText(AlignmentIdents(), l.CommonHeaderAlignment()); }},
      integer("commonheaderheight", [](L &l) { return l.CommonHeaderHeight(); }),
      boolean("commonheadervisible", [](L &l) { return l.CommonHeaderVisible(); }),
      integer("defaultcolwidth", [](L &l) { return l.DefaultColWidth(); }),
      integer("defaultrowheight", [](L &l) { return l.DefaultRowHeight(); }),
      Cell("elem", [](L &l, int c, int r) { return Quoted(Shown(l, c, l.Elem(c, r))); }),
      Cell("elemchecked", [](L &l, int c, int r) { return Bool(l.ElemChecked(c, r)); }),
      quoted("emptymessage", [](L &l) { return l.EmptyMessage(); }),
      boolean("enabled", [](L &l) { return l.Enabled(); }),
      boolean("fixedfirstcolumn", [](L &l) { return l.FixedFirstColumn(); }),
      {"font", 0, [](L &l, auto &) { return Font(l.font().family(), l.font().pointSize()); }},
      Line("header", true, [](L &l, int i) { return Quoted(l.Header(i)); }),
      boolean("highlightbold", [](L &l) { return l.HighLightBold(); }),
      integer("highlightcolumn", [](L &l) { return l.HighLightColumn(); }),
      integer("highlightrow", [](L &l) { return l.HighLightRow(); }),
      integer("leftcol", [](L &l) { return l.LeftCol(); }),
      integer("nrofcolumns", [](L &l) { return l.NrOfColumns(); }),
      integer("nrofrows", [](L &l) { return l.NrOfRows(); }),
      {"options", 0, [](L &l, auto &) { return OptionsText(l); }},
      integer("rowcolpattern", [](L &l) { return l.RowColPattern(); }),
      integer("rowselectmode", [](L &l) { return l.RowSelectMode(); }),
      integer("secondarysortcolumn", [](L &l) { return l.SecondarySortColumn(); }),
      boolean("showemptycheckboxes", [](L &l) { return l.ShowEmptyCheckBoxes(); }),
      boolean("sortenabled", [](L &l) { return l.SortEnabled(); }),
      boolean("suppresspaint", [](L &l) { return l.SuppressPaint(); }),
      integer("toprow", [](L &l) { return l.TopRow(); }),
      boolean("usectrlformultisel", [](L &l) { return l.UseCtrlForMultiSel(); }),
      integer("visiblecolcount", [](L &l) { return VisibleColCount(l); }),
      integer("visiblerowcount", [](L &l) { return l.VisibleRowCount(); }),
      Line("columnalignment", true,
           [](L &l, int i) { return EnumIdentText(AlignmentIdents(), l.ColumnAlignment(i)); }),
      Line("columncheckmode", true,
           [](L &l, int i) {
             // Check modes take their names from the script API, while the alignments above use
             // the list in AlignmentIdents.
             return EnumIdentText(ScriptEnumNames(QStringLiteral("TCheckMode")),
                                  l.ColumnCheckMode(i));
           }),
      LineArray("columneditable", true, &L::GetColumnEditable),
      LineArray("columnselected", true, &L::GetColSelect),
      LineArray("rowenabled", false, &L::GetRowEnabled),
      LineArray("rowselected", false, &L::GetRowSelect),
      LineArray("colwidths", true, &L::GetColWidths),
  };
  return Render(l, props, P);
}
