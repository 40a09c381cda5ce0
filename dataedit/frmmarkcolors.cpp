// The mark colour dialog.
#include "dataedit/frmmarkcolors.h"

#include "controls/colsel.h"
#include "dataedit/frmparts.h"
#include "shell/helptopics.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QToolButton>
#include <QVBoxLayout>

// Offers four colour selectors in a small dialog and passes their colours in and out as plain int
// values. The constructor creates the selectors from a table of member addresses, and the
// accessors pass each value straight to or from its selector without a null check. OK does nothing
// but accept the dialog, so the caller sets the colours before running it and reads them
// afterwards.
TFrmMarkColors::TFrmMarkColors(QWidget *parent) : TSmallDialog(parent) {
  setObjectName(QStringLiteral("FrmMarkColors"));
  setWindowTitle(QStringLiteral("BF_Color of Markings"));
  ChooseColor = DialogColorChooser(this);
  auto *layout = new QVBoxLayout(this);
  auto *form = new QFormLayout;
  const struct {
    const char *Name, *Label;
    TColSel **Selector;
  } rows[] = {{"CSelClA", "BF_Class A", &CSelClA},
              {"CSelClB", "BF_Class B", &CSelClB},
              {"CSelClBoth", "BF_Both Classes", &CSelClBoth},
              {"CSelClShadow", "BF_Shadow Mark", &CSelClShadow}};
  // The loop fills the four selector members through their addresses. ChooseColor also goes in by
  // address, so a chooser put there later can still take effect.
  for (const auto &r : rows)
    form->addRow(new QLabel(QString::fromUtf8(r.Label), this),
                 NewColorChooserRow(this, r.Name, *r.Selector, &ChooseColor));
  layout->addLayout(form);
  auto *buttons = new QHBoxLayout;
  QToolButton *help = NewToolButton(this, "SBHelp", "?", "BF_Help");
  QToolButton *defaults = NewToolButton(this, "SButDefColors", "BF_Set Default Colors", "");
  QToolButton *ok =
      NewToolButton(this, "SButOK", "OK", "BF_use the current colors as the new marking colors");
  buttons->addWidget(help);
  buttons->addWidget(defaults);
  buttons->addStretch();
  buttons->addWidget(ok);
  layout->addLayout(buttons);
  connect(help, &QToolButton::clicked, this, [] { ShowHelpTopic(QStringLiteral("mark_colors")); });
  connect(defaults, &QToolButton::clicked, this, &TFrmMarkColors::SButDefColorsClick);
  connect(ok, &QToolButton::clicked, this, &QDialog::accept);
  // Must follow the loop, because the setters use the selectors at once.
  SButDefColorsClick();
  Translate();
}

int TFrmMarkColors::ColorA() const {
  return int(CSelClA->SelColor());
}
void TFrmMarkColors::SetColorA(int Value) {
  CSelClA->SetSelColor(TColor(Value));
}
int TFrmMarkColors::ColorB() const {
  return int(CSelClB->SelColor());
}
void TFrmMarkColors::SetColorB(int Value) {
  CSelClB->SetSelColor(TColor(Value));
}
int TFrmMarkColors::ColorBoth() const {
  return int(CSelClBoth->SelColor());
}
void TFrmMarkColors::SetColorBoth(int Value) {
  CSelClBoth->SetSelColor(TColor(Value));
}
int TFrmMarkColors::ColorShadow() const {
  return int(CSelClShadow->SelColor());
}
void TFrmMarkColors::SetColorShadow(int Value) {
  CSelClShadow->SetSelColor(TColor(Value));
}

void TFrmMarkColors::SButDefColorsClick() {
  SetColorA(0x0000FF);
  SetColorB(0xFF0000);
  // The red part is the lowest byte: 204 * 65536 + 0 * 256 + 187 = 13369531.
  SetColorBoth(13369531);
  SetColorShadow(0x808080);
}
