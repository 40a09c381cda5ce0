// Command scripts run headless by the main window, with stub windows of the real names in the
// registry: every keyword's main path and error codes, the edge cases of the language, the data
// files and blocks it reads, and a script handed over by a second start.
#include "shell/cmdscript.h"

#include "charts/deridi.h"
#include "controls/messagedialog.h"
#include "controls/numio2.h"
#include "controls/reportlistview.h"
#include "controls/translator.h"
#include "datatable/datatable.h"
#include "datatable/grid/ntabed.h"
#include "foundation/chartlabels.h"
#include "shell/broadcast.h"
#include "shell/commdata.h"
#include "shell/currentdataset.h"
#include "shell/datachecksums.h"
#include "shell/fileopener.h"
#include "shell/frmdavedor.h"
#include "shell/frmprogrambody.h"
#include "shell/frmsplash.h"
#include "shell/frmvarelo.h"
#include "shell/idtfile_dataset.h"
#include "shell/progdirs.h"
#include "shell/scriptservice.h"
#include "shell/windowregistry.h"
#include "shellfixture.h"
#include "tests/common/testpaths.h"

#include <QAction>
#include <QCheckBox>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QMdiSubWindow>
#include <QPoint>
#include <QTabWidget>
#include <QVBoxLayout>

#include <functional>

namespace {

// What the stub windows were asked to do.
struct TStubLog {
  // Calls are kept as text in the order they came, arguments included, so one comparison checks
  // order and values. Reset empties the whole log before each table row.
  QStringList Calls;
  QStringList Formulas;
  QList<int> FilterVars;
  QList<double> Coeffs;  // a1, b1, a2, b2, ... as the filter received them
  // Stays null when the filter result goes to the data table and not to a matrix slot.
  TNTabEd *FilterSlot = nullptr;
  QString SlotCaption;
} Log;

// The class is local to these tests, so the shell can reach it only through the meta-object.
// Property names, argument types and invokable names must therefore match what the script runner
// asks for; a mismatch shows up at run time, not when compiling.
class TStubPlotParams : public QObject {
  Q_OBJECT
  Q_PROPERTY(int ColorData MEMBER ColorData)
  Q_PROPERTY(int ColorScale MEMBER ColorScale)
  Q_PROPERTY(int ColorBGnd MEMBER ColorBGnd)
  Q_PROPERTY(int ColorFill MEMBER ColorFill)
  Q_PROPERTY(int ModeDisp MEMBER ModeDisp)
  Q_PROPERTY(int KindOfDisp MEMBER KindOfDisp)
  Q_PROPERTY(int DataRange MEMBER DataRange)
  Q_PROPERTY(int HistoNumBins MEMBER HistoNumBins)
  Q_PROPERTY(int HistoBinMode MEMBER HistoBinMode)
  Q_PROPERTY(bool HistoNDistri MEMBER HistoNDistri)
  Q_PROPERTY(int HistoAngle MEMBER HistoAngle)
  Q_PROPERTY(int HistoDepth MEMBER HistoDepth)
  Q_PROPERTY(double HistoBinAnchor MEMBER HistoBinAnchor)
  Q_PROPERTY(double HistoBinWidth MEMBER HistoBinWidth)

 public:
  using QObject::QObject;
  // The index is not checked: it must lie in 0 to 4.
  Q_INVOKABLE void SetDispIx(int Index, int Value) { DispIx[size_t(Index)] = Value; }
  int ColorData = 0, ColorScale = 0, ColorBGnd = 0, ColorFill = 0, ModeDisp = 0, KindOfDisp = 0;
  int DataRange = 0, HistoNumBins = 0, HistoBinMode = 0, HistoAngle = 0, HistoDepth = 0;
  bool HistoNDistri = false;
  double HistoBinAnchor = 0, HistoBinWidth = 0;
  std::array<int, 5> DispIx{};
};

// PlotID is written from outside through the property system and repeated in the log entries,
// which is how a test knows the slot a call went to.
class TFrmPlots : public QWidget {
  Q_OBJECT
  Q_PROPERTY(int PlotID MEMBER PlotID)
  Q_PROPERTY(QObject *PlotParams READ Params)
  Q_PROPERTY(bool AllowOnActivate MEMBER AllowOnActivate)

 public:
  Q_INVOKABLE void SetPlotParamsFromReg() {}
  Q_INVOKABLE void SetPlotDefaults() {}
  Q_INVOKABLE void FormActivate() {}
  Q_INVOKABLE void ZoomTo11() { Log.Calls << QStringLiteral("ZoomTo11 %1").arg(PlotID); }
  Q_INVOKABLE void DisplayOneWindow(bool Zoom11) {
    Log.Calls << QStringLiteral("DisplayOneWindow %1 %2").arg(PlotID).arg(Zoom11);
  }
  QObject *Params() const { return FParams; }
  // A child of the window, so it is freed with it; a reference taken from Params must not be used
  // once the slot is closed.
  TStubPlotParams *FParams = new TStubPlotParams(this);
  int PlotID = 0;
  bool AllowOnActivate = false;
};

// The object name is what findChild looks for, so it has to match the name the script runner uses.
// The parent owns the new widget; with a null parent the caller must hand it on, as the tab pages
// below are.
template <class T>
T *AddChild(QWidget *parent, const char *name) {
  auto *w = new T(parent);
  w->setObjectName(QLatin1String(name));
  return w;
}

class TFrmCorrFunc : public QWidget {
  Q_OBJECT
  Q_PROPERTY(int F1Ix MEMBER F1Ix)
  Q_PROPERTY(int F2Ix MEMBER F2Ix)

 public:
  // Plain widgets are enough for the three charts, as only their visibility is examined.
  TFrmCorrFunc() {
    for (const char *name : {"DEridiF1", "DEridiF2", "DEridiScatter"})
      AddChild<QWidget>(this, name);
    AddChild<QCheckBox>(this, "CBScatterPlot");
  }
  Q_INVOKABLE void SetWindExtents() { Log.Calls << QStringLiteral("SetWindExtents"); }
  Q_INVOKABLE void ShowCorrFunc() { Log.Calls << QStringLiteral("ShowCorrFunc"); }
  int F1Ix = 1, F2Ix = 1;
};

class TFrmMLR : public QWidget {
  Q_OBJECT

 public:
  TFrmMLR() {
    Tabs = AddChild<QTabWidget>(this, "PageControl");
    // The pages are made without a parent because addTab takes them over. After that they are
    // found by name below the window like other children.
    for (const char *name : {"TSDiscrim", "TSActEstim", "TSResidDistri", "TSResidPlot"})
      Tabs->addTab(AddChild<QWidget>(nullptr, name), QLatin1String(name));
    // This box and the next start in the opposite of the state mlrcalc must leave them in, so the
    // test sees that the command really changed them.
    AddChild<QCheckBox>(this, "OOButOffset")->setChecked(true);
    AddChild<QCheckBox>(this, "CBoxUseClassColors")->hide();
  }
  bool TabShown(const char *name) const {
    return Tabs->isTabVisible(Tabs->indexOf(findChild<QWidget *>(QLatin1String(name))));
  }
  QTabWidget *Tabs;
};

class TFrmStatTests : public QWidget {
  Q_OBJECT

 public:
  TFrmStatTests() { AddChild<TNTabEd>(this, "NTabData"); }
};

class TFrmRot3D : public QWidget {
  Q_OBJECT
  Q_PROPERTY(QList<int> Varix MEMBER Varix)

 public:
  Q_INVOKABLE void ExtractData() { Log.Calls << QStringLiteral("ExtractData"); }
  QList<int> Varix;
};

class TFrmRidgeReg : public QWidget {
  Q_OBJECT

 public:
  // Four columns, numbered 0 to 3, are needed before rows can be filled in; the checks read up to
  // column 3.
  TFrmRidgeReg() {
    for (const char *name : {"RLInVars", "RLTargetVar"})
      AddChild<TReportListView>(this, name)->SetNrOfColumns(4);
    AddChild<TNumIO2>(this, "NIOLambda");
    for (const char *name : {"RCRTrace", "RCCvdError"}) AddChild<TDEridi>(this, name);
  }
  Q_INVOKABLE void StoreRRVarsInRegistry() { Log.Calls << QStringLiteral("StoreRRVarsInRegistry"); }
};

class TFrmFilter : public QWidget {
  Q_OBJECT

