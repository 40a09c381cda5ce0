// TDataTable model: storage, sizing, element and heading access, copies between tables.
#include "datatable/datatable.h"

#include "datatable/datatable_files.h"
#include "datatable/datatable_internal.h"
#include "foundation/assignment.h"
#include "foundation/codepage1252.h"
#include "foundation/errors.h"
#include "foundation/stringutils.h"
#include "matrix/matrix.h"
#include "matrix/rangeclamp.h"
#include "matrix/workpool.h"

#include <algorithm>
#include <charconv>
#include <exception>
#include <future>
#include <new>
#include <utility>

template <int N>
void TFixedStr8<N>::Set(const QString &text) {
  // Text beyond N characters is cut off. The bytes after Len keep whatever they held before, so
  // readers must go by Len, as Text does.
  Len = static_cast<uint8_t>(std::min<qsizetype>(text.size(), N));
  for (int i = 0; i < Len; ++i) Ch[i] = static_cast<char>(CharToWin1252(text[i]));
}

template <int N>
QString TFixedStr8<N>::Text() const {
  return DecodeWin1252(QByteArrayView(Ch.data(), Len));
}

// The member templates are defined in this source file, so other units can link only the sizes
// instantiated here. A new length needs its own line.
template struct TFixedStr8<DTNameLength>;
template struct TFixedStr8<NominalIDLength>;

// Orders by unsigned byte value, and a text that is the start of the other comes first: "ab"
// against "abc" gives -1. IgnoreCase folds only A to Z, so accented Windows-1252 letters still
// differ by case.
int CompareFixedStr8(const uint8_t *a, int la, const uint8_t *b, int lb, bool IgnoreCase) {
  const int n = std::min(la, lb);
  for (int i = 0; i < n; ++i) {
    uint8_t x = a[i], y = b[i];
    if (IgnoreCase) {
      if (x >= 'A' && x <= 'Z') x += 32;
      if (y >= 'A' && y <= 'Z') y += 32;
    }
    if (x != y) return x < y ? -1 : 1;
  }
  return la == lb ? 0 : (la < lb ? -1 : 1);
}

namespace {
// Count records, the new ones empty or, with Number, named as a sized-in column or row is:
// "C-12" or "R-4". The records are widened for the longest of those first, once.
void ResizeNames(TNameColumn &Names, char Prefix, int Count, bool Number) {
  const int old = int(Names.Size());
  // Shrinking never needs new names, and without Number the added records stay empty.
  if (!Number || Count <= old) {
    Names.Resize(size_t(Count));
    return;
  }
  char buf[16] = {Prefix, '-'};
  // Writes the number after the prefix already in buf and returns the length of the whole text: 12
  // gives "C-12" and 4. The largest int has 10 digits, so 12 of the 16 bytes are the most it uses.
  // No terminating zero is written.
  const auto numbered = [&buf](int ix) {
    return int(std::to_chars(buf + 2, buf + sizeof buf, ix).ptr - buf);
  };
  // The highest number has the longest text, so widening for it covers all the others: for a Count
  // of 1000 that is "R-1000", 6 characters.
  Names.Widen(numbered(Count));
  Names.Resize(size_t(Count));
  // Existing names are left alone; numbering goes on after the last of them. The arguments are
  // evaluated before Store runs, so it finds the text numbered(ix) has just put into buf.
  for (int ix = old + 1; ix <= Count; ++ix)
    Names.Store(size_t(ix - 1), reinterpret_cast<const uint8_t *>(buf), numbered(ix));
}
}  // namespace

TDataTable::TDataTable(QObject *owner) : QObject(owner) {
  try {
    FOwnMatrix = std::make_unique<TMatrix>();
    FNumericData = FOwnMatrix.get();
    FRowAtt.assign(1, 0);
    FColAtt.assign(1, 0);
    FVType.assign(1, TVTypeSpec());
    FCState.assign(1, std::vector<uint8_t>(1, 0));
    ResizeNames(FColName, 'C', 1, true);
    ResizeNames(FRowName, 'R', 1, true);
  } catch (const std::bad_alloc &) {
    FOwnMatrix.reset();
    FNumericData = nullptr;
    RaiseComponentError<EQKTDataTableError>(this, "failed to initialize (out of memory)");
  }
  AttachMatrix();
}

TDataTable::~TDataTable() {
  // A caller's matrix outlives the table: it must not call back.
  if (!FOwnMatrix) {
    FNumericData->OnChange = nullptr;
    FNumericData->OnSortExchange = nullptr;
  }
}

