// TFrmVarelo: the main window, a QMainWindow around the MDI desktop, with the menu of every
// command, the tool-button panel, the list of open windows and the status bar.
#pragma once

#include "foundation/basetypes.h"
#include "shell/datafilepin.h"
#include "shell/frmdesktoparea.h"
#include "shell/idtfile.h"
#include "shell/masterfile.h"

#include <QMainWindow>

#include <cstdint>
#include <exception>
#include <functional>
#include <memory>
#include <vector>

class QMdiSubWindow;
class QAction;
class QComboBox;
class QLabel;
class QProgressBar;
class QMdiArea;
class QToolBar;
class QTimer;
class QToolButton;
struct TCSVImportChoice;
struct TConfigLauncherDef;
struct TLauncherDef;
struct TMenuItemDef;
struct TReadFailure;
class TMainScriptBar;
class TUnivSaveDialog;
class TFrmFavorites;
class TFrmLanguage;
class TFrmSetupGeneral;
class TFrmVrloAbout;
class TInfoBoxFetcher;
class TInfoBoxPanel;

class TFrmVarelo : public QMainWindow {
  Q_OBJECT

 public:
  // Runs FormCreate: logs stage 10, builds and translates the window, loads the customisation.
  explicit TFrmVarelo(QWidget *parent = nullptr);
  // Runs FormDestroy: empties the program's own scratch folder.
  ~TFrmVarelo() override;

  QMdiArea *Desktop() const { return FDesktop; }
  TDesktopArea *DesktopArea() const { return FDesktop; }
  // The menu item or tool button of that object name; nullptr when there is none.
  QAction *MenuItem(const QString &name) const;
  // True once the main window agreed to close: the program ends, and a window that would refuse
  // to close (with a message of why) goes without a word.
  bool Ending() const { return FEnding; }
  QToolButton *ToolButton(const QString &name) const;
  QComboBox *OpenWindowsBox() const { return CBoxOpenWIndows; }
  QLabel *StatusPanel(int ix) const { return StatPanels[ix]; }
  // The status panel with the main progress bar, the script bar and the abort button, which a
  // script run places and shows; a click on the abort button aborts the run.
  QWidget *ScriptStatusPanel() const { return PnlStatus; }

  // Refills the list of open windows and the window entries of the Window menu from the window
  // list and selects the entry at Position (1-based) when there is one.
  void ReloadVisibleForms(int Position);

  // File, Exit: writes the formula history and the data-file name after closing.
  void SBExitClick();
  // Window, Tile: ArrangeWindows.
  void Tile1Click();
  // The matrix survey window at the left, the data editor, matrix clipboard and report window
  // minimised, and the chart windows that are not minimised in columns to the right of it.
  void ArrangeWindows();
  // Opens the chart window of slot Idx (1..9), or of the first free slot for 0: the slot, or 0
  // when nothing was opened. An occupied slot is answered as it is.
  int CreateNewChart(int Idx);
  // Closes every chart window and opens one for each used block (the chart states of the data
  // file just read), through the window registry and the installed chart-block codec.
  void OpenChartWindowsFromBlocks(const std::array<TIdtChartBlock, IdtChartSlots + 1> &Blocks);
  // Window, New: a chart window in the first free slot, a message when all are taken.
  void SBNewPlotWinClick();
  // The launch pattern: built when its reference is empty (translated, sized as Def says), the
  // class's launch hook, then ExtraStep, normal state, shown, entered in the window list. A window
  // whose building throws is removed again and the error shown.
  // BeforeHook runs on the window (and whether this launch built it) before the launch hook.
  void LaunchWindow(const TLauncherDef &Def, const std::function<void(QObject *)> &ExtraStep = {},
                    const std::function<void(QObject *, bool)> &BeforeHook = {});
  // A launcher that prepares its window: the mode in the window's "LaunchMode" property, its
  // caption, and the steps on the data that the launcher owns.
  void LaunchConfigured(const TConfigLauncherDef &Def);
  // Asks for x and y with the variable selection dialog, then opens the simple regression.
  void Simple1Click();
  // Applies a stored RBF network to the data set (the model service must be registered).
  void ApplyRBFModelClick();
  // The variable-set repository for browsing.
  void MenVariableReposClick();
  // File, Load, IDT Format: a file chosen in the data-file browser.
  void LoadIDT1Click();
  // The correlation table of kind mode (TCorrMode); asks first when the data are wide.
  void CalcAndShowCrossCorr(int mode);
  void CBoxOpenWIndowsMouseEnter();