 public:
  // Gives the caller's table two columns and FiltLeng rows, which makes room for both coefficient
  // lists even when one of them is shorter.
  Q_INVOKABLE void SetFilterCoeffs(int FiltMode, int FiltLeng, TDataTable *Coeffs) {
    Log.Calls << QStringLiteral("SetFilterCoeffs %1 %2").arg(FiltMode).arg(FiltLeng);
    Coeffs->Resize(2, FiltLeng);
  }
  Q_INVOKABLE void PerformFiltering(int Filter, bool ColNotRow, QList<int> VarList, int First,
                                    int Last, int OverWriteMode, bool EmptyMargins,
                                    TNTabEd *ClipBdMat, TDataTable *Coeffs) {
    Log.Calls << QStringLiteral("PerformFiltering %1 %2 %3 %4 %5 %6")
                     .arg(Filter)
                     .arg(ColNotRow)
                     .arg(First)
                     .arg(Last)
                     .arg(OverWriteMode)
                     .arg(EmptyMargins);
    Log.FilterVars = VarList;
    Log.FilterSlot = ClipBdMat;
    // The values are copied, not the pointer, so the checks do not depend on how long the caller
    // keeps the table. Each row adds its pair, first column before second.
    for (int r = 1; r <= Coeffs->NrOfRows(); ++r)
      Log.Coeffs << Coeffs->Elem(1, r) << Coeffs->Elem(2, r);
  }
};

class TFrmMathTransform : public QWidget {
  Q_OBJECT

 public:
  // Any formula holding "fail" gives -5 and a text of its own; the rest succeed with 0. The
  // negative code must come through as the result of the whole script, together with this text.
  Q_INVOKABLE int ExecuteFormula(const QString &fstr, QString &errmsg) {
    Log.Formulas << fstr;
    if (!fstr.contains(QLatin1String("fail"))) return 0;
    errmsg = QStringLiteral("formula failed");
    return -5;
  }
};

class TFrmAuxmats : public QWidget {
  Q_OBJECT

 public:
  TFrmAuxmats() {
    // All eight grids have the same name, so they can be told apart only by number. Slots count
    // from 1; entry 0 stays null.
    for (int i = 1; i <= 8; ++i) Grids[i] = AddChild<TNTabEd>(this, "Slot");
  }
  // A number outside 1 to 8 gives null and does not read past the array.
  Q_INVOKABLE TNTabEd *SlotGrid(int ix) const { return ix >= 1 && ix <= 8 ? Grids[ix] : nullptr; }
  Q_INVOKABLE void SetSlotCaption(int ix, const QString &Caption) {
    Log.SlotCaption = QString::number(ix) + u' ' + Caption;
  }
  TNTabEd *Grids[9] = {};
};

// Hears the announcements as one of the listed windows does.
class TFrmHCA : public QObject, public TBroadcastReceiver {
  Q_OBJECT

 public:
  // The point serves as a pair of numbers: x holds the bits, y the second argument.
  void BroadcastReceived(int bits, int newData) override { Received << QPoint(bits, newData); }
  QList<QPoint> Received;
};

// TearDown unregisters these names and Reset deletes their windows, so a new stub has to be added
// here as well as registered in SetUp; otherwise it would outlive its test.
const QStringList StubClasses = {"TFrmPlots",     "TFrmCorrFunc",      "TFrmMLR",
                                 "TFrmStatTests", "TFrmRot3D",         "TFrmRidgeReg",
                                 "TFrmFilter",    "TFrmMathTransform", "TFrmAuxmats"};
const QStringList ShellStartWindows = {"TFrmProtoc", "TFrmDavedor", "TFrmEdString",
                                       "TFrm2NumIn", "TFrmNumIn",   "TFrmCheckLB",
                                       "TFrmInDiag", "TFrmSaveImg", "TFrmDataList"};

template <class T>
void RegisterStub(const char *name) {
  // The factory runs only when a window is asked for, so registering a stub does not yet create
  // it.
  RegisterWindowClass(QLatin1String(name), {[] { return new T; }, false, {}});
}

// Each test gets a real main window with stubbed analysis windows. Run writes a script to disk and
// executes it, RunRows does so for a table of cases, and Reset puts the common data back between
// the cases.
class CommandScripts : public ShellWorld {
 protected:
  void SetUp() override {
    ShellWorld::SetUp();
    ASSERT_TRUE(BootstrapSettings(Env()));
    // Dialogs are answered here, as nobody is there to click. The text is noted first. If the
    // wanted button is missing, or Cancel is wanted, the form is rejected, so a dialog cannot hold
    // up the run.
    OnMsgDialogShown = [this](TMessageForm &form) {
      Shown << form.MessageText();
      if (FAnswer != mbCancel && form.Button(FAnswer))
        form.Button(FAnswer)->click();
      else
        form.reject();
    };
    // The stubs are registered before the main window is built and before scripts run, since
    // commands look up their windows by these names.
    RegisterStub<TFrmPlots>("TFrmPlots");
    RegisterStub<TFrmCorrFunc>("TFrmCorrFunc");
    RegisterStub<TFrmMLR>("TFrmMLR");
    RegisterStub<TFrmStatTests>("TFrmStatTests");
    RegisterStub<TFrmRot3D>("TFrmRot3D");
    RegisterStub<TFrmRidgeReg>("TFrmRidgeReg");
    RegisterStub<TFrmFilter>("TFrmFilter");
    RegisterStub<TFrmMathTransform>("TFrmMathTransform");
    RegisterStub<TFrmAuxmats>("TFrmAuxmats");
    FFrm = std::make_unique<TFrmVarelo>();
    FFrm->resize(1200, 800);
    CreateStartWindows();
    FFrm->show();
    // The defaultwinsize command overwrites these globals; TearDown writes the old values back.
    FDefWidth = DefWinWidth;
    FDefHeight = DefWinHeight;
    QDir().mkpath(Path("scripts"));
    Reset();
  }
  void TearDown() override {
    // Cleared first, because the handler refers to this object and closing the windows must not
    // call it any more.
    OnMsgDialogShown = nullptr;
    FFrm.reset();
    for (const QString &name : StubClasses) {
      // Deleted before its class is unregistered. A window that was never opened gives null, and
      // deleting null does nothing.
      delete GlobalForm(name);
      UnregisterWindowClass(name);
    }
    for (const QString &name : ShellStartWindows) delete GlobalForm(name);
    ReleaseSplash();
    CurrentDataTable().Resize(0, 0);
    DefWinWidth = FDefWidth;
    DefWinHeight = FDefHeight;
    ShellWorld::TearDown();
  }

