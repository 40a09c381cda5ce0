// The members the script classes of the PCA, MLR and PLS windows share.
#include "scripting/windowbindings/pcamlrplscommon.h"

#include "charts/deridi.h"
#include "charts/scaleprops.h"
#include "controls/reportlistview.h"
#include "datatable/datatable.h"
#include "foundation/openarrays_sort.h"
#include "regression/frmmodelwindow.h"
#include "scripting/bindings/bindinghelpers.h"
#include "scripting/library/functrace.h"
#include "scripting/library/scriptstate.h"
#include "scripting/windowbindings/hostwindowhandles.h"
#include "scripting/windowbindings/hostwindowparts.h"
#include "shell/currentdataset.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QEvent>
#include <QLayout>
#include <QPointer>
#include <QSignalBlocker>
#include <QStackedWidget>
#include <QTabWidget>

#include <algorithm>
#include <memory>

namespace {

// Supplies the pieces from which the script bindings of several model windows are put together:
// property rows, list loading, page selection, chart colours and the size of a saved picture. Each
// row finds its window through the call itself, so no window is kept between calls. A column list
// goes through SortedColumns before ColumnsInDataSet, which relies on that order. For a picture,
// ChartSizeForSaving measures first and a TChartAtSize then holds that size while the image is
// drawn.
TFrmModelWindow &W(const TPsCall &c) {
  return ModelWindowOf(c);
}

}  // namespace

TFrmModelWindow &ModelWindowOf(const TPsCall &c) {
  return ScriptWindow<TFrmModelWindow>(c);
}

std::vector<TPropertyRow> ModelWindowProperties(
    const std::function<void(TFrmModelWindow &)> &Redraw) {
  // Each display setter captures its own copy of Redraw, since the rows live on after the
  // reference passed in here is gone.
  return {
      FormRow("AttachedForm"),
      {"AttributeDisplayMode", "integer", [](TPsCall &c) { c.SetInt(W(c).DptSymbol); },
       [Redraw](TPsCall &c) {
         W(c).DptSymbol = std::clamp(ArgI(c, 0), 0, 3);
         Redraw(W(c));
       }},
      FormRow("Height"),
      FormRow("Left"),
      {"SymbolColor", "TColor", [](TPsCall &c) { c.SetInt(int32_t(W(c).DptBaseCol)); },
       [Redraw](TPsCall &c) {
         W(c).DptBaseCol = TColor(c.Int(0));
         Redraw(W(c));
       }},
      {"SymbolIndex", "integer", [](TPsCall &c) { c.SetInt(W(c).DptMark); },
       [Redraw](TPsCall &c) {
         W(c).DptMark = std::clamp(ArgI(c, 0), 0, 51);
         Redraw(W(c));
       }},
      FormRow("Top"),
      {"UseClassColors", "boolean", [](TPsCall &c) { c.SetBool(W(c).DptClColor); },
       [Redraw](TPsCall &c) {
         TFrmModelWindow &w = W(c);
         w.DptClColor = c.Bool(0);
         {
           // The check box follows the field with its signals blocked, so nothing tied to them
           // runs on top of the Redraw below.
           const QSignalBlocker quiet(w.CBoxUseClassColors);
           w.CBoxUseClassColors->setChecked(w.DptClColor);
         }
         Redraw(w);
       }},
      FormRow("Width"),
      FormRow("WindowState"),
  };
}

std::vector<TPropertyRow> SortedByName(std::vector<TPropertyRow> Rows) {
  std::stable_sort(Rows.begin(), Rows.end(), [](const TPropertyRow &a, const TPropertyRow &b) {
    return a.Name.compare(b.Name, Qt::CaseInsensitive) < 0;
  });
  return Rows;
}

TIntArray SortedColumns(const TIntArray &VarList) {
  TIntArray sorted = VarList;
  SortUniqueIntArray(sorted, true);
  return sorted;
}

bool ColumnsInDataSet(const TIntArray &Columns) {
  // Only the two ends are compared, so Columns must be ascending: in a table of 10 columns
  // {2,5,11} fails on its last value. The empty test comes first because front() needs an element.
  return !Columns.empty() && Columns.front() >= 1 &&
         Columns.back() <= CurrentDataTable().NrOfColumns();
}

