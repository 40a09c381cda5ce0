// TFrmSetupGeneral, the preferences dialog: the program's folders, its general options and the
// settings of the script editors on three pages, shown filled from TPreferences and read back
// into it when the user confirms.
#pragma once

#include "shell/frmsmalldialog.h"
#include "shell/preferences.h"

#include <functional>

class QButtonGroup;
class QCheckBox;
class QComboBox;
class QLineEdit;
class QPushButton;
class QTabWidget;
class QToolButton;
class TColSel;
class TNumIO2;

class TFrmSetupGeneral : public TSmallDialog {
  Q_OBJECT

 public:
  explicit TFrmSetupGeneral(QWidget *parent = nullptr);

  // The controls show P (fonts and colours as far as the lists hold them).
  void ShowPreferences(const TPreferences &P);
  // What the controls show.
  TPreferences Preferences() const;

  // Width and height of the plot window that had the focus when the dialog was opened.
  int FocWinWid = 0, FocWinHgt = 0;

  // The folder chooser (caption, start folder): the chosen folder, empty when cancelled.
  std::function<QString(const QString &Caption, const QString &Start)> OnChooseFolder;
  // The file chooser (filter, folder): the chosen file, empty when cancelled.
  std::function<QString(const QString &Filter, const QString &Folder)> OnChooseFile;
  // The colour dialog: false when cancelled.
  std::function<bool(TColor &Color)> OnChooseColor;
  // The data grid's font while it is chosen (name, size).
  std::function<void(const QString &Name, int Size)> OnEditorFontChosen;

  QTabWidget *PCSetup = nullptr;
  QWidget *TSDirs = nullptr, *TSGeneral = nullptr, *TSEditor = nullptr;
  QToolButton *SButOK = nullptr, *SButHelp = nullptr;
  QPushButton *BButCancel = nullptr;

  QLineEdit *EdWorkDir = nullptr, *EdScriptDir = nullptr, *EdScratchDir = nullptr;
  QLineEdit *EdHomeDir = nullptr, *EdPythonDir = nullptr;
  QToolButton *SButSelWorkDir = nullptr, *SButSelScriptDir = nullptr, *SButSelScratchDir = nullptr;

  TNumIO2 *NIOTabPrecis = nullptr, *NIOExportPrecis = nullptr, *NIOWinW = nullptr,
          *NIOWinH = nullptr, *NIOIndef = nullptr, *NIOMaxActLogSize = nullptr;
  QCheckBox *CBoxClipFullPrec = nullptr, *CBoxShowInMsgFailure = nullptr,
            *CBoxAdjustEdiSize = nullptr, *CBoxAutoDropDownWndList = nullptr,
            *CBoxUseTabs = nullptr, *CBoxWordstarEdit = nullptr, *CBoxUnivDenseEst = nullptr,
            *CBoxCloseOnEscape = nullptr;
  QPushButton *BitBtn1 = nullptr;
  QComboBox *CBoxCSVSep = nullptr, *CBoxAutoAdvance = nullptr, *CBoxActionLogMode = nullptr;
  QComboBox *CBoxFontNameNumEdit = nullptr, *CBoxFontSizeNumEdit = nullptr;
  QComboBox *CBoxFontNamePrinter = nullptr, *CBoxFontSizePrinter = nullptr;
  TColSel *ColSelDesktop = nullptr;
  QToolButton *SButDesktopColor = nullptr;

  QLineEdit *EdScriptTempl = nullptr, *EdPyScriptTempl = nullptr;
  QToolButton *SButSelScrTempl = nullptr, *SbutSelPyScript = nullptr;
  QComboBox *CBoxFontNameScript = nullptr, *CBoxFontSizeScript = nullptr;
  TColSel *CSelComment = nullptr, *CSelNormalText = nullptr, *CSelReserved = nullptr,
          *CSelBkg = nullptr, *CSelSelectionBg = nullptr;
  QButtonGroup *RGKeyMapping = nullptr;
  TNumIO2 *NIORightMarg = nullptr, *NIOScrMetaAnal = nullptr;

  // OK: closes with OK only for an acceptable scratch folder, else says why.
  void SButOKClick();
  void SButHelpClick();
  void BitBtn1Click();
  void SButDesktopColorClick();
  void SButSelWorkDirClick();
  void SButSelScratchDirClick();
  void SButSelScriptDirClick();
  void SButSelScrTemplClick();
  void SbutSelPyScriptClick();
  void CBoxActionLogModeChange();
  void CBoxFontNameNumEditChange();

 protected:
  // Return presses OK, from any control that leaves it to the window.
  void keyPressEvent(QKeyEvent *event) override;

 private:
  void FormCreate();
  QWidget *BuildDirsPage();
  QWidget *BuildGeneralPage();
  QWidget *BuildEditorPage();
  void ChooseFolder(QLineEdit *Edit, const char *CaptionKey);
  void ChooseTemplate(QLineEdit *Edit, const QString &Filter);
  void FillFontLists();

  bool FShowing = false;  // the controls are being filled: no font is applied
};
