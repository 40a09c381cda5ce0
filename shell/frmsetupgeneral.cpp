// The preferences dialog: its three pages, filling and reading them, the choosers and OK.
#include "shell/frmsetupgeneral.h"

#include "controls/colsel.h"
#include "controls/frmseldir.h"
#include "controls/messagedialog.h"
#include "controls/numcommit.h"
#include "controls/numio2.h"
#include "controls/translator.h"
#include "foundation/colors.h"
#include "foundation/filefilters.h"
#include "shell/commdata.h"
#include "shell/helptopics.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QColorDialog>
#include <QComboBox>
#include <QFileDialog>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>

namespace {

// Returns an empty string when the user cancels, which ChooseFolder takes as leaving the edit
// field alone.
QString ChooseFolderWithDialog(const QString &Caption, const QString &Start) {
  TFrmSelDir dialog;
  dialog.setWindowTitle(Caption);
  dialog.IniDir = Start;
  // The condition is evaluated each time it is called, so it follows the setting in force and a
  // calculation that is running at that moment, not the state of the check box on the preferences
  // form.
  dialog.MayCloseOnEscape = [] { return CloseOnEscape && !CalculationRunning; };
  return dialog.exec() == QDialog::Accepted ? dialog.FldTree->Directory() : QString();
}

// Cancelling yields an empty string, the same signal the folder chooser gives. Filter arrives as
// caption and pattern pairs separated by bars and is converted for Qt here.
QString ChooseFileWithDialog(const QString &Filter, const QString &Folder) {
  return QFileDialog::getOpenFileName(nullptr, QString(), Folder, DialogFilterText(Filter));
}

// Color is both the starting colour and the result. It is written only when a colour was picked:
// Qt reports a cancelled dialog as an invalid QColor, and then the caller's value stays as it was.
bool ChooseColorWithDialog(TColor &Color) {
  const QColor c = QColorDialog::getColor(TColorToQColor(Color));
  if (!c.isValid()) return false;
  Color = QColorToTColor(c);
  return true;
}

// Hands back the same pointer with its concrete type, so a widget can be created, named and
// assigned to its field in one expression.
template <class T>
T *Named(T *Widget, const char *Name) {
  Widget->setObjectName(QLatin1String(Name));
  return Widget;
}

QCheckBox *NewCheckBox(QWidget *Owner, const char *Name, const char *Caption) {
  return Named(new QCheckBox(QLatin1String(Caption), Owner), Name);
}

// Low and High are the limits of the number field. They are doubles even for itInt fields, so that
// one helper serves both whole numbers and the wide range of NIOIndef.
TNumIO2 *NewNumber(QWidget *Owner, const char *Name, double Low, double High, TInFormat Format) {
  auto *n = Named(new TNumIO2(Owner), Name);
  n->SetInputFormat(Format);
  n->SetRangeLow(Low);
  n->SetRangeHigh(High);
  n->setFixedHeight(24);
  return n;
}

// Items may be empty; the font name lists start that way and get their entries from FillFontLists.
// With entries, Qt selects the first one as soon as it is added, so such a list starts at index 0
// and not at -1.
QComboBox *NewList(QWidget *Owner, const char *Name, const QStringList &Items) {
  auto *c = Named(new QComboBox(Owner), Name);
  c->addItems(Items);
  return c;
}

TColSel *NewColorSelector(QWidget *Owner, const char *Name) {
  auto *c = Named(new TColSel(Owner), Name);
  c->SetAllColorEditFlags();
  c->Loaded();
  c->setMinimumWidth(140);
  return c;
}

QToolButton *NewChooserButton(QWidget *Owner, const char *Name) {
  auto *b = Named(new QToolButton(Owner), Name);
  b->setText(QStringLiteral("..."));
  return b;
}

// Both ends are included, so entry i stands for size Low + i: SizeItems(6, 11) gives six entries
// and index 3 is size 9. The code that fills and reads the size lists uses the constant 6 for this
// offset, so a different Low must be changed there as well.
QStringList SizeItems(int Low, int High) {
  QStringList items;
  for (int s = Low; s <= High; ++s) items << QString::number(s);
  return items;
}

// A row of an edit field and its chooser button.
QWidget *EditWithButton(QWidget *Owner, QLineEdit *Edit, QToolButton *Button) {
  auto *row = new QWidget(Owner);
  auto *layout = new QHBoxLayout(row);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addWidget(Edit, 1);
  // A null Button is accepted and gives a row holding just the edit field.
  if (Button) layout->addWidget(Button);
  return row;
}

QLabel *Caption(QWidget *Owner, const char *Text) {
  return new QLabel(QLatin1String(Text), Owner);
}

// An empty Text clears the selection. So does a text that is not in the list, because findText
// then returns -1. The match is exact and case sensitive, which is why callers first turn a font
// name into the list's own spelling with FontListEntry.
void SelectText(QComboBox *Box, const QString &Text) {
  Box->setCurrentIndex(Text.isEmpty() ? -1 : Box->findText(Text));
}

}  // namespace