  // 4 columns and 5 rows: value 10 c + r, names "A".."D" and "r1".."r5", class r mod 3.
  void Reset() {
    for (const QString &name : StubClasses) delete GlobalForm(name);
    // The only stub window that exists before a script runs; the filter command takes its target
    // slot from it.
    CreateRegisteredForm("TFrmAuxmats");
    for (int i = 1; i <= 9; ++i) {
      // The frame around the chart is deleted, and it takes the chart with it as its child.
      // Deleting the chart alone would leave an empty frame behind.
      if (auto *w = qobject_cast<QWidget *>(ChartWindow(i))) delete w->parentWidget();
      SetChartWindow(i, nullptr);
    }
    TDataTable &t = CurrentDataTable();
    t.Resize(4, 5);
    t.Clear();
    for (int c = 1; c <= 4; ++c) {
      t.SetColName(c, QString(QChar(u'A' + c - 1)));
      t.SetMScaleType(c, stInterval);
      // The value names its own cell: column 2, row 4 holds 24. Moved or untouched cells can thus
      // be recognised in the checks.
      for (int r = 1; r <= 5; ++r) t.SetElem(c, r, 10 * c + r);
    }
    for (int r = 1; r <= 5; ++r) {
      t.SetRowName(r, QStringLiteral("r%1").arg(r));
      // The classes of rows 1 to 5 are 1, 2, 0, 1, 2: unsorted and with duplicates, as the sort by
      // class needs.
      t.SetRowAttrib(r, r % 3);
    }
    // Emptied after the windows have been rebuilt, so that only calls made by the script are seen.
    Log = {};
    Shown.clear();
    // Has to come last: the table as it now stands counts as unchanged, so a load asks its save
    // question only if something is altered afterwards.
    StoreDataChecksums();
  }
  // A second call with the same name overwrites the first script, so scripts needed side by side
  // must be given different names.
  QString Write(const QByteArray &text, const QString &name = QStringLiteral("script.isc")) {
    const QString path = Path(QStringLiteral("scripts/") + name);
    WriteFileBytes(path, text);
    return path;
  }
  int Run(const QByteArray &text) {
    // Neither value can come from a run, so a result the script runner forgot to set would be
    // noticed, on success too.
    FErrMsg = QStringLiteral("stale");
    FLines = -1;
    return FFrm->ExecuteScript(Write(text), FLines, FErrMsg);
  }
  static TDataTable &Table() { return CurrentDataTable(); }
  // Null for an empty slot. Params and PlotFrame use the result unchecked, so they may be called
  // only for a slot that is open.
  static TFrmPlots *Plot(int slot) { return qobject_cast<TFrmPlots *>(ChartWindow(slot)); }
  static TStubPlotParams &Params(int slot) { return *Plot(slot)->FParams; }
  static QWidget *PlotFrame(int slot) { return Plot(slot)->parentWidget(); }
  template <class T>
  static T *Form(const char *name) {
    return qobject_cast<T *>(GlobalForm(QLatin1String(name)));
  }
  static std::vector<int> OpenSlots() {
    std::vector<int> open;
    for (int i = 1; i <= 9; ++i)
      if (ChartWindow(i)) open.push_back(i);
    return open;
  }
  // Joins the state bits of a block, columns first. A result of 0 proves that no cell has any bit;
  // another result says only that some cell has it.
  static int StatesOr(int c1, int r1, int c2, int r2) {
    int bits = 0;
    for (int c = c1; c <= c2; ++c)
      for (int r = r1; r <= r2; ++r) bits |= Table().CellState(c, r);
    return bits;
  }
  // True for a table without cells as well, so it is useful only where the size is known.
  static bool AllStates(uint8_t state) {
    for (int c = 1; c <= Table().NrOfColumns(); ++c)
      for (int r = 1; r <= Table().NrOfRows(); ++r)
        if (Table().CellState(c, r) != state) return false;
    return true;
  }
  static void UnchangedSize() {
    EXPECT_EQ(Table().NrOfColumns(), 4);
    EXPECT_EQ(Table().NrOfRows(), 5);
  }

  // The expected line count is the number of lines read: all of them on success, or the number of
  // the failing line. A check may be null where code and count say enough.
  struct Row {
    const char *name;
    const char *script;
    int code;
    int lines;
    std::function<void()> check;
  };
  void RunRows(const std::vector<Row> &rows) {
    for (const Row &row : rows) {
      SCOPED_TRACE(row.name);
      // Every case starts from the same table and without charts, so the cases do not depend on
      // their order.
      Reset();
      EXPECT_EQ(Run(row.script), row.code);
      EXPECT_EQ(FLines, row.lines);
      // A negative code comes from a formula, which brings its own text. The other codes, success
      // included, are turned into text by ScriptErrorText.
      EXPECT_EQ(FErrMsg,
                row.code < 0 ? QStringLiteral("formula failed") : ScriptErrorText(row.code));
      if (row.check) row.check();
    }
  }

