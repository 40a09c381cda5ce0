// The script manager window.
#include "scripting/manager/frmvrloscripts.h"

#include "controls/menumnemonics.h"
#include "controls/messagedialog.h"
#include "controls/reportlistview.h"
#include "controls/translator.h"
#include "foundation/registryhelpers.h"
#include "scripting/editor/frmscriptedit.h"
#include "scripting/manager/frmscripteditors.h"
#include "scripting/manager/frmsearchscripts.h"
#include "scripting/manager/scriptinstall.h"
#include "shell/commdata.h"
#include "shell/frmsmalldialog.h"
#include "shell/frmvarelo.h"
#include "shell/frmwindowframe.h"
#include "shell/helptopics.h"
#include "shell/launchers.h"
#include "shell/progdirs.h"
#include "shell/scriptservice.h"
#include "shell/windowregistry.h"

#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

namespace {

// Shows the scripts of one language in a list and runs, edits, creates, installs or deletes them.
// The launch hook registered at the end sets the language and then fills the list; the fill ends
// in ApplyFilter, which also brings the buttons up to date. Column 0 of a row holds the file name,
// and the commands on a script get it through SelectedFile. Editing and running go through the
// editor window of the language. Installing and deleting broadcast bcScriptFiles, and receiving
// that bit refills the list.
const QString ClassName = QStringLiteral("TFrmVrloScripts");
const QString ListCaption = QStringLiteral("list of scripts");

QString Prefixed(const QString &Text) {
  return TranslatedCaption(Text);
}

TInstallAnswer AskOverwriteScript(const QString &FileName) {
  const int r = MsgDialog(ManagerText(QStringLiteral("MSG_SCRIPTOVERWRITE"), {FileName}),
                          mtConfirmation, {mbYes, mbNo, mbCancel}, 0);
  // Any result other than Yes and No counts as Cancel, so only an explicit Yes answers iaYes.
  return r == mrYes ? iaYes : r == mrNo ? iaNo : iaCancel;
}

// Opens (or finds) the script list, prepared by its launch hook for the language.
TFrmVrloScripts *OpenScriptList(int Language) {
  if (!FrmVarelo) return nullptr;
  // The language travels as the form's property LaunchMode, which the launch hook at the end
  // reads: 1 is Python, any other number VrloPascal.
  FrmVarelo->LaunchWindow(
      {"", "TFrmVrloScripts", 0, 0, "list of scripts"}, {},
      [Language](QObject *Form, bool) { Form->setProperty("LaunchMode", Language); });
  return qobject_cast<TFrmVrloScripts *>(GlobalForm(ClassName));
}

}  // namespace

