// The update copier's window and its timer steps.
#include "relocan/frmrelocan.h"

#include "controls/progbar/progbar.h"

#include <QApplication>
#include <QFileInfo>
#include <QLabel>
#include <QMessageBox>
#include <QScreen>

// Runs a fixed sequence on timer ticks. Showing the window checks the arguments and starts the
// timer; one tick copies the download, and a later one starts the installed program and ends this
// one. At the default 350 ms, ticks 12 and 28 fall about 4.2 and 9.8 seconds after the start.
// OnMessage, OnStartProgram and OnEnd get their defaults here, so replacements must be set before
// the window is shown.
TForm1::TForm1(const QStringList &Args, const QString &ProgramFolder, int TickInterval,
               QWidget *parent)
    : QWidget(parent, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint),
      FArgs(Args),
      FProgramFolder(ProgramFolder) {
  setObjectName(QStringLiteral("Form1"));
  setWindowTitle(QStringLiteral("Korvel Product Update"));
  setFixedSize(366, 229);
  Picture = new QLabel(this);
  Picture->setObjectName(QStringLiteral("Image1"));
  Picture->setGeometry(rect());
  Picture->setScaledContents(true);
  Picture->setPixmap(QPixmap(QStringLiteral(":/relocan/relocan.png")));
  PBar = new TProgBar(this);
  PBar->setObjectName(QStringLiteral("PBar"));
  PBar->setGeometry(8, height() - 30, width() - 16, 22);
  PBar->SetTextPosX(PBar->width() / 2);
  PBar->SetTextPosY(PBar->height() / 2);
  PBar->SetRange(0, 25);
  PBar->SetValue(0);
  FTimer.setInterval(TickInterval);
  connect(&FTimer, &QTimer::timeout, this, &TForm1::Timer1Timer);
  OnMessage = [this](const QString &text) {
    QMessageBox::critical(this, QApplication::applicationName(), text);
  };
  OnStartProgram = StartDetachedProgram;
  // Queued, so that an end asked for before the event loop runs still ends it.
  OnEnd = [] { QMetaObject::invokeMethod(qApp, &QCoreApplication::quit, Qt::QueuedConnection); };
  if (const QScreen *screen = QApplication::primaryScreen())
    move(screen->availableGeometry().center() - rect().center());
}

void TForm1::showEvent(QShowEvent *event) {
  QWidget::showEvent(event);
  FormShow();
}

// Resets the count and the flag, so showing the window again starts the sequence over. With bad
// arguments it returns before the timer starts, so neither a copy nor a program start follows.
void TForm1::FormShow() {
  TimeCount = 0;
  CopyFinished = false;
  switch (ParseCopierArguments(FArgs, FProgramFolder, FCopierArgs)) {
    case prOk:
      break;
    case prTooFew:  // one argument is as useless as none: there is nothing to copy it over
      OnMessage(QStringLiteral("insufficient number of parameters"));
      return OnEnd();
    case prForeignTarget:
      OnMessage(QStringLiteral("Update Copier replaces only %1 in its own folder, not %2; nothing "
                               "was changed.")
                    .arg(UpdatedProgramName, FCopierArgs.CpTo));
      return OnEnd();
  }
  CpFrom = FCopierArgs.CpFrom;
  CpTo = FCopierArgs.CpTo;
  CpToParam = FCopierArgs.CpToParam;
  // The name has no folder, so it is looked up in the current directory; an absent or unreadable
  // picture leaves the built-in one.
  const QString logo = LogoFileName(CpTo);
  if (QFileInfo::exists(logo)) {
    const QPixmap picture(logo);
    if (!picture.isNull()) Picture->setPixmap(picture);
  }
  FTimer.start();
}

void TForm1::Timer1Timer() {
  ++TimeCount;
  PBar->SetValue(TimeCount);
  // Equality ties the copy to a single tick, while the start also waits for CopyFinished and may
  // come at a later tick.
  if (TimeCount == CopyTick) CopyStep();
  if (TimeCount >= StartTick && CopyFinished) StartStep();
}

void TForm1::CopyStep() {
  QString error;
  switch (CopyDownloadOverTarget(FCopierArgs, error)) {
    case crNoSource:
    case crCopied:
      break;
    case crHashMismatch:
      OnMessage(QStringLiteral("The downloaded file %1 does not match the expected checksum; it "
                               "was not installed and the current version is started.")
                    .arg(CpFrom));
      break;
    case crFailed:
      OnMessage(QStringLiteral("Update Copier cannot replace %1 (%2); the current version is "
                               "started.")
                    .arg(CpTo, error));
      break;
  }
  // Set whatever the result, so the program at CpTo is started even after a failed or missing
  // download.
  CopyFinished = true;
}

void TForm1::StartStep() {
  QCoreApplication::processEvents();
  // Stopped before the start so that no further tick starts the program a second time.
  FTimer.stop();
  // An empty parameter becomes no argument at all, not one empty argument.
  const int code =
      OnStartProgram(CpTo, CpToParam.isEmpty() ? QStringList() : QStringList{CpToParam});
  if (code != 0)
    OnMessage(QStringLiteral("[QX200211100552] Update Copier is unable to start the updated "
                             "client. You may try to start it manually. [Error #%1]")
                  .arg(code));
  OnEnd();
}