// The three chooser hooks start out as the real dialogs and can be replaced, for instance to run
// the form without user interaction. The slots test a hook before calling it, so an empty one just
// makes its button do nothing. FormCreate has to come before Translate, since it creates the
// widgets that carry the captions.
TFrmSetupGeneral::TFrmSetupGeneral(QWidget *parent)
    : TSmallDialog(parent),
      OnChooseFolder(ChooseFolderWithDialog),
      OnChooseFile(ChooseFileWithDialog),
      OnChooseColor(ChooseColorWithDialog) {
  setObjectName(QStringLiteral("FrmSetupGeneral"));
  setWindowTitle(QStringLiteral("BF_Preferences"));
  FormCreate();
  Translate();
}

// Builds the frame, then the pages, then connects the buttons. The pages must exist before
// FillFontLists runs, because it adds entries to lists that the page builders create.
void TFrmSetupGeneral::FormCreate() {
  auto *layout = new QVBoxLayout(this);
  auto *bar = new QHBoxLayout;
  SButOK = Named(new QToolButton(this), "SButOK");
  SButOK->setText(QStringLiteral("OK"));
  SButOK->setToolTip(QStringLiteral("BF_accept changes"));
  SButHelp = Named(new QToolButton(this), "SButHelp");
  SButHelp->setText(QStringLiteral("?"));
  SButHelp->setToolTip(QStringLiteral("BF_Help"));
  BButCancel = Named(new QPushButton(QStringLiteral("BF_Cancel"), this), "BButCancel");
  // A push button in a dialog is auto-default unless told otherwise and would then react to Enter
  // while it has the focus. Switched off, the key travels on to keyPressEvent, which treats it as
  // OK.
  BButCancel->setAutoDefault(false);
  bar->addWidget(SButHelp);
  bar->addStretch(1);
  bar->addWidget(SButOK);
  bar->addWidget(BButCancel);

  PCSetup = Named(new QTabWidget(this), "PCSetup");
  TSDirs = BuildDirsPage();
  TSGeneral = BuildGeneralPage();
  TSEditor = BuildEditorPage();
  // The order of the tabs is tied to the topics array in SButHelpClick, which is indexed by the
  // current tab. Moving or inserting a page means changing that array too.
  PCSetup->addTab(TSDirs, QStringLiteral("BF_Directories"));
  PCSetup->addTab(TSGeneral, QStringLiteral("BF_General Options"));
  PCSetup->addTab(TSEditor, QStringLiteral("BF_Script Editor"));
  layout->addWidget(PCSetup, 1);
  layout->addLayout(bar);

  // OK goes to SButOKClick and not straight to accept, since the entries must pass its checks
  // first. Cancel needs no checks and rejects directly.
  connect(SButOK, &QToolButton::clicked, this, &TFrmSetupGeneral::SButOKClick);
  connect(SButHelp, &QToolButton::clicked, this, &TFrmSetupGeneral::SButHelpClick);
  connect(BButCancel, &QPushButton::clicked, this, &QDialog::reject);
  // The editor font list is already connected at this point, so adding its first entry fires
  // CBoxFontNameNumEditChange. The constructor's initialiser list sets no OnEditorFontChosen, and
  // that slot returns early while the hook is empty.
  FillFontLists();
}

QWidget *TFrmSetupGeneral::BuildDirsPage() {
  auto *page = Named(new QWidget(this), "TSDirs");
  auto *form = new QFormLayout(page);
  EdWorkDir = Named(new QLineEdit(page), "EdWorkDir");
  EdScriptDir = Named(new QLineEdit(page), "EdScriptDir");
  EdScratchDir = Named(new QLineEdit(page), "EdScratchDir");
  EdHomeDir = Named(new QLineEdit(page), "EdHomeDir");
  EdPythonDir = Named(new QLineEdit(page), "EdPythonDir");
  // These two folders are shown but cannot be edited. They still matter on OK, where the scratch
  // folder is compared with them, and Preferences passes them back unchanged.
  EdHomeDir->setReadOnly(true);
  EdPythonDir->setReadOnly(true);
  SButSelWorkDir = NewChooserButton(page, "SButSelWorkDir");
  SButSelScriptDir = NewChooserButton(page, "SButSelScriptDir");
  SButSelScratchDir = NewChooserButton(page, "SButSelScratchDir");
  form->addRow(Caption(page, "BF_Working Directory"),
               EditWithButton(page, EdWorkDir, SButSelWorkDir));
  form->addRow(Caption(page, "BF_Script Directory"),
               EditWithButton(page, EdScriptDir, SButSelScriptDir));
  form->addRow(Caption(page, "BF_Scratch Directory"),
               EditWithButton(page, EdScratchDir, SButSelScratchDir));
  form->addRow(Caption(page, "BF_Home Directory"), EdHomeDir);
  form->addRow(Caption(page, "BF_Python Directory"), EdPythonDir);
  connect(SButSelWorkDir, &QToolButton::clicked, this, &TFrmSetupGeneral::SButSelWorkDirClick);
  connect(SButSelScriptDir, &QToolButton::clicked, this, &TFrmSetupGeneral::SButSelScriptDirClick);
  connect(SButSelScratchDir, &QToolButton::clicked, this,
          &TFrmSetupGeneral::SButSelScratchDirClick);
  return page;
}