TFrmVrloScripts::TFrmVrloScripts(QWidget *parent) : QWidget(parent) {
  setObjectName(QStringLiteral("FrmVrloScripts"));
  auto *layout = new QVBoxLayout(this);
  FBar = new QHBoxLayout;
  layout->addLayout(FBar);
  QHBoxLayout *bar = FBar;
  AddButton("SButNew", "BF_New", &TFrmVrloScripts::NewScript);
  SButExecute = AddButton("SButExecute", "BF_Execute", &TFrmVrloScripts::ExecuteScript);
  // Help is connected here and not through AddButton because its topic depends on the language set
  // at the moment of the click.
  connect(AddButton("SBHelp", "BF_Help", nullptr), &QPushButton::clicked, this, [this] {
    ShowHelpTopic(FProgLang == plPython ? QStringLiteral("python_scripts")
                                        : QStringLiteral("vrlopas_scripts"));
  });
  SButEdit = AddButton("SButEdit", "BF_Edit", &TFrmVrloScripts::EditScript);
  SButDelete = AddButton("SButDelete", "BF_Delete", &TFrmVrloScripts::DeleteScript);
  SButInstallscript =
      AddButton("SButInstallscript", "BF_Install", &TFrmVrloScripts::SButInstallscriptClick);
  AddButton("SButSearch", "BF_Search", &TFrmVrloScripts::SearchScripts);
  bar->addStretch();
  LblFilter = new QLabel(QStringLiteral("BF_Filter:"), this);
  LblFilter->setObjectName(QStringLiteral("LblFilter"));
  bar->addWidget(LblFilter);
  EdFilter = new QLineEdit(this);
  EdFilter->setObjectName(QStringLiteral("EdFilter"));
  // The buddy makes the letter that AddAccessLetters gives the label move the focus into the
  // filter field.
  LblFilter->setBuddy(EdFilter);
  bar->addWidget(EdFilter);
  connect(EdFilter, &QLineEdit::textChanged, this, [this] { ApplyFilter(); });
  EdFilter->installEventFilter(this);
  LblCount = new QLabel(QStringLiteral("0 [0]"), this);
  LblCount->setObjectName(QStringLiteral("LblCount"));
  LblCount->setMinimumWidth(70);
  bar->addWidget(LblCount);
  RLModules = new TReportListView(this);
  RLModules->setObjectName(QStringLiteral("RLModules"));
  RLModules->SetNrOfColumns(ScriptListColumns);
  RLModules->SetCommonHeaderVisible(true);
  RLModules->SetCommonHeader(Prefixed(QStringLiteral("BF_Available Varelo Scripts")));
  RLModules->SetEmptyMessage(Prefixed(QStringLiteral("BF_no scripts available")));
  RLModules->SetSortEnabled(true);
  RLModules->OnSelectedChange = [this](QObject *) { UpdateButtons(); };
  RLModules->OnDblClick = [this](QObject *) { EditScript(); };
  RLModules->OnCursorKeyAction = [this](QObject *, uint16_t) { KeepCursorOnShownRows(); };
  RLModules->installEventFilter(this);
  layout->addWidget(RLModules, 1);
  // SButInstallscriptClick gets its files through this function; an empty list means that nothing
  // was chosen.
  OnChooseFiles = [this](const QString &Filter, const QString &Folder) {
    return QFileDialog::getOpenFileNames(this, QString(), Folder, Filter);
  };
  InstallWindowFrame(this, ClassName, ListCaption, fcFree);
  resize(900, 480);
  // VrloPascal holds until the launch hook sets the language. SetProgLang and UpdateButtons use
  // the buttons and the list, so both calls come after these are made.
  SetProgLang(plPascal);
  UpdateButtons();
}

bool TFrmVrloScripts::eventFilter(QObject *o, QEvent *e) {
  // Return in the filter field opens the selected row as in the list.
  if ((o == RLModules || o == EdFilter) && IsEnterKey(e) && !SelectedFile().isEmpty()) {
    // Edit closes this window: not inside the list's own key event.
    QTimer::singleShot(0, this, [this] { EditScript(); });
    // The key is consumed here, so the list or the field does not act on it as well. Without a
    // selected row Return takes its normal way.
    return true;
  }
  if (o == EdFilter && e->type() == QEvent::KeyPress &&
      static_cast<QKeyEvent *>(e)->key() == Qt::Key_Down) {
    RLModules->setFocus(Qt::TabFocusReason);
    return true;
  }
  return QWidget::eventFilter(o, e);
}

// The rows a filter leaves come first; the cursor keys never move onto the greyed rows after them.
void TFrmVrloScripts::KeepCursorOnShownRows() {
  const int shown = RLModules->NumEnabledRows();
  // Without a filter no row is greyed, and with no row left there is none to move to.
  if (EdFilter->text().isEmpty() || shown == 0) return;
  // Turns the grid row, which counts from 0 and includes the heading rows, into a list row counted
  // from 1. With 2 heading rows and 5 shown rows, grid row 7 is list row 6; that is past the
  // fifth, so the cursor goes back to grid row 6, list row 5.
  const int row = RLModules->CurrentGridRow() - RLModules->CountHeadRows() + 1;
  if (row <= shown) return;
  RLModules->SetCurrentGridRow(RLModules->CountHeadRows() + shown - 1);
  RLModules->SelectRow(shown);
}

QPushButton *TFrmVrloScripts::AddButton(const char *Name, const char *Text,
                                        void (TFrmVrloScripts::*Command)()) {
  auto *b = new QPushButton(QString::fromLatin1(Text), this);
  b->setObjectName(QString::fromLatin1(Name));
  FBar->addWidget(b);
  if (Command) connect(b, &QPushButton::clicked, this, Command);
  return b;
}

