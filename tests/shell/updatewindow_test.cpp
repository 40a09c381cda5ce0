// The update window against a local HTTPS server: the list check and its failures, the download
// run installing everything or nothing, the hand-over to relocan, and the check at start.
#include "shell/frmupdate.h"

#include "controls/messagedialog.h"
#include "controls/progbar/progbar.h"
#include "controls/reportlistview.h"
#include "controls/translator.h"
#include "shell/bootstrap.h"
#include "shell/commdata.h"
#include "shell/frmvarelo.h"
#include "shell/helptopics.h"
#include "shell/updatesignature.h"
#include "shellfixture.h"
#include "tests/common/eventwait.h"
#include "tests/common/manualtimers.h"
#include "tests/common/testpaths.h"
#include "updateserver.h"

#include <QAction>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QToolButton>

namespace {

QString Sha(const QByteArray &bytes) {
  return QString::fromLatin1(QCryptographicHash::hash(bytes, QCryptographicHash::Sha256).toHex());
}

class UpdateWorld : public ShellWorld {
 public:
  void SetUp() override {
    ShellWorld::SetUp();
    QFile english(Home() + "varelo-eng.itl");
    ASSERT_TRUE(english.open(QIODevice::ReadOnly) && Translator->LoadFromStream(english));
    for (const char *folder : {"inst", "work", "scripts", "app"})
      QDir().mkpath(Path(QString::fromLatin1(folder)));
    Roots = {Path("inst/"), Path("work/"), Path("scripts/"), Path("app/"), "varelo"};
    WriteFileBytes(Path("app/varelo"), "old program");
    QFile::setPermissions(Path("app/varelo"), QFile::ReadOwner | QFile::WriteOwner |
                                                  QFile::ExeOwner | QFile::ReadOther |
                                                  QFile::ExeOther);
    Server = std::make_unique<TUpdateServer>();
    SetMainValue("UpdateURL", Server->Base());
    SetMainValue("UpdatePublicKey", TestPublicKey("update_sign"));
    Form = std::make_unique<TFrmUpdate>();
    Form->SetRoots(Roots);
    Form->Client().SetSslConfiguration(TrustingTestServer());
    Form->OnStartRelocan = [this](const QString &program, const QStringList &args,
                                  const QString &folder) {
      Started = QStringList{program} + args + QStringList{folder};
      return StartSucceeds;
    };
    Form->OnCloseProgram = [this] { ++ProgramClosed; };
    OnMsgDialogShown = [this](TMessageForm &form) {
      Shown << form.MessageText();
      QPushButton *button = form.Button(Answer);
      (button ? button : form.Button(mbOK))->click();
    };
  }
  using ShellWorld::Path;
  using ShellWorld::SetMainValue;
  void TearDown() override {
    OnMsgDialogShown = nullptr;
    Form.reset();
    Server.reset();
    ShellWorld::TearDown();
  }

  // A file the server serves and the list names; Body is what the server sends, the list gives
  // the size and SHA-256 of Listed (Body when empty).
  void Publish(const QString &entry, const QByteArray &body, TRoute::TMode mode = TRoute::rmWhole,
               const QByteArray &listed = {}) {
    const QByteArray of = listed.isEmpty() ? body : listed;
    Rows.push_back({entry, QString::number(of.size()), "0000ABCD", Sha(of)});
    QString path = entry;
    Server->Routes["/" + path.replace('\\', '/').toUtf8()] = {200, body, {}, mode};
  }
  void PublishList(const QString &version = "5.300", const QString &key = "update_sign") {
    const QByteArray list = UpdateListBytes(version, Rows);
    Server->Routes["/varelo_updtdef.txt"] = {200, list, {}};
    Server->Routes["/varelo_updtdef.txt.sig"] = {200, SignWithTestKey(list, key), {}};
  }
  void RunUpdate() {
    Form->SButUpdateClick();
    ASSERT_TRUE(QTest::qWaitFor([this] { return !Form->Running(); }, EventWaitLimitMs));
  }
  // Every file below the temporary root, relative to it (temporary files of a run included).
  QStringList AllFiles() const {
    QStringList files;
    for (const char *folder : {"inst", "work", "scripts", "app"}) {
      const QDir dir(Path(QString::fromLatin1(folder)));
      for (const QString &name :
           dir.entryList(QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot, QDir::Name))
        files << QString::fromLatin1(folder) + "/" + name;
    }
    files.sort();
    return files;
  }

