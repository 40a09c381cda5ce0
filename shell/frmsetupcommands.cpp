// The main window's Setup and Help commands: preferences, colour themes and desktop colour,
// class colours, mark colours and class symbols, language, about box, the favourites menu and
// the info box.
#include "shell/frmvarelo.h"

#include "controls/colsel.h"
#include "controls/messagedialog.h"
#include "controls/translator.h"
#include "datatable/grid/ntabed.h"
#include "foundation/colors.h"
#include "foundation/registryhelpers.h"
#include "foundation/sysinfo.h"
#include "shell/aboutinfo.h"
#include "shell/broadcast.h"
#include "shell/colorthemes.h"
#include "shell/commdata.h"
#include "shell/favoriteslist.h"
#include "shell/fileopener.h"
#include "shell/frmdataedit.h"
#include "shell/frmfavorites.h"
#include "shell/frmfilecommands.h"
#include "shell/frminfobox.h"
#include "shell/frmlanguage.h"
#include "shell/frmsetupgeneral.h"
#include "shell/frmvrloabout.h"
#include "shell/frmwindowcalls.h"
#include "shell/frmwindowhelp.h"
#include "shell/helptopics.h"
#include "shell/infobox.h"
#include "shell/languagefiles.h"
#include "shell/progdirs.h"
#include "shell/recentfiles.h"
#include "shell/windowregistry.h"

#include <QAction>
#include <QApplication>
#include <QColorDialog>
#include <QEvent>
#include <QFileInfo>
#include <QLabel>
#include <QMenu>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QToolBar>
#include <QToolButton>

#include <functional>
#include <utility>

namespace {

// Carries out the main window's Setup and Help commands. ConnectSetupCommands ties menu entries to
// methods by object name and creates the info box fetcher, so it has to run before the other
// commands can work. Most dialogs are built on first use and kept, while those for class colours,
// mark colours and class symbols come from the window registry by class name and are deleted after
// OK. Changed settings are applied to the open windows, with a broadcast telling the other forms;
// a failed registry write is logged and does not stop the command.
const char *const ClassColorEditor = "TFrmClCol";
const char *const MarkColorsDialog = "TFrmMarkColors";
const char *const ClassSymbolsDialog = "TFrmAssignClSy";
constexpr int FixedFavoriteEntries = 3;

bool ChooseColorWithDialog(TColor &Color) {
  const QColor c = QColorDialog::getColor(TColorToQColor(Color));
  // A cancelled dialog returns an invalid colour; Color then keeps the value it came with.
  if (!c.isValid()) return false;
  Color = QColorToTColor(c);
  return true;
}

// The dialog of a registered class, built when its reference is empty; nullptr when that fails.
QDialog *RegisteredDialog(const char *ClassName) {
  const QString name = QLatin1String(ClassName);
  QObject *form = GlobalForm(name);
  try {
    // Builds a form just when the registry has none, so a dialog kept after a cancel is used
    // again.
    if (!form) form = CreateRegisteredForm(name);
  } catch (const std::exception &e) {
    ShowWindowNotOpened(name, e);
    return nullptr;
  }
  // The result is also nullptr when the form exists but is not a QDialog, so callers have to test
  // it.
  return qobject_cast<QDialog *>(form);
}

// The font of the data grid and of the statistical tests window's grid.
void ApplyEditorFont(const QString &Name, int Size) {
  std::vector<QWidget *> grids;
  // Either window may not exist; the font reaches the grids that are there at the moment of the
  // call.
  if (FrmDataEdit) grids.push_back(FrmDataEdit->DContainer);
  if (QObject *tests = GlobalForm(QStringLiteral("TFrmStatTests")))
    if (auto *grid = tests->findChild<QWidget *>(QStringLiteral("NTabData"))) grids.push_back(grid);
  for (QWidget *grid : grids) {
    // Starting from the grid's own font keeps its other attributes, such as bold.
    QFont font = grid->font();
    font.setFamily(Name);
    font.setPointSize(Size);
    grid->setFont(font);
  }
}

void LogRegistryFailure(const std::exception &e) {
  // Runs inside handlers for a registry failure, so an error from the log itself must not escape
  // and end the command.
  try {
    WriteActionLog(1, QStringLiteral("registry: ") + QString::fromUtf8(e.what()));
  } catch (const std::exception &) {
  }
}

// The video label's look: orange and bold under the pointer, dark blue otherwise.
class TVideoLabelFilter : public QObject {
 public:
  using QObject::QObject;
  // Static, so that BuildVideoLabel can set the resting look before the pointer has ever entered
  // the label.
  static void Highlight(QLabel *Label, bool On) {
    QFont font = Label->font();
    font.setBold(On);
    Label->setFont(font);
    Label->setStyleSheet(On ? QStringLiteral("color: rgb(255, 109, 29)")
                            : QStringLiteral("color: rgb(33, 66, 132)"));
  }
  bool eventFilter(QObject *watched, QEvent *event) override {
    auto *label = qobject_cast<QLabel *>(watched);
    if (!label) return false;
    if (event->type() == QEvent::Enter || event->type() == QEvent::Leave)
      Highlight(label, event->type() == QEvent::Enter);
    if (event->type() == QEvent::MouseButtonRelease &&
        static_cast<QMouseEvent *>(event)->button() == Qt::LeftButton)
      OpenVideoChannel();
    // The event is only observed; returning false lets the label process it as usual.
    return false;
  }
};

}  // namespace