// Changes only the language and the title: the rows stay those of the former language until
// RefreshScriptList runs.
void TFrmVrloScripts::SetProgLang(TProgLang Lang) {
  FProgLang = Lang;
  setWindowTitle(
      ManagerText(QStringLiteral("Varelo Scripts"),
                  {Lang == plPython ? QStringLiteral("Python") : QStringLiteral("VrloPascal")}));
  SButInstallscript->setEnabled(true);
}

void TFrmVrloScripts::RefreshScriptList() {
  RLModules->SetSuppressPaint(true);
  const auto &headings = ScriptListHeadings();
  for (int c = 1; c <= ScriptListColumns; ++c) RLModules->SetColName(c, headings[size_t(c - 1)]);
  FScripts.Refresh(ScriptDir, FProgLang);
  const auto &rows = FScripts.Rows();
  RLModules->SetNrOfRows(int(rows.size()));
  for (int r = 1; r <= int(rows.size()); ++r) {
    const TScriptListRow &row = rows[size_t(r - 1)];
    // Column 0 has no heading; SelectedFile reads the file name from it, whatever order the rows
    // are sorted into.
    RLModules->SetElem(0, r, row.FileName);
    for (int c = 1; c <= ScriptListColumns; ++c)
      RLModules->SetElem(c, r, row.Columns[size_t(c - 1)]);
  }
  // After a refill the same row number may stand for another script, so an old selection must not
  // stay: Delete or Execute would act on the wrong file.
  RLModules->DeselectAllRows();
  RLModules->SetSuppressPaint(false);
  // The filter text outlives the refill and is applied to the new rows; this also sorts them and
  // sets the count.
  ApplyFilter();
}

void TFrmVrloScripts::ApplyFilter() {
  const QString filter = EdFilter->text();
  if (filter.isEmpty()) {
    RLModules->EnableAllRows();
    RLModules->Sort(1, 2, true);
    RLModules->SetSortEnabled(true);
    // One arg call replaces both marks, so 12 rows give "12 [12]"; with a filter that leaves 3 of
    // them the label reads "3 [12]".
    LblCount->setText(QStringLiteral("%1 [%1]").arg(RLModules->NrOfRows()));
  } else {
    RLModules->FilterAndSort(filter, {1, 4, 5, 6}, true, fmSimple, 1, true);
    // Sorting by the user stays off while a filter is set: it could mix greyed rows among the
    // shown ones, and KeepCursorOnShownRows relies on the shown rows coming first.
    RLModules->SetSortEnabled(false);
    RLModules->SetTopRow(1);
    // The first row is current, so Tab or Down and Return reach it from the filter field.
    RLModules->SetCurrentGridRow(RLModules->CountHeadRows());
    // With no match the selection is removed, so SelectedFile is empty and Return in the filter
    // field opens nothing.
    if (RLModules->NumEnabledRows() > 0)
      RLModules->SelectRow(1);
    else
      RLModules->DeselectAllRows();
    LblCount->setText(
        QStringLiteral("%1 [%2]").arg(RLModules->NumEnabledRows()).arg(RLModules->NrOfRows()));
  }
  UpdateButtons();
}

// Has to follow RefreshScriptList or ApplyFilter, since these sort the rows themselves and would
// replace this order.
void TFrmVrloScripts::SortNewestFirst() {
  RLModules->Sort(2, 1, false);
}

void TFrmVrloScripts::FitColumns() {
  for (int c : {1, 2, 3, 4, 5, 7}) RLModules->AutoColWidth(c, true, 8);
  RLModules->ExpandColWidth(6, 22);
}

void TFrmVrloScripts::UpdateButtons() {
  const bool selected = !SelectedFile().isEmpty();
  // The other buttons need no selected script and stay enabled.
  for (QPushButton *b : {SButExecute, SButEdit, SButDelete}) b->setEnabled(selected);
}

