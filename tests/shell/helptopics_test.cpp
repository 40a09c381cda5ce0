// Help topics, the save-question topics and the addresses of the web commands; the scratch
// folder that is emptied at the end.
#include "shell/helptopics.h"

#include "shell/commdata.h"
#include "shell/progdirs.h"
#include "shell/scratchdir.h"
#include "shell/webaddresses.h"
#include "shellfixture.h"

#include <QDir>
#include <QFile>

namespace {

// Pins down four small rules of the shell: the help topic that goes with a file extension, the
// help file a jump uses, the tutorial address for a language number, and which files leave the
// scratch folder. The jump and folder tests steer the code through shared globals such as HomeDir,
// ScratchDir and the OnShowHelpTopic hook, so these must be set before the call under test.
struct TopicRow {
  std::string name;
  QString extension;
  QString topic;
};
class HelpTopicForSave : public testing::TestWithParam<TopicRow> {};

// The txt and the empty extension both get the general topic, while IDT and Csv show that capitals
// do not matter.
TEST_P(HelpTopicForSave, DependsOnTheExtensionWithoutCase) {
  EXPECT_EQ(HelpTopicForFileType(GetParam().extension), GetParam().topic);
}

INSTANTIATE_TEST_SUITE_P(
    Extensions, HelpTopicForSave,
    testing::Values(TopicRow{"IdtInCapitals", "IDT", "saving_data_in_idt_format"},
                    TopicRow{"Asc", "asc", "saving_data_in_asc_format"},
                    TopicRow{"Csv", "Csv", "export_csv"}, TopicRow{"Xml", "xml", "export_xml"},
                    TopicRow{"Txt", "txt", "saving_data"}, TopicRow{"Empty", "", "saving_data"}),
    RowName<TopicRow>);

TEST(HelpTopic, HelpFileIsSetBeforeEveryJump) {
  QStringList jumps;
  // The hook holds jumps by reference, so it is taken off again before the test ends and the list
  // dies.
  OnShowHelpTopic = [&](const QString &file, const QString &topic) { jumps << file + "|" + topic; };
  HomeDir = "/first/";
  ShowHelpTopic("contents");
  HomeDir = "/second/";
  ShowHelpTopic("pca_ui");
  OnShowHelpTopic = nullptr;
  HomeDir.clear();
  EXPECT_EQ(jumps, QStringList({"/first/varelo.chm|webbook/contents",
                                "/second/varelo.chm|webbook/pca_ui"}));
  EXPECT_EQ(ApplicationHelpFile, "/second/varelo.chm");
}

TEST(WebCommands, TutorialIsGermanOnlyForLanguageTwo) {
  EXPECT_EQ(StatisticsTutorialURL(2), TutorialURLGerman);
  for (int language : {1, 3, 4}) EXPECT_EQ(StatisticsTutorialURL(language), TutorialURLEnglish);
}

class ScratchFolder : public ShellWorld {
 protected:
  void SetUp() override {
    ShellWorld::SetUp();
    HomeDir = Home();
    WorkDir = Path("work/");
    ScriptDir = Path("scripts/");
    ScratchDir = Path("scratch/");
    for (const QString &dir : {WorkDir, ScriptDir, ScratchDir}) QDir().mkpath(dir);
    WriteFileBytes(ScratchDir + "a.tmp", "1");
    WriteFileBytes(ScratchDir + "sub/b.tmp", "2");
  }
};

TEST_F(ScratchFolder, OwnScratchFolderLosesItsFilesButNotItsFoldersOrDotFiles) {
  ASSERT_TRUE(MarkAsScratchFolder(ScratchDir));
  // Only a.tmp is counted, hence 1; b.tmp survives because it lies in a subfolder.
  EXPECT_EQ(EmptyScratchDir(), 1);
  EXPECT_FALSE(QFile::exists(ScratchDir + "a.tmp"));
  EXPECT_TRUE(QFile::exists(ScratchDir + "sub/b.tmp"));
  EXPECT_TRUE(QFile::exists(ScratchDir + ScratchMarkerName));
}

TEST_F(ScratchFolder, FolderWithoutTheMarkerIsLeftAlone) {
  EXPECT_EQ(EmptyScratchDir(), 0);
  EXPECT_TRUE(QFile::exists(ScratchDir + "a.tmp"));
}

TEST_F(ScratchFolder, ScratchEqualToTheWorkFolderIsNeverEmptied) {
  ScratchDir = WorkDir;
  WriteFileBytes(WorkDir + "data.asc", "1");
  MarkAsScratchFolder(WorkDir);
  // A scratch folder equal to WorkDir counts as a program folder, so data.asc must survive
  // although the folder was just passed to MarkAsScratchFolder.
  EXPECT_FALSE(IsNotProgramFolder(ScratchDir));
  EXPECT_EQ(EmptyScratchDir(), 0);
  EXPECT_TRUE(QFile::exists(WorkDir + "data.asc"));
}

TEST_F(ScratchFolder, ProgramFoldersAreRecognisedWithoutCase) {
  EXPECT_FALSE(IsNotProgramFolder(HomeDir.toUpper()));
  // An empty path is also treated as a program folder, so an unset ScratchDir does not pass for
  // one that may be emptied.
  EXPECT_FALSE(IsNotProgramFolder(""));
  EXPECT_TRUE(IsNotProgramFolder(ScratchDir));
}

}  // namespace