// The handlers capture this table, so a matrix that leaves it or outlives it must have them
// cleared. The destructor and AssignAnotherDataMatrix do that for a matrix the table does not own.
void TDataTable::AttachMatrix() {
  FNumericData->OnChange = [this](QObject *s) { MatrixChanged(s); };
  FNumericData->OnSortExchange = [this](QObject *s, uint8_t what, int i1, int i2, int f, int l) {
    MatrixSortExchange(s, what, i1, i2, f, l);
  };
}

void TDataTable::MatrixChanged(QObject *) {
  ChangedData();
}

// Columns count from 1 outside and from 0 in Mat. The index is not checked, and the pointer must
// be fetched again after a resize, which can move the column's storage.
double *TDataTable::Values(int c) const {
  return FNumericData->Mat[c - 1].data();
}

// Categorial columns are rounded as they are read, halves to the even number: a stored 2.5 reads
// as 2. The stored value stays as it is. Callers must check the indices first, as Elem does.
double TDataTable::ElemOf(int c, int r) const {
  const double v = FNumericData->Mat[c - 1][r - 1];
  return IsCategorial(c) ? RoundHalfEven(v) : v;
}

// Listeners are told in two ways: the OnChange callback runs at once, even inside a TTableUpdate,
// while the Changed signal goes through Announce, which may hold it back. FMuted silences both.
// The other Changed methods for setup, names, attributes and cell states work alike.
void TDataTable::ChangedData() {
  if (FMuted) return;
  if (OnChange) OnChange(this);
  Announce(tcData, FNrOfCols, FNrOfRows);
}
void TDataTable::ChangedSetup() {
  if (FMuted) return;
  if (OnChangeSetup) OnChangeSetup(this);
  Announce(tcSetup, FNrOfCols, FNrOfRows);
}
void TDataTable::ChangedNames() {
  if (FMuted) return;
  if (OnChangeNames) OnChangeNames(this);
  Announce(tcNames, FNrOfCols, FNrOfRows);
}
void TDataTable::ChangedAttrib() {
  if (FMuted) return;
  if (OnChangeAttrib) OnChangeAttrib(this);
  Announce(tcAttrib, FNrOfCols, FNrOfRows);
}
void TDataTable::ChangedCellStates() {
  if (FMuted) return;
  if (OnChangeCellState) OnChangeCellState(this);
  Announce(tcCellStates, FNrOfCols, FNrOfRows);
}
// FMuted is not consulted here, unlike in the other Changed methods. The caller passes the old
// size, since the counts already hold the new one.
void TDataTable::ChangedSize(int OldColumns, int OldRows) {
  if (OnResize) OnResize(this, OldColumns, OldRows, FNrOfCols, FNrOfRows);
  Announce(tcSize, OldColumns, OldRows);
}

void TDataTable::Announce(unsigned What, int OldColumns, int OldRows) {
  // Inside an update only the kind of change is collected. The old sizes given here are dropped,
  // because FPending holds those from the start of the outermost update.
  if (FUpdates > 0)
    FPending.What |= What;
  else
    emit Changed(this, TTableChange{What, OldColumns, OldRows});
}

TTableUpdate::TTableUpdate(TDataTable &Table, unsigned Extra)
    : FTable(Table), FExtra(Extra), FUncaught(std::uncaught_exceptions()) {
  // Only the outermost update clears the pending change and notes the size of the table; nested
  // ones just raise the count. Several resizes within it are thus reported against the size at the
  // very start.
  if (FTable.FUpdates++ == 0) FTable.FPending = {0, FTable.FNrOfCols, FTable.FNrOfRows};
}

TTableUpdate::~TTableUpdate() noexcept(false) {
  TTableChange &pending = FTable.FPending;
  // Extra is added only to a change that took place, so an update in which nothing was announced
  // emits no signal. A nested update leaves its Extra in the shared record for the outermost one
  // to send.
  if (pending.What) pending.What |= FExtra;
  if (--FTable.FUpdates > 0 || !pending.What) return;
  // The record is taken out before the signal is sent: a listener may open an update of its own,
  // which would reset FPending.
  const TTableChange change = std::exchange(pending, TTableChange{});
  // The count is compared with the one at construction, not with 0, so that an update made while
  // some earlier exception is already unwinding still counts as a normal end. On this path a
  // listener's exception reaches the caller, hence noexcept(false).
  if (std::uncaught_exceptions() == FUncaught) {
    emit FTable.Changed(&FTable, change);
    return;
  }
  // While an operation unwinds its error goes on; a listener's own would end the program.
  try {
    emit FTable.Changed(&FTable, change);
  } catch (...) {
  }
}
void TDataTable::DoPercentDone(int Percent) {
  if (OnPercentDone) OnPercentDone(this, Percent);
}

