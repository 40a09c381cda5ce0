// The report window offscreen: filling and showing, the bivariate pages, saving through the
// chooser, a failed save's message, printing into a PDF read back with pdftotext, the
// distribution-calculator button and screenshots of both pages.
#include "shell/frmprotoc.h"

#include "charts/deridi.h"
#include "charts/scaleprops.h"
#include "controls/onoffbut.h"
#include "controls/translator.h"
#include "datatable/datatable.h"
#include "shell/commdata.h"
#include "shell/currentdataset.h"
#include "shell/textfilewriting.h"
#include "shell/windowregistry.h"
#include "shellfixture.h"
#include "tests/common/eventwait.h"
#include "tests/common/testpaths.h"

#include <QClipboard>
#include <QDir>
#include <QFileDialog>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPrinter>
#include <QProcess>
#include <QRegularExpression>
#include <QTabWidget>
#include <QTest>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>

namespace {

// Each test gets a report window of its own, and the text of an error box lands in Messages, where
// a test can count and read it.
class ReportWindow : public ShellWorld {
 protected:
  void SetUp() override {
    // The window is built last, so the English texts and the error hook are already in place for
    // whatever its constructor does.
    ShellWorld::SetUp();
    LoadEnglishTexts();
    OnShowErrorBox = [this](const QString &text) { Messages << text; };
    FFrm = std::make_unique<TFrmProtoc>();
  }
  void TearDown() override {
    // The window goes first, while the hook and the base fixture's world still exist. The hook
    // holds this fixture's address, so it must be cleared before the fixture dies.
    FFrm.reset();
    OnShowErrorBox = nullptr;
    ShellWorld::TearDown();
  }
  void FillReport() {
    // Init with an empty name means no picture at the head. The lines cover an empty line, letters
    // beyond ASCII and a run of two blanks, which the display, save, print and copy tests each
    // rely on.
    FFrm->Init(QString());
    FFrm->Lines() << "first line" << QString() << "Größe  12.5";
    FFrm->ShowTextOnly();
  }
  std::unique_ptr<TFrmProtoc> FFrm;
};

// Column 1 holds r and column 2 its square, so row 4 is the pair 4 / 16. Columns and rows count
// from 1, the column coming first.
void FillTable() {
  TDataTable &t = CurrentDataTable();
  t.Resize(2, 5);
  t.SetColName(1, QStringLiteral("height"));
  t.SetColName(2, QStringLiteral("weight"));
  for (int r = 1; r <= 5; ++r) {
    t.SetElem(1, r, r);
    t.SetElem(2, r, r * r);
  }
  // Row 3 keeps a height but loses its weight, which leaves four complete pairs out of five.
  t.SetCellState(2, 3, csNotNumber);
}

// The desktop toggle's slider stands at its left edge, clear of its text, and the text fits the
// button, which does not overlap the other tool buttons.
TEST_F(ReportWindow, TheDesktopToggleShowsSliderAndTextSideBySide) {
  FillReport();
  FFrm->resize(640, 480);
  FFrm->show();
  const TOnOffBut &toggle = *FFrm->OOButMDI;
  EXPECT_LE(toggle.LeftSpace(), 4);
  EXPECT_LE(toggle.TopSpace() + toggle.GlyphHeight(), toggle.height());
  // Four pixels of gap are required between slider and text; the text's advance counted from there
  // must still end inside the button.
  const int textStart = toggle.LeftSpace() + toggle.GlyphWidth() + 4;
  EXPECT_LE(textStart + toggle.fontMetrics().horizontalAdvance(toggle.RightText()),
            toggle.width());
  // A geometry is relative to the widget's parent, so the rectangles compare only while the toggle
  // and these buttons share one. Hidden buttons are passed over, since their geometry need not be
  // up to date.
  for (const QWidget *other : FFrm->findChild<QToolBar *>()->findChildren<QToolButton *>())
    if (other->isVisible())
      EXPECT_FALSE(other->geometry().intersects(toggle.geometry()))
          << other->objectName().toStdString();
}

TEST_F(ReportWindow, ShowTextOnlyShowsTheLinesOnTheTextPageAlone) {
  FillReport();
  EXPECT_TRUE(FFrm->isVisible());
  EXPECT_EQ(FFrm->Memo->toPlainText(), "first line\n\nGröße  12.5");
  // The caret has to stand at the start, so that a long report opens at its head and not at its
  // last line.
  EXPECT_EQ(FFrm->Memo->textCursor().position(), 0);
  EXPECT_EQ(FFrm->PCProtocol->currentWidget(), FFrm->TSProtocol);
  EXPECT_FALSE(FFrm->PCProtocol->isTabVisible(FFrm->PCProtocol->indexOf(FFrm->TSChart)));
  // Columns of figures line up: narrow and wide letters take the same advance (some monospaced
  // fonts do not declare themselves fixed-pitch).
  const QFontMetrics metrics(FFrm->Memo->font());
  EXPECT_EQ(metrics.horizontalAdvance(u'i'), metrics.horizontalAdvance(u'W'));
  EXPECT_EQ(FFrm->HelpTopicID(), "protocol_window");
  // isVisibleTo leaves aside whether the window itself is on the screen and asks only about the
  // panel's own state.
  EXPECT_FALSE(FFrm->PnlTopImg->isVisibleTo(FFrm.get()));
}

// A new result brings the report in front of the window that computed it, also from minimised.
TEST_F(ReportWindow, ANewResultBringsTheReportToTheFront) {
  FillReport();
  FFrm->showMinimized();
  QWidget other;
  other.show();
  other.activateWindow();
  // Without this wait the last check could pass merely because the other window had never become
  // active.
  ASSERT_TRUE(QTest::qWaitForWindowActive(&other, EventWaitLimitMs));
  FillReport();
  EXPECT_FALSE(FFrm->isMinimized());
  EXPECT_TRUE(QTest::qWaitForWindowActive(FFrm.get(), EventWaitLimitMs));
}

TEST_F(ReportWindow, PictureAtTheHeadTakesAPanelOf201Pixels) {
  // At 300 pixels the picture is taller than the panel, so a panel that simply took the picture's
  // height would fail the check for 201.
  QImage img(30, 300, QImage::Format_RGB32);
  img.fill(Qt::darkCyan);
  ASSERT_TRUE(img.save(Path(QStringLiteral("head.png"))));
  FFrm->Init(Path(QStringLiteral("head.png")));
  FFrm->ShowTextOnly();
  EXPECT_TRUE(FFrm->PnlTopImg->isVisible());
  EXPECT_EQ(FFrm->PnlTopImg->height(), 201);
}

TEST_F(ReportWindow, XYProtocolShowsBothPagesAndPlotsOnlyRowsWithTwoNumbers) {
  FillTable();
  // The arguments are column numbers, x before y, and the axis captions below must come from those
  // columns' names.
  FFrm->CreateXYProtocol(1, 2);
  EXPECT_TRUE(FFrm->PCProtocol->isTabVisible(FFrm->PCProtocol->indexOf(FFrm->TSChart)));
  EXPECT_TRUE(FFrm->Memo->toPlainText().contains("Variables: height / weight"));
  // Five rows less row 3, whose weight is marked as not a number.
  EXPECT_EQ(FFrm->RCData->NumItems(), 4);
  EXPECT_EQ(FFrm->RCData->Scale1X()->Caption(), "height");
  EXPECT_EQ(FFrm->RCData->Scale1Y()->Caption(), "weight");
  EXPECT_TRUE(FFrm->RCData->Caption().isEmpty());
  FFrm->resize(640, 520);
  FFrm->showNormal();
  EXPECT_TRUE(FFrm->grab().save((VareloTestOutput() + QStringLiteral("/shell_report_text.png"))));
  FFrm->PCProtocol->setCurrentWidget(FFrm->TSChart);
  EXPECT_TRUE(FFrm->grab().save((VareloTestOutput() + QStringLiteral("/shell_report_diagram.png"))));
}

TEST_F(ReportWindow, SaveProposesTheDataFileNameAndAddsTxt) {
  CurrentDataFile = QStringLiteral("data/minwater.idt");
  FillReport();
  QString proposal, filter;
  // The hook takes the chooser's place: it receives filter and proposal and returns the chosen
  // name. The name returned here has no extension, so the .txt of the file read below must come
  // from the window.
  FFrm->OnChooseSaveFile = [&](const QString &f, const QString &p) {
    filter = f;
    proposal = p;
    return Path(QStringLiteral("saved"));
  };
  FFrm->BButSaveClick();
  EXPECT_EQ(proposal, "protocol_minwater.txt");
  EXPECT_EQ(filter, Translator->Translate("Text Files") + "|*.txt|" +
                        Translator->Translate("All Files") + "|*.*");
  // The file holds one byte per letter, F6 for ö and DF for ß, and CR LF after every line
  // including the last. The literal is split after \xDF because the e that follows is a hex digit
  // too and would be read into the escape.
  EXPECT_EQ(ReadFileBytes(Path(QStringLiteral("saved.txt"))),
            QByteArray("first line\r\n\r\nGr\xF6\xDF"
                       "e  12.5\r\n"));
  EXPECT_TRUE(Messages.isEmpty());
}

// The program's own save dialog: it opens in the work folder, not where the program started.
TEST_F(ReportWindow, TheSaveDialogOpensInTheWorkFolder) {
  // Work folder and data file lie in different folders, so the check on the folder can tell which
  // of the two the dialog used.
  WorkDir = Path(QStringLiteral("work/"));
  QDir().mkpath(WorkDir);
  CurrentDataFile = Path(QStringLiteral("elsewhere/minwater.idt"));
  FillReport();
  QString folder, name;
  // BButSaveClick does not return while the modal dialog is open. The timer fires inside the
  // dialog's own event loop, reads folder and name there and rejects the dialog, which lets the
  // click return.
  QTimer poll;
  QObject::connect(&poll, &QTimer::timeout, [&] {
    auto *dialog = qobject_cast<QFileDialog *>(QApplication::activeModalWidget());
    // The timer may fire before the dialog is up, or while another modal widget is active; it then
    // tries again 5 ms later.
    if (!dialog) return;
    poll.stop();
    folder = dialog->directory().absolutePath();
    name = dialog->selectedFiles().value(0);
    dialog->reject();
  });
  poll.start(5);
  FFrm->BButSaveClick();
  EXPECT_EQ(folder, QDir(WorkDir).absolutePath());
  EXPECT_EQ(QFileInfo(name).fileName(), "protocol_minwater.txt");
  EXPECT_TRUE(Messages.isEmpty());
}

TEST_F(ReportWindow, UserEditsInTheMemoAreSavedAndCancelWritesNothing) {
  FillReport();
  // The edit is made in the memo and not in Lines(), so the bytes checked below prove that saving
  // takes the text from the memo.
  FFrm->Memo->selectAll();
  FFrm->Memo->insertPlainText(QStringLiteral("edited"));
  // An empty name is how the chooser reports Cancel.
  FFrm->OnChooseSaveFile = [&](const QString &, const QString &) { return QString(); };
  FFrm->BButSaveClick();
  FFrm->OnChooseSaveFile = [&](const QString &, const QString &) {
    return Path(QStringLiteral("e.txt"));
  };
  FFrm->BButSaveClick();
  EXPECT_EQ(ReadFileBytes(Path(QStringLiteral("e.txt"))), QByteArray("edited\r\n"));
}

TEST_F(ReportWindow, AFailedSaveIsShownAsFileAccessError) {
  FillReport();
  // The folder is never created, so the file cannot be opened for writing.
  const QString name = Path(QStringLiteral("missing/folder/r.txt"));
  FFrm->OnChooseSaveFile = [&](const QString &, const QString &) { return name; };
  FFrm->BButSaveClick();
  ASSERT_EQ(Messages.size(), 1);
  // Only the part before the first colon is compared, because the rest of the message may hold a
  // reason that the test does not know.
  EXPECT_TRUE(Messages[0].startsWith(
      Translator->Translate("MSG_fileaccess_error", {name, QString()}).section(u':', 0, 0)));
  EXPECT_TRUE(Messages[0].contains(name));
}

// Word boxes of the PDF's first page (pdftotext -bbox), in points.
struct TWordBox {
  QString Text;
  double X, Y, Width;
};

// Runs pdftotext with its output sent to stdout and picks the words out by pattern; the captures
// are xMin, yMin, xMax and the text, and the width is xMax less xMin. Boxes come in the order of
// the output.
std::vector<TWordBox> WordBoxes(const QString &Pdf) {
  QProcess reader;
  reader.start(QStringLiteral("pdftotext"), {QStringLiteral("-bbox"), Pdf, QStringLiteral("-")});
  // An ASSERT cannot be used in a function that returns a value, so after a timeout the failure is
  // recorded and the output so far is still parsed.
  EXPECT_TRUE(reader.waitForFinished(EventWaitLimitMs));
  static const QRegularExpression word(
      R"re(<word xMin="([\d.]+)" yMin="([\d.]+)" xMax="([\d.]+)" yMax="[\d.]+">([^<]*)</word>)re");
  std::vector<TWordBox> boxes;
  const QString out = QString::fromUtf8(reader.readAllStandardOutput());
  for (auto it = word.globalMatch(out); it.hasNext();) {
    const auto m = it.next();
    boxes.push_back({m.captured(4), m.captured(1).toDouble(), m.captured(2).toDouble(),
                     m.captured(3).toDouble() - m.captured(1).toDouble()});
  }
  return boxes;
}

TEST_F(ReportWindow, PrintedPdfShowsTwoEmptyLinesThenEveryLineAfterFiveBlanks) {
  // A negative result means that the program could not be started or crashed; an exit code of its
  // own is not negative.
  if (QProcess::execute(QStringLiteral("pdftotext"), {QStringLiteral("-v")}) < 0)
    GTEST_SKIP() << "pdftotext is not installed";
  FillReport();
  const QString pdf = Path(QStringLiteral("report.pdf"));
  // The hook stands in for the printer dialog: it sets up the printer and returns true to go
  // ahead. With margins of zero the word positions count from the paper's edge, as the checks on X
  // and Y need.
  FFrm->OnChoosePrinter = [&](QPrinter &printer) {
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(pdf);
    printer.setPageMargins(QMarginsF(0, 0, 0, 0));
    return true;
  };
  FFrm->BButPrintClick();
  const std::vector<TWordBox> words = WordBoxes(pdf);
  // The words are "first", "line", "Größe" and "12.5", so index 2 starts the report's third line.
  ASSERT_EQ(words.size(), 4u);
  EXPECT_EQ(words[0].Text, "first");
  EXPECT_EQ(words[2].Text, "Größe");
  // Fixed pitch: a character is a fifth of "first"; lines 3 and 5 are two line steps apart.
  const double ch = words[0].Width / 5, step = (words[2].Y - words[0].Y) / 2;
  // If "first" is 30 points wide, a character takes 6 and the word must start at 30, give or take
  // 3. The line check works alike: two empty lines put the first text two steps down.
  EXPECT_NEAR(words[0].X, 5 * ch, ch / 2);
  EXPECT_NEAR(words[2].X, 5 * ch, ch / 2);
  EXPECT_NEAR(words[0].Y, 2 * step, step / 2);
}

TEST_F(ReportWindow, DistributionCalculatorButtonWaitsForItsWindow) {
  UnregisterWindowClass(QStringLiteral("TFrmDistCalc"));
  FillReport();
  EXPECT_FALSE(FFrm->SButDistCalc->isEnabled());
  // Hiding and showing again gives the window the occasion to look for the class anew; registering
  // alone is not expected to switch the button.
  FFrm->hide();
  RegisterWindowClass(QStringLiteral("TFrmDistCalc"), {[] { return new QWidget; }, false, {}});
  FFrm->show();
  EXPECT_TRUE(FFrm->SButDistCalc->isEnabled());
  // The registration does not end with this window, so it is taken back for the tests that follow.
  UnregisterWindowClass(QStringLiteral("TFrmDistCalc"));
}

TEST_F(ReportWindow, CtrlAInTheMemoSelectsTheWholeReportForCtrlC) {
  FillReport();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(FFrm.get()));
  FFrm->Memo->setFocus();
  QTest::keyClick(FFrm->Memo, Qt::Key_A, Qt::ControlModifier);
  // Qt separates the paragraphs of a selected text with U+2029 instead of a line feed.
  EXPECT_EQ(FFrm->Memo->textCursor().selectedText().replace(QChar::ParagraphSeparator, u'\n'),
            "first line\n\nGröße  12.5");
  QTest::keyClick(FFrm->Memo, Qt::Key_C, Qt::ControlModifier);
  EXPECT_EQ(QGuiApplication::clipboard()->text(), "first line\n\nGröße  12.5");
}

