/*
 * Builds a dialog from a symbol grid, four toggles in one group, and a base colour with a check
 * box for class colours. The order of the toggles defines the attribute code that AttributeCode
 * reads and SetAttributeCode writes. Which controls are usable is not stored separately:
 * UpdateEnabling derives it from the toggles and the check box after a click, after
 * SetAttributeCode and whenever the dialog is shown.
 */
#include "shell/frmplotsymbolssetup.h"

#include "charts/markselcontrol.h"
#include "controls/colsel.h"
#include "controls/onoffbut.h"
#include "shell/frmsharedservices.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace {

constexpr int SymbolColumns = 8, SymbolRows = 7, AttributeGroup = 1;

}  // namespace

TFrmPlotSymbolsSetup::TFrmPlotSymbolsSetup(QWidget *parent) : TSmallDialog(parent) {
  setObjectName(QStringLiteral("FrmPlotSymbolsSetup"));
  setWindowTitle(QStringLiteral("BF_Plot Symbols Setup"));
  auto *layout = new QVBoxLayout(this);
  auto *row = new QHBoxLayout;
  layout->addLayout(row);
  auto *left = new QVBoxLayout;
  row->addLayout(left);
  LblSyAvail = new QLabel(QStringLiteral("BF_Available Symbols"), this);
  LblSyAvail->setObjectName(QStringLiteral("LblSyAvail"));
  MkSelSy = new TMarkSelControl(this);
  MkSelSy->setObjectName(QStringLiteral("MkSelSy"));
  MkSelSy->Model().SetNrOfColumns(SymbolColumns);
  MkSelSy->Model().SetNrOfRows(SymbolRows);
  // 22 pixels per cell plus 2 over: 8 columns and 7 rows give 178 by 156.
  MkSelSy->setFixedSize(SymbolColumns * 22 + 2, SymbolRows * 22 + 2);
  left->addWidget(LblSyAvail);
  left->addWidget(MkSelSy);
  auto *group = new QGroupBox(QStringLiteral("BF_Attributes"), this);
  group->setObjectName(QStringLiteral("GBAttributes"));
  auto *groupLayout = new QVBoxLayout(group);
  // Each entry holds the address of a member pointer, so the loop can fill the member as well as
  // name and caption the button. The members are null until the loop has run.
  const struct {
    TOnOffBut **Button;
    const char *Name, *Text;
  } toggles[] = {{&OOButAttribNone, "OOButAttribNone", "BF_Symbol"},
                 {&OOButAttribNumeric, "OOButAttribNumeric", "BF_Object Number"},
                 {&OOButAttribClNum, "OOButAttribClNum", "BF_Class Numbers"},
                 {&OOButAttribClassPoints, "OOButAttribClassPoints", "BF_Class Symbols"}};
  for (const auto &t : toggles) {
    auto *b = new TOnOffBut(group);
    b->setObjectName(QLatin1String(t.Name));
    b->SetGroupIndex(AttributeGroup);
    // With this off, clicking the toggle that is on does not leave the group without a choice.
    b->SetAllowAllOff(false);
    b->SetRightText(TranslatedCaption(QLatin1String(t.Text)));
    b->setMinimumSize(240, 22);
    b->OnClick = [this](QObject *) { UpdateEnabling(); };
    groupLayout->addWidget(b);
    *t.Button = b;
  }
  OOButAttribNone->SetOnOff(true);
  row->addWidget(group);
  LblSyCols = new QLabel(QStringLiteral("BF_Color of Symbols"), this);
  LblSyCols->setObjectName(QStringLiteral("LblSyCols"));
  CSelBaseCol = new TColSel(this);
  CSelBaseCol->setObjectName(QStringLiteral("CSelBaseCol"));
  CBClColors = new QCheckBox(QStringLiteral("BF_Use Class Colors"), this);
  CBClColors->setObjectName(QStringLiteral("CBClColors"));
  // The clicked signal comes from the user, not from setChecked() in code; a check box preset by
  // the caller takes effect through showEvent.
  connect(CBClColors, &QCheckBox::clicked, this, &TFrmPlotSymbolsSetup::UpdateEnabling);
  layout->addWidget(LblSyCols);
  layout->addWidget(CSelBaseCol);
  layout->addWidget(CBClColors);
  AddOKButton(this, QStringLiteral("BF_Accept the current setting"));
  AddHelpButton(this, [] { return QStringLiteral("plotsymbolssetup"); });
  TranslateColorNames(*CSelBaseCol);
  CSelBaseCol->Loaded();
  Translate();
}

int TFrmPlotSymbolsSetup::AttributeCode() const {
  const TOnOffBut *order[] = {OOButAttribNone, OOButAttribNumeric, OOButAttribClNum,
                              OOButAttribClassPoints};
  for (int i = 0; i < 4; ++i)
    if (order[i]->OnOff()) return i;
  // Falls back to the plain symbol, the same choice the constructor makes.
  return 0;
}

void TFrmPlotSymbolsSetup::SetAttributeCode(int Code) {
  // Must list the toggles in the same order as AttributeCode, or a code set here would be read
  // back as another one.
  TOnOffBut *order[] = {OOButAttribNone, OOButAttribNumeric, OOButAttribClNum,
                        OOButAttribClassPoints};
  // A code outside 0 to 3, such as -1 or 4, selects the plain symbol. Only the wanted toggle is
  // switched on; releasing the previous one is left to their common group.
  order[Code >= 0 && Code < 4 ? Code : 0]->SetOnOff(true);
  UpdateEnabling();
}

int TFrmPlotSymbolsSetup::SelectedSymbol() const {
  return MkSelSy->Model().Selected();
}

void TFrmPlotSymbolsSetup::SetSelectedSymbol(int Symbol) {
  MkSelSy->Model().SetSelected(Symbol);
}

void TFrmPlotSymbolsSetup::UpdateEnabling() {
  const bool symbol = OOButAttribNone->OnOff();
  MkSelSy->Model().SetEnabled(symbol);
  // The enabled state was changed in the model, so the control is told to repaint.
  MkSelSy->update();
  LblSyAvail->setEnabled(symbol);
  const bool base = !CBClColors->isChecked();
  CSelBaseCol->SetEnabled(base);
  LblSyCols->setEnabled(base);
}

void TFrmPlotSymbolsSetup::showEvent(QShowEvent *event) {
  MkSelSy->Model().SetShowZeroAsCross(false);
  // Runs before the base class shows the dialog, so it appears with the caller's presets already
  // reflected.
  UpdateEnabling();
  TSmallDialog::showEvent(event);
}
