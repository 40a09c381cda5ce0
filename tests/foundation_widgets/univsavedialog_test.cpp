// The universal save dialog: its flows through a replacement dialog, and the standard dialog
// driven through the exec hook and once for real.
#include "foundation/widgets/univsavedialog.h"

#include "foundation/errors.h"
#include "tests/common/testpaths.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <vector>

namespace {

// Runs each test in a fresh temporary folder with its own dialog. The helpers install handlers
// that answer in place of the user and count how often they were asked. The folder prog2 shares
// its first letters with prog, so a plain prefix comparison of paths would confuse them.
class UnivSaveDialogTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(FDir.isValid());
    QDir(FDir.path()).mkpath(QStringLiteral("prog/sub"));
    QDir(FDir.path()).mkpath(QStringLiteral("prog2"));
    // The object name appears in the error texts that the tests compare.
    FDlg.setObjectName(QStringLiteral("SaveDlg"));
  }
  // The hook is set through a free function and not on the dialog, so it would outlast the test,
  // while its lambdas refer to objects that are gone by then.
  void TearDown() override { SetSaveDialogExecHook({}); }

  QString P(const char *rel) const { return QDir(FDir.path()).filePath(QString::fromLatin1(rel)); }
  void Touch(const char *rel) const {
    QFile f(P(rel));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
  }
  // The replacement dialog answers with the given names in turn (mrCancel when they run out).
  void Answer(std::vector<QString> names) {
    FDlg.SetUseStandardDialog(false);
    FAnswers = std::move(names);
    FDlg.OnFileSelect = [this](QObject *, const QString &, TModalResult &action, QString &name) {
      ++FAsked;
      // Leaves the action as it came in once the names are used up. FAsked is also the index into
      // the names, so a test sets it back to 0 before it reuses the list.
      if (FAsked > int(FAnswers.size())) return;
      action = mrOk;
      name = FAnswers[FAsked - 1];
    };
  }
  // Fixes the answer to the existence check, so the tests need no real files.
  void Exists(bool exists) {
    FDlg.OnFileCheck = [exists](QObject *, const QString &, bool &e) { e = exists; };
  }
  void Reply(TModalResult reply) {
    FDlg.OnOverwrite = [this, reply](QObject *, const QString &, TModalResult &r) {
      ++FOverwriteAsked;
      r = reply;
    };
  }
  // Turns the expected exception into text that can be compared. "no error" means only that
  // Execute returned, with either result; other exceptions pass through.
  std::string ErrorOfExecute() {
    try {
      FDlg.Execute();
    } catch (const EQKTFileSysError &e) {
      return e.Message().toStdString();
    }
    return "no error";
  }

  QTemporaryDir FDir;
  TUnivSaveDialog FDlg;
  std::vector<QString> FAnswers;
  int FAsked = 0;
  int FOverwriteAsked = 0;
};

TEST_F(UnivSaveDialogTest, ReplacementDialogChoosesAndCancels) {
  Answer({P("a.txt")});
  EXPECT_TRUE(FDlg.Execute());
  EXPECT_EQ(FDlg.FileName(), P("a.txt"));
  FAsked = 0;
  // The handler reads FAnswers on each call, so emptying the list is enough to make it cancel.
  FAnswers.clear();
  EXPECT_FALSE(FDlg.Execute());
  EXPECT_EQ(FAsked, 1);
  FDlg.OnFileSelect = nullptr;
  EXPECT_EQ(ErrorOfExecute(), "Component \"SaveDlg\": File select dialog is not assigned");
}

TEST_F(UnivSaveDialogTest, OverwriteReplies) {
  Answer({P("a.txt"), P("b.txt")});
  Exists(true);
  // An existing file needs a reply, so a missing overwrite handler is an error rather than silent
  // consent.
  EXPECT_EQ(ErrorOfExecute(), "Component \"SaveDlg\": Overwrite dialog is not assigned");

  FAsked = 0;
  Reply(mrYes);
  EXPECT_TRUE(FDlg.Execute());
  EXPECT_EQ(FDlg.FileName(), P("a.txt"));

  FAsked = 0;
  Reply(mrCancel);
  EXPECT_FALSE(FDlg.Execute());
  EXPECT_EQ(FAsked, 1);

  // "No" leads back to the file choice: a.txt and b.txt are refused, and the third request finds
  // no name and cancels. That makes three requests, against one for mrCancel above.
  FAsked = 0;
  Reply(mrNo);
  EXPECT_FALSE(FDlg.Execute());  // asked again, then the user cancels
  EXPECT_EQ(FAsked, 3);

  FAsked = 0;
  // Only yes, no and cancel are replies to this question; mrOk raises an error.
  Reply(mrOk);
  EXPECT_EQ(ErrorOfExecute(),
            "Component \"SaveDlg\": Invalid reply argument from overwrite dialog");

  FAsked = 0;
  FDlg.OnFileCheck = nullptr;  // without a check nothing exists
  EXPECT_TRUE(FDlg.Execute());
}

