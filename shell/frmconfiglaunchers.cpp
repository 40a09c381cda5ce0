// The main window's launchers that prepare their window, the simple regression's variable
// questions and the repository command.
#include "shell/frmvarelo.h"

#include "controls/messagedialog.h"
#include "controls/reportlistview.h"
#include "controls/translator.h"
#include "datatable/datatable.h"
#include "datatable/grid/ntabed.h"
#include "foundation/registryhelpers.h"
#include "shell/classcolumn.h"
#include "shell/commdata.h"
#include "shell/configlaunchers.h"
#include "shell/currentdataset.h"
#include "shell/frmdataedit.h"
#include "shell/frmselvar.h"
#include "shell/frmvarsellist.h"
#include "shell/frmwindowcalls.h"
#include "shell/launchers.h"
#include "shell/rbfapply.h"
#include "shell/windowregistry.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QScrollBar>
#include <QToolButton>

namespace {

// A key is either a message identifier or the English text itself; Simple1Click passes both kinds.
QString Tr(const char *key) {
  return Translator->Translate(QLatin1String(key));
}

// Searches the whole object tree below the form. A null form, an unknown name and a child of
// another class give null alike, so callers test the result and not the form.
template <class T>
T *Child(QObject *form, const char *name) {
  return form ? form->findChild<T *>(QLatin1String(name)) : nullptr;
}

void SetCaption(QObject *form, const char *key) {
  // A null key keeps the title the window already has, and a form that is no widget is passed
  // over.
  if (auto *w = qobject_cast<QWidget *>(form); w && key) w->setWindowTitle(Tr(key));
}

// The calculate button of the regression window by the rule of its mode.
void UpdateMLRCalcButton(QObject *form, int mode) {
  auto *targets = Child<TReportListView>(form, "RLTargetVar");
  auto *inputs = Child<TReportListView>(form, "RLInVars");
  if (!targets || !inputs) return;
  bool notDichotomous = false;
  // The text of the first target, list column 0 of row 1, is read only when there is a row; with
  // no target an empty string goes in its place.
  const bool enabled =
      MLRCalcEnabled(CurrentDataTable(), mode, targets->NrOfRows(), inputs->NrOfRows(),
                     targets->NrOfRows() > 0 ? targets->GetElem(0, 1) : QString(), notDichotomous);
  if (auto *calc = Child<QWidget>(form, "SButCalc")) calc->setEnabled(enabled);
  if (mode == lmDiscriminant && notDichotomous)
    MsgDialog(Translator->Translate(QStringLiteral("MSG_LDA_NOTDICHOTARGET")), mtError, {mbOK}, 0);
}

// The statistical tests take the editor font and a read-only copy of the data grid.
void PrepareStatTests(QObject *form) {
  auto *grid = Child<TNTabEd>(form, "NTabData");
  if (!grid) return;
  QString name;
  // The grid's own size is the starting value. It can be -1 for a font set in pixels, which is why
  // only a positive size is set below.
  int size = grid->font().pointSize();
  if (ParseEditorFont(GetRegValue(HKEY_CURRENT_USER, MainRegKey, QStringLiteral("EditorFont")),
                      name, size)) {
    QFont font = grid->font();
    font.setFamily(name);
    if (size > 0) font.setPointSize(size);
    grid->setFont(font);
  }
  grid->SetDataReadOnly(true);
  grid->SetSuppressPaint(true);
  // The rows come from the editor's grid, not from the table, so without an editor window this
  // grid keeps what it holds.
  if (FrmDataEdit) grid->CopyContentsFrom(FrmDataEdit->DContainer);
  grid->SetSuppressPaint(false);
}

void PrepareScatterPlots(QObject *form) {
  // Worked out at each launch, not only when the window is built, because the number of columns
  // may have changed since. Both axes get the same range.
  const int max = ScatterScrollMax(CurrentDataTable().NrOfColumns());
  for (const char *bar : {"SBarVarX", "SBarVarY"})
    if (auto *scroll = Child<QScrollBar>(form, bar)) scroll->setMaximum(max);
}

// Filled only when the class editor is built: a later launch keeps the user's edits.
void FillClassEditor(QObject *form) {
  auto *grid = Child<TNTabEd>(form, "NTClass");
  if (!grid) return;
  grid->SetSuppressPaint(true);
  LoadClassColumn(*grid->Data, CurrentDataTable());
  grid->SetSuppressPaint(false);
}

}  // namespace