void TFrmVarelo::ConnectSetupCommands() {
  // DesktopBackground1Click asks for its colour through this hook, so another chooser can be put
  // in its place.
  OnChooseDesktopColor = ChooseColorWithDialog;
  InfoPageAddress = InfoPageURL();
  InfoBoxFetcher = new TInfoBoxFetcher(this);
  const std::pair<const char *, void (TFrmVarelo::*)()> commands[] = {
      {"MenPreferences", &TFrmVarelo::General1Click},
      {"MenLanguage", &TFrmVarelo::BFLanguage1Click},
      {"DesktopBackground1", &TFrmVarelo::DesktopBackground1Click},
      {"ColorMercury", &TFrmVarelo::ColorMercuryClick},
      {"Jupiter1", &TFrmVarelo::Jupiter1Click},
      {"Saturn1", &TFrmVarelo::Saturn1Click},
      {"Neptun1", &TFrmVarelo::Neptun1Click},
      {"MenAbout", &TFrmVarelo::About1Click},
      {"BFTutorial1", &TFrmVarelo::BFTutorial1Click},
      {"MenAddFavos", &TFrmVarelo::MenAddFavosClick},
      {"MenEditFavs", &TFrmVarelo::MenEditFavsClick},
  };
  // The names have to match existing menu entries, since the action found is used without a test.
  for (const auto &[name, command] : commands) {
    QAction *action = MenuItem(QLatin1String(name));
    action->setEnabled(true);
    connect(action, &QAction::triggered, this, command);
  }
  // The dialogs of the data-editing tools wait for their classes.
  const std::pair<const char *, std::pair<const char *, void (TFrmVarelo::*)()>> dialogs[] = {
      {"MenAssignClassColors1", {ClassColorEditor, &TFrmVarelo::MenAssignClassColors1Click}},
      {"MenMarkColors", {MarkColorsDialog, &TFrmVarelo::MenMarkColorsClick}},
      {"MenAssignClassSymbols", {ClassSymbolsDialog, &TFrmVarelo::MenAssignClassSymbolsClick}},
  };
  for (const auto &[name, dialog] : dialogs) {
    QAction *action = MenuItem(QLatin1String(name));
    // Decided once, at this call: a class registered later leaves its entry disabled, so
    // registration has to come first.
    action->setEnabled(WindowClassRegistered(QLatin1String(dialog.first)));
    connect(action, &QAction::triggered, this, dialog.second);
  }
  // The favourites entries are brought up to date just before the menu opens, so changes to the
  // list need no menu work of their own.
  connect(findChild<QMenu *>(QStringLiteral("MenFavoritesMenu")), &QMenu::aboutToShow, this,
          &TFrmVarelo::MenFavoritesClick);
  connect(PnlInfobox->SButOK, &QToolButton::clicked, this, &TFrmVarelo::SButOKClick);
}

void TFrmVarelo::BuildVideoLabel() {
  auto *label = new QLabel(QStringLiteral("BF_Varelo Videos"), PnlShortCuts);
  label->setObjectName(QStringLiteral("LblVareloVideos"));
  label->setCursor(Qt::PointingHandCursor);
  label->setContentsMargins(8, 0, 8, 0);
  TVideoLabelFilter::Highlight(label, false);
  // The filter is a child of the label and is deleted with it.
  label->installEventFilter(new TVideoLabelFilter(label));
  PnlShortCuts->addWidget(label);
}

void TFrmVarelo::General1Click() {
  BringUpPreferences(0);
}

