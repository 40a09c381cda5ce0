// The main window's file opener offscreen: the sample data set through the three loaders, the
// broadcast and checksums after a load and an edit, and failing files that change nothing or are
// named in the user's language.
#include "shell/frmvarelo.h"

#include "controls/messagedialog.h"
#include "controls/translator.h"
#include "datatable/datatable.h"
#include "shell/broadcast.h"
#include "shell/cmdscriptreaders.h"
#include "shell/commdata.h"
#include "shell/currentdataset.h"
#include "shell/datachecksums.h"
#include "shell/fileopener.h"
#include "shell/frmsplash.h"
#include "shell/idtfile_dataset.h"
#include "shell/progdirs.h"
#include "shell/recentfiles.h"
#include "shellfixture.h"
#include "tests/common/testpaths.h"

#include <QAction>
#include <QApplication>
#include <QFile>
#include <QMenu>
#include <QPushButton>
#include <QScopeGuard>
#include <QSignalSpy>
#include <QTimer>

#include <optional>

namespace {

// One call of BroadcastReceived with its two arguments, kept in order of arrival.
struct Receipt {
  int bits, newData;
};
// Outlives each fixture, so SetUp empties it. Its size is the number of broadcasts delivered since
// the last clear, which is how the tests tell one announcement from several.
std::vector<Receipt> Received;

// Stands in for the data editor as a receiver of the broadcast.
class TFrmDataEdit : public QObject, public TBroadcastReceiver {
  Q_OBJECT

