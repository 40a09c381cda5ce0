// TNTabEd: the data and heading popup menus, the marking commands, copy buffer and clipboard.
#include "datatable/grid/ntabed.h"

#include "datatable/grid/gridtext.h"

#include <QAction>
#include <QClipboard>
#include <QGuiApplication>
#include <QMenu>

#include <algorithm>

namespace {

// The position in this list is the index into FDItems and also the bit number in the data popup
// mask. The first four entries open submenus and the rest are plain commands, so a reordering must
// be carried through BuildPopups and PrepareDataPopup.
const std::array<const char *, 13> DataCaptions{"Mark as type A",
                                                "Mark as type B",
                                                "Unmark type A",
                                                "Unmark type B",
                                                "Unmark All",
                                                "Clear",
                                                "Copy",
                                                "Paste",
                                                "Extract from Clipboard",
                                                "Data Read-Only",
                                                "Select All",
                                                "Toggle Empty State",
                                                "Reset All Empty States"};
const std::array<const char *, 4> SubCaptions{"Range", "Column", "Row", "All"};
// The last three texts are placeholders; PrepareHeadingPopup replaces them with column or row
// wording before the menu is used.
const std::array<const char *, 5> HeadCaptions{"Edit Heading", "Change Precision", "Select..",
                                               "Insert..", "Delete.."};

// Tells SetCellStatesBy how far to widen the selection. The order matches SubCaptions and the
// columns of the handler table in BuildPopups.
enum TMarkWhat { mwRange = 0, mwColumn = 1, mwRow = 2, mwAll = 3 };

}  // namespace

// ---- building ----

