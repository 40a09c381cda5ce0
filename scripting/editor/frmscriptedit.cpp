// The script editor window: tabs, files, run, search and the editor aids.
#include "scripting/editor/frmscriptedit.h"

#include "controls/menumnemonics.h"
#include "controls/messagedialog.h"
#include "controls/numlab.h"
#include "controls/reportlistview.h"
#include "controls/translator.h"
#include "foundation/colors.h"
#include "foundation/formatting.h"
#include "foundation/registryhelpers.h"
#include "foundation/singleshot.h"
#include "foundation/widgets/univsavedialog.h"
#include "scripting/editor/completionpopup.h"
#include "scripting/editor/frmscriptdebug.h"
#include "scripting/editor/scriptcodeeditor.h"
#include "scripting/editor/scriptdeclarations.h"
#include "scripting/editor/scripteditorsettings.h"
#include "scripting/editor/scripttextcommands.h"
#include "scripting/host/programscripts.h"
#include "scripting/host/scriptheader.h"
#include "scripting/library/scriptstate.h"
#include "shell/commdata.h"
#include "shell/editorkeys.h"
#include "shell/frmdatalist.h"
#include "shell/frmsmalldialog.h"
#include "shell/frmvarelo.h"
#include "shell/helptopics.h"
#include "shell/preferences.h"
#include "shell/progdirs.h"
#include "shell/scriptservice.h"
#include "shell/windowregistry.h"

#include <Qsci/qscilexerpascal.h>

#include <QApplication>
#include <QClipboard>
#include <QCloseEvent>
#include <QDir>
#include <QFileInfo>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QSplitter>
#include <QTabBar>
#include <QTabWidget>
#include <QTextBlock>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>

namespace {

// RegisterScriptEditorWindows ties this name to the factory of the Pascal editor.
const QString ClassName = QStringLiteral("TFrmScriptEdit");

// Describes the Pascal variant of the editor for the shared constructor. Language 0 matters beyond
// this function: the destructor, SaveScriptAs and DotOpensMembers test it to tell this editor from
// other kinds, and Debugger makes BuildTabs create the debug panel.
TScriptEditorKind PascalKind() {
  TScriptEditorKind k;
  k.ObjectName = QStringLiteral("FrmScriptEdit");
  k.Caption = QStringLiteral("VrloPascal Script Editor");
  k.HelpTopic = QStringLiteral("vrlopas_script_editor");
  k.PopupTitle = QStringLiteral("Matched VrloPascal Declarations");
  k.TemplateValue = QStringLiteral("ScriptTemplate");
  // The %1 stays open here; SaveScriptAs fills it with the script folder, or with the work folder
  // when no script folder is set.
  k.SaveParameters = QStringLiteral(
      "filter=\"Varelo Scripts|*.iscr\" caption=\"Saving a Varelo script\" ext=\"iscr\" "
      "initialdir=\"%1\"");
  k.Language = 0;
  k.Debugger = true;
  // A factory rather than one lexer, because BuildTabs calls it once for each page, so that each
  // editor gets a lexer of its own.
  k.NewLexer = [] {
    auto *lexer = new QsciLexerPascal;
    // A new line keeps the indent of the line above it; the lexer's own rule would indent after
    // "begin" or "do" and pull a typed "end" back.
    lexer->setAutoIndentStyle(QsciScintilla::AiMaintain);
    return lexer;
  };
  k.CommentStyles = {QsciLexerPascal::Comment, QsciLexerPascal::CommentParenthesis,
                     QsciLexerPascal::CommentLine};
  k.KeywordStyles = {QsciLexerPascal::Keyword};
  k.Completion = k.Params = ScriptDeclarationSet();
  // The third argument, the base name of the page's file, is left unused: the Pascal block is made
  // from author and time alone.
  k.MetaTags = [](const QString &Author, const QDateTime &Time, const QString &) {
    return MetaTagBlock(Author, Time);
  };
  return k;
}

// Falls back to the untranslated key while no translator exists, so messages and titles can be
// built at any time.
QString Tr(const QString &Key, const QStringList &Params = {}) {
  return Translator ? Translator->Translate(Key, Params) : Key;
}

// A panel size of the settings (decimal), Default when missing or bad.
int PanelSize(const char *Name, int Default) {
  // An empty or non-numeric value leaves ok false, and zero or less is refused too. A pane that
  // closeEvent stored with size 0 therefore comes back with Default and not invisible.
  bool ok = false;
  const int v = GetRegValue(HKEY_CURRENT_USER, ScriptEditorRegKey, QLatin1String(Name)).toInt(&ok);
  return ok && v > 0 ? v : Default;
}

// The pause between a trigger character and the list or hint it opens.
constexpr int TriggerPauseMs = 200;

// Drops only the last suffix: "a.b.iscr" gives "a.b".
QString BaseName(const QString &FileName) {
  return QFileInfo(FileName).completeBaseName();
}

}  // namespace

// The delegated constructor runs first and builds both memos, so the output callbacks set here
// have something to write to. They capture this window and sit in program-wide objects, which is
// why the destructor must take them out again.
TFrmScriptEdit::TFrmScriptEdit(QWidget *parent) : TFrmScriptEdit(PascalKind(), parent) {
  setWindowTitle(QStringLiteral("BF_Script Editor (VrloPascal)"));
  ProgramCompilerLines().OnFlush = [this](const QStringList &l) {
    for (const QString &s : l) MMCompiler->appendPlainText(s);
  };
  ProgramCompilerLines().OnClear = [this] { MMCompiler->clear(); };
  ProgramScriptOutput().OnFlush = [this](const QStringList &l) {
    for (const QString &s : l) MMOutput->appendPlainText(s);
  };
  ProgramScriptOutput().OnClear = [this] { MMOutput->clear(); };
  // Translation has to come before the mnemonics, since those are added to the captions the user
  // will read. PCEditChange then sets title and buttons to match the current tab.
  if (Translator) Translator->TranslateComponent(this);
  AddMenuMnemonics();
  PCEditChange();
}

// Covers the three places that hold actions: the menu bar, the context menu of each page's editor
// and that of the watch list. FDebug is null for a kind without a debugger.
void TFrmScriptEdit::AddMenuMnemonics() {
  AddMnemonics(menuBar()->actions());
  for (TScriptCodeEditor *ed : FEditors) AddMnemonics(ed->actions());
  if (FDebug) AddMnemonics(FDebug->WatchList()->actions());
}

// The order of the calls counts. The toolbar comes before the tabs because the tab handlers write
// to its buttons and position labels, the menus come before the tabs so that the debugger's
// entries follow File, Edit and Run, and ReadEditorSettings needs the editors that BuildTabs
// makes. Kind is moved from in the initialiser, so the body reads FKind.
TFrmScriptEdit::TFrmScriptEdit(TScriptEditorKind Kind, QWidget *parent)
    : QMainWindow(parent), FKind(std::move(Kind)) {
  setObjectName(FKind.ObjectName);
  FLists.BuildCompletionLists(FKind.Completion);
  FLists.BuildParamLookup(FKind.Params);
  FHelpGroups = ScriptHelpGroups(ScriptDeclarationSet());
  FEncodings.fill(seWin1252);
  BuildToolBar();
  BuildMenus();
  BuildTabs();
  FPopup = new TCompletionPopup(FLists, FKind.PopupTitle, this);
  FTrigger = NewSingleShot();
  FTrigger->OnTimeout = [this] { TriggerElapsed(); };
  ReadEditorSettings();
  ListWhenActivated(this, FKind.Caption);
  resize(1000, 700);
}

