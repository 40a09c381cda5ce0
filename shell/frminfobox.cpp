// The info box panel: showing the page and closing it.
#include "shell/frminfobox.h"

#include "foundation/codepage1252.h"
#include "shell/frmdavedor.h"
#include "shell/infobox.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QToolButton>
#include <QVBoxLayout>

TInfoBoxPanel::TInfoBoxPanel(QWidget *parent) : QWidget(parent) {
  setObjectName(QStringLiteral("PnlInfobox"));
  setMinimumWidth(300);
  setMaximumWidth(380);
  auto *layout = new QVBoxLayout(this);
  layout->setContentsMargins(2, 2, 2, 2);
  HTMLEdInfo = new TDavedorView(this);
  HTMLEdInfo->setObjectName(QStringLiteral("HTMLEdInfo"));
  layout->addWidget(HTMLEdInfo, 1);
  Panel2 = new QWidget(this);
  Panel2->setObjectName(QStringLiteral("Panel2"));
  auto *bar = new QHBoxLayout(Panel2);
  bar->setContentsMargins(0, 0, 0, 0);
  CBoxNoShowup = new QCheckBox(Panel2);
  CBoxNoShowup->setObjectName(QStringLiteral("CBoxNoShowup"));
  // QCheckBox cannot wrap its text, so a label beside it carries the sentence within the panel's
  // 300 to 380 pixels.
  auto *label = new QLabel(QStringLiteral("BF_do not display this text next time"), Panel2);
  label->setWordWrap(true);
  label->setBuddy(CBoxNoShowup);
  SButOK = new QToolButton(Panel2);
  SButOK->setObjectName(QStringLiteral("SButOK"));
  SButOK->setText(QStringLiteral("BF_close the info box"));
  bar->addWidget(CBoxNoShowup);
  bar->addWidget(label, 1);
  bar->addWidget(SButOK);
  layout->addWidget(Panel2);
  hide();
}

void TInfoBoxPanel::ShowPage(const QByteArray &Page, uint32_t Checksum) {
  // Set before the check, so Checksum() reports the page last handed in even when the panel stays
  // hidden, and SButOKClick stores that same value.
  FChecksum = Checksum;
  if (!InfoBoxShown(Page, Checksum, DismissedInfoChecksum())) {
    hide();
    return;
  }
  HTMLEdInfo->setHtml(DecodeWin1252(Page));
  show();
}

// The panel is hidden first, so it closes whether or not the checksum can be stored. A standard
// exception from the store ends here; without a stored checksum, the page is not dismissed for the
// next time.
void TInfoBoxPanel::SButOKClick() {
  hide();
  if (!CBoxNoShowup->isChecked()) return;
  try {
    StoreDismissedInfoChecksum(FChecksum);
  } catch (const std::exception &) {
  }
}