// Settings are laid out in two columns of equal stretch, with values and lists on the left and
// check boxes on the right. Several lists store their bare index as the setting, so the order of
// their entries is part of the stored data.
QWidget *TFrmSetupGeneral::BuildGeneralPage() {
  auto *page = Named(new QWidget(this), "TSGeneral");
  auto *columns = new QHBoxLayout(page);
  auto *left = new QFormLayout;
  auto *right = new QVBoxLayout;
  columns->addLayout(left, 1);
  columns->addLayout(right, 1);

  NIOTabPrecis = NewNumber(page, "NIOTabPrecis", 0, 15, itInt);
  NIOExportPrecis = NewNumber(page, "NIOExportPrecis", 1, 30, itInt);
  NIOWinW = NewNumber(page, "NIOWinW", 100, 4000, itInt);
  NIOWinH = NewNumber(page, "NIOWinH", 100, 4000, itInt);
  // The limits lie just inside the range of a double, whose largest value is about 1.797e308, so
  // practically any number can serve as the indefinite value.
  NIOIndef = NewNumber(page, "NIOIndef", -1.7e308, 1.7e308, itDynamic);
  NIOMaxActLogSize = NewNumber(page, "NIOMaxActLogSize", 10, 1000000, itInt);
  NIOMaxActLogSize->SetRightText(QStringLiteral("kB"));
  BitBtn1 = Named(new QPushButton(QStringLiteral("BF_Use dimensions of active data window"), page),
                  "BitBtn1");
  BitBtn1->setAutoDefault(false);
  // CSVSeparatorIndex holds the position in this list: 2 means the semicolon and 3 the tab.
  // Reordering the entries would change the meaning of stored settings.
  CBoxCSVSep = NewList(
      page, "CBoxCSVSep",
      {QStringLiteral(","), QStringLiteral(":"), QStringLiteral(";"), QStringLiteral("BF_tab")});
  // Preferences casts the index to TAutoAdvanceMode, so the entries must stay in the order of that
  // enumeration.
  CBoxAutoAdvance = NewList(
      page, "CBoxAutoAdvance",
      {QStringLiteral("BF_off"), QStringLiteral("BF_vertical"), QStringLiteral("BF_horizontal")});
  ColSelDesktop = NewColorSelector(page, "ColSelDesktop");
  SButDesktopColor = NewChooserButton(page, "SButDesktopColor");
  CBoxFontNameNumEdit = NewList(page, "CBoxFontNameNumEdit", {});
  CBoxFontSizeNumEdit = NewList(page, "CBoxFontSizeNumEdit", SizeItems(6, 11));
  CBoxFontNamePrinter = NewList(page, "CBoxFontNamePrinter", {});
  CBoxFontSizePrinter = NewList(page, "CBoxFontSizePrinter", SizeItems(6, 11));
  // Positions 0, 1 and 2 are the values of ActionLogLevel. CBoxActionLogModeChange relies on 1 and
  // 2 being the levels that write a log.
  CBoxActionLogMode =
      NewList(page, "CBoxActionLogMode",
              {QStringLiteral("BF_action log off"), QStringLiteral("BF_commands only"),
               QStringLiteral("BF_log everything")});

  // Puts two widgets side by side in one form row. The first takes the spare width while the
  // second keeps its natural size, and adding them to the layout makes the new row their parent.
  auto pair = [page](QWidget *a, QWidget *b) {
    auto *row = new QWidget(page);
    auto *l = new QHBoxLayout(row);
    l->setContentsMargins(0, 0, 0, 0);
    l->addWidget(a, 1);
    l->addWidget(b);
    return row;
  };
  left->addRow(Caption(page, "BF_Table Display Precision"), NIOTabPrecis);
  left->addRow(Caption(page, "BF_No. of Significant Export Digits"), NIOExportPrecis);
  left->addRow(Caption(page, "BF_Default Window Width"), NIOWinW);
  left->addRow(Caption(page, "BF_Default Window Height"), NIOWinH);
  left->addRow(BitBtn1);
  left->addRow(Caption(page, "BF_CSV Separator"), CBoxCSVSep);
  left->addRow(Caption(page, "BF_Indefinite Value"), NIOIndef);
  left->addRow(Caption(page, "BF_Auto Advance after Enter"), CBoxAutoAdvance);
  left->addRow(Caption(page, "BF_Desktop Color"), pair(ColSelDesktop, SButDesktopColor));
  left->addRow(Caption(page, "BF_Editor Font"), pair(CBoxFontNameNumEdit, CBoxFontSizeNumEdit));
  left->addRow(Caption(page, "BF_Printer Font"), pair(CBoxFontNamePrinter, CBoxFontSizePrinter));
  left->addRow(Caption(page, "BF_Action Log:"), CBoxActionLogMode);
  left->addRow(Caption(page, "BF_Max. Log Size"), NIOMaxActLogSize);

  CBoxClipFullPrec =
      NewCheckBox(page, "CBoxClipFullPrec", "BF_Use full precision when copying to clipboard");
  CBoxShowInMsgFailure =
      NewCheckBox(page, "CBoxShowInMsgFailure", "BF_Display external control error messages");
  CBoxAdjustEdiSize =
      NewCheckBox(page, "CBoxAdjustEdiSize", "BF_Adjust size of editor to main form when opening");
  CBoxAutoDropDownWndList = NewCheckBox(page, "CBoxAutoDropDownWndList",
                                        "BF_Automatic dropdown of the List of Open Windows");
  CBoxUseTabs = NewCheckBox(page, "CBoxUseTabs", "BF_Replace multiple spaces by tabs when copying");
  CBoxWordstarEdit =
      NewCheckBox(page, "CBoxWordstarEdit", "BF_Use classic keyboard short cuts in text editors");
  CBoxUnivDenseEst = NewCheckBox(page, "CBoxUnivDenseEst",
                                 "BF_Univariate density estimation in diagrams (slow!) ");
  CBoxCloseOnEscape = NewCheckBox(page, "CBoxCloseOnEscape", "BF_Use <ESC> to close forms");
  // The order in this list is the order of the boxes on the page.
  for (QCheckBox *b :
       {CBoxClipFullPrec, CBoxShowInMsgFailure, CBoxAdjustEdiSize, CBoxAutoDropDownWndList,
        CBoxUseTabs, CBoxWordstarEdit, CBoxUnivDenseEst, CBoxCloseOnEscape})
    right->addWidget(b);
  // The stretch takes up the remaining height, so the boxes stay together at the top.
  right->addStretch(1);

  connect(BitBtn1, &QPushButton::clicked, this, &TFrmSetupGeneral::BitBtn1Click);
  connect(SButDesktopColor, &QToolButton::clicked, this, &TFrmSetupGeneral::SButDesktopColorClick);
  connect(CBoxActionLogMode, &QComboBox::currentIndexChanged, this,
          &TFrmSetupGeneral::CBoxActionLogModeChange);
  // Name and size share one slot, which reads both lists and reports the pair. The printer font
  // lists are left out, because the hook concerns the editor font alone.
  for (QComboBox *box : {CBoxFontNameNumEdit, CBoxFontSizeNumEdit})
    connect(box, &QComboBox::currentIndexChanged, this,
            &TFrmSetupGeneral::CBoxFontNameNumEditChange);
  return page;
}