void LoadScriptVarList(TFrmModelWindow &Window, TReportListView *List, const TIntArray &Columns) {
  List->SetSuppressPaint(true);
  Window.LoadVarList(List, std::vector<int>(Columns.begin(), Columns.end()));
  List->AutoColWidth(1, false, 0);
  List->AutoColWidth(2, false, 0);
  // Comes after the two automatic widths, as column 3 takes what they leave. The rows must be
  // loaded by now: up to four of them give 6, five or more give 27.
  List->ExpandColWidth(3, List->NrOfRows() < 5 ? 6 : 27);
  List->SetSuppressPaint(false);
}

bool ColumnsAreZeroOne(const TIntArray &Columns) {
  const TDataTable &data = CurrentDataTable();
  return std::all_of(Columns.begin(), Columns.end(), [&](int col) {
    double v1 = 0, v2 = 0;
    // The two values may come in either order, hence min and max; a column of 1 and 2 fails
    // because its minimum is 1. An empty list answers true.
    return data.CheckDichotomousColumn(col, v1, v2) && std::min(v1, v2) == 0 &&
           std::max(v1, v2) == 1;
  });
}

// Traced by the row itself: the line shows the list as sorted, never the script's own array.
TBindingRow VarListRow(const char *Decl, const char *Template,
                       const std::function<int(const TPsCall &, const TIntArray &)> &Load) {
  const QString head = QLatin1String(Decl);
  auto trace = std::make_shared<TTraceTemplate>(QLatin1String(Template), head);
  return {head,
          [trace, Load](TPsCall &c) {
            const TIntArray columns = SortedColumns(ArrayArg<TIntArray>(c, 0));
            c.SetInt(Load(c, columns));
            if (!FuncMonOn) return;
            TPsValue shown = PsFromVector(columns);
            TPsValue *args[] = {&shown};
            // The copy gets the sorted list as its argument but keeps the result of c, so the line
            // can show the value SetInt stored above, while c still has the script's own array.
            TPsCall call = c;
            call.Args = args;
            ScriptOut(trace->Render(call));
          },
          bkDirect};
}

int VisiblePageIndex(const QTabWidget &Pages) {
  int visible = 0;
  for (int i = 0; i < Pages.count(); ++i) {
    if (!Pages.isTabVisible(i)) continue;
    // Hidden tabs are not counted: with tab 1 hidden and tab 2 current the answer is 1. A current
    // page that is itself hidden is passed over and ends in -1.
    if (i == Pages.currentIndex()) return visible;
    ++visible;
  }
  return -1;
}

void SelectVisiblePage(QTabWidget &Pages, int Index) {
  int visible = 0;
  for (int i = 0; i < Pages.count(); ++i) {
    if (!Pages.isTabVisible(i)) continue;
    if (visible++ == Index) {
      Pages.setCurrentIndex(i);
      return;
    }
  }
}

void SetChartColors(TDEridi *Chart, TColor ChartBG, TColor Grid, TColor OuterBG, TColor Font) {
  if (!Chart) return;
  Chart->SetWindColor(OuterBG);
  Chart->SetGridColor(Grid);
  Chart->SetChartColor(ChartBG);
  Chart->SetChartFrameColor(Font);
  Chart->Scale1X()->SetFontColor(Font);
  Chart->Scale1Y()->SetFontColor(Font);
  Chart->ShowGraf();
}

TBindingRow SetColorsRow(const QString &VarName,
                         const std::function<TDEridi *(const TPsCall &, int PlotType)> &ChartOf) {
  return {QStringLiteral("procedure SetColors (PlotType: integer; ColChartBG, ColGrid, ColOuterBG, "
                         "ColFont: TColor);"),
          [ChartOf](TPsCall &c) {
            SetChartColors(ChartOf(c, ArgI(c, 0)), TColor(c.Int(1)), TColor(c.Int(2)),
                           TColor(c.Int(3)), TColor(c.Int(4)));
          },
          bkTraced, dfNone,
          VarName + QStringLiteral(".SetColors ({PlotType},{ColChartBG,ColGrid,ColOuterBG,"
                                   "ColFont});")};
}

