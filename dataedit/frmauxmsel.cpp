// The matrix clipboard's slot chooser.
#include "dataedit/frmauxmsel.h"

#include "controls/translator.h"
#include "dataedit/frmauxmats.h"
#include "dataedit/frmparts.h"
#include "datatable/grid/ntabed.h"
#include "shell/helptopics.h"
#include "shell/windowregistry.h"

#include <QFontMetrics>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QStyle>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// Looked up anew on each call instead of being kept. The result is null when no such form is found
// or it has another type, and both callers test for that.
TFrmAuxmats *Clipboard() {
  return qobject_cast<TFrmAuxmats *>(GlobalForm(QStringLiteral("TFrmAuxmats")));
}

QString Tr(const QString &key) {
  return Translator ? Translator->Translate(key) : key;
}

const char *const SlotCaptionKeys[8] = {"BF_Matrix A", "BF_Matrix B", "BF_Matrix C", "BF_Matrix D",
                                        "BF_Matrix E", "BF_Matrix F", "BF_Matrix G", "BF_Matrix H"};

}  // namespace

TFrmAuxmSel::TFrmAuxmSel(QWidget *parent) : QDialog(parent) {
  setObjectName(QStringLiteral("FrmAuxmSel"));
  setWindowTitle(QStringLiteral("BF_Copy to Matrix Clipboard"));
  auto *layout = new QVBoxLayout(this);
  auto *nameRow = new QHBoxLayout;
  auto *label = new QLabel(QStringLiteral("BF_Heading"), this);
  EdName = new QLineEdit(this);
  EdName->setObjectName(QStringLiteral("EdName"));
  nameRow->addWidget(label);
  nameRow->addWidget(EdName, 1);
  layout->addLayout(nameRow);
  auto *frame = new QGroupBox(QStringLiteral("BF_Select Clipboard Matrix"), this);
  auto *frameLayout = new QVBoxLayout(frame);
  for (int i = 0; i < 8; ++i) {
    RBAuxM[i] = new QRadioButton(QString::fromLatin1(SlotCaptionKeys[i]), frame);
    // Yields the names RBAuxMA to RBAuxMH: i = 2 gives u'A' + 2, so RBAuxMC.
    RBAuxM[i]->setObjectName(QStringLiteral("RBAuxM") + QChar(u'A' + i));
    frameLayout->addWidget(RBAuxM[i]);
  }
  layout->addWidget(frame);
  AddHelpAndOK(this, layout, "OK", QStringLiteral("store_in_clipboard"), SBOK, SBHelp);
  // OK takes the slot before the dialog ends.
  disconnect(SBOK, nullptr, this, nullptr);
  connect(SBOK, &QToolButton::clicked, this, [this] { BButOKClick(); });
  connect(EdName, &QLineEdit::returnPressed, this, [this] { BButOKClick(); });
  if (Translator) Translator->TranslateComponent(this);
}

QObject *TFrmAuxmSel::SelectedAuxMatObject() const {
  return SelectedAuxMat;
}

void TFrmAuxmSel::showEvent(QShowEvent *event) {
  QDialog::showEvent(event);
  FormShow();
}

// Runs at each show, so captions and preselection follow the clipboard's present contents. Without
// a clipboard window, each slot reads as empty and counts as free.
void TFrmAuxmSel::FormShow() {
  TFrmAuxmats *clip = Clipboard();
  std::array<bool, MatClipSlots> occupied{};
  for (int i = 0; i < MatClipSlots; ++i) {
    const QString caption = clip ? clip->SlotCaption(i + 1) : Tr(QStringLiteral("(empty)"));
    RBAuxM[i]->setText(Tr(QStringLiteral("Matrix ") + QChar(u'A' + i)) + QStringLiteral(" - ") +
                       caption);
    occupied[i] = clip && clip->SlotVisible(i + 1);
  }
  // Slot numbers run from 1 and button indexes from 0, so slot 3 checks RBAuxM[2].
  RBAuxM[PreselectedSlot(occupied) - 1]->setChecked(true);
}

// Slot 0 stands for no checked button. That case, or a missing clipboard window, ends the dialog
// as cancelled, and callers then get no slot to fill.
void TFrmAuxmSel::BButOKClick() {
  TFrmAuxmats *clip = Clipboard();
  int slot = 0;
  for (int i = 0; i < MatClipSlots; ++i)
    if (RBAuxM[i]->isChecked()) slot = i + 1;
  if (!clip || slot == 0) {
    reject();
    return;
  }
  // The grid is stored and the slot taken with its heading before accept() ends the dialog, so a
  // caller returning from exec() finds both done.
  SelectedAuxMat = clip->SlotGrid(slot);
  clip->TakeSlot(slot, EdName->text());
  accept();
}