// Removes the callbacks that would otherwise point to a destroyed window. Editors of another kind
// leave at once, since clearing here would cut off the Pascal editor, which set them.
TFrmScriptEdit::~TFrmScriptEdit() {
  if (FKind.Language != 0) return;
  ProgramCompilerLines().OnFlush = nullptr;
  ProgramCompilerLines().OnClear = nullptr;
  ProgramScriptOutput().OnFlush = nullptr;
  ProgramScriptOutput().OnClear = nullptr;
}

// Cut in the Pascal editor, for example, is logged as "[ ] FrmScriptEdit.Cut".
void TFrmScriptEdit::LogAction(const char *Action) const {
  WriteActionLog(1, QStringLiteral("[ ] ") + FKind.ObjectName + u'.' + QLatin1String(Action));
}

void TFrmScriptEdit::AbortScript() {
  if (ActiveScript) ProgramScriptRunner().Abort();
}

// Splits at the line feed and drops a carriage return before it, so "a\r\nb" gives "a" and "b".
// Empty lines are kept, a last one after a final line break included, so index n of the list is
// line n + 1 of the editor.
QStringList TFrmScriptEdit::PlainLines(int i) const {
  QStringList plain;
  for (const QString &l : FEditors[size_t(i)]->text().split(u'\n'))
    plain << (l.endsWith(u'\r') ? l.chopped(1) : l);
  return plain;
}

void TFrmScriptEdit::BuildToolBar() {
  auto *bar = new QToolBar(this);
  bar->setObjectName(QStringLiteral("Panel1"));
  bar->setMovable(false);
  addToolBar(bar);
  connect(
      AddToolButton(bar, QStringLiteral("SBHelp"), QStringLiteral("BF_Help"), QStringLiteral("?")),
      &QToolButton::clicked, this, [this] { ShowHelpTopic(FKind.HelpTopic); });
  SButRunScript = AddToolButton(bar, QStringLiteral("SButRunScript"), QStringLiteral("BF_Run"),
                                QStringLiteral("Run"));
  connect(SButRunScript, &QToolButton::clicked, this, [this] { RunActiveScript(); });
  QToolButton *load =
      AddToolButton(bar, QStringLiteral("SButLoadScript"),
                    QStringLiteral("BF_load a script from disk"), QStringLiteral("Open"));
  // The state is taken once, while the window is built. A list service that is set later does not
  // enable this button or the menu entry.
  load->setEnabled(bool(ScriptService().OpenScriptList));
  connect(load, &QToolButton::clicked, this, [this] { OpenScriptList(); });
  SButSaveScript =
      AddToolButton(bar, QStringLiteral("SButSaveScript"),
                    QStringLiteral("BF_save the script on disk"), QStringLiteral("Save"));
  connect(SButSaveScript, &QToolButton::clicked, this, [this] {
    if (ActiveTab() >= 0) SaveScript(ActiveTab());
  });
  connect(AddToolButton(bar, QStringLiteral("SButNewScript"),
                        QStringLiteral("BF_load the template for an empty script"),
                        QStringLiteral("New")),
          &QToolButton::clicked, this, [this] { NewScript(); });
  connect(AddToolButton(bar, QStringLiteral("SButAbortScript"), QStringLiteral("BF_Abort"),
                        QStringLiteral("Stop")),
          &QToolButton::clicked, this, [this] { AbortScript(); });
  connect(AddToolButton(bar, QStringLiteral("SButPreferences"),
                        QStringLiteral("BF_adjust the editor settings"), QStringLiteral("Prefs")),
          &QToolButton::clicked, this, [this] {
            if (FrmVarelo) FrmVarelo->BringUpPreferences(2, this);
          });
  bar->addSeparator();
  EdSearch = new QLineEdit(bar);
  EdSearch->setObjectName(QStringLiteral("EdSearch"));
  EdSearch->setMaximumWidth(120);
  bar->addWidget(EdSearch);
  SButFind = AddToolButton(bar, QStringLiteral("SButFind"), QStringLiteral("BF_Find"),
                           QStringLiteral("Find"));
  connect(SButFind, &QToolButton::clicked, this, [this] { Find(); });
  connect(EdSearch, &QLineEdit::returnPressed, this, [this] { Find(); });
  EdReplace = new QLineEdit(bar);
  EdReplace->setObjectName(QStringLiteral("EdReplace"));
  EdReplace->setMaximumWidth(120);
  bar->addWidget(EdReplace);
  connect(AddToolButton(bar, QStringLiteral("SButReplace"), QStringLiteral("BF_Replace"),
                        QStringLiteral("Replace")),
          &QToolButton::clicked, this, [this] { Replace(); });
  connect(EdReplace, &QLineEdit::returnPressed, this, [this] { Replace(); });
  QToolButton *all =
      AddToolButton(bar, QStringLiteral("SButSearchAll"),
                    QStringLiteral("BF_search in all scripts"), QStringLiteral("All"));
  all->setEnabled(bool(ScriptService().OpenScriptSearch));
  connect(all, &QToolButton::clicked, this, [this] { OpenScriptSearch(); });
  connect(AddToolButton(bar, QStringLiteral("SButInsertMetaTags"),
                        QStringLiteral("BF_insert meta tags into script"), QStringLiteral("{#}")),
          &QToolButton::clicked, this, [this] { InsertMetaTags(); });
  bar->addSeparator();
  // Walks over the addresses of the two members, so one body creates both labels and still tells
  // them apart by comparing the address: NLabX shows the caret's column, NLabY its line.
  for (TNumLab **lab : {&NLabX, &NLabY}) {
    *lab = new TNumLab(bar);
    (*lab)->setObjectName(lab == &NLabX ? QStringLiteral("NLabX") : QStringLiteral("NLabY"));
    (*lab)->SetDisplayType(dtInt);
    (*lab)->SetLeftText(lab == &NLabX ? QStringLiteral("Cp") : QStringLiteral("Ln"));
    (*lab)->SetLeftSpace(24);
    (*lab)->SetLabelWidth(52);
    (*lab)->setFixedWidth(80);
    bar->addWidget(*lab);
  }
}

// Tests the service again although button and menu entry are disabled without it, so the method
// can be called from anywhere.
void TFrmScriptEdit::OpenScriptList() {
  if (ScriptService().OpenScriptList) ScriptService().OpenScriptList(FKind.Language);
}

void TFrmScriptEdit::OpenScriptSearch() {
  if (ScriptService().OpenScriptSearch) ScriptService().OpenScriptSearch(FKind.Language);
}