void TFrmVarelo::BringUpPreferences(int PageIndex, QWidget *From) {
  // Built on first use and then kept; the font callback therefore needs to be set just once.
  if (!FrmSetupGeneral) {
    FrmSetupGeneral = new TFrmSetupGeneral(this);
    FrmSetupGeneral->OnEditorFontChosen = ApplyEditorFont;
  }
  TFrmSetupGeneral &dialog = *FrmSetupGeneral;
  // A page number outside 0 to 2 goes to the nearest page, so 5 opens page 2.
  dialog.PCSetup->setCurrentIndex(std::clamp(PageIndex, 0, 2));
  // Looks for the chart window that holds the keyboard focus and hands its outer size to the
  // dialog. This has to precede the dialog's opening, which moves the focus.
  for (int i = 1; i <= 9; ++i) {
    auto *chart = qobject_cast<QWidget *>(ChartWindow(i));
    if (!chart || !chart->isAncestorOf(QApplication::focusWidget())) continue;
    const QWidget *frame = chart->parentWidget() ? chart->parentWidget() : chart;
    dialog.FocWinWid = frame->width();
    dialog.FocWinHgt = frame->height();
  }
  // The values are laid in layers: the dialog's present ones, then the desktop's actual colour,
  // then whatever ReadPreferences finds stored. Another order would let a default cover a stored
  // setting.
  TPreferences prefs = dialog.Preferences();
  prefs.DesktopColor = QColorToTColor(FDesktop->background().color());  // unless one is stored
  ReadPreferences(prefs);
  dialog.ShowPreferences(prefs);
  if (ExecFrom(dialog, From) != QDialog::Accepted) return;
  try {
    // If storing fails, the failure is logged and the new settings still take effect in this run.
    StorePreferences(dialog.Preferences());
  } catch (const std::exception &e) {
    LogRegistryFailure(e);
  }
  ApplyPreferences();
}

void TFrmVarelo::ApplyPreferences() {
  // Reads the dialog and not the registry, which is why settings that could not be stored are
  // applied too. The dialog must therefore exist.
  const TPreferences prefs = FrmSetupGeneral->Preferences();
  if (FrmDataEdit) {
    TNTabEd &grid = *FrmDataEdit->DContainer;
    // Painting is held while the columns change one by one, so the grid is not redrawn for each of
    // them.
    grid.SetSuppressPaint(true);
    grid.SetClipboardUseFullPrec(ClipbdFullPrecis);
    for (int c = 1; c <= grid.NrOfColumns(); ++c) grid.SetDecPlaces(c, SSDecPlaces);
    grid.SetSuppressPaint(false);
    grid.SetAutoAdvance(prefs.AutoAdvance != aamOff);
    // The direction is set even when advancing is off; anything but horizontal counts as vertical.
    grid.SetAutoAdvanceDir(prefs.AutoAdvance == aamHorizontal ? orHoriz : orVert);
  }
  ApplyEditorFont(prefs.EditorFontName, prefs.EditorFontSize);
  ArrangeWindows();
  FDesktop->SetDesktopColor(prefs.DesktopColor);
  // Sent last, when the grid, the fonts and the desktop already have their new values.
  BroadcastToForms(this, bcPreferences, 0);
}

// Recolours the open chart windows among numbers 1 to 9. With no chart open, nothing is changed or
// stored.
void TFrmVarelo::ApplyColorTheme(int Theme) {
  const TThemeColors &colors = ThemeColors(TColorTheme(Theme));
  bool stored = false;
  for (int i = 1; i <= 9; ++i) {
    QObject *form = ChartWindow(i);
    if (!form) continue;
    // The parameters are reached through a property, so the chart classes need not be known here;
    // a window without it is skipped.
    auto *params = FormProperty(form, "PlotParams").value<QObject *>();
    if (!params) continue;
    // Colour k belongs to property k, so both tables must keep the same order and the property
    // table must be at least as long.
    for (size_t k = 0; k < colors.size(); ++k)
      params->setProperty(ThemeColorProperties()[k], int(colors[k]));
    InvokeFormMethodBool(form, "DisplayOneWindow", true);
    // All charts receive the same colours, so one store is enough. With charts 2 and 5 open, chart
    // 2 stores them and chart 5 is just redrawn.
    if (!std::exchange(stored, true)) InvokeFormMethod(form, "StorePlotColorsInReg");
  }
}

void TFrmVarelo::ColorMercuryClick() {
  ApplyColorTheme(ctMercury);
}

void TFrmVarelo::Jupiter1Click() {
  ApplyColorTheme(ctJupiter);
}

void TFrmVarelo::Saturn1Click() {
  ApplyColorTheme(ctSaturn);
}

void TFrmVarelo::Neptun1Click() {
  ApplyColorTheme(ctNeptun);
}