TEST_F(ReportWindow, MemoMenuCopiesThroughTheKeyCommandsAndPastesAtTheCaret) {
  FFrm->Init(QString());
  FFrm->Lines() << "Mean:   12.5";
  FFrm->ShowTextOnly();
  auto *menu = FFrm->Memo->findChild<QMenu *>("PopMenMemo");
  ASSERT_NE(menu, nullptr);
  const QList<QAction *> items = menu->actions();
  ASSERT_EQ(items.size(), 3);
  // With tabs on, the run of three blanks must become a single tab; with tabs off the text is
  // copied as it stands.
  for (bool tabs : {false, true}) {
    UseTabsForCopy = tabs;
    items[2]->trigger();  // Select All
    items[0]->trigger();  // Copy
    EXPECT_EQ(QGuiApplication::clipboard()->text(), tabs ? "Mean:\t12.5" : "Mean:   12.5");
  }
  UseTabsForCopy = false;
  QGuiApplication::clipboard()->setText("XY");
  QTextCursor c = FFrm->Memo->textCursor();
  // Setting the position also drops the selection left by Select All, which pasting would
  // otherwise replace. Position 4 lies between "Mean" and the colon, and two pasted letters move
  // the caret to 6.
  c.setPosition(4);
  FFrm->Memo->setTextCursor(c);
  items[1]->trigger();  // Paste
  EXPECT_EQ(FFrm->Memo->toPlainText(), "MeanXY:   12.5");
  EXPECT_EQ(FFrm->Memo->textCursor().position(), 6);
}

TEST_F(ReportWindow, EscapeClosesOnlyWhileTheSettingIsOnAndNothingRuns) {
  const struct {
    bool Setting, Busy, Closes;
  } rows[] = {{true, false, true}, {false, false, false}, {true, true, false}};
  for (const auto &row : rows) {
    // The first row closes the window, so each round fills and shows it afresh.
    FillReport();
    CloseOnEscape = row.Setting;
    CalculationRunning = row.Busy;
    QTest::keyClick(FFrm->Memo, Qt::Key_Escape);
    EXPECT_EQ(!FFrm->isVisible(), row.Closes) << row.Setting << row.Busy;
  }
  // Both flags are globals that outlive the window, so they are set back for later tests.
  CalculationRunning = false;
  CloseOnEscape = true;
}

}  // namespace