  // Runs or loads a file by its extension: 99 when it does not exist; a command script's result
  // for ".isc" (announced as a change of everything afterwards); else 0 (also for an extension
  // that is not handled).
  int OpenFileByExtension(const QString &FileName);
  // Runs a command script on the current data set: 0 or its error code, with the number of the
  // lines read (of the failing line) and the error's text; a failure is written to the log.
  int ExecuteScript(const QString &FName, int &LineCnt, QString &errmsg);
  // Load the file as the current data set; problems are reported in message boxes.
  void LoadASCFile(const QString &FileName, bool AddToRecent);
  void LoadIDTFile(const QString &FileName, bool AddToRecent);
  void LoadXMLFile(const QString &FileName, bool AddToRecent);
  // The file chooser of the File menu's loaders (caption, filter): empty when cancelled.
  std::function<QString(const QString &, const QString &)> OnChooseDataFile;
  // A file to open under Caption with Filter (OnChooseDataFile when set, else the standard
  // dialog in the setting "LastAnyDir", which then remembers the chosen file's folder); empty
  // when cancelled.
  QString ChooseAnyFile(const QString &Caption, const QString &Filter);
  // A file name handed over by a later start of the program; answers its code. A file that
  // does not exist and one of a type without a loader are always reported, other failures when
  // "CopyDataWarning" is true; a CSV file opens the CSV import. A data file asks about changed
  // data first; Cancel keeps them and answers seStopped.
  int WMCopyData(const QString &FileName);
  // The command-line rule on the program's arguments: an existing ".isc", ".asc" or ".idt" file
  // becomes StartFile; when the start timer fires, a named file that does not exist is reported,
  // a CSV file opens the CSV import and a file of another type without a loader is reported.
  void TakeStartFileFromArguments(const QStringList &Args);
  void TimerStartScriptTimer();
  void Cascade1Click();
  // File, Recently Used: one item per recent file, newest first; disabled while there is none.
  void MenRecentlyOpenedClick();
  // Loads the recent file at Index (0-based) by its extension; another type is refused.
  void RecentFileClick(int Index);

  // Clears PCAValid and tells every window that the data changed (same data set).
  void DataChanged();
  // The status bar idle: "-", the idle text, the progress bars hidden at 0.
  void ResetStatusBar();
  // "Varelo - " and the file name in lower case.
  void ShowFileInCaption(const QString &FileName);
  // After a save wrote FileName (Written, as WritePinnedFile gives it) in the format of Ext: it
  // becomes the data set's file, pinned so, and with Caption it shows in the caption and heads the
  // recent files; a format other than "idt" is noted for the save question; then the stored-file
  // message.
  void DataFileSaved(const QString &FileName, const QString &Ext, bool Caption,
                     const TPathPin &Written);

  // File menu: loading (after the save question), saving through UnivSaveDlg, deleting and
  // reverting (frmfilecommands.cpp).
  Q_INVOKABLE void LoadASCFile1Click();
  Q_INVOKABLE void LoadAsCSVClick();
  // The CSV import dialog on FileName, then the file read with the choice made there
  // (LoadCSVFile). The save question is the caller's.
  void ImportCSVFile(const QString &FileName);
  // FileName read with Choice as the current data set; cells that could take no value are left
  // empty and named in a warning, a file that cannot be read is reported and changes nothing.
  void LoadCSVFile(const QString &FileName, const TCSVImportChoice &Choice);
  Q_INVOKABLE void MenLoadXMLFormatClick();
  Q_INVOKABLE void BFOpenXLSFormat1Click();
  Q_INVOKABLE void BFASCfromClipboard1Click();
  Q_INVOKABLE void MenSimpleTextImportClick();
  Q_INVOKABLE void MenExtractFromTextClick();
  Q_INVOKABLE void Revert1Click();
  Q_INVOKABLE void SBSaveIDTClick();
  Q_INVOKABLE void ASCFormat1Click();
  Q_INVOKABLE void SaveAsCSVClick();
  Q_INVOKABLE void SaveDataAsXMLClick();
  Q_INVOKABLE void TextFile1Click();
  Q_INVOKABLE void MatLabScript1Click();
  Q_INVOKABLE void DeleteIDTFile1Click();
  Q_INVOKABLE void DeleteASCFile1Click();
  // The browser lists the files of that extension; the one chosen is deleted.
  void DeleteDataFile(const QString &Ext);
  // Runs UnivSaveDlg with the parameters of Ext; the chosen name, empty when cancelled.
  QString AskSaveName(const QString &Ext);
  // The save dialog of every save command: the data-file browser in its save mode.
  TUnivSaveDialog *UnivSaveDlg = nullptr;

