// The VrloPascal script editor: eight tabs of code editors over a page model, files and
// templates, the run of the active tab with compiler texts and output below, the classic key
// map, search and replace, case changes, meta tags, completion, parameter hints and F1 help.
#pragma once

#include "scripting/editor/completionlists.h"
#include "scripting/editor/contexthelp.h"
#include "scripting/editor/editorkeymap.h"
#include "scripting/editor/scriptfiles.h"
#include "scripting/editor/scriptpages.h"
#include "shell/broadcast.h"

#include <QDateTime>
#include <QMainWindow>

#include <array>
#include <functional>
#include <memory>

class QLineEdit;
class QsciLexer;
class QPlainTextEdit;
class QSplitter;
class QTabWidget;
class QToolButton;
class TCompletionPopup;
class TNumLab;
class TScriptDebugControl;
class TScriptCodeEditor;
class TSingleShot;

// What tells the script editors apart: names, help, lexer, declarations, files and meta tags.
struct TScriptEditorKind {
  QString ObjectName;  // also the prefix of the action-log lines ("FrmScriptEdit")
  QString Caption;     // in the window list and, translated, the window title
  QString HelpTopic, PopupTitle;
  QString TemplateValue;   // the setting naming the template file in the script directory
  QString SaveParameters;  // of the save dialog; "%1" becomes the initial folder
  int Language = 0;        // of the meta tags: 0 VrloPascal, 1 Python
  bool Debugger = false;   // the debug panel, the Debug menu and the first tab's debug entries
  std::function<QsciLexer *()> NewLexer;
  QList<int> CommentStyles, KeywordStyles;
  TScriptDeclarationSet Completion, Params;
  // The meta-tag block for the author, the time and the page's file name without extension.
  std::function<QString(const QString &Author, const QDateTime &Time, const QString &Name)>
      MetaTags;
};

class TFrmScriptEdit : public QMainWindow, public TBroadcastReceiver {
  Q_OBJECT

 public:
  explicit TFrmScriptEdit(QWidget *parent = nullptr);
  ~TFrmScriptEdit() override;

  int FindEmptyCodeEd() const { return FPages.FindEmptyCodeEd(); }
  // The tab index, -1 when no tab is free, -2 when the user declined to reload.
  int LoadScript(const QString &ScrName);
  // The caret to Row and Col (from 1) when the active page holds the file FName: where a run
  // of it failed.
  void ShowScriptPosition(const QString &FName, int Row, int Col);
  // Writes a page with changes; a page without a file name asks for one. It never writes over
  // a file another program changed since the page read it (SyncWithFile).
  bool SaveScript(int ScrIx);
  bool SaveScriptAs(int ScrIx);
  virtual bool CheckValidScript(int ScrIx) const;
  void LoadScriptTemplate(int SynEdIx);
  // New (Ctrl+N and the button): the template in the first free tab, its editor with the focus.
  void NewScript();
  void LoadScriptFromClipBoard(int SynEdIx);
  // The compiler memo (Memo 0) or the output memo (1): Text as its whole text, or appended as a
  // line.
  void SetMemoText(int Memo, const QString &Text, bool Append);
  // A script loaded to be run again: Save disabled, Run shown and usable, Abort of a run hidden.
  virtual void ShowReadyToRun();
  bool AnyUnsavedScript() const { return FPages.AnyUnsavedScript(); }
  virtual void RunActiveScript();
  bool CloseScriptTab(int Index);
  // The tab menu's commands on tab Tab.
  void MoveToFirstTab(int Tab);
  void CloseAllOtherPages(int Tab);
  void ToggleReadOnly(int Tab);
  void InsertMetaTags();
  void ChangeCase(bool Upper);
  void Find();
  void Replace();
  void ContextHelp();
  void ShowCompletion();
  void ShowParamHint();
  // The pause after a trigger character ended.
  void TriggerElapsed();
  // Caret to the position named by a compiler line (double click in MMCompiler).
  void GotoCompilerLine(const QString &Line);
  void ReadEditorSettings();
  // Open and Search in All Scripts: the script list and the script search of the language.
  void OpenScriptList();
  void OpenScriptSearch();