  TManualTimers Timers;
  TUpdateRoots Roots;
  std::unique_ptr<TUpdateServer> Server;
  std::unique_ptr<TFrmUpdate> Form;
  std::vector<QStringList> Rows;
  QStringList Shown, Started;
  TMsgDlgBtn Answer = mbOK;
  bool StartSucceeds = true;
  bool AbortMidFile = false;
  int ProgramClosed = 0;
};

TEST_F(UpdateWorld, AGoodUpdateInstallsEveryMarkedFileAndHandsTheProgramToRelocan) {
  WriteFileBytes(Path("scripts/pca.iscr"), "old script");
  QFile::setPermissions(Path("scripts/pca.iscr"), QFile::ReadOwner | QFile::WriteOwner);
  const auto scriptPermissions = QFileInfo(Path("scripts/pca.iscr")).permissions();
  WriteFileBytes(Path("inst/same.txt"), "unchanged");
  Publish("varelo", "new program");
  Publish("Data\\minwater.idt", "water data");
  Publish("scripts\\pca.iscr", "new script");
  Publish("help\\new\\page.html", "<p>help</p>");
  Publish("same.txt", "unchanged");
  PublishList();
  ASSERT_EQ(Form->GetUpdateInfo(), 0);
  EXPECT_EQ(Form->UpdateVersion, "5.300");
  EXPECT_EQ(Form->CountMarkedFiles(), 4);
  EXPECT_EQ(Form->RL1->Elem(1, 1), "varelo");  // sorted by file, descending
  EXPECT_EQ(Form->RL1->Elem(3, 1), "0000ABCD");
  RunUpdate();
  EXPECT_EQ(ReadFileBytes(Path("work/minwater.idt")), "water data");
  EXPECT_EQ(ReadFileBytes(Path("scripts/pca.iscr")), "new script");
  // The replaced file keeps its permissions.
  EXPECT_EQ(QFileInfo(Path("scripts/pca.iscr")).permissions(), scriptPermissions);
  EXPECT_EQ(ReadFileBytes(Path("inst/help/new/page.html")), "<p>help</p>");
  EXPECT_EQ(ReadFileBytes(Path("app/varelo")), "old program");  // relocan replaces it
  EXPECT_EQ(ReadFileBytes(Path("app/$$$varelo")), "new program");
  EXPECT_FALSE(Server->Requests.contains("/same.txt"));
  EXPECT_TRUE(Server->Requests.contains("/Data/minwater.idt"));  // the entry as listed
  EXPECT_EQ(Started, QStringList({Path("app/relocan"), Path("app/$$$varelo"), Path("app/varelo"),
                                  Sha("new program"), Path("app/")}));
  EXPECT_EQ(ProgramClosed, 1);
  EXPECT_EQ(Shown, QStringList{Translator->Translate("MSG_UPDATE_FINISHED_RESTART")});
  EXPECT_EQ(Form->CountMarkedFiles(), 0);
  EXPECT_EQ(AllFiles(), QStringList({"app/$$$varelo", "app/varelo", "inst/same.txt",
                                     "scripts/pca.iscr", "work/minwater.idt"}));
}

TEST_F(UpdateWorld, WithoutTheMainProgramTheUpdateCompletesAndRelocanStaysIdle) {
  Publish("data\\wine.asc", "wine");
  PublishList();
  ASSERT_EQ(Form->GetUpdateInfo(), 0);
  RunUpdate();
  EXPECT_EQ(ReadFileBytes(Path("work/wine.asc")), "wine");
  EXPECT_TRUE(Started.isEmpty());
  EXPECT_EQ(Shown, QStringList{Translator->Translate("MSG_UPDATE_COMPLETE")});
}

TEST_F(UpdateWorld, ARelocanThatDoesNotStartIsReportedAndTheProgramRuns) {
  StartSucceeds = false;
  Publish("varelo", "new program");
  PublishList();
  ASSERT_EQ(Form->GetUpdateInfo(), 0);
  RunUpdate();
  EXPECT_EQ(ProgramClosed, 0);
  ASSERT_EQ(Shown.size(), 2);
  EXPECT_TRUE(
      Shown[1].startsWith("[QX200211100623] Error when attempting to start the new Varelo "
                          "version (The specified file was not found."));
}

struct ListCase {
  std::string name;
  std::function<void(UpdateWorld &)> Setup;
  int Bits;
};
void PrintTo(const ListCase &c, std::ostream *os) {
  *os << c.name;
}

class UpdateListCheck : public UpdateWorld, public testing::WithParamInterface<ListCase> {};

TEST_P(UpdateListCheck, GivesItsErrorBitsAndOffersNothing) {
  GetParam().Setup(*this);
  EXPECT_EQ(Form->GetUpdateInfo(), GetParam().Bits);
  if (GetParam().Bits) {
    EXPECT_EQ(Form->RL1->NrOfRows(), 0);
  }
}

const ListCase ListCases[] = {
    {"SignedList", [](UpdateWorld &w) { w.Publish("a.txt", "a"), w.PublishList(); }, 0},
    {"BadSignature",
     [](UpdateWorld &w) {
       w.Publish("a.txt", "a");
       w.PublishList();
       w.Server->Routes["/varelo_updtdef.txt.sig"].Body[5] ^= 1;
     },
     uebBadSignature},
    {"MissingSignature",
     [](UpdateWorld &w) {
       w.PublishList();
       w.Server->Routes.erase("/varelo_updtdef.txt.sig");
     },
     uebBadSignature},
    {"ForeignKeySignature", [](UpdateWorld &w) { w.PublishList("5.300", "update_foreign"); },
     uebBadSignature},
    {"ParentFolderEntry", [](UpdateWorld &w) { w.Publish("../x", "x"), w.PublishList(); },
     uebInvalidList},
    {"AbsoluteEntry", [](UpdateWorld &w) { w.Publish("/etc/x", "x"), w.PublishList(); },
     uebInvalidList},
    {"DataFolderEscape", [](UpdateWorld &w) { w.Publish("data\\..\\..\\x", "x"), w.PublishList(); },
     uebInvalidList},
    {"LinkOutOfTheHome",
     [](UpdateWorld &w) {
       QDir().mkpath(w.Path("outside"));
       QFile::link(w.Path("outside"), w.Path("inst/evil"));
       w.Publish("evil\\x", "x");
       w.PublishList();
     },
     uebInvalidList},
    {"HttpAddress",
     [](UpdateWorld &w) {
       w.PublishList();
       w.SetMainValue("UpdateURL", w.Server->PlainBase());
     },
     uebInvalidSrvURL},
    {"RedirectToHttp",
     [](UpdateWorld &w) {
       w.PublishList();
       w.Server->Routes["/varelo_updtdef.txt"] = {
           302, {}, (w.Server->PlainBase() + "varelo_updtdef.txt").toLatin1()};
     },
     uebInvalidSrvURL},
    {"RedirectToHttps",
     [](UpdateWorld &w) {
       w.PublishList();
       w.Server->Routes["/moved/varelo_updtdef.txt"] = w.Server->Routes["/varelo_updtdef.txt"];
       w.Server->Routes["/varelo_updtdef.txt"] = {
           302, {}, (w.Server->Base() + "moved/varelo_updtdef.txt").toLatin1()};
     },
     0},
    {"ListNotFound",
     [](UpdateWorld &w) { w.PublishList(), w.Server->Routes.erase("/varelo_updtdef.txt"); },
     uebHttpFault},
    {"VersionNotANumber", [](UpdateWorld &w) { w.PublishList("abc"); }, uebInvalidList},
    {"PlaceholderAddressIsNotContacted",
     [](UpdateWorld &w) {
       w.PublishList();
       w.SetMainValue("UpdateURL", "");
     },
     uebNoSuchHost},
};

INSTANTIATE_TEST_SUITE_P(Cases, UpdateListCheck, testing::ValuesIn(ListCases), RowName<ListCase>);

struct RunCase {
  std::string name;
  std::function<void(UpdateWorld &)> PublishBroken;  // "broken.bin", last in the run
  QString Message;                                   // the start of the message
};
void PrintTo(const RunCase &c, std::ostream *os) {
  *os << c.name;
}

class UpdateRunFailure : public UpdateWorld, public testing::WithParamInterface<RunCase> {};

TEST_P(UpdateRunFailure, InstallsNothingAndKeepsTheMarks) {
  WriteFileBytes(Path("inst/zeta.txt"), "old zeta");
  Publish("zeta.txt", "new zeta");                 // first in the run and sound by itself
  Publish("help\\new\\page.html", "<p>help</p>");  // second, in folders the run makes
  GetParam().PublishBroken(*this);
  PublishList();
  ASSERT_EQ(Form->GetUpdateInfo(), 0);
  ASSERT_EQ(Form->CountMarkedFiles(), 3);
  const QStringList before = AllFiles();
  if (AbortMidFile) {
    Form->SButUpdateClick();
    ASSERT_TRUE(QTest::qWaitFor(
        [this] {
          return Form->PBarProgress->Value() > 0 && Server->Requests.contains("/broken.bin");
        },
        EventWaitLimitMs));
    Form->SButAbort->click();
    EXPECT_TRUE(Form->AbortUpdate);
  } else {
    RunUpdate();
  }
  EXPECT_FALSE(Form->Running());
  EXPECT_EQ(ReadFileBytes(Path("inst/zeta.txt")), "old zeta");
  EXPECT_EQ(AllFiles(), before);  // nothing staged is left behind
  EXPECT_FALSE(QFileInfo::exists(Path("inst/help")));
  EXPECT_EQ(Form->CountMarkedFiles(), 3);
  EXPECT_TRUE(Started.isEmpty());
  ASSERT_EQ(Shown.size(), 1);
  EXPECT_TRUE(
      Shown[0].startsWith(Translator->Translate(GetParam().Message, {"%", "%"}).section('%', 0, 0)))
      << Shown[0].toStdString();
  if (!AbortMidFile) {
    EXPECT_TRUE(Shown[0].contains("broken")) << Shown[0].toStdString();
  }
}

const QByteArray Big(1 << 20, 'b');

const RunCase RunCases[] = {
    {"Sha256Mismatch",
     [](UpdateWorld &w) { w.Publish("broken.bin", "bytes B", TRoute::rmWhole, "bytes C"); },
     "MSG_UPDATE_FAILED"},
    {"OversizedBody",
     [](UpdateWorld &w) { w.Publish("broken.bin", "twelve bytes", TRoute::rmWhole, "six b."); },
     "MSG_UPDATE_FAILED"},
    {"FileNotFound",
     [](UpdateWorld &w) {
       w.Publish("broken.bin", "gone");
       w.Server->Routes.erase("/broken.bin");
     },
     "MSG_UPDATE_FAILED"},
    {"RedirectToHttp",
     [](UpdateWorld &w) {
       w.Publish("broken.bin", "moved");
       w.Server->Routes["/broken.bin"] = {302, {}, (w.Server->PlainBase() + "x").toLatin1()};
     },
     "MSG_UPDATE_FAILED"},
    {"ConnectionDroppedMidFile",
     [](UpdateWorld &w) { w.Publish("broken.bin", Big, TRoute::rmDropHalfway); },
     "MSG_UPDATE_FAILED"},
    {"AbortMidTransfer",
     [](UpdateWorld &w) {
       w.Publish("broken.bin", Big, TRoute::rmStallHalfway);
       w.AbortMidFile = true;
     },
     "MSG_UPDATE_ABORTED"},
    {"FolderCannotBeWritten",
     [](UpdateWorld &w) {
       WriteFileBytes(w.Path("inst/broken"), "a file where the folder should be");
       w.Publish("broken\\x.bin", "x");
     },
     "MSG_CANNOT_UPDATE_WRITEACCESSREQIRED"},
    // Every file arrives sound; the last one cannot take its place, so the two before go back.
    {"LastInstallStepFails",
     [](UpdateWorld &w) {
       QDir().mkpath(w.Path("inst/broken.bin/inside"));  // a folder where the file goes
       w.Publish("broken.bin", "bytes B");
     },
     "MSG_CANNOT_UPDATE_WRITEACCESSREQIRED"},
};

INSTANTIATE_TEST_SUITE_P(Cases, UpdateRunFailure, testing::ValuesIn(RunCases), RowName<RunCase>);

TEST_F(UpdateWorld, AnUntrustedCertificateFailsTheCheck) {
  TUpdateServer untrusted("update_untrusted");
  untrusted.Routes = Server->Routes;
  SetMainValue("UpdateURL", untrusted.Base());
  EXPECT_EQ(Form->GetUpdateInfo(), uebHttpFault);
  EXPECT_TRUE(untrusted.Requests.isEmpty());
}

TEST_F(UpdateWorld, TheTimerReportsErrorsAndAnUpToDateList) {
  PublishList("abc");
  Form->show();
  Timers.Advance(500);
  EXPECT_EQ(Shown.value(0), "The update list of the server is invalid (error 00000010).");
  EXPECT_FALSE(Form->SButUpdate->isEnabled());
  EXPECT_EQ(Form->LblCurrentVers->text(), "5.200");
  Shown.clear();
  WriteFileBytes(Path("inst/a.txt"), "a");
  Publish("a.txt", "a");
  PublishList("10.000");
  Form->hide();
  Form->show();
  Timers.Advance(500);
  EXPECT_EQ(Form->LblUpdtVers->text(), "10.000");
  EXPECT_EQ(Shown, QStringList{Translator->Translate("MSG_ALREADY_UPTODATE")});
  EXPECT_FALSE(Form->SButUpdate->isEnabled());
}

struct NotNewerCase {
  std::string name;
  QString Version;
};

class UpdateNotNewer : public UpdateWorld, public testing::WithParamInterface<NotNewerCase> {};

// An older signed list stays installable: going back to a release is the user's choice.
TEST_P(UpdateNotNewer, IsInstalledOnlyAfterYes) {
  Publish("a.txt", "a");
  PublishList(GetParam().Version);
  ASSERT_EQ(Form->GetUpdateInfo(), 0);
  Form->LblCurrentVers->setText("5.200");
  Answer = mbNo;
  Form->SButUpdateClick();
  EXPECT_EQ(Shown, QStringList{Translator->Translate("MSG_DOWNGRADE")});
  EXPECT_FALSE(Form->Running());
  EXPECT_FALSE(Server->Requests.contains("/a.txt"));
  Answer = mbYes;
  RunUpdate();
  EXPECT_EQ(ReadFileBytes(Path("inst/a.txt")), "a");
}

INSTANTIATE_TEST_SUITE_P(Cases, UpdateNotNewer,
                         testing::Values(NotNewerCase{"SameRelease", "5.200"},
                                         NotNewerCase{"OlderRelease", "5.100"}),
                         RowName<NotNewerCase>);

struct StallCase {
  std::string name;
  QByteArray Stalled;  // the request whose answer stops halfway
};
void PrintTo(const StallCase &c, std::ostream *os) {
  *os << c.name;
}

class UpdateListDeadline : public UpdateWorld, public testing::WithParamInterface<StallCase> {};

// The idle time-out alone let a server that trickles its answer hold the check open for ever.
TEST_P(UpdateListDeadline, EndsTheCheckAfterItsDeadline) {
  Publish("a.txt", "a");
  PublishList();
  Server->Routes[GetParam().Stalled].Mode = TRoute::rmStallHalfway;
  int bits = -1;
  Form->Client().FetchList(Server->Base(), PublicKeyFromHex(TestPublicKey("update_sign")), Roots,
                           [&bits](int Bits, const TUpdateList &) { bits = Bits; });
  const QString stalled = QString::fromLatin1(GetParam().Stalled);
  ASSERT_TRUE(
      QTest::qWaitFor([&] { return Server->Requests.contains(stalled); }, EventWaitLimitMs));
  Timers.Advance(TUpdateClient::ListDeadline - 1);
  QCoreApplication::processEvents();
  EXPECT_EQ(bits, -1);
  Timers.Advance(1);
  ASSERT_TRUE(QTest::qWaitFor([&bits] { return bits != -1; }, EventWaitLimitMs));
  EXPECT_EQ(bits, uebTimedOut);
}

INSTANTIATE_TEST_SUITE_P(Cases, UpdateListDeadline,
                         testing::Values(StallCase{"List", "/varelo_updtdef.txt"},
                                         StallCase{"Signature", "/varelo_updtdef.txt.sig"}),
                         RowName<StallCase>);

TEST_F(UpdateWorld, TheWindowSaysWhenTheCheckRanOutOfTime) {
  PublishList();
  Server->Routes["/varelo_updtdef.txt"].Mode = TRoute::rmStallHalfway;
  QTimer poll;  // moves the clock on once the list has begun to arrive
  QObject::connect(&poll, &QTimer::timeout, &poll, [this, &poll] {
    if (!Server->Requests.contains("/varelo_updtdef.txt")) return;
    poll.stop();
    Timers.Advance(TUpdateClient::ListDeadline);
  });
  poll.start(5);
  Form->Timer1Timer();
  EXPECT_EQ(Shown, QStringList{"The update server did not deliver the update list within 60 "
                               "seconds; the check was ended (error 00000040)."});
  EXPECT_FALSE(Form->SButUpdate->isEnabled());
}

// Without an address the window says that none is set and where to set it, asks no server, and
// its hint does not point at the greyed Update button; with one the hint does.
TEST_F(UpdateWorld, TheWindowSaysWhenNoUpdateAddressIsSet) {
  const QString noAddress = Translator->Translate("MSG_UPDATE_NOADDRESS");
  ASSERT_TRUE(noAddress.startsWith("No update address is set"));
  ASSERT_TRUE(noAddress.contains("UpdateURL in ~/.config/Korvel/Varelo.conf"));
  const struct {
    bool Address;
    QStringList Shown;
    QString Hint;
    bool UpdateEnabled;
  } cases[] = {
      {false, {noAddress}, noAddress, false},
      {true, {}, "Click the Update button to start the installation of the latest release.", true},
  };
  Publish("data/new.txt", "new file");
  PublishList();
  for (const auto &c : cases) {
    SCOPED_TRACE(c.Address);
    SetMainValue("UpdateURL", c.Address ? Server->Base() : QString());
    Shown.clear();
    Server->Requests.clear();
    Form->Timer1Timer();
    EXPECT_EQ(Shown, c.Shown);
    EXPECT_EQ(Form->findChild<QLabel *>("Label4")->text(), c.Hint);
    EXPECT_EQ(Form->SButUpdate->isEnabled(), c.UpdateEnabled);
    EXPECT_EQ(Server->Requests.isEmpty(), !c.Address);
  }
}

TEST_F(UpdateWorld, HelpShowsItsTopicAndEscapeClosesUnlessSwitchedOff) {
  QString topic;
  OnShowHelpTopic = [&topic](const QString &, const QString &t) { topic = t; };
  Form->show();
  Form->SButHelp->click();
  OnShowHelpTopic = nullptr;
  EXPECT_EQ(topic, "webbook/update");
  CloseOnEscape = false;
  QTest::keyClick(Form.get(), Qt::Key_Escape);
  EXPECT_TRUE(Form->isVisible());
  CloseOnEscape = true;
  QTest::keyClick(Form.get(), Qt::Key_Escape);
  EXPECT_FALSE(Form->isVisible());
}

TEST_F(UpdateWorld, TheWindowIsShownWithItsListAndAScreenshotIsTaken) {
  WriteFileBytes(Path("inst/varelo.itl"), "same");
  Publish("varelo", "new program");
  Publish("data\\minwater.idt", "water data");
  Publish("scripts\\pca.iscr", "script");
  Publish("varelo.itl", "same");
  PublishList("5.300");
  Form->show();
  Timers.Advance(500);
  EXPECT_TRUE(Shown.isEmpty());
  EXPECT_TRUE(Form->SButUpdate->isEnabled());
  EXPECT_FALSE(Form->windowTitle().startsWith("BF_"));
  QDir().mkpath(VareloTestOutput());
  EXPECT_TRUE(Form->grab().save((VareloTestOutput() + QStringLiteral("/shell_update.png"))));
}

}  // namespace

