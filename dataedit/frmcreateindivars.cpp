// The indicator variables window.
#include "dataedit/frmcreateindivars.h"

#include "controls/reportlistview.h"
#include "controls/translator.h"
#include "dataedit/frmfillcontrols.h"
#include "dataedit/indicatorblocks.h"
#include "datatable/datatable.h"
#include "shell/commdata.h"
#include "shell/currentdataset.h"
#include "shell/frmfilecommands.h"
#include "shell/frmwindowframe.h"
#include "shell/indicatorvariables.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QToolButton>
#include <QVBoxLayout>

namespace {
// Column numbers of the list, counted from 1. FillList sets up exactly four columns, so a new one
// needs a change there too.
constexpr int ColNumber = 1, ColName = 2, ColIncl = 3, ColLevels = 4;
}

TFrmCreateIndiVars::TFrmCreateIndiVars(QWidget *parent) : QWidget(parent) {
  setObjectName(QStringLiteral("FrmCreateIndiVars"));
  setWindowTitle(QStringLiteral("BF_Create Indicator Variables"));
  auto *layout = new QVBoxLayout(this);
  RLVars = CheckList(this, "RLVars", ColIncl);
  RLVars->OnCheckedChange = [this](QObject *, bool &, int, int) { UpdateCreateButton(); };
  layout->addWidget(RLVars, 1);
  auto *buttons = new QHBoxLayout;
  SButSelectAll = FillButton(this, "SButSelectAll", QStringLiteral("BF_Select All"));
  SButDeselectAll = FillButton(this, "SButDeselectAll", QStringLiteral("BF_Deselect All"));
  SButCreateIndiVars =
      FillButton(this, "SButCreateIndiVars", QStringLiteral("BF_Create Variables"));
  SButOops = FillButton(this, "SButOops", QStringLiteral("BF_Undo"),
                        "BF_undo the last generation of indicator variables");
  // Nothing is checked and nothing has been generated yet; UpdateCreateButton and
  // SButCreateIndiVarsClick enable the two buttons later.
  SButCreateIndiVars->setEnabled(false);
  SButOops->setEnabled(false);
  for (QToolButton *b : {SButSelectAll, SButDeselectAll, SButCreateIndiVars, SButOops})
    buttons->addWidget(b);
  buttons->addLayout(HelpAndMDIButtons(this, QStringLiteral("indicator_vars")));
  layout->addLayout(buttons);
  connect(SButSelectAll, &QToolButton::clicked, this, [this] {
    RLVars->FRLData->SetAllMarks(ColIncl, true, true);
    RLVars->Changed();
    // The marks are changed in the data behind the list, so the button is updated explicitly
    // instead of relying on OnCheckedChange.
    UpdateCreateButton();
  });
  connect(SButDeselectAll, &QToolButton::clicked, this, [this] {
    RLVars->FRLData->SetAllMarks(ColIncl, false, false);
    RLVars->Changed();
    UpdateCreateButton();
  });
  connect(SButCreateIndiVars, &QToolButton::clicked, this, [this] { SButCreateIndiVarsClick(); });
  connect(SButOops, &QToolButton::clicked, this, [this] { SButOopsClick(); });
  if (Translator) Translator->TranslateComponent(this);
  SetBroadcastForm(this);
  InstallWindowFrame(this, QStringLiteral("TFrmCreateIndiVars"),
                     QStringLiteral("Create Indicator Variables"), fcFree);
  resize(460, 380);
}

// The constructor leaves the list empty; it is filled from the current data whenever the window is
// shown.
void TFrmCreateIndiVars::showEvent(QShowEvent *event) {
  QWidget::showEvent(event);
  FillList();
}

void TFrmCreateIndiVars::resizeEvent(QResizeEvent *event) {
  QWidget::resizeEvent(event);
  RLVars->ExpandColWidth(ColName, 10);
}