  // Edit menu: transposing, deleting, copying, zeroing, mirroring, serializing and the entries
  // of the matrix window (frmeditcommands.cpp).
  Q_INVOKABLE void TransposeMatrix1Click();
  Q_INVOKABLE void MenDelColsClick();
  Q_INVOKABLE void MenDelRowsClick();
  Q_INVOKABLE void DeleteMarkedColumnsClick();
  // Also run by the analysis windows that remove marked objects.
  Q_INVOKABLE void DeleteMarkedRowsClick();
  Q_INVOKABLE void MenDeleteUnmarkedColumnsClick();
  Q_INVOKABLE void MenDeleteUnmarkedRowsClick();
  Q_INVOKABLE void menCopyColClick();
  Q_INVOKABLE void MenCopyRowClick();
  Q_INVOKABLE void MenCopyToClInfClick();
  Q_INVOKABLE void MenCopyFromClInfClick();
  Q_INVOKABLE void MenSetZeroColumnsClick();
  Q_INVOKABLE void MenSetZeroRowsClick();
  Q_INVOKABLE void MenSetZeroMarkedColsClick();
  Q_INVOKABLE void MenSetZeroMarkesRowsClick();
  Q_INVOKABLE void MenSetZeroMarkedCellsClick();
  Q_INVOKABLE void MirrorColumnsClick();
  Q_INVOKABLE void MirrorRowsClick();
  Q_INVOKABLE void SerializeDataMatrixClick();
  Q_INVOKABLE void MenEditColHeadingsClick();
  Q_INVOKABLE void MenEditRowHeadingsClick();
  Q_INVOKABLE void MenEditCommentClick();
  Q_INVOKABLE void CopytoRowHeadingsClick();
  Q_INVOKABLE void MenEditResetDataClick();
  Q_INVOKABLE void BFFileNew1Click();
  Q_INVOKABLE void ResizeDataMatrix1Click();
  // Column 2 becomes the running sum of column 1.
  Q_INVOKABLE void Integral1Click();
  // The program in front.
  Q_INVOKABLE void cliDemonParamsChange();
  // The largest table (in cells) that serializing may make.
  int64_t SerializeCap = 500'000'000;

  // Matrix Clipboard menu (frmmatclipcommands.cpp).
  Q_INVOKABLE void MenMatClipdbStoreMatrixClick();
  Q_INVOKABLE void MenMatClipdbStoreColsClick();
  Q_INVOKABLE void MenMatClipdbStoreRowsClick();
  Q_INVOKABLE void MenMatClipdbStoreClassesClick();
  Q_INVOKABLE void MenMatClipdbStoreMarkedColsClick();
  Q_INVOKABLE void MenMatClipdbStoreMarkedRowsClick();
  Q_INVOKABLE void MenMatrixClipboardClick();
  Q_INVOKABLE void MenClearMatClipbdClick();
  Q_INVOKABLE void MenLoadDataMatrixfromClipbdClick();

  // Scripts menu and tool buttons, Python presence (frmscriptcommands.cpp).
  // The Python editor button, the Python scripts submenu and the AdaBoost model enabled or not;
  // disabled, their English captions and hint carry the installation hint.
  void EnablePythonFeatures(bool Enabled);
  // The script list (TFrmVrloScripts) for VrloPascal or Python; the Install commands then run
  // its install command.
  void MenVrloPasScriptCreateEditRunClick();
  void MenInstallVrloPasScriptClick();
  void MenPyScriptCreateEditRunClick();
  void MenInstallPyScriptClick();
  // The script search for VrloPascal scripts.
  void MenSearchScriptsClick();
  // The clipboard's text into a free page of the VrloPascal or Python editor.
  void MenVrloPasScriptExtractClipbdClick();
  void MenPyScriptExtractClipbdClick();
  // The editor when it is visible, else the script list of its language.
  void ScriptEditClick();
  void SButPyScriptClick();

  // User script buttons (frmuserscripts.cpp): runs the script of button Tag (1..9); a failing
  // one is opened in its editor.
  void UserScriptButtonClick(int Tag);
  const std::vector<QToolButton *> &UserScriptButtons() const { return FUserScriptButtons; }

