// The chooser of the table that replaces the data matrix.
#include "dataedit/frmmatrixstack.h"

#include "controls/onoffbut.h"
#include "controls/translator.h"
#include "dataedit/frmauxmats.h"
#include "dataedit/frmparts.h"
#include "dataedit/matrixwindowops.h"
#include "datatable/datatable.h"
#include "datatable/grid/ntabed.h"
#include "shell/helptopics.h"
#include "shell/windowregistry.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QPalette>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// All the dialog's buttons share this one group number, which binds them into a single choice.
constexpr int OnOffGroup = 1;

QString Tr(const QString &key) {
  return Translator ? Translator->Translate(key) : key;
}

// Packs the colour with red in the lowest byte, so 166, 203, 240 becomes 0xF0CBA6, not the
// 0xA6CBF0 order of a QRgb.
TColor ToTColor(const QColor &c) {
  return TColor(c.red() | c.green() << 8 | c.blue() << 16);
}

}  // namespace

// Button i stands for table i: 0 is the master and 1 onwards are the slots, so i = 1 is named
// OnOffButA. The loop runs to MatClipSlots inclusive, and that constant must not exceed 8 because
// OnOffBut holds nine pointers. Slots start disabled and get their real texts from FormShow when
// the dialog is shown.
TFrmMatrixStack::TFrmMatrixStack(QWidget *parent) : QDialog(parent) {
  setObjectName(QStringLiteral("FrmMatrixStack"));
  setWindowTitle(QStringLiteral("BF_Copy from Matrix Clipboard"));
  auto *layout = new QVBoxLayout(this);
  for (int i = 0; i <= MatClipSlots; ++i) {
    auto *button = new TOnOffBut(this);
    button->setObjectName(i == 0 ? QStringLiteral("OnOffBut0")
                                 : QStringLiteral("OnOffBut") + QChar(u'A' + i - 1));
    // The start state is set before the group binds the buttons to each other.
    button->SetAllowAllOff(true);
    button->SetOnOff(i == 0);
    button->SetGroupIndex(OnOffGroup);
    button->SetAllowAllOff(false);
    button->SetLeftText(i == 0 ? QStringLiteral("BF_Original Data Matrix")
                               : QStringLiteral("BF_(empty)"));
    button->SetEnabled(i == 0);
    button->setMinimumSize(320, 22);
    button->OnClick = [this](QObject *) { OnOffButClick(); };
    button->installEventFilter(this);
    OnOffBut[i] = button;
    layout->addWidget(button);
  }
  AddHelpAndOK(this, layout, "BF_copy selected data into working matrix",
               QStringLiteral("select_from_matrixstack"), SBOK, SBHelp);
  if (Translator) Translator->TranslateComponent(this);
  // Colours the preselected master button, as no click has happened yet.
  OnOffButClick();
}

int TFrmMatrixStack::GetSelectedMatix() const {
  for (int i = 0; i <= MatClipSlots; ++i)
    if (OnOffBut[i]->OnOff()) return i;
  return -1;
}

// Refreshes on every show, because the clipboard may have changed while the dialog was hidden.
void TFrmMatrixStack::showEvent(QShowEvent *event) {
  QDialog::showEvent(event);
  FormShow();
}

// Without a clipboard window clip is null: the sizes stay blank, the slots are disabled, and the
// master can still be chosen.
void TFrmMatrixStack::FormShow() {
  auto *clip = qobject_cast<TFrmAuxmats *>(GlobalForm(QStringLiteral("TFrmAuxmats")));
  const auto sizeText = [clip](int ix) {
    const TDataTable *t = clip ? clip->SlotTable(ix) : nullptr;
    return t ? StatusSizeText(t->NrOfColumns(), t->NrOfRows()) : QString();
  };
  OnOffBut[0]->SetEnabled(true);
  OnOffBut[0]->SetRightText(sizeText(0));
  for (int i = 1; i <= MatClipSlots; ++i) {
    const bool occupied = clip && clip->SlotVisible(i);
    // The letter is part of the translation key: i = 3 looks up "Matrix C" as a whole.
    OnOffBut[i]->SetLeftText(Tr(QStringLiteral("Matrix ") + QChar(u'A' + i - 1)) +
                             QStringLiteral(" - ") +
                             (clip ? clip->SlotCaption(i) : Tr(QStringLiteral("(empty)"))));
    OnOffBut[i]->SetEnabled(occupied);
    OnOffBut[i]->SetRightText(occupied ? sizeText(i) : QString());
  }
}

// Recolours every button from its state, since a click on one can also switch another of the
// group.
void TFrmMatrixStack::OnOffButClick() {
  const TColor face = ToTColor(palette().color(QPalette::Button));
  for (TOnOffBut *button : OnOffBut)
    button->SetColorBackgnd(button->OnOff() ? TColor(166 | 203 << 8 | 240 << 16) : face);
}

// A double click on an enabled button chooses it and closes the dialog. The button is switched on
// before accept(), so GetSelectedMatix gives the caller this choice. Returning true keeps the
// button from handling the double click itself.
bool TFrmMatrixStack::eventFilter(QObject *watched, QEvent *event) {
  if (event->type() == QEvent::MouseButtonDblClick)
    for (TOnOffBut *button : OnOffBut)
      if (watched == button && button->Enabled()) {
        button->SetOnOff(true);
        OnOffButClick();
        accept();
        return true;
      }
  return QDialog::eventFilter(watched, event);
}