QWidget *TFrmSetupGeneral::BuildEditorPage() {
  auto *page = Named(new QWidget(this), "TSEditor");
  auto *form = new QFormLayout(page);
  EdScriptTempl = Named(new QLineEdit(page), "EdScriptTempl");
  EdPyScriptTempl = Named(new QLineEdit(page), "EdPyScriptTempl");
  SButSelScrTempl = NewChooserButton(page, "SButSelScrTempl");
  SbutSelPyScript = NewChooserButton(page, "SbutSelPyScript");
  CBoxFontNameScript = NewList(page, "CBoxFontNameScript", {});
  // This list runs to 14, whereas those on the general page end at 11, so the two ranges need
  // different limits when a size is shown. The offset of 6 is the same.
  CBoxFontSizeScript = NewList(page, "CBoxFontSizeScript", SizeItems(6, 14));
  CSelComment = NewColorSelector(page, "CSelComment");
  CSelNormalText = NewColorSelector(page, "CSelNormalText");
  CSelReserved = NewColorSelector(page, "CSelReserved");
  CSelBkg = NewColorSelector(page, "CSelBkg");
  CSelSelectionBg = NewColorSelector(page, "CSelSelectionBg");
  auto *keys = Named(new QGroupBox(QStringLiteral("BF_Key Mapping"), page), "GBKeyMapping");
  auto *keysLayout = new QHBoxLayout(keys);
  // A QButtonGroup is no widget and has no part in the layout. It makes the radio buttons
  // exclusive and gives them the ids 0 and 1, which are stored as KeyMapping; the group box does
  // the drawing.
  RGKeyMapping = new QButtonGroup(keys);
  RGKeyMapping->setObjectName(QStringLiteral("RGKeyMapping"));
  const char *mappings[] = {"BF_Standard Windows", "BF_Classic Wordstar"};
  for (int i = 0; i < 2; ++i) {
    auto *r = new QRadioButton(QLatin1String(mappings[i]), keys);
    r->setObjectName(QStringLiteral("RGKeyMapping%1").arg(i));
    RGKeyMapping->addButton(r, i);
    keysLayout->addWidget(r);
  }
  NIORightMarg = NewNumber(page, "NIORightMarg", 10, 500, itInt);
  NIORightMarg->SetRightText(TranslatedCaption(QStringLiteral("BF_columns")));
  // This value and the 25 below are starting values that stand until ShowPreferences overwrites
  // them.
  NIORightMarg->SetValue(80);
  NIOScrMetaAnal = NewNumber(page, "NIOScrMetaAnal", 1, 10000, itInt);
  NIOScrMetaAnal->SetRightText(TranslatedCaption(QStringLiteral("BF_lines")));
  NIOScrMetaAnal->SetValue(25);

  form->addRow(Caption(page, "BF_VrloPascal Script Template"),
               EditWithButton(page, EdScriptTempl, SButSelScrTempl));
  form->addRow(Caption(page, "BF_Python Script Template"),
               EditWithButton(page, EdPyScriptTempl, SbutSelPyScript));
  auto *font = new QWidget(page);
  auto *fontLayout = new QHBoxLayout(font);
  fontLayout->setContentsMargins(0, 0, 0, 0);
  fontLayout->addWidget(CBoxFontNameScript, 1);
  fontLayout->addWidget(CBoxFontSizeScript);
  form->addRow(Caption(page, "BF_Editor Font"), font);
  form->addRow(Caption(page, "BF_Comment"), CSelComment);
  form->addRow(Caption(page, "BF_Normal Text"), CSelNormalText);
  form->addRow(Caption(page, "BF_Reserved Words"), CSelReserved);
  form->addRow(Caption(page, "BF_Background"), CSelBkg);
  form->addRow(Caption(page, "BF_Selection"), CSelSelectionBg);
  form->addRow(keys);
  form->addRow(Caption(page, "BF_Right Edge Indicator"), NIORightMarg);
  form->addRow(Caption(page, "BF_Length of Meta Analysis"), NIOScrMetaAnal);
  connect(SButSelScrTempl, &QToolButton::clicked, this, &TFrmSetupGeneral::SButSelScrTemplClick);
  connect(SbutSelPyScript, &QToolButton::clicked, this, &TFrmSetupGeneral::SbutSelPyScriptClick);
  return page;
}

