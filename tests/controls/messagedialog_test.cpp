/*
 * Opens real message dialogs and answers them from inside the program's own hook. Show installs
 * OnMsgDialogShown and calls MsgDialogPos, which does not return until the dialog is answered;
 * meanwhile the hook hands the form to the test's lambda, which checks it and presses a key or
 * button. The result then travels back through Show to the test. Language and hooks are global
 * variables, so the fixture resets them after each of its tests. The parameterized suites reuse
 * that fixture with tables of button sets and keys, and the last tests read captions, titles and
 * button sets without opening a dialog.
 */
#include "controls/messagedialog.h"

#include <QApplication>
#include <QLabel>
#include <QMainWindow>
#include <QPushButton>
#include <QScreen>
#include <QTest>

#include <gtest/gtest.h>

#include "tests/common/rowname.h"
#include "tests/common/testpaths.h"

namespace {

// Every test leaves the program-wide state as it found it.
class MessageDialog : public testing::Test {
 protected:
  // The hooks capture local variables by reference, and those are gone once the test body ends. A
  // hook left in place would touch dead objects at the next dialog. GoogleTest calls this after a
  // failed assertion too.
  void TearDown() override {
    MsgDlgLanguage = 1;
    OnMsgDialogShown = nullptr;
    OnMsgDialogHelp = nullptr;
  }

  // Shows the dialog, lets inspect() look at it and answer it, and returns the dialog's result.
  template <class Inspect>
  int Show(const QString &msg, TMsgDlgType type, TMsgDlgButtons buttons, Inspect inspect,
           int x = -1, int y = -1) {
    // Without this flag a hook that never ran would skip every check in the lambda unnoticed.
    bool shown = false;
    OnMsgDialogShown = [&](TMessageForm &form) {
      shown = true;
      EXPECT_TRUE(form.isVisible());
      EXPECT_TRUE(form.isModal());
      inspect(form);
      // The dialog is modal, so one left open here would block the whole test run. The value -1
      // also serves as the expected result in tables where a key must not close the dialog.
      if (form.isVisible()) form.done(-1);  // an answer the inspection failed to give
    };
    // A coordinate of -1 means that no position is given for that axis.
    const int result = MsgDialogPos(msg, type, buttons, 0, x, y);
    EXPECT_TRUE(shown);
    return result;
  }

