// The data editor window on the current data set.
#include "shell/frmdataedit.h"

#include "controls/messagedialog.h"
#include "controls/plaintexts.h"
#include "controls/translator.h"
#include "datatable/grid/ntabed.h"
#include "foundation/registryhelpers.h"
#include "foundation/singleshot.h"
#include "shell/commdata.h"
#include "shell/csvchoices.h"
#include "shell/currentdataset.h"
#include "shell/frmvarelo.h"
#include "shell/frmwindowcalls.h"
#include "shell/frmwindowframe.h"
#include "shell/helptopics.h"
#include "shell/launchers.h"
#include "shell/showsettings.h"
#include "shell/windowregistry.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QEvent>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMouseEvent>
#include <QScrollArea>
#include <QShowEvent>
#include <QStringList>
#include <QToolButton>
#include <QToolTip>
#include <QVBoxLayout>

#include <algorithm>

namespace {

// Red sits in the lowest byte: Rgb(255, 136, 136) is 255 | 136 << 8 | 136 << 16, that is 0x8888FF.
constexpr TColor Rgb(int r, int g, int b) {
  return TColor(r | g << 8 | b << 16);
}

// The limit FitColumnWidths hands on for the data columns, so that one long text does not take up
// the grid.
constexpr int MaxDataColWidth = 160;
constexpr int ValuesDebounceMs = 500;
// The constructor and ShowEditor must name the same entry of the window list, hence one constant.
const QString WindowListCaption = QStringLiteral("Data Editor");

}  // namespace

TFrmDataEdit::TFrmDataEdit(QWidget *parent) : QWidget(parent) {
  // Set before FormCreate, so that code reached while the window is being built already finds the
  // editor.
  FrmDataEdit = this;
  FormCreate();
}

TFrmDataEdit::~TFrmDataEdit() {
  // Clears the pointer only if it still means this window; a later editor would keep its own.
  if (FrmDataEdit == this) FrmDataEdit = nullptr;
}

