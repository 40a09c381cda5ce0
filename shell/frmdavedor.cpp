/*
 * Shows HTML hints in one window shared by the whole program and keeps that window in step with
 * its menu item and the window list. Davedor1Click toggles it: an empty window is first filled
 * from the start-up script, then shown, ticked and listed. Hints reach the view through SetHtml,
 * which also keeps the source text, and a comparison of that text with EmptyDavedorHtml decides
 * whether the window counts as empty.
 */
#include "shell/frmdavedor.h"

#include "controls/linkopen.h"
#include "controls/translator.h"
#include "shell/cmdscript.h"
#include "shell/frmsmalldialog.h"
#include "shell/frmvarelo.h"
#include "shell/progdirs.h"
#include "shell/windowregistry.h"

#include <QAction>
#include <QCloseEvent>
#include <QFileInfo>
#include <QLabel>
#include <QPixmap>
#include <QVBoxLayout>

namespace {

const QString DavedorCaption = QStringLiteral("Davedor Help");

QAction *DavedorMenuItem() {
  return FrmVarelo ? FrmVarelo->MenuItem(QStringLiteral("MenDavedor")) : nullptr;
}

bool IsWebLink(const QUrl &Url) {
  return Url.scheme() == QLatin1String("http") || Url.scheme() == QLatin1String("https");
}

}  // namespace

TDavedorView::TDavedorView(QWidget *parent)
    : THtmlView(parent), OnOpenLink([](const QUrl &u) { OpenLink(u); }) {
  // OnOpenLink is read at each click, so a function set after construction takes effect. Links of
  // other schemes do nothing.
  connect(this, &QTextBrowser::anchorClicked, this, [this](const QUrl &u) {
    if (IsWebLink(u) && OnOpenLink) OnOpenLink(u);
  });
}

TFrmDavedor *FrmDavedor() {
  return qobject_cast<TFrmDavedor *>(GlobalForm(QStringLiteral("TFrmDavedor")));
}

TFrmDavedor::TFrmDavedor(QWidget *parent) : QWidget(parent) {
  setObjectName(QStringLiteral("FrmDavedor"));
  setWindowTitle(QStringLiteral("Davedor"));
  resize(360, 480);
  auto *layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  Image1 = new QLabel(this);
  Image1->setObjectName(QStringLiteral("Image1"));
  Image1->setPixmap(
      QPixmap(QStringLiteral(":/varelo/varelo.png")).scaledToHeight(48, Qt::SmoothTransformation));
  layout->addWidget(Image1);
  HtmlEd = new TDavedorView(this);
  HtmlEd->setObjectName(QStringLiteral("HtmlEd"));
  layout->addWidget(HtmlEd, 1);
  HtmlEd->setHtml(FHtml);
  ListWhenActivated(this, DavedorCaption);
}

// Keeps the text as given, because QTextBrowser rewrites HTML it is asked for and a comparison
// with EmptyDavedorHtml would then fail.
void TFrmDavedor::SetHtml(const QString &Html) {
  FHtml = Html;
  HtmlEd->setHtml(Html);
}

void TFrmDavedor::showEvent(QShowEvent *event) {
  if (FHtml == EmptyDavedorHtml)
    SetHtml(Translator->Translate(QStringLiteral("MSG_no_Davedor_hints")) + QStringLiteral("<br>"));
  QWidget::showEvent(event);
}

void TFrmDavedor::closeEvent(QCloseEvent *event) {
  if (QAction *item = DavedorMenuItem()) item->setChecked(false);
  LeaveWindowList(this);
  QWidget::closeEvent(event);
}

void TFrmDavedor::keyPressEvent(QKeyEvent *event) {
  if (EscapeCloses(event)) close();
  QWidget::keyPressEvent(event);
}

// Serializing the matrix broadcasts 1 and so closes the window; TFrmVarelo::DataChanged broadcasts
// 0 and leaves it open.
void TFrmDavedor::BroadcastReceived(int, int NewData) {
  if (NewData == 1) close();
}

void Davedor1Click() {
  TFrmDavedor *form = FrmDavedor();
  QAction *item = DavedorMenuItem();
  if (!form || !item) return;
  // hide() sends no close event, so closeEvent does not run and the item is unticked here.
  if (form->isVisible()) {
    form->hide();
    item->setChecked(false);
    return;
  }
  // An empty window takes the hints of the first-run script.
  if (const QString first = HomeDir + QStringLiteral("initial_startup.isc");
      form->Html() == EmptyDavedorHtml && QFileInfo::exists(first))
    form->SetHtml(ReadDavedorHints(first));
  form->show();
  item->setChecked(true);
  EnterInWindowList(form, DavedorCaption);
}
