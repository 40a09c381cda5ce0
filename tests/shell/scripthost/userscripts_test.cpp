// The main window with the real script host: user script buttons built from a temporary script
// folder and their runs, scripts from the clipboard in both editors, the script list reused for
// both languages, and the status bar after a run; a screenshot of the tool bar with three user
// buttons.
#include "controls/messagedialog.h"
#include "controls/reportlistview.h"
#include "controls/translator.h"
#include "datatable/datatable.h"
#include "scripting/editor/frmscriptedit.h"
#include "scripting/editor/scriptcodeeditor.h"
#include "scripting/manager/frmvrloscripts.h"
#include "scripting/python/frmpyscript.h"
#include "shell/commdata.h"
#include "shell/currentdataset.h"
#include "shell/frmdataedit.h"
#include "shell/frmprogrambody.h"
#include "shell/frmprotoc.h"
#include "shell/frmsplash.h"
#include "shell/frmvarelo.h"
#include "shell/progdirs.h"
#include "shell/scriptservice.h"
#include "shell/windowlist.h"
#include "shell/windowregistry.h"
#include "tests/shell/shellfixture.h"
#include "tests/common/testpaths.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QImage>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QToolBar>
#include <QToolButton>

namespace {

// Turns small generated scripts into tool bar buttons, menu runs and editor pages, and checks what
// the user would see. A test writes its files into the script folder with Script, then calls
// Start, which builds the main window, and then works through button numbers and menu items. The
// button numbers count from 1 and index UserScriptFiles as well, which ties a button to its
// script. Message boxes are answered by the fixture and their texts gathered in Shown, so an empty
// Shown means a silent run. PascalButton supplies the usual Pascal file, with the button line
// inside a leading brace comment.
QByteArray PascalButton(const QString &Tag, const QByteArray &Body = "begin\nend.\n") {
  return "{\n#installbtn " + Tag.toLatin1() + "\n}\nprogram button;\n" + Body;
}

// Holds the main window and the messages shown so far. The forms outside FFrm live in the window
// registry or in globals, so TearDown deletes them one by one to keep them from reaching the next
// test.
class UserScripts : public ShellWorld {
 protected:
  void SetUp() override {
    ShellWorld::SetUp();
    ASSERT_TRUE(BootstrapSettings(Env()));
    LoadEnglishTexts();
    CurrentDataTable().Resize(2, 3);
    // Nobody is there to answer a message box, so it is recorded and then closed with OK, or with
    // Cancel when it has no OK button.
    OnMsgDialogShown = [this](TMessageForm &form) {
      Shown << form.MessageText();
      form.Button(form.Button(mbOK) ? mbOK : mbCancel)->click();
    };
  }
  void TearDown() override {
    delete GlobalForm("TFrmVrloScripts");
    FFrm.reset();
    delete GlobalForm("TFrmScriptEdit");
    delete GlobalForm("TFrmPyScript");
    delete FrmDataEdit;
    ReleaseSplash();
    // The handler captures this fixture and must not outlive it.
    OnMsgDialogShown = nullptr;
    CurrentDataTable().Clear();
    ShellWorld::TearDown();
  }
  void Script(const QString &Name, const QByteArray &Text) {
    WriteFileBytes(ScriptDir + Name, Text);
  }
  void Start() {
    FFrm = std::make_unique<TFrmVarelo>();
    FFrm->resize(1400, 800);
    CreateStartWindows();
    FFrm->show();
    // Messages from the start itself are dropped, so the tests compare just those their own
    // actions raise.
    Shown.clear();
  }
  QStringList Captions() const {
    QStringList c;
    for (const QToolButton *b : FFrm->UserScriptButtons()) c << b->text();
    return c;
  }
  // Walks the button numbers 1 to n, so list index 0 holds the file of button 1; ButtonOf adds the
  // 1 back.
  QStringList Files() const {
    QStringList f;
    for (int k = 1; k <= int(FFrm->UserScriptButtons().size()); ++k)
      f << QFileInfo(UserScriptFiles[size_t(k)]).fileName();
    return f;
  }
  // The Python editor can be cast to the Pascal editor's class, so one helper serves both; a form
  // of another type gives null.
  TFrmScriptEdit *Editor(const char *ClassName) const {
    return qobject_cast<TFrmScriptEdit *>(GlobalForm(ClassName));
  }
  QString Tr(const char *Key, const QStringList &Params = {}) const {
    return Translator->Translate(QLatin1String(Key), Params);
  }
  // The index of the button whose script is Name (1-based), 0 when there is none.
  int ButtonOf(const QString &Name) const { return int(Files().indexOf(Name)) + 1; }

