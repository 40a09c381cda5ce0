// TMat4D block copies to and from arrays, matrices, three-dimensional arrays and vectors.
#include "matrix/mat4d.h"

#include "foundation/errors.h"
#include "matrix/mat3d.h"
#include "matrix/mat4dblock.h"
#include "matrix/matrix.h"
#include "matrix/vector.h"

namespace {
// Takes a 64-bit value so that callers can pass a sum of destination and offset that no longer
// fits an int: it is then found outside instead of wrapping into the range. With count 0 no value
// is inside.
bool IsIn(int64_t v, int count) {
  return v >= 1 && v <= count;
}

// Raises EQKTMatrixError instead of returning a code, so callers may index the store directly
// afterwards. Callers that work on a whole time slot pass layer 0 with checkLayer false; when both
// are tested, a bad layer is reported before a bad time slot.
void CheckLayerSlot(const TMat4D &m, int Layer, int TimeSlot, bool checkLayer) {
  if (checkLayer && !IsIn(Layer, m.NrOfLayers()))
    RaiseComponentError<EQKTMatrixError>(&m, QStringLiteral("specified layer beyond data range"));
  if (!IsIn(TimeSlot, m.NrOfTimeSlots()))
    RaiseComponentError<EQKTMatrixError>(&m,
                                         QStringLiteral("specified time slot beyond data range"));
}

// 0-based bounds of one level of a plain array: (0, 0) is the whole level; valid when both lie
// inside it.
bool ValidArrayBounds(int &Lo, int &Hi, int len) {
  // For len 5 the pair (0, 0) becomes 0 to 4, so on a longer level it cannot mean the first entry
  // alone. For len 0 Hi becomes -1 and the test below fails, so an empty level is never valid.
  if (Lo == 0 && Hi == 0) Hi = len - 1;
  // The order of the bounds is not tested: Lo 3 and Hi 1 pass for len 5, and the caller's loop
  // then runs zero times.
  return Lo >= 0 && Lo < len && Hi >= 0 && Hi < len;
}
}  // namespace

// The source range is clamped to MatSource, not to this array, and its low corner lands on the
// destination cell given: source columns 3 to 5 with DestCol 10 go to columns 10 to 12.
void TMat4D::CopyFrom(const TMat4D *MatSource, int SrcLowCol, int SrcHighCol, int SrcLowRow,
                      int SrcHighRow, int SrcLowLayer, int SrcHighLayer, int SrcLowTSlot,
                      int SrcHighTSlot, int DestCol, int DestRow, int DestLayer, int DestTSlot) {
  if (!MatSource || MatSource->Mat.empty()) return;
  const TBlock4D b = ClampBlock4D(*MatSource, SrcLowCol, SrcHighCol, SrcLowRow, SrcHighRow,
                                  SrcLowLayer, SrcHighLayer, SrcLowTSlot, SrcHighTSlot);
  // Read cell by cell as the walk goes, so a block moved within this array reads cells it has
  // already overwritten, as the ascending order implies.
  TGlobalSteps steps(b.Pixels());
  // Columns ascend, which decides the result of an overlapping move: with columns 1 to 3 copied to
  // column 2 of the same array, column 2 already holds the value of column 1 when it is read, so
  // that value is passed on to columns 3 and 4.
  for (int x = b.X0; x <= b.X1; ++x)
    for (int y = b.Y0; y <= b.Y1; ++y) {
      for (int z = b.Z0; z <= b.Z1; ++z)
        for (int t = b.T0; t <= b.T1; ++t)
          SetVal(DestCol + x - b.X0, DestRow + y - b.Y0, DestLayer + z - b.Z0, DestTSlot + t - b.T0,
                 MatSource->GetVal(x, y, z, t));
      // Counted once per column and row pair, to match the b.Pixels() total given to steps. A
      // block of 30 x 10 has 300 pixels, hence a step of 4 and 75 advances.
      steps.Next();
    }
  // Called once behind the walk; a null or empty source returns earlier and does not get here.
  Changed();
}

