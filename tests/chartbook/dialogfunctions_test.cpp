// The dialog functions driven offscreen: a timer answers the modal dialog the script opens.
#include "chartbook_helpers.h"

#include "controls/numio2.h"
#include "scripting/library/writerule.h"

#include <QDialog>
#include <QFileDialog>
#include <QLineEdit>
#include <QTimer>

namespace {

class DialogFunctions : public ChartbookTest {
 protected:
  void Answer(bool accept, std::function<void(QDialog &)> Prepare = {}) {
    AnswerModal(accept, std::move(Prepare));
  }
};

TEST_F(DialogFunctions, NumDialogRefusesARealFormatWithoutDigits) {
  RunOk(
      QStringLiteral("var v: double; begin v := 1.5; "
                     "Keep(NumDialog(v, itFloat, 0, 'c', 'l', 'r', 1, 0, 10)); "
                     "Keep(NumDialog(v, itExp, 16, 'c', 'l', 'r', 1, 0, 10)); Keep(v); end."));
  EXPECT_EQ(Kept, std::vector<double>({-2, -2, 1.5}));
  EXPECT_EQ(Output.Lines().first(),
            "NumDialog (1.50,itFloat,0,\"c\",\"l\",\"r\",1.00,0.00,10.0): -2");
}

TEST_F(DialogFunctions, NumDialogShowsAnIntegerInputAndTakesTheValueOnOk) {
  Answer(true, [](QDialog &d) {
    auto *in = d.findChild<TNumIO2 *>();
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
  EXPECT_TRUE(Answered);
  EXPECT_EQ(Kept, std::vector<double>({0, 7}));
  Answer(false);
  RunOk(QStringLiteral("var v: double; begin v := 3; "
                       "Keep(NumDialog(v, itInt, 0, 'c', 'n', '', 1, 0, 10)); Keep(v); end."),
        false);
  EXPECT_EQ(Kept, std::vector<double>({-1, 3}));
}

TEST_F(DialogFunctions, TextDialogGivesTheTextOnOkAndNothingWhenCancelled) {
  Answer(true, [](QDialog &d) {
    auto *edit = d.findChild<QLineEdit *>();
    EXPECT_EQ(edit->text(), u"start");
    EXPECT_EQ(edit->echoMode(), QLineEdit::Password);
    edit->setText(QStringLiteral("secret"));
  });
  RunOk(QStringLiteral("begin couts(TextDialog('start', 'Password', true)); end."), false);
  EXPECT_EQ(Output.Lines(), QStringList({"secret"}));
  Output.Clear();
  Answer(false);
  RunOk(QStringLiteral("begin couts('[' + TextDialog('x', 'c', false) + ']'); end."), false);
  EXPECT_EQ(Output.Lines(), QStringList({"[]"}));
}

TEST_F(DialogFunctions, SelectMultiFileCancelledLeavesTheListAsItWas) {
  Answer(false, [this](QDialog &d) {
    auto *f = qobject_cast<QFileDialog *>(&d);
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(f->fileMode(), QFileDialog::ExistingFiles);
    EXPECT_EQ(f->windowTitle(), u"Pick");
    EXPECT_EQ(QDir(f->directory()).absolutePath() + u'/', WorkDir);
  });
  RunOk(
      QStringLiteral("var l: TStringList; begin l := TStringList.Create; l.Add('kept'); "
                     "Keep(SelectMultiFile('', '*.txt', 'Pick', l)); Keep(l.Count); "
                     "couts(l[0]); l.Free; end."));
  EXPECT_TRUE(Answered);
  EXPECT_EQ(Kept, std::vector<double>({-1, 1}));
  EXPECT_TRUE(Output.Lines().contains(QStringLiteral("kept")));
  EXPECT_TRUE(Output.Lines().contains(
      QStringLiteral("SelectMultiFile (\"\",\"*.txt\",\"Pick\", FileList): -1")));
}

TEST_F(DialogFunctions, AChosenFileMakesItsFolderWritableForTheRun) {
  QDir(Dir.path()).mkpath(QStringLiteral("elsewhere"));
  const QString folder = Dir.filePath(QStringLiteral("elsewhere"));
  QFile(folder + QStringLiteral("/a.txt")).open(QIODevice::WriteOnly);
  EXPECT_FALSE(ScriptMayWrite(folder + QStringLiteral("/b.txt")));
  Answer(true, [folder](QDialog &d) {
    static_cast<QFileDialog &>(d).selectFile(folder + QStringLiteral("/a.txt"));
  });
  const QString script =
      QStringLiteral("begin couts(SelectFile('%1', '*.txt', 'Open')); end.").arg(folder);
  // the rule is asked inside the run, where the chosen folders count
  TScriptApiProvider probe;
  probe.Name = QStringLiteral("probe");
  bool writable = false;
  probe.RunEnded = [&] { writable = ScriptMayWrite(folder + QStringLiteral("/b.txt")); };
  AddScriptApiProvider(std::move(probe));
  RunOk(script, false);
  RemoveScriptApiProvider(QStringLiteral("probe"));
  EXPECT_TRUE(Answered);
  EXPECT_EQ(Output.Lines(), QStringList({folder + QStringLiteral("/a.txt")}));
  EXPECT_TRUE(writable);
}

}  // namespace