void TFrmDataEdit::FormCreate() {
  setObjectName(QStringLiteral("FrmDataEdit"));
  setWindowTitle(QStringLiteral("BF_Editor"));
  // Fits the desktop of a main window on a 900 x 600 screen.
  setMinimumSize(420, 220);
  auto *tools = new QHBoxLayout;
  OOButMDI = new QToolButton(this);
  OOButMDI->setObjectName(QStringLiteral("OOButMDI"));
  OOButMDI->setCheckable(true);
  // Checked before toggled is connected, so building the window does not call AttachFormToDesktop.
  OOButMDI->setChecked(true);
  OOButMDI->setText(QStringLiteral("BF_MDI Form"));
  OOButMDI->setToolTip(QStringLiteral("BF_attach the form to the Varelo desktop"));
  connect(OOButMDI, &QToolButton::toggled, this,
          [this](bool on) { AttachFormToDesktop(this, on); });
  SBHelp = new QToolButton(this);
  SBHelp->setObjectName(QStringLiteral("SBHelp"));
  SBHelp->setText(QStringLiteral("?"));
  SBHelp->setToolTip(QStringLiteral("BF_Help"));
  connect(SBHelp, &QToolButton::clicked, this,
          [] { ShowHelpTopic(QStringLiteral("numerical_data_editor")); });
  tools->addWidget(OOButMDI);
  tools->addStretch();
  tools->addWidget(SBHelp);

  DContainer = new TNTabEd(this);
  DContainer->setObjectName(QStringLiteral("DContainer"));
  DContainer->AssignAnotherDataMatrix(&CurrentDataTable());
  // The table's Changed signal is connected later, in WireGridEvents, so this first sizing starts
  // no broadcast from here.
  DContainer->Redimension(5, 100);
  // The class numbers show as a column; the column attributes stay hidden.
  DContainer->SetAttribRowVisible(true);
  DContainer->SetAttribColVisible(false);
  DContainer->SetAutoAdvance(true);
  DContainer->SetAutoAdvanceDir(orVert);
  DContainer->SetBoldMarks(true);
  DContainer->SetColorMarkedA(Rgb(255, 0, 0));
  DContainer->SetColorMarkedB(Rgb(0, 0, 255));
  DContainer->SetColorMarkedBoth(Rgb(187, 0, 204));
  DContainer->SetBoldSelHeads(false);
  DContainer->SetClipboardUseFullPrec(true);
  DContainer->SetDataReadOnly(false);
  DContainer->SetShowCellCursor(true);
  DContainer->SetDefaultColWidth(56);
  DContainer->SetDefaultRowHeight(18);
  // Key presses arrive at the grid and mouse presses at its viewport, so both are watched;
  // eventFilter tells them apart by the watched object.
  DContainer->installEventFilter(this);
  DContainer->viewport()->installEventFilter(this);
  auto *layout = new QVBoxLayout(this);
  layout->setContentsMargins(2, 2, 2, 2);
  // The tool row is item 0 of the layout and the grid item 1. AddToolPanel counts on this when it
  // inserts its panel at index 1, between the two.
  layout->addLayout(tools);
  layout->addWidget(DContainer, 1);

  UpdateTimer = NewSingleShot();
  UpdateTimer->OnTimeout = [this] { UpdateTimerTimer(); };

  // Runs after the buttons exist, since only then can their captions be reached.
  Translator->TranslateComponent(this);
  TranslatePopups();
  WireGridEvents();
  DContainer->SetEmptyMessage(Translator->Translate(QStringLiteral("MSG_EMPTY_DATAMAT")));
  DContainer->SetColorEmptyMsg(Rgb(220, 20, 60));
  // Paste is the clipboard-text extraction; the raw paste item stays disabled.
  DContainer->SetPopupDMask(0x1FFF & ~(1 << 7));
  // Set after TranslatePopups, so this caption replaces whatever item 9 was given there.
  DContainer->SetPopupDCaption(9, Translator->Translate(QStringLiteral("Paste")));
  DContainer->SetPopupHMask(0x1F);
  DContainer->SetCommentEditingAllowed(false);
  SetBroadcastForm(this);
  ListWhenActivated(this, WindowListCaption);
}

void TFrmDataEdit::TranslatePopups() {
  DContainer->TranslatePopupCaptions(
      [](const QString &text) { return Translator->Translate(text); });
}

void TFrmDataEdit::WireGridEvents() {
  // Value, setup and size changes are heard from the table, whoever makes them. Classes, marks,
  // empty states and headings come from the grid's own handlers below.
  connect(&CurrentDataTable(), &TDataTable::Changed, this,
          [this](TDataTable *, const TTableChange &change) { DataSetChanged(change); });
  DContainer->OnAttributeChanged = [this](QObject *) { BroadcastToForms(this, bcClasses, 0); };
  DContainer->OnCellStateChanged = [this](QObject *) { BroadcastToForms(this, bcMarks, 0); };
  DContainer->OnEmptyStChanged = [this](QObject *) { BroadcastToForms(this, bcEmptyStates, 0); };
  // Headings go through ScheduleBroadcast, while the three handlers above broadcast at once.
  DContainer->OnHeadingChanged = [this](QObject *) { ScheduleBroadcast(this, bcHeadings, 0); };
  DContainer->OnPercentDone = [](QObject *, int percent) {
    if (FrmVarelo && FrmVarelo->StatusPanel(0))
      FrmVarelo->StatusPanel(0)->setText(QString::number(percent) + QStringLiteral(" %"));
    // Lets the percentage be painted during a long operation. Other waiting events are delivered
    // too, so their handlers can run while the grid is still in the middle of its work.
    QCoreApplication::processEvents();
  };
  DContainer->OnBeforePopup = [this](QObject *, QMenu *menu) {
    // Read anew for each popup, because the remembered import separator may have changed since the
    // last one; Ctrl+V does the same in DContainerKeyPress.
    DContainer->SetDecimalSeparator(RememberedCSVImportDecimal());
    for (QAction *a : menu->actions()) a->setText(Translator->Translate(a->text()));
  };
  DContainer->OnPaste = [this](QObject *) {
    // An empty report means that the paste placed everything, and no message appears.
    if (const QString text = PasteReportText(*DContainer); !text.isEmpty())
      MsgDialog(text, mtWarning, {mbOK}, 0);
  };
  DContainer->OnBeforeRenderCell = [this](QObject *, int colix, int rowix, QString &, TColor &text,
                                          TColor &back, QFont &) {
    DContainerBeforeRenderCell(colix, rowix, text, back);
  };
  DContainer->OnEditTextRefused = [this](QObject *, int ACol, int, const QString &text) {
    ExplainRefusedCellText(*DContainer, ACol, text);
  };
}