namespace {
// A dimension of size 0 gives the empty range 1..0.
int ValidRange(int &Low, int &High, int count, bool exchangeCounts) {
  // With no rows or columns to choose from, asking for 0..0 counts as valid and anything else
  // returns -1. Loops from Low to High then run zero times.
  if (count > 0) return ClampRangeToCount(Low, High, count, exchangeCounts);
  const int res = (Low == 0 && High == 0) ? 0 : -1;
  Low = 1, High = 0;
  return res;
}
}  // namespace

int TDataTable::MakeValidColRange(int &Low, int &High) const {
  return ValidRange(Low, High, FNrOfCols, false);
}

int TDataTable::MakeValidRowRange(int &Low, int &High) const {
  return ValidRange(Low, High, FNrOfRows, true);
}

// ---- sizing ----

void TDataTable::ResizeStorage(int NrCols, int NrRows, bool NameNew) {
  // Negative sizes are taken as 0.
  NrCols = std::max(NrCols, 0);
  NrRows = std::max(NrRows, 0);
  const int oldCols = FNrOfCols, oldRows = FNrOfRows;
  try {
    // The kept columns' states first: they are the largest allocation after the values.
    for (int c = 0; c < std::min(oldCols, NrCols); ++c) {
      // States of kept columns are resized in place, new rows starting at 0. When rows go away,
      // shrink_to_fit asks for their memory back, which resize alone does not release.
      FCState[c].resize(NrRows, 0);
      if (NrRows < oldRows) FCState[c].shrink_to_fit();
    }
    // A million new cells' states and new rows' names take threads of their own beside the
    // values: the first writes to fresh memory, which map it, cost more than the writes.
    const auto states = [&] {
      // This may run on another thread. It touches only FCState, as names touches only FRowName,
      // while the calling thread resizes the matrix, so the three share no container that changes.
      // Any code added between their start and the get calls must keep to that.
      const size_t kept = FCState.size();
      FCState.resize(NrCols);
      const int added = NrCols - int(kept);
      const auto column = [&](int c) { FCState[kept + size_t(c)].assign(NrRows, 0); };
      if (!RunQuietJobs(added, PassThreads(int64_t(added) * NrRows, added), column))
        throw std::bad_alloc();
    };
    const auto names = [&] { ResizeNames(FRowName, 'R', NrRows, NameNew); };
    // If the matrix resize throws, the destructors of these futures wait for their threads before
    // the handlers below run. The threads therefore never outlive the locals they refer to.
    std::future<void> statesDone, namesDone;
    // Counted in 64 bits, as columns times rows can exceed an int. Going from 10 to 20 columns at
    // 100,000 rows adds 1,000,000 cells and so takes a thread; smaller additions are made right
    // here.
    if ((int64_t(NrCols) - int64_t(FCState.size())) * NrRows >= 1'000'000)
      statesDone = std::async(std::launch::async, states);
    else
      states();
    if (NrRows - int64_t(FRowName.Size()) >= 1'000'000)
      namesDone = std::async(std::launch::async, names);
    else
      names();
    // The matrix keeps at least one row and one column, even when the table has none.
    FNumericData->Resize(std::max(NrCols, 1), std::max(NrRows, 1));
    // get waits for the thread and rethrows its exception here, so an allocation that failed there
    // ends in the same handlers as one on this thread.
    if (statesDone.valid()) statesDone.get();
    if (namesDone.valid()) namesDone.get();
    ResizeNames(FColName, 'C', NrCols, NameNew);
    FColAtt.resize(NrCols, 0);
    FRowAtt.resize(NrRows, 0);
    FVType.resize(NrCols, TVTypeSpec());
  } catch (const std::bad_alloc &) {
    RaiseComponentError<EQKTDataTableError>(this, MsgNotEnoughMemory);
  } catch (const EQKTMatrixError &) {
    RaiseComponentError<EQKTDataTableError>(this, MsgNotEnoughMemory);
  }
  FNrOfCols = NrCols;
  FNrOfRows = NrRows;
  // A table without cells keeps a matrix of one row or column, which must read 0 when it grows.
  if (NrCols == 0 || NrRows == 0) FNumericData->Fill(0);
}

