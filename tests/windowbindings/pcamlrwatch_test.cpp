// The debugger's watch texts of the PCA and MLR windows and of a random forest, read in a real
// paused run; a window closed meanwhile shows an error text, never a failure.
#include "windowscriptworld.h"

#include "shell/frmwindowframe.h"
#include "shell/windowregistry.h"
#include "tests/scripteditor/watch_helpers.h"

#include <QCoreApplication>

#include <map>

namespace {

// Runs scripts under the debugger and compares the watch texts read at chosen script rows with
// expected ones. Expect must come first, since it records both the expressions to evaluate and the
// texts they should give; Debug then runs the script and fills Texts, and Check compares. AtStop
// lets a test act during a stop, here to close a window whose watches must then show an error text
// while the run still ends with 0.
struct TWatchCase {
  const char *Expr;
  const char *Text;
};

class WindowWatches : public WindowScriptWorld {
 protected:
  void TearDown() override {
    // Deleting null does nothing, so a form that a test closed or never opened needs no check
    // here.
    for (const char *w : {"TFrmPCA", "TFrmMLR"}) delete GlobalForm(QLatin1String(w));
    WindowScriptWorld::TearDown();
  }
  std::map<int, QStringList> Stops, Texts;
  std::function<void(int Row)> AtStop;
  int Debug(const QString &Source) { return DebugWatches(*Runner, Source, Stops, Texts, AtStop); }
  // Call this once per row: expressions are appended to Stops, but the cases in Rows are replaced,
  // and Check pairs the two by index.
  void Expect(int Row, const std::vector<TWatchCase> &Cases) {
    for (const TWatchCase &c : Cases) Stops[Row] << QLatin1String(c.Expr);
    Rows[Row] = Cases;
  }
  void Check() {
    for (const auto &[row, cases] : Rows) {
      // A row the run never reached yields an empty list here, so the size check reports it and
      // also keeps the indexing below in bounds.
      ASSERT_EQ(Texts[row].size(), int(cases.size())) << row;
      for (size_t i = 0; i < cases.size(); ++i)
        EXPECT_EQ(Texts[row][int(i)], cases[i].Text) << cases[i].Expr;
    }
  }
  std::map<int, std::vector<TWatchCase>> Rows;
};

// Rows count from 1 at the var line, so row 13 is "n := 1" and row 14 is "n := 2"; adding a line
// above them shifts the stops.
const char *Windows = R"(var l: TIntArray; n: integer;
begin
  PCAGui(1);
  SetLength(l, 2); l[0] := 1; l[1] := 3;
  FrmPCA.LoadDescriptors(l);
  FrmPCA.Calculate;
  FrmPCA.PCXAxis := 2;
  FrmPCA.ResultsTab := 3;
  FrmPCA.SymbolColor := clRed;
  MLRGui;
  FrmMLR.ModelThroughOrigin := true;
  FrmMLR.SymbolIndex := 12;
  n := 1;
  n := 2;
end.)";

TEST_F(WindowWatches, PCAAndMLRWindows) {
  // At row 13 all window properties are set. The class text of frmpca is asked for again after two
  // failing expressions and must be unchanged.
  Expect(13, {
                 {"frmpca", "class TFRMPCA"},
                 {"FrmPCA.Scaling", "1"},
                 {"frmpca.pcxaxis", "2"},
                 {"frmpca.pcyaxis", "2"},
                 {"frmpca.resultstab", "3"},
                 {"frmpca.symbolcolor", "$000000FF (clRed)"},
                 {"frmpca.useclasscolors", "TRUE"},
                 {"frmpca.attributedisplaymode", "0"},
                 {"frmpca.windowstate", "'wsNormal'"},
                 {"frmpca.attachedform", "TRUE"},
                 {"frmpca.scaling[1]", "(syntax error)"},
                 {"frmpca.calculate", "(unknown property)"},
                 {"frmpca", "class TFRMPCA"},
                 {"frmmlr.modelthroughorigin", "TRUE"},
                 {"frmmlr.symbolindex", "12"},
                 {"frmmlr.resultstab", "1"},
                 {"frmmlr.scaling", "(unknown property)"},
             });
  // the user closes the PCA window while the run stands at the next stop
  AtStop = [](int Row) {
    if (Row != 14) return;
    CloseFramedWindow(qobject_cast<QWidget *>(GlobalForm(QStringLiteral("TFrmPCA"))));
    // Carries out pending deferred deletions now, because the paused script has not returned to
    // the event loop that would do it.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  };
  Expect(14, {{"frmpca.scaling", "(invalid value)"}, {"frmmlr.symbolindex", "12"}});
  ASSERT_EQ(Debug(QString::fromLatin1(Windows)), 0) << Out().join('\n').toStdString();
  Check();
}

const char *Forest = R"(var f: TRndForest; i: integer;
begin
  f := TRndForest.Create(nil);
  f.ResizeTrnData(2, 6);
  for i := 1 to 6 do
  begin
    f.TrnDataX.Elem[1, i] := i;
    f.TrnDataX.Elem[2, i] := i mod 2;
    f.TrnDataY[i] := 2 * i;
  end;
  f.NTrees := 10;
  f.RPar := 0.5;
  f.Caption := 'doubles';
  f.CreationDate := EncodeDateTime(2024, 3, 5, 6, 7, 8, 0);
  i := 0;
  f.Free;
end.)";

TEST_F(WindowWatches, RandomForest) {
  // Row 15 is "i := 0", after the data are filled but with no training, hence the zero estimates
  // and the empty importance list. TrnDataY[i] is 2 * i, so element 3 reads 6; index 7 lies past
  // the six samples. Elem[2, 3] is 3 mod 2 = 1.
  Expect(15, {
                 {"f", "class TRNDFOREST"},
                 {"f.nsamples", "6"},
                 {"f.ntrees", "10"},
                 {"f.rpar", "0.5000"},
                 {"f.caption", "'doubles'"},
                 {"f.author", "'N.N.'"},
                 {"f.modelfpath", "''"},
                 {"f.creationdate", "'2024-03-05 06:07:08'"},
                 {"f.trndatay", "[2.000,4.000,6.000,8.000,10.00,12.00]"},
                 {"f.trndatay[3]", "6.0000"},
                 {"f.trndatay[7]", "(invalid parameter)"},
                 {"f.yhat[1]", "0.0000"},
                 {"f.varimp", "[]"},
                 {"f.trndatax.nrofcolumns", "2"},
                 {"f.trndatax.elem[2,3]", "1.0000"},
                 {"f.trndatax", "(syntax error)"},
                 {"f.report",
                  "0.0000,0.0000,0.0000,0.0000,0.0000; OOB: "
                  "0.0000,0.0000,0.0000,0.0000,0.0000"},
                 {"f.clthresh", "0.5000"},
                 {"f.trndatafname", "(unknown property)"},
             });
  ASSERT_EQ(Debug(QString::fromLatin1(Forest)), 0) << Out().join('\n').toStdString();
  Check();
}

}  // namespace