// The usual keys of the file commands and Run; in the classic key map Ctrl+N and Ctrl+S stay
// its own (insert line, caret left).
void TFrmScriptEdit::BuildMenus() {
  QMenu *file = menuBar()->addMenu(QStringLiteral("BF_File"));
  QAction *create = file->addAction(QStringLiteral("BF_New"), this, [this] { NewScript(); });
  create->setShortcut(QKeySequence::New);
  QAction *open = file->addAction(QStringLiteral("BF_Open"), this, [this] { OpenScriptList(); });
  open->setEnabled(bool(ScriptService().OpenScriptList));
  open->setShortcut(QKeySequence::Open);
  QAction *save = file->addAction(QStringLiteral("BF_Save"), this, [this] {
    if (ActiveTab() >= 0) SaveScript(ActiveTab());
  });
  save->setShortcut(QKeySequence::Save);
  file->addAction(QStringLiteral("BF_Save As"), this, [this] {
    // SaveScriptAs renames the page and the window title but leaves the tab's caption to its
    // caller; SaveScript does the same after its own call.
    const int i = ActiveTab();
    if (i >= 0 && SaveScriptAs(i))
      PCEdit->setTabText(i, TScriptPages::TabCaption(FPages.Page(i).FileName));
  });
  file->addAction(QStringLiteral("BF_Exit"), this, &QWidget::close);
  QMenu *edit = menuBar()->addMenu(QStringLiteral("BF_Edit"));
  QMenu *cases = edit->addMenu(QStringLiteral("BF_Change Case"));
  cases->addAction(QStringLiteral("BF_Lower Case"), this, [this] { ChangeCase(false); });
  cases->addAction(QStringLiteral("BF_Upper Case"), this, [this] { ChangeCase(true); });
  edit->addAction(QStringLiteral("BF_Search in All Scripts"), this, [this] { OpenScriptSearch(); })
      ->setEnabled(bool(ScriptService().OpenScriptSearch));
  // Run is an action directly in the menu bar, not a menu. F9 thus reaches RunActiveScript, which
  // also continues a paused debug run.
  QAction *run =
      menuBar()->addAction(QStringLiteral("BF_Run"), this, [this] { RunActiveScript(); });
  run->setShortcut(Qt::Key_F9);
}

// Creates all ScriptPageCount pages at once and hides them. Opening and closing a script later
// only fills, moves, shows or hides these fixed pages, so the index i captured by the handlers
// below stays valid for the life of the window.
void TFrmScriptEdit::BuildTabs() {
  auto *central = new QSplitter(Qt::Vertical, this);
  central->setObjectName(QStringLiteral("Splitter3"));
  PCEdit = new QTabWidget(central);
  PCEdit->setObjectName(QStringLiteral("PCEdit"));
  PCEdit->tabBar()->setContextMenuPolicy(Qt::CustomContextMenu);
  connect(PCEdit->tabBar(), &QWidget::customContextMenuRequested, this, [this](const QPoint &p) {
    // The menu acts on the tab it was opened on, which need not be the active one.
    const int tab = PCEdit->tabBar()->tabAt(p);
    TabMenu(tab >= 0 ? tab : ActiveTab(), PCEdit->tabBar()->mapToGlobal(p));
  });
  for (int i = 0; i < ScriptPageCount; ++i) {
    auto *sheet = new QWidget;
    sheet->setObjectName(QStringLiteral("TSCode%1").arg(i));
    auto *layout = new QVBoxLayout(sheet);
    layout->setContentsMargins(0, 0, 0, 0);
    auto *ed = new TScriptCodeEditor(FKeys, FKind.NewLexer(), sheet);
    ed->setObjectName(QStringLiteral("SynEd%1").arg(i));
    ed->setProperty("tag", i);
    ed->OnWindowCommand = [this](TEditorCommand c) { WindowCommand(c); };
    ed->setContextMenuPolicy(Qt::ActionsContextMenu);
    // Attaches the action to the editor itself. With the ActionsContextMenu policy Qt builds the
    // context menu from those actions, and AddMenuMnemonics finds them there too.
    auto addAction = [ed](const char *text, auto slot) {
      auto *a = new QAction(QString::fromLatin1(text), ed);
      QObject::connect(a, &QAction::triggered, ed, slot);
      ed->addAction(a);
    };
    addAction("BF_Cut", [this, ed] {
      LogAction("Cut");
      ed->cut();
    });
    addAction("BF_Copy", [this, ed] {
      LogAction("Copy");
      ed->copy();
    });
    addAction("BF_Paste", [this, ed] {
      LogAction("Paste");
      ed->paste();
    });
    addAction("BF_Insert Meta Tags", [this] { InsertMetaTags(); });
    // FLoading is set around texts the program puts in. Without that test a freshly loaded script
    // would count as edited.
    connect(ed, &QsciScintilla::textChanged, this, [this, i] {
      if (!FLoading) SetChanged(i, true);
    });
    // Typing "." or "(" only notes the editor, the caret position and which of the two it was,
    // then starts the timer. TriggerElapsed opens the list or hint later, if the caret is still
    // there. A dot after something without members, as in a number, starts nothing in the Pascal
    // editor.
    connect(ed, &QsciScintillaBase::SCN_CHARADDED, this, [this, ed](int ch) {
      if (ch != '.' && ch != '(') return;
      if (ch == '.' && !DotOpensMembers(ed)) return;
      FTriggerAt = {ed, ed->SendScintilla(QsciScintillaBase::SCI_GETCURRENTPOS), ch == '('};
      FTrigger->Start(TriggerPauseMs);
    });
    ed->installEventFilter(this);
    connect(ed, &QsciScintilla::cursorPositionChanged, this, [this, i](int line, int col) {
      if (i != ActiveTab()) return;
      NLabX->SetValue(col + 1);
      NLabY->SetValue(line + 1);
    });
    layout->addWidget(ed);
    FEditors[size_t(i)] = ed;
    FSheets[size_t(i)] = sheet;
    PCEdit->addTab(sheet, QStringLiteral("unnamed"));
    PCEdit->setTabVisible(i, false);
  }
  // Connected after the loop, so that adding and hiding the pages does not run PCEditChange on a
  // half-built window.
  connect(PCEdit, &QTabWidget::currentChanged, this, [this] { PCEditChange(); });
  auto *bottom = new QSplitter(Qt::Horizontal, central);
  bottom->setObjectName(QStringLiteral("Splitter2"));
  MMCompiler = new QPlainTextEdit(bottom);
  MMCompiler->setObjectName(QStringLiteral("MMCompiler"));
  MMCompiler->setReadOnly(true);
  // The filter sits on the viewport because a scroll area gets its mouse events there; eventFilter
  // compares with the same widget.
  MMCompiler->viewport()->installEventFilter(this);
  MMOutput = new QPlainTextEdit(bottom);
  MMOutput->setObjectName(QStringLiteral("MMOutput"));
  MMOutput->setReadOnly(true);
  FCompilerSplit = bottom;
  FPanelSplit = central;
  bottom->setSizes({PanelSize("MMCompWid", 280), 600});
  // Only a kind with a debugger gets the extra splitter with pages left and debug panel right. For
  // the others FDebug stays null, and each use of it in this class tests for that.
  if (FKind.Debugger) {
    auto *top = new QSplitter(Qt::Horizontal, central);
    top->setObjectName(QStringLiteral("SplitDebug"));
    top->addWidget(PCEdit);
    FDebug = new TScriptDebugControl(*this, top);
    top->addWidget(FDebug->Panel());
    top->setSizes({720, 280});
    central->addWidget(top);
  } else {
    central->addWidget(PCEdit);
  }
  // A splitter takes in a child as soon as it is created, so this call moves the message panes
  // behind the pages. They must be second: closeEvent stores the size at index 1 as their height.
  central->addWidget(bottom);
  central->setSizes({480, PanelSize("PnlCompHgt", 150)});
  setCentralWidget(central);
}