void TDataTable::Resize(int NrCols, int NrRows) {
  ResizeTo(NrCols, NrRows, true);
}

void TDataTable::ResizeTo(int NrCols, int NrRows, bool NameNew) {
  if (NrCols == FNrOfCols && NrRows == FNrOfRows) return;
  const int oldCols = FNrOfCols, oldRows = FNrOfRows;
  {
    TMutedTable muted(*this, false, true);
    ResizeStorage(NrCols, NrRows, NameNew);
  }
  FNumericData->OnChange = [this](QObject *s) { MatrixChanged(s); };
  ChangedSize(oldCols, oldRows);
}

void TDataTable::SetNrOfColumns(int Value) {
  // An unchanged count returns before anything is muted or announced.
  if (Value == FNrOfCols) return;
  const int oldCols = FNrOfCols;
  {
    TMutedTable muted(*this, false, true);
    ResizeStorage(Value, FNrOfRows);
  }
  ChangedSize(oldCols, FNrOfRows);
}

void TDataTable::SetNrOfRows(int Value) {
  if (Value == FNrOfRows) return;
  const int oldRows = FNrOfRows;
  {
    TMutedTable muted(*this, false, true);
    ResizeStorage(FNrOfCols, Value);
  }
  ChangedSize(FNrOfCols, oldRows);
}

// ---- element and heading access ----

void TDataTable::SetComment(const QString &Value) {
  // Control characters are stripped before the text is stored, so Comment can differ from what was
  // passed in.
  FComment = StripControlChars(Value);
  ChangedSetup();
}

double TDataTable::Elem(int ACol, int ARow) const {
  return InTable(ACol, ARow) ? ElemOf(ACol, ARow) : 0.0;
}

void TDataTable::SetElem(int ACol, int ARow, double Value) {
  if (!InTable(ACol, ARow)) return;
  // The value is stored unrounded even in a categorial column, since ElemOf rounds on reading. The
  // cell state is not touched: a cell marked empty stays so until SetIsEmpty clears it.
  FNumericData->Mat[ACol - 1][ARow - 1] = Value;
  ChangedData();
}

void TDataTable::SetCellState(int ACol, int ARow, uint8_t Value) {
  // Setting the state a cell already has announces nothing.
  if (!InTable(ACol, ARow) || FCState[ACol - 1][ARow - 1] == Value) return;
  FCState[ACol - 1][ARow - 1] = Value;
  ChangedCellStates();
}

void TDataTable::SetIsEmpty(int ACol, int ARow, bool Value) {
  if (!InTable(ACol, ARow)) return;
  // SetCellState and ChangedData each announce a change; the update joins them into one signal.
  // Only the csEmpty bit is altered, so an imputed cell keeps that mark, and the number in the
  // cell stays too.
  TTableUpdate once(*this);
  const uint8_t s = CellState(ACol, ARow);
  SetCellState(ACol, ARow, Value ? (s | csEmpty) : (s & ~csEmpty));
  ChangedData();
}

void TDataTable::SetIsImputed(int ACol, int ARow, bool Value) {
  if (!InTable(ACol, ARow)) return;
  TTableUpdate once(*this);
  const uint8_t s = CellState(ACol, ARow);
  SetCellState(ACol, ARow, Value ? (s | csImputed) : (s & ~csImputed));
  ChangedData();
}

QString TDataTable::ColName(int ix) const {
  return InCols(ix) ? FColName.Text(size_t(ix - 1)) : QString();
}
QString TDataTable::RowName(int ix) const {
  return InRows(ix) ? FRowName.Text(size_t(ix - 1)) : QString();
}

void TDataTable::SetColName(int ix, const QString &Value) {
  if (!InCols(ix)) return;
  FColName.Set(size_t(ix - 1), Value);
  ChangedNames();
}

void TDataTable::SetRowName(int ix, const QString &Value) {
  if (!InRows(ix)) return;
  FRowName.Set(size_t(ix - 1), Value);
  ChangedNames();
}

void TDataTable::SetColAttrib(int ix, int Value) {
  if (!InCols(ix)) return;
  FColAtt[ix - 1] = Value;
  ChangedAttrib();
}

