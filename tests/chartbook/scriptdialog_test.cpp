// The dialog a script assembles, driven offscreen: the results of the three functions, what
// the configuration keys do to the components, and what ShowDialog returns and traces.
#include "chartbook_helpers.h"

#include "controls/numio2.h"
#include "datatable/datatable.h"
#include "datatable/grid/ntabed.h"
#include "shell/frmindiag.h"
#include "tests/common/testpaths.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QTimer>

namespace {

class ScriptDialog : public ChartbookTest {
 protected:
  // The dialog is a global form that outlives the run which created it, so it is removed here
  // before the next test looks for one. Deleting a null pointer does nothing.
  ~ScriptDialog() override { delete Dialog(); }
  // Looks the form up anew at each call instead of keeping a pointer, and gives null when there is
  // none.
  static TFrmInDiag *Dialog() {
    return qobject_cast<TFrmInDiag *>(GlobalForm(QStringLiteral("TFrmInDiag")));
  }
  // Passes the dialog on as a TFrmInDiag, a cast without a check, so the script must open no other
  // modal dialog. The default Prepare is empty and calling it would throw, hence the test inside.
  void Answer(bool accept, std::function<void(TFrmInDiag &)> Prepare = {}) {
    AnswerModal(accept, [Prepare](QDialog &d) {
      if (Prepare) Prepare(static_cast<TFrmInDiag &>(d));
    });
  }
};

TEST_F(ScriptDialog, CreateDialogRefusesTooManyComponentsAndMismatchedCaptions) {
  // Starts without a dialog, so that the null pointer at the end proves the refused calls created
  // none.
  delete Dialog();
  RunOk(
      QStringLiteral("var g: TGcArray; s: TStrArray; i: integer; begin\n"
                     "  SetLength(g, 21); SetLength(s, 21);\n"
                     "  for i := 0 to 20 do begin g[i] := gcEdit; s[i] := 'e'; end;\n"
                     "  Keep(CreateDialog(100, 5, 'x', g, s));\n"
                     "  SetLength(g, 3); SetLength(s, 2);\n"
                     "  Keep(CreateDialog(100, 5, 'x', g, s));\n"
                     "  Keep(ConfigDlgComponent(1, 'val=1'));\n"
                     "  Keep(ShowDialog[0]);\n"
                     "end."));
  // 21 components give -1, three components with two captions give -2. As no dialog came into
  // being, configuring a component and showing the dialog give -1 as well.
  EXPECT_EQ(Kept, std::vector<double>({-1, -2, -1, -1}));
  EXPECT_EQ(Dialog(), nullptr);
}

TEST_F(ScriptDialog, ConfigurationKeysSetTheComponents) {
  RunOk(QStringLiteral(
      "var g: TGcArray; s: TStrArray; begin\n"
      "  SetLength(g, 4); SetLength(s, 4);\n"
      "  g[0] := gcNumio; g[1] := gcRadioBox; g[2] := gcNTabEd; g[3] := gcDropDown;\n"
      "  s[0] := 'n'; s[1] := 'Colour|Pick one'; s[2] := 'grid'; s[3] := 'list';\n"
      "  Keep(CreateDialog(120, 5, 'Settings', g, s));\n"
      "  Keep(ConfigDlgComponent(1, 'val=5;top=40'));\n"
      "  Keep(ConfigDlgComponent(1, 'high=12.5; low = 0.25'));\n"
      "  Keep(ConfigDlgComponent(2, 'opt=red|green|blue; val=3'));\n"
      "  Keep(ConfigDlgComponent(4, 'opt=a\\|b|c'));\n"
      "  Keep(ConfigDlgComponent(3, 'ncol=3; nrow=2; cname[2]=Weight; retcol=9; whatever=1'));\n"
      "  Keep(ConfigDlgComponent(25, 'val=1'));\n"
      "  Keep(ConfigDlgComponent(6, 'val=1'));\n"
      "end."));
  // The first 0 is from CreateDialog. The unknown key "whatever" does not turn its call into an
  // error, but the numbers 25 and 6 name none of the four components and give -2.
  EXPECT_EQ(Kept, std::vector<double>({0, 0, 0, 0, 0, 0, -2, -2}));
  TFrmInDiag &d = *Dialog();
  EXPECT_EQ(d.windowTitle(), u"Settings");
  // The script's arrays start at 0 and CompArray at 1, so g[0] is found at CompArray[1]. The casts
  // in this test rely on the order in which the script lists the kinds.
  auto &numio = *static_cast<TNumIO2 *>(d.CompArray[1]);
  EXPECT_EQ(numio.Value(), 5);
  EXPECT_EQ(numio.y(), 40);
  // reals are read with ".", whatever the program's decimal separator
  EXPECT_EQ(numio.RangeHigh(), 12.5);
  // Written as "low = 0.25" after a blank, so spaces around the key and the equals sign must be
  // accepted.
  EXPECT_EQ(numio.RangeLow(), 0.25);
  const auto radios = d.CompArray[2]->findChildren<QRadioButton *>();
  // Guards the index below. The key val counts the options from 1, so val=3 checks the last one,
  // radios[2].
  ASSERT_EQ(radios.size(), 3);
  EXPECT_TRUE(radios[2]->isChecked());
  // The caption "Colour|Pick one" is divided at the bar: the first part goes to the label, the
  // second to the box's own title.
  EXPECT_EQ(static_cast<QGroupBox *>(d.CompArray[2])->title(), u"Pick one");
  EXPECT_EQ(d.LblArray[2]->text(), u"Colour");
  auto *list = static_cast<QComboBox *>(d.CompArray[4]);
  // The script text is a\|b|c: the bar after the backslash belongs to the item and the other one
  // separates, which makes two items and not three.
  ASSERT_EQ(list->count(), 2);
  EXPECT_EQ(list->itemText(0), u"a|b");
  EXPECT_EQ(list->itemText(1), u"c");
  const TDataTable &t = *static_cast<TNTabEd *>(d.CompArray[3])->Data;
  EXPECT_EQ(t.NrOfColumns(), 3);
  EXPECT_EQ(t.ColName(2), u"Weight");
  // The grid has three columns and was given retcol=9; the entry must be 1 and not 9.
  EXPECT_EQ(d.CompAuxPars[3], 1);
  EXPECT_EQ(t.CellState(2, 1), 16);
  EXPECT_EQ(t.CellState(1, 1), 0);
}

TEST_F(ScriptDialog, ABadIntegerEndsTheRunAfterTheItemsBefore) {
  // Uses Run because the run is expected to fail. The items are taken from left to right, so
  // val=abc is already in the edit field when top=x1 stops the script, and the dialog stays
  // available for the check.
  ASSERT_EQ(Run(QStringLiteral("var g: TGcArray; s: TStrArray; begin\n"
                               "  SetLength(g, 1); SetLength(s, 1); g[0] := gcEdit;\n"
                               "  CreateDialog(100, 5, 'x', g, s);\n"
                               "  ConfigDlgComponent(1, 'val=abc;top=x1');\n"
                               "end.")),
            -1);
  EXPECT_EQ(static_cast<QLineEdit *>(Dialog()->CompArray[1])->text(), u"abc");
}

TEST_F(ScriptDialog, ShowDialogReturnsTheValuesOnOkAndMinusTwoWhenCancelled) {
  // Element 0 of the result tells how the dialog ended and the components' values follow, so three
  // components make a length of 4. A cancelled dialog returns one element, and the test for length
  // 4 keeps the script from reading beyond it.
  const QString script = QStringLiteral(
      "var g: TGcArray; s: TStrArray; r: TVariantArray; begin\n"
      "  SetLength(g, 3); SetLength(s, 3);\n"
      "  g[0] := gcEdit; g[1] := gcCheckbox; g[2] := gcLabel;\n"
      "  CreateDialog(100, 5, 'x', g, s);\n"
      "  r := ShowDialog;\n"
      "  Keep(Length(r)); Keep(r[0]);\n"
      "  if Length(r) = 4 then begin couts(r[1]); if r[2] then couts('checked'); end;\n"
      "end.");
  Answer(true, [](TFrmInDiag &d) {
    static_cast<QLineEdit *>(d.CompArray[1])->setText(QStringLiteral("abc"));
    static_cast<QCheckBox *>(d.CompArray[2])->setChecked(true);
  });
  RunOk(script);
  EXPECT_EQ(Kept, std::vector<double>({4, 0}));
  // The trace quotes the edit field's text, prints the checkbox as TRUE and shows a star for the
  // label.
  EXPECT_TRUE(Output.Lines().contains(QStringLiteral("ShowDialog(): 0,\"abc\",TRUE,*")))
      << Output.Text().toStdString();
  EXPECT_TRUE(Output.Lines().contains(QStringLiteral("checked")));
  Output.Clear();
  Answer(false);
  RunOk(script);
  // Length 1 and the code -2: no component values come back from a cancelled dialog.
  EXPECT_EQ(Kept, std::vector<double>({1, -2}));
}

// A picture of an assembled dialog beside the build, for looking at.
TEST_F(ScriptDialog, PictureOfAnAssembledDialog) {
  // The script assembles the dialog without calling ShowDialog, so nothing blocks and no answer
  // has to be prepared.
  RunOk(QStringLiteral(
      "var g: TGcArray; s: TStrArray; begin\n"
      "  SetLength(g, 8); SetLength(s, 8);\n"
      "  g[0] := gcEdit; g[1] := gcNumio; g[2] := gcCheckbox; g[3] := gcLabel;\n"
      "  g[4] := gcRadioBox; g[5] := gcDropDown; g[6] := gcNTabEd; g[7] := gcColorSel;\n"
      "  s[0] := 'Name'; s[1] := 'Width'; s[2] := 'Log scale'; s[3] := 'Note';\n"
      "  s[4] := 'Mode|Mode'; s[5] := 'Kind'; s[6] := 'Weights'; s[7] := 'Colour';\n"
      "  CreateDialog(110, 5, 'Assembled dialog', g, s);\n"
      "  ConfigDlgComponent(1, 'val=sample');\n"
      "  ConfigDlgComponent(2, 'val=2.5;prec=2;box=checked');\n"
      "  ConfigDlgComponent(4, 'val=read only text');\n"
      "  ConfigDlgComponent(7, 'ncol=2;nrow=3;cname[1]=w');\n"
      "end."));
  TFrmInDiag &d = *Dialog();
  // Shown without a modal loop, so the test keeps control and can take the picture itself.
  d.show();
  Settle();
  const QImage shot = d.grab().toImage();
  EXPECT_FALSE(shot.isNull());
  shot.save((VareloTestOutput() + QStringLiteral("/scriptdialog.png")));
  // the dialog holds its last component
  EXPECT_GE(d.ComponentArea()->height(), d.CompArray[8]->geometry().bottom());
}

}  // namespace
