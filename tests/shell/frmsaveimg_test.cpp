// The save-image dialog on a temporary settings folder: the stored values and the running
// number across OK and Cancel, the assembled name, the colour enabling, the overwrite question
// and the folder button, with a screenshot.
#include "shell/frmsaveimg.h"

#include "controls/colsel.h"
#include "controls/messagedialog.h"
#include "foundation/registryhelpers.h"
#include "shell/commdata.h"
#include "shell/imgsaveparams.h"
#include "shellfixture.h"
#include "tests/common/testpaths.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

namespace {

// Stored and Store go to the settings key directly, past the dialog, so a test can prepare what
// Execute will load and see what it left behind.
QString Stored(const char *name) {
  return GetRegValue(HKEY_CURRENT_USER, MainRegKey + "\\imgsaveparams", QLatin1String(name));
}
void Store(const char *name, const QString &value) {
  SetRegValue(HKEY_CURRENT_USER, MainRegKey + "\\imgsaveparams", QLatin1String(name), value);
}

class SaveImageDialog : public ShellWorld {
 protected:
  void SetUp() override {
    ShellWorld::SetUp();
    LoadEnglishTexts();
    // The offered file name derives from this path, so it is set before the dialog is built.
    CurrentDataFile = QStringLiteral("/data/minwater.idt");
    FDlg = std::make_unique<TFrmSaveImg>();
  }
  void TearDown() override {
    FDlg.reset();
    // A test's hook may refer to its own local variables, so it must not stay set after the test.
    OnMsgDialogShown = nullptr;
    ShellWorld::TearDown();
  }
  // Execute with the dialog closed by Save (true) or Cancel (false); Offered gets the running
  // number it showed.
  bool Run(bool Save, QString *Offered = nullptr) {
    // The hook replaces the modal loop, and its result is what Execute goes by. The number is read
    // before the click, as it was offered.
    FDlg->OnShowModal = [&](TFrmSaveImg &d) {
      if (Offered) *Offered = d.NIOAutoInc->text();
      // Rejected is set first, so a save that the dialog refuses, as after Cancel to the overwrite
      // question, returns false just like a plain Cancel.
      d.setResult(QDialog::Rejected);
      if (Save) d.BButSaveClick();
      return d.result();
    };
    return FDlg->Execute(QString());
  }
  std::unique_ptr<TFrmSaveImg> FDlg;
};

TEST_F(SaveImageDialog, FirstUseOffersTheDataFileNameAndNumberOne) {
  QString offered;
  EXPECT_TRUE(Run(true, &offered));
  EXPECT_EQ(offered, "001");
  // Folder and base name of the data file are kept and only the extension .idt is dropped.
  EXPECT_EQ(FDlg->EdFileName->text(), "/data/minwater");
  EXPECT_EQ(FDlg->CBoxFext->currentText(), ".png");
  EXPECT_TRUE(FDlg->CBoxAutoIncFname->isChecked());
  EXPECT_EQ(Stored("AutoIncFname"), "TRUE");
  EXPECT_EQ(Stored("FileExt"), ".png");
  EXPECT_EQ(Stored("Resolution"), "96");
}

// The name offered follows the data file loaded since, unless the user gave one of his own.
TEST_F(SaveImageDialog, TheOfferedNameFollowsANewDataFileButKeepsATypedOne) {
  EXPECT_TRUE(Run(true));
  EXPECT_EQ(Stored("FileName"), "/data/minwater");
  CurrentDataFile = QStringLiteral("/data/wine.asc");
  EXPECT_TRUE(Run(true));
  EXPECT_EQ(FDlg->EdFileName->text(), "/data/wine");
  // This run types a name before saving; from then on a change of the data file must leave the
  // name alone.
  FDlg->OnShowModal = [](TFrmSaveImg &d) {
    d.EdFileName->setText(QStringLiteral("spectra"));
    d.setResult(QDialog::Rejected);
    d.BButSaveClick();
    return d.result();
  };
  EXPECT_TRUE(FDlg->Execute(QString()));
  CurrentDataFile = QStringLiteral("/data/iris.csv");
  EXPECT_TRUE(Run(true));
  EXPECT_EQ(FDlg->EdFileName->text(), "spectra");
  // Settings of earlier versions name no data file: their name is kept.
  Store("DataFile", QString());
  // The name looks like one derived from a data file, but with no data file stored beside it there
  // is nothing to show that, so it must survive although iris.csv is loaded.
  Store("FileName", "/data/minwater");
  EXPECT_TRUE(Run(true));
  EXPECT_EQ(FDlg->EdFileName->text(), "/data/minwater");
}

TEST_F(SaveImageDialog, RunningNumberAdvancesOnOkAndComesBackOnCancel) {
  // The stored number is the last one used, so opening offers the next. From 007 two saves store
  // 008 and 009; a Cancel then shows 010 but leaves 009 stored, and the next opening offers 010
  // again.
  Store("AutoIncVal", "007");
  const struct {
    bool Save;
    const char *Offered, *Stored;
  } steps[] = {
      {true, "008", "008"}, {true, "009", "009"}, {false, "010", "009"}, {false, "010", "009"}};
  for (const auto &s : steps) {
    QString offered;
    EXPECT_EQ(Run(s.Save, &offered), s.Save);
    EXPECT_EQ(offered, s.Offered);
    EXPECT_EQ(Stored("AutoIncVal"), s.Stored);
  }
}

TEST_F(SaveImageDialog, WithoutAutoIncrementTheNameIsFolderNameAndExtension) {
  // The stored word is written in mixed case, which must still switch the numbering off.
  Store("AutoIncFname", "False");
  Store("Folder", Path("pictures"));
  Store("FileName", "chart");
  Store("FileExt", ".jpg");
  // A leading blank and a dollar sign are accepted on reading; saving writes the value back as
  // eight plain hex digits.
  Store("BgColor", " $00FF8000");
  EXPECT_TRUE(Run(true));
  EXPECT_TRUE(FDlg->NIOAutoInc->text().isEmpty());
  EXPECT_EQ(FDlg->FullFileName(), Path("pictures") + "/chart.jpg");
  EXPECT_EQ(FDlg->BackgroundColor(), TColor(0xFF8000));
  EXPECT_EQ(Stored("BgColor"), "00FF8000");
}

TEST_F(SaveImageDialog, AnUnknownStoredExtensionLeavesNoneSelected) {
  Store("FileExt", ".gif");
  Store("FileName", "x");
  Store("Folder", "/a/");
  Store("AutoIncFname", "FALSE");
  Run(false);
  EXPECT_EQ(FDlg->CBoxFext->currentIndex(), -1);
  // The folder already ends in a slash, so none is added, and with no extension selected nothing
  // follows the name.
  EXPECT_EQ(FDlg->FullFileName(), "/a/x");
}

TEST_F(SaveImageDialog, AutoIncrementTickFillsAndEmptiesTheNumber) {
  FDlg->show();
  FDlg->CBoxAutoIncFname->setChecked(false);
  // Blanks alone count as no number, so ticking the box must replace them with 001.
  FDlg->NIOAutoInc->setText("  ");
  // click() acts as the user's click and emits clicked(), which setChecked() does not.
  FDlg->CBoxAutoIncFname->click();
  EXPECT_EQ(FDlg->NIOAutoInc->text(), "001");
  FDlg->CBoxAutoIncFname->click();
  EXPECT_TRUE(FDlg->NIOAutoInc->text().isEmpty());
}

TEST_F(SaveImageDialog, BlackAndWhiteKeepsTheColourSelectorDisabled) {
  FDlg->show();
  const struct {
    bool BlackWhite, Adjust, Enabled;
  } rows[] = {
      {false, false, false}, {false, true, true}, {true, true, false}, {true, false, false}};
  // A box is clicked only where its state differs from the row. From one row to the next a single
  // box changes, so each result shows the effect of that one click.
  for (const auto &row : rows) {
    if (FDlg->CBoxAdjustBGColor->isChecked() != row.Adjust) FDlg->CBoxAdjustBGColor->click();
    if (FDlg->CBoxBlackWhite->isChecked() != row.BlackWhite) FDlg->CBoxBlackWhite->click();
    EXPECT_EQ(FDlg->CSelBg->Enabled(), row.Enabled) << row.BlackWhite << row.Adjust;
  }
  FDlg->resize(420, FDlg->sizeHint().height());
  EXPECT_TRUE(FDlg->grab().save((VareloTestOutput() + QStringLiteral("/shell_saveimage.png"))));
}

TEST_F(SaveImageDialog, AnExistingFileIsReplacedOnlyAfterYes) {
  Store("Folder", Path(""));
  Store("FileName", "old");
  // With numbering off the name stays old.png in both rounds and meets the existing file each
  // time.
  Store("AutoIncFname", "FALSE");
  WriteFileBytes(Path("old.png"), "x");
  // Cancel comes first because it must leave the file, so that the second round has something to
  // ask about.
  for (TMsgDlgBtn answer : {mbCancel, mbYes}) {
    QStringList asked;
    // The hook answers the question from inside the message box by clicking the button of this
    // round.
    OnMsgDialogShown = [&](TMessageForm &form) {
      asked << form.MessageText();
      form.Button(answer)->click();
    };
    EXPECT_EQ(Run(true), answer == mbYes);
    ASSERT_EQ(asked.size(), 1);
    EXPECT_TRUE(asked[0].contains(Path("old.png")));
  }
}

TEST_F(SaveImageDialog, FolderButtonTakesTheChosenFolder) {
  FDlg->EdFilePath->setText("/start");
  QString start;
  FDlg->OnChooseFolder = [&](const QString &s, QString &chosen) {
    start = s;
    chosen = "/chosen";
    return true;
  };
  FDlg->BButFolderClick();
  EXPECT_EQ(start, "/start");
  EXPECT_EQ(FDlg->EdFilePath->text(), "/chosen");
  // A chooser that returns false was cancelled, and the folder taken before must stay.
  FDlg->OnChooseFolder = [](const QString &, QString &) { return false; };
  FDlg->BButFolderClick();
  EXPECT_EQ(FDlg->EdFilePath->text(), "/chosen");
}

TEST(ImgSaveParams, StoredTextRules) {
  bool ok = false;
  EXPECT_EQ(ParseStoredColor("  $0000FF", ok), TColor(0xFF));
  EXPECT_TRUE(ok);
  // ok is still true from the call before, so the check proves that a failed parse clears it.
  ParseStoredColor("zz", ok);
  EXPECT_FALSE(ok);
  EXPECT_EQ(StoredColorText(0xAB), "000000AB");
  // An empty setting counts as on, which is why the first use of the dialog numbers its files.
  EXPECT_TRUE(StoredAutoIncrement(""));
  EXPECT_FALSE(StoredAutoIncrement("fAlSe"));
  // The number keeps its three digits, and text that is empty or no number counts as zero, so a
  // step of 1 gives 001.
  EXPECT_EQ(StepRunningNumber("007", 1), "008");
  EXPECT_EQ(StepRunningNumber("", 1), "001");
  EXPECT_EQ(StepRunningNumber("x", 1), "001");
  EXPECT_EQ(AssembleImageFileName("/a", "b", "003", ".png"), "/a/b003.png");
  // Without a folder no slash is put in front, so the name stays relative.
  EXPECT_EQ(AssembleImageFileName("", "b", "", ".png"), "b.png");
}

}  // namespace
