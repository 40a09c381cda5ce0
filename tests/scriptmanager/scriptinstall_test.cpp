// Installing chosen files: loose scripts with the overwrite question, the user button's picture,
// packages with the folder question, refused packages and files that are no scripts.
#include "scripting/manager/scriptinstall.h"

#include "tests/scriptmanager/manager_helpers.h"

namespace {

// Calls the installer without any window. Its questions are answered from the members and noted in
// Asked, its reports in Said, so a test can check the order of both.
class Install : public testing::Test {
 protected:
  Install() {
    // Answers one script at a time from the front of the queue; an empty queue means Yes. The two
    // package questions below get a fixed answer instead.
    Steps.AskOverwriteScript = [this](const QString &f) {
      Asked << "script " + f;
      return Answers.isEmpty() ? iaYes : Answers.takeFirst();
    };
    Steps.ConfirmPackage = [this](const QString &p, const QStringList &files) {
      Asked << "package " + p + ": " + files.join(' ');
      return PackageAnswer;
    };
    Steps.AskOverwriteFolder = [this](const QString &f) {
      // Noted relative to the script directory, because the temporary path differs on each run.
      Asked << "folder " + QDir(Scripts).relativeFilePath(f);
      return FolderAnswer;
    };
    // Errors and the final notice go into the same list, which keeps their order visible.
    Steps.Error = [this](const QString &k, const QStringList &p) { Said << k + ' ' + p.join('|'); };
    Steps.Inform = [this](const QString &k, const QStringList &p) {
      Said << k + ' ' + p.join('|');
    };
  }
  // Writes a file into a source folder beside the script directory and returns its path, ready to
  // be passed to Run.
  QString Source(const QString &Name, const QByteArray &Text) {
    WriteText(Dir.filePath("source/" + Name), Text);
    return Dir.filePath("source/" + Name);
  }
  // Returns the number of chosen files that were installed; a package counts as one, however many
  // files it holds.
  int Run(const QStringList &Files) { return InstallScriptFiles(Files, Scripts, Steps); }