// Gives -1 both when no tab is current and when the current page is not in use, which can happen
// since the pages exist even while hidden. Callers have to test for it before they index FEditors.
int TFrmScriptEdit::ActiveTab() const {
  const int i = PCEdit->currentIndex();
  return i >= 0 && FPages.Page(i).Used ? i : -1;
}

// White when the stored colour is missing or cannot be parsed.
QColor TFrmScriptEdit::BackgroundColor() const {
  const auto c = ParseHexColor(FBackground);
  return c ? TColorToQColor(*c) : QColor(Qt::white);
}

// Derives buttons, position labels, debugger state and title from the active page. It is called
// directly as well as by the tab signal, because loading or renaming changes the page without
// changing the current index, and then Qt sends no signal.
void TFrmScriptEdit::PCEditChange() {
  const int i = ActiveTab();
  SButRunScript->setEnabled(i >= 0);
  if (FDebug) FDebug->TabChanged();
  if (i < 0) {
    setWindowTitle(Tr(FKind.Caption));
    SButSaveScript->setEnabled(false);
    return;
  }
  SButSaveScript->setEnabled(FPages.Page(i).Changed);
  NLabX->SetValue(FEditors[size_t(i)]->CaretColumn());
  NLabY->SetValue(FEditors[size_t(i)]->CaretLine());
  const QString &file = FPages.Page(i).FileName;
  setWindowTitle(Tr(FKind.Caption) + QStringLiteral(" - ") +
                 (file.isEmpty() ? QStringLiteral("unnamed") : file));
}

void TFrmScriptEdit::ShowTab(int i, bool Visible) {
  PCEdit->setTabVisible(i, Visible);
  if (Visible) PCEdit->setCurrentIndex(i);
}

// The Save button belongs to the active page. For another page only the flag changes, and
// PCEditChange brings the button in line when that page is shown.
void TFrmScriptEdit::SetChanged(int i, bool Changed) {
  FPages.Page(i).Changed = Changed;
  if (i == ActiveTab()) SButSaveScript->setEnabled(Changed);
}

void TFrmScriptEdit::ShowError(const QString &Key, const QStringList &Params) {
  MsgDialog(Tr(Key, Params), mtError, {mbOK}, 0);
}

// Returns the index of the page that now shows the script, -1 when no page is free or the file
// cannot be read, and -2 when the user keeps the edited copy already open. A copy without changes
// is reloaded in its own page without a question.
int TFrmScriptEdit::LoadScript(const QString &ScrName) {
  int i = FPages.FindLoadedScript(ScrName);
  if (i >= 0 && FPages.Page(i).Changed &&
      MsgDialog(Tr(QStringLiteral("MSG_SCRIPT_ALREADYLOADED"), {BaseName(ScrName)}), mtConfirmation,
                {mbYes, mbCancel}, 0) != mrYes)
    return -2;
  if (i < 0) i = FindEmptyCodeEd();
  if (i < 0) return -1;
  QString text, error;
  TScriptEncoding enc = seWin1252;
  // Reading into local variables first means that a failure leaves the chosen page, its text and
  // its encoding as they were.
  if (!ReadScriptFile(ScrName, text, enc, error)) {
    MsgDialog(ScrName + QStringLiteral(": ") + error, mtError, {mbOK}, 0);
    return -1;
  }
  TScriptMetaTags tags;
  ReadScriptFileMetaTags(ScrName, MetaLines, FKind.Language, tags);
  FLoading = true;
  FEditors[size_t(i)]->setReadOnly(false);
  FEditors[size_t(i)]->setText(text);
  FLoading = false;
  FEditors[size_t(i)]->SetReadOnlyLook(tags.ReadOnly, BackgroundColor());
  FEncodings[size_t(i)] = enc;
  FPages.Occupy(i, ScrName, false, tags.ReadOnly);
  // Keeps the text as it was on disk. SyncWithFile compares the file with it later to see whether
  // another program has changed the file.
  FPages.Page(i).DiskText = text;
  PCEdit->setTabText(i, TScriptPages::TabCaption(ScrName));
  ShowTab(i, true);
  // Needed even after ShowTab: when the script is loaded into the tab that is already current, no
  // change signal comes and the title would keep the old name.
  PCEditChange();
  if (FDebug) FDebug->TextReloaded(i);
  return i;
}

// Puts the page back to the content of its file. An unnamed page, or one whose file cannot be
// read, becomes empty. The read-only state survives, and FLoading keeps the new text from counting
// as an edit.
void TFrmScriptEdit::DiscardChanges(int i) {
  QString text, error;
  TScriptEncoding enc = FEncodings[size_t(i)];
  const QString name = FPages.Page(i).FileName;
  if (!name.isEmpty() && ReadScriptFile(name, text, enc, error))
    FEncodings[size_t(i)] = enc;
  else
    text.clear();
  FPages.Page(i).DiskText = text;
  TScriptCodeEditor *ed = FEditors[size_t(i)];
  const bool readOnly = ed->isReadOnly();
  int line = 0, col = 0;
  ed->getCursorPosition(&line, &col);
  const int top = ed->firstVisibleLine();
  FLoading = true;
  ed->setReadOnly(false);
  ed->setText(text);
  ed->setReadOnly(readOnly);
  FLoading = false;
  // A reloaded text keeps the user's place in it as far as it reaches.
  ed->setCursorPosition(std::min(line, std::max(ed->lines() - 1, 0)), col);
  ed->setFirstVisibleLine(top);
  SetChanged(i, false);
  if (FDebug) FDebug->TextReloaded(i);
}

// Writes the text in the page's own encoding. DiskText and the Changed flag are updated only after
// a successful write, so a failed one leaves the page marked as unsaved. The page's name is not
// touched here; SaveScriptAs sets it afterwards. Other forms learn of the new file by the
// broadcast.
bool TFrmScriptEdit::WriteTab(int i, const QString &FileName) {
  QString error;
  if (!WriteScriptFile(FileName, FEditors[size_t(i)]->text(), FEncodings[size_t(i)], error)) {
    MsgDialog(FileName + QStringLiteral(": ") + error, mtError, {mbOK}, 0);
    return false;
  }
  FPages.Page(i).DiskText = FEditors[size_t(i)]->text();
  SetChanged(i, false);
  BroadcastToForms(this, bcScriptFiles, 0);
  return true;
}

// True means that page and file now agree, which RunActiveScript and TabMenu rely on before they
// go on. False stands for a page not in use, a cancelled dialog or a failed write.
bool TFrmScriptEdit::SaveScript(int ScrIx) {
  if (!TScriptPages::ValidIndex(ScrIx) || !FPages.Page(ScrIx).Used) return false;
  const QString name = FPages.Page(ScrIx).FileName;
  if (name.isEmpty()) {
    if (!SaveScriptAs(ScrIx)) return false;
    PCEdit->setTabText(ScrIx, TScriptPages::TabCaption(FPages.Page(ScrIx).FileName));
    return true;
  }
  return SyncWithFile(ScrIx);
}