TEST_F(UnivSaveDialogTest, ForbiddenFolder) {
  // Written in capitals to show that the comparison ignores case. Folders below the forbidden one
  // count as well.
  FDlg.SetForbiddenDir(P("PROG"));
  Answer({P("prog/sub/a.txt"), P("prog2/b.txt")});
  EXPECT_TRUE(FDlg.Execute());  // no handler: saved there like anywhere else

  QStringList paths;
  // The handler captures this variable by reference, so the later assignments change its answer
  // without installing it again.
  TModalResult reply = mrNo;
  FDlg.OnForbiddenDir = [&](QObject *, const QString &path, TModalResult &r) {
    paths << path;
    r = reply;
  };
  // With mrNo the first name is refused and the dialog asks again. The second one lies in prog2
  // and passes, so the handler sees a single path, the folder in canonical form without the file
  // name.
  FAsked = 0;
  EXPECT_TRUE(FDlg.Execute());
  EXPECT_EQ(FDlg.FileName(), P("prog2/b.txt"));  // prog2 is not below prog
  EXPECT_EQ(paths, QStringList{QDir(P("prog/sub")).canonicalPath()});

  FAsked = 0;
  reply = mrCancel;
  EXPECT_FALSE(FDlg.Execute());
  EXPECT_EQ(FAsked, 1);

  // Permission for the folder does not replace the overwrite question, which is still asked once.
  FAsked = 0;
  reply = mrYes;
  Exists(true);
  Reply(mrYes);
  EXPECT_TRUE(FDlg.Execute());
  EXPECT_EQ(FDlg.FileName(), P("prog/sub/a.txt"));
  EXPECT_EQ(FOverwriteAsked, 1);

  FAsked = 0;
  // The path begins in prog2 but leads to prog, so it must be resolved before it is compared.
  Answer({P("prog2/../prog/c.txt")});
  paths.clear();
  EXPECT_TRUE(FDlg.Execute());
  EXPECT_EQ(paths.size(), 1);
}

// The same name is offered and refused every time, which would loop for ever without a limit.
// Execute gives up after 1000 requests and returns false.
TEST_F(UnivSaveDialogTest, EndlessRefusalsEnd) {
  FDlg.SetUseStandardDialog(false);
  FDlg.OnFileSelect = [this](QObject *, const QString &, TModalResult &action, QString &name) {
    ++FAsked;
    action = mrOk;
    name = P("a.txt");
  };
  Exists(true);
  Reply(mrNo);
  EXPECT_FALSE(FDlg.Execute());
  EXPECT_EQ(FAsked, 1000);
}

TEST_F(UnivSaveDialogTest, StandardDialogIsPreparedFromTheParameters) {
  FDlg.SetParameters(
      QStringLiteral("filter=\"Class Color Files|*.clcol|Texts|*.txt;*.csv\" initialdir=\"") +
      P("prog") + QStringLiteral("\" caption=\"Save the current class colors\" ext=\"clcol\""));
  // Filters count from 1, so 2 selects the texts.
  FDlg.SetFilterIndex(2);
  FDlg.SetFileName(QStringLiteral("colors.txt"));
  // The hook takes the place of the dialog's exec: it gets the prepared dialog, and its return
  // value is the dialog result. Each "label|patterns" pair has become a Qt filter with the
  // patterns in brackets, separated by blanks instead of semicolons.
  SetSaveDialogExecHook([this](QFileDialog &dlg) {
    EXPECT_EQ(dlg.windowTitle(), QStringLiteral("Save the current class colors"));
    EXPECT_EQ(dlg.nameFilters(), (QStringList{QStringLiteral("Class Color Files (*.clcol)"),
                                              QStringLiteral("Texts (*.txt *.csv)")}));
    EXPECT_EQ(dlg.selectedNameFilter(), QStringLiteral("Texts (*.txt *.csv)"));
    EXPECT_EQ(QDir(dlg.directory()).canonicalPath(), QDir(P("prog")).canonicalPath());
    EXPECT_TRUE(dlg.testOption(QFileDialog::DontUseNativeDialog));
    EXPECT_EQ(dlg.acceptMode(), QFileDialog::AcceptSave);
    // The dialog is shown only to be painted into a picture in the test output folder; the picture
    // itself is not checked.
    dlg.show();
    dlg.grab().save((VareloTestOutput() + QStringLiteral("/univsavedialog.png")));
    dlg.selectNameFilter(QStringLiteral("Class Color Files (*.clcol)"));
    // Typed with .txt while the class color filter is selected, the name comes back with .clcol,
    // and the filter index follows the choice from 2 to 1.
    dlg.selectFile(P("prog2/mine.txt"));
    return int(QDialog::Accepted);
  });
  EXPECT_TRUE(FDlg.Execute());
  EXPECT_EQ(FDlg.FileName(), P("prog2/mine.clcol"));
  EXPECT_EQ(FDlg.FilterIndex(), 1);
}