namespace {

struct StartCase {
  std::string name;
  std::function<void(UpdateWorld &)> Setup;
  QStringList MessageKeys;
  QString StatusKey;  // of status panel 1, empty for none
  bool MenuEnabled;
  bool Connects;
};
void PrintTo(const StartCase &c, std::ostream *os) {
  *os << c.name;
}

class UpdateAtStart : public UpdateWorld, public testing::WithParamInterface<StartCase> {
 protected:
  void TearDown() override {
    Main.reset();
    FrmUpdate = nullptr;
    UpdateWorld::TearDown();
  }
  std::unique_ptr<TFrmVarelo> Main;
};

TEST_P(UpdateAtStart, ChecksUnlessBlockedOrWithoutAnAddress) {
  ASSERT_TRUE(BootstrapSettings(Env()));
  SetMainValue("UpdateURL", Server->Base());
  SetMainValue("UpdatePublicKey", TestPublicKey("update_sign"));
  Publish("data\\wine.asc", "wine");
  PublishList("5.300");
  GetParam().Setup(*this);
  Answer = mbNo;
  Main = std::make_unique<TFrmVarelo>();
  FrmUpdate = Form.get();
  Main->show();
  QStringList expected;
  for (const QString &key : GetParam().MessageKeys) expected << Translator->Translate(key);
  EXPECT_EQ(Shown, expected);
  // Without a check the status bar shows its idle text.
  EXPECT_EQ(Main->StatusPanel(1)->text(),
            Translator->Translate(GetParam().StatusKey.isEmpty() ? QStringLiteral("MSG_varelo_idle")
                                                                 : GetParam().StatusKey));
  EXPECT_EQ(Main->MenuItem("BFUpdateVarelo1")->isEnabled(), GetParam().MenuEnabled);
  EXPECT_EQ(!Server->Requests.isEmpty(), GetParam().Connects);
}

const StartCase StartCases[] = {
    {"NewerReleaseIsOffered",
     [](UpdateWorld &) {},
     {"MSG_UPDATEAVAILABLE"},
     "MSG_STATUS_CONTACT_VRLOSERVER_OK",
     true,
     true},
    {"SameReleaseIsNotOffered",
     [](UpdateWorld &w) { w.PublishList("5.200"); },
     {},
     "MSG_STATUS_CONTACT_VRLOSERVER_OK",
     true,
     true},
    {"ServerWithoutList",
     [](UpdateWorld &w) { w.Server->Routes.erase("/varelo_updtdef.txt"); },
     {"MSG_CANNOT_CONTACT_VRLOSERVER"},
     "MSG_STATUS_NO_CONTACT_VRLOSERVER",
     true,
     true},
    {"Blocked",
     [](UpdateWorld &w) { w.SetMainValue("BlockUpdates", "TRUE"); },
     {},
     "",
     false,
     false},
    {"NoAddressWhileTheBuiltInOneIsAPlaceholder",
     [](UpdateWorld &w) { w.SetMainValue("UpdateURL", ""); },
     {},
     "",
     true,
     false},
};

INSTANTIATE_TEST_SUITE_P(Cases, UpdateAtStart, testing::ValuesIn(StartCases), RowName<StartCase>);

TEST_F(UpdateAtStart, TheMenuCommandShowsTheWindowModally) {
  ASSERT_TRUE(BootstrapSettings(Env()));
  SetMainValue("UpdateURL", "");
  Main = std::make_unique<TFrmVarelo>();
  FrmUpdate = Form.get();
  Main->show();
  QAction *command = Main->MenuItem("BFUpdateVarelo1");
  ASSERT_TRUE(command->isEnabled());
  bool wasModal = false;
  QTimer::singleShot(0, Form.get(), [this, &wasModal] {
    wasModal = Form->isVisible() && Form->isModal();
    Form->close();
  });
  command->trigger();
  EXPECT_TRUE(wasModal);
  EXPECT_TRUE(Server->Requests.isEmpty());
}

}  // namespace