QString PasteReportText(const TNTabEd &Grid) {
  const TNTabEd::TPasteReport &r = Grid.LastPaste();
  QStringList lines;
  // Only the first refused field is quoted, with the names of its row and column; the number says
  // how many there were. Refused and cut fields give one line each, so a paste with both gives two
  // lines, and one with neither gives an empty text.
  if (r.NotNumbers > 0)
    lines << Translator->Translate(
        QStringLiteral("MSG_PASTE_NOT_NUMBERS"),
        {QString::number(r.NotNumbers), r.FirstText, Grid.Data->RowName(r.FirstRow),
         Grid.Data->ColName(r.FirstCol)});
  if (r.CutFields > 0)
    lines << Translator->Translate(
        QStringLiteral("MSG_PASTE_CUT"),
        {QString::number(r.CutRows), QString::number(r.CutCols), QString::number(r.CutFields)});
  return lines.join(u'\n');
}

void ExplainRefusedCellText(const TNTabEd &Grid, int ACol, const QString &Text) {
  // ACol counts grid columns; less ColOffset() it is the data column. A categorial column asks for
  // one of its levels, another column for a number.
  const char *key = Grid.Data->IsCategorial(ACol - Grid.ColOffset()) ? "MSG_CELL_NOT_A_LEVEL"
                                                                     : "MSG_CELL_NOT_A_NUMBER";
  QWidget *editor = Grid.InplaceEditor();
  if (!editor) return;
  // The point (0, height) is the editor's lower left corner, so the tip opens just under the
  // refused text.
  QToolTip::showText(editor->mapToGlobal(QPoint(0, editor->height())),
                     PlainToolTip(Translator->Translate(QLatin1String(key), {Text})), editor);
}

void TFrmDataEdit::DataSetChanged(const TTableChange &Change) {
  // The first case that fits wins. A change with both tcSize and tcData sends bcEverything at once
  // and does not start the timer; one with tcData alone waits for the debounce.
  if (Change.What & tcWhole) return;
  if (Change.What & (tcSetup | tcSize))
    BroadcastToForms(this, bcEverything, 0);
  else if (Change.What & tcData)
    DContainerChange();
}

void TFrmDataEdit::DContainerChange() {
  // Stopping and starting begins the wait anew. Changes at 0, 200 and 400 ms thus end in a single
  // broadcast at about 900 ms.
  UpdateTimer->Stop();
  UpdateTimer->Start(ValuesDebounceMs);
}

void TFrmDataEdit::UpdateTimerTimer() {
  UpdateTimer->Stop();
  BroadcastToForms(this, bcValues, 0);
}

