// The message dialog: layout in dialog units of the message-box font, buttons, keys, placing.
#include "controls/messagedialog.h"

#include "controls/menumnemonics.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QMainWindow>
#include <QPushButton>
#include <QScreen>
#include <QStyle>
#include <QTimer>

#include <array>
#include <cmath>

namespace {

// The first width measured for each button kind serves the rest of the run.
std::array<int, MsgDlgButtonKinds> ButtonWidthCache{};

// Pixel measures for one font. DialogUnits fills them by position, so the order of the fields must
// match its return list.
struct TDialogUnits {
  int HorzMargin, VertMargin, HorzSpacing, VertSpacing, ButtonWidth, ButtonHeight, ButtonSpacing;
};

// Takes a quarter of the average letter width as the horizontal unit and an eighth of the font
// height as the vertical one. With w = 7 and h = 16 the side margin is 8 * 7 / 4 = 14 pixels, a
// button at least 50 * 7 / 4 = 87.5, rounded to 88, wide and 28 high.
TDialogUnits DialogUnits(const QFontMetrics &fm) {
  const QString letters = QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz");
  const int w = fm.horizontalAdvance(letters) / 52;
  const int h = fm.height();
  const auto horz = [w](int n) { return int(std::lround(double(n) * w / 4)); };
  const auto vert = [h](int n) { return int(std::lround(double(n) * h / 8)); };
  return {horz(8), vert(8), horz(10), vert(10), horz(50), vert(14), horz(4)};
}

// "&" marks the accelerator and is not drawn; "&&" is a drawn "&".
QString WithoutAccelerator(const QString &caption) {
  QString out;
  for (qsizetype i = 0; i < caption.size(); ++i) {
    // Skips the marker and keeps what follows, so "&Yes" gives "Yes" and "A && B" gives "A & B". A
    // lone "&" at the very end has nothing to mark and stays.
    if (caption[i] == u'&' && i + 1 < caption.size()) ++i;
    out.append(caption[i]);
  }
  return out;
}

// The letter after a single "&", lower case; none when the caption has no accelerator.
QChar AcceleratorOf(const QString &caption) {
  const qsizetype at = MnemonicAt(caption);
  return at < 0 ? QChar() : caption[at].toLower();
}

// All buttons of a dialog share one width: the largest of the minimum and the widths their
// captions need.
int ButtonWidth(TMsgDlgButtons buttons, int minimum, const QFontMetrics &fm) {
  int width = minimum;
  for (int b = 0; b < MsgDlgButtonKinds; ++b) {
    if (!buttons.Contains(TMsgDlgBtn(b))) continue;
    // Zero means not measured yet; the 8 pixels added below keep a measured width from being taken
    // for that.
    if (ButtonWidthCache[b] == 0) {
      const QString caption = MsgDlgButtonCaption(TMsgDlgBtn(b), MsgDlgLanguage);
      ButtonWidthCache[b] = fm.horizontalAdvance(WithoutAccelerator(caption)) + 8;
    }
    width = std::max(width, ButtonWidthCache[b]);
  }
  return width;
}

QStyle::StandardPixmap IconOf(TMsgDlgType t) {
  switch (t) {
    case mtWarning:
      return QStyle::SP_MessageBoxWarning;
    case mtError:
      return QStyle::SP_MessageBoxCritical;
    case mtInformation:
      return QStyle::SP_MessageBoxInformation;
    // mtCustom does not get here, because the constructor asks for an icon only for the other
    // types.
    default:
      return QStyle::SP_MessageBoxQuestion;
  }
}

QMainWindow *ProgramMainWindow() {
  for (QWidget *w : QApplication::topLevelWidgets())
    if (auto *main = qobject_cast<QMainWindow *>(w); main && main->isVisible()) return main;
  return nullptr;
}

// A coordinate of 0 or more moves only its own edge; the other keeps the place the constructor
// chose. X = 100 with Y = -1 puts the left edge at 100, leaves the form vertically centred on the
// primary screen and turns off centring on the main window.
int RunMessageForm(TMessageForm &form, int X, int Y) {
  if (X >= 0) form.move(X, form.y());
  if (Y >= 0) form.move(form.x(), Y);
  form.SetCenterOnMainWindow(X < 0 && Y < 0);
  // The timer fires once exec runs its event loop, so the hook finds the dialog open. With the
  // form as context, the call is dropped if the form is gone by then.
  if (OnMsgDialogShown) QTimer::singleShot(0, &form, [&form] { OnMsgDialogShown(form); });
  return form.exec();
}

}  // namespace