  std::unique_ptr<TFrmVarelo> FFrm;
  QStringList Shown;
};

TEST_F(UserScripts, TwelveButtonScriptsGiveNineButtonsForOneToNine) {
  // File names run against the button numbers and odd numbers go into a subfolder: n = 1 writes
  // sub/b12.iscr and n = 2 writes b11.iscr. The order expected below can therefore come from the
  // numbers in the tags and not from names or folders.
  for (int n = 1; n <= 12; ++n)
    Script(QStringLiteral("%1/b%2.iscr").arg(n % 2 ? "sub" : ".").arg(13 - n),
           PascalButton(QStringLiteral("%1 none.bmp button %1").arg(n)));
  // Zero, a negative number and a file without a tag must give no button, just as 10 to 12 give
  // none.
  Script("zero.iscr", PascalButton("0 none.bmp zero"));
  Script("untagged.iscr", "program untagged;\nbegin\nend.\n");
  Script("negative.py", "##installbtn -2 none.bmp minus\n");
  Start();
  ASSERT_EQ(FFrm->UserScriptButtons().size(), 9u);
  EXPECT_EQ(Captions(), QStringList({"S1", "S2", "S3", "S4", "S5", "S6", "S7", "S8", "S9"}));
  EXPECT_EQ(Files(), QStringList({"b12.iscr", "b11.iscr", "b10.iscr", "b9.iscr", "b8.iscr",
                                  "b7.iscr", "b6.iscr", "b5.iscr", "b4.iscr"}));
  EXPECT_EQ(FFrm->UserScriptButtons()[2]->toolTip(), "button 3");
  // Buttons 25 pixels wide stand 29 apart from a margin of 4, so the third (k = 2) starts at x =
  // 62.
  for (int k = 0; k < 9; ++k)
    EXPECT_EQ(FFrm->UserScriptButtons()[size_t(k)]->geometry(), QRect(k * 29 + 4, 4, 25, 27));
  EXPECT_TRUE(UserScriptFiles[0].isEmpty());
}

TEST_F(UserScripts, IconsComeOnlyFromImageFilesBesideTheScript) {
  QImage picture(16, 16, QImage::Format_RGB32);
  picture.fill(Qt::darkCyan);
  ASSERT_TRUE(picture.save(ScriptDir + "pic.png"));
  // A real image outside the script folder, so that d.iscr is left without an icon because its
  // path climbs out and not because the file is absent.
  ASSERT_TRUE(picture.save(ScriptDir + "../x.bmp"));
  WriteFileBytes(ScriptDir + "notes.txt", "text");
  Script("a.iscr", PascalButton("1 pic.png  with icon "));
  Script("b.py", "##installbtn 2 missing.png missing icon\nprint(1)\n");
  Script("c.iscr", PascalButton("3 ..\\..\\x.bmp climbs out"));
  Script("d.iscr", PascalButton("3 ../x.bmp climbs out too"));
  Script("e.iscr", PascalButton("3 notes.txt not an image"));
  Script("f.iscr", PascalButton("4 pic.png"));  // no blank after the icon: neither icon nor hint
  Start();
  // Three scripts ask for number 3 and none is dropped: the tag number orders the scripts, and the
  // buttons are then numbered through. That is why f.iscr, tagged 4, ends up as button 6 with the
  // caption S6.
  EXPECT_EQ(Files(), QStringList({"a.iscr", "b.py", "c.iscr", "d.iscr", "e.iscr", "f.iscr"}));
  EXPECT_EQ(Captions(), QStringList({"", "S2", "S3", "S4", "S5", "S6"}));
  EXPECT_FALSE(FFrm->UserScriptButtons()[0]->icon().isNull());
  // The blanks around the hint in the tag are trimmed.
  EXPECT_EQ(FFrm->UserScriptButtons()[0]->toolTip(), "with icon");
  EXPECT_EQ(FFrm->UserScriptButtons()[5]->toolTip(), "");
}

TEST_F(UserScripts, OnlyTheLeadingHeaderLinesAreRead) {
  QByteArray late = "program late;\n";
  for (int i = 0; i < 30; ++i) late += "// line\n";
  Script("late.iscr", late + "{\n#installbtn 1 none.bmp too late\n}\nbegin\nend.\n");
  QByteArray early = "\xEF\xBB\xBF";
  for (int i = 0; i < 23; ++i) early += (i % 2 ? "\r\n" : "// line\r\n");
  Script("early.py", early + "##installbtn 1 none.bmp in time\r\n");
  Start();
  EXPECT_EQ(Files(), QStringList{"early.py"});
}

TEST_F(UserScripts, ButtonsRunTheirScripts) {
  Script("ok.iscr", PascalButton("1 none.bmp pascal"));
  // The read-back needs the module bound as vr.
  Script("ok.py",
         "##installbtn 2 none.bmp python\nimport varelo as vr\nfrom varelo import *\n"
         "print('hello from python')\n");
  // Asks for a program version above the running one, so the run has to stop with a message.
  Script("new.iscr",
         "{\n#installbtn 3 none.bmp new\n#minvrloversion 6.5\n}\nprogram p;\nbegin\nend.\n");
  Start();
  // A marker text, so the idle message expected next must have been written by the run.
  FFrm->StatusPanel(1)->setText("before");
  FFrm->UserScriptButtonClick(ButtonOf("ok.iscr"));
  EXPECT_TRUE(Shown.isEmpty()) << Shown.join('\n').toStdString();
  EXPECT_EQ(FFrm->StatusPanel(1)->text(), Tr("MSG_varelo_idle"));
  FFrm->UserScriptButtonClick(ButtonOf("ok.py"));
  EXPECT_TRUE(Shown.isEmpty()) << Shown.join('\n').toStdString();
  ASSERT_GE(FrmProtoc()->Lines().size(), 3);
  EXPECT_EQ(FrmProtoc()->Lines().mid(0, 3),
            QStringList({"Python Output:", "", "hello from python"}));
  EXPECT_TRUE(FrmProtoc()->isVisible());
  EXPECT_EQ(Editor("TFrmPyScript")->CompilerMemo()->toPlainText(),
            "loading the Python subsystem...\nexecuting Python script...\nsuccessfully executed");
  // The message gives the required version with three decimals, 6.500 for 6.5. A refused script
  // does not bring up its editor, unlike a script that fails while compiling or running.
  FFrm->UserScriptButtonClick(ButtonOf("new.iscr"));
  EXPECT_EQ(Shown, QStringList{Tr("MSG_SCRIPT_REQUIRES_VERSION", {"6.500"})});
  EXPECT_FALSE(Editor("TFrmScriptEdit")->isVisible());
}

TEST_F(UserScripts, FailingScriptsOpenInTheirEditor) {
  Script("bad.iscr", PascalButton("1 none.bmp fails", "begin\n  NoSuchRoutine;\nend.\n"));
  Script("bad.py", "##installbtn 2 none.bmp fails\nprint('started')\nraise ValueError('boom')\n");
  Start();
  // The tags are 1 and 2, so the button numbers can be used directly here.
  FFrm->UserScriptButtonClick(1);
  EXPECT_EQ(Shown, QStringList{Tr("MSG_SCRIPTERROR", {"compilation failed", ""})});
  TFrmScriptEdit *pascal = Editor("TFrmScriptEdit");
  EXPECT_TRUE(pascal->isVisible());
  // The lookup gives a page index from 0, and a negative value when no page holds the file.
  EXPECT_GE(pascal->Pages().FindLoadedScript(UserScriptFiles[1]), 0);
  Shown.clear();
  FFrm->UserScriptButtonClick(2);
  EXPECT_EQ(Shown, QStringList{Tr("MSG_SCRIPTERROR", {"execution error", "see report window"})});
  TFrmScriptEdit *python = Editor("TFrmPyScript");
  EXPECT_TRUE(python->isVisible());
  const int page = python->Pages().FindLoadedScript(UserScriptFiles[2]);
  ASSERT_GE(page, 0);
  // The page shows the file as it was loaded, so there is nothing to save; text from the clipboard
  // enables the same button.
  EXPECT_FALSE(python->findChild<QToolButton *>("SButSaveScript")->isEnabled());
  const QString output = python->findChild<QPlainTextEdit *>("MMOutput")->toPlainText();
  // What the script printed before the exception must be kept ahead of the error text.
  EXPECT_TRUE(output.startsWith("Python Output:\n\nstarted\n")) << output.toStdString();
  EXPECT_TRUE(output.contains("ValueError: boom")) << output.toStdString();
  // the status pane ends with how the run ended, as after a run from the editor
  EXPECT_TRUE(python->findChild<QPlainTextEdit *>("MMCompiler")
                  ->toPlainText()
                  .endsWith("\nexecution failed: ValueError: boom"))
      << python->findChild<QPlainTextEdit *>("MMCompiler")->toPlainText().toStdString();
  QStringList captions;
  // The window list counts from 1.
  for (int i = 1; i <= WindowListCount(); ++i) captions << WindowListCaption(i);
  EXPECT_TRUE(captions.contains("VrloPascal Script Editor"));
  EXPECT_TRUE(captions.contains("Python Script Editor"));
  // The same failure again finds the script in its page instead of taking another.
  Shown.clear();
  FFrm->UserScriptButtonClick(2);
  EXPECT_EQ(python->Pages().UsedCount(), 1);
}

TEST_F(UserScripts, ClipboardScriptsGoToAFreePageAndInvalidOnesWarn) {
  Start();
  TFrmScriptEdit *pascal = Editor("TFrmScriptEdit");
  QApplication::clipboard()->setText("program fromclip;\nbegin\nend.");
  FFrm->MenuItem("MenVrloPasScriptExtractClipbd")->trigger();
  EXPECT_TRUE(Shown.isEmpty()) << Shown.join('\n').toStdString();
  EXPECT_TRUE(pascal->isVisible());
  ASSERT_EQ(pascal->Pages().UsedCount(), 1);
  // The text came from the clipboard and has no file behind it yet.
  EXPECT_TRUE(pascal->findChild<QToolButton *>("SButSaveScript")->isEnabled());
  QApplication::clipboard()->setText("this is no script");
  FFrm->MenuItem("MenVrloPasScriptExtractClipbd")->trigger();
  EXPECT_EQ(Shown, QStringList{Tr("MSG_INVALID_SCRIPT", {"VrloPascal"})});
  // The warning does not discard the text: it still takes a second page, which becomes the active
  // one, so the user can correct it there.
  ASSERT_EQ(pascal->Pages().UsedCount(), 2);
  EXPECT_EQ(pascal->Editor(pascal->ActiveTab())->text(), "this is no script");
  QApplication::clipboard()->setText("print('x')");
  FFrm->MenuItem("MenPyScriptExtractClipbd")->trigger();
  EXPECT_EQ(Editor("TFrmPyScript")->Pages().UsedCount(), 1);
}

TEST_F(UserScripts, ClipboardIntoFullEditorChangesNoPage) {
  Start();
  TFrmScriptEdit *pascal = Editor("TFrmScriptEdit");
  QStringList texts;
  for (int i = 0; i < ScriptPageCount; ++i) {
    // Each page gets its own text, so a page overwritten later would show up in the comparison.
    texts << QStringLiteral("program p%1;\nbegin\nend.").arg(i);
    QApplication::clipboard()->setText(texts.last());
    pascal->LoadScriptFromClipBoard(pascal->FindEmptyCodeEd());
  }
  // A negative page number means that no page is free, the state the menu command has to cope
  // with.
  ASSERT_LT(pascal->FindEmptyCodeEd(), 0);
  QApplication::clipboard()->setText("program another;\nbegin\nend.");
  FFrm->MenuItem("MenVrloPasScriptExtractClipbd")->trigger();
  EXPECT_EQ(Shown, QStringList{Tr("MSG_SCRIPTED_FULL")});
  QStringList now;
  for (int i = 0; i < ScriptPageCount; ++i) now << pascal->Editor(i)->text();
  EXPECT_EQ(now, texts);
}

TEST_F(UserScripts, ScriptListIsReusedWithItsLanguageAndCaptionSwitched) {
  // One script for each language, so a row count of 1 shows that the list holds the chosen
  // language and not both.
  Script("pascal.iscr", "{\n#caption a Pascal script\n}\nprogram p;\nbegin\nend.\n");
  Script("python.py", "##caption a Python script\n");
  Start();
  FFrm->MenuItem("MenVrloPasScriptCreateEditRun")->trigger();
  auto *list = qobject_cast<TFrmVrloScripts *>(GlobalForm("TFrmVrloScripts"));
  ASSERT_NE(list, nullptr);
  EXPECT_EQ(list->ProgLang(), plPascal);
  EXPECT_EQ(list->windowTitle(), "Varelo Scripts (VrloPascal)");
  EXPECT_EQ(list->List()->NrOfRows(), 1);
  EXPECT_TRUE(list->isVisible());
  int asked = 0;
  // Stands in for the file chooser and returns no files, as if the user had cancelled. It must be
  // set before the install command is triggered, since that command asks for files at once.
  list->OnChooseFiles = [&asked](const QString &, const QString &) {
    ++asked;
    return QStringList();
  };
  FFrm->MenuItem("MenInstallPyScript")->trigger();
  // The same object must come back, switched to the other language, instead of a second list
  // window.
  EXPECT_EQ(GlobalForm("TFrmVrloScripts"), list);
  EXPECT_EQ(list->ProgLang(), plPython);
  EXPECT_EQ(list->windowTitle(), "Varelo Scripts (Python)");
  EXPECT_EQ(list->List()->NrOfRows(), 1);
  EXPECT_EQ(asked, 1);
  EXPECT_TRUE(list->findChild<QPushButton *>("SButInstallscript")->isEnabled());
}

TEST_F(UserScripts, ToolBarWithThreeUserButtonsScreenshot) {
  QImage picture(20, 20, QImage::Format_RGB32);
  picture.fill(QColor(200, 60, 40));
  ASSERT_TRUE(picture.save(ScriptDir + "red.png"));
  Script("peaks.iscr", PascalButton("1 red.png find the peaks"));
  Script("smooth.py", "##installbtn 2 none.png smooth the signals\n");
  Script("report.iscr", PascalButton("3 none.png write the report"));
  Start();
  ASSERT_EQ(FFrm->UserScriptButtons().size(), 3u);
  auto *bar = FFrm->findChild<QToolBar *>("PnlShortCuts");
  // Pending layout and paint events have to run before the tool bar is grabbed.
  QApplication::processEvents();
  // Saving an image does not create missing folders.
  QDir().mkpath(VareloTestOutput());
  EXPECT_TRUE(bar->grab().save((VareloTestOutput() + QStringLiteral("/shell_userscriptbuttons.png"))));
}

}  // namespace