  // Setup and Help menus, info box and favourites (frmsetupcommands.cpp).
  // Shows the preferences on page PageIndex (0 directories, 1 general options, 2 script
  // editor) and applies and stores them on OK; over the window of From when one asks, which gets
  // its activation and focus back.
  void BringUpPreferences(int PageIndex, QWidget *From = nullptr);
  void General1Click();
  // A colour theme for every open plot window; the first one stores its colours for new ones.
  void ColorMercuryClick();
  void Jupiter1Click();
  void Saturn1Click();
  void Neptun1Click();
  // The desktop colour from the colour dialog, stored as "DesktopColor".
  void DesktopBackground1Click();
  // The class colour editor (TFrmClCol); OK announces the colours and frees the editor.
  void MenAssignClassColors1Click();
  void About1Click();
  void BFTutorial1Click();
  // The chosen language file becomes "varelo.itl" for the next start.
  void BFLanguage1Click();
  // The mark colours (TFrmMarkColors); the colours are announced in any case.
  void MenMarkColorsClick();
  // The class symbols (TFrmAssignClSy).
  void MenAssignClassSymbolsClick();
  // The favourite entries of File, Favorites made again from the favourites list.
  void MenFavoritesClick();
  // Loads the favourite at Tag (after the save question), not entered in the recent files.
  void MenFavoriteItemClick(int Tag);
  void MenAddFavosClick();
  void MenEditFavsClick();
  // Fetches the info page and shows or hides the info box when it arrives.
  void FetchInfoBox();
  // The info box's close button.
  void SButOKClick();
  TInfoBoxPanel *PnlInfobox = nullptr;
  TInfoBoxFetcher *InfoBoxFetcher = nullptr;
  // The address of the info page (the maker's page unless a test sets another).
  QString InfoPageAddress;
  // The colour dialog of the desktop colour: false when cancelled.
  std::function<bool(TColor &Color)> OnChooseDesktopColor;
  // The Setup dialogs once they were first used (they are kept).
  TFrmSetupGeneral *FrmSetupGeneral = nullptr;
  TFrmLanguage *FrmLanguage = nullptr;
  TFrmFavorites *FrmFavorites = nullptr;
  TFrmVrloAbout *FrmVrloAbout = nullptr;

 protected:
  void showEvent(QShowEvent *event) override;
  void closeEvent(QCloseEvent *event) override;

 private:
  void FormCreate();
  void FormShow();
  // The data file of the last run ("DataFile"; a name without folder in WorkDir), unless it is
  // the unnamed one; a missing file is passed over in silence.
  void OpenLastDataFile();
  bool FormCloseQuery();
  // The script editors ask about their unsaved scripts: false when one stays open (Cancel).
  bool CloseScriptEditors();
  // Closes every other window of the program, once the main window closes.
  void CloseOtherWindows();
  void FormDestroy();
  // "EditorPos": the data editor's left, top, width and height, read when it is opened again.
  void StoreEditorPos();
  void BuildMenu();
  void AddMenuItems(QWidget *menu, const std::vector<TMenuItemDef> &items);
  void BuildToolButtons();
  void BuildStatusBar();
  void ConnectCommands();
  void ConnectLaunchers();
  void ConnectConfigLaunchers();
  // The File, Edit and Matrix Clipboard commands above, enabled as far as their windows exist.
  void ConnectDataCommands();
  // The save question's and the save commands' dialog events.
  void SetUpSaveDialog();
  // The stored-file message.
  void ShowFileStored(const QString &FileName);
  // Stores the rows (columns) into the slot the chooser gives, under DefaultName.
  void StoreInMatClipboard(const std::vector<int> &Cols, const std::vector<int> &Rows,
                           bool WithComment, const char *DefaultName);
  // The client height of the window without the tool-button panel and the status bar.
  int AvailableHeight() const;
  // The matrix window at the left edge, 281 wide, as high as the desktop allows.
  void PlaceMatrixWindow();
  void CheckPythonFolder();
  // Up to nine buttons on BvCustScripts from the "installbtn" tags of the script folder.
  void BuildUserScriptButtons();
  void ConnectScriptCommands();
  // Language 0 VrloPascal, 1 Python.
  void OpenScriptList(int Language, bool Install);
  void OpenEditorOrScriptList(int Language);
  void ExtractScriptFromClipboard(int Language);
  // The editor of Language after Prepare in the normal state, entered in the window list and
  // shown (in front).
  void ShowScriptEditor(int Language, const std::function<void()> &Prepare);
  // A failed button run: the script in its editor, the editor shown.
  void OpenFailedScript(int Language, const QString &FName);
  int RunPythonButtonScript(const QString &FName, const QStringList &Script);
  // Maximised on the work area (and inside it when restored).
  void FitToWorkArea();
  // "BlockUpdates" set: the update command disabled; else the update list is checked and a newer
  // release offered.
  void CheckForUpdates();
  void CopyHelpFile();
  void CBoxOpenWIndowsClick(int index);
  // The window at that place of the window list restored when minimised, shown and in front.
  void ShowListedWindow(int Position);
  // An ".idt", ".asc" or ".xml" file loaded by its loader (added to the recent files); false,
  // and nothing done, for another extension.
  bool LoadDataFile(const QString &FileName);
  // A file that the opener has no loader for: a CSV file goes to the CSV import after the save
  // question, another type is reported by name and reason. False when the question kept the data.
  bool OpenFileWithoutLoader(const QString &FileName);
  // The steps after any data file loaded into the current data set; the matrix window then shows
  // MatrixPage (0 survey, 3 comment) with its scaling toggle working or not. Read's pin becomes
  // the data file's (none for a load that a script made); Read and Reader go to KeepMasterPage.
  void DataSetLoaded(const QString &FileName, bool AddToRecent, int MatrixPage, bool ScalingToggle,
                     TReadFile Read = {}, TMasterFileReader Reader = {});
  // The steps after a native data file loaded into the current data set, its chart windows
  // opened again.
  void NativeFileLoaded(const QString &FileName, bool AddToRecent, TReadFile Read = {},
                        bool AcceptNewer = false);
  // The message for a data file that Read refused to open (a missing one also leaves the recent
  // files).
  void ShowRefusedRead(const QString &FileName, const TPinnedRead &Read);
  // Fills the hooks of shell/mainwindowhooks.h.
  void ConnectMainWindowHooks();
  void ShowError(const QString &Key, const QStringList &Params);
  // The Setup and Help commands, the favourites and the info box wired.
  void ConnectSetupCommands();
  // The label "BF_Varelo Videos" on the tool-button panel.
  void BuildVideoLabel();
  void ApplyColorTheme(int Theme);
  // The preferences just stored applied to the data grid, the windows and the desktop.
  void ApplyPreferences();
  // The translated Key with Params, then where and why reading FileName failed (Fallback when
  // the reader left no record).
  void ShowReadFailure(const QString &Key, const QStringList &Params, const QString &FileName,
                       const TReadFailure &Failure, const QString &Fallback = QString());