  const TScriptPages &Pages() const { return FPages; }
  TScriptCodeEditor *Editor(int i) const { return FEditors[size_t(i)]; }
  int ActiveTab() const;
  TEditorKeyMap &KeyMap() { return FKeys; }
  const TCompletionLists &CompletionLists() const { return FLists; }
  TCompletionPopup *CompletionPopup() const { return FPopup; }
  QLineEdit *SearchField() const { return EdSearch; }
  QPlainTextEdit *CompilerMemo() const { return MMCompiler; }
  // nullptr for an editor without a debugger.
  TScriptDebugControl *Debugger() const { return FDebug; }
  // The user name of the meta tags (tests set it; empty: the login name).
  QString UserName;
  // The leading lines searched for meta tags (the setting ScrMetaAnal).
  int MetaLines = 25;

  void BroadcastReceived(int ChangeBits, int NewData) override;

 protected:
  TFrmScriptEdit(TScriptEditorKind Kind, QWidget *parent);
  // Run, Save and the caption follow the active page.
  void PCEditChange();
  // The Abort button.
  virtual void AbortScript();
  // Mnemonics for the menus and context menus, once their texts are translated.
  void AddMenuMnemonics();
  void ShowError(const QString &Key, const QStringList &Params = {});
  // The page's text without the CR of CR LF line ends.
  QStringList PlainLines(int i) const;
  const TScriptEditorKind &Kind() const { return FKind; }
  QPlainTextEdit *OutputMemo() const { return MMOutput; }
  QToolButton *RunButton() const { return SButRunScript; }

  void closeEvent(QCloseEvent *e) override;
  void showEvent(QShowEvent *e) override;
  void changeEvent(QEvent *e) override;
  bool eventFilter(QObject *o, QEvent *e) override;

 private:
  void BuildToolBar();
  void BuildMenus();
  void BuildTabs();
  void ApplyMoves(const TScriptPageMoves &Moves);
  void ShowTab(int i, bool Visible);
  void SetChanged(int i, bool Changed);
  // The page's edits are dropped: it holds its file's text again (none for a page never saved
  // or whose file is gone), so that a declined edit never reaches the disk.
  void DiscardChanges(int i);
  // Brings page and file together before a run or save: a changed page is written, a page
  // whose file another program changed is reloaded, and when both changed the user chooses
  // (reload, keep the page's text, cancel). False when nothing was brought together.
  bool SyncWithFile(int i);
  void WindowCommand(TEditorCommand Command);
  // The dot just typed in Ed follows something with members (the list opens after its pause).
  bool DotOpensMembers(TScriptCodeEditor *Ed) const;
  bool WriteTab(int i, const QString &FileName);
  // The tab menu of tab Tab at the screen position At.
  void TabMenu(int Tab, const QPoint &At);
  QColor BackgroundColor() const;
  void LogAction(const char *Action) const;

  TScriptEditorKind FKind;
  TScriptPages FPages;
  std::array<TScriptCodeEditor *, ScriptPageCount> FEditors{};
  std::array<QWidget *, ScriptPageCount> FSheets{};
  std::array<TScriptEncoding, ScriptPageCount> FEncodings{};
  TEditorKeyMap FKeys;
  TCompletionLists FLists;
  std::vector<THelpGroup> FHelpGroups;
  TCompletionPopup *FPopup = nullptr;
  TScriptDebugControl *FDebug = nullptr;
  // The pause after a trigger character: "." opens the completion list and "(" the parameter
  // hint when the caret still stands behind it in the same editor.
  std::unique_ptr<TSingleShot> FTrigger;
  struct TTriggerPlace {
    TScriptCodeEditor *Editor = nullptr;
    long Pos = -1;
    bool Hint = false;
  } FTriggerAt;
  QTabWidget *PCEdit = nullptr;
  QPlainTextEdit *MMCompiler = nullptr, *MMOutput = nullptr;
  QLineEdit *EdSearch = nullptr, *EdReplace = nullptr;
  QToolButton *SButSaveScript = nullptr, *SButRunScript = nullptr, *SButFind = nullptr;
  TNumLab *NLabX = nullptr, *NLabY = nullptr;
  QSplitter *FCompilerSplit = nullptr, *FPanelSplit = nullptr;
  QString FBackground;
  bool FLoading = false;
};

// Registers "TFrmScriptEdit" (built at start) in the window registry and its launcher hook, and
// fills the editor entries of the script service.
void RegisterScriptEditorWindows();
// The script service's editor entries on the editors "TFrmScriptEdit" and "TFrmPyScript".
void RegisterScriptEditorServices();