void TDataTable::SetRowAttrib(int ix, int Value) {
  if (!InRows(ix)) return;
  FRowAtt[ix - 1] = Value;
  ChangedAttrib();
}

void TDataTable::SetMScaleType(int Col, TMScaleType Value) {
  if (!InCols(Col)) return;
  FVType[Col - 1].MScaleType = Value;
  ChangedSetup();
}

void TDataTable::SetRowAttributes(int Attrib) {
  // A mask with all bits set replaces the attributes entirely.
  SetRowAttributes(Attrib, 0xFFFFFFFFu);
}
void TDataTable::SetColAttributes(int Attrib) {
  SetColAttributes(Attrib, 0xFFFFFFFFu);
}

void TDataTable::SetRowAttributes(int Attrib, uint32_t Mask) {
  // Bits outside Mask keep their value. With attribute 0x12, Attrib 0x0F and Mask 0x03, 0x10 stays
  // and 0x03 is added, giving 0x13. The work is done unsigned so that the top bit is handled like
  // the others.
  for (int &a : FRowAtt) a = static_cast<int>((uint32_t(a) & ~Mask) | (uint32_t(Attrib) & Mask));
  ChangedAttrib();
}

void TDataTable::SetColAttributes(int Attrib, uint32_t Mask) {
  for (int &a : FColAtt) a = static_cast<int>((uint32_t(a) & ~Mask) | (uint32_t(Attrib) & Mask));
  ChangedAttrib();
}

int TDataTable::MaxRowNameLength() const {
  return FRowName.MaxLength();
}

int TDataTable::MaxColNameLength() const {
  return FColName.MaxLength();
}

// The numbers are 1-based and ascending, ready for IsCategorial and the other column methods.
TIntArray TDataTable::ListOfCategorialVars() const {
  TIntArray list;
  for (int c = 1; c <= FNrOfCols; ++c)
    if (IsCategorial(c)) list.push_back(c);
  return list;
}

// ---- copies between tables ----

void TDataTable::Assign(const QObject *Source) {
  // Makes a full copy including the callbacks, and calls none of the Changed methods itself. Clone
  // is the variant that keeps this table's callbacks and announces the new contents.
  const TDataTable *src = &AssignSourceAs<TDataTable>(Source);
  if (src == this) return;
  FComment = src->FComment;
  FNrOfCols = src->FNrOfCols;
  FNrOfRows = src->FNrOfRows;
  FSortIncludeHd = src->FSortIncludeHd;
  // TMatrix::Assign takes the source's events too; the value matrix keeps its own.
  TNotifyEvent resize = std::move(FNumericData->OnResize);
  TOnCalcDistanceEvent distance = std::move(FNumericData->OnCalcDistance);
  TOnPercentDoneEvent percent = std::move(FNumericData->OnPercentDone);
  FNumericData->Assign(src->FNumericData);
  FNumericData->OnResize = std::move(resize);
  FNumericData->OnCalcDistance = std::move(distance);
  FNumericData->OnPercentDone = std::move(percent);
  // The assigned matrix events would lead to the source table, so they are pointed back at this
  // one. Without this, an edit here would be reported by the source.
  AttachMatrix();
  FRowAtt = src->FRowAtt;
  FRowName = src->FRowName;
  FColAtt = src->FColAtt;
  FColName = src->FColName;
  FVType = src->FVType;
  FCState = src->FCState;
  // From here on both tables call the same handlers, which can tell them apart by the sender
  // passed to them.
  OnChange = src->OnChange;
  OnChangeSetup = src->OnChangeSetup;
  OnChangeNames = src->OnChangeNames;
  OnChangeCellState = src->OnChangeCellState;
  OnChangeAttrib = src->OnChangeAttrib;
  OnPercentDone = src->OnPercentDone;
  OnResize = src->OnResize;
  OnSortExchange = src->OnSortExchange;
  OnExportText = src->OnExportText;
}

void TDataTable::AssignTo(QObject *Dest) const {
  AssignDestAs<TDataTable>(Dest).Assign(this);
}