void TFrmDataEdit::DContainerBeforeRenderCell(int colix, int rowix, TColor &ColorText,
                                              TColor &ColorBakg) {
  const uint8_t state = DContainer->Data->CellState(colix, rowix);
  // Cells that are not imputed keep the colours the grid has chosen.
  if ((state & csImputed) == 0) return;
  // The selection is in grid cells: data column c is grid column c + 1, data row r grid row r.
  const TGridRect sel = DContainer->Selection();
  // Data column 3, for example, is grid column 4, so a selection from Left 4 to Right 4 contains
  // it.
  const bool inside =
      colix + 1 >= sel.Left && colix + 1 <= sel.Right && rowix >= sel.Top && rowix <= sel.Bottom;
  // A selected cell keeps the grid's background, so the selection stays visible on imputed cells.
  if (!inside) ColorBakg = Rgb(233, 227, 215);
  // Marked imputed cells take a paler tone of the usual mark colours: red is (255, 136, 136) here
  // instead of (255, 0, 0). Unmarked ones turn grey.
  switch (state & (csMarkA | csMarkB)) {
    case csMarkA:
      ColorText = Rgb(255, 136, 136);
      break;
    case csMarkB:
      ColorText = Rgb(136, 136, 255);
      break;
    case csMarkA | csMarkB:
      ColorText = Rgb(187, 136, 204);
      break;
    default:
      ColorText = Rgb(170, 170, 170);
  }
}

// The close() used here passes through closeEvent, which only minimises or hides the window, so
// the next data set still finds it. A NewData other than 1 just repaints the grid.
void TFrmDataEdit::BroadcastReceived(int, int NewData) {
  // A new data set is shown from its first cell, not from where the old one was scrolled to.
  if (NewData == 1) {
    DContainer->SetTopRow(1);
    DContainer->SetLeftCol(1);
  }
  // Without a matrix window, whose edit button brings the editor back, the editor shows the new
  // data set itself.
  if (NewData == 1 && GlobalForm(MatrixWindowClass))
    close();
  else if (NewData == 1)
    ShowEditor();
  else
    DContainer->viewport()->update();
}

void TFrmDataEdit::closeEvent(QCloseEvent *event) {
  // Refusing the event keeps the window and its grid alive; what follows only takes it out of
  // sight.
  event->ignore();
  if (auto *frame = qobject_cast<QMdiSubWindow *>(parentWidget()))
    frame->showMinimized();
  else
    hide();
}

// The settings are read again at each call, so changes made in the meantime take effect. The grid
// is made ready first, then the window is placed, and it comes to the front last.
void TFrmDataEdit::ShowEditor() {
  setWindowTitle(Translator->Translate(QStringLiteral("Data Editor")));
  DContainer->SetClipboardUseFullPrec(ClipbdFullPrecis);
  DContainer->SetColorMarkedA(TColor(MarkedDataColors[0]));
  DContainer->SetColorMarkedB(TColor(MarkedDataColors[1]));
  DContainer->SetColorMarkedBoth(TColor(MarkedDataColors[2]));
  ReadEditorFont();
  DContainer->SetSuppressPaint(false);
  // Follows ReadEditorFont, because the widths depend on the font.
  FitColumnWidths();
  ReadAutoAdvance();
  DContainer->SetDataReadOnly(false);
  auto *frame = qobject_cast<QMdiSubWindow *>(parentWidget());
  // On the desktop the surrounding frame has to be moved and resized; a free editor is its own
  // window.
  QWidget *window = frame ? static_cast<QWidget *>(frame) : this;
  // Beside the matrix window when the user wants it so; else a maximised editor stays maximised
  // and a minimised one returns to its stored place.
  if (GetRegValue(HKEY_CURRENT_USER, MainRegKey, "AdjustEdiSize").toLower() == u"true") {
    // The normal state comes first, so that the geometry set next is the one shown.
    window->showNormal();
    PlaceBesideMatrixWindow(window);
  } else if (window->isMinimized()) {
    window->showNormal();
    RestoreEditorPos(window);
  }
  BringWindowToFront(this);
  EnterInWindowList(this, WindowListCaption);
}

void TFrmDataEdit::ReadEditorFont() {
  QString name;
  int size = 0;
  // An entry that cannot be split leaves the grid's font as it is.
  if (!SplitEditorFont(GetRegValue(HKEY_CURRENT_USER, MainRegKey, "EditorFont"), name, size))
    return;
  QFont font = DContainer->font();
  font.setFamily(name);
  if (size > 0) font.setPointSize(size);  // a size that is no number keeps the current one
  DContainer->setFont(font);
}