// The result is indexed [column][row][layer] from 0, the reverse of the store's [time
// slot][layer][row][column]. Column, row and layer ranges are clamped, but the time slot is not:
// one out of range, or an empty store, gives -1 and leaves DestMat as it was.
int TMat4D::CopyTimeSlotToArray(TDouble3DArray &DestMat, int LowCol, int HighCol, int LowRow,
                                int HighRow, int LowLay, int HighLay, int TimeSlot) const {
  MakeValidColRange(LowCol, HighCol);
  MakeValidRowRange(LowRow, HighRow);
  MakeValidLayerRange(LowLay, HighLay);
  if (Mat.empty() || !IsIn(TimeSlot, FNumT)) return -1;
  // Replaces whatever DestMat held and sizes it to the clamped block: columns 3 to 5 give three
  // entries, with column 3 at index 0.
  DestMat.assign(HighCol - LowCol + 1,
                 TDouble2DArray(HighRow - LowRow + 1, TDoubleArray(HighLay - LowLay + 1)));
  for (int c = LowCol; c <= HighCol; ++c)
    for (int r = LowRow; r <= HighRow; ++r)
      for (int l = LowLay; l <= HighLay; ++l)
        DestMat[c - LowCol][r - LowRow][l - LowLay] = Mat[TimeSlot - 1][l - 1][r - 1][c - 1];
  return 0;
}

// Unlike CopyTimeSlotToArray it raises on a bad time slot and returns quietly on a null
// destination. Cells are renumbered from 1, so LowCol, LowRow and LowLay become cell (1, 1, 1) of
// DestMat.
void TMat4D::CopyTimeSlotToMat3D(TMat3D *DestMat, int LowCol, int HighCol, int LowRow, int HighRow,
                                 int LowLay, int HighLay, int TimeSlot) const {
  if (!DestMat) return;
  MakeValidColRange(LowCol, HighCol);
  MakeValidRowRange(LowRow, HighRow);
  MakeValidLayerRange(LowLay, HighLay);
  // Must come before Resize, so that a bad time slot leaves the destination with its former size
  // and cells.
  CheckLayerSlot(*this, 0, TimeSlot, false);
  DestMat->Resize(HighCol - LowCol + 1, HighRow - LowRow + 1, HighLay - LowLay + 1);
  for (int c = LowCol; c <= HighCol; ++c)
    for (int r = LowRow; r <= HighRow; ++r)
      for (int l = LowLay; l <= HighLay; ++l)
        DestMat->SetVal(c - LowCol + 1, r - LowRow + 1, l - LowLay + 1, GetVal(c, r, l, TimeSlot));
}

// Column and row ranges are clamped, while a layer or time slot out of range raises before DestMat
// is resized.
void TMat4D::CopyLayerToMatrix(TMatrix *DestMat, int LowCol, int HighCol, int LowRow, int HighRow,
                               int Layer, int TimeSlot) const {
  if (!DestMat) return;
  MakeValidColRange(LowCol, HighCol);
  MakeValidRowRange(LowRow, HighRow);
  CheckLayerSlot(*this, Layer, TimeSlot, true);
  DestMat->Resize(HighCol - LowCol + 1, HighRow - LowRow + 1);
  for (int c = LowCol; c <= HighCol; ++c)
    for (int r = LowRow; r <= HighRow; ++r)
      DestMat->SetVal(c - LowCol + 1, r - LowRow + 1, GetVal(c, r, Layer, TimeSlot));
}

// The source range is clamped to SrcMat; cells that would land outside the layer are dropped one
// by one, so the matrix may overhang it on any side. With SrcLowCol 1 and LayLowCol -1, source
// columns 1 and 2 fall on -1 and 0 and are skipped, and column 3 lands in column 1.
void TMat4D::CopyMatrixToLayer(const TMatrix *SrcMat, int SrcLowCol, int SrcHighCol, int SrcLowRow,
                               int SrcHighRow, int Layer, int TimeSlot, int LayLowCol,
                               int LayLowRow) {
  if (!SrcMat) return;
  // Guards the direct indexing of Mat below, which has no range check of its own.
  CheckLayerSlot(*this, Layer, TimeSlot, true);
  SrcMat->MakeValidColRange(SrcLowCol, SrcHighCol);
  SrcMat->MakeValidRowRange(SrcLowRow, SrcHighRow);
  TDouble2DArray &layer = Mat[TimeSlot - 1][Layer - 1];
  for (int c = SrcLowCol; c <= SrcHighCol; ++c)
    for (int r = SrcLowRow; r <= SrcHighRow; ++r) {
      // Widened before adding, so a large LayLowCol or LayLowRow cannot overflow an int ahead of
      // the IsIn test.
      const int64_t x = int64_t(LayLowCol) + c - SrcLowCol, y = int64_t(LayLowRow) + r - SrcLowRow;
      if (IsIn(x, FNCol) && IsIn(y, FNRow)) layer[y - 1][x - 1] = SrcMat->GetVal(c, r);
    }
}

