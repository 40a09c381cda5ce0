// The small input dialogs, the comment editor and the plot-symbol dialog driven offscreen with
// QTest: their keys, focus rules, tool buttons and enabling, with a screenshot of each.
#include "shell/frmeditor.h"
#include "shell/frmindiag.h"
#include "shell/frmnumin.h"
#include "shell/frmplotsymbolssetup.h"
#include "shell/frmsimpleinput.h"

#include "charts/markselcontrol.h"
#include "controls/colsel.h"
#include "controls/languagefile.h"
#include "controls/translator.h"
#include "controls/minical.h"
#include "controls/numio.h"
#include "controls/numio2.h"
#include "controls/numrange.h"
#include "controls/onoffbut.h"
#include "datatable/datatable.h"
#include "shell/commdata.h"
#include "shell/currentdataset.h"
#include "shell/windowregistry.h"
#include "shellfixture.h"
#include "tests/common/testpaths.h"

#include <QCheckBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPointer>
#include <QTest>
#include <QTimer>
#include <QToolButton>

namespace {

// Runs the dialog modally while Act drives it; the result, or -1 when Act left it open (it is
// then closed).
int RunModal(QDialog &Dialog, const std::function<void()> &Act) {
  // The zero timer fires only once exec() runs its event loop, so Act meets a dialog that is
  // already shown. The lambda may capture locals by reference because exec() does not return
  // before the dialog is closed.
  bool open = false;
  QTimer::singleShot(0, &Dialog, [&] {
    // Without an active window there is no focus widget, and the tests that check or use the focus
    // would find none.
    QApplication::setActiveWindow(&Dialog);
    Act();
    // A dialog that accepted or rejected itself is hidden by now and keeps its own result. One
    // still visible has to be closed here, or exec() would never return; the flag then tells this
    // forced Rejected from one the dialog chose.
    open = Dialog.isVisible();
    if (open) Dialog.done(QDialog::Rejected);
  });
  const int result = Dialog.exec();
  return open ? -1 : result;
}

// Saves a picture of the widget as shell_<name>.png in the test output directory. A failed save
// fails the test, and the widget is hidden again afterwards.
void Snapshot(QWidget &w, const char *name) {
  w.show();
  EXPECT_TRUE(w.grab().save((VareloTestOutput() + QStringLiteral("/shell_%1.png")).arg(name)));
  w.hide();
}

class SmallDialogs : public ShellWorld {
 protected:
  // CloseOnEscape is a global that some tests switch off; setting it back here keeps that from
  // reaching the next test, even after a failed assertion.
  void TearDown() override {
    CloseOnEscape = true;
    ShellWorld::TearDown();
  }
};

TEST_F(SmallDialogs, NumInStartsAtZeroAndEnterAccepts) {
  TFrmNumIn d;
  EXPECT_EQ(d.NumIO1->text(), "0");
  EXPECT_DOUBLE_EQ(d.NumIO1->RangeHigh(), 1.7e308);
  EXPECT_EQ(RunModal(d,
                     [&] {
                       d.NumIO1->setFocus();
                       // The field already holds "0", so it is selected first and the typed number
                       // takes its place.
                       d.NumIO1->selectAll();
                       QTest::keyClicks(d.NumIO1, "-2.5e3");
                       QTest::keyClick(d.NumIO1, Qt::Key_Return);
                     }),
            QDialog::Accepted);
  EXPECT_DOUBLE_EQ(d.NumIO1->Value(), -2500);
  Snapshot(d, "numin");
}

// Enter after a refused key gives the number back and says why; the dialog closes at the next Enter.
TEST_F(SmallDialogs, NumInStaysOpenWhenEnterRefusesTheTypedText) {
  TFrmNumIn d;
  d.NumIO1->SetValue(7);
  bool open = false;
  EXPECT_EQ(RunModal(d,
                     [&] {
                       d.NumIO1->setFocus();
                       d.NumIO1->selectAll();
                       // The x is the refused key. The first Enter then brings back the 7 set
                       // above instead of taking a part of the typed text, and the second one
                       // accepts it.
                       QTest::keyClicks(d.NumIO1, "12x3", {}, 20);
                       QTest::keyClick(d.NumIO1, Qt::Key_Return, {}, 20);
                       // The state between the two Enters has to be noted here, since RunModal
                       // reports only how the dialog ended.
                       open = d.isVisible();
                       EXPECT_EQ(NumberNoteField(), d.NumIO1);
                       QTest::keyClick(d.NumIO1, Qt::Key_Return, {}, 20);
                     }),
            QDialog::Accepted);
  EXPECT_TRUE(open);
  EXPECT_DOUBLE_EQ(d.NumIO1->Value(), 7);
}

// A dialog asked again shows its last number selected, so the number typed replaces it; keys at
// a person's pace into whatever has the focus.
TEST_F(SmallDialogs, ValueDialogsReplaceTheLastNumberByTheTypedOne) {
  TFrmNumIn num;
  num.NumIO1->setText(QStringLiteral("13.0"));
  TFrmEdNum ed;
  ed.NIOInput->SetText(QStringLiteral("13.0"));
  const struct {
    QDialog *Dialog;
    // The two dialogs have input fields of different types, so each row carries its own way to
    // read the value.
    std::function<double()> Value;
  } rows[] = {{&num, [&] { return num.NumIO1->Value(); }},
              {&ed, [&] { return ed.NIOInput->Value(); }}};
  for (const auto &row : rows) {
    EXPECT_EQ(RunModal(*row.Dialog,
                       [&] {
                         // The keys go to whatever has the focus, not to a named field, so the
                         // test also covers that the dialog focuses its input on opening. A failed
                         // assertion leaves only this lambda; RunModal then closes the dialog and
                         // returns -1.
                         QWidget *input = QApplication::focusWidget();
                         ASSERT_NE(input, nullptr);
                         // If the old text were not selected, a 0 typed before or after "13.0"
                         // would still read as 13, and the check for 0 below would fail.
                         QTest::keyClicks(input, "0", {}, 150);
                         row.Dialog->accept();
                       }),
              QDialog::Accepted)
        << row.Dialog->objectName().toStdString();
    EXPECT_EQ(row.Value(), 0) << row.Dialog->objectName().toStdString();
  }
}

// The question a caller puts in the caption stands inside the dialog too, and follows a new one.
TEST_F(SmallDialogs, QuestionDialogsShowTheirCaptionInside) {
  TFrmNumIn num;
  TFrm2NumIn two;
  TFrmEdNum ed;
  TFrmEdString str;
  TFrmCheckLB check;
  for (QDialog *d : std::initializer_list<QDialog *>{&num, &two, &ed, &str, &check}) {
    const std::string name = d->objectName().toStdString();
    // Two titles in turn show that the label follows each change and is not filled just once.
    for (const QString &question :
         {QStringLiteral("Mean (reference value)"), QStringLiteral("Correlation (reference)")}) {
      d->setWindowTitle(question);
      d->show();
      // The dialogs are unrelated classes here, so the label is looked up by the object name they
      // share.
      auto *label = d->findChild<QLabel *>(QStringLiteral("LblCaption"));
      ASSERT_NE(label, nullptr) << name;
      EXPECT_EQ(label->text(), question) << name;
      EXPECT_TRUE(label->isVisible()) << name;
      d->hide();
    }
  }
}

// The digitizer's calibration point dialog is as wide as its title needs in a title bar, in
// every language.
TEST_F(SmallDialogs, TheCalibrationPointCaptionFitsTheTitleBar) {
  for (const TLanguage language : {lgGerman, lgFrench, lgSpanish, lgEnglish}) {
    QFile file(VareloSourceDir() + QStringLiteral("/resources/lang/") + LanguageFileName(language));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    Translator->LoadFromStream(file);
    // A new dialog for each language keeps a width gained from a longer title from helping the
    // next one.
    TFrm2NumIn two;
    // Four-digit numbers stand in for the coordinates, so the title is measured with wide values
    // filled in.
    const QString title = Translator->Translate("MSG_CALPOINT", {"1234", "1234"});
    two.setWindowTitle(title);
    two.show();
    EXPECT_GE(two.width(), TitleBarWidth(two, title)) << title.toStdString();
  }
  // The translator is shared by the whole program, so English is loaded again for the tests that
  // compare texts.
  LoadEnglishTexts();
}

TEST_F(SmallDialogs, EscapeFollowsTheSettingInTheNumberDialogs) {
  const struct {
    // With the setting on, Escape rejects the dialog; with it off the dialog stays open, which
    // RunModal reports as -1.
    bool Setting;
    int Result;
  } rows[] = {{true, QDialog::Rejected}, {false, -1}};
  for (const auto &row : rows) {
    CloseOnEscape = row.Setting;
    TFrmNumIn d;
    EXPECT_EQ(RunModal(d, [&] { QTest::keyClick(d.NumIO1, Qt::Key_Escape); }), row.Result);
    TFrmEdNum e;
    EXPECT_EQ(RunModal(e, [&] { QTest::keyClick(e.NIOInput, Qt::Key_Escape); }), row.Result);
  }
}

TEST_F(SmallDialogs, TwoNumbersRaiseTheUpperLimitOnFocus) {
  TFrm2NumIn d;
  EXPECT_EQ(d.NIO1->Text(), "50");
  EXPECT_EQ(d.NIO2->Text(), "50");
  // High is the limit expected once NIO2 gets the focus: 40 gives 80, twice the number, while 3
  // gives 10 and not 6.
  const struct {
    const char *Text;
    double High;
  } rows[] = {{"3", 10}, {"40", 80}};
  EXPECT_EQ(RunModal(d,
                     [&] {
                       EXPECT_EQ(QApplication::focusWidget(), d.NIO1);
                       // Both digits of the starting "50" are selected, so typing replaces them.
                       EXPECT_EQ(d.NIO1->SelEnd() - d.NIO1->SelBegin(), 2);
                       for (const auto &row : rows) {
                         // The limit is worked out when NIO2 receives the focus. It has to lose it
                         // first, because setFocus() on a field that already has the focus sends
                         // no focus event.
                         d.NIO1->setFocus();
                         d.NIO2->SetText(QLatin1String(row.Text));
                         d.NIO2->setFocus();
                         EXPECT_DOUBLE_EQ(d.NIO2->RangeHigh(), row.High) << row.Text;
                         EXPECT_EQ(d.NIO2->SelEnd() - d.NIO2->SelBegin(), int(qstrlen(row.Text)));
                       }
                       // Key_Enter is the key of the number pad; the other tests press Key_Return,
                       // the main one.
                       QTest::keyClick(d.NIO2, Qt::Key_Enter);
                     }),
            QDialog::Accepted);
  Snapshot(d, "2numin");
}

TEST_F(SmallDialogs, EdNumKeepsItsInputNarrowerThanTheWindow) {
  TFrmEdNum d;
  d.resize(300, 100);
  d.show();
  // The margin differs between the first showing and a later resize: 40 pixels here, but 21 after
  // the window has been resized while visible.
  EXPECT_EQ(d.NIOInput->width(), d.width() - 40);
  d.resize(400, 100);
  // Lets pending resize and layout events run before the width is measured.
  QApplication::processEvents();
  EXPECT_EQ(d.NIOInput->width(), d.width() - 21);
  Snapshot(d, "ednum");
}

TEST_F(SmallDialogs, EdStringAcceptsWithEnterAndEscapeInTheEditAlwaysCancels) {
  // Switched off on purpose: Escape in this edit rejects the dialog whatever the setting says,
  // unlike in the number dialogs.
  CloseOnEscape = false;
  TFrmEdString d;
  EXPECT_EQ(RunModal(d,
                     [&] {
                       QTest::keyClicks(d.Edit, "name");
                       QTest::keyClick(d.Edit, Qt::Key_Return);
                     }),
            QDialog::Accepted);
  EXPECT_EQ(d.Edit->text(), "name");
  EXPECT_EQ(RunModal(d, [&] { QTest::keyClick(d.Edit, Qt::Key_Escape); }), QDialog::Rejected);
  // A proposed text (the script debugger proposes the word at the caret) is typed over, not
  // extended: "program" and a typed "i" gave the watch "programi".
  d.Edit->setText("program");
  EXPECT_EQ(RunModal(d,
                     [&] {
                       QTest::keyClicks(d.Edit, "i");
                       QTest::keyClick(d.Edit, Qt::Key_Return);
                     }),
            QDialog::Accepted);
  EXPECT_EQ(d.Edit->text(), "i");
  Snapshot(d, "edstring");
}

TEST_F(SmallDialogs, CheckListKeepsTheTicksTheUserSets) {
  TFrmCheckLB d;
  d.AddEntry("alpha", true);
  d.AddEntry("beta", false);
  // The ticks are changed on the list items, as a click would do, and Checked() must report these
  // and not the values passed to AddEntry.
  d.CLB->item(1)->setCheckState(Qt::Checked);
  d.CLB->item(0)->setCheckState(Qt::Unchecked);
  EXPECT_FALSE(d.Checked(0));
  EXPECT_TRUE(d.Checked(1));
  // Index 2 lies past the two entries and counts as not ticked.
  EXPECT_FALSE(d.Checked(2));
  Snapshot(d, "checklb");
}

TEST_F(SmallDialogs, CalendarIsKeptAndADoubleClickAccepts) {
  TFrmCalendar &d = FrmCalendar();
  // Each call returns the same instance, which stays alive after it is closed; that is why the
  // test deletes it at the end.
  EXPECT_EQ(&d, &FrmCalendar());
  EXPECT_EQ(RunModal(d, [&] { d.AuxCalendar->OnDblClick(d.AuxCalendar); }), QDialog::Accepted);
  Snapshot(d, "calendar");
  delete &d;
}

TEST_F(SmallDialogs, InDiagFreesItselfAndTheNextRequestBuildsANewOne) {
  // The factory lets CreateRegisteredForm build the form by name. The registration is global and
  // is taken back at the end of the test.
  RegisterWindowClass("TFrmInDiag", {[] { return new TFrmInDiag; }, true, {}});
  // The QPointer turns null when the form is destroyed, which is how the test sees that it freed
  // itself.
  QPointer<TFrmInDiag> first = qobject_cast<TFrmInDiag *>(CreateRegisteredForm("TFrmInDiag"));
  ASSERT_TRUE(first);
  EXPECT_EQ(first->NumCompos, 0);
  auto *edit = new QLineEdit(first->ComponentArea());
  first->NumCompos = 1;
  // CompArray is filled from index 1, so NumCompos is also the index of the last component.
  first->CompArray[1] = edit;
  // The handler is what makes Return in a component added at run time accept the dialog.
  first->InstallKeyHandler(edit);
  EXPECT_EQ(RunModal(*first, [&] { QTest::keyClick(edit, Qt::Key_Return); }), QDialog::Accepted);
  // The form is deleted through a posted event, and the loop of exec() has already ended, so the
  // event is delivered by hand. Until then the form is still there.
  QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_FALSE(first);
  EXPECT_EQ(GlobalForm("TFrmInDiag"), nullptr);
  // The second form must start without the component and the edit that were added to the first.
  auto *second = qobject_cast<TFrmInDiag *>(CreateRegisteredForm("TFrmInDiag"));
  ASSERT_NE(second, nullptr);
  EXPECT_EQ(second->CompArray[1], nullptr);
  EXPECT_TRUE(second->ComponentArea()->findChildren<QLineEdit *>().isEmpty());
  Snapshot(*second, "indiag");
  delete second;
  UnregisterWindowClass("TFrmInDiag");
}

class CommentEditor : public SmallDialogs {};

TEST_F(CommentEditor, TagButtonsWrapTheSelection) {
  TFrmEditor d;
  // The member pointers let one loop press each button on a freshly selected "word". NewLineClick
  // is the exception to the wrapping: it keeps the word and puts the tag behind it.
  const struct {
    void (TFrmEditor::*Click)();
    const char *Result;
  } rows[] = {{&TFrmEditor::BoldClick, "<b>word</b>"},
              {&TFrmEditor::ItalicClick, "<i>word</i>"},
              {&TFrmEditor::LinkClick, "<a href=\"http://www.\">word</a>"},
              {&TFrmEditor::NewLineClick, "word<br>"}};
  for (const auto &row : rows) {
    d.MmScript->setPlainText("word");
    d.MmScript->selectAll();
    (d.*row.Click)();
    EXPECT_EQ(d.MmScript->toPlainText(), row.Result);
  }
  d.MmScript->setPlainText("word");
  d.MmScript->selectAll();
  // The callback takes the place of the colour dialog, and its result tells whether a colour was
  // chosen. TColor keeps red in its lowest byte, so 0x0000FF becomes #FF0000 in HTML, where red
  // comes first.
  d.OnChooseColor = [](TColor &c) {
    c = 0x0000FF;
    return true;
  };
  d.ColorClick();
  EXPECT_EQ(d.MmScript->toPlainText(), "<font color=#FF0000>word</font>");
  // A cancelled choice must leave the text as it is, without an empty tag.
  d.OnChooseColor = [](TColor &) { return false; };
  d.ColorClick();
  EXPECT_EQ(d.MmScript->toPlainText(), "<font color=#FF0000>word</font>");
}

TEST_F(CommentEditor, ClearThenUndoRestoresExactlyAndASecondClearReplacesTheCopy) {
  TFrmEditor d;
  // The blank line, the leading blanks and the trailing one show that the copy is kept unchanged.
  d.MmScript->setPlainText("line one\n\n  line three ");
  d.ClearClick();
  EXPECT_TRUE(d.MmScript->toPlainText().isEmpty());
  EXPECT_TRUE(d.SButUndo->isEnabled());
  d.UndoClick();
  EXPECT_EQ(d.MmScript->toPlainText(), "line one\n\n  line three ");
  // Undo uses up the copy, so its button is disabled until the next clear.
  EXPECT_FALSE(d.SButUndo->isEnabled());
  d.MmScript->setPlainText("other");
  d.ClearClick();
  d.UndoClick();
  EXPECT_EQ(d.MmScript->toPlainText(), "other");
}

TEST_F(CommentEditor, VariableTableListsTheColumnsEscaped) {
  TDataTable &t = CurrentDataTable();
  t.Resize(2, 1);
  // The name holds the characters that would break the markup: <, & and the quotes.
  t.SetColName(1, "a<b & \"c\"");
  t.SetColName(2, "kind");
  t.SetMScaleType(2, stNominal);
  TFrmEditor d;
  d.VariableTableClick();
  const QString text = d.MmScript->toPlainText();
  EXPECT_TRUE(
      text.startsWith("\n<p>\n<table align=center border=1 cellspacing=0 cellpadding=4>"
                      "\n<tr><td class=head><b>Variable</b></td>"));
  EXPECT_TRUE(
      text.contains("\n<tr><td>a&lt;b &amp; &quot;c&quot;</td><td>interval</td>"
                    "<td>...</td></tr>"));
  EXPECT_TRUE(text.contains("\n<tr><td>kind</td><td>nominal</td><td>...</td></tr>"));
  EXPECT_TRUE(text.endsWith("\n</table>\n"));
  Snapshot(d, "commenteditor");
}

TEST_F(SmallDialogs, PlotSymbolsEnableTheSelectorAndTheBaseColourByTheirSwitches) {
  TFrmPlotSymbolsSetup d;
  d.SetSelectedSymbol(5);
  // Attribute code 2 makes the symbol follow an attribute, so the selector and its label are
  // disabled; code 0 gives the choice back.
  d.SetAttributeCode(2);
  d.show();
  EXPECT_FALSE(d.MkSelSy->Model().Enabled());
  EXPECT_FALSE(d.LblSyAvail->isEnabled());
  EXPECT_FALSE(d.MkSelSy->Model().ShowZeroAsCross());
  QTest::mouseClick(d.OOButAttribNone, Qt::LeftButton);
  EXPECT_TRUE(d.MkSelSy->Model().Enabled());
  EXPECT_EQ(d.AttributeCode(), 0);
  // The attribute buttons exclude each other, so pressing one releases the other.
  EXPECT_FALSE(d.OOButAttribClNum->OnOff());
  // Each click toggles the box: class colours on disables the base colour, off enables it again.
  d.CBClColors->click();
  EXPECT_FALSE(d.CSelBaseCol->Enabled());
  EXPECT_FALSE(d.LblSyCols->isEnabled());
  d.CBClColors->click();
  EXPECT_TRUE(d.CSelBaseCol->Enabled());
  // Symbol 5 was set while the selector was disabled and must outlast all the switching.
  EXPECT_EQ(d.SelectedSymbol(), 5);
  Snapshot(d, "plotsymbols");
}

}  // namespace