void TFrmDataEdit::ReadAutoAdvance() {
  const QString advance = GetRegValue(HKEY_CURRENT_USER, MainRegKey, "AutoAdvance");
  const bool horizontal = advance == QLatin1String("horizontal");
  // A missing entry counts as vertical. "horizontal" switches the advance on with the other
  // direction, and a text that is neither of the two switches it off.
  DContainer->SetAutoAdvance(advance.isEmpty() || advance == QLatin1String("vertical") ||
                             horizontal);
  DContainer->SetAutoAdvanceDir(horizontal ? orHoriz : orVert);
}

void TFrmDataEdit::RestoreEditorPos(QWidget *window) {
  const QStringList parts =
      GetRegValue(HKEY_CURRENT_USER, MainRegKey, "EditorPos").split(u' ', Qt::SkipEmptyParts);
  // Left, top, width and height are needed together; a missing or unreadable number leaves the
  // window where it is.
  if (parts.size() != 4) return;
  int v[4];
  for (int i = 0; i < 4; ++i) {
    bool ok = false;
    v[i] = parts[i].toInt(&ok);
    if (!ok) return;
  }
  // The window stays reachable: at least 100 pixels of the desktop to its right and below.
  const QSize area = FrmVarelo && FrmVarelo->Desktop() ? FrmVarelo->Desktop()->size()
                                                       : QSize(v[0] + 100, v[1] + 100);
  // On a desktop 1000 pixels wide a stored left of 950 becomes 900 and one of -30 becomes 0.
  // Without a desktop the area is made from the stored position itself, so only negative values
  // are changed.
  const int left = std::max(0, std::min(v[0], area.width() - 100));
  const int top = std::max(0, std::min(v[1], area.height() - 100));
  window->setGeometry(left, top, v[2], v[3]);
}

void TFrmDataEdit::PlaceBesideMatrixWindow(QWidget *window) {
  if (!FrmVarelo || !FrmVarelo->Desktop()) return;
  const int left = TMatrixWindowCalls(GlobalForm(MatrixWindowClass)).Width();
  const QSize area = FrmVarelo->Desktop()->size();
  // With a desktop of 1200 x 800 and a matrix window 400 wide the editor gets left 400, top 0,
  // width 780 and height 761.
  window->setGeometry(left, 0, area.width() - left - 20, area.height() - 39);
}

void TFrmDataEdit::FitColumnWidths() {
  TNTabEd *grid = DContainer;
  // Row names that need 520 pixels get 400, those that need 90 keep 90; the class numbers in
  // column -1 are limited in the same way.
  grid->SetColWidths(0, std::min(grid->AutoColWidth(0, true, 8), 400));
  grid->SetColWidths(-1, std::min(grid->AutoColWidth(-1, true, 4), 42));
  grid->FitDataColWidths(MaxDataColWidth);
}

void TFrmDataEdit::AddToolPanel() {
  // The pointer owns the form until both casts have succeeded, so an unsuitable form is deleted on
  // return. FToolPanel then stays null and the next show asks again.
  std::unique_ptr<QObject> form(NewRegisteredForm(QStringLiteral("TFrmDataEditTools")));
  auto *panel = qobject_cast<QWidget *>(form.get());
  auto *column = qobject_cast<QVBoxLayout *>(layout());
  if (!panel || !column) return;
  // From here the editor owns the panel, as its parent.
  form.release();
  FToolPanel = panel;
  panel->setParent(this);
  column->insertWidget(1, panel);
  panel->show();
  auto *scroll = qobject_cast<QScrollArea *>(panel);
  if (!scroll || !scroll->widget()) return;
  QWidget *window = OuterFrame(this);
  const QMargins m = contentsMargins() + column->contentsMargins();
  // The width of the panel's content, the margins at both sides and what the frame adds around the
  // editor: 600 + 2 + 2 + 8 gives 612.
  const int need =
      scroll->widget()->sizeHint().width() + m.left() + m.right() + (window->width() - width());
  const int room = FrmVarelo && FrmVarelo->Desktop() ? FrmVarelo->Desktop()->width() : need;
  // A window that is wide enough already is left alone; otherwise the desktop's width is the
  // limit.
  if (window->width() < need) window->resize(std::min(need, room), window->height());
}

