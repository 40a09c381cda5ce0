// The script search window.
#include "scripting/manager/frmsearchscripts.h"

#include "controls/reportlistview.h"
#include "controls/translator.h"
#include "scripting/editor/frmscriptedit.h"
#include "scripting/editor/scriptcodeeditor.h"
#include "scripting/manager/frmscripteditors.h"
#include "shell/frmwindowframe.h"
#include "shell/helptopics.h"
#include "shell/progdirs.h"
#include "shell/windowregistry.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// Runs a text search over the scripts in ScriptDir and shows the hits as rows of a table. Search
// puts the file name of a hit into column 0 and the visible texts into columns 1 to 3; OpenMatch
// reads the row back from the table, so the hits are stored nowhere else. FSearchMode chooses both
// the scripts searched and the editor a match opens in.
const QString ClassName = QStringLiteral("TFrmSearchScripts");

}  // namespace

TFrmSearchScripts::TFrmSearchScripts(QWidget *parent) : QWidget(parent) {
  setObjectName(QStringLiteral("FrmSearchScripts"));
  setWindowTitle(QStringLiteral("BF_Search in all Scripts"));
  auto *layout = new QVBoxLayout(this);
  auto *bar = new QHBoxLayout;
  layout->addLayout(bar);
  auto *label = new QLabel(QStringLiteral("BF_Search:"), this);
  label->setObjectName(QStringLiteral("LblSearch"));
  bar->addWidget(label);
  EdSearch = new QLineEdit(this);
  EdSearch->setObjectName(QStringLiteral("EdSearch"));
  bar->addWidget(EdSearch, 1);
  connect(EdSearch, &QLineEdit::returnPressed, this, [this] { Search(); });
  auto *find = new QPushButton(QStringLiteral("BF_Find"), this);
  find->setObjectName(QStringLiteral("SButFind"));
  bar->addWidget(find);
  connect(find, &QPushButton::clicked, this, [this] { Search(); });
  auto *help = new QPushButton(QStringLiteral("BF_Help"), this);
  help->setObjectName(QStringLiteral("SBHelp"));
  bar->addWidget(help);
  connect(help, &QPushButton::clicked, this,
          [] { ShowHelpTopic(QStringLiteral("vrlopas_script_search")); });
  RLResults = new TReportListView(this);
  RLResults->setObjectName(QStringLiteral("RLResults"));
  RLResults->SetNrOfColumns(3);
  RLResults->SetCommonHeaderVisible(true);
  RLResults->OnDblClick = [this](QObject *) { OpenMatch(RLResults->FirstSelectedRow()); };
  layout->addWidget(RLResults, 1);
  InstallWindowFrame(this, ClassName, QStringLiteral("Search in all Scripts"), fcMinimize);
  if (Translator) Translator->TranslateComponent(this);
  resize(760, 420);
  ClearResults();
}

void TFrmSearchScripts::ClearResults() {
  RLResults->Clear();
  RLResults->SetNrOfColumns(3);
  RLResults->SetNrOfRows(1);
  RLResults->SetColName(1, QStringLiteral("Script"));
  RLResults->SetColName(2, QStringLiteral("Position"));
  RLResults->SetColName(3, QStringLiteral("Program Line"));
  RLResults->SetCommonHeader(QString());
}

void TFrmSearchScripts::Search() {
  if (EdSearch->text().isEmpty()) return;
  // Kept for OpenMatch, which takes the length of the selection from it: editing the search field
  // afterwards does not change what the listed rows select.
  srcstr = EdSearch->text().toLower();
  const TScriptSearchResult r = SearchScripts(ScriptDir, FSearchMode, srcstr);
  RLResults->SetSuppressPaint(true);
  RLResults->SetNrOfRows(int(r.Hits.size()));
  for (int i = 1; i <= int(r.Hits.size()); ++i) {
    // Rows count from 1 and hits from 0, so row 1 shows Hits[0].
    const TScriptHit &h = r.Hits[size_t(i - 1)];
    RLResults->SetElem(0, i, h.FileName);
    RLResults->SetElem(1, i, h.Script);
    RLResults->SetElem(2, i, h.Position);
    RLResults->SetElem(3, i, h.Line);
  }
  FitColumns();
  RLResults->SetCommonHeader(r.Header());
  RLResults->SetSuppressPaint(false);
  // Reported once painting is on again, so the hits the result does hold are listed before the box
  // opens.
  if (!r.Error.isEmpty()) ShowManagerError(QStringLiteral("MSG_SCRIPTSEARCH_STOPPED"), {r.Error});
}

void TFrmSearchScripts::OpenMatch(int Row) {
  const QString file = RLResults->GetElem(0, Row);
  if (Row < 1 || file.isEmpty()) return;
  TFrmScriptEdit *ed = LanguageEditor(FSearchMode);
  if (!ed) return;
  const int tab = LoadIntoEditor(ed, file);
  // A negative tab means the script was not loaded; the editor is still shown below, but no
  // selection is set in it.
  if (tab >= 0) {
    const QString position = RLResults->GetElem(2, Row);
    const int column = position.section(u'|', 0, 0).toInt(),
              line = position.section(u'|', 1).toInt();
    TScriptCodeEditor *code = ed->Editor(tab);
    code->setSelection(line - 1, column - 1, line - 1, column - 1 + int(srcstr.size()));
    code->ensureLineVisible(line - 1);
    ed->SearchField()->setText(srcstr);
  }
  ShowLanguageEditor(ed, FSearchMode);
}

void TFrmSearchScripts::FitColumns() {
  RLResults->FitAllColWidths(3, true, 24, 200, 4);
}

void TFrmSearchScripts::showEvent(QShowEvent *e) {
  QWidget::showEvent(e);
  Translator->TranslateComponent(this);
  // A show event empties the list, so results do not outlast hiding the window.
  ClearResults();
}

void TFrmSearchScripts::resizeEvent(QResizeEvent *e) {
  QWidget::resizeEvent(e);
  FitColumns();
}

TFrmSearchScripts *ShowScriptSearch(TSearchMode Mode) {
  auto *form = qobject_cast<TFrmSearchScripts *>(GlobalForm(ClassName));
  if (!form) return nullptr;
  form->SetSearchMode(Mode);
  // Rows of the former mode must go with it: OpenMatch would load them into the editor of the new
  // language.
  form->ClearResults();
  QWidget *frame = OuterFrame(form);
  frame->showNormal();
  frame->raise();
  frame->activateWindow();
  return form;
}

void RegisterScriptSearchWindow() {
  RegisterWindowClass(ClassName, {[] { return new TFrmSearchScripts; }, true, {}});
}