// The two editor lists share one set of names, fetched with the flag on; the printer list is
// fetched separately with the flag off. Selections are looked up by name and not by position, so
// the lists may differ in order.
void TFrmSetupGeneral::FillFontLists() {
  const QStringList sorted = PreferenceFontNames(true);
  CBoxFontNameNumEdit->addItems(sorted);
  CBoxFontNameScript->addItems(sorted);
  CBoxFontNamePrinter->addItems(PreferenceFontNames(false));
}

// Copies P into the controls. FShowing is set for the whole run so that selecting the editor font
// here is not reported through OnEditorFontChosen as if the user had picked it. An early return
// added in between would leave the flag set and silence the hook for good.
void TFrmSetupGeneral::ShowPreferences(const TPreferences &P) {
  FShowing = true;
  EdWorkDir->setText(P.WorkDir);
  EdScriptDir->setText(P.ScriptDir);
  EdScratchDir->setText(P.ScratchDir);
  EdHomeDir->setText(P.HomeDir);
  EdPythonDir->setText(P.PythonDir);

  NIOTabPrecis->SetValue(P.SSDecPlaces);
  NIOExportPrecis->SetValue(P.ExportPrecision);
  NIOWinW->SetValue(P.DefWinWidth);
  NIOWinH->SetValue(P.DefWinHeight);
  NIOIndef->SetValue(P.IndefValue);
  NIOMaxActLogSize->SetValue(P.ActionLogMaxSize);
  CBoxClipFullPrec->setChecked(P.ClipbdFullPrecis);
  CBoxCSVSep->setCurrentIndex(P.CSVSeparatorIndex);
  CBoxAutoAdvance->setCurrentIndex(P.AutoAdvance);
  ColSelDesktop->SetSelColor(P.DesktopColor);
  CBoxShowInMsgFailure->setChecked(P.CopyDataWarning);
  CBoxAdjustEdiSize->setChecked(P.AdjustEdiSize);
  CBoxAutoDropDownWndList->setChecked(P.AutoDDWndList);
  CBoxUseTabs->setChecked(P.UseTabsForCopy);
  CBoxWordstarEdit->setChecked(P.WordstarEdit);
  CBoxUnivDenseEst->setChecked(P.UnivDenseEst);
  CBoxCloseOnEscape->setChecked(P.CloseOnEscape);
  // Selects a font for the editor or the printer. A name the list does not have leaves the present
  // selection alone, so there is still a usable font. The size is forced into 6 to 11 before it
  // becomes an index: 9 gives index 3, while 14 is cut to 11 and gives index 5.
  auto showFont = [](QComboBox *names, QComboBox *sizes, const QString &name, int size) {
    QStringList items;
    for (int i = 0; i < names->count(); ++i) items << names->itemText(i);
    if (const QString entry = FontListEntry(items, name); !entry.isEmpty())
      SelectText(names, entry);
    sizes->setCurrentIndex(std::clamp(size, 6, 11) - 6);
  };
  showFont(CBoxFontNameNumEdit, CBoxFontSizeNumEdit, P.EditorFontName, P.EditorFontSize);
  showFont(CBoxFontNamePrinter, CBoxFontSizePrinter, P.PrinterFontName, P.PrinterFontSize);
  CBoxActionLogMode->setCurrentIndex(std::clamp(P.ActionLogLevel, 0, 2));
  // Called directly because Qt sends no change signal when the index stays the same. A new form
  // already stands at 0, so showing level 0 would otherwise leave the log size field enabled.
  CBoxActionLogModeChange();

  EdScriptTempl->setText(P.ScriptTemplate);
  EdPyScriptTempl->setText(P.PyScriptTemplate);
  QStringList scriptFonts;
  for (int i = 0; i < CBoxFontNameScript->count(); ++i)
    scriptFonts << CBoxFontNameScript->itemText(i);
  // In contrast to showFont, an unknown script font clears the selection, and Preferences then
  // returns an empty name.
  SelectText(CBoxFontNameScript, FontListEntry(scriptFonts, P.ScriptFontName));
  // A size of 0 means that none is set and is shown as no selection. Size 9 becomes index 3.
  CBoxFontSizeScript->setCurrentIndex(P.ScriptFontSize > 0 ? P.ScriptFontSize - 6 : -1);
  CSelComment->SetSelColor(P.ColorComment);
  CSelNormalText->SetSelColor(P.ColorText);
  CSelReserved->SetSelColor(P.ColorReserved);
  CSelBkg->SetSelColor(P.Background);
  CSelSelectionBg->SetSelColor(P.SelectionBg);
  // The clamp guarantees an existing id. QButtonGroup::button returns null for an unknown one, and
  // the call on it would crash; a KeyMapping of 5 selects button 1.
  RGKeyMapping->button(std::clamp(P.KeyMapping, 0, 1))->setChecked(true);
  NIORightMarg->SetValue(P.RightEdge);
  NIOScrMetaAnal->SetValue(P.ScrMetaAnal);
  FShowing = false;
}