TEST_F(UnivSaveDialogTest, StandardDialogCancelledAndExistingFile) {
  Touch("prog/old.txt");
  FDlg.SetFileName(P("prog/old.txt"));
  // A cancelled dialog keeps the old file name and does not reach the overwrite question, for
  // which no handler is set yet.
  SetSaveDialogExecHook([](QFileDialog &) { return int(QDialog::Rejected); });
  EXPECT_FALSE(FDlg.Execute());
  EXPECT_EQ(FDlg.FileName(), P("prog/old.txt"));

  SetSaveDialogExecHook([](QFileDialog &) { return int(QDialog::Accepted); });
  // No OnFileCheck is set here, so the question arises from the file that Touch put on the disk.
  Reply(mrCancel);
  EXPECT_FALSE(FDlg.Execute());
  EXPECT_EQ(FOverwriteAsked, 1);
  Reply(mrYes);
  EXPECT_TRUE(FDlg.Execute());
}

TEST_F(UnivSaveDialogTest, PickingAFileTypeChangesTheTypedExtension) {
  FDlg.SetParameters(QStringLiteral("filter=\"Texts|*.txt|Tables|*.csv;*.tsv|All files|*.*\""));
  FDlg.SetFileName(P("prog/report.txt"));
  QStringList seen;
  SetSaveDialogExecHook([&seen](QFileDialog &dlg) {
    // Both names are the object names that Qt gives the widgets of its own, non-native file
    // dialog. If either is not found, the hook rejects and Execute returns false.
    auto *edit = dlg.findChild<QLineEdit *>(QStringLiteral("fileNameEdit"));
    auto *types = dlg.findChild<QComboBox *>(QStringLiteral("fileTypeCombo"));
    if (!edit || !types) return int(QDialog::Rejected);
    // The keys walk from texts to tables, to all files and back to the first entry. Tables has two
    // patterns and the first, csv, is used; "*.*" names no extension, so report.csv stays.
    for (Qt::Key key : {Qt::Key_Down, Qt::Key_Down, Qt::Key_Home}) {
      QTest::keyClick(types, key);
      seen << edit->text();
    }
    return int(QDialog::Accepted);
  });
  EXPECT_TRUE(FDlg.Execute());
  EXPECT_EQ(seen, (QStringList{QStringLiteral("report.csv"), QStringLiteral("report.csv"),
                               QStringLiteral("report.txt")}));
  EXPECT_EQ(FDlg.FileName(), P("prog/report.txt"));
  EXPECT_EQ(FDlg.FilterIndex(), 1);
}

TEST_F(UnivSaveDialogTest, RealDialogAcceptsATypedName) {
  FDlg.SetParameters(QStringLiteral("initialdir=\"") + P("prog2") + QStringLiteral("\""));
  // Must be queued before Execute, which blocks: the timer fires inside the dialog's own event
  // loop, when the dialog is the active modal widget. No hook is set, so the real exec runs.
  QTimer::singleShot(0, [] {
    auto *dlg = qobject_cast<QFileDialog *>(QApplication::activeModalWidget());
    if (!dlg) return;
    auto *edit = dlg->findChild<QLineEdit *>(QStringLiteral("fileNameEdit"));
    QTest::keyClicks(edit, QStringLiteral("typed.dat"));
    QTest::keyClick(edit, Qt::Key_Return);
  });
  ASSERT_TRUE(FDlg.Execute());
  EXPECT_EQ(QFileInfo(FDlg.FileName()).fileName(), QStringLiteral("typed.dat"));
}

TEST_F(UnivSaveDialogTest, ExtractParams) {
  // The values show what the conversions tolerate: " 42;" reads as 42 despite blank and semicolon,
  // and "2,5e1" takes the comma as decimal point and gives 25. Text such as "x" counts as 0.0.
  FDlg.SetParameters(QStringLiteral("caption=\"x\" Count=\" 42;\" scale=\"2,5e1\" empty=\"\""));
  EXPECT_EQ(FDlg.ExtractParamAsString(QStringLiteral("CAPTION")), QStringLiteral("x"));
  EXPECT_EQ(FDlg.ExtractParamAsString(QStringLiteral("missing")), QString());
  EXPECT_EQ(FDlg.ExtractParamAsInt(QStringLiteral("count")), 42);
  EXPECT_EQ(FDlg.ExtractParamAsDouble(QStringLiteral("scale")), 25.0);
  EXPECT_EQ(FDlg.ExtractParamAsDouble(QStringLiteral("caption")), 0.0);
  // For a number an empty value is treated like a missing one, and both raise an error that names
  // the key. The string form above just returns an empty string.
  for (const char *key : {"width", "empty"}) {
    try {
      FDlg.ExtractParamAsDouble(QString::fromLatin1(key));
      // Reached only when the call did not throw.
      ADD_FAILURE() << key;
    } catch (const EQKTFileSysError &e) {
      EXPECT_EQ(e.Message(), QStringLiteral("Component \"SaveDlg\": ") + QString::fromLatin1(key) +
                                 QStringLiteral(" is not specified in property Parameters"));
    }
  }
  EXPECT_THROW(FDlg.ExtractParamAsInt(QStringLiteral("width")), EQKTFileSysError);
}

}  // namespace
