// The splash window and its program-wide instance.
#include "shell/frmsplash.h"

#include "controls/translator.h"
#include "shell/progdirs.h"

#include <QFile>
#include <QLabel>
#include <QPixmap>
#include <QScreen>
#include <QShowEvent>

TFrmSplash::TFrmSplash(QWidget *parent)
    : QWidget(parent, Qt::SplashScreen | Qt::FramelessWindowHint) {
  setObjectName(QStringLiteral("FrmSplash"));
  setAutoFillBackground(true);
  QPalette pal = palette();
  pal.setColor(QPalette::Window, Qt::white);
  setPalette(pal);
  Image1 = new QLabel(this);
  Image1->setObjectName(QStringLiteral("Image1"));
  Image1->setAlignment(Qt::AlignCenter);
  LblState = new QLabel(QStringLiteral("starting Varelo..."), this);
  LblState->setObjectName(QStringLiteral("LblState"));
  LblState->setGeometry(8, 208, 361, 16);
  LblState->setAlignment(Qt::AlignCenter);
  LblState->setAutoFillBackground(true);
  LblState->setStyleSheet(QStringLiteral("color: #FFFBF0; background-color: #C0C0C0;"));
}

void TFrmSplash::showEvent(QShowEvent *event) {
  // The grey background set in the constructor gives way to a transparent one, so the picture
  // shows behind the state text.
  LblState->setAutoFillBackground(false);
  LblState->setStyleSheet(QStringLiteral("color: #FFFBF0; background: transparent;"));
  // The resize must precede the move, which centres by the new size: a 400 x 240 picture on a work
  // area of 1920 x 1040 at the origin goes to (959 - 199, 519 - 119) = (760, 400).
  if (const QPixmap pix = Image1->pixmap(); !pix.isNull()) {
    resize(pix.size());
    Image1->setGeometry(rect());
  }
  // The main window fills the work area, so its centre is the work area's.
  if (const QScreen *screen = this->screen())
    move(screen->availableGeometry().center() - rect().center());
  LblState->raise();
  QWidget::showEvent(event);
}

void CreateSplash() {
  FrmSplash = new TFrmSplash();
  const QString logo = HomeDir + SplashLogoFileName;
  if (!QFile::exists(logo)) return;
  FrmSplash->Image1->setPixmap(QPixmap(logo));
  // Set before showing, so the first painting has the translated text already.
  SetSplashState(QStringLiteral("starting Varelo..."));
  FrmSplash->show();
  // Paints immediately, without waiting for an event loop.
  FrmSplash->repaint();
}

void SetSplashState(const QString &Key) {
  if (FrmSplash) FrmSplash->LblState->setText(Translator->Translate(Key));
}

void HideSplash() {
  if (FrmSplash) FrmSplash->hide();
}

// Clearing the pointer makes later SetSplashState and HideSplash calls do nothing instead of
// reaching a deleted window.
void ReleaseSplash() {
  delete FrmSplash;
  FrmSplash = nullptr;
}