void TNTabEd::BuildPopups() {
  // The grid is the parent of both menus, so Qt deletes them along with it.
  FPopupD = new QMenu(this);
  FPopupD->setObjectName(QStringLiteral("PopupDTAction"));
  using Cmd = void (TNTabEd::*)(QObject *);
  // Rows follow the first four entries of DataCaptions and columns follow SubCaptions, since the
  // loop below pairs them by index alone.
  const std::array<std::array<Cmd, 4>, 4> sub{
      {{&TNTabEd::PopupMenuClickMarkARange, &TNTabEd::PopupMenuClickMarkAColumn,
        &TNTabEd::PopupMenuClickMarkARow, &TNTabEd::PopupMenuClickMarkAAll},
       {&TNTabEd::PopupMenuClickMarkBRange, &TNTabEd::PopupMenuClickMarkBColumn,
        &TNTabEd::PopupMenuClickMarkBRow, &TNTabEd::PopupMenuClickMarkBAll},
       {&TNTabEd::PopupMenuClickUnMarkARange, &TNTabEd::PopupMenuClickUnMarkAColumn,
        &TNTabEd::PopupMenuClickUnMarkARow, &TNTabEd::PopupMenuClickUnMarkAAll},
       {&TNTabEd::PopupMenuClickUnMarkBRange, &TNTabEd::PopupMenuClickUnMarkBColumn,
        &TNTabEd::PopupMenuClickUnMarkBRow, &TNTabEd::PopupMenuClickUnMarkBAll}}};
  // The triggered action is handed to the command as its sender.
  auto bind = [this](QAction *a, Cmd cmd) {
    connect(a, &QAction::triggered, this, [this, a, cmd] { (this->*cmd)(a); });
  };
  for (int i = 0; i < 4; ++i) {
    QMenu *m = FPopupD->addMenu(QString::fromLatin1(DataCaptions[i]));
    // Storing the submenu's own action lets masks and captions treat submenus and plain items
    // alike.
    FDItems[i] = m->menuAction();
    for (int k = 0; k < 4; ++k) {
      FSubItems[i][k] = m->addAction(QString::fromLatin1(SubCaptions[k]));
      bind(FSubItems[i][k], sub[i][k]);
    }
  }
  const std::array<Cmd, 9> cmds{&TNTabEd::PopupMenuClickUnMarkAll,
                                &TNTabEd::PopupMenuClickClear,
                                &TNTabEd::PopupMenuClickCopy,
                                &TNTabEd::PopupMenuClickPaste,
                                &TNTabEd::PopupMenuClickExtClip,
                                &TNTabEd::PopupMenuClickEdit,
                                &TNTabEd::PopupMenuClickSelAll,
                                &TNTabEd::PopupMenuClickEmptyCells,
                                &TNTabEd::PopupMenuClickResetEmptyStates};
  // Plain commands start at item 4, so item i uses cmds[i - 4]; item 7, Paste, takes cmds[3].
  for (int i = 4; i < 13; ++i) {
    FDItems[i] = FPopupD->addAction(QString::fromLatin1(DataCaptions[i]));
    bind(FDItems[i], cmds[i - 4]);
  }
  FDItems[9]->setCheckable(true);
  // Paste stays off until something has been copied; PrepareDataPopup decides again each time the
  // menu opens.
  FDItems[7]->setEnabled(false);
  // The data popup refreshes itself on opening. The heading popup has no such connection here, so
  // PrepareHeadingPopup has to be called before it is shown.
  connect(FPopupD, &QMenu::aboutToShow, this, [this] { PrepareDataPopup(); });

  FPopupH = new QMenu(this);
  FPopupH->setObjectName(QStringLiteral("PopupHTAction"));
  for (int i = 0; i < 5; ++i) FHItems[i] = FPopupH->addAction(QString::fromLatin1(HeadCaptions[i]));
  bind(FHItems[0], &TNTabEd::PopupMenuClickChangeID);
  bind(FHItems[1], &TNTabEd::PopupMenuClickPrecision);
  // Items 3 to 5 act on a column or a row, decided when the popup is prepared.
  auto byHeading = [this](Cmd forCol, Cmd forRow) {
    // The test runs at the click, not when the connection is made, so one menu item can serve both
    // kinds of heading.
    return
        [this, forCol, forRow] { (this->*(PopupCol() > FColOffset ? forCol : forRow))(FPopupH); };
  };
  connect(FHItems[2], &QAction::triggered, this,
          byHeading(&TNTabEd::PopupMenuClickSelectCol, &TNTabEd::PopupMenuClickSelectRow));
  connect(FHItems[3], &QAction::triggered, this,
          byHeading(&TNTabEd::PopupMenuClickInsertCol, &TNTabEd::PopupMenuClickInsertRow));
  connect(FHItems[4], &QAction::triggered, this,
          byHeading(&TNTabEd::PopupMenuClickDeleteCol, &TNTabEd::PopupMenuClickDeleteRow));
  // Removes the outline that PrepareHeadingPopup put around the heading. The commands take their
  // target from PopupCol() and PopupRow(), so resetting these fields does not affect them.
  connect(FPopupH, &QMenu::aboutToHide, this, [this] {
    FOutlineCol = FOutlineRow = -1;
    Repaint();
  });
}

void TNTabEd::ShowPopup(QMenu *menu, QPoint global) {
  // popup() returns at once without waiting for a choice; the commands arrive later through the
  // triggered signals.
  menu->popup(global);
}

// ---- masks and captions ----

void TNTabEd::SetPopupDMask(int v) {
  FPopupDMask = v;
  // Bit i governs item i, so 0x0080 stands for item 7, Paste. A cleared bit hides the item as well
  // as disabling it.
  for (int i = 0; i < 13; ++i) {
    const bool on = v & (1 << i);
    FDItems[i]->setEnabled(on);
    FDItems[i]->setVisible(on);
  }
  ChangedSetup();
}

// Unlike the data mask, this one only greys items out and keeps them visible. A value of 0x05
// enables "Edit Heading" and "Select..".
void TNTabEd::SetPopupHMask(int v) {
  FPopupHMask = v;
  for (int i = 0; i < 5; ++i) FHItems[i]->setEnabled(v & (1 << i));
  ChangedSetup();
}