void TFrmVarelo::DesktopBackground1Click() {
  TColor colour = QColorToTColor(FDesktop->background().color());
  const THelpForDialogs help(QStringLiteral("setup"));
  // A cancelled choice leaves both the desktop and the stored colour alone.
  if (!OnChooseDesktopColor || !OnChooseDesktopColor(colour)) return;
  // Shown before it is stored, so the colour holds for this run even if the registry write fails.
  FDesktop->SetDesktopColor(colour);
  try {
    SetRegValue(HKEY_CURRENT_USER, MainRegKey, QStringLiteral("DesktopColor"),
                QString::number(int32_t(colour)));
  } catch (const std::exception &e) {
    LogRegistryFailure(e);
  }
}

void TFrmVarelo::MenAssignClassColors1Click() {
  QDialog *editor = RegisteredDialog(ClassColorEditor);
  if (!editor) return;
  if (editor->exec() != QDialog::Accepted) return;  // kept for the next use
  // The other forms are told after OK; a cancelled edit sends nothing.
  BroadcastToForms(this, bcColors, 0);
  delete editor;
}

void TFrmVarelo::MenMarkColorsClick() {
  QDialog *dialog = RegisteredDialog(MarkColorsDialog);
  if (!dialog) return;
  dialog->setWindowState(Qt::WindowNoState);
  static const char *const selectors[] = {"CSelClA", "CSelClB", "CSelClBoth", "CSelClShadow"};
  // The position in selectors is also the index in MarkedDataColors. A selector the dialog lacks
  // gives nullptr and its colour stays as it is.
  auto selector = [dialog](int i) {
    return dialog->findChild<TColSel *>(QLatin1String(selectors[i]));
  };
  // The selectors start from the colours in use, so accepting without a change writes the same
  // values back.
  for (int i = 0; i < 4; ++i)
    if (TColSel *s = selector(i)) s->SetSelColor(TColor(MarkedDataColors[size_t(i)]));
  if (dialog->exec() == QDialog::Accepted) {
    for (int i = 0; i < 4; ++i)
      if (TColSel *s = selector(i)) MarkedDataColors[size_t(i)] = int(s->SelColor());
    // The data grid takes the first three colours; the fourth is kept in the array and stored with
    // the rest.
    if (FrmDataEdit) {
      FrmDataEdit->DContainer->SetColorMarkedA(TColor(MarkedDataColors[0]));
      FrmDataEdit->DContainer->SetColorMarkedB(TColor(MarkedDataColors[1]));
      FrmDataEdit->DContainer->SetColorMarkedBoth(TColor(MarkedDataColors[2]));
    }
    try {
      StoreMarkedDataColors();
    } catch (const std::exception &e) {
      LogRegistryFailure(e);
    }
  }
  // Unlike the other two registry dialogs, this one is deleted, and the broadcast sent, after a
  // cancel as well.
  delete dialog;
  BroadcastToForms(this, bcColors, 0);
}

void TFrmVarelo::MenAssignClassSymbolsClick() {
  QDialog *dialog = RegisteredDialog(ClassSymbolsDialog);
  // After a cancel the dialog is kept and no form is told.
  if (!dialog || dialog->exec() != QDialog::Accepted) return;
  BroadcastToForms(this, bcColors, 0);
  delete dialog;
}

void TFrmVarelo::About1Click() {
  if (!FrmVrloAbout) FrmVrloAbout = new TFrmVrloAbout(this);
  TFrmVrloAbout &about = *FrmVrloAbout;
  // Without custom GUI properties the two fixed colours are used. The brand text below takes the
  // lower gradient colour, so the two stay matched.
  const TColor top = CustGUIProps ? CustGUIProps->ColorAboutTop : 0xFFFFFF;
  const TColor bottom = CustGUIProps ? CustGUIProps->ColorAboutBottom : 0x800000;
  about.SetGradient(top, bottom);
  const QString brand = BrandText();
  about.LblBrand->setText(brand);
  QFont font = about.LblBrand->font();
  // The size follows the length of the brand text, so it is worked out anew at each opening.
  font.setPointSize(BrandFontSize(int(brand.size())));
  font.setBold(true);
  about.LblBrand->setFont(font);
  about.LblBrand->setStyleSheet(QStringLiteral("color: ") + TColorToQColor(bottom).name());
  int64_t total = 0, available = 0;
  // Read at each opening, so the memo shows the memory figures of that moment.
  GetMemoryStatus(total, available);
  const QString final = CustGUIProps ? CustGUIProps->FinalMsgAbout : QString();
  about.Memo1->setPlainText(AboutMemoLines(brand, total, available, final, [](const QString &s) {
                              return Translator->Translate(s);
                            }).join(u'\n'));
  // The width comes from the size of a pointer in the running build: 8 bytes give "64 Bit".
  about.Lbl3264Bit->setText(QStringLiteral("%1 Bit").arg(sizeof(void *) * 8));
  about.exec();
}

