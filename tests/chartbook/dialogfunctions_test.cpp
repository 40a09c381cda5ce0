// The dialog functions driven offscreen: a timer answers the modal dialog the script opens.
#include "chartbook_helpers.h"

#include "controls/frmseldir.h"
#include "controls/numio2.h"
#include "scripting/library/writerule.h"

#include <QDialog>
#include <QFileDialog>
#include <QLineEdit>
#include <QTimer>

namespace {

class DialogFunctions : public ChartbookTest {
 protected:
  // Has to be called before the script runs, because the run stays inside the modal dialog until
  // something answers it.
  void Answer(bool accept, std::function<void(QDialog &)> Prepare = {}) {
    AnswerModal(accept, std::move(Prepare));
  }
};

TEST_F(DialogFunctions, NumDialogRefusesARealFormatWithoutDigits) {
  // Neither 0 digits for itFloat nor 16 for itExp may open a dialog, so no answer is prepared.
  // Both calls give -2 and v keeps its 1.5.
  RunOk(
      QStringLiteral("var v: double; begin v := 1.5; "
                     "Keep(NumDialog(v, itFloat, 0, 'c', 'l', 'r', 1, 0, 10)); "
                     "Keep(NumDialog(v, itExp, 16, 'c', 'l', 'r', 1, 0, 10)); Keep(v); end."));
  EXPECT_EQ(Kept, std::vector<double>({-2, -2, 1.5}));
  // The trace prints reals with three significant digits: 1.5 as 1.50, 0 as 0.00 and 10 as 10.0.
  EXPECT_EQ(Output.Lines().first(),
            "NumDialog (1.50,itFloat,0,\"c\",\"l\",\"r\",1.00,0.00,10.0): -2");
}

TEST_F(DialogFunctions, NumDialogShowsAnIntegerInputAndTakesTheValueOnOk) {
  Answer(true, [](QDialog &d) {
    auto *in = d.findChild<TNumIO2 *>();
    // Leaves just the lambda, not the test; the kept values are still checked after the run.
    ASSERT_NE(in, nullptr);
    EXPECT_EQ(in->InputFormat(), itInt);
    EXPECT_EQ(in->RangeHigh(), 10);
    EXPECT_EQ(d.windowTitle(), u"How many");
    in->SetValue(7);
  });
  RunOk(QStringLiteral("var v: double; begin v := 3; "
                       "Keep(NumDialog(v, itInt, 0, 'How many', 'n', '', 1, 0, 10)); Keep(v); "
                       "end."),
        false);
  // The expectations inside the lambda count for nothing if no dialog ever opened, so its opening
  // is checked separately.
  EXPECT_TRUE(Answered);
  // 0 is the result for OK, and 7 shows that the dialog's value was written back into the script's
  // variable v.
  EXPECT_EQ(Kept, std::vector<double>({0, 7}));
  // The answer is prepared anew for the second dialog, this time to cancel it.
  Answer(false);
  RunOk(QStringLiteral("var v: double; begin v := 3; "
                       "Keep(NumDialog(v, itInt, 0, 'c', 'n', '', 1, 0, 10)); Keep(v); end."),
        false);
  // Cancelling gives -1 and leaves v at 3. The list holds the second run's two values alone, so
  // the first run's 0 and 7 are gone.
  EXPECT_EQ(Kept, std::vector<double>({-1, 3}));
}

TEST_F(DialogFunctions, TextDialogGivesTheTextOnOkAndNothingWhenCancelled) {
  Answer(true, [](QDialog &d) {
    auto *edit = d.findChild<QLineEdit *>();
    EXPECT_EQ(edit->text(), u"start");
    // The third argument of TextDialog, true in this call, selects the hidden input.
    EXPECT_EQ(edit->echoMode(), QLineEdit::Password);
    edit->setText(QStringLiteral("secret"));
  });
  RunOk(QStringLiteral("begin couts(TextDialog('start', 'Password', true)); end."), false);
  EXPECT_EQ(Output.Lines(), QStringList({"secret"}));
  // Empties the output so that the exact comparison below sees the second run's lines alone.
  Output.Clear();
  Answer(false);
  // The brackets make an empty result visible: it prints as [] and can be told from a line that
  // was never written.
  RunOk(QStringLiteral("begin couts('[' + TextDialog('x', 'c', false) + ']'); end."), false);
  EXPECT_EQ(Output.Lines(), QStringList({"[]"}));
}

TEST_F(DialogFunctions, SelectMultiFileCancelledLeavesTheListAsItWas) {
  Answer(false, [this](QDialog &d) {
    auto *f = qobject_cast<QFileDialog *>(&d);
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(f->fileMode(), QFileDialog::ExistingFiles);
    EXPECT_EQ(f->windowTitle(), u"Pick");
    // The script passes an empty start folder, which must open the dialog in the work folder. QDir
    // gives its path without a closing slash while WorkDir ends in one, hence the added character.
    EXPECT_EQ(QDir(f->directory()).absolutePath() + u'/', WorkDir);
  });
  RunOk(
      QStringLiteral("var l: TStringList; begin l := TStringList.Create; l.Add('kept'); "
                     "Keep(SelectMultiFile('', '*.txt', 'Pick', l)); Keep(l.Count); "
                     "couts(l[0]); l.Free; end."));
  EXPECT_TRUE(Answered);
  // -1 is the cancelled result; the count of 1 and the text below show that the entry added before
  // the call is still there.
  EXPECT_EQ(Kept, std::vector<double>({-1, 1}));
  EXPECT_TRUE(Output.Lines().contains(QStringLiteral("kept")));
  EXPECT_TRUE(Output.Lines().contains(
      QStringLiteral("SelectMultiFile (\"\",\"*.txt\",\"Pick\", FileList): -1")));
}

// One dialog call and what it may open up. Paths in Picked and Writable are relative to the test's
// project folder.
struct TPickCase {
  const char *Name;
  const char *Call;    // the dialog call, FOLDER standing for the start folder
  const char *Picked;  // the file picked in it; empty for the folder dialog
  // Must be spelled exactly as in the test's probe list; a probe that is not named here is
  // expected to be refused.
  QStringList Writable;
};

class DialogPicks : public DialogFunctions, public testing::WithParamInterface<TPickCase> {};

// A handed script asks "Select the input data" with its own start folder: a file picked to be
// read makes nothing writable, a save dialog's pick that file alone, and only the folder dialog
// a folder.
TEST_P(DialogPicks, WidenTheWriteRuleOnlyAsFarAsTheUserMeant) {
  const TPickCase &c = GetParam();
  const QString folder = Dir.filePath(QStringLiteral("project"));
  // mkpath also creates the missing project folder above sub.
  QDir(folder).mkpath(QStringLiteral("sub"));
  // These two exist beforehand while out.txt and run.sh do not, so the probes cover appending to
  // an existing file as well as creating a new one.
  for (const char *f : {"a.txt", "sub/Makefile"}) {
    QFile file(folder + u'/' + QLatin1String(f));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("kept");
  }
  const QString picked = QLatin1String(c.Picked);
  // Answers both kinds of dialog. Whatever is not a QFileDialog is taken for the folder dialog
  // without a check, so a case that opens a third kind needs its own branch.
  Answer(true, [&](QDialog &d) {
    if (auto *files = qobject_cast<QFileDialog *>(&d))
      files->selectFile(folder + u'/' + picked);
    else
      static_cast<TFrmSelDir &>(d).FldTree->SelectPath(folder);
  });
  const QStringList probes = {"a.txt", "out.txt", "sub/Makefile", "run.sh"};
  // Collects one try block per probe, so that a refused write does not end the run before the
  // later probes. For a.txt it prints either "wrote a.txt" or "refused a.txt". The attempts must
  // be part of the script that opens the dialog, as the choices do not outlast the run.
  QString attempts;
  for (const QString &p : probes)
    attempts += QStringLiteral(
                    " try AppendToTextFile('%1/%2', 'x'); couts('wrote %2');"
                    " except couts('refused %2'); end;")
                    .arg(folder, p);
  // The list l is created for each case, though SelectMultiFile alone uses it. Both texts go into
  // one arg call, so a percent sign in the first is not taken for a placeholder of the second.
  RunOk(QStringLiteral("var l: TStringList; begin l := TStringList.Create; %1;%2 l.Free; end.")
            .arg(QString::fromLatin1(c.Call).replace(QStringLiteral("FOLDER"), folder), attempts),
        false);
  EXPECT_TRUE(Answered);
  for (const QString &p : probes)
    EXPECT_TRUE(Output.Lines().contains((c.Writable.contains(p) ? "wrote " : "refused ") + p))
        << p.toStdString() << ": " << Output.Text().toStdString();
  // The choices are forgotten when the run ends, not when the next one starts.
  for (const QString &p : probes)
    EXPECT_FALSE(ScriptMayWrite(folder + u'/' + p)) << p.toStdString();
  // A refused append must leave the file's bytes alone. The folder case is left out because there
  // the append is allowed and changes the file.
  if (!c.Writable.contains(QStringLiteral("sub/Makefile"))) {
    QFile makefile(folder + QStringLiteral("/sub/Makefile"));
    ASSERT_TRUE(makefile.open(QIODevice::ReadOnly));
    EXPECT_EQ(makefile.readAll(), "kept");
  }
}

// The folder itself is known only at run time, so FOLDER is replaced in the test. Picking a.txt to
// be read leaves the four probes refused, even a.txt; saving to out.txt allows that one; the
// folder dialog allows all four. Name becomes the end of the test's name, so it must be unique and
// hold letters and digits.
INSTANTIATE_TEST_SUITE_P(
    Dialogs, DialogPicks,
    testing::Values(
        TPickCase{
            "SelectFile", "SelectFile('FOLDER', '*.txt', 'Select the input data')", "a.txt", {}},
        TPickCase{
            "SelectMultiFile", "SelectMultiFile('FOLDER', '*.txt', 'Select', l)", "a.txt", {}},
        TPickCase{"SaveDialog",
                  "SaveDialog('FOLDER', '*.txt', 'Save the result')",
                  "out.txt",
                  {"out.txt"}},
        TPickCase{"SelectFolder",
                  "SelectFolder('FOLDER', 'Where')",
                  "",
                  {"a.txt", "out.txt", "sub/Makefile", "run.sh"}}),
    [](const testing::TestParamInfo<TPickCase> &i) { return std::string(i.param.Name); });

}  // namespace