// Opens the window of one table entry. LaunchWindow hands the form to the callback, which stores
// the mode and caption and does the preparation that belongs to the class; created tells a new
// window from one that was already there.
void TFrmVarelo::LaunchConfigured(const TConfigLauncherDef &Def) {
  const QString name = QString::fromLatin1(Def.Class);
  const bool scatter = name == QLatin1String(ScatterPlotsClass);
  // Override cursors form a stack, so this call needs exactly one restoreOverrideCursor, made
  // below under the same condition.
  if (scatter) QApplication::setOverrideCursor(Qt::WaitCursor);
  LaunchWindow({Def.MenuItem, Def.Class, Def.Width, Def.Height, Def.ListCaption}, {},
               [&](QObject *form, bool created) {
                 form->setProperty("LaunchMode", Def.Mode);
                 SetCaption(form, Def.Caption);
                 if (name == QLatin1String(StatTestsClass)) PrepareStatTests(form);
                 if (scatter) PrepareScatterPlots(form);
                 if (created && name == QLatin1String(ClassEditClass)) FillClassEditor(form);
               });
  if (scatter) QApplication::restoreOverrideCursor();
  // Works on the form looked up again by its class name; if there is none, Child gives null and
  // nothing happens.
  if (name == QLatin1String(MLRClass)) UpdateMLRCalcButton(GlobalForm(name), Def.Mode);
}

void TFrmVarelo::Simple1Click() {
  const QString name = QString::fromLatin1(UnivRegClass);
  // An open regression window is only brought back to its normal state; the two questions are
  // asked just for a new one.
  if (QObject *form = GlobalForm(name)) {
    if (auto *w = qobject_cast<QWidget *>(form)) {
      w->showNormal();
      w->show();
    }
    return;
  }
  TFrmSelVar *dialog = FrmSelVar();
  StatPanels[1]->setText(Tr("MSG_select_src_col"));
  dialog->HelpTopic = QStringLiteral("simple_regression");
  dialog->InitSelVar(&CurrentDataTable(), false,
                     Tr("Simple Regression - selecting the independent variable"));
  // Cancelling or choosing nothing ends the command. The count is tested first because
  // GetSelCol(1) needs at least one chosen column.
  if (dialog->exec() != QDialog::Accepted || dialog->SelColCount() < 1) return;
  const int x = dialog->GetSelCol(1);
  StatPanels[1]->setText(Tr("MSG_select_dest_col"));
  dialog->setWindowTitle(Tr("Simple Regression - selecting the dependent variable"));
  if (dialog->exec() != QDialog::Accepted || dialog->SelColCount() < 1) return;
  const int y = dialog->GetSelCol(1);
  LaunchWindow({"Simple1", UnivRegClass, 780, 500, "Simple Linear Regression"}, {},
               [&](QObject *form, bool) {
                 SetFormProperty(form, "xaxidx", x);
                 SetFormProperty(form, "yaxidx", y);
                 // The button is usable only when some cell matches the mask 0xC0, the same two
                 // bits that a heading click in the data editor cycles.
                 if (auto *unmark = Child<QWidget>(form, "SButUnMarkData"))
                   unmark->setEnabled(CurrentDataTable().IfAnyCellHasCellState(0, 0, 0, 0, 0xC0));
               });
}

void TFrmVarelo::MenVariableReposClick() {
  TFrmVarselList *repos = FrmVarselList();
  repos->SetSelectionMode(false);
  repos->exec();
}

void TFrmVarelo::ConnectConfigLaunchers() {
  for (const TConfigLauncherDef &def : ConfigLaunchers()) {
    QAction *action = MenuItem(QLatin1String(def.MenuItem));
    action->setEnabled(WindowClassRegistered(QLatin1String(def.Class)));
    // The lambda keeps a reference to the table entry, so the list from ConfigLaunchers() has to
    // live as long as the connections.
    connect(action, &QAction::triggered, this, [this, &def] { LaunchConfigured(def); });
  }
  const std::pair<const char *, void (TFrmVarelo::*)()> commands[] = {
      {"Simple1", &TFrmVarelo::Simple1Click},
      {"ApplyRBFModel", &TFrmVarelo::ApplyRBFModelClick},
      {"MenVariableRepos", &TFrmVarelo::MenVariableReposClick},
      {"LoadIDTFile1", &TFrmVarelo::LoadIDT1Click}};
  for (const auto &[item, command] : commands)
    connect(MenuItem(QLatin1String(item)), &QAction::triggered, this, command);
  MenuItem(QStringLiteral("Simple1"))
      ->setEnabled(WindowClassRegistered(QLatin1String(UnivRegClass)));
  // Enabled by its loader, as Simple1 is by its window class; the two items below depend on
  // neither and are always enabled here.
  MenuItem(QStringLiteral("ApplyRBFModel"))->setEnabled(ModelLoaderRegistered(RbfModelService));
  MenuItem(QStringLiteral("MenVariableRepos"))->setEnabled(true);
  MenuItem(QStringLiteral("LoadIDTFile1"))->setEnabled(true);
}