// Captions are numbered from 1, while the item array starts at 0. Other numbers are ignored, and
// long texts are cut to DTNameLength.
void TNTabEd::SetPopupDCaption(int ix, const QString &text) {
  if (ix >= 1 && ix <= 13) FDItems[ix - 1]->setText(text.left(DTNameLength));
}
QString TNTabEd::GetPopupDCaption(int ix) const {
  return (ix >= 1 && ix <= 13) ? FDItems[ix - 1]->text() : QString();
}
void TNTabEd::SetPopupHCaption(int ix, const QString &text) {
  if (ix >= 1 && ix <= 5) FHItems[ix - 1]->setText(text.left(DTNameLength));
}
QString TNTabEd::GetPopupHCaption(int ix) const {
  return (ix >= 1 && ix <= 5) ? FHItems[ix - 1]->text() : QString();
}
// Writes the same text into the submenus for marking type A and type B, which is why the getter
// needs to read only the first.
void TNTabEd::SetPopupMCaption(int ix, const QString &text) {
  if (ix < 1 || ix > 4) return;
  FSubItems[0][ix - 1]->setText(text.left(DTNameLength));
  FSubItems[1][ix - 1]->setText(text.left(DTNameLength));
}
QString TNTabEd::GetPopupMCaption(int ix) const {
  return (ix >= 1 && ix <= 4) ? FSubItems[0][ix - 1]->text() : QString();
}
// The counterpart for the two unmark submenus, rows 2 and 3 of FSubItems.
void TNTabEd::SetPopupUCaption(int ix, const QString &text) {
  if (ix < 1 || ix > 4) return;
  FSubItems[2][ix - 1]->setText(text.left(DTNameLength));
  FSubItems[3][ix - 1]->setText(text.left(DTNameLength));
}
QString TNTabEd::GetPopupUCaption(int ix) const {
  return (ix >= 1 && ix <= 4) ? FSubItems[2][ix - 1]->text() : QString();
}

// Starts from the built-in captions, not the current ones, so the language can be switched
// repeatedly without translating a translation. Captions set individually before are overwritten.
void TNTabEd::TranslatePopupCaptions(const std::function<QString(const QString &)> &Translate) {
  for (int i = 1; i <= 13; ++i)
    SetPopupDCaption(i, Translate(QString::fromLatin1(DataCaptions[i - 1])));
  for (int i = 1; i <= 4; ++i) {
    const QString text = Translate(QString::fromLatin1(SubCaptions[i - 1]));
    SetPopupMCaption(i, text);
    SetPopupUCaption(i, text);
  }
  for (int i = 1; i <= 5; ++i)
    SetPopupHCaption(i, Translate(QString::fromLatin1(HeadCaptions[i - 1])));
}

void TNTabEd::PrepareDataPopup() {
  // Paste needs all three: a filled copy buffer, its bit in the mask and a writable table. Only
  // the enabled state changes here, so an item hidden by the mask stays hidden.
  FDItems[7]->setEnabled(FDataCopyAvail && (FPopupDMask & 0x0080) && !FReadOnly);
  FDItems[5]->setEnabled(!FReadOnly);
  FDItems[8]->setEnabled(!FReadOnly);
  FDItems[9]->setChecked(FReadOnly);
}

void TNTabEd::PrepareHeadingPopup() {
  const bool colHead = PopupCol() > FColOffset;
  // Precision belongs to columns, so a row heading disables the item. The guard keeps an item that
  // is masked out from being enabled again.
  if (FPopupHMask & 0x02) FHItems[1]->setEnabled(colHead);
  FHItems[2]->setEnabled(FPopupHMask & 0x04);
  FHItems[3]->setEnabled((FPopupHMask & 0x08) && !FReadOnly);
  FHItems[4]->setEnabled((FPopupHMask & 0x10) && !FReadOnly);
  FHItems[2]->setText(colHead ? QStringLiteral("Select Column") : QStringLiteral("Select Row"));
  FHItems[3]->setText(colHead ? QStringLiteral("Insert Column") : QStringLiteral("Insert Row"));
  FHItems[4]->setText(colHead ? QStringLiteral("Delete Column") : QStringLiteral("Delete Row"));
  // Marks the clicked heading for paintEvent, which draws the outline on the repaint requested
  // here.
  FOutlineCol = PopupCol();
  FOutlineRow = PopupRow();
  Repaint();
}