// Settles which side is newer, page or file, by comparing the file with DiskText. If the file is
// as it was, an edited page is written and an unedited one needs nothing. If only the file
// changed, the page is reloaded. If both changed, the user decides.
bool TFrmScriptEdit::SyncWithFile(int i) {
  const TScriptPage &page = FPages.Page(i);
  QString disk, error;
  TScriptEncoding enc = FEncodings[size_t(i)];
  // A file that is gone or unreadable holds nothing newer: writing the page restores it.
  if (!ReadScriptFile(page.FileName, disk, enc, error)) return WriteTab(i, page.FileName);
  if (disk == page.DiskText) return !page.Changed || WriteTab(i, page.FileName);
  if (page.Changed) {
    // Yes takes the text from disk and drops the edits, No overwrites the file with the page, and
    // Cancel or closing the box changes neither and returns false.
    const int r =
        MsgDialog(Tr(QStringLiteral("MSG_SCRIPT_CHANGED_ON_DISK"), {BaseName(page.FileName)}),
                  mtConfirmation, {mbYes, mbNo, mbCancel}, 0);
    if (r == mrNo) return WriteTab(i, page.FileName);
    if (r != mrYes) return false;
  }
  DiscardChanges(i);
  return true;
}

bool TFrmScriptEdit::SaveScriptAs(int ScrIx) {
  TUnivSaveDialog d(this);
  const QString dir = ScriptDir.isEmpty() ? WorkDir : ScriptDir;
  d.SetParameters(FKind.SaveParameters.arg(dir));
  // A copy, not a reference: the page's name is overwritten below, and TabRenamed still needs the
  // old one.
  const QString current = FPages.Page(ScrIx).FileName;
  // Only a Pascal script offers the name in its program header as file name, and it is used only
  // while the page has no file yet.
  const QString proposal = FKind.Language == 0
                               ? GetProgramName(FEditors[size_t(ScrIx)]->text().split(u'\n'))
                               : QString();
  d.SetFileName(current.isEmpty() ? proposal : QFileInfo(current).fileName());
  d.SetForbiddenDir(ScratchDir);
  d.SetParentWnd(FEditors[size_t(ScrIx)]);
  d.OnOverwrite = [](QObject *, const QString &f, TModalResult &r) {
    r = MsgDialog(Tr(QStringLiteral("MSG_FILE_OVERWRITE"), {f}), mtWarning, {mbYes, mbNo}, 0);
  };
  d.OnForbiddenDir = [](QObject *, const QString &, TModalResult &r) {
    r = MsgDialog(Tr(QStringLiteral("MSG_WORKTEMP_FORBIDDEN")), mtConfirmation,
                  {mbYes, mbNo, mbCancel}, 0);
  };
  if (!d.Execute()) return false;
  // The page takes the new name only after the write has succeeded; otherwise it would point to a
  // file that does not hold its text.
  if (!WriteTab(ScrIx, d.FileName())) return false;
  FPages.Page(ScrIx).FileName = d.FileName();
  if (FDebug) FDebug->TabRenamed(ScrIx, current);
  PCEditChange();
  return true;
}

// The leading :: is needed: without it the name would find this method and not the free function.
bool TFrmScriptEdit::CheckValidScript(int ScrIx) const {
  return ::CheckValidScript(FEditors[size_t(ScrIx)]->text().split(u'\n'));
}

// Turns the page into an empty unnamed script before it looks for a template. Each early return
// below therefore leaves a usable blank page, with or without a warning.
void TFrmScriptEdit::LoadScriptTemplate(int SynEdIx) {
  FLoading = true;
  FEditors[size_t(SynEdIx)]->setReadOnly(false);
  FEditors[size_t(SynEdIx)]->clear();
  FLoading = false;
  FEditors[size_t(SynEdIx)]->SetReadOnlyLook(false, BackgroundColor());
  FPages.Occupy(SynEdIx, QString(), false, false);
  PCEdit->setTabText(SynEdIx, QStringLiteral("unnamed"));
  ShowTab(SynEdIx, true);
  PCEditChange();
  const QString tmpl = GetRegValue(HKEY_CURRENT_USER, MainRegKey, FKind.TemplateValue);
  if (tmpl.isEmpty()) return;
  // Only a plain file of the script folder: a link there could lead to a file anyone may change.
  const QString file = ScriptTemplateFile(tmpl, ScriptDir);
  QString text, error;
  TScriptEncoding enc = seWin1252;
  if (file.isEmpty() || QFileInfo(file).isSymLink()) {
    MsgDialog(Tr(QStringLiteral("MSG_TEMPLATESCRIPT_NOTPLAIN"), {tmpl, ScriptDir}), mtWarning,
              {mbOK}, 0);
    return;
  }
  if (!ReadScriptFile(file, text, enc, error)) {
    MsgDialog(Tr(QStringLiteral("MSG_TEMPLATESCRIPT_NOTFOUND"), {tmpl}), mtWarning, {mbOK}, 0);
    return;
  }
  // The template's text does not count as an edit, so closing an untouched new script asks
  // nothing.
  FLoading = true;
  FEditors[size_t(SynEdIx)]->setText(text);
  FLoading = false;
}

void TFrmScriptEdit::NewScript() {
  const int i = FindEmptyCodeEd();
  if (i < 0) {
    ShowError(QStringLiteral("MSG_SCRIPTED_FULL"));
    return;
  }
  LoadScriptTemplate(i);
  // The page that was shown hides, and with it the focus: what is typed next is the new script.
  FEditors[size_t(i)]->setFocus();
}

void TFrmScriptEdit::LoadScriptFromClipBoard(int SynEdIx) {
  FEditors[size_t(SynEdIx)]->SetReadOnlyLook(false, BackgroundColor());
  // Has to come before ShowTab. Switching the tab runs PCEditChange, and ActiveTab reports a page
  // that is not yet in use as no page.
  FPages.Occupy(SynEdIx, QString(), true, false);
  PCEdit->setTabText(SynEdIx, QStringLiteral("unnamed"));
  ShowTab(SynEdIx, true);
  FLoading = true;
  FEditors[size_t(SynEdIx)]->setText(QApplication::clipboard()->text());
  FLoading = false;
  PCEditChange();
}

// Memo 0 is the compiler's pane; any other number is the script's output.
void TFrmScriptEdit::SetMemoText(int Memo, const QString &Text, bool Append) {
  QPlainTextEdit *memo = Memo == 0 ? MMCompiler : MMOutput;
  if (Append)
    memo->appendPlainText(Text);
  else
    memo->setPlainText(Text);
}

void TFrmScriptEdit::ShowReadyToRun() {
  SButSaveScript->setEnabled(false);
  SButRunScript->setEnabled(ActiveTab() >= 0);
}

// The checks run in a fixed order: a file name, a debug run to continue, saving, a script already
// running, and the version the script asks for. The first that fails ends the call before the
// runner is reached.
void TFrmScriptEdit::RunActiveScript() {
  const int i = ActiveTab();
  if (i < 0) return;
  if (FPages.Page(i).FileName.isEmpty()) {
    ShowError(QStringLiteral("MSG_CANNOTRUN_UNSAVEDSCRIPT"));
    return;
  }
  // During a debug run the button continues it. This stands before SaveScript, so continuing
  // neither writes the file nor reloads the page under the running script.
  if (FDebug && FDebug->DebugRunning()) {
    FDebug->Resume();
    return;
  }
  if (!SaveScript(i)) return;
  if (ActiveScript) {
    ShowError(QStringLiteral("MSG_SCRIPT_ALREADY_RUNNING"));
    return;
  }
  // Read after SaveScript on purpose, because that call may have replaced the page's text with a
  // newer one from disk. Meta tags and the compiler get this same list.
  const QStringList plain = PlainLines(i);
  TScriptMetaTags tags;
  ParseScriptMetaTags(plain, MetaLines, 0, tags);
  if (!VersionAllows(tags.MinVrloVersion)) {
    ShowError(QStringLiteral("MSG_SCRIPT_REQUIRES_VERSION"), {strff(tags.MinVrloVersion, 1, 3)});
    return;
  }
  if (FrmVarelo && FrmVarelo->StatusPanel(1))
    FrmVarelo->StatusPanel(1)->setText(QStringLiteral("executing script \"%1\"...")
                                           .arg(QFileInfo(FPages.Page(i).FileName).fileName()));
  // DebugMode, set by the debugger's start command, decides between the two runners; both get the
  // same file name and lines.
  if (FDebug && FDebug->DebugMode)
    ProgramScriptRunner().CompileAndDebugScript(FPages.Page(i).FileName, plain, false);
  else
    ProgramScriptRunner().CompileAndExecuteScript(FPages.Page(i).FileName, plain, false);
}