// The reverse of ShowPreferences: a setting added to one has to be added to the other. It starts
// from a default TPreferences, so a member that has no control here comes back with its default
// and not with the value passed in earlier. It only reads the controls; the checks and corrections
// are made in SButOKClick, so call it after the dialog was accepted.
TPreferences TFrmSetupGeneral::Preferences() const {
  TPreferences P;
  P.WorkDir = EdWorkDir->text();
  P.ScriptDir = EdScriptDir->text();
  P.ScratchDir = EdScratchDir->text();
  P.HomeDir = EdHomeDir->text();
  P.PythonDir = EdPythonDir->text();

  P.SSDecPlaces = NIOTabPrecis->IntegerValue();
  P.ExportPrecision = NIOExportPrecis->IntegerValue();
  P.DefWinWidth = NIOWinW->IntegerValue();
  P.DefWinHeight = NIOWinH->IntegerValue();
  P.IndefValue = NIOIndef->Value();
  P.ActionLogMaxSize = NIOMaxActLogSize->IntegerValue();
  P.ClipbdFullPrecis = CBoxClipFullPrec->isChecked();
  P.CSVSeparatorIndex = CBoxCSVSep->currentIndex();
  // With nothing selected the index is -1, which max turns into 0, so the cast never receives a
  // negative value.
  P.AutoAdvance = TAutoAdvanceMode(std::max(CBoxAutoAdvance->currentIndex(), 0));
  P.DesktopColor = ColSelDesktop->SelColor();
  P.CopyDataWarning = CBoxShowInMsgFailure->isChecked();
  P.AdjustEdiSize = CBoxAdjustEdiSize->isChecked();
  P.AutoDDWndList = CBoxAutoDropDownWndList->isChecked();
  P.UseTabsForCopy = CBoxUseTabs->isChecked();
  P.WordstarEdit = CBoxWordstarEdit->isChecked();
  P.UnivDenseEst = CBoxUnivDenseEst->isChecked();
  P.CloseOnEscape = CBoxCloseOnEscape->isChecked();
  P.EditorFontName = CBoxFontNameNumEdit->currentText();
  // Undoes the offset used when showing: index 3 is size 9.
  P.EditorFontSize = CBoxFontSizeNumEdit->currentIndex() + 6;
  P.PrinterFontName = CBoxFontNamePrinter->currentText();
  P.PrinterFontSize = CBoxFontSizePrinter->currentIndex() + 6;
  P.ActionLogLevel = std::max(CBoxActionLogMode->currentIndex(), 0);

  P.ScriptTemplate = EdScriptTempl->text();
  P.PyScriptTemplate = EdPyScriptTempl->text();
  P.ScriptFontName = CBoxFontNameScript->currentText();
  // No selection must be caught first, because -1 + 6 would come out as size 5. It returns 0, the
  // value that ShowPreferences shows as no selection, so an unset size survives the round trip.
  P.ScriptFontSize =
      CBoxFontSizeScript->currentIndex() < 0 ? 0 : CBoxFontSizeScript->currentIndex() + 6;
  P.ColorComment = CSelComment->SelColor();
  P.ColorText = CSelNormalText->SelColor();
  P.ColorReserved = CSelReserved->SelColor();
  P.Background = CSelBkg->SelColor();
  P.SelectionBg = CSelSelectionBg->SelColor();
  // checkedId is -1 when no button is checked, and that counts as mapping 0.
  P.KeyMapping = std::max(RGKeyMapping->checkedId(), 0);
  P.RightEdge = NIORightMarg->IntegerValue();
  P.ScrMetaAnal = NIOScrMetaAnal->IntegerValue();
  return P;
}