// ---- marking ----

TGridRect TNTabEd::DataSelection() const {
  // Converts the selection to the table's own numbering, in which data columns and rows start at
  // 1.
  const TGridRect s = Selection();
  return {s.Left - FColOffset, s.Top - FRowOffset, s.Right - FColOffset, s.Bottom - FRowOffset};
}

// Widens the selection as the command asks. In a table of 6 columns and 10 rows, with columns 2-3
// and rows 4-5 selected, mwColumn covers columns 2-3 over rows 1-10, mwRow covers columns 1-6 over
// rows 4-5, and mwAll covers everything.
void TNTabEd::SetCellStatesBy(int what, uint8_t bit, int how, bool emptyBits) {
  TGridRect b = DataSelection();
  if (what == mwColumn || what == mwAll) b.Top = 1, b.Bottom = NrOfRows();
  if (what == mwRow || what == mwAll) b.Left = 1, b.Right = NrOfColumns();
  if (NrOfColumns() > 0 && NrOfRows() > 0) {
    // The flag holds back the grid's own reactions while the cells change, so that listeners get
    // the single notification below.
    FInternSuppPaint = true;
    Data->SetCellStates(b.Left, b.Top, b.Right, b.Bottom, bit, static_cast<TLogicOp>(how));
    FInternSuppPaint = false;
  }
  Repaint();
  // Empty states and marks have separate notifications, and the caller knows which kind of bit it
  // passed.
  if (emptyBits)
    ChangedEmptyStates();
  else
    ChangedCellStates();
}

// loANDNot clears just the given bit, so removing mark A leaves mark B and the empty state alone.
void TNTabEd::MarkCommand(int what, uint8_t bit, bool set) {
  SetCellStatesBy(what, bit, set ? loOR : loANDNot, false);
}

// This and the similar commands below differ only in reach, mark and direction. They exist
// separately so that each menu item has its own method to bind to.
void TNTabEd::PopupMenuClickMarkARange(QObject *) {
  MarkCommand(mwRange, csMarkA, true);
}
void TNTabEd::PopupMenuClickMarkAColumn(QObject *) {
  MarkCommand(mwColumn, csMarkA, true);
}
void TNTabEd::PopupMenuClickMarkARow(QObject *) {
  MarkCommand(mwRow, csMarkA, true);
}
void TNTabEd::PopupMenuClickMarkAAll(QObject *) {
  MarkCommand(mwAll, csMarkA, true);
}
void TNTabEd::PopupMenuClickMarkBRange(QObject *) {
  MarkCommand(mwRange, csMarkB, true);
}
void TNTabEd::PopupMenuClickMarkBColumn(QObject *) {
  MarkCommand(mwColumn, csMarkB, true);
}
void TNTabEd::PopupMenuClickMarkBRow(QObject *) {
  MarkCommand(mwRow, csMarkB, true);
}
void TNTabEd::PopupMenuClickMarkBAll(QObject *) {
  MarkCommand(mwAll, csMarkB, true);
}
void TNTabEd::PopupMenuClickUnMarkARange(QObject *) {
  MarkCommand(mwRange, csMarkA, false);
}
void TNTabEd::PopupMenuClickUnMarkAColumn(QObject *) {
  MarkCommand(mwColumn, csMarkA, false);
}
void TNTabEd::PopupMenuClickUnMarkARow(QObject *) {
  MarkCommand(mwRow, csMarkA, false);
}
void TNTabEd::PopupMenuClickUnMarkAAll(QObject *) {
  MarkCommand(mwAll, csMarkA, false);
}
void TNTabEd::PopupMenuClickUnMarkBRange(QObject *) {
  MarkCommand(mwRange, csMarkB, false);
}
void TNTabEd::PopupMenuClickUnMarkBColumn(QObject *) {
  MarkCommand(mwColumn, csMarkB, false);
}
void TNTabEd::PopupMenuClickUnMarkBRow(QObject *) {
  MarkCommand(mwRow, csMarkB, false);
}
void TNTabEd::PopupMenuClickUnMarkBAll(QObject *) {
  MarkCommand(mwAll, csMarkB, false);
}