void TDataTable::AssignAnotherDataMatrix(TMatrix *NewDMat) {
  // A null matrix, or the one already in use, changes nothing.
  if (!NewDMat || NewDMat == FNumericData) return;
  TTableUpdate once(*this, tcWhole);
  const int oldCols = FNrOfCols, oldRows = FNrOfRows;
  TNotifyEvent change = std::move(OnChange), setup = std::move(OnChangeSetup);
  // A moved-from std::function is left in an unspecified state, so both are cleared explicitly.
  // They stay silent until the new matrix is in place and are called once by ChangedData and
  // ChangedSetup below.
  OnChange = OnChangeSetup = nullptr;
  // This runs while the old matrix is still attached. Headings, attributes and cell states take on
  // the new size, while the values of NewDMat are not touched by the resize.
  Resize(NewDMat->NrOfColumns(), NewDMat->NrOfRows());
  if (FOwnMatrix) {
    // FOwnMatrix stays null from now on, which marks the matrix as the caller's: the table will
    // not delete it, and the destructor only detaches from it.
    FOwnMatrix.reset();
  } else {
    // The previous caller's matrix is no longer this table's: it must not call back.
    FNumericData->OnChange = nullptr;
    FNumericData->OnSortExchange = nullptr;
  }
  FNumericData = NewDMat;
  AttachMatrix();
  // A column still marked categorial would have the new values rounded by ElemOf.
  for (TVTypeSpec &v : FVType) v.MScaleType = stInterval;
  ChangedSize(oldCols, oldRows);
  OnChange = std::move(change);
  OnChangeSetup = std::move(setup);
  ChangedData();
  ChangedSetup();
  ChangedNames();
  ChangedAttrib();
  ChangedCellStates();
}

void TDataTable::CopyColumnHeadings(const TDataTable *ExtTab, int SrcCol, int DestCol) {
  // The column numbers are not checked here; Clone and CopyColumnFrom make sure of them first.
  // Values and cell states are left to the caller.
  FColName.CopyFrom(size_t(DestCol - 1), ExtTab->FColName, size_t(SrcCol - 1), 1);
  FColAtt[DestCol - 1] = ExtTab->FColAtt[SrcCol - 1];
  TVTypeSpec &dst = FVType[DestCol - 1];
  const TVTypeSpec &src = ExtTab->FVType[SrcCol - 1];
  // The identifiers arrive as NominalID reads them: only categorial columns hand theirs on.
  dst.MScaleType = src.MScaleType;
  if (ExtTab->IsCategorial(SrcCol))
    dst.IDs = src.IDs;
  else
    dst.IDs.Clear();
}

void TDataTable::Clone(const TDataTable *ExtTab) {
  if (!ExtTab || ExtTab == this) return;
  TTableUpdate once(*this, tcWhole);
  const int oldCols = FNrOfCols, oldRows = FNrOfRows;
  {
    TMutedTable muted(*this, true, false);
    // The resize comes first, because the loop below writes through Values and into the headings
    // of columns that must already exist.
    Resize(ExtTab->FNrOfCols, ExtTab->FNrOfRows);
    FComment = ExtTab->FComment;
    for (int c = 1; c <= FNrOfCols; ++c) {
      CopyColumnHeadings(ExtTab, c, c);
      double *dst = Values(c);
      // Read through ElemOf, so categorial values arrive rounded, whereas Assign hands over the
      // matrix as a whole.
      for (int r = 1; r <= FNrOfRows; ++r) dst[r - 1] = ExtTab->ElemOf(c, r);
    }
    FRowName = ExtTab->FRowName;
    FRowAtt = ExtTab->FRowAtt;
    FCState = ExtTab->FCState;
  }
  // Announced after the muted block has ended; within it these calls would be dropped. The update
  // around them turns them into a single signal.
  ChangedData();
  ChangedCellStates();
  ChangedSetup();
  ChangedNames();
  ChangedAttrib();
  ChangedSize(oldCols, oldRows);
}

void TDataTable::TakeContentsOf(TDataTable &Source) {
  if (&Source == this) return;
  TTableUpdate once(*this, tcWhole);
  const int oldCols = FNrOfCols, oldRows = FNrOfRows;
  SwapContents(Source);
  AnnounceEveryPart(*this);
  // Unlike Clone, this reports a size change only when the size really differs.
  if (oldCols != FNrOfCols || oldRows != FNrOfRows) ChangedSize(oldCols, oldRows);
}