// Return and the keypad's Enter act as OK, provided the focused control did not use the key
// itself. Going through SButOKClick keeps the checks in force; other keys, Escape among them, are
// left to the base class.
void TFrmSetupGeneral::keyPressEvent(QKeyEvent *event) {
  if (event->key() != Qt::Key_Return && event->key() != Qt::Key_Enter)
    return TSmallDialog::keyPressEvent(event);
  event->accept();
  SButOKClick();
}

// Each failed check shows a message and returns without calling accept, so the dialog stays open
// with the entries intact. Nothing is stored here: the caller fetches the result with Preferences.
void TFrmSetupGeneral::SButOKClick() {
  // Has to come first, since Enter can arrive while a number is still being typed and the fields
  // are read from here on.
  CommitNumberFields(this);
  // The limited value is written back into the field, because Preferences reads it from there
  // later.
  NIOExportPrecis->SetValue(LimitExportPrecision(NIOExportPrecis->IntegerValue()));
  // The comparison uses the folders as they now stand in the form, so a working or script folder
  // changed in the same session counts too.
  if (!ScratchFolderAcceptable(EdScratchDir->text(), {EdHomeDir->text(), EdWorkDir->text(),
                                                      EdScriptDir->text(), EdPythonDir->text()})) {
    MsgDialog(Translator->Translate(QStringLiteral("MSG_SCRATCH_EQUALS_OTHERDIR")), mtError, {mbOK},
              0);
    return;
  }
  // A typed template is held to the chooser's rule: the plain name of a file of the script folder.
  for (QLineEdit *edit : {EdScriptTempl, EdPyScriptTempl}) {
    const QString name = edit->text().trimmed();
    // An empty template is allowed and means none. A name is looked up in the script folder
    // currently entered, so changing that folder can make a template fail that was accepted
    // before.
    if (name.isEmpty() || !ScriptTemplateFile(name, EdScriptDir->text()).isEmpty()) continue;
    MsgDialog(Translator->Translate(QStringLiteral("MSG_SCRIPT_NOTIN_SCRDIR"), {EdScriptDir->text()}),
              mtError, {mbOK}, 0);
    // The focus goes to the rejected field, as the message names the folder but not which of the
    // two templates is meant.
    edit->setFocus();
    return;
  }
  accept();
}