  QTemporaryDir Dir;
  // Only the path is set. The folder does not exist until a test or the installer creates it, and
  // Tree gives an empty list for it until then.
  QString Scripts = Dir.filePath("scripts");
  TScriptInstallSteps Steps;
  QList<TInstallAnswer> Answers;
  bool FolderAnswer = true, PackageAnswer = true;
  QStringList Asked, Said;
};

TEST_F(Install, CancelAtTheSecondOfThreeScriptsInstallsOnlyTheFirst) {
  WriteText(Scripts + "/two.iscr", "installed before");
  const QStringList files = {Source("one.iscr", "1"), Source("two.iscr", "2"),
                             Source("three.iscr", "3")};
  // Only two.iscr exists already, so it alone raises a question and takes this answer. Cancel ends
  // the whole run, and three.iscr is not tried.
  Answers = {iaCancel};
  EXPECT_EQ(Run(files), 1);
  EXPECT_EQ(Asked, QStringList({"script two.iscr"}));
  // What was installed before the cancel is still reported.
  EXPECT_EQ(Said, QStringList({"MSG_SCRIPTBUT_RESTART one.iscr"}));
  EXPECT_EQ(Tree(Scripts), QStringList({"one.iscr", "two.iscr"}));
  EXPECT_EQ(ReadText(Scripts + "/two.iscr"), "installed before");
}

TEST_F(Install, NoSkipsOneScriptAndYesReplacesIt) {
  WriteText(Scripts + "/a.py", "old a");
  WriteText(Scripts + "/b.py", "old b");
  // Taken in the order of the files: No keeps a.py, Yes replaces b.py, and only the replaced one
  // is counted.
  Answers = {iaNo, iaYes};
  EXPECT_EQ(Run({Source("a.py", "new a"), Source("b.py", "new b")}), 1);
  EXPECT_EQ(ReadText(Scripts + "/a.py"), "old a");
  EXPECT_EQ(ReadText(Scripts + "/b.py"), "new b");
}

TEST_F(Install, ButtonPictureTravelsOnlyAsAPlainImageName) {
  // Both files really exist in the source folder, so a missing copy of note.txt comes from its
  // name and not from an absent file.
  Source("chart.bmp", "BM picture");
  Source("note.txt", "not a picture");
  // One level above the source folder, exactly where ../outside.bmp leads.
  WriteText(Dir.filePath("outside.bmp"), "BM outside");
  const QStringList files = {
      Source("good.iscr", "{\r\n#installbtn 3 chart.bmp Draw the chart\r\n}\r\n"),
      Source("up.iscr", "{\r\n#installbtn 4 ../outside.bmp Climbs\r\n}\r\n"),
      Source("text.iscr", "{\r\n#installbtn 5 note.txt Not an image\r\n}\r\n"),
      Source("plain.iscr", "{\r\n#author Nobody\r\n}\r\n")};
  // A picture that is not taken does not hold back its script, and one that is taken does not add
  // to the count.
  EXPECT_EQ(Run(files), 4);
  EXPECT_EQ(Tree(Scripts),
            QStringList({"chart.bmp", "good.iscr", "plain.iscr", "text.iscr", "up.iscr"}));
  EXPECT_EQ(ReadText(Scripts + "/chart.bmp"), "BM picture");
}

TEST(InstallablePicture, PlainImageNamesOnly) {
  // The blank at the end is removed; the next check shows that the extension may be in capitals
  // and that the spelling is kept.
  EXPECT_EQ(InstallablePicture("chart.bmp "), "chart.bmp");
  EXPECT_EQ(InstallablePicture("Chart.PNG"), "Chart.PNG");
  // Paths up, down or from the root, a name made of dots, a wrong extension, an empty name and one
  // without an extension all give an empty string.
  for (const char *bad : {"../chart.bmp", "sub/chart.bmp", "sub\\chart.bmp", "..bmp", "chart.exe",
                          "/etc/chart.png", "", "chart"})
    EXPECT_EQ(InstallablePicture(QString::fromLatin1(bad)), "") << bad;
}

TEST_F(Install, PythonPackageMakesItsFolderAndAsksWhenItIsNotEmpty) {
  EXPECT_EQ(Run({Fixture("tools.pypk")}), 1);
  EXPECT_EQ(Tree(Scripts),
            QStringList({"tools/", "tools/clean.py", "tools/lib/", "tools/lib/plot.py"}));
  EXPECT_EQ(Said, QStringList({"MSG_SCRIPTBUT_RESTART tools.pypk"}));
  EXPECT_EQ(Asked, QStringList({"package tools.pypk: clean.py lib/plot.py"}));
  Asked.clear();
  FolderAnswer = false;
  // The folder tools now has files in it, so a second question follows the confirmation; No there
  // installs nothing.
  EXPECT_EQ(Run({Fixture("tools.pypk")}), 0);
  EXPECT_EQ(Asked, QStringList({"package tools.pypk: clean.py lib/plot.py", "folder tools"}));
  FolderAnswer = true;
  // The folder is named after the package file, so the newer package needs the same name to meet
  // the existing folder.
  const QString again = Dir.filePath("source/tools.pypk");
  QDir().mkpath(Dir.filePath("source"));
  QFile::copy(Fixture("tools2.pypk"), again);
  EXPECT_EQ(Run({again}), 1);
  EXPECT_TRUE(ReadText(Scripts + "/tools/clean.py").contains("##version 2"));
  EXPECT_TRUE(QFileInfo::exists(Scripts + "/tools/lib/plot.py"));
}

// Every package is confirmed first, with the files that will run with all of the user's rights;
// No installs nothing of it. A VrloPascal package holding a Python file is refused before any
// question, naming the entry.
TEST_F(Install, PackagesAreConfirmedWithWhatRunsWithAllRights) {
  PackageAnswer = false;
  EXPECT_EQ(Run({Fixture("good.ispk"), Fixture("tools.pypk")}), 0);
  // The list after the colon is empty for good.ispk, because only the Python files are named as
  // running with all rights.
  EXPECT_EQ(Asked,
            QStringList({"package good.ispk: ", "package tools.pypk: clean.py lib/plot.py"}));
  EXPECT_TRUE(Said.isEmpty());
  EXPECT_TRUE(Tree(Scripts).isEmpty()) << Tree(Scripts).join(' ').toStdString();
  Asked.clear();
  PackageAnswer = true;
  // The refusal of the first package does not stop the second, which is asked about and counted.
  EXPECT_EQ(Run({Fixture("python_button.ispk"), Fixture("good.ispk")}), 1);
  EXPECT_EQ(Asked, QStringList({"package good.ispk: "}));
  ASSERT_EQ(Said.size(), 2);
  // Only the package and the entry are compared; the reason after the colon is free to change.
  EXPECT_TRUE(Said[0].startsWith("MSG_SCRIPTPACKAGE_REFUSED python_button.ispk|a_normalize.py: "))
      << Said[0].toStdString();
  EXPECT_FALSE(QFileInfo::exists(Scripts + "/python_button"));
}

// Another user of the source folder who swaps the package while its question is open (one atomic
// rename) gains nothing: what is unpacked is the package that was checked and confirmed, not one
// with an unlisted Python file that would become a user button.
TEST_F(Install, APackageSwappedWhileItsQuestionIsOpenInstallsWhatWasConfirmed) {
  QDir().mkpath(Dir.filePath("source"));
  const QString chosen = Dir.filePath("source/tools.pypk");
  const QString swap = Dir.filePath("source/swap.tmp");
  ASSERT_TRUE(QFile::copy(Fixture("tools.pypk"), chosen));
  ASSERT_TRUE(QFile::copy(Fixture("python_button.ispk"), swap));
  Steps.ConfirmPackage = [&](const QString &p, const QStringList &files) {
    Asked << "package " + p + ": " + files.join(' ');
    // The answer is Yes only if the swap worked. A failed rename would decline the package and
    // show up as a count of 0, not as a pass.
    return std::rename(QFile::encodeName(swap).constData(),
                       QFile::encodeName(chosen).constData()) == 0;
  };
  EXPECT_EQ(Run({chosen}), 1);
  EXPECT_EQ(Asked, QStringList({"package tools.pypk: clean.py lib/plot.py"}));
  // If the path were read again after the question, the files of the other package would appear
  // here.
  EXPECT_EQ(Tree(Scripts),
            QStringList({"tools/", "tools/clean.py", "tools/lib/", "tools/lib/plot.py"}));
  EXPECT_TRUE(ReadText(Scripts + "/tools/clean.py").contains("Cleans the data"));
}

TEST_F(Install, RefusedPackageNamesTheEntryAndOthersGoOn) {
  WriteText(Scripts + "/kept.iscr", "kept");
  const QStringList files = {Fixture("bad_parent.ispk"), Source("notes.txt", "x"),
                             Source("next.iscr", "next")};
  EXPECT_EQ(Run(files), 1);
  // One report for each chosen file, in the order chosen: the refused package, the text file and
  // the installed script.
  ASSERT_EQ(Said.size(), 3);
  EXPECT_TRUE(Said[0].startsWith("MSG_SCRIPTPACKAGE_REFUSED bad_parent.ispk|../x: "))
      << Said[0].toStdString();
  EXPECT_EQ(Said[1], "MSG_FILENOTASCRIPT notes.txt");
  EXPECT_EQ(Said[2], "MSG_SCRIPTBUT_RESTART next.iscr");
  EXPECT_EQ(Tree(Scripts), QStringList({"kept.iscr", "next.iscr"}));
}

TEST_F(Install, PackageFolderMustBeANewOrOwnFolderBelowTheScriptDirectory) {
  // A plain file has the name the package folder would get. It is neither replaced nor asked
  // about.
  WriteText(Scripts + "/good", "a file in the way");
  EXPECT_EQ(Run({Fixture("good.ispk")}), 0);
  EXPECT_EQ(Said, QStringList({"MSG_CANNOTCREATEDIR " + Scripts + "/good"}));
  // Packages whose folder would be the script directory or the folder above it.
  for (const char *name : {".ispk", "..ispk", "...pypk"}) {
    Said.clear();
    // Without the extension these names leave an empty string, "." and "..": the first two mean
    // the script directory itself, the last the folder above it.
    const QString package = Dir.filePath(QString::fromLatin1(name));
    QFile::copy(Fixture("good.ispk"), package);
    EXPECT_EQ(Run({package}), 0) << name;
    ASSERT_EQ(Said.size(), 1) << name;
    EXPECT_TRUE(Said[0].startsWith("MSG_CANNOTCREATEDIR")) << Said[0].toStdString();
  }
  EXPECT_EQ(Tree(Scripts), QStringList({"good"}));
  // This is where a script would land if the folder ".." were accepted.
  EXPECT_FALSE(QFileInfo::exists(Dir.filePath("demo.iscr")));
}

}  // namespace