TMessageForm::TMessageForm(const QString &Msg, TMsgDlgType DlgType, TMsgDlgButtons Buttons,
                           QWidget *owner)
    : QDialog(owner, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint |
                         Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint) {
  // The font has to be set first, since every size below is measured with it.
  setFont(QApplication::font("QMessageBox"));
  const QFontMetrics fm(font());
  const TDialogUnits du = DialogUnits(fm);
  const QRect screen = QGuiApplication::primaryScreen()->geometry();

  const int buttonWidth = ButtonWidth(Buttons, du.ButtonWidth, fm);
  // Long messages wrap at half the screen width; the rectangle has no height of its own, so the
  // result gives the height the text needs.
  const QRect text = fm.boundingRect(QRect(0, 0, screen.width() / 2, 0),
                                     Qt::TextWordWrap | Qt::TextExpandTabs, Msg);
  const bool hasIcon = DlgType != mtCustom;
  const int iconTextWidth = hasIcon ? text.width() + 32 + du.HorzSpacing : text.width();
  const int iconTextHeight = hasIcon ? std::max(text.height(), 32) : text.height();
  const int n = Buttons.Count();
  // Three buttons of 88 pixels with gaps of 7 take 3 * 88 + 2 * 7 = 278. The check for n keeps an
  // empty set from giving a negative width.
  const int groupWidth = n > 0 ? n * buttonWidth + (n - 1) * du.ButtonSpacing : 0;
  const int clientWidth = std::max(iconTextWidth, groupWidth) + 2 * du.HorzMargin;
  const int clientHeight = iconTextHeight + du.ButtonHeight + du.VertSpacing + 2 * du.VertMargin;
  setFixedSize(clientWidth, clientHeight);
  // The default place, which RunMessageForm and showEvent may change later.
  move(screen.width() / 2 - clientWidth / 2, screen.height() / 2 - clientHeight / 2);

  setWindowTitle(DlgType == mtCustom ? QGuiApplication::applicationDisplayName()
                                     : MsgDlgTitle(DlgType, MsgDlgLanguage));
  if (hasIcon) {
    auto *image = new QLabel(this);
    image->setObjectName(QStringLiteral("Image"));
    image->setPixmap(style()->standardIcon(IconOf(DlgType)).pixmap(32, 32));
    image->setGeometry(du.HorzMargin, du.VertMargin, 32, 32);
  }
  auto *message = new QLabel(this);
  message->setObjectName(QStringLiteral("Message"));
  // Without this the label could take a message that looks like markup for rich text and hide its
  // tags.
  message->setTextFormat(Qt::PlainText);
  message->setWordWrap(true);
  message->setAlignment(Qt::AlignLeft | Qt::AlignTop);
  message->setText(Msg);
  // Without an icon this is just the margin; with one it adds the icon's 32 pixels and the gap.
  int left = iconTextWidth - text.width() + du.HorzMargin;
  if (QGuiApplication::isRightToLeft()) left = clientWidth - left - text.width();
  message->setGeometry(left, du.VertMargin, text.width(), text.height());

  AddButtons(Buttons, buttonWidth, (clientWidth - groupWidth) / 2,
             iconTextHeight + du.VertMargin + du.VertSpacing, du.ButtonHeight, du.ButtonSpacing);
}

// Places the buttons from left to right in the order of TMsgDlgBtn, whatever order the caller
// built the set in. The object names given here are what Button searches for later.
void TMessageForm::AddButtons(TMsgDlgButtons Buttons, int buttonWidth, int left, int top,
                              int height, int spacing) {
  const std::optional<TMsgDlgBtn> defaultButton = MsgDlgDefaultButton(Buttons);
  const std::optional<TMsgDlgBtn> cancelButton = MsgDlgCancelButton(Buttons);
  for (int i = 0; i < MsgDlgButtonKinds; ++i) {
    const TMsgDlgBtn b = TMsgDlgBtn(i);
    if (!Buttons.Contains(b)) continue;
    auto *button = new QPushButton(MsgDlgButtonCaption(b, MsgDlgLanguage), this);
    button->setObjectName(MsgDlgButtonName(b));
    button->setGeometry(left, top, buttonWidth, height);
    left += buttonWidth + spacing;
    const int result = MsgDlgButtonResult(b);
    // A result of mrNone marks a button that must not close the dialog, so it opens the help
    // instead.
    connect(button, &QPushButton::clicked, this, [this, result] {
      if (result == mrNone)
        HelpJump();
      else
        done(result);
    });
    // Without a default, no button may become one on its own (Qt makes the first one default).
    button->setAutoDefault(defaultButton.has_value());
    if (b == defaultButton) {
      button->setDefault(true);
      button->setFocus();
    }
    // Remembered for Escape; it stays null when the set has no cancel button.
    if (b == cancelButton) FCancelButton = button;
  }
}