QString TFrmVrloScripts::SelectedFile() const {
  const int row = RLModules->FirstSelectedRow();
  // A row of 0 or less means no selection; the empty name then makes Edit, Execute and Delete
  // return without doing anything.
  return row > 0 ? RLModules->GetElem(0, row) : QString();
}

void TFrmVrloScripts::SButInstallscriptClick() {
  const QString filter = FProgLang == plPython
                             ? QStringLiteral("Script Files (*.py *.pypk);;All Data (*)")
                             : QStringLiteral("Script Files (*.iscr *.ispk);;All Data (*)");
  QString folder = GetRegValue(HKEY_CURRENT_USER, MainRegKey, QStringLiteral("LastScriptDir"));
  if (folder.isEmpty()) folder = WorkDir;
  const QStringList files = OnChooseFiles(filter, folder);
  if (files.isEmpty()) return;
  // Remembered only after a choice, so a cancelled dialog keeps the former folder. The first file
  // decides: "/data/in/a.iscr" stores "/data/in/".
  SetRegValue(HKEY_CURRENT_USER, MainRegKey, QStringLiteral("LastScriptDir"),
              QFileInfo(files.first()).absolutePath() + u'/');
  InstallFiles(files);
}

void TFrmVrloScripts::InstallFiles(const QStringList &Files) {
  // InstallScriptFiles asks and reports through these functions, which run while it works; the
  // boxes are therefore decided here and the installing there.
  TScriptInstallSteps steps;
  steps.AskOverwriteScript = AskOverwriteScript;
  // A package with entries in FullRightsFiles gets a warning that names them, one on a line;
  // without any it gets a plain question. Only Yes accepts the package.
  steps.ConfirmPackage = [](const QString &Package, const QStringList &FullRightsFiles) {
    const QString text =
        FullRightsFiles.isEmpty()
            ? ManagerText(QStringLiteral("MSG_SCRIPTPACKAGE_CONFIRM_CONFINED"), {Package})
            : ManagerText(QStringLiteral("MSG_SCRIPTPACKAGE_CONFIRM"),
                          {Package, FullRightsFiles.join(u'\n')});
    return MsgDialog(text, FullRightsFiles.isEmpty() ? mtConfirmation : mtWarning, {mbYes, mbNo},
                     0) == mrYes;
  };
  steps.AskOverwriteFolder = [](const QString &Folder) {
    return MsgDialog(ManagerText(QStringLiteral("MSG_SCRDIRNOTEMPTY_OVERWRITE"), {Folder}),
                     mtConfirmation, {mbYes, mbCancel}, 0) == mrYes;
  };
  steps.Error = [](const QString &Key, const QStringList &Params) {
    ShowManagerError(Key, Params);
  };
  steps.Inform = [](const QString &Key, const QStringList &Params) {
    MsgDialog(ManagerText(Key, Params), mtInformation, {mbOK}, 0);
  };
  // Other windows are told only when the result is above 0, but this list is refilled in any case.
  // The newest-first sort comes last because the refill sorts by itself.
  if (InstallScriptFiles(Files, ScriptDir, steps) > 0) BroadcastToForms(this, bcScriptFiles, 0);
  RefreshScriptList();
  SortNewestFirst();
}

void TFrmVrloScripts::NewScript() {
  TFrmScriptEdit *ed = LanguageEditor(FProgLang);
  if (!ed) return;
  const int tab = ed->FindEmptyCodeEd();
  // LoadIntoEditor reports a full editor itself, but a template does not pass through it, so the
  // message is given here.
  if (tab < 0) {
    ShowManagerError(QStringLiteral("MSG_SCRIPTED_FULL"));
    return;
  }
  ed->LoadScriptTemplate(tab);
  ShowLanguageEditor(ed, FProgLang);
}

void TFrmVrloScripts::EditScript() {
  TFrmScriptEdit *ed = LanguageEditor(FProgLang);
  const QString file = SelectedFile();
  if (!ed || file.isEmpty()) return;
  // The tab is not needed here: a full editor has been reported by the call itself, and the editor
  // is shown in either case.
  LoadIntoEditor(ed, file);
  // Closed first: the desktop then activates the editor, not the window behind the list.
  CloseFramedWindow(this);
  ShowLanguageEditor(ed, FProgLang);
}