 public:
  void BroadcastReceived(int bits, int newData) override { Received.push_back({bits, newData}); }
};

const QString Sample = (VareloSourceDir() + QStringLiteral("/resources/samples/wine.asc"));

class FileLoading : public ShellWorld {
 protected:
  void SetUp() override {
    ShellWorld::SetUp();
    // A failed assertion here leaves SetUp early and skips the test body, but TearDown still runs,
    // with FFrm still null.
    ASSERT_TRUE(BootstrapSettings(Env()));
    FFrm = std::make_unique<TFrmVarelo>();
    FFrm->show();
    Received.clear();
    SetBroadcastForm(&FEditor);
    // Every message box is answered with its default and its text kept.
    QObject::connect(&FBoxCloser, &QTimer::timeout, [this] {
      // A modal box blocks the call under test in its own event loop, and this timer fires inside
      // that loop to end it. The cast gives null when no modal widget is open or it is of another
      // type, so only TMessageForm boxes are closed.
      if (auto *box = qobject_cast<TMessageForm *>(QApplication::activeModalWidget())) {
        Boxes << box->MessageText();
        Titles << box->windowTitle();
        box->reject();
      }
    });
    FBoxCloser.start(20);
  }
  void TearDown() override {
    // The timer's handler writes to members of the fixture, so it stops first. The window then
    // goes before the base class clears up.
    FBoxCloser.stop();
    FFrm.reset();
    ReleaseSplash();
    ShellWorld::TearDown();
  }
  // The tests run pending events before they count entries in Received, so that a broadcast still
  // waiting in the event queue is counted too.
  static void Deliver() { QCoreApplication::processEvents(); }
  std::unique_ptr<TFrmVarelo> FFrm;
  TFrmDataEdit FEditor;
  QTimer FBoxCloser;
  QStringList Boxes, Titles;
};

TEST_F(FileLoading, SampleLoadsAnnouncesAndCountsEditsAsChanges) {
  // Lets anything left over from start-up arrive and then drops it, so that the single receipt
  // expected below can only come from the load.
  Deliver();
  Received.clear();
  ASSERT_EQ(FFrm->OpenFileByExtension(Sample), 0);
  EXPECT_TRUE(Boxes.isEmpty()) << Boxes.join("\n").toStdString();
  const TDataTable &t = CurrentDataTable();
  EXPECT_EQ(t.NrOfColumns(), 14);
  EXPECT_EQ(t.NrOfRows(), 178);
  EXPECT_EQ(CurrentDataFile, Sample);
  EXPECT_EQ(FFrm->windowTitle(), "Varelo - " + Sample);
  EXPECT_TRUE(FFrm->MenuItem("Revert1")->isEnabled());
  EXPECT_EQ(RecentFiles.value(0), Sample);
  // Asked before Deliver runs, so the load itself must have set the state that later edits are
  // compared with.
  EXPECT_FALSE(DataChangedSinceSave());
  Deliver();
  ASSERT_EQ(Received.size(), 1u);
  EXPECT_EQ(Received[0].bits, bcEverything);
  EXPECT_EQ(Received[0].newData, 1);

  // Writing the old value back must count as unchanged again. The check therefore has to compare
  // contents; a flag set by the first edit would fail the last expectation.
  const double old = t.Elem(3, 7);
  CurrentDataTable().SetElem(3, 7, old + 1);
  EXPECT_TRUE(DataChangedSinceSave());
  CurrentDataTable().SetElem(3, 7, old);
  EXPECT_FALSE(DataChangedSinceSave());
}

TEST_F(FileLoading, SampleRoundTripsThroughTheThreeFormats) {
  FFrm->LoadASCFile(Sample, false);
  const TDataTable &t = CurrentDataTable();
  StoreDataChecksums();
  // Copies are needed because StoreDataChecksums overwrites both globals again for each file in
  // the loop.
  const QString v = DataChecksumValues, s = DataChecksumStates;
  const QString idt = Path("wine.idt"), asc = Path("wine2.asc"), xml = Path("wine.xml");
  ASSERT_TRUE(SaveVrloFile(idt));
  // This call reports success by an empty text, while the two saves around it return true.
  ASSERT_TRUE(CurrentDataTable().ExportAsASC(asc, 17).isEmpty());
  ASSERT_TRUE(CurrentDataTable().SaveAsXMLFile(xml, 17, "varelo"));
  for (const QString &file : {idt, asc, xml}) {
    // Shrinks the table so that a loader that did nothing could not pass on the data left from
    // before. The changed table also shows that OpenFileByExtension loads without a box.
    CurrentDataTable().Resize(1, 1);
    ASSERT_EQ(FFrm->OpenFileByExtension(file), 0);
    EXPECT_TRUE(Boxes.isEmpty()) << file.toStdString() << Boxes.join("\n").toStdString();
    StoreDataChecksums();
    EXPECT_EQ(DataChecksumValues, v) << file.toStdString();
    EXPECT_EQ(DataChecksumStates, s) << file.toStdString();
    EXPECT_EQ(t.ColName(14), CurrentDataTable().ColName(14));
    EXPECT_EQ(CurrentDataFile, file);
  }
}

// Each format reaches the current table as one whole replacement and the windows as one
// broadcast of the new data set.
TEST_F(FileLoading, EachFormatLoadsWithOneAnnouncement) {
  FFrm->LoadASCFile(Sample, false);
  const QString idt = Path("once.idt"), xml = Path("once.xml");
  ASSERT_TRUE(SaveVrloFile(idt));
  ASSERT_TRUE(CurrentDataTable().SaveAsXMLFile(xml, 17, "varelo"));
  std::vector<TTableChange> heard;
  // Context object of the connection: the lambda refers to a local vector, and the connection ends
  // when the listener is destroyed, before the vector declared above it.
  QObject listener;
  QObject::connect(&CurrentDataTable(), &TDataTable::Changed, &listener,
                   [&](TDataTable *, const TTableChange &c) { heard.push_back(c); });
  for (const QString &file : {Sample, idt, xml}) {
    // The shrink changes the table as well, so its events are delivered and both records cleared
    // before the load that is counted.
    CurrentDataTable().Resize(1, 1);
    Deliver();
    heard.clear();
    Received.clear();
    ASSERT_EQ(FFrm->OpenFileByExtension(file), 0);
    Deliver();
    // A loader that resized the live table and then filled it cell by cell would be heard more
    // than once here.
    ASSERT_EQ(heard.size(), 1u) << file.toStdString();
    EXPECT_TRUE(heard[0].What & tcWhole) << file.toStdString();
    EXPECT_EQ(CurrentDataTable().NrOfRows(), 178) << file.toStdString();
    ASSERT_EQ(Received.size(), 1u) << file.toStdString();
    EXPECT_EQ(Received[0].newData, 1);
  }
}

TEST_F(FileLoading, FailingFilesChangeNothing) {
  FFrm->LoadASCFile(Sample, true);
  const QString crc = CurrentDataTable().CRCofNamesAndAttributes();
  ASSERT_TRUE(SaveVrloFile(Path("good.idt")));
  const QByteArray good = ReadFileBytes(Path("good.idt"));
  // The file starts correctly and ends 100 bytes early, so reading fails part way, and the
  // expected box gives a byte position.
  WriteFileBytes(Path("bad.idt"), good.left(good.size() - 100));
  // Gives the name a known value after the save, for the comparison at the end of each case.
  CurrentDataFile = Sample;
  WriteFileBytes(Path("bad.asc"), "not an asc file\r\n");
  // Random bytes whose version field would read as a newer version.
  QByteArray noise(30000, '\0');
  // A fixed pattern, the same on each run, with values from 0 to 250: index 0 gives 13, index 1
  // gives 7932 % 251 = 151.
  for (int i = 0; i < noise.size(); ++i) noise[i] = char((i * 7919 + 13) % 251);
  noise[521] = char(0x2B);
  noise[522] = char(0x7D);
  WriteFileBytes(Path("noise.idt"), noise);
  struct Case {
    QString file;
    // Text the error box must contain. Empty stands for a file this test never writes, where the
    // missing code is expected and boxes are not checked.
    QString box;
  };
  for (const Case &c : {Case{Path("bad.idt"), "bad.idt, byte "},
                        Case{Path("noise.idt"), Path("noise.idt") + " is not a Varelo data file"},
                        Case{Path("bad.asc"), "ASC"}, Case{Path("bad.xml"), ""}}) {
    Boxes.clear();
    Titles.clear();
    const int code = FFrm->OpenFileByExtension(c.file);
    // A damaged file still returns 0 once its box was shown, so 0 does not prove that data was
    // loaded.
    EXPECT_EQ(code, c.box.isEmpty() ? OpenFileMissing : 0) << c.file.toStdString();
    if (!c.box.isEmpty()) {
      ASSERT_EQ(Boxes.size(), 1) << c.file.toStdString();
      EXPECT_TRUE(Boxes[0].contains(c.box)) << Boxes[0].toStdString();
      EXPECT_EQ(Titles[0], "Error") << c.file.toStdString();
    }
    EXPECT_EQ(CurrentDataFile, Sample);
    EXPECT_EQ(CurrentDataTable().NrOfRows(), 178);
    EXPECT_EQ(CurrentDataTable().CRCofNamesAndAttributes(), crc);
  }
}

TEST_F(FileLoading, FailingFilesSayWhereAndWhy) {
  FFrm->LoadASCFile(Sample, false);
  WriteFileBytes(Path("short.asc"),
                 "t\r\n3\r\n2\r\nTRUE TRUE TRUE\r\n\ta b c\r\n1 r1 1 2\r\n1 r2 4 5 6\r\n");
  WriteFileBytes(Path("bad.xml"),
                 "<?xml version=\"1.0\"?>\n<datatable sig=\"QKTCSuite\" "
                 "id=\"varelo\">\n<size cols=\"x\" rows=\"1\" />\n");
  struct Case {
    QString file;
    QString box;
  };
  for (const Case &c :
       {Case{Path("short.asc"),
             "Error in the ASC file: short.asc, line 6: a row has 2 values, the header says 3"},
        Case{Path("bad.xml"),
             "cannot be opened.\nbad.xml, line 3: the <size> element is damaged"}}) {
    Boxes.clear();
    EXPECT_EQ(FFrm->OpenFileByExtension(c.file), 0);
    ASSERT_EQ(Boxes.size(), 1) << c.file.toStdString();
    EXPECT_TRUE(Boxes[0].contains(c.box)) << Boxes[0].toStdString();
    EXPECT_EQ(CurrentDataTable().NrOfRows(), 178);
  }
}

TEST_F(FileLoading, RecentFileEntriesLoadTheirFilesAndRefuseOtherTypes) {
  const QString xml = Path("recent.xml");
  FFrm->LoadASCFile(Sample, false);
  ASSERT_TRUE(CurrentDataTable().SaveAsXMLFile(xml, 17, "varelo"));
  WriteFileBytes(Path("table.txt"), "1;2\r\n");
  RecentFiles = {Path("table.txt"), xml, Sample};
  StoreRecentFiles();
  // The menu is never opened here, so its aboutToShow is emitted by hand. The action is looked up
  // anew on each call because a load reorders the list.
  auto entry = [this](int i) {
    emit FFrm->MenuItem("MenFile")->menu()->aboutToShow();
    return FFrm->MenuItem("MenRecentlyOpened")->menu()->actions().value(i);
  };
  CurrentDataTable().Resize(1, 1);
  StoreDataChecksums();  // nothing to save first
  entry(1)->trigger();
  EXPECT_EQ(CurrentDataFile, xml);
  EXPECT_EQ(CurrentDataTable().NrOfRows(), 178);
  EXPECT_TRUE(Boxes.isEmpty()) << Boxes.join("\n").toStdString();
  // The loaded file moves from second place to the front and pushes table.txt to index 1, so the
  // same entry(1) below now picks the refused type.
  EXPECT_EQ(RecentFiles, QStringList({xml, Path("table.txt"), Sample}));
  entry(1)->trigger();
  ASSERT_EQ(Boxes.size(), 1);
  EXPECT_TRUE(Boxes[0].contains(Path("table.txt"))) << Boxes[0].toStdString();
  EXPECT_EQ(CurrentDataFile, xml);
}

// A file that does not exist is named with the reason in the user's language, whether a second
// start handed it over or the command line of this start named it.
TEST_F(FileLoading, MissingFileIsNamedInTheUsersLanguage) {
  struct Row {
    const char *language;
    const char *reason;
  };
  for (const Row &row : {Row{"eng", "does not exist"}, Row{"ger", "existiert nicht"}}) {
    QFile file((VareloSourceDir() + QStringLiteral("/resources/lang/varelo-%1.itl")).arg(row.language));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly) && Translator->LoadFromStream(file));
    Boxes.clear();
    // The name has no folder, so the box is expected to show it inside WorkDir.
    EXPECT_EQ(FFrm->WMCopyData("nothing.idt"), OpenFileMissing);
    // The first call takes the name and the second, called directly instead of waiting for its
    // timer, opens it. This gives the second box.
    FFrm->TakeStartFileFromArguments({Path("gone.asc")});
    FFrm->TimerStartScriptTimer();
    ASSERT_EQ(Boxes.size(), 2) << row.language;
    EXPECT_TRUE(Boxes[0].contains(WorkDir + "nothing.idt")) << Boxes[0].toStdString();
    EXPECT_TRUE(Boxes[1].contains(Path("gone.asc"))) << Boxes[1].toStdString();
    for (const QString &box : Boxes) EXPECT_TRUE(box.contains(row.reason)) << box.toStdString();
  }
  EXPECT_EQ(CurrentDataFile, NoNameDataFile);
}