void TNTabEd::PopupMenuClickUnMarkAll(QObject *) {
  // Works on the entire table, whatever the selection.
  Data->UnmarkAllCells();
  Repaint();
  ChangedCellStates();
}

void TNTabEd::PopupMenuClickEmptyCells(QObject *) {
  // XOR flips each cell by itself: in a mixed selection the empty cells become filled and the
  // filled ones empty, rather than all ending up equal.
  SetCellStatesBy(mwRange, csEmpty, loXOR, true);
}
void TNTabEd::PopupMenuClickResetEmptyStates(QObject *) {
  SetCellStatesBy(mwAll, csEmpty, loANDNot, true);
}

// The bulk commands change the table as one update, heard while the grid's own notifications are
// suppressed; each then announces once itself.
void TNTabEd::PopupMenuClickClear(QObject *Sender) {
  FInternSuppPaint = true;
  // An OnClear handler replaces the built-in clearing altogether. The repaint and both
  // notifications follow in either case.
  if (OnClear) {
    OnClear(Sender);
  } else {
    // Lives only until the end of this block, so the bulk update is closed before FInternSuppPaint
    // is reset.
    TTableUpdate once(*Data);
    const TGridRect b = DataSelection();
    for (int c = b.Left; c <= b.Right; ++c)
      for (int r = b.Top; r <= b.Bottom; ++r) {
        Data->SetElem(c, r, 0);
        // State 0 removes the marks as well as the empty state.
        Data->SetCellState(c, r, 0);
      }
  }
  FInternSuppPaint = false;
  Repaint();
  ChangedData();
  ChangedCellStates();
}

// ---- copy buffer and clipboard ----

void TNTabEd::PopupMenuClickCopy(QObject *) {
  const TGridRect b = DataSelection();
  const int nc = b.Right - b.Left + 1, nr = b.Bottom - b.Top + 1;
  // Leaves before anything is touched, so an earlier copy remains available.
  if (nc < 1 || nr < 1 || NrOfRows() < 1 || NrOfColumns() < 1) return;
  FDataCopy->Resize(nc, nr);
  std::vector<int> decimals(static_cast<size_t>(nc));
  TDoubleArray values(static_cast<size_t>(nr));
  // Goes column by column and reuses one array for the values. The buffer is a table of its own
  // counted from 1, hence c + 1 and r + 1.
  for (int c = 0; c < nc; ++c) {
    decimals[size_t(c)] = GetDecPlaces(b.Left + c);
    for (int r = 0; r < nr; ++r) {
      values[size_t(r)] = Data->Elem(b.Left + c, b.Top + r);
      FDataCopy->SetCellState(c + 1, r + 1, Data->CellState(b.Left + c, b.Top + r));
    }
    FDataCopy->CopyDataColumnFromArray(c + 1, values);
  }
  // The copy exists twice: the buffer keeps values and cell states for Paste, while the clipboard
  // gets text, which is what PopupMenuClickExtClip reads.
  const QString text =
      ClipBlockText(*Data, b.Left, b.Top, b.Right, b.Bottom, FClipUseFullPrec, decimals);
  QGuiApplication::clipboard()->setText(text);
  FDataCopyAvail = true;
}

// Takes data coordinates, and SetSelection limits them to the table. FOldSel is read back from
// Selection() to hold the limited block. Nothing is announced here; callers that need it call
// ChangedSelection themselves.
void TNTabEd::SelectDataBlock(int c1, int r1, int c2, int r2) {
  SetSelection({c1 + FColOffset, r1 + FRowOffset, c2 + FColOffset, r2 + FRowOffset});
  FOldSel = Selection();
}