  std::unique_ptr<TFrmVarelo> FFrm;
  QStringList Shown;
  TMsgDlgBtn FAnswer = mbCancel;
  int FLines = 0;
  QString FErrMsg;
  int FDefWidth = 0, FDefHeight = 0;
};

TEST_F(CommandScripts, LinesCommentsAndKeywords) {
  RunRows({
      {"blank and comment lines are counted", "; a comment\n\n   \n;\nsummary\n", 0, 5, nullptr},
      {"case and blanks do not matter", "  NewChart ( 3 )\n", 0, 1,
       [] { EXPECT_EQ(OpenSlots(), std::vector<int>{3}); }},
      {"a tab-indented line is unknown", "\tnewchart\n", 4, 1,
       [] { EXPECT_TRUE(OpenSlots().empty()); }},
      {"a semicolon may not follow a keyword", "winarrange;\n", 4, 1, nullptr},
      {"an unknown word", "summary\nsummarize\nnewchart\n", 4, 2,
       [] { EXPECT_TRUE(OpenSlots().empty()); }},
      {"the run stops at the failing line", "resize(2,2)\nbogus\nresize(3,3)\n", 4, 2,
       [] { EXPECT_EQ(Table().NrOfColumns(), 2); }},
      {"LF and CR LF lines", "resize(3,6)\r\n; x\r\nresize(2,7)\r\n", 0, 3,
       [] {
         // Both resize lines must work despite the carriage return at their end, and the comment
         // between them still counts, which makes three lines.
         EXPECT_EQ(Table().NrOfColumns(), 2);
         EXPECT_EQ(Table().NrOfRows(), 7);
       }},
  });
}

TEST_F(CommandScripts, ChartSlots) {
  RunRows({
      {"newchart takes the first free slot", "newchart(2)\nnewchart\nnewchart(0)\n", 0, 3,
       [] {
         // Slot 2 is asked for by number, so plain newchart takes 1; newchart(0) also means the
         // first free slot, by then 3.
         EXPECT_EQ(OpenSlots(), (std::vector<int>{1, 2, 3}));
       }},
      {"only the first digit counts", "newchart(12)\n", 0, 1,
       [] { EXPECT_EQ(OpenSlots(), std::vector<int>{1}); }},
      {"an open slot counts as success", "newchart(4)\nnewchart(4)\n", 0, 2,
       [] { EXPECT_EQ(OpenSlots(), std::vector<int>{4}); }},
      {"the tenth chart",
       "newchart\nnewchart\nnewchart\nnewchart\nnewchart\nnewchart\n"
       "newchart\nnewchart\nnewchart\nnewchart\n",
       6, 10, [] { EXPECT_EQ(OpenSlots().size(), 9u); }},
      {"closeallcharts", "newchart(2)\nnewchart(5)\ncloseallcharts\n", 0, 3,
       [] { EXPECT_TRUE(OpenSlots().empty()); }},
      {"winarrange", "newchart\nwinarrange\n", 0, 2, nullptr},
      {"zoomnorm of an open slot", "newchart(2)\nzoomnorm(2)\nzoomnorm(5)\nzoomnorm(x)\n", 0, 4,
       [] { EXPECT_EQ(Log.Calls.filter("ZoomTo11 2").size(), 2); }},  // one at opening
  });
}

TEST_F(CommandScripts, ChartProperties) {
  // Code 10 marks an index or angle out of range and code 9 a value that cannot be read. An
  // unknown display mode is no error and keeps the mode set before it, and a property of an empty
  // slot is skipped without a look at its value.
  RunRows({
      {"a histogram of column 3",
       "newchart(2)\nchart[2].kindofchart=histogram(COL=3;AUTO=21;NORMD=yes)\n", 0, 2,
       [] {
         const TStubPlotParams &p = Params(2);
         EXPECT_EQ(p.KindOfDisp, kdHisto);
         EXPECT_EQ(p.DataRange, hrColumn);
         EXPECT_EQ(p.HistoNumBins, 21);  // HistNumCh 20
         EXPECT_EQ(p.HistoBinMode, hbmOpti);
         EXPECT_TRUE(p.HistoNDistri);
         // COL=3 arrives in entry 1. The rowrow case below leaves entries 3 and 4 at 0, so it is
         // the histogram command that fills them.
         EXPECT_EQ(p.DispIx, (std::array<int, 5>{0, 3, 1, 4, 5}));
         EXPECT_TRUE(Log.Calls.contains("DisplayOneWindow 2 1"));
       }},
      {"histogram bins by origin and width, angle out of range",
       "newchart\nchart[1].kindofchart=histogram(ORIGIN=0.5;BINWID=2;3DANG=91;3DDEP=10)\n", 10, 2,
       [] {
         // The angle 91 is refused and stays 0, but the item after it is still read: the depth
         // becomes 10 although the command ends with code 10. Without COL or ROW the histogram
         // covers all data.
         const TStubPlotParams &p = Params(1);
         EXPECT_EQ(p.HistoBinMode, hbmExact);
         EXPECT_EQ(p.HistoBinAnchor, 0.5);
         EXPECT_EQ(p.HistoBinWidth, 2.0);
         EXPECT_EQ(p.HistoAngle, 0);
         EXPECT_EQ(p.HistoDepth, 10);
         EXPECT_FALSE(p.HistoNDistri);
         EXPECT_EQ(p.DataRange, hrAll);
       }},
      {"probability plot of row 2", "newchart\nchart[1].kindofchart=probplot(ROW=2)\n", 0, 2,
       [] {
         // A row number goes to entry 2, unlike the column of a histogram, which goes to entry 1.
         EXPECT_EQ(Params(1).KindOfDisp, kdNProbPlt);
         EXPECT_EQ(Params(1).DataRange, hrRow);
         EXPECT_EQ(Params(1).DispIx[2], 2);
       }},
      {"width", "newchart\nchart[1].width=400\n", 0, 2,
       [] { EXPECT_EQ(PlotFrame(1)->width(), 400); }},
      {"colidx(0) keeps the index", "newchart\nchart[1].xaxis=2\nchart[1].kindofchart=colidx(0)\n",
       10, 3,
       [] {
         // The kind of chart is changed even though its index is refused, and the 2 set by the
         // xaxis line survives.
         EXPECT_EQ(Params(1).KindOfDisp, kdColIdx);
         EXPECT_EQ(Params(1).DispIx[1], 2);
       }},
      {"colcol with one bad column", "newchart\nchart[1].kindofchart=colcol(3,9)\n", 10, 2,
       [] {
         // The table has four columns. Column 3 is taken, 9 is refused and leaves its entry at 0,
         // so a failing command may still have done part of its work.
         EXPECT_EQ(Params(1).KindOfDisp, kdColCol);
         EXPECT_EQ(Params(1).DispIx[1], 3);
         EXPECT_EQ(Params(1).DispIx[2], 0);
       }},
      {"rowrow", "newchart\nchart[1].kindofchart=rowrow(2,5)\nchart[1].yaxis=4\n", 0, 3,
       [] {
         // rowrow sets entries 1 and 2 to 2 and 5; the later yaxis line replaces the 5 by 4.
         EXPECT_EQ(Params(1).DispIx, (std::array<int, 5>{0, 2, 4, 0, 0}));
       }},
      {"colours",
       "newchart\nchart[1].datacolor=$FF0000\nchart[1].fillcolor=$00ff00\n"
       "chart[1].backgndcolor=$1\nchart[1].scalecolor=$2\n",
       0, 5,
       [] {
         // The digits after the dollar sign are hexadecimal, in either case, and may be fewer than
         // six.
         const TStubPlotParams &p = Params(1);
         EXPECT_EQ(p.ColorData, 0xFF0000);
         EXPECT_EQ(p.ColorFill, 0x00FF00);
         EXPECT_EQ(p.ColorBGnd, 1);
         EXPECT_EQ(p.ColorScale, 2);
       }},
      {"display modes", "newchart\nchart[1].mode=points\nchart[1].mode=zigzag\n", 0, 3,
       [] { EXPECT_EQ(Params(1).ModeDisp, mdSymbols); }},
      {"an empty slot is passed over", "chart[5].width=300\n", 0, 1, nullptr},
      {"an unknown property", "newchart\nchart[1].colour=$1\n", 4, 2, nullptr},
      {"an unknown kind", "newchart\nchart[1].kindofchart=pie(1)\n", 9, 2, nullptr},
      {"a width that is no number", "newchart\nchart[1].width=wide\n", 9, 2, nullptr},
      {"a colour without digits", "newchart\nchart[1].datacolor=$\n", 9, 2, nullptr},
      {"missing index", "chart[x].width=3\n", 1, 1, nullptr},
      {"missing bracket", "chart[1.width=3\n", 2, 1, nullptr},
  });
}

TEST_F(CommandScripts, MarkingFillingAndResizing) {
  // The block arguments are first column, first row, last column, last row, and ncol and nrow
  // stand for the current table size. Refused commands leave the table alone: a bad mark letter
  // sets no marks even if a good one stands beside it, and an oversized resize keeps the old size.
  RunRows({
      {"mark letters are required", "markdata(1,1,ncol,nrow)\n", 14, 1,
       [] { EXPECT_TRUE(AllStates(0)); }},
      {"both marks on every cell", "markdata(1,1,ncol,nrow,ab)\n", 0, 1,
       [] { EXPECT_TRUE(AllStates(csMarkA | csMarkB)); }},
      {"a block, then cleared again", "markdata(2,2,3,3,b)\nunmarkdata(2,2,2,3,B)\n", 0, 2,
       [] {
         // Marks go to columns 2 and 3, rows 2 and 3; then column 2 is cleared again in the same
         // rows. The letter may be written in either case.
         EXPECT_EQ(StatesOr(2, 2, 2, 3), 0);
         EXPECT_EQ(StatesOr(3, 2, 3, 3), csMarkB);
         EXPECT_EQ(StatesOr(1, 1, 4, 1), 0);
       }},
      {"a range beyond the table is cut", "markdata(0,0,99,99,a)\n", 0, 1,
       [] { EXPECT_TRUE(AllStates(csMarkA)); }},
      {"another letter changes nothing", "markdata(1,1,2,2,ac)\n", 9, 1,
       [] { EXPECT_TRUE(AllStates(0)); }},
      {"no letters", "markdata(1,1,2,2,)\n", 3, 1, nullptr},
      {"no parenthesis", "markdata\n", 3, 1, nullptr},
      {"fill", "fill(2,2,3,ncol,7.5)\n", 0, 1,
       [] {
         // ncol is 4 and serves here as the last row, so columns 2 and 3 are filled in rows 2 to
         // 4. The cells beside and below the block, 12 and 25, stay.
         EXPECT_EQ(Table().Elem(2, 4), 7.5);
         EXPECT_EQ(Table().Elem(3, 2), 7.5);
         EXPECT_EQ(Table().Elem(1, 2), 12);
         EXPECT_EQ(Table().Elem(2, 5), 25);
       }},
      {"fill without a value", "fill(1,1,2,2)\n", 3, 1, [] { EXPECT_EQ(Table().Elem(1, 1), 11); }},
      {"fill with a decimal comma", "fill(1,1,2,2,1,5)\n", 9, 1,
       [] { EXPECT_EQ(Table().Elem(1, 1), 11); }},
      {"resize", "resize(3,7)\n", 0, 1,
       [] {
         EXPECT_EQ(Table().NrOfColumns(), 3);
         EXPECT_EQ(Table().NrOfRows(), 7);
         // Cells that fit into the new size keep their values: column 3, row 5 still holds 35.
         EXPECT_EQ(Table().Elem(3, 5), 35);
       }},
      {"a value without its terminator keeps the last one", "resize(3,4)\nresize(6)\n", 0, 2,
       [] {
         // In resize(6) the column count lacks its comma, so the 3 of the line before is kept and
         // the 6 is taken as the number of rows.
         EXPECT_EQ(Table().NrOfColumns(), 3);
         EXPECT_EQ(Table().NrOfRows(), 6);
       }},
      {"a negative size", "resize(-1,5)\n", 9, 1, [] { EXPECT_EQ(Table().NrOfColumns(), 4); }},
      {"no rows", "resize(3,0)\nfill(1,1,ncol,nrow,1)\nmarkdata(1,1,ncol,nrow,a)\n", 0, 3,
       [] { EXPECT_EQ(Table().NrOfRows(), 0); }},
      {"more cells than allowed", "resize(100000,100000)\n", 9, 1,
       [] { EXPECT_EQ(Table().NrOfRows(), 5); }},
      // A side of 0 makes no cells, yet the other side's storage is still taken.
      {"more columns than allowed", "resize(536870912,\n", 9, 1, UnchangedSize},
      {"many columns without rows", "resize(20000000,0)\n", 9, 1, UnchangedSize},
      {"rows whose names alone pass the heap", "resize(1,400000000)\n", 9, 1, UnchangedSize},
      {"more columns than allowed, with rows", "resize(3,2)\nresize(2000000,9)\n", 9, 2,
       [] {
         // The first resize has been carried out and stays. The second asks for 18 million cells
         // and is refused as a whole, so neither side changes.
         EXPECT_EQ(Table().NrOfColumns(), 3);
         EXPECT_EQ(Table().NrOfRows(), 2);
       }},
      {"defaultwinsize", "defaultwinsize(500,410)\n", 0, 1,
       [] {
         EXPECT_EQ(DefWinWidth, 500);
         EXPECT_EQ(DefWinHeight, 410);
       }},
  });
}

TEST_F(CommandScripts, DataSubCommands) {
  // Index 0 stands for all columns or all rows. A value starts right after the equals sign and may
  // hold a decimal comma, since no further argument follows it; in fill the comma separates
  // arguments, and the same number is refused there.
  RunRows({
      {"elem of a whole column", "data.elem[2,0]=1\n", 0, 1,
       [] {
         for (int r = 1; r <= 5; ++r) EXPECT_EQ(Table().Elem(2, r), 1);
         EXPECT_EQ(Table().Elem(1, 1), 11);
       }},
      {"elem with a decimal comma", "data.elem[1,ncol]=2,5\n", 0, 1,
       [] { EXPECT_EQ(Table().Elem(1, 4), 2.5); }},
      {"elem that is no number", "data.elem[1,1]=x\n", 9, 1,
       [] { EXPECT_EQ(Table().Elem(1, 1), 11); }},
      {"mark A on every cell", "data.state[0,0]=marka\n", 0, 1,
       [] { EXPECT_TRUE(AllStates(csMarkA)); }},
      {"several states on one cell", "data.state[2,3]=MarkB,empty\n", 0, 1,
       [] {
         // States given in one list are joined, not applied one after the other with the last one
         // winning.
         EXPECT_EQ(Table().CellState(2, 3), csMarkB | csEmpty);
         EXPECT_EQ(StatesOr(1, 1, 1, 5), 0);
       }},
      {"reset of a column", "data.state[0,0]=marka\ndata.state[2,0]=reset\n", 0, 2,
       [] {
         // Only column 2 is cleared; the marks set on the rest by the line before remain.
         EXPECT_EQ(StatesOr(2, 1, 2, 5), 0);
         EXPECT_EQ(Table().CellState(1, 1), csMarkA);
       }},
      {"a name with its leading blank", "data.colname[0]= Weight\n", 0, 1,
       [] {
         // The blank after the equals sign belongs to the name and must not be trimmed.
         for (int c = 1; c <= 4; ++c) EXPECT_EQ(Table().ColName(c), " Weight");
       }},
      {"a row name", "data.rowname[2]=Sample two\n", 0, 1,
       [] {
         EXPECT_EQ(Table().RowName(2), "Sample two");
         EXPECT_EQ(Table().RowName(1), "r1");
       }},
      {"a class out of range changes nothing", "data.class[3]=300\ndata.class[3]=128\n", 0, 2,
       [] { EXPECT_EQ(Table().RowAttrib(3), 0); }},
      {"classes", "data.class[3]=127\ndata.class[0]=5\ndata.class[2]=6\n", 0, 3,
       [] {
         // Lines act in order: class 5 for all rows replaces the 127 given to row 3 before, and
         // row 2 gets its 6 afterwards.
         EXPECT_EQ(Table().RowAttrib(3), 5);
         EXPECT_EQ(Table().RowAttrib(2), 6);
       }},
      {"a class that is no number", "data.class[3]=x\n", 9, 1,
       [] { EXPECT_EQ(Table().RowAttrib(3), 0); }},
      {"an unknown item", "data.cell[1]=2\n", 4, 1, nullptr},
      {"no dot", "data elem[1,1]=2\n", 4, 1, nullptr},
      {"no dot after the keyword", "data[1,1]=2\n", 1, 1, nullptr},
      {"no index", "data.elem=2\n", 1, 1, nullptr},
      {"an index that is no number", "data.colname[x]=a\n", 1, 1,
       [] { EXPECT_EQ(Table().ColName(1), "A"); }},
      {"no value", "data.elem[1,1]\n", 3, 1, nullptr},
  });
}

TEST_F(CommandScripts, SortingAndScaling) {
  const auto column = [](int c) {
    std::vector<double> v;
    for (int r = 1; r <= Table().NrOfRows(); ++r) v.push_back(Table().Elem(c, r));
    return v;
  };
  // Four bounds of -1 mean the whole table. Code 11 is a key outside the table, 12 a bound outside
  // it. The bounds must be plain integers: ncol, accepted elsewhere, ends with code 9 here.
  RunRows({
      {"rows by a column, descending", "sort(desc,c2,-1,-1,-1,-1)\n", 0, 1,
       [&] {
         // Whole rows move: the other columns and the row names follow the key column.
         EXPECT_EQ(column(2), (std::vector<double>{25, 24, 23, 22, 21}));
         EXPECT_EQ(column(1), (std::vector<double>{15, 14, 13, 12, 11}));
         EXPECT_EQ(Table().RowName(1), "r5");
       }},
      {"one column by itself: the names stay", "sort(desc,c2,2,1,2,5)\n", 0, 1,
       [&] {
         // With a block of column 2 alone, only that column is reordered, so its values no longer
         // belong to the row names beside them.
         EXPECT_EQ(column(2), (std::vector<double>{25, 24, 23, 22, 21}));
         EXPECT_EQ(column(1), (std::vector<double>{11, 12, 13, 14, 15}));
         EXPECT_EQ(Table().RowName(1), "r1");
       }},
      {"rows by class within a block", "sort(asc,class,-1,-1,-1,-1)\n", 0, 1,
       [] {
         // Only the order of the classes is checked, as rows of equal class may come in any order.
         for (int r = 2; r <= 5; ++r) EXPECT_LE(Table().RowAttrib(r - 1), Table().RowAttrib(r));
       }},
      {"columns by a row", "sort(DESC,r1,-1,-1,-1,-1)\n", 0, 1,
       [] { EXPECT_EQ(Table().ColName(1), "D"); }},
      {"a key column outside", "sort(asc,c9,-1,-1,-1,-1)\n", 11, 1, nullptr},
      {"a bound outside", "sort(asc,c1,1,1,9,5)\n", 12, 1, nullptr},
      {"a bound that is no integer", "sort(asc,c1,1,1,ncol,5)\n", 9, 1, nullptr},
      {"five parts", "sort(asc,c1,1,1,4)\n", 9, 1, nullptr},
      {"an unknown order", "sort(up,c1,-1,-1,-1,-1)\n", 9, 1, nullptr},
      {"an unknown key", "sort(asc,cx,-1,-1,-1,-1)\n", 9, 1, nullptr},
      {"not enclosed", "sort[asc]\n", 3, 1, nullptr},
      {"columns centred", "scalecols(meancenter,1:2,4)\n", 0, 1,
       [&] {
         // The mean of 11 to 15 is 13, which gives -2 to 2. The list 1:2,4 covers columns 1, 2 and
         // 4, so column 3 keeps its values.
         EXPECT_EQ(column(1), (std::vector<double>{-2, -1, 0, 1, 2}));
         EXPECT_EQ(column(3), (std::vector<double>{31, 32, 33, 34, 35}));
       }},
      {"rows to a range", "scalerows(range(0:1),1)\n", 0, 1,
       [] {
         // Row 1 runs from 11 to 41, and these ends become 0 and 1. Row 2 is not in the list and
         // keeps its 42.
         EXPECT_EQ(Table().Elem(1, 1), 0);
         EXPECT_EQ(Table().Elem(4, 1), 1);
         EXPECT_EQ(Table().Elem(4, 2), 42);
       }},
      {"sum without its value", "scalecols(sum,1)\n", 3, 1, nullptr},
      {"range without its colon", "scalecols(range(0),1)\n", 3, 1, nullptr},
      {"an unknown scaling", "scalecols(log,1)\n", 9, 1, nullptr},
  });
}

TEST_F(CommandScripts, AnalysisWindowsWithPresetInputs) {
  RunRows({
      {"correlation function", "correlfunc(2,9,true,FALSE,true)\n", 0, 1,
       [] {
         auto *f = Form<TFrmCorrFunc>("TFrmCorrFunc");
         ASSERT_TRUE(f);
         EXPECT_EQ(f->F1Ix, 2);
         // Column 9 does not exist and is cut to the last one, 4; rot3d in contrast refuses a
         // column outside.
         EXPECT_EQ(f->F2Ix, 4);
         // Asks whether the chart was hidden relative to its window, which holds whether or not
         // the window itself is on the screen.
         EXPECT_FALSE(f->findChild<QWidget *>("DEridiF2")->isVisibleTo(f));
         EXPECT_TRUE(f->findChild<QCheckBox *>("CBScatterPlot")->isChecked());
         EXPECT_EQ(Log.Calls, (QStringList{"SetWindExtents", "ShowCorrFunc"}));
       }},
      {"correlation function without its parenthesis", "correlfunc\n", 3, 1, nullptr},
      {"multiple linear regression", "mlrcalc\n", 0, 1,
       [] {
         auto *f = Form<TFrmMLR>("TFrmMLR");
         ASSERT_TRUE(f);
         EXPECT_FALSE(f->TabShown("TSDiscrim"));
         EXPECT_TRUE(f->TabShown("TSResidPlot"));
         EXPECT_FALSE(f->findChild<QCheckBox *>("OOButOffset")->isChecked());
         EXPECT_TRUE(f->findChild<QCheckBox *>("CBoxUseClassColors")->isVisibleTo(f));
       }},
      {"statistical tests", "stattests\n", 0, 1,
       [] {
         auto *f = Form<TFrmStatTests>("TFrmStatTests");
         ASSERT_TRUE(f);
         EXPECT_TRUE(f->findChild<TNTabEd *>("NTabData")->DataReadOnly());
       }},
      {"3D rotation", "rot3d(1,3,ncol)\n", 0, 1,
       [] {
         ASSERT_TRUE(Form<TFrmRot3D>("TFrmRot3D"));
         // ncol is resolved to 4 before the list is handed over. In the next case column 5 is
         // refused before a window is made.
         EXPECT_EQ(Form<TFrmRot3D>("TFrmRot3D")->Varix, (QList<int>{1, 3, 4}));
         EXPECT_EQ(Log.Calls, QStringList{"ExtractData"});
       }},
      {"3D rotation of a column outside", "rot3d(1,2,5)\n", 9, 1,
       [] { EXPECT_FALSE(Form<TFrmRot3D>("TFrmRot3D")); }},
      {"ridge regression", "rrcalc(ivar=1,3:4;dvar=2;lambda=0.25)\n", 0, 1,
       [] {
         auto *f = Form<TFrmRidgeReg>("TFrmRidgeReg");
         ASSERT_TRUE(f);
         auto *in = f->findChild<TReportListView *>("RLInVars");
         // The list 1,3:4 gives three entries. Elem takes the column from 0 and the row from 1:
         // row 2 describes variable 3, row 3 variable 4, named D.
         ASSERT_EQ(in->NrOfRows(), 3);
         EXPECT_EQ(in->Elem(0, 2), "3");
         EXPECT_EQ(in->Elem(2, 2), "Interval");
         EXPECT_EQ(in->Elem(3, 3), "D");
         EXPECT_EQ(f->findChild<TReportListView *>("RLTargetVar")->Elem(3, 1), "B");
         EXPECT_EQ(f->findChild<TNumIO2 *>("NIOLambda")->Value(), 0.25);
         // Lambda goes to two places, the number field and the cross hair of the error chart, and
         // they have to agree.
         EXPECT_EQ(f->findChild<TDEridi *>("RCCvdError")->CrossHair1().PosX(), 0.25);
         EXPECT_EQ(Log.Calls, QStringList{"StoreRRVarsInRegistry"});
       }},
      {"ridge regression without inputs", "rrcalc\n", 0, 1,
       [] { EXPECT_EQ(Log.Calls, QStringList{"StoreRRVarsInRegistry"}); }},
      {"a dependent variable that is no integer", "rrcalc(dvar=x)\n", 9, 1,
       [] { EXPECT_FALSE(Form<TFrmRidgeReg>("TFrmRidgeReg")); }},
      {"ridge items not enclosed", "rrcalc(ivar=1\n", 3, 1, nullptr},
  });
}

TEST_F(CommandScripts, FilterCoefficientsAndFilters) {
  // filtercoeffs only stores its lists; the filter window is called when a filter command follows.
  // Code 13 is a wrong number of parts, 9 a part that cannot be used. The polynomial filter
  // refuses the even width 4.
  RunRows({
      {"a FIR filter along columns",
       "filtercoeffs(3,[0.25,0.5,0.25],[1])\nfilter(fir,3,cols=[1,3:4],overwrite,range=[2:0])\n", 0,
       2,
       [] {
         // In the second entry the range [2:0] has become 2 to 5: an end of 0 means the last row.
         // The 1 before it says that the filter runs along columns.
         EXPECT_EQ(Log.Calls, (QStringList{"SetFilterCoeffs 0 3", "PerformFiltering 0 1 2 5 0 1"}));
         EXPECT_EQ(Log.FilterVars, (QList<int>{1, 3, 4}));
         // The pairs are (0.25, 1), (0.5, 0) and (0.25, 0): the second list has a single value and
         // is filled up with zeros to the length 3.
         EXPECT_EQ(Log.Coeffs, (QList<double>{0.25, 1, 0.5, 0, 0.25, 0}));
         EXPECT_EQ(Log.FilterSlot, nullptr);
       }},
      {"a moving average into the matrix clipboard",
       "filter(MAvg,5,rows=[2],auxmat=3,range=[0:0])\n", 0, 1,
       [] {
         // Along rows the range [0:0] covers the columns, so it becomes 1 to 4 and not 1 to 5.
         EXPECT_EQ(Log.Calls.last(), "PerformFiltering 2 0 1 4 2 1");
         EXPECT_EQ(Log.FilterSlot, Form<TFrmAuxmats>("TFrmAuxmats")->Grids[3]);
         EXPECT_EQ(Log.SlotCaption, "3 Filter Results");
       }},
      {"filtercoeffs is not taken for filter", "filtercoeffs(2,[1],[2])\n", 0, 1,
       [] { EXPECT_TRUE(Log.Calls.isEmpty()); }},
      {"an even polynomial width", "filter(savgol,4,cols=[1],append,range=[0:0])\n", 9, 1,
       [] { EXPECT_TRUE(Log.Calls.isEmpty()); }},
      {"a width beyond the engine's range", "filter(mavg,101,cols=[1],append,range=[0:0])\n", 9, 1,
       nullptr},
      {"a width that is no integer", "filter(mavg,5x,cols=[1],append,range=[0:0])\n", 9, 1,
       nullptr},
      {"four parts", "filter(mavg,5,cols=[1],append)\n", 13, 1, nullptr},
      {"an unknown kind", "filter(gauss,5,cols=[1],append,range=[0:0])\n", 9, 1, nullptr},
      {"cols without its list", "filter(mavg,5,cols=1,append,range=[0:0])\n", 3, 1, nullptr},
      {"a slot outside", "filter(mavg,5,cols=[1],auxmat=9,range=[0:0])\n", 9, 1, nullptr},
      {"a range without colon", "filter(mavg,5,cols=[1],append,range=[1-2])\n", 9, 1, nullptr},
      {"coefficients without brackets", "filtercoeffs(2,1,[2])\n", 3, 1, nullptr},
      {"a count that is no integer", "filtercoeffs(two,[1],[2])\n", 9, 1, nullptr},
      {"a coefficient that is no number", "filtercoeffs(2,[1,x],[2])\n", 9, 1, nullptr},
      {"two parts", "filtercoeffs(2,[1])\n", 13, 1, nullptr},
  });
}

TEST_F(CommandScripts, MathBlocksRunTheirFormulas) {
  RunRows({
      {"an equation file of the regression windows", "MATH\nCX$$ = 1.5 +C1*2 -C3*0.5\n\n/MATH\n", 0,
       4,
       [] {
         EXPECT_EQ(Log.Formulas, QStringList{"CX$$ = 1.5 +C1*2 -C3*0.5"});
         EXPECT_FALSE(GlobalForm("TFrmMathTransform"));  // built for the block only
       }},
      {"the third formula fails",
       "summary\nmath\nC1 = 1\n; skipped\nC2 = 2\nC3 = fail\nC4 = 4\n/math\nresize(1,1)\n", -5, 6,
       [] {
         EXPECT_EQ(Log.Formulas, (QStringList{"C1 = 1", "C2 = 2", "C3 = fail"}));
         EXPECT_EQ(Table().NrOfColumns(), 4);
       }},
      {"the end line keeps its beginning", "math\nC1 = 1\nC2 = 2 /MATH and more\nresize(2,2)\n", 0,
       4,
       [] {
         // The text before the end mark still runs as a formula, without its trailing blank; what
         // follows the mark is dropped, and the script goes on with the next line.
         EXPECT_EQ(Log.Formulas, (QStringList{"C1 = 1", "C2 = 2"}));
         EXPECT_EQ(Table().NrOfColumns(), 2);
       }},
  });
  // A block without an end line runs up to the end of the script, and an error in it is reported
  // just the same.
  EXPECT_EQ(Run("math\nC1 = fail\n"), -5);
  EXPECT_EQ(FErrMsg, "formula failed");
  EXPECT_EQ(FLines, 2);
}

TEST_F(CommandScripts, MinimumVersionAndInitialize) {
  RunRows({
      {"this version", "minvers(5.2)\n", 0, 1, [this] { EXPECT_TRUE(Shown.isEmpty()); }},
      {"a later version is shown and the script goes on", "minvers(5.3)\nresize(2,2)\n", 0, 2,
       [this] {
         // A version that is too old is a message only: the run ends with code 0 and the resize
         // after it takes effect.
         ASSERT_EQ(Shown.size(), 1);
         EXPECT_TRUE(Shown[0].contains("5.300")) << Shown[0].toStdString();
         EXPECT_EQ(Table().NrOfColumns(), 2);
       }},
      {"a version that is no number", "minvers(new)\n", 9, 1, nullptr},
      {"initialize", "newchart\nfill(1,1,4,5,3)\ninitialize\n", 0, 3,
       [this] {
         // The size comes from initialize itself, 5 by 100, and not from the table the script had
         // before.
         EXPECT_EQ(Table().NrOfColumns(), 5);
         EXPECT_EQ(Table().NrOfRows(), 100);
         EXPECT_EQ(Table().Elem(1, 1), 0);
         EXPECT_TRUE(OpenSlots().empty());
         EXPECT_EQ(CurrentDataFile, "noname.idt");
         EXPECT_EQ(FFrm->windowTitle(), "Varelo - Version 5.200");
         EXPECT_FALSE(FFrm->MenuItem("Revert1")->isEnabled());
       }},
  });
}

TEST_F(CommandScripts, WindowsThatAreNotRegisteredAreUnknownCommands) {
  // The lookup fails when a command asks for its window, so a keyword that exists is reported like
  // a misspelt one.
  for (const QString &name : StubClasses) UnregisterWindowClass(name);
  const char *scripts[] = {"newchart\n",
                           "mlrcalc\n",
                           "stattests\n",
                           "rot3d(1,2,3)\n",
                           "rrcalc\n",
                           "correlfunc(1,1,true,true,true)\n",
                           "math\nC1=1\n/math\n",
                           "filter(mavg,3,cols=[1],overwrite,range=[0:0])\n"};
  for (const char *script : scripts) {
    SCOPED_TRACE(script);
    EXPECT_EQ(Run(script), seUnknownCommand);
    EXPECT_EQ(FErrMsg, "unknown command");
  }
}

TEST_F(CommandScripts, DataFilesFromTheScriptFolderThenTheWorkFolder) {
  const QByteArray asc = ReadFileBytes((VareloSourceDir() + QStringLiteral("/resources/samples/wine.asc")));
  WriteFileBytes(Path("scripts/my data.asc"), asc);
  WorkDir = Path("work/");
  QDir().mkpath(WorkDir);
  // The same data under a name that only the work folder has; finding it shows that the search
  // goes on after the script folder.
  WriteFileBytes(WorkDir + "mydata.asc", asc);
  // The expected number of rows is taken from a direct import, so the test does not depend on the
  // contents of the sample.
  const int rows = [&] {
    TDataTable t;
    t.ImportASC(Path("scripts/my data.asc"));
    return t.NrOfRows();
  }();

  TFrmHCA listener;
  SetBroadcastForm(&listener);
  // The blanks around the name are dropped, the one inside it is kept.
  EXPECT_EQ(Run("importascfile( my data.asc )\n"), 0) << FErrMsg.toStdString();
  // Announcements are queued, so the listener hears nothing until events are processed.
  QCoreApplication::processEvents();
  EXPECT_TRUE(listener.Received.contains(QPoint(bcEverything, 1)));
  EXPECT_EQ(CurrentDataFile, Path("scripts/my data.asc"));
  EXPECT_EQ(Table().NrOfRows(), rows);
  EXPECT_EQ(FFrm->windowTitle(), "Varelo - " + Path("scripts/my data.asc"));
  EXPECT_TRUE(FFrm->MenuItem("Revert1")->isEnabled());

  Reset();
  EXPECT_EQ(Run("importascfile(mydata.asc)\n"), 0);
  EXPECT_EQ(CurrentDataFile, WorkDir + "mydata.asc");

  ASSERT_TRUE(SaveVrloFile(WorkDir + "saved.idt"));
  // Puts the small table back, so the row count checked further down can only come from the load.
  Reset();
  listener.Received.clear();
  EXPECT_EQ(Run("loadidtfile(saved.idt)\n"), 0) << FErrMsg.toStdString();
  QCoreApplication::processEvents();
  EXPECT_TRUE(
      listener.Received.contains(QPoint(bcEverything, 1)));  // the windows of the old data close
  EXPECT_EQ(RevertFileName, WorkDir + "saved.idt");
  EXPECT_EQ(Table().NrOfRows(), rows);

  // A file that cannot be read changes nothing.
  Reset();
  // One file does not exist; the other does, but is not in the format the command reads. Both give
  // the same code, and file name and table stay as they were.
  for (const char *script : {"importascfile(missing.asc)\n", "loadidtfile(mydata.asc)\n"}) {
    SCOPED_TRACE(script);
    EXPECT_EQ(Run(script), seDataFile);
    EXPECT_EQ(FErrMsg, "data file error");
    EXPECT_EQ(CurrentDataFile, WorkDir + "saved.idt");
    EXPECT_EQ(Table().NrOfColumns(), 4);
  }
  EXPECT_EQ(Run("importascfile\n"), seMissingArgument);
  WorkDir.clear();
  // The listener is a local object and must leave the list before it is destroyed.
  ClearBroadcastForm("TFrmHCA");
}

// Both loads ask before they replace changed data; Cancel stops the script and the log says why.
TEST_F(CommandScripts, LoadsAskTheSaveQuestionBeforeReplacingChangedData) {
  WriteFileBytes(Path("scripts/wine.asc"),
                 ReadFileBytes((VareloSourceDir() + QStringLiteral("/resources/samples/wine.asc"))));
  {
    TDataTable &t = Table();
    // Seven rows differ from the 5 of Reset and the 178 of the sample, so the row count alone
    // tells which data is in the table.
    t.Resize(2, 7);
    ASSERT_TRUE(SaveVrloFile(Path("scripts/seven.idt")));
  }
  // Taken from the translator, so the comparison holds in whatever language the message is shown.
  const QString question = Translator->Translate("MSG_DATACHANGED_SAVEIT");
  struct TCase {
    const char *name, *script;
    bool changed;
    TMsgDlgBtn answer;
    int code, rows;
  } cases[] = {
      {"asc, unchanged data", "importascfile(wine.asc)\n", false, mbCancel, seOK, 178},
      {"asc, changed, no", "importascfile(wine.asc)\n", true, mbNo, seOK, 178},
      {"asc, changed, cancel", "importascfile(wine.asc)\n", true, mbCancel, seStopped, 5},
      {"idt, unchanged data", "loadidtfile(seven.idt)\n", false, mbCancel, seOK, 7},
      {"idt, changed by the script, no", "fill(1,1,1,1,7)\nloadidtfile(seven.idt)\n", false, mbNo,
       seOK, 7},
      {"idt, changed by the script, cancel", "fill(1,1,1,1,7)\nloadidtfile(seven.idt)\n", false,
       mbCancel, seStopped, 5},
  };
  for (const TCase &c : cases) {
    SCOPED_TRACE(c.name);
    Reset();
    // Comes after Reset, which stored the checksums; only a later edit counts as a change.
    if (c.changed) Table().SetElem(1, 1, 99);
    FAnswer = c.answer;
    // Removed before each run, so a line found in the log must come from this case.
    QFile::remove(WorkDir + ActionLogFileName);
    EXPECT_EQ(Run(c.script), c.code);
    EXPECT_EQ(Table().NrOfRows(), c.rows);
    // The question is due if either the test or the script itself has altered a cell; with
    // unchanged data no dialog may appear.
    const bool asked = c.changed || QByteArray(c.script).startsWith("fill");
    EXPECT_EQ(Shown, asked ? QStringList{question} : QStringList{});
    if (c.code == seStopped) {
      EXPECT_EQ(FErrMsg, ScriptErrorText(seStopped));
      EXPECT_TRUE(ReadFileBytes(WorkDir + ActionLogFileName)
                      .contains(("line " + QString::number(FLines) + ": " + FErrMsg).toUtf8()));
    }
  }
  FAnswer = mbCancel;
}

TEST_F(CommandScripts, DavedorHintsArePlacedAndShownAfterTheRun) {
  EXPECT_EQ(Run("davedor(LEFT,300)\n<b>Hint</b>\nmore /Davedor tail\nresize(2,2)\n"), 0);
  EXPECT_EQ(FLines, 4);
  TFrmDavedor &d = *FrmDavedor();
  EXPECT_EQ(d.Html(), "<b>Hint</b>\nmore ");
  EXPECT_TRUE(d.isVisible());
  EXPECT_TRUE(FFrm->MenuItem("MenDavedor")->isChecked());
  EXPECT_EQ(d.geometry().width(), 300);
  EXPECT_EQ(Table().NrOfColumns(), 2);

  // A script without hints hides the window.
  EXPECT_EQ(Run("summary\n"), 0);
  EXPECT_FALSE(d.isVisible());
  EXPECT_EQ(Run("davedor\nto the end of the file\n"), 0);
  EXPECT_EQ(d.Html(), "to the end of the file");
  // Without arguments the window gets this default size.
  EXPECT_EQ(d.geometry().size(), QSize(440, 198));
  EXPECT_EQ(Run("davedor(top,x)\n"), seInvalidParameter);

  // The Help menu reads the same block from a file.
  const QString file = Write("; start\n  DAVEDOR  \n<p>one</p>\ntwo/davedor\nsummary\n", "h.isc");
  // The keyword is found despite the blanks around it and its capitals. Unlike the run above, this
  // reader ends each line with a line break, the cut one included.
  EXPECT_EQ(ReadDavedorHints(file), "<p>one</p>\ntwo\n");
  EXPECT_EQ(ReadDavedorHints(Write("summary\n", "none.isc")), "");
  HomeDir = Path("scripts/");
  Write("davedor\n<p>first start</p>\n/davedor\n", "initial_startup.isc");
  // Emptied, hidden and unticked, so that the menu action finds no hints to show and has to read
  // them from the start script.
  d.SetHtml(EmptyDavedorHtml);
  d.hide();
  FFrm->MenuItem("MenDavedor")->setChecked(false);
  Davedor1Click();
  // The end mark stands on a line of its own: the empty text before it adds the second line break.
  EXPECT_EQ(d.Html(), "<p>first start</p>\n\n");
  HomeDir.clear();
}

TEST_F(CommandScripts, AScriptThatCannotBeOpened) {
  // No run reports -1, so the 0 checked below must have been written although nothing was read.
  int lines = -1;
  QString msg;
  EXPECT_EQ(FFrm->ExecuteScript(Path("scripts/none.isc"), lines, msg), seCannotOpenScript);
  EXPECT_EQ(lines, 0);
  EXPECT_EQ(msg, "cannot open script file");
  // A folder with the name of a script exists but cannot be read as one; it must give the same
  // code as a missing script.
  QDir().mkpath(Path("scripts/dir.isc"));
  EXPECT_EQ(FFrm->ExecuteScript(Path("scripts/dir.isc"), lines, msg), seCannotOpenScript);
}

int HandOverInThread(const QString &name, const QString &socket) {
  // The temporary object lives until the whole expression is done, so it is still there while
  // Finish works out the answer.
  return THandOverStart(name, socket).Finish();
}

TEST_F(CommandScripts, AScriptHandedOverBySecondStartAnswersItsCode) {
  TFileHandOverServer server;
  // The value returned here is the answer the second start receives, so the code of the script
  // must be passed on unchanged.
  server.OnFileReceived = [this](const QString &name) { return FFrm->WMCopyData(name); };
  ASSERT_TRUE(server.Listen(Path("hand.sock")));
  TFrmHCA listener;
  SetBroadcastForm(&listener);
  EXPECT_EQ(HandOverInThread(Write("resize(2,3)\n", "ok.isc"), Path("hand.sock")), 0);
  EXPECT_EQ(Table().NrOfRows(), 3);
  QCoreApplication::processEvents();
  // The second number is 0 for a script that altered the table; after a data file was loaded it is
  // 1.
  EXPECT_EQ(listener.Received.last(), QPoint(bcEverything, 0));
  ClearBroadcastForm("TFrmHCA");
  EXPECT_EQ(HandOverInThread(Write("summary\nsort(x)\n", "bad.isc"), Path("hand.sock")),
            seInvalidParameter);
  // The negative code of a formula must also survive the way back through the socket.
  EXPECT_EQ(HandOverInThread(Write("math\nC1 = fail\n/math\n", "math.isc"), Path("hand.sock")), -5);
}

// A command script runs to its end with no one to answer for what it starts (Python of a
// VrloPascal script is refused then): run as such, at start or handed over by a second start, it
// is marked so for its length.
TEST_F(CommandScripts, ARunIsMarkedAsOneNoOneCanBeAskedAbout) {
  std::vector<bool> during;
  // Replaces the handler of SetUp. minvers(99) raises a message in the middle of a run, which is
  // the moment to note the flag. TearDown removes this handler, which refers to a local list.
  OnMsgDialogShown = [&](TMessageForm &form) {
    during.push_back(ScriptRunUnattended);
    form.reject();
  };
  EXPECT_EQ(Run("minvers(99)\n"), 0);
  // The second way in: the name is left in StartFile and the start timer's handler runs it. It is
  // cleared afterwards, as it is global.
  StartFile = Write("minvers(99)\n", "start.isc");
  FFrm->TimerStartScriptTimer();
  StartFile.clear();
  EXPECT_EQ(FFrm->WMCopyData(Write("minvers(99)\n", "handed.isc")), 0);
  EXPECT_EQ(during, std::vector<bool>({true, true, true}));
  // The mark must be taken back after each run, or later scripts started by a user would be
  // treated as unattended too.
  EXPECT_FALSE(ScriptRunUnattended);
}

}  // namespace

#include "cmdscript_test.moc"