  TDesktopArea *FDesktop = nullptr;
  QToolBar *PnlShortCuts = nullptr;
  QComboBox *CBoxOpenWIndows = nullptr;
  QLabel *StatPanels[2] = {nullptr, nullptr};
  QWidget *PnlStatus = nullptr;
  QProgressBar *PBarMain = nullptr;
  QProgressBar *PBarScript = nullptr;
  QToolButton *SButAbortScript = nullptr;
  std::unique_ptr<TMainScriptBar> FScriptBar;
  bool FShown = false;
  // Exit has asked the save question already; the close box asks it in FormCloseQuery.
  bool FSaveQuestionAsked = false;
  // The main window agreed to close: the program ends.
  bool FEnding = false;
  QTimer *TimerStartScript = nullptr;
  QString FMissingArgFile;
  // A file named on the command line that the opener has no loader for.
  QString FArgFileWithoutLoader;
  std::vector<QAction *> FWindowMenuEntries;
  QWidget *BvCustScripts = nullptr;
  std::vector<QToolButton *> FUserScriptButtons;
};

// The program's main window while it exists.
inline TFrmVarelo *FrmVarelo = nullptr;

// Enters Form in the window list and selects its entry in the main window's list of open
// windows, as a window does when it is activated.
void EnterInWindowList(QObject *Form, const QString &Caption);
// Removes Form from the window list and refreshes the list of open windows (on closing).
void LeaveWindowList(QObject *Form);
// Enters Form (with EnterInWindowList) each time it becomes the active window, free or on the
// desktop.
void ListWhenActivated(QWidget *Form, const QString &Caption);
// Shows Form (restored when it was minimised), free or on the desktop, in front and active: a
// window that gets a new result, or that the user asks for, comes to the front.
void BringWindowToFront(QWidget *Form);

// The error box of a window whose factory or launch steps threw.
void ShowWindowNotOpened(const QString &ClassName, const std::exception &Error);

// The number of chart windows per column that Tile places: round((Available - 5) / WinHeight),
// halves to even, limited to 1..4.
int PlotsPerColumn(int Available, int WinHeight);

// Attach: an MDI child of the main window's desktop of the same size at left 110, top 130.
// Otherwise a free top-level window at left 200, top 200 of the screen, size kept. Either way the
// window ends in the normal state.
void AttachFormToDesktop(QWidget *Form, bool Attach);
// Form in a new frame on the desktop (not shown), never smaller than Form allows.
QMdiSubWindow *NewDesktopFrame(QWidget *Form);