// Records how many columns and rows of a block do not fit. Three columns placed at column 4 of a
// table with 5 give 4 + 3 - 1 - 5 = 1 cut column; a block that fits gives 0.
void TNTabEd::NoteCut(int Col, int Row, int NCols, int NRows) {
  FLastPaste.CutCols = std::max(0, Col + NCols - 1 - NrOfColumns());
  FLastPaste.CutRows = std::max(0, Row + NRows - 1 - NrOfRows());
}

void TNTabEd::PopupMenuClickPaste(QObject *) {
  // Reset first, so that a paste that does nothing does not leave the figures of the previous one.
  FLastPaste = {};
  if (!FDataCopyAvail) return;
  const TGridRect b = DataSelection();
  const int nc = FDataCopy->NrOfColumns(), nr = FDataCopy->NrOfRows();
  NoteCut(b.Left, b.Top, nc, nr);
  // All fields less those that fit. A block of 3 by 4 with one column and two rows cut loses 12 -
  // 2 * 2 = 8 fields.
  FLastPaste.CutFields = nc * nr - (nc - FLastPaste.CutCols) * (nr - FLastPaste.CutRows);
  FInternSuppPaint = true;
  {
    TTableUpdate once(*Data);
    for (int c = 1; c <= FDataCopy->NrOfColumns(); ++c)
      for (int r = 1; r <= FDataCopy->NrOfRows(); ++r) {
        // The buffer counts from 1, so its first cell lands exactly on the top left of the
        // selection.
        const int dc = b.Left - 1 + c, dr = b.Top - 1 + r;
        // Values are limited to the permitted range on the way in, so a pasted number can differ
        // from the copied one. The state is copied whole, marks included.
        Data->SetElem(dc, dr, ClampToRange(FDataCopy->Elem(c, r), FVRangeLow, FVRangeHigh));
        Data->SetCellState(dc, dr, FDataCopy->CellState(c, r));
      }
  }
  FInternSuppPaint = false;
  Repaint();
  ChangedData();
  ChangedCellStates();
  // By now FLastPaste is complete and the table has been announced as changed, but the selection
  // still is the one from before the paste.
  if (OnPaste) OnPaste(this);
  SelectDataBlock(b.Left, b.Top, b.Left + FDataCopy->NrOfColumns() - 1,
                  b.Top + FDataCopy->NrOfRows() - 1);
}

// A field without a number empties its cell and a number makes its cell a number again, so that
// a block copied and pasted back shows what was copied; marks stay.
void TNTabEd::PopupMenuClickExtClip(QObject *) {
  FLastPaste = {};
  const QString text = QGuiApplication::clipboard()->text();
  // An empty clipboard changes nothing and raises no event.
  if (text.isEmpty()) return;
  const TGridRect b = DataSelection();
  const TClipText read = ExtractClipCells(text, FDecSep);
  // Positions in the clipboard text count from 0, so column 0 falls on the left edge of the
  // selection.
  const auto inside = [&](int Col, int Row) {
    return b.Left + Col <= NrOfColumns() && b.Top + Row <= NrOfRows();
  };
  for (const TClipField &f : read.NotNumbers) {
    if (!inside(f.Col, f.Row)) continue;
    // Every unreadable field inside the table is counted, but only the first one is remembered
    // with its place and text.
    if (FLastPaste.NotNumbers++ > 0) continue;
    FLastPaste.FirstCol = b.Left + f.Col;
    FLastPaste.FirstRow = b.Top + f.Row;
    FLastPaste.FirstText = f.Text;
  }
  for (const TClipCell &n : read.Cells) FLastPaste.CutFields += inside(n.Col, n.Row) ? 0 : 1;
  FInternSuppPaint = true;
  int widest = 0, deepest = 0;
  bool statesChanged = false;
  {
    TTableUpdate once(*Data);
    for (const TClipCell &n : read.Cells) {
      const int c = b.Left + n.Col, r = b.Top + n.Row;
      // Read before SetElem, so the comparison below is with the state the cell had before this
      // field was written.
      const uint8_t state = Data->CellState(c, r);
      const uint8_t wanted =
          n.Empty ? uint8_t((state & ~csNaN) | csEmpty) : uint8_t(state & ~csNotNumber);
      Data->SetElem(c, r, n.Empty ? 0 : ClampToRange(n.Value, FVRangeLow, FVRangeHigh));
      if (wanted != state) {
        Data->SetCellState(c, r, wanted);
        statesChanged = true;
      }
      widest = std::max(widest, n.Col);
      deepest = std::max(deepest, n.Row);
    }
  }
  FInternSuppPaint = false;
  // Both values are offsets from 0, so a largest offset of 2 means a block three columns wide.
  NoteCut(b.Left, b.Top, widest + 1, deepest + 1);
  Repaint();
  ChangedData();
  // Announced only if a cell really changed its state; plain numbers over plain numbers raise
  // ChangedData alone.
  if (statesChanged) ChangedEmptyStates();
  if (OnPaste) OnPaste(this);
  SelectDataBlock(b.Left, b.Top, std::min(b.Left + widest, NrOfColumns()),
                  std::min(b.Top + deepest, NrOfRows()));
}

