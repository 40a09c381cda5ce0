// The shell's windows built at start through the registry, the report window's reset by the
// main window's start and by the loaders, and the Davedor window: its empty text, no resource
// loaded but a picture of the program's folder, web links only, and the new-data broadcast that
// closes it and unchecks its menu item.
#include "shell/frmdavedor.h"

#include "controls/translator.h"
#include "shell/broadcast.h"
#include "shell/commdata.h"
#include "shell/frmhtmlview.h"
#include "shell/frminfobox.h"
#include "shell/frmprogrambody.h"
#include "shell/frmprotoc.h"
#include "shell/frmshellwindows.h"
#include "shell/frmsplash.h"
#include "shell/frmvarelo.h"
#include "shell/idtfile_dataset.h"
#include "shell/infobox.h"
#include "shell/progdirs.h"
#include "shell/windowregistry.h"
#include "shellfixture.h"
#include "tests/common/htmlbait.h"
#include "tests/common/testpaths.h"

#include <QAction>
#include <QApplication>
#include <QTabWidget>
#include <QTest>

namespace {

const QStringList ShellStartWindows = {"TFrmProtoc", "TFrmDavedor", "TFrmEdString",
                                       "TFrm2NumIn", "TFrmNumIn",   "TFrmCheckLB",
                                       "TFrmInDiag", "TFrmSaveImg", "TFrmEdNum"};

class ShellWindows : public ShellWorld {
 protected:
  void SetUp() override {
    ShellWorld::SetUp();
    ASSERT_TRUE(BootstrapSettings(Env()));
    FFrm = std::make_unique<TFrmVarelo>();
    CreateStartWindows();
  }
  void TearDown() override {
    for (const QString &name : ShellStartWindows) delete GlobalForm(name);
    FFrm.reset();
    ReleaseSplash();
    ShellWorld::TearDown();
  }
  QAction *DavedorItem() const { return FFrm->MenuItem("MenDavedor"); }
  std::unique_ptr<TFrmVarelo> FFrm;
};

TEST_F(ShellWindows, AreBuiltAtStartThroughTheRegistry) {
  for (const QString &name : ShellStartWindows) {
    EXPECT_TRUE(WindowClassIsBuiltAtStart(name)) << name.toStdString();
    QObject *form = GlobalForm(name);
    ASSERT_NE(form, nullptr) << name.toStdString();
    EXPECT_EQ(QLatin1String(form->metaObject()->className()), name);
  }
}

TEST_F(ShellWindows, MainWindowStartResetsTheReport) {
  FrmProtoc()->Lines() << "left over";
  FrmProtoc()->SetHelpTopicID("other");
  FrmProtoc()->CreateXYProtocol(1, 1);
  FFrm->show();
  TFrmProtoc &report = *FrmProtoc();
  EXPECT_TRUE(report.Lines().isEmpty());
  EXPECT_EQ(report.HelpTopicID(), "protocol_window");
  EXPECT_FALSE(report.PCProtocol->isTabVisible(report.PCProtocol->indexOf(report.TSChart)));
}

TEST_F(ShellWindows, NativeAndAsciiDataFilesStartANewReport) {
  FFrm->show();
  FFrm->LoadASCFile((VareloSourceDir() + QStringLiteral("/resources/samples/wine.asc")), false);
  ASSERT_TRUE(SaveVrloFile(Path("wine.idt")));
  FrmProtoc()->Lines() << "of the data before";
  FrmProtoc()->ShowTextOnly();
  FFrm->LoadASCFile((VareloSourceDir() + QStringLiteral("/resources/samples/wine.asc")), false);
  EXPECT_TRUE(FrmProtoc()->Lines().isEmpty());
  EXPECT_TRUE(FrmProtoc()->isMinimized());
  FrmProtoc()->Lines() << "of the data before";
  FFrm->LoadIDTFile(Path("wine.idt"), false);
  EXPECT_TRUE(FrmProtoc()->Lines().isEmpty());
}

TEST_F(ShellWindows, DavedorShowsTheNoHintsTextWhileEmptyAndScriptHintsOtherwise) {
  TFrmDavedor &d = *FrmDavedor();
  ASSERT_EQ(d.Html(), "<p></p>");
  DavedorItem()->trigger();
  EXPECT_TRUE(d.isVisible());
  EXPECT_TRUE(DavedorItem()->isChecked());
  EXPECT_EQ(d.HtmlEd->toPlainText().trimmed(),
            Translator->Translate("MSG_no_Davedor_hints").trimmed());
  d.resize(360, 300);
  EXPECT_TRUE(d.grab().save((VareloTestOutput() + QStringLiteral("/shell_davedor.png"))));
  DavedorItem()->trigger();
  EXPECT_FALSE(d.isVisible());
  EXPECT_FALSE(DavedorItem()->isChecked());
  d.SetHtml("<h3>Next step</h3><p>Open the <b>PCA</b> window.</p>");
  DavedorItem()->trigger();
  EXPECT_TRUE(d.HtmlEd->toPlainText().contains("Open the PCA window."));
}

TEST_F(ShellWindows, DavedorFetchesNothingRemoteAndOpensOnlyWebLinks) {
  TFrmDavedor &d = *FrmDavedor();
  QList<QUrl> opened;
  d.HtmlEd->OnOpenLink = [&](const QUrl &u) { opened << u; };
  const int before = d.HtmlEd->RefusedRequests();
  d.SetHtml(R"(<img src="http://example.invalid/x.png"><a href="https://example.invalid/">w</a>)");
  d.show();
  QApplication::processEvents();
  EXPECT_GT(d.HtmlEd->RefusedRequests(), before);
  for (const char *link : {"https://example.invalid/", "file:///etc/passwd", "mailto:a@b.c"})
    emit d.HtmlEd->anchorClicked(QUrl(QLatin1String(link)));
  EXPECT_EQ(opened, QList<QUrl>{QUrl("https://example.invalid/")});
}

// The hints of a script and the info page are anyone's HTML: no view of theirs opens a pipe
// (which would block the window until its other end writes), a device (/dev/zero would fill the
// memory) or any other local name, be it a picture, a table's background or a style sheet; a
// picture shows only from the program's folder, as in the data set's comment.
TEST_F(ShellWindows, NoHtmlViewLoadsMoreThanAPictureOfTheProgramFolder) {
  const THtmlBait bait(HomeDir);
  ASSERT_TRUE(bait.Made());
  const QString html = bait.Html();
  QWidget parent;
  parent.resize(500, 400);
  TInfoBoxPanel panel(&parent);
  THtmlView comment(&parent);
  TFrmDavedor &hints = *FrmDavedor();
  const struct {
    const char *Name;
    std::function<THtmlView *()> Show;
  } views[] = {
      {"Davedor",
       [&] {
         hints.SetHtml(html);
         hints.show();
         return hints.HtmlEd;
       }},
      {"info page",
       [&] {
         panel.ShowPage(html.toLatin1(), InfoPageChecksum(html.toLatin1()));
         return panel.HTMLEdInfo;
       }},
      {"comment",
       [&] {
         comment.setHtml(html);
         return &comment;
       }},
  };
  parent.show();
  for (const auto &v : views) {
    SCOPED_TRACE(v.Name);
    THtmlView *view = v.Show();
    ASSERT_TRUE(view->isVisible());
    bait.ExpectShownSafely(view);
    EXPECT_GT(view->RefusedRequests(), 0);
  }
}

TEST_F(ShellWindows, NewDataClosesDavedorAndUnchecksItsMenuItem) {
  FFrm->show();
  DavedorItem()->trigger();
  ASSERT_TRUE(FrmDavedor()->isVisible());
  BroadcastToForms(FFrm.get(), bcValues, 0);
  QApplication::processEvents();
  EXPECT_TRUE(FrmDavedor()->isVisible());
  FFrm->LoadASCFile((VareloSourceDir() + QStringLiteral("/resources/samples/wine.asc")), false);
  QApplication::processEvents();
  EXPECT_FALSE(FrmDavedor()->isVisible());
  EXPECT_FALSE(DavedorItem()->isChecked());
}

TEST_F(ShellWindows, EscapeClosesDavedorUnderTheSetting) {
  DavedorItem()->trigger();
  CloseOnEscape = false;
  QTest::keyClick(FrmDavedor()->HtmlEd, Qt::Key_Escape);
  EXPECT_TRUE(FrmDavedor()->isVisible());
  CloseOnEscape = true;
  QTest::keyClick(FrmDavedor()->HtmlEd, Qt::Key_Escape);
  EXPECT_FALSE(FrmDavedor()->isVisible());
  EXPECT_FALSE(DavedorItem()->isChecked());
}

}  // namespace