int TDataTable::CopyColumnFrom(const TDataTable *ExtTab, int SrcCol, int DestCol) {
  // The codes -4, -2 and -1 mean that nothing was copied. With -3 the row counts differ, but the
  // shared rows are still copied: 5 source rows into a table of 8 fill rows 1 to 5 and leave 6 to
  // 8 as they were.
  if (!ExtTab) return -4;
  if (!InCols(DestCol)) return -2;
  if (!ExtTab->InCols(SrcCol)) return -1;
  const int res = ExtTab->FNrOfRows != FNrOfRows ? -3 : 0;
  TTableUpdate once(*this);
  {
    TMutedTable muted(*this, true, false);
    CopyColumnHeadings(ExtTab, SrcCol, DestCol);
    const int n = std::min(FNrOfRows, ExtTab->FNrOfRows);
    double *dst = Values(DestCol);
    for (int r = 1; r <= n; ++r) dst[r - 1] = ExtTab->ElemOf(SrcCol, r);
    std::copy_n(ExtTab->FCState[SrcCol - 1].begin(), n, FCState[DestCol - 1].begin());
  }
  ChangedData();
  ChangedCellStates();
  ChangedSetup();
  ChangedNames();
  ChangedAttrib();
  return res;
}

void TDataTable::CopyFrom(const TDataTable *ExtTab, int SourceColLo, int SourceRowLo,
                          int SourceColHi, int SourceRowHi, int DestCol, int DestRow) {
  if (!ExtTab) return;
  // Bounds are pulled into the source and put in order: 7 and 2 with 5 columns become 5 and 2,
  // then 2..5. An empty source gives 1..1, which is why the loops below also test against the real
  // counts.
  auto clamp = [](int &lo, int &hi, int n) {
    lo = std::clamp(lo, 1, std::max(n, 1));
    hi = std::clamp(hi, 1, std::max(n, 1));
    if (lo > hi) std::swap(lo, hi);
  };
  clamp(SourceColLo, SourceColHi, ExtTab->FNrOfCols);
  clamp(SourceRowLo, SourceRowHi, ExtTab->FNrOfRows);
  TTableUpdate once(*this);
  {
    TMutedTable muted(*this, true, false);
    // Overlapping blocks of one table: read everything before writing.
    const TDataTable *src = ExtTab;
    TDataTable copy;
    if (ExtTab == this) {
      copy.Assign(this);
      src = &copy;
    }
    for (int c = SourceColLo; c <= SourceColHi && c <= src->FNrOfCols; ++c) {
      // The block is clipped, never growing the table. With DestCol 0 and source columns 1 to 3,
      // the first falls outside and columns 2 and 3 land in 1 and 2.
      const int dc = DestCol + c - SourceColLo;
      if (!InCols(dc)) continue;
      for (int r = SourceRowLo; r <= SourceRowHi && r <= src->FNrOfRows; ++r) {
        const int dr = DestRow + r - SourceRowLo;
        if (!InRows(dr)) continue;
        Values(dc)[dr - 1] = src->ElemOf(c, r);
        FCState[dc - 1][dr - 1] = src->FCState[c - 1][r - 1];
      }
    }
  }
  // Names, attributes and scale types are not part of the block, so only values and states are
  // announced.
  ChangedData();
  ChangedCellStates();
}

bool TDataTable::CopyCellStatesFrom(const TDataTable *ExtTab) {
  // Both dimensions must match, because the states are replaced as a whole and must keep one entry
  // for each cell of this table.
  if (!ExtTab || ExtTab->FNrOfCols != FNrOfCols || ExtTab->FNrOfRows != FNrOfRows) return false;
  if (ExtTab != this) FCState = ExtTab->FCState;
  ChangedCellStates();
  return true;
}

void TDataTable::Clear() {
  // Clearing keeps the number of rows and columns; contents, scale types, headings and attributes
  // go back to their defaults.
  TTableUpdate once(*this);
  for (int c = 0; c < FNrOfCols; ++c) {
    std::fill(FCState[c].begin(), FCState[c].end(), 0);
    FVType[c] = TVTypeSpec();
  }
  // Numbered from scratch, the records only as wide as the numbers.
  FColName.Reset(0, 0);
  // ResizeNames names only records beyond those present, so without the reset before it the old
  // names would survive.
  ResizeNames(FColName, 'C', FNrOfCols, true);
  FRowName.Reset(0, 0);
  ResizeNames(FRowName, 'R', FNrOfRows, true);
  std::fill(FRowAtt.begin(), FRowAtt.end(), 0);
  std::fill(FColAtt.begin(), FColAtt.end(), 0);
  FComment.clear();
  FNumericData->Fill(0);
  ChangedNames();
  ChangedAttrib();
  ChangedCellStates();
  ChangedSetup();
}