// Measures the block waiting on the clipboard without changing the grid, using the same decimal
// separator as the extraction.
bool TNTabEd::GetClipMatrixSize(int &NCols, int &NRows) const {
  return ClipMatrixSize(QGuiApplication::clipboard()->text(), FDecSep, NCols, NRows);
}

// ---- other commands ----

void TNTabEd::PopupMenuClickEdit(QObject *) {
  SetDataReadOnly(!FReadOnly);
  ChangedSetup();
}

void TNTabEd::PopupMenuClickSelAll(QObject *) {
  // SelectDataBlock stays silent, so the new selection is announced explicitly below.
  SelectDataBlock(1, 1, NrOfColumns(), NrOfRows());
  Repaint();
  ChangedSelection();
}

void TNTabEd::PopupMenuClickSelectCol(QObject *) {
  const int c = PopupCol() - FColOffset;
  SelectDataBlock(c, 1, c, NrOfRows());
  Repaint();
  ChangedSelection();
}

void TNTabEd::PopupMenuClickSelectRow(QObject *) {
  const int r = PopupRow() - FRowOffset;
  SelectDataBlock(1, r, NrOfColumns(), r);
  Repaint();
  ChangedSelection();
}

void TNTabEd::PopupMenuClickInsertCol(QObject *) {
  const int c = PopupCol() - FColOffset;
  const int before = NrOfColumns();
  InsertColumn(c);
  // InsertColumn returns nothing and silently ignores a bad index. Comparing the counts prevents
  // an existing column from being renamed when nothing was inserted.
  if (NrOfColumns() > before) SetColName(c, QStringLiteral("(...)"));
}

void TNTabEd::PopupMenuClickInsertRow(QObject *) {
  const int r = PopupRow() - FRowOffset;
  const int before = NrOfRows();
  InsertRow(r);
  // The same check as for columns: without a new row, the name of an existing one would be
  // overwritten.
  if (NrOfRows() > before) SetRowName(r, QStringLiteral("(...)"));
}

void TNTabEd::PopupMenuClickDeleteCol(QObject *) {
  // RemoveColumn refuses to take the last column, so a table cannot lose all its columns this way.
  RemoveColumn(PopupCol() - FColOffset);
  ChangedSetup();
}

void TNTabEd::PopupMenuClickDeleteRow(QObject *) {
  RemoveRow(PopupRow() - FRowOffset);
  ChangedSetup();
}

void TNTabEd::PopupMenuClickPrecision(QObject *) {
  const int c = PopupCol() - FColOffset;
  // A row heading yields a column below 1, which has no precision to change.
  if (c < 1 || c > NrOfColumns()) return;
  SetDecPlaces(c, NextPrecision(GetDecPlaces(c)));
  // Opens the menu again beside the heading so that the user can step through several precisions.
  // It has to be prepared anew because closing it cleared the outline.
  if (isVisible()) {
    PrepareHeadingPopup();
    const QRect rect = CellRect(PopupCol(), PopupRow());
    ShowPopup(FPopupH, viewport()->mapToGlobal(rect.topLeft() + QPoint(20, 20)));
  }
  ChangedLayout();
}