void TFrmSetupGeneral::SButHelpClick() {
  static const char *const topics[] = {"preferences_dirs", "preferences_general",
                                       "preferences_scriptedi"};
  // The topic follows the open page, so tab 1 leads to preferences_general. The clamp covers -1,
  // which Qt returns when there is no current tab.
  ShowHelpTopic(QLatin1String(topics[std::clamp(PCSetup->currentIndex(), 0, 2)]));
}

// Only fills the two fields from the shared window dimensions; like other entries they count once
// the dialog is accepted.
void TFrmSetupGeneral::BitBtn1Click() {
  NIOWinW->SetValue(FocWinWid);
  NIOWinH->SetValue(FocWinHgt);
}

// The chooser works on a local copy that starts with the present colour. The selector is updated
// only if the hook returns true, so cancelling changes nothing.
void TFrmSetupGeneral::SButDesktopColorClick() {
  TColor colour = ColSelDesktop->SelColor();
  if (OnChooseColor && OnChooseColor(colour)) ColSelDesktop->SetSelColor(colour);
}

// Common part of the three folder buttons. The hook gets the translated caption and the field's
// present text as the starting folder, and an empty result keeps the old entry. Whether a scratch
// folder is acceptable is decided on OK, not here.
void TFrmSetupGeneral::ChooseFolder(QLineEdit *Edit, const char *CaptionKey) {
  if (!OnChooseFolder) return;
  const QString chosen =
      OnChooseFolder(Translator->Translate(QLatin1String(CaptionKey)), Edit->text());
  if (!chosen.isEmpty()) Edit->setText(chosen);
}

void TFrmSetupGeneral::SButSelWorkDirClick() {
  ChooseFolder(EdWorkDir, "MSG_selectworkingdir");
}

void TFrmSetupGeneral::SButSelScriptDirClick() {
  ChooseFolder(EdScriptDir, "MSG_selectscriptdir");
}

void TFrmSetupGeneral::SButSelScratchDirClick() {
  ChooseFolder(EdScratchDir, "MSG_SELECTSCRATCHDIR");
}

// Common part of both template buttons. The script folder is taken from its edit field, so a
// folder just entered applies before it is saved. A file that TemplateInScriptDir does not accept
// for that folder brings up an error and leaves the old entry. Otherwise the name it returns is
// entered, not the full path, which is the form SButOKClick checks again.
void TFrmSetupGeneral::ChooseTemplate(QLineEdit *Edit, const QString &Filter) {
  if (!OnChooseFile) return;
  const QString folder = EdScriptDir->text();
  const QString chosen = OnChooseFile(Filter, folder);
  if (chosen.isEmpty()) return;
  const QString name = TemplateInScriptDir(chosen, folder);
  if (name.isEmpty()) {
    MsgDialog(Translator->Translate(QStringLiteral("MSG_SCRIPT_NOTIN_SCRDIR"), {folder}), mtError,
              {mbOK}, 0);
    return;
  }
  Edit->setText(name);
}

void TFrmSetupGeneral::SButSelScrTemplClick() {
  // The filter consists of caption and pattern pairs separated by bars. The standard chooser
  // converts it with DialogFilterText; a replacement hook receives it in this raw form.
  ChooseTemplate(EdScriptTempl, QStringLiteral("Varelo Scripts|*.iscr|All Data|*.*"));
}

void TFrmSetupGeneral::SbutSelPyScriptClick() {
  ChooseTemplate(EdPyScriptTempl, QStringLiteral("Python Scripts|*.py|All Data|*.*"));
}

// The size limit can be edited only while a log is written. Level 0 and an empty selection (-1)
// both disable the field, but its value is kept and still returned by Preferences.
void TFrmSetupGeneral::CBoxActionLogModeChange() {
  const int level = CBoxActionLogMode->currentIndex();
  NIOMaxActLogSize->setEnabled(level == 1 || level == 2);
}

// Reports the editor font as soon as name or size changes, without waiting for OK. It stays silent
// while ShowPreferences fills the form, when no hook is set and when no font is selected. The size
// is the list index plus 6, so index 4 is reported as 10.
void TFrmSetupGeneral::CBoxFontNameNumEditChange() {
  if (FShowing || !OnEditorFontChosen || CBoxFontNameNumEdit->currentIndex() < 0) return;
  OnEditorFontChosen(CBoxFontNameNumEdit->currentText(), CBoxFontSizeNumEdit->currentIndex() + 6);
}