void TFrmDataEdit::showEvent(QShowEvent *event) {
  if (!FToolPanel) AddToolPanel();
  QWidget::showEvent(event);
  // Spontaneous show events come from the window system, for instance on restoring a window, and
  // leave the user's column widths alone.
  if (!event->spontaneous()) FitColumnWidths();
}

bool TFrmDataEdit::eventFilter(QObject *watched, QEvent *event) {
  // True for a handled shortcut keeps the key from the grid. Mouse presses are passed on after the
  // marks are set, so the grid still reacts to the click.
  if (watched == DContainer && event->type() == QEvent::KeyPress)
    return DContainerKeyPress(static_cast<QKeyEvent *>(event));
  // The second press of a double click is a press too.
  if (watched == DContainer->viewport() &&
      (event->type() == QEvent::MouseButtonPress || event->type() == QEvent::MouseButtonDblClick))
    DContainerMouseDown(static_cast<QMouseEvent *>(event));
  return QWidget::eventFilter(watched, event);
}

bool TFrmDataEdit::DContainerKeyPress(const QKeyEvent *event) {
  // Ctrl has to be the only modifier: Ctrl+Shift+C goes on to the grid.
  if (event->modifiers() != Qt::ControlModifier) return false;
  if (event->key() == Qt::Key_C) {
    DContainer->PopupMenuClickCopy(DContainer);
    return true;
  }
  if (event->key() == Qt::Key_V) {
    // Has to precede the extraction, which reads the numbers with this separator.
    DContainer->SetDecimalSeparator(RememberedCSVImportDecimal());
    DContainer->PopupMenuClickExtClip(DContainer);
    return true;
  }
  return false;
}

void TFrmDataEdit::DContainerMouseDown(const QMouseEvent *event) {
  if (!(event->buttons() & Qt::LeftButton)) return;
  int col = -1, row = -1;
  if (!DContainer->MouseToCell(event->position().toPoint(), col, row)) return;
  TDataTable *data = DContainer->Data;
  int c1 = 1, c2 = data->NrOfColumns(), r1 = 1, r2 = data->NrOfRows();
  // Grid column 0 is the row heading and grid row 0 the column heading, where grid column 2 stands
  // for data column 1. The corner, the heading of grid column 1 and the data cells change no
  // marks.
  if (col == 0 && row > 0)
    r1 = r2 = row;
  else if (row == 0 && col > 1)
    c1 = c2 = col - 1;
  else
    return;
  // A table without columns or rows ends here, before its first cell is read.
  if (c2 < c1 || r2 < r1) return;
  // The first cell of the row or column decides: none, A, B, both, none again.
  const uint8_t mark = ((data->CellState(c1, r1) & (csMarkA | csMarkB)) + csMarkA) & 0xC0;
  DContainer->SetSuppressPaint(true);
  // Each cell keeps its lower six bits and takes the mark worked out from the first one, so mixed
  // marks become equal: a row with A, none and both turns to B throughout. After both, the sum
  // leaves the two mark bits and the mask makes it none.
  for (int c = c1; c <= c2; ++c)
    for (int r = r1; r <= r2; ++r) data->SetCellState(c, r, (data->CellState(c, r) & 0x3F) | mark);
  DContainer->SetSuppressPaint(false);
  // Called once for the whole row or column, after painting is allowed again.
  DContainer->ChangedCellStates();
}

void TFrmDataEdit::keyPressEvent(QKeyEvent *event) {
  // While a calculation runs, or with CloseOnEscape off, Escape is left to the base class.
  if (event->key() == Qt::Key_Escape && CloseOnEscape && !CalculationRunning) {
    close();
    return;
  }
  QWidget::keyPressEvent(event);
}