// Brings editors, captions and encodings in line with FPages, whose records have already moved.
// Moves[j] is the old index of what page j shall show, negative for nothing. With {1, 0, -1} pages
// 0 and 1 swap and page 2 becomes empty.
void TFrmScriptEdit::ApplyMoves(const TScriptPageMoves &Moves) {
  std::array<QString, ScriptPageCount> texts;
  std::array<QString, ScriptPageCount> captions;
  // Everything is copied before the first page is overwritten. In a swap of 0 and 1, page 0 has
  // already lost its text by the time page 1 asks for it.
  const auto encodings = FEncodings;
  for (int j = 0; j < ScriptPageCount; ++j) {
    texts[size_t(j)] = FEditors[size_t(j)]->text();
    captions[size_t(j)] = PCEdit->tabText(j);
  }
  FLoading = true;
  for (int j = 0; j < ScriptPageCount; ++j) {
    const int from = Moves[size_t(j)];
    TScriptCodeEditor *ed = FEditors[size_t(j)];
    ed->setReadOnly(false);
    ed->setText(from < 0 ? QString() : texts[size_t(from)]);
    ed->SetReadOnlyLook(FPages.Page(j).ReadOnly, BackgroundColor());
    FEncodings[size_t(j)] = from < 0 ? seWin1252 : encodings[size_t(from)];
    PCEdit->setTabText(j, from < 0 ? QStringLiteral("unnamed") : captions[size_t(from)]);
    PCEdit->setTabVisible(j, FPages.Page(j).Used);
  }
  FLoading = false;
  // The rearranged window opens on the first page. PCEditChange follows explicitly, since the
  // index may have been 0 before.
  PCEdit->setCurrentIndex(0);
  PCEditChange();
}

// False means that FPages refused, which TabMenu reports as the last tab. The refusal during a
// debug run returns true, because its message has already been shown and a second one would be
// wrong.
bool TFrmScriptEdit::CloseScriptTab(int Index) {
  TScriptPageMoves moves;
  if (Index == 0 && FDebug && FDebug->DebugRunning()) {
    ShowError(QStringLiteral("MSG_CANNOT_CLOSE_WHILE_DEBUG"));
    return true;
  }
  if (!FPages.CloseScriptTab(Index, moves)) return false;
  // Breakpoints belong to the lines of the first tab, and after the move another script may stand
  // there.
  if (FDebug) FDebug->ClearBreakpoints();
  ApplyMoves(moves);
  return true;
}

void TFrmScriptEdit::MoveToFirstTab(int Tab) {
  TScriptPageMoves moves;
  // Silent during a debug run: the script being debugged has to stay in the first tab.
  if (FDebug && FDebug->DebugRunning()) return;
  if (!FPages.MoveToFirst(Tab, moves)) return;
  if (FDebug) FDebug->ClearBreakpoints();
  ApplyMoves(moves);
}

void TFrmScriptEdit::CloseAllOtherPages(int Tab) {
  LogAction("CloseAllOtherPages");
  TScriptPageMoves moves;
  if (Tab < 0) return;
  if (!FPages.CloseAllOthers(Tab, moves))
    ShowError(QStringLiteral("MSG_SAVESCRIPTS_BEFORE_PROCEEDING"));
  else
    ApplyMoves(moves);
}

// Changes the page's flag and the look of its editor for this session; the file and its meta tags
// are not written.
void TFrmScriptEdit::ToggleReadOnly(int i) {
  LogAction("ReadOnly");
  if (i < 0) return;
  FPages.Page(i).ReadOnly = !FPages.Page(i).ReadOnly;
  FEditors[size_t(i)]->SetReadOnlyLook(FPages.Page(i).ReadOnly, BackgroundColor());
}

// The index is captured by value, so the entries act on the tab that was clicked even if another
// one is active. It can be -1 when there is neither, and the handlers test for that.
void TFrmScriptEdit::TabMenu(int i, const QPoint &At) {
  QMenu menu(this);
  menu.addAction(QStringLiteral("BF_Close Page"), this, [this, i] {
    LogAction("CloseTab");
    if (i < 0) return;
    if (FPages.Page(i).Changed) {
      const int r =
          MsgDialog(Tr(QStringLiteral("MSG_UNSAVEDSCRIPT"), {BaseName(FPages.Page(i).FileName)}),
                    mtConfirmation, {mbYes, mbNo, mbCancel}, 0);
      // Yes goes on only when the save worked, so a cancelled Save As also keeps the page open. No
      // closes without saving.
      if (r == mrCancel || (r == mrYes && !SaveScript(i))) return;
    }
    if (CloseScriptTab(i))
      BroadcastToForms(this, bcScriptFiles, 0);
    else
      MsgDialog(Tr(QStringLiteral("MSG_CANNOT_CLOSE_LAST_TAB")), mtInformation, {mbOK}, 0);
  });
  menu.addAction(QStringLiteral("BF_Close All Other Pages"), this,
                 [this, i] { CloseAllOtherPages(i); });
  QAction *ro =
      menu.addAction(QStringLiteral("BF_Read Only"), this, [this, i] { ToggleReadOnly(i); });
  ro->setCheckable(true);
  ro->setChecked(i >= 0 && FPages.Page(i).ReadOnly);
  menu.addAction(QStringLiteral("BF_Move to First Tab"), this, [this, i] { MoveToFirstTab(i); });
  // The menu is built anew for each click, so the translation made in the constructor does not
  // cover it. Mnemonics again come after the translated captions.
  if (Translator) Translator->TranslateComponent(&menu);
  AddMnemonics(menu.actions());
  menu.exec(At);
}

void TFrmScriptEdit::InsertMetaTags() {
  const int i = ActiveTab();
  if (i < 0) return;
  TScriptCodeEditor *ed = FEditors[size_t(i)];
  // Meta tags are looked for only in the first MetaLines lines of a script, so a block inserted
  // further down would have no effect and is refused.
  if (!MetaTagsFitAt(ed->CaretLine(), MetaLines)) {
    ShowError(QStringLiteral("MSG_SCRIPT_METAFIRSTLINES"), {QString::number(MetaLines)});
    return;
  }
  const QString block = FKind.MetaTags(MetaTagAuthor(UserName), QDateTime::currentDateTime(),
                                       BaseName(FPages.Page(i).FileName));
  // The block is inserted by way of the clipboard and replaces what was there; afterwards the user
  // can paste it again.
  QApplication::clipboard()->setText(block);
  if (ed->CaretColumn() > 1) {
    const int line = ed->CaretLine();
    if (line >= ed->lines()) ed->append(QStringLiteral("\r\n"));
    ed->setCursorPosition(line, 0);
  }
  ed->paste();
  SetChanged(i, true);
}