QPushButton *TMessageForm::Button(TMsgDlgBtn b) const {
  return findChild<QPushButton *>(MsgDlgButtonName(b), Qt::FindDirectChildrenOnly);
}

QString TMessageForm::MessageText() const {
  const auto *message = findChild<QLabel *>(QStringLiteral("Message"));
  return message ? message->text() : QString();
}

// QDialog comes here when the close box is used, so the result is mrCancel even if the dialog has
// no cancel button.
void TMessageForm::reject() {
  done(mrCancel);
}

void TMessageForm::keyPressEvent(QKeyEvent *event) {
  // Digits typed on the keypad carry this modifier and should still match a button's accelerator.
  const Qt::KeyboardModifiers mods = event->modifiers() & ~Qt::KeypadModifier;
  if (event->key() == Qt::Key_Escape && mods == Qt::NoModifier) {
    if (FCancelButton) FCancelButton->click();
    // Escape ends here even without a cancel button; passed on, QDialog would call reject and
    // close the dialog.
    return;
  }
  // The plain letter presses its button too, as Alt+letter does.
  if ((mods & ~Qt::ShiftModifier) == Qt::NoModifier && event->text().size() == 1)
    if (QPushButton *button = ButtonOfLetter(event->text()[0].toLower())) {
      button->click();
      return;
    }
  QDialog::keyPressEvent(event);
}

QPushButton *TMessageForm::ButtonOfLetter(QChar letter) const {
  // Also rules out the null character that AcceleratorOf returns for a caption without a mnemonic,
  // so such a button cannot match.
  if (!letter.isLetterOrNumber()) return nullptr;
  for (int i = 0; i < MsgDlgButtonKinds; ++i)
    if (QPushButton *button = Button(TMsgDlgBtn(i)); button && AcceleratorOf(button->text()) == letter)
      return button;
  return nullptr;
}

void TMessageForm::showEvent(QShowEvent *event) {
  // Without a visible main window the form keeps the position it already has. A dialog 400 wide
  // over a main window 1000 wide at x = 200 lands at 200 + 300 = 500.
  if (FCenterOnMainWindow)
    if (const QMainWindow *main = ProgramMainWindow())
      move(main->frameGeometry().topLeft() +
           QPoint((main->frameGeometry().width() - frameGeometry().width()) / 2,
                  (main->frameGeometry().height() - frameGeometry().height()) / 2));
  QDialog::showEvent(event);
}

void TMessageForm::HelpJump() {
  // Does nothing until a viewer is installed; the help context number is not passed on.
  if (OnMsgDialogHelp) OnMsgDialogHelp(FHelpFile, QStringLiteral("webbook/") + FHelpKeyword);
}

std::unique_ptr<TMessageForm> CreateMsgDialog(const QString &Msg, TMsgDlgType DlgType,
                                              TMsgDlgButtons Buttons) {
  return std::make_unique<TMessageForm>(Msg, DlgType, Buttons);
}

int MsgDialog(const QString &Msg, TMsgDlgType DlgType, TMsgDlgButtons Buttons, int HelpCtx) {
  // The two -1 values leave both coordinates open, which asks RunMessageForm to centre on the main
  // window.
  return MsgDialogPosHelp(Msg, DlgType, Buttons, HelpCtx, -1, -1, QString());
}

int MsgDialogPos(const QString &Msg, TMsgDlgType DlgType, TMsgDlgButtons Buttons, int HelpCtx,
                 int X, int Y) {
  return MsgDialogPosHelp(Msg, DlgType, Buttons, HelpCtx, X, Y, QString());
}

int MsgDialogPosHelp(const QString &Msg, TMsgDlgType DlgType, TMsgDlgButtons Buttons, int HelpCtx,
                     int X, int Y, const QString &HelpFileName) {
  const std::unique_ptr<TMessageForm> form = CreateMsgDialog(Msg, DlgType, Buttons);
  form->SetHelpContext(HelpCtx);
  form->SetHelpFile(HelpFileName);
  // exec has returned before the form is destroyed at the end of this scope, so only the result
  // code outlives the call.
  return RunMessageForm(*form, X, Y);
}

int MsgDialogPosHelpKeyword(const QString &Msg, TMsgDlgType DlgType, TMsgDlgButtons Buttons,
                            const QString &HelpKeyword, int X, int Y, const QString &HelpFileName) {
  const std::unique_ptr<TMessageForm> form = CreateMsgDialog(Msg, DlgType, Buttons);
  form->SetHelpKeyword(HelpKeyword);
  form->SetHelpFile(HelpFileName);
  return RunMessageForm(*form, X, Y);
}