// A data file handed over by a second start replaces changed data only after the save question,
// as a menu load does: Cancel keeps them and ends that start with the stopped code. A second
// hand-over that comes while the question is open waits for its answer instead of stacking a
// question of its own on it.
TEST_F(FileLoading, AHandedOverDataFileAsksFirstAndTheNextWaitsItsTurn) {
  // The timer would reject the save question by itself; here the handler below must choose the
  // button.
  FBoxCloser.stop();
  // The handlers capture locals by reference, so the hook is cleared on every way out, including a
  // failed assertion.
  const auto forget = qScopeGuard([] { OnMsgDialogShown = nullptr; });
  FFrm->LoadASCFile(Sample, false);
  // Makes a file of 5 rows that cannot be confused with the 178 of the sample when the result is
  // checked.
  CurrentDataTable().Resize(3, 5);
  const QString small = Path("small.asc"), csv = Path("small.csv");
  ASSERT_TRUE(CurrentDataTable().ExportAsASC(small, 17).isEmpty());
  WriteFileBytes(csv, "a,b\n1,2\n");
  FFrm->LoadASCFile(Sample, false);
  // This edit is what makes the save question appear, and the value 99 later shows whether Cancel
  // kept the data.
  CurrentDataTable().SetElem(1, 1, 99);

  TFileHandOverServer server;
  server.OnFileReceived = [this](const QString &name) { return FFrm->WMCopyData(name); };
  const QString socket = Path("hand.sock");
  ASSERT_TRUE(server.Listen(socket));
  QSignalSpy waiting(&server, &TFileHandOverServer::FileWaiting);
  QStringList asked;
  // Created inside the handler while the first question is open, but finished after it, so it has
  // to live outside the handler.
  std::optional<THandOverStart> second;
  // The first question starts the second hand-over, waits until the server reports it as waiting,
  // checks that no further question came, and cancels. The second question must find the edit
  // still there, and No then lets the file replace it.
  OnMsgDialogShown = [&](TMessageForm &form) {
    asked << form.MessageText();
    if (asked.size() == 1) {
      second.emplace(small, socket);
      EXPECT_TRUE(waiting.wait(60000));
      EXPECT_EQ(asked.size(), 1);
      form.Button(mbCancel)->click();
      return;
    }
    EXPECT_EQ(CurrentDataTable().Elem(1, 1), 99);
    form.Button(mbNo)->click();
  };
  THandOverStart first(small, socket);
  // Cancel in the first question comes back through the server as this start's code, while the
  // second start gets 0 because No let its file load.
  EXPECT_EQ(first.Finish(), seStopped);
  ASSERT_TRUE(second);
  EXPECT_EQ(second->Finish(), 0);
  const QString question = Translator->Translate("MSG_DATACHANGED_SAVEIT");
  EXPECT_EQ(asked, QStringList({question, question}));
  EXPECT_EQ(CurrentDataTable().NrOfRows(), 5);
  EXPECT_EQ(CurrentDataFile, small);

  // A CSV file goes to its import after the same question.
  CurrentDataTable().SetElem(1, 1, 99);
  asked.clear();
  OnMsgDialogShown = [&](TMessageForm &form) {
    asked << form.MessageText();
    form.Button(mbCancel)->click();
  };
  // Called without the server: Cancel must stop the import too, and the table keeps its 5 rows.
  EXPECT_EQ(FFrm->WMCopyData(csv), seStopped);
  EXPECT_EQ(asked, QStringList{question});
  EXPECT_EQ(CurrentDataTable().NrOfRows(), 5);
  EXPECT_TRUE(Boxes.isEmpty()) << Boxes.join("\n").toStdString();
}

}  // namespace

#include "fileloading_test.moc"