void TFrmScriptEdit::ChangeCase(bool Upper) {
  const int i = ActiveTab();
  if (i < 0 || !FEditors[size_t(i)]->hasSelectedText()) return;
  const QString s = FEditors[size_t(i)]->selectedText();
  FEditors[size_t(i)]->replaceSelectedText(Upper ? s.toUpper() : s.toLower());
}

void TFrmScriptEdit::Find() {
  const int i = ActiveTab();
  if (i < 0 || EdSearch->text().isEmpty()) return;
  FEditors[size_t(i)]->setFocus();
  // The flags ask for plain text, ignoring case, not only whole words, without wrapping and
  // forward. The search starts at the caret, so repeated calls step through the matches and stop
  // at the end of the text.
  FEditors[size_t(i)]->findFirst(EdSearch->text(), false, false, false, false, true);
}

// Works from the caret to the end of the text; matches above the caret are not reached, and since
// the search does not wrap, the loop ends. The replacement is plain text as well.
void TFrmScriptEdit::Replace() {
  const int i = ActiveTab();
  const QString search = EdSearch->text(), repl = EdReplace->text();
  if (i < 0 || search.isEmpty()) return;
  TScriptCodeEditor *ed = FEditors[size_t(i)];
  bool all = false;
  for (bool found = ed->findFirst(search, false, false, false, false, true); found;
       found = ed->findNext()) {
    if (!all) {
      // At the editor's top beside Find, off the text whose match it asks about.
      const int r = MsgDialogPos(ReplaceQuestion(search, repl), mtConfirmation,
                                 {mbYes, mbNo, mbCancel, mbAll}, 0,
                                 SButFind->mapToGlobal(QPoint(20, 0)).x(), frameGeometry().top());
      // Cancel keeps the replacements made so far, and No moves to the next match through the
      // loop's findNext. All replaces this match too and asks no more.
      if (r == mrCancel) break;
      if (r == mrNo) continue;
      all = r == mrAll;
    }
    ed->replace(repl);
  }
  ed->setFocus();
}

// One matching topic opens at once; several are offered in a list. The first "#" field of an entry
// is its key: the dialog returns it in Filename, and the last loop uses it to find the full entry
// again.
void TFrmScriptEdit::ContextHelp() {
  const int i = ActiveTab();
  if (i < 0) return;
  const QString w = FEditors[size_t(i)]->SelectionOrWord();
  const QStringList entries = ContextHelpEntries(w, FHelpGroups);
  if (entries.isEmpty()) {
    ShowError(QStringLiteral("MSG_NOCONTEXTHELP"), {w});
    return;
  }
  if (entries.size() == 1) {
    ShowHelpTopic(EntryTopic(entries.first()));
    return;
  }
  TFrmDataList *list = FrmDataList();
  list->HelpTopicId = QStringLiteral("multihelptopics");
  list->SuppressSort = true;
  QStringList rows;
  // Shows the first two fields only: "a#b#c" becomes the row "a#b".
  for (const QString &e : entries) rows << e.section(u'#', 0, 1);
  list->LoadDataFromTokenizedStringList(
      rows, QStringLiteral("Several topics found. Please select the matching one."));
  list->SetUIMode(3);
  list->RLDataFiles->SetColName(1, Translator->Translate(QStringLiteral("Related Topic")));
  list->RLDataFiles->SetColName(2, Translator->Translate(QStringLiteral("Keyword")));
  // Only its size: it opens centred on the editor as every dialog does.
  list->resize(std::max(400, TitleBarWidth(*list, list->windowTitle())), 400);
  const bool chosen = list->exec() == QDialog::Accepted;
  // Reset before the test for a cancelled dialog, so that both ways out restore sorting.
  list->SuppressSort = false;
  if (!chosen) return;
  for (const QString &e : entries) {
    if (e.section(u'#', 0, 0) == list->Filename) {
      ShowHelpTopic(EntryTopic(e));
      return;
    }
  }
}

// Opens the list or hint only if the same editor is still active and its caret has not moved since
// the trigger character. A click elsewhere or a change of tab during the pause thus drops it.
void TFrmScriptEdit::TriggerElapsed() {
  const int i = ActiveTab();
  if (i < 0 || FEditors[size_t(i)] != FTriggerAt.Editor ||
      FTriggerAt.Editor->SendScintilla(QsciScintillaBase::SCI_GETCURRENTPOS) != FTriggerAt.Pos)
    return;
  FTriggerAt.Hint ? ShowParamHint() : ShowCompletion();
}

bool TFrmScriptEdit::DotOpensMembers(TScriptCodeEditor *Ed) const {
  // The Python lists know no classes of a script's names: there every dot offers the list.
  if (FKind.Language != 0) return true;
  int line = 0, col = 0;
  Ed->getCursorPosition(&line, &col);
  const QString script = Ed->text();
  // The caret stands behind the dot, so the dot's index is col - 1: after "DStore." col is 7 and
  // the dot is at 6. The test on col protects that subtraction at the start of a line.
  return col > 0 && MembersMayFollow(Ed->text(line), col - 1, [&](const QString &Word) {
           return FLists.NamesSomethingWithMembers(Word, script);
         });
}

void TFrmScriptEdit::ShowCompletion() {
  const int i = ActiveTab();
  if (i < 0) return;
  TScriptCodeEditor *ed = FEditors[size_t(i)];
  int line = 0, col = 0;
  ed->getCursorPosition(&line, &col);
  // After "DStore." the members of DStore's class, elsewhere everything.
  FPopup->Open(ed, FLists.MemberClassAt(ed->text(line).left(col), ed->text()));
}

// FindParamHint looks in the caret's line for the call around it and returns the routine's name
// and the index of the parameter being typed. Nothing is shown outside a known routine or for one
// without parameters.
void TFrmScriptEdit::ShowParamHint() {
  const int i = ActiveTab();
  if (i < 0) return;
  TScriptCodeEditor *ed = FEditors[size_t(i)];
  int line = 0, col = 0;
  ed->getCursorPosition(&line, &col);
  QString name;
  int param = 0;
  if (!FindParamHint(
          ed->text(line), col, [this](const QString &n) { return FLists.IsRoutine(n); }, name,
          param))
    return;
  const QStringList items = ParamItems(FLists.FuncParams(name));
  if (items.isEmpty()) return;
  QString tip = name + u'(';
  // Bounds of the current parameter within the tip, in UTF-8 bytes, because Scintilla gets the tip
  // as UTF-8 and counts bytes. For Foo with the items "A;" and "B" and param 1 the tip is "Foo(A;
  // B)" with start 7 and end 8.
  int start = -1, end = -1;
  // Items keep the ";" that ends their group; it stands between them as in a declaration.
  for (int k = 0; k < items.size(); ++k) {
    if (k > 0) tip += items[k - 1].endsWith(u';') ? QStringLiteral(" ") : QStringLiteral(", ");
    if (k == param) start = int(tip.toUtf8().size());
    // The last item loses its ";" as nothing follows it before the closing bracket.
    tip += k + 1 < items.size() ? items[k] : QString(items[k]).remove(u';');
    if (k == param) end = int(tip.toUtf8().size());
  }
  tip += u')';
  const long pos = ed->SendScintilla(QsciScintillaBase::SCI_GETCURRENTPOS);
  ed->SendScintilla(QsciScintillaBase::SCI_CALLTIPSHOW, pos, tip.toUtf8().constData());
  // With more arguments typed than the routine has parameters, start stays -1 and the tip appears
  // without a highlight.
  if (start >= 0) ed->SendScintilla(QsciScintillaBase::SCI_CALLTIPSETHLT, start, end);
}