  static QStringList Captions(const TMessageForm &form) {
    QStringList captions;
    // The texts keep their ampersands, so a comparison covers the mnemonic letters as well.
    for (const QPushButton *b : form.findChildren<QPushButton *>()) captions << b->text();
    return captions;
  }
};

TEST_F(MessageDialog, GermanErrorWithOK) {
  MsgDlgLanguage = 2;
  const int result = Show("Datei fehlt", mtError, {mbOK}, [](TMessageForm &form) {
    EXPECT_EQ(form.windowTitle(), "Fehler");
    EXPECT_EQ(Captions(form), QStringList({"OK"}));
    EXPECT_EQ(form.MessageText(), "Datei fehlt");
    EXPECT_NE(form.findChild<QLabel *>("Image"), nullptr);
    // Return answers with the default button, here the only one.
    QTest::keyClick(&form, Qt::Key_Return);
  });
  EXPECT_EQ(result, mrOk);
}

TEST_F(MessageDialog, GermanYesNoCancelQuestion) {
  MsgDlgLanguage = 2;
  const int result =
      Show("Speichern?", mtConfirmation, {mbYes, mbNo, mbCancel}, [](TMessageForm &form) {
        EXPECT_EQ(form.windowTitle(), "Best\u00e4tigung");
        EXPECT_EQ(Captions(form), QStringList({"&Ja", "&Nein", "Abbruch"}));
        EXPECT_TRUE(form.Button(mbYes)->isDefault());
        // Yes is the default although Escape answers Cancel: the two keys are decided separately.
        EXPECT_FALSE(form.Button(mbCancel)->isDefault());
        form.grab().save((VareloTestOutput() + QStringLiteral("/msgdialog-german.png")));
        QTest::keyClick(&form, Qt::Key_Escape);
      });
  EXPECT_EQ(result, mrCancel);
}

struct ButtonRow {
  const char *name;
  TMsgDlgButtons buttons;
  // Empty when no button is the default; Return must then leave the dialog open.
  std::optional<TMsgDlgBtn> defaultButton;
  int escapeResult;  // -1: Escape leaves the dialog open
};
// GoogleTest finds this overload by argument type and prints the row's name instead of its raw
// bytes.
void PrintTo(const ButtonRow &row, std::ostream *os) {
  *os << row.name;
}

class MessageDialogButtons : public MessageDialog, public testing::WithParamInterface<ButtonRow> {};

TEST_P(MessageDialogButtons, DefaultAndEscape) {
  const ButtonRow &row = GetParam();
  EXPECT_EQ(MsgDlgDefaultButton(row.buttons), row.defaultButton);
  const int result = Show("?", mtConfirmation, row.buttons, [&](TMessageForm &form) {
    // Goes through every kind, not just those in the row, so a button that was not asked for is
    // noticed too.
    for (int b = 0; b < MsgDlgButtonKinds; ++b) {
      const QPushButton *button = form.Button(TMsgDlgBtn(b));
      // A failed ASSERT leaves only this lambda; Show then closes the dialog with -1 and the test
      // goes on to compare the result.
      ASSERT_EQ(button != nullptr, row.buttons.Contains(TMsgDlgBtn(b))) << b;
      if (button) {
        EXPECT_EQ(button->isDefault(), TMsgDlgBtn(b) == row.defaultButton) << b;
      }
    }
    // Return is tried before Escape because Escape usually ends the dialog and nothing could be
    // checked after it.
    if (!row.defaultButton) {
      QTest::keyClick(&form, Qt::Key_Return);
      EXPECT_TRUE(form.isVisible());
    }
    QTest::keyClick(&form, Qt::Key_Escape);
    // The dialog is still open here, so Show ends it with -1, which equals the row's expected
    // result.
    if (row.escapeResult == -1) {
      EXPECT_TRUE(form.isVisible());
    }
  });
  EXPECT_EQ(result, row.escapeResult);
}

// Cancel takes Escape where it is present, even beside No. Yes and No alone give No, and a single
// OK gives OK. Abort, Retry and Ignore offer nothing for Escape. A Cancel button on its own
// answers Escape but is not the default.
INSTANTIATE_TEST_SUITE_P(
    Sets, MessageDialogButtons,
    testing::Values(ButtonRow{"YesNo", {mbYes, mbNo}, mbYes, mrNo},
                    ButtonRow{"YesCancel", {mbYes, mbCancel}, mbYes, mrCancel},
                    ButtonRow{"CancelAlone", {mbCancel}, std::nullopt, mrCancel},
                    ButtonRow{"OKCancel", {mbOK, mbCancel}, mbOK, mrCancel},
                    ButtonRow{"OKAlone", {mbOK}, mbOK, mrOk},
                    ButtonRow{"YesNoCancelAll", {mbYes, mbNo, mbCancel, mbAll}, mbYes, mrCancel},
                    ButtonRow{"AbortRetryIgnore", {mbAbort, mbRetry, mbIgnore}, mbRetry, -1}),
    RowName<ButtonRow>);

struct LetterRow {
  const char *name;
  uint8_t language;
  TMsgDlgButtons buttons;
  char key;
  Qt::KeyboardModifiers modifiers;
  int result;  // -1: the key leaves the dialog open (the inspection then ends it with -1)
};
void PrintTo(const LetterRow &row, std::ostream *os) {
  *os << row.name;
}

class MessageDialogLetters : public MessageDialog, public testing::WithParamInterface<LetterRow> {};

// A person answering a question types the letter of the button, with or without Alt.
TEST_P(MessageDialogLetters, PressTheirButton) {
  const LetterRow &row = GetParam();
  MsgDlgLanguage = row.language;
  const int result = Show("?", mtConfirmation, row.buttons, [&](TMessageForm &form) {
    // The last argument makes QTest wait 150 ms before it presses the key.
    QTest::keyClick(&form, row.key, row.modifiers, 150);
  });
  EXPECT_EQ(result, row.result);
}

// Plain, shifted and Alt letters answer the dialog; a letter with Control does not. The letters
// follow the language, so J means Yes in German. Where No and No to All stand together, O reaches
// the second one, and A picks All although Yes to All is also there.
INSTANTIATE_TEST_SUITE_P(
    Keys, MessageDialogLetters,
    testing::Values(
        LetterRow{"PlainN", 1, {mbYes, mbNo, mbCancel}, 'n', Qt::NoModifier, mrNo},
        LetterRow{"PlainY", 1, {mbYes, mbNo}, 'y', Qt::NoModifier, mrYes},
        LetterRow{"ShiftedN", 1, {mbYes, mbNo}, 'N', Qt::ShiftModifier, mrNo},
        LetterRow{"AltN", 1, {mbYes, mbNo, mbCancel}, 'n', Qt::AltModifier, mrNo},
        LetterRow{"AltY", 1, {mbYes, mbNo}, 'y', Qt::AltModifier, mrYes},
        LetterRow{"GermanJ", 2, {mbYes, mbNo}, 'j', Qt::NoModifier, mrYes},
        LetterRow{"NoToAllByItsO", 1, {mbNo, mbNoToAll}, 'o', Qt::NoModifier, mrNoToAll},
        LetterRow{"AllBeforeYesToAll", 1, {mbAll, mbYesToAll}, 'a', Qt::NoModifier, mrAll},
        LetterRow{"OtherLetter", 1, {mbYes, mbNo}, 'q', Qt::NoModifier, -1},
        LetterRow{"ControlN", 1, {mbYes, mbNo}, 'n', Qt::ControlModifier, -1},
        LetterRow{"NoButtonWithThatLetter", 1, {mbOK, mbCancel}, 'n', Qt::NoModifier, -1}),
    RowName<LetterRow>);

TEST_F(MessageDialog, ButtonsReturnTheirResults) {
  for (int b = 0; b < MsgDlgButtonKinds; ++b) {
    // Help leaves the dialog open and so has no result to compare. It still stands beside every
    // other kind as a second button.
    if (b == mbHelp) continue;
    const TMsgDlgBtn kind = TMsgDlgBtn(b);
    const int result = Show("?", mtInformation, {kind, mbHelp},
                            [kind](TMessageForm &form) { form.Button(kind)->click(); });
    EXPECT_EQ(result, MsgDlgButtonResult(kind)) << b;
  }
}

TEST_F(MessageDialog, ButtonsAreInIndexOrderAndShareOneWidth) {
  // The set is written in reverse on purpose: the positions must follow the button index, not the
  // order of the list.
  Show("?", mtWarning, {mbHelp, mbYesToAll, mbYes}, [](TMessageForm &form) {
    const QPushButton *yes = form.Button(mbYes);
    const QPushButton *all = form.Button(mbYesToAll);
    const QPushButton *help = form.Button(mbHelp);
    EXPECT_LT(yes->x(), all->x());
    EXPECT_LT(all->x(), help->x());
    EXPECT_EQ(yes->width(), all->width());
    EXPECT_EQ(yes->width(), help->width());
    EXPECT_EQ(yes->y(), help->y());
    // The shared width has to hold the longest caption of the three, measured without its
    // ampersand.
    EXPECT_GE(yes->width(), QFontMetrics(form.font()).horizontalAdvance("Yes to All"));
    form.Button(mbYes)->click();
  });
}

TEST_F(MessageDialog, CloseBoxGivesCancelEvenWithoutButtons) {
  EXPECT_EQ(Show("", mtInformation, {},
                 [](TMessageForm &form) {
                   EXPECT_TRUE(Captions(form).isEmpty());
                   form.close();
                 }),
            mrCancel);
  // Closing the window is not the same as Escape: with Yes and No, Escape gives mrNo, but the
  // close box gives mrCancel, a result that no button here has.
  EXPECT_EQ(Show("?", mtConfirmation, {mbYes, mbNo}, [](TMessageForm &form) { form.close(); }),
            mrCancel);
}

TEST_F(MessageDialog, CustomTypeShowsTheApplicationTitleAndNoIcon) {
  // The display name belongs to the whole application and TearDown does not reset it, so the test
  // puts it back itself.
  const QString previous = QGuiApplication::applicationDisplayName();
  QGuiApplication::setApplicationDisplayName("Varelo");
  Show("Hello", mtCustom, {mbOK}, [](TMessageForm &form) {
    EXPECT_EQ(form.windowTitle(), "Varelo");
    EXPECT_EQ(form.findChild<QLabel *>("Image"), nullptr);
    EXPECT_LT(form.findChild<QLabel *>("Message")->x(), 32);  // no icon column
    form.Button(mbOK)->click();
  });
  QGuiApplication::setApplicationDisplayName(previous);
}

TEST_F(MessageDialog, GivenLeftEdgeKeepsTheCentredTop) {
  const QRect screen = QGuiApplication::primaryScreen()->geometry();
  // Each axis is decided alone: the given 200 is used as it stands, while -1 centres the dialog
  // vertically on the screen. A screen 800 high and a dialog 150 high give 400 - 75 = 325. The
  // second call swaps the axes.
  Show(
      "Placed", mtInformation, {mbOK},
      [&](TMessageForm &form) {
        EXPECT_EQ(form.x(), 200);
        EXPECT_EQ(form.y(), screen.height() / 2 - form.height() / 2);
        form.Button(mbOK)->click();
      },
      200, -1);
  Show(
      "Placed", mtInformation, {mbOK},
      [&](TMessageForm &form) {
        EXPECT_EQ(form.x(), screen.width() / 2 - form.width() / 2);
        EXPECT_EQ(form.y(), 30);
        form.Button(mbOK)->click();
      },
      -1, 30);
}

TEST_F(MessageDialog, WithoutPositionCentredOverTheMainWindow) {
  QMainWindow main;
  main.setGeometry(40, 30, 500, 400);
  main.show();
  Show("Centred", mtInformation, {mbOK}, [&](TMessageForm &form) {
    // Centres are compared with one pixel of tolerance because odd and even sizes round
    // differently. The frames are used, so title bars count on both sides.
    EXPECT_LE(std::abs(form.frameGeometry().center().x() - main.frameGeometry().center().x()), 1);
    EXPECT_LE(std::abs(form.frameGeometry().center().y() - main.frameGeometry().center().y()), 1);
    form.Button(mbOK)->click();
  });
}

TEST_F(MessageDialog, LongMessagesWrapAndGrowDownwards) {
  const int halfScreen = QGuiApplication::primaryScreen()->geometry().width() / 2;
  const QString sentence = "A message that is long enough to need more than one line. ";
  int shortHeight = 0;
  // The height with a one-line message is the baseline for the long one below.
  Show("Short", mtError, {mbOK}, [&](TMessageForm &form) {
    shortHeight = form.height();
    form.Button(mbOK)->click();
  });
  Show(sentence.repeated(40), mtError, {mbOK}, [&](TMessageForm &form) {
    const QLabel *message = form.findChild<QLabel *>("Message");
    EXPECT_LE(message->width(), halfScreen);
    EXPECT_GT(message->height(), 10 * QFontMetrics(form.font()).height());
    // The first 32 pixels of message height are already part of the short dialog; only the excess
    // makes it grow. A message 320 high adds 288.
    EXPECT_EQ(form.height(), shortHeight + message->height() - 32);
    EXPECT_GE(form.Button(mbOK)->y(), message->y() + message->height());
    EXPECT_LE(form.Button(mbOK)->geometry().bottom(), form.height());
    form.grab().save((VareloTestOutput() + QStringLiteral("/msgdialog-long.png")));
    form.Button(mbOK)->click();
  });
}

TEST_F(MessageDialog, HelpShowsTheTopicAndKeepsTheDialogOpen) {
  QStringList jumps;
  OnMsgDialogHelp = [&](const QString &file, const QString &topic) { jumps << file + "#" + topic; };
  // This test calls another entry function than Show does, so it sets the hook itself and must
  // answer the dialog itself: nothing closes it afterwards.
  OnMsgDialogShown = [](TMessageForm &form) {
    form.Button(mbHelp)->click();
    EXPECT_TRUE(form.isVisible());
    form.Button(mbNo)->click();
  };
  const int result = MsgDialogPosHelpKeyword("Delete?", mtConfirmation, {mbYes, mbNo, mbHelp},
                                             "delete.htm", -1, -1, "/home/varelo/varelo.chm");
  EXPECT_EQ(result, mrNo);
  // The keyword reaches the help hook with "webbook/" in front; the "#" is added by this test's
  // own lambda.
  EXPECT_EQ(jumps, QStringList({"/home/varelo/varelo.chm#webbook/delete.htm"}));
}

TEST(MessageDialogTables, CaptionsOfEveryLanguage) {
  for (int row = 0; row <= 4; ++row)
    for (int b = 0; b < MsgDlgButtonKinds; ++b) {
      const QString caption = MsgDlgButtonCaption(TMsgDlgBtn(b), row);
      EXPECT_FALSE(caption.isEmpty()) << row << " " << b;
      // "Abrir" is Spanish and Portuguese for "open", which would be a wrong caption on Cancel or
      // Abort.
      if (b == mbCancel || b == mbAbort) {
        EXPECT_FALSE(caption.contains("Abrir")) << row;
      }
    }
  for (int b = 0; b < MsgDlgButtonKinds; ++b)
    EXPECT_EQ(MsgDlgButtonCaption(TMsgDlgBtn(b), 0), MsgDlgButtonCaption(TMsgDlgBtn(b), 1));
  EXPECT_EQ(MsgDlgButtonCaption(mbClose, 2), "&Schlie\u00dfen");
  EXPECT_EQ(MsgDlgButtonCaption(mbCancel, 3), "Annuler");
  EXPECT_EQ(MsgDlgButtonCaption(mbHelp, 3), "&Aide");
  EXPECT_EQ(MsgDlgButtonCaption(mbYes, 9), "&Yes");  // an unknown row reads as English
  EXPECT_EQ(MsgDlgTitle(mtError, 3), "Faute");
  // Custom dialogs have no title in the table; the dialog shows the application's display name in
  // its place.
  EXPECT_EQ(MsgDlgTitle(mtCustom, 2), "");
}

TEST(MessageDialogTables, ButtonSetsDropUnknownBits) {
  // Sixteen bits go in and twelve stay, one for each known button.
  const TMsgDlgButtons set = TMsgDlgButtons::FromBits(0xFFFF);
  EXPECT_EQ(set.Count(), 12);
  EXPECT_TRUE(set.Contains(mbClose));
  // Neither Yes nor All may stand in for Cancel, so this set has no cancel button.
  EXPECT_EQ(MsgDlgCancelButton({mbYes, mbAll}), std::nullopt);
}

}  // namespace