void TFrmVarelo::BFTutorial1Click() {
  ShowHelpTopic(QStringLiteral("guided_tour"));
}

void TFrmVarelo::BFLanguage1Click() {
  if (!FrmLanguage) FrmLanguage = new TFrmLanguage(this);
  FrmLanguage->HelpTopicId = QStringLiteral("setup");
  FrmLanguage->ScanDataFiles(QStringLiteral("MSG_list_itl_files"));
  // Accepting without a chosen file counts as a cancel, and no message appears.
  if (FrmLanguage->exec() != QDialog::Accepted || FrmLanguage->Filename.isEmpty()) return;
  if (MakeActiveLanguageFile(FrmLanguage->Filename, HomeDir, UserDataDir))
    InfoBox(Translated(QStringLiteral("MSG_language_change")));
  else
    ErrorBox(Translated(QStringLiteral("MSG_language_unchanged")));
}

void TFrmVarelo::MenFavoritesClick() {
  QMenu *menu = MenuItem(QStringLiteral("MenFavorites"))->menu();
  QList<QAction *> entries = menu->actions();
  // Drops entries from the end until the fixed ones and the favourites remain. With 3 fixed
  // entries and favourites down from 5 to 3, the menu has 8 entries and loses the last 2.
  while (entries.size() > FixedFavoriteEntries + Favorites.size()) {
    QAction *surplus = entries.takeLast();
    menu->removeAction(surplus);
    delete surplus;
  }
  for (int i = 0; i < Favorites.size(); ++i) {
    const qsizetype at = i + FixedFavoriteEntries;
    // An entry already there gets a new text and number and keeps its connection; connecting it
    // again would open the file twice per click.
    if (at < entries.size()) {
      entries[at]->setText(Favorites[i]);
      entries[at]->setData(i);
      continue;
    }
    QAction *entry = menu->addAction(Favorites[i]);
    entry->setData(i);
    // The number is read from the entry at the click and not captured when the entry is made.
    connect(entry, &QAction::triggered, this,
            [this, entry] { MenFavoriteItemClick(entry->data().toInt()); });
  }
}

void TFrmVarelo::MenFavoriteItemClick(int Tag) {
  // Asked before anything is loaded, because opening a favourite replaces the data; a refusal ends
  // the command.
  if (!AskSaveChangedData()) return;
  const QString stored = FavoriteAt(Tag);
  if (stored.isEmpty()) return;
  const QString name = FileNameInWorkDir(stored);
  // Takes the part after the last dot in lower case, so "run.old.IDT" is loaded as idt.
  const QString ext = QFileInfo(name).suffix().toLower();
  if (ext == QLatin1String("idt"))
    LoadIDTFile(name, false);
  else if (ext == QLatin1String("asc"))
    LoadASCFile(name, false);
  else if (ext == QLatin1String("xml"))
    LoadXMLFile(name, false);
  else
    ShowError(QStringLiteral("MSG_unknown_fileformat"), {name});
}

void TFrmVarelo::MenAddFavosClick() {
  // Data without a file name cannot be reopened later, so it is refused with a message.
  if (CurrentDataFile == NoNameDataFile) {
    ShowError(QStringLiteral("MSG_CANNOT_ADDTOFAVOS"), {});
    return;
  }
  AddToFavorites(CurrentDataFile);
}

void TFrmVarelo::MenEditFavsClick() {
  if (!FrmFavorites) FrmFavorites = new TFrmFavorites(this);
  FrmFavorites->setWindowState(Qt::WindowNoState);
  // The dialog works on rows handed over at each opening; Favorites changes after OK, so cancelled
  // edits are lost.
  FrmFavorites->SetRows(Favorites);
  if (FrmFavorites->exec() != QDialog::Accepted) return;
  Favorites = FrmFavorites->Rows();
  StoreFavorites();
}

void TFrmVarelo::FetchInfoBox() {
  // The page is shown from a callback that receives its bytes and checksum. The address and the
  // fetcher come from ConnectSetupCommands, which must have run before this.
  InfoBoxFetcher->Fetch(InfoPageAddress, [this](const QByteArray &Page, uint32_t Checksum) {
    PnlInfobox->ShowPage(Page, Checksum);
  });
}

void TFrmVarelo::SButOKClick() {
  PnlInfobox->SButOKClick();
}