void TFrmScriptEdit::WindowCommand(TEditorCommand Command) {
  switch (Command) {
    case ecContextHelp:
      ContextHelp();
      break;
    case ecCompletion:
      ShowCompletion();
      break;
    case ecParamHint:
      ShowParamHint();
      break;
    // Both commands put the selection or the word at the caret into the search field and select it
    // there, so typing replaces it. Without an active page the old search text stays.
    case ecSearchWord:
    case ecReplaceWord:
      if (ActiveTab() >= 0) EdSearch->setText(FEditors[size_t(ActiveTab())]->SelectionOrWord());
      EdSearch->setFocus();
      EdSearch->selectAll();
      break;
    case ecSearchAgain:
      Find();
      break;
    default:
      break;
  }
}

// Moves the caret only if the active page holds exactly this file; it does not switch tabs to look
// for it.
void TFrmScriptEdit::ShowScriptPosition(const QString &FName, int Row, int Col) {
  const int i = ActiveTab();
  if (i < 0 || FName.isEmpty() || FPages.Page(i).FileName != FName) return;
  FEditors[size_t(i)]->GotoPosition(TopLineForRow(Row), Row, Col);
}

// Lines in which CompilerLinePosition finds no position do nothing. The position is applied to
// whichever page is active.
void TFrmScriptEdit::GotoCompilerLine(const QString &Line) {
  int row = 0, col = 0;
  const int i = ActiveTab();
  if (i < 0 || !CompilerLinePosition(Line, row, col)) return;
  FEditors[size_t(i)]->GotoPosition(TopLineForRow(row), row, col);
}

// FTrigger is tested because BuildTabs installs this filter on the editors before the constructor
// creates the timer. Modifier keys alone do not stop it, as they type nothing.
bool TFrmScriptEdit::eventFilter(QObject *o, QEvent *e) {
  // A key typed during the pause after a trigger character drops the list or hint it would
  // open: what was typed ahead is the user's text, never a choice in a list not yet seen.
  if (e->type() == QEvent::KeyPress && FTrigger && FTrigger->IsActive() &&
      qobject_cast<TScriptCodeEditor *>(o) && !IsModifierKey(static_cast<QKeyEvent *>(e)->key()))
    FTrigger->Stop();
  if (e->type() == QEvent::MouseButtonDblClick && o == MMCompiler->viewport()) {
    // The first press of a double click has already put the memo's text cursor on the clicked
    // line, so its block is the message to follow.
    const bool handled = QMainWindow::eventFilter(o, e);
    GotoCompilerLine(MMCompiler->textCursor().block().text());
    return handled;
  }
  return QMainWindow::eventFilter(o, e);
}

// Runs in the constructor and again whenever a broadcast reports changed preferences. MetaLines
// falls back to ScrMetaAnal when the stored number is missing, unreadable or not positive.
void TFrmScriptEdit::ReadEditorSettings() {
  const TScriptEditorSettings s = ReadScriptEditorSettings();
  FBackground = GetRegValue(HKEY_CURRENT_USER, ScriptEditorRegKey, QStringLiteral("Background"));
  for (TScriptCodeEditor *ed : FEditors)
    ed->ApplySettings(s, FKind.CommentStyles, FKind.KeywordStyles);
  bool ok = false;
  const int lines =
      GetRegValue(HKEY_CURRENT_USER, ScriptEditorRegKey, QStringLiteral("ScrMetaAnal")).toInt(&ok);
  MetaLines = ok && lines > 0 ? lines : ScrMetaAnal;
}

void TFrmScriptEdit::BroadcastReceived(int ChangeBits, int NewData) {
  // Both numbers are written as eight hex digits with leading zeros. The final toUpper applies to
  // the whole line, so the words and the form's name are logged in capitals too.
  if (ActionLogLevel == 2)
    WriteActionLog(2, QStringLiteral("      - BC received by %1 %2 %3")
                          .arg(objectName())
                          .arg(uint(ChangeBits), 8, 16, QLatin1Char('0'))
                          .arg(uint(NewData), 8, 16, QLatin1Char('0'))
                          .toUpper());
  if (ChangeBits & bcPreferences) ReadEditorSettings();
}

// Clears half-entered key commands when the window becomes active, so that a first key pressed
// before the switch does not combine with the next one typed here.
void TFrmScriptEdit::changeEvent(QEvent *e) {
  if (e->type() == QEvent::ActivationChange && isActiveWindow()) {
    FKeys.Reset();
    EditorKeyState.QPending = EditorKeyState.KPending = false;
  }
  QMainWindow::changeEvent(e);
}

void TFrmScriptEdit::showEvent(QShowEvent *e) {
  QMainWindow::showEvent(e);
  // Spontaneous show events come from the window system, for instance after minimising. Skipping
  // them keeps the current watch list; only a show by the program loads the stored one.
  if (!e->spontaneous() && FDebug) FDebug->LoadWatches();
}

// A debug run blocks closing outright, and Cancel in the question about unsaved scripts stops it
// before anything is stored. After that, pane sizes and watches are saved and the window is
// hidden.
void TFrmScriptEdit::closeEvent(QCloseEvent *e) {
  if (FDebug && FDebug->DebugRunning()) {
    ShowError(QStringLiteral("MSG_DEBUGSCRIPT_IS_RUNNING"));
    e->ignore();
    return;
  }
  if (FPages.AnyUnsavedScript()) {
    const int r = MsgDialog(Tr(QStringLiteral("MSG_ATLEAST1UNSAVEDSCRIPT")), mtConfirmation,
                            {mbYes, mbNo, mbCancel}, 0);
    if (r == mrCancel) {
      e->ignore();
      return;
    }
    // Pages not in use or without edits are skipped. On No the edited pages go back to the text of
    // their files, because they stay in the window's memory after it is hidden and would otherwise
    // still count as changed.
    for (int i = 0; i < ScriptPageCount; ++i) {
      if (!FPages.Page(i).Used || !FPages.Page(i).Changed) continue;
      if (r == mrYes)
        SaveScript(i);
      else
        DiscardChanges(i);
    }
  }
  // PanelSize reads these two values back when BuildTabs runs: the width of the compiler's pane
  // and the height of the message area.
  SetRegValue(HKEY_CURRENT_USER, ScriptEditorRegKey, QStringLiteral("MMCompWid"),
              QString::number(FCompilerSplit->sizes().value(0)));
  SetRegValue(HKEY_CURRENT_USER, ScriptEditorRegKey, QStringLiteral("PnlCompHgt"),
              QString::number(FPanelSplit->sizes().value(1)));
  if (FDebug) FDebug->SaveWatches();
  LeaveWindowList(this);
  e->accept();
  hide();
}

// The factory makes the editor through the constructor that uses PascalKind.
void RegisterScriptEditorWindows() {
  RegisterWindowClass(ClassName, {[] { return new TFrmScriptEdit; }, true, {}});
  RegisterScriptEditorServices();
}