void LayOutChartForSaving(TDEridi &Chart) {
  QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
  std::vector<QWidget *> hiddenPages;
  for (QWidget *w = &Chart; w && !w->isWindow(); w = w->parentWidget()) {
    auto *stack = qobject_cast<QStackedWidget *>(w->parentWidget());
    if (stack && stack->currentWidget() != w) hiddenPages.push_back(w);
  }
  // outer pages first: an inner page control gets its size from its own page
  for (auto it = hiddenPages.rbegin(); it != hiddenPages.rend(); ++it) {
    QWidget *page = *it;
    page->setGeometry(static_cast<QStackedWidget *>(page->parentWidget())->rect());
    if (page->layout()) page->layout()->activate();
  }
  // width() is the widget's size and Width() the chart's own; they can differ after a page was
  // resized above, and SetBounds brings the chart to the widget's size.
  if (Chart.width() != Chart.Width() || Chart.height() != Chart.Height())
    Chart.SetBounds(Chart.x(), Chart.y(), Chart.width(), Chart.height());
}

namespace {

// The pages around a widget brought to the front of their page controls as a user would click
// them (outer ones first, the window's page handlers run) and laid out; the pages shown before
// come back at the end.
class TPagesInFront {
 public:
  explicit TPagesInFront(QWidget &Inner) {
    for (QWidget *w = &Inner; w && !w->isWindow(); w = w->parentWidget()) {
      // A QTabWidget keeps its pages in an inner QStackedWidget, so the page control is the parent
      // of the page's parent. A stacked widget used without tabs is passed over.
      auto *stack = qobject_cast<QStackedWidget *>(w->parentWidget());
      auto *tabs = stack ? qobject_cast<QTabWidget *>(stack->parentWidget()) : nullptr;
      if (tabs) FShown.push_back({tabs, tabs->currentIndex(), w});
    }
    for (auto it = FShown.rbegin(); it != FShown.rend(); ++it) it->Tabs->setCurrentWidget(it->Page);
    // Layout requests wait in the event queue; unless they are handled now, geometry read next
    // could still be the one from before the switch.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
  }
  ~TPagesInFront() {
    // Switching pages runs the window's handlers, so a page control may be gone by now; its
    // QPointer is then null and it is skipped.
    for (const TShown &s : FShown)
      if (s.Tabs) s.Tabs->setCurrentIndex(s.Index);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
  }
  TPagesInFront(const TPagesInFront &) = delete;
  TPagesInFront &operator=(const TPagesInFront &) = delete;

 private:
  struct TShown {
    QPointer<QTabWidget> Tabs;
    int Index;
    QWidget *Page;
  };
  std::vector<TShown> FShown;
};

}  // namespace

QSize ChartSizeForSaving(const TModelChart &Chart) {
  const TPagesInFront shown(*Chart.Chart);
  QRect room;
  for (int i = 0; i < Chart.Row->count(); ++i) {
    QLayoutItem *item = Chart.Row->itemAt(i);
    // The union also spans gaps between the widgets: a list at x 0 to 199 beside a chart at x 210
    // to 509 gives a width of 510. Hidden widgets count as empty items and add nothing.
    if (item->widget() && !item->isEmpty()) room |= item->widget()->geometry();
  }
  return {room.width(), Chart.Chart->height()};
}

TChartAtSize::TChartAtSize(TDEridi &Chart, QSize Size) : FChart(Chart) {
  // the core alone: the widget and its layout stay as the user sees them
  FChart.TDEridiCore::SetBounds(FChart.x(), FChart.y(), Size.width(), Size.height());
}

TChartAtSize::~TChartAtSize() {
  // The widget kept its size all along, so its width and height are the values to return to.
  FChart.SetBounds(FChart.x(), FChart.y(), FChart.width(), FChart.height());
}

int CalculateResult(TFrmModelWindow &Window, const std::function<void()> &Calculate,
                    const std::function<bool()> &Valid) {
  // Calculate may end with the window destroyed, which sets this pointer to null. The && then
  // skips Valid, whose lambda may hold a reference to the window, as the one for PCA does.
  const QPointer<TFrmModelWindow> alive(&Window);
  Calculate();
  return alive && Valid() ? 0 : -1;
}
