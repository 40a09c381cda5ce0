// The about box's look and its links.
#include "shell/frmvrloabout.h"

#include "foundation/colors.h"
#include "shell/frmeditorkeys.h"
#include "shell/helptopics.h"

#include <QEvent>
#include <QLabel>
#include <QLinearGradient>
#include <QMouseEvent>
#include <QPainter>
#include <QPlainTextEdit>
#include <QVBoxLayout>

#include <functional>

namespace {

// Label is a pointer to a member, so one constant table can serve any instance: the constructor
// stores the new label through it and eventFilter reads it back.
struct TLinkDef {
  QLabel *TFrmVrloAbout::*Label;
  const char *Name, *Caption;
  void (*Open)();
};

// The order here is the order in the window. A further link needs a row here and a public QLabel
// field in the class; the loops pick it up by themselves.
const TLinkDef Links[] = {
    {&TFrmVrloAbout::LblWebURL, "LblWebURL", "BF_Visit the Varelo WebPage", OpenHomePage},
    {&TFrmVrloAbout::LblYoutube, "LblYoutube", "BF_Visit the Varelo Channel on Youtube",
     OpenVideoChannel},
    {&TFrmVrloAbout::LblHelpdesk, "LblHelpdesk", "BF_Write a Mail to the HelpDesk", MailHelpDesk},
    {&TFrmVrloAbout::LblVrloBlog, "LblVrloBlog", "BF_Visit the Varelo Blog (German only)",
     OpenDevelopersBlog},
};

}  // namespace

TFrmVrloAbout::TFrmVrloAbout(QWidget *parent) : TSmallDialog(parent) {
  setObjectName(QStringLiteral("FrmVrloAbout"));
  setWindowTitle(QStringLiteral("BF_About Varelo"));
  resize(460, 520);
  auto *layout = new QVBoxLayout(this);
  LblBrand = new QLabel(QStringLiteral("Varelo"), this);
  LblBrand->setObjectName(QStringLiteral("LblBrand"));
  layout->addWidget(LblBrand);
  Lbl3264Bit = new QLabel(QStringLiteral("64 Bit"), this);
  Lbl3264Bit->setObjectName(QStringLiteral("Lbl3264Bit"));
  layout->addWidget(Lbl3264Bit);
  // the links stand low, on the dark end of the gradient
  Memo1 = new QPlainTextEdit(this);
  Memo1->setObjectName(QStringLiteral("Memo1"));
  Memo1->setReadOnly(true);
  InstallEditorKeyCommands(Memo1);
  layout->addWidget(Memo1, 1);
  auto *intro = new QLabel(QStringLiteral("BF_Click one of the following links to"), this);
  intro->setStyleSheet(QStringLiteral("color: white"));
  layout->addWidget(intro);
  for (const TLinkDef &def : Links) {
    auto *link = new QLabel(QLatin1String(def.Caption), this);
    link->setObjectName(QLatin1String(def.Name));
    link->setCursor(Qt::PointingHandCursor);
    // A plain QLabel has no click signal, so hovering and clicking are caught in eventFilter.
    link->installEventFilter(this);
    HighlightLink(link, false);
    // Events caused by the styling above reach eventFilter while this field is still null; they
    // match no link and simply pass on.
    this->*def.Label = link;
    layout->addWidget(link);
  }
  // Runs last so that all labels exist; showEvent repeats it at each show.
  Translate();
}

void TFrmVrloAbout::SetGradient(TColor Top, TColor Bottom) {
  FTop = Top;
  FBottom = Bottom;
  // Only schedules a repaint; paintEvent then reads both colours.
  update();
}

// The gradient spans the current height, so it is built anew at each paint and follows a resize.
void TFrmVrloAbout::paintEvent(QPaintEvent *event) {
  QPainter painter(this);
  QLinearGradient gradient(0, 0, 0, height());
  gradient.setColorAt(0, TColorToQColor(FTop));
  gradient.setColorAt(1, TColorToQColor(FBottom));
  painter.fillRect(rect(), gradient);
  TSmallDialog::paintEvent(event);
}

void TFrmVrloAbout::showEvent(QShowEvent *event) {
  Translate();
  TSmallDialog::showEvent(event);
}

// Starts from the label's own font, so family and size survive; the underline stays in both
// states.
void TFrmVrloAbout::HighlightLink(QLabel *Link, bool On) {
  QFont font = Link->font();
  font.setBold(On);
  font.setUnderline(true);
  Link->setFont(font);
  Link->setStyleSheet(On ? QStringLiteral("color: yellow") : QStringLiteral("color: white"));
}

// Reacts to a link's events without consuming them: the base class still gets each one and decides
// the result.
bool TFrmVrloAbout::eventFilter(QObject *watched, QEvent *event) {
  for (const TLinkDef &def : Links) {
    QLabel *link = this->*def.Label;
    if (watched != link) continue;
    if (event->type() == QEvent::Enter || event->type() == QEvent::Leave)
      HighlightLink(link, event->type() == QEvent::Enter);
    // The type test must come first, since the cast is valid only for a mouse event.
    if (event->type() == QEvent::MouseButtonRelease &&
        static_cast<QMouseEvent *>(event)->button() == Qt::LeftButton)
      def.Open();
  }
  return TSmallDialog::eventFilter(watched, event);
}