void TFrmVrloScripts::ExecuteScript() {
  TFrmScriptEdit *ed = LanguageEditor(FProgLang);
  const QString file = SelectedFile();
  if (!ed || file.isEmpty()) return;
  const int tab = LoadIntoEditor(ed, file);
  // Shown after the loading, so that the focus is in the script's page.
  ShowLanguageEditor(ed, FProgLang);
  // Only a loaded script is run: with a negative tab the active page holds some other script, and
  // that one would start.
  if (tab >= 0) ed->RunActiveScript();
}

void TFrmVrloScripts::DeleteScript() {
  const QString file = SelectedFile();
  if (file.isEmpty() || MsgDialog(ManagerText(QStringLiteral("MSG_DELETE_SCRIPT"), {file}),
                                  mtConfirmation, {mbYes, mbCancel}, 0) != mrYes)
    return;
  // When the file cannot be removed, the list stays as it is and no other window is told.
  if (!QFile::remove(file)) {
    ShowManagerError(QStringLiteral("MSG_SCRIPTNOTDELETED"), {file});
    return;
  }
  BroadcastToForms(this, bcScriptFiles, 0);
  RefreshScriptList();
}

void TFrmVrloScripts::SearchScripts() {
  ShowScriptSearch(FProgLang == plPython ? smPython : smPascal);
}

void TFrmVrloScripts::BroadcastReceived(int ChangeBits, int) {
  // ChangeBits can carry several changes at once, so the one bit is tested and not the whole
  // value.
  if (ChangeBits & bcScriptFiles) RefreshScriptList();
}

// Each button and the filter field get a letter of their own, once their texts are translated.
void TFrmVrloScripts::AddAccessLetters() {
  QList<QPushButton *> buttons = findChildren<QPushButton *>();
  QStringList texts;
  for (QPushButton *b : buttons) texts << b->text();
  // The label's text goes in last, so texts[i] belongs to buttons[i] and the last one to the
  // label. They are handed over together because the letters must differ among all of them.
  texts << LblFilter->text();
  texts = WithMnemonics(texts);
  for (qsizetype i = 0; i < buttons.size(); ++i) buttons[i]->setText(texts[i]);
  LblFilter->setText(texts.last());
}

void TFrmVrloScripts::showEvent(QShowEvent *e) {
  QWidget::showEvent(e);
  AddAccessLetters();
  SortNewestFirst();
  FitColumns();
  // Typing at once filters; Down or Tab then reach the rows.
  EdFilter->setFocus(Qt::OtherFocusReason);
}

void TFrmVrloScripts::resizeEvent(QResizeEvent *e) {
  QWidget::resizeEvent(e);
  FitColumns();
}

void RegisterScriptManagerWindows() {
  RegisterWindowClass(ClassName,
                      {[] { return new TFrmVrloScripts; }, false,
                       [](QObject *Form, bool) {
                         auto *list = qobject_cast<TFrmVrloScripts *>(Form);
                         // The comparison gives 0 or 1, so a form without the property counts as
                         // VrloPascal. The language must be set before the refill, which reads it
                         // to choose the scripts.
                         list->SetProgLang(TProgLang(Form->property("LaunchMode").toInt() == 1));
                         list->RefreshScriptList();
                       }});
  RegisterScriptSearchWindow();
  TScriptService &s = ScriptService();
  // The shell reaches the windows through these functions; false tells it that the window could
  // not be had.
  s.OpenScriptList = [](int Language) { return OpenScriptList(Language) != nullptr; };
  s.InstallScripts = [](int Language) {
    TFrmVrloScripts *list = OpenScriptList(Language);
    // The list is opened first, since the dialogs and the refill belong to it. The answer is true
    // even when the user chooses no file.
    if (list) list->SButInstallscriptClick();
    return list != nullptr;
  };
  s.OpenScriptSearch = [](int Language) {
    return ShowScriptSearch(Language == 1 ? smPython : smPascal) != nullptr;
  };
}