// The three-dimensional counterpart of CopyMatrixToLayer: the block may overhang the time slot in
// columns, rows and layers, and only the cells inside are written.
void TMat4D::CopyMat3DToTimeSlot(const TMat3D *SrcMat, int SrcLowCol, int SrcHighCol, int SrcLowRow,
                                 int SrcHighRow, int SrcLowLay, int SrcHighLay, int TimeSlot,
                                 int DestCol, int DestRow, int DestLayer) {
  if (!SrcMat) return;
  CheckLayerSlot(*this, 0, TimeSlot, false);
  SrcMat->MakeValidColRange(SrcLowCol, SrcHighCol);
  SrcMat->MakeValidRowRange(SrcLowRow, SrcHighRow);
  SrcMat->MakeValidLayerRange(SrcLowLay, SrcHighLay);
  for (int c = SrcLowCol; c <= SrcHighCol; ++c)
    for (int r = SrcLowRow; r <= SrcHighRow; ++r)
      for (int l = SrcLowLay; l <= SrcHighLay; ++l) {
        const int64_t x = int64_t(DestCol) + c - SrcLowCol, y = int64_t(DestRow) + r - SrcLowRow,
                      z = int64_t(DestLayer) + l - SrcLowLay;
        // DestLayer is not checked beforehand, so this test is what keeps z - 1 inside the store.
        if (IsIn(x, FNCol) && IsIn(y, FNRow) && IsIn(z, FNumZ))
          Mat[TimeSlot - 1][z - 1][y - 1][x - 1] = SrcMat->GetVal(c, r, l);
      }
}

// Codes: -1 for the layer, -2 for the time slot. The later test overwrites the earlier, so -2 is
// returned when both are bad. DestArray is touched only after these tests and is indexed
// [column][row] from 0.
int TMat4D::CopyLayerToArray(TDouble2DArray &DestArray, int LowCol, int HighCol, int LowRow,
                             int HighRow, int Layer, int TimeSlot) const {
  MakeValidColRange(LowCol, HighCol);
  MakeValidRowRange(LowRow, HighRow);
  int res = 0;
  if (!IsIn(Layer, FNumZ)) res = -1;
  if (!IsIn(TimeSlot, FNumT)) res = -2;
  if (res != 0 || Mat.empty()) return res;
  DestArray.assign(HighCol - LowCol + 1, TDoubleArray(HighRow - LowRow + 1));
  for (int c = LowCol; c <= HighCol; ++c)
    for (int r = LowRow; r <= HighRow; ++r)
      DestArray[c - LowCol][r - LowRow] = Mat[TimeSlot - 1][Layer - 1][r - 1][c - 1];
  return 0;
}

// SrcArray is read as [column][row], and entry [i][j] goes to column Col + i and row Row + j. Its
// columns may differ in length. Col and Row have no code of their own: cells outside the layer are
// just skipped.
int TMat4D::CopyArrayToLayer(const TDouble2DArray &SrcArray, int Col, int Row, int Layer,
                             int TimeSlot) {
  int res = 0;
  if (!IsIn(Layer, FNumZ)) res = -1;
  if (!IsIn(TimeSlot, FNumT)) res = -2;
  if (res != 0) return res;
  for (size_t i = 0; i < SrcArray.size(); ++i)
    for (size_t j = 0; j < SrcArray[i].size(); ++j) {
      // The sums are 64-bit; the casts back to int lose nothing, since IsIn has bounded x and y by
      // then.
      const int64_t x = Col + int64_t(i), y = Row + int64_t(j);
      if (IsIn(x, FNCol) && IsIn(y, FNRow))
        SetVal(static_cast<int>(x), static_cast<int>(y), Layer, TimeSlot, SrcArray[i][j]);
    }
  return 0;
}