// Row i + 1 shows entry i of IndicatorSources. SButCreateIndiVarsClick turns rows back into
// entries by the same rule, so the list must be neither sorted nor filtered on its own.
void TFrmCreateIndiVars::FillList() {
  const TDataTable &t = CurrentDataTable();
  const std::vector<TIndicatorSource> sources = IndicatorSources(t);
  RLVars->SetSuppressPaint(true);
  RLVars->SetNrOfColumns(4);
  RLVars->SetNrOfRows(int(sources.size()));
  RLVars->SetColCheckMode(ColIncl, cmBox);
  RLVars->SetCommonHeader(FillTr(QStringLiteral("List of Variables")));
  RLVars->SetColName(ColNumber, QStringLiteral("###"));
  RLVars->SetColName(ColName, FillTr(QStringLiteral("Variable")));
  RLVars->SetColName(ColIncl, FillTr(QStringLiteral("Incl.")));
  RLVars->SetColName(ColLevels, FillTr(QStringLiteral("Levels")));
  for (size_t i = 0; i < sources.size(); ++i) {
    const TIndicatorSource &s = sources[i];
    const int row = int(i) + 1;
    // A Varix of 0 stands for the class attributes, which are not a data column and so have no
    // number or column name.
    RLVars->SetElem(ColNumber, row, s.Varix ? QString::number(s.Varix) : QString());
    RLVars->SetElem(ColName, row,
                    s.Varix ? t.ColName(s.Varix) : FillTr(QStringLiteral("Class Attributes")));
    // Three cases: a note for a variable that is not categorial, the number of levels for a usable
    // one, and ">" with the limit for a categorial one that is not enabled.
    RLVars->SetElem(ColLevels, row,
                    !s.Categorial ? FillTr(QStringLiteral("(non-categorial variable)"))
                    : s.Enabled   ? QString::number(s.Levels)
                                  : u'>' + QString::number(MaxIndicatorValues));
    RLVars->SetRowEnabled(row, s.Enabled);
    // Removes a mark left from an earlier filling, so that a disabled row cannot be among the
    // checked ones.
    if (!s.Enabled) RLVars->SetElemChecked(ColIncl, row, false);
  }
  // The narrow columns are fitted first, since the name column then takes the width that remains.
  for (int c : {ColNumber, ColIncl, ColLevels}) RLVars->AutoColWidth(c, true, 8);
  RLVars->ExpandColWidth(ColName, 10);
  RLVars->SetSuppressPaint(false);
  UpdateCreateButton();
}

void TFrmCreateIndiVars::UpdateCreateButton() {
  SButCreateIndiVars->setEnabled(!CheckedRows(RLVars, ColIncl).empty());
}

void TFrmCreateIndiVars::SButCreateIndiVarsClick() {
  TIntArray sources;
  // Passes positions in the source list counted from 0, not column numbers: checked rows 1 and 3
  // become 0 and 2.
  for (const int row : CheckedRows(RLVars, ColIncl)) sources.push_back(row - 1);
  QApplication::setOverrideCursor(Qt::WaitCursor);
  TDataTable &t = CurrentDataTable();
  // Must be read before the new columns are appended, because the undo cuts the table back to this
  // number.
  const int before = t.NrOfColumns();
  const int added = CreateIndicatorBlocks(t, sources);
  // If nothing was added, the undo of the previous generation stays available.
  if (added > 0) {
    NumColBak = before;
    SButOops->setEnabled(true);
    BroadcastToForms(this, bcEverything, 1);
    FillList();
  }
  // Restored before the message, which would otherwise be shown with the wait cursor.
  QApplication::restoreOverrideCursor();
  InfoBox(Translated(QStringLiteral("MSG_indicator_vars_created"), {QString::number(added)}));
}

void TFrmCreateIndiVars::SButOopsClick() {
  // There is one level of undo only, so the button is switched off until the next generation.
  SButOops->setEnabled(false);
  // Works because the indicators stand at the right end: with 10 columns before and 3 added,
  // cutting 13 back to 10 removes just those.
  CurrentDataTable().SetNrOfColumns(NumColBak);
  // Sends 0 where the generation sends 1, so receivers that close on 1, as this window does, stay
  // open.
  BroadcastToForms(this, bcEverything, 0);
  FillList();
  InfoBox(Translated(QStringLiteral("MSG_indivars_reset")));
}

void TFrmCreateIndiVars::BroadcastReceived(int ChangeBits, int NewData) {
  if (NewData == 1) {
    CloseFramedWindow(this);
    return;
  }
  if (ChangeBits & bcEverything) FillList();
}