int TMat4D::CopyArrayToTimeSlot(const TDouble3DArray &SrcMat, int SrcLowCol, int SrcHighCol,
                                int SrcLowRow, int SrcHighRow, int SrcLowLay, int SrcHighLay,
                                int TimeSlot, int DestCol, int DestRow, int DestLayer) {
  // Extents come from the first entry of each level. An empty level makes the deeper ones 0 too,
  // so SrcMat[0] is not touched when there is none.
  const int nc = static_cast<int>(SrcMat.size());
  const int nr = nc ? static_cast<int>(SrcMat[0].size()) : 0;
  const int nl = nr ? static_cast<int>(SrcMat[0][0].size()) : 0;
  // All three run before any code is chosen, because they also replace a (0, 0) pair by the whole
  // level for the loops below.
  const bool colsOk = ValidArrayBounds(SrcLowCol, SrcHighCol, nc);
  const bool rowsOk = ValidArrayBounds(SrcLowRow, SrcHighRow, nr);
  const bool laysOk = ValidArrayBounds(SrcLowLay, SrcHighLay, nl);
  int res = 0;
  // Among these four the time slot wins, then layers, rows and columns.
  if (!IsIn(TimeSlot, FNumT))
    res = -4;
  else if (!laysOk)
    res = -3;
  else if (!rowsOk)
    res = -2;
  else if (!colsOk)
    res = -1;
  // The destination tests overwrite any code set above, and the last failing one stays: a bad time
  // slot together with a bad DestRow gives -6.
  if (!IsIn(DestCol, FNCol)) res = -5;
  if (!IsIn(DestRow, FNRow)) res = -6;
  if (!IsIn(DestLayer, FNumZ)) res = -7;
  if (res != 0) return res;
  for (int i = SrcLowCol; i <= SrcHighCol; ++i)
    for (int j = SrcLowRow; j <= SrcHighRow; ++j)
      for (int k = SrcLowLay; k <= SrcHighLay; ++k) {
        // Source indices count from 0 and destinations from 1: with SrcLowCol 2 and DestCol 1,
        // source index 2 goes to column 1.
        const int64_t x = int64_t(DestCol) + i - SrcLowCol, y = int64_t(DestRow) + j - SrcLowRow,
                      z = int64_t(DestLayer) + k - SrcLowLay;
        // The source is taken to be rectangular; a short entry is read no further than it goes.
        if (IsIn(x, FNCol) && IsIn(y, FNRow) && IsIn(z, FNumZ) && j < int(SrcMat[i].size()) &&
            k < int(SrcMat[i][j].size()))
          Mat[TimeSlot - 1][z - 1][y - 1][x - 1] = SrcMat[i][j][k];
      }
  return 0;
}

// Fills upward from FirstLayer; layers above the last value copied keep their cells. Of several
// bad arguments the last one tested gives the code.
int TMat4D::Copy1DArrayToPixel(const TDoubleArray &Src, int Col, int Row, int FirstLayer,
                               int TimeSlot) {
  int res = 0;
  if (!IsIn(Col, FNCol)) res = -1;
  if (!IsIn(Row, FNRow)) res = -2;
  if (!IsIn(FirstLayer, FNumZ)) res = -3;
  if (!IsIn(TimeSlot, FNumT)) res = -4;
  if (res != 0) return res;
  // Cuts off values that would pass the top layer: with 10 layers and FirstLayer 8, at most 3 are
  // copied, into layers 8, 9 and 10.
  const int k = std::min(static_cast<int>(Src.size()), FNumZ - FirstLayer + 1);
  for (int e = 1; e <= k; ++e) Mat[TimeSlot - 1][FirstLayer + e - 2][Row - 1][Col - 1] = Src[e - 1];
  return 0;
}

// Copies the elements into a temporary array, so ranges, codes and cut-off are those of
// Copy1DArrayToPixel. Src must not be null.
int TMat4D::CopyVectorToPixel(const TVector *Src, int Col, int Row, int FirstLayer, int TimeSlot) {
  return Copy1DArrayToPixel(TDoubleArray(Src->Values(), Src->Values() + Src->NrOfElem()), Col, Row,
                            FirstLayer, TimeSlot);
}

// With no layer argument, -3 stands for the time slot here, whereas in Copy1DArrayToPixel it
// stands for the first layer.
int TMat4D::CopyPixelTo1DArray(TDoubleArray &Dest, int Col, int Row, int TimeSlot) const {
  int res = 0;
  if (!IsIn(Col, FNCol)) res = -1;
  if (!IsIn(Row, FNRow)) res = -2;
  if (!IsIn(TimeSlot, FNumT)) res = -3;
  if (res != 0) return res;
  Dest.resize(FNumZ);
  for (int l = 1; l <= FNumZ; ++l) Dest[l - 1] = Mat[TimeSlot - 1][l - 1][Row - 1][Col - 1];
  return 0;
}

// Reads into a local array first, so Dest is resized only once the position has proved valid.
int TMat4D::CopyPixelToVector(TVector *Dest, int Col, int Row, int TimeSlot) const {
  TDoubleArray values;
  const int res = CopyPixelTo1DArray(values, Col, Row, TimeSlot);
  if (res != 0) return res;
  Dest->SetNrOfElem(FNumZ);
  for (int l = 1; l <= FNumZ; ++l) Dest->SetVal(l, values[l - 1]);
  return 0;
}
