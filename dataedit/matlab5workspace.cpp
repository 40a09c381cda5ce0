// The access operations of the MAT workspace.
#include "dataedit/matlab5workspace.h"

#include "foundation/openarrays_copy.h"
#include "foundation/stringutils.h"

namespace {

// Adds, copies, measures and finds the arrays that a workspace holds in memory. Each kind of array
// lives in two parallel lists, values and names, which the Add methods extend together, so one
// 1-based MatIdx addresses both. Numeric arrays taken in by the Add and CopyFrom methods pass
// through Rectangular, and the size and cell queries rely on that, since they measure only the
// first entry of each level. Failures come back as negative codes, and indices are checked before
// an element is touched.
template <class List>
bool InRange(const List &list, int MatIdx) {
  return MatIdx >= 1 && MatIdx <= int(list.size());
}

// No name that AddChecks accepts can equal the fallback text, because blanks are rejected there.
QString NameOrBounds(const TStrArray &names, int MatIdx) {
  return InRange(names, MatIdx) ? names[MatIdx - 1] : QStringLiteral("out of bounds");
}

// The position from StringIx is 1-based and so serves directly as a MatIdx; anything not positive
// becomes -1.
int FindName(const TStrArray &names, const QString &MatrixName) {
  const int ix = StringIx(MatrixName, true, names);
  return ix > 0 ? ix : -1;
}

// The lengths of an array in index order, 0 for the levels it lacks; shorter later entries are
// not looked at (the arrays are rectangular).
template <class Array>
void LengthsOf(const Array &a, int *lengths, int levels) {
  lengths[0] = int(a.size());
  // Recursion ends at TDoubleArray, whose elements have no size. An empty level also ends it,
  // since a[0] would not exist; the slots below are then left untouched, so callers must pass a
  // zero-filled buffer.
  if constexpr (!std::is_same_v<Array, TDoubleArray>)
    if (levels > 1 && !a.empty()) LengthsOf(a[0], lengths + 1, levels - 1);
}

// -1 out of range, -2 - k when index k (0-based) lies outside its length, else 0.
int CheckCell(const int *lengths, const int *indices, int levels) {
  // The first bad index decides the code: with lengths {2, 3} and indices {2, 4}, k = 0 passes and
  // k = 1 fails, giving -3.
  for (int k = 0; k < levels; ++k)
    if (indices[k] < 1 || indices[k] > lengths[k]) return -2 - k;
  return 0;
}

template <class Array>
int DimOf(const std::vector<Array> &list, int MatIdx, TDims Dim, int levels) {
  if (!InRange(list, MatIdx)) return -1;
  // Dim is used as a 0-based level number, so a 2-D array answers 0 and 1 and returns -2 for 2 or
  // 3.
  if (int(Dim) >= levels) return -2;
  int lengths[4] = {0, 0, 0, 0};
  LengthsOf(list[MatIdx - 1], lengths, levels);
  return lengths[Dim];
}

// Every list of a level gets the length of the first one (missing cells 0): arrays are stored
// rectangular.
template <class T>
void Reshape(std::vector<T> &a, const int *lengths) {
  // With lengths {3, 3}, columns of 3, 1 and 5 rows all end up with 3: the second gains two zeros
  // and the third loses its last two values.
  a.resize(size_t(lengths[0]));
  if constexpr (!std::is_arithmetic_v<T>)
    for (T &inner : a) Reshape(inner, lengths + 1);
}
// Wraps a clone call: the clone runs while the arguments are evaluated, so the array is already
// filled when the body measures it. A nonzero code passes through and the array is not reshaped.
template <class Array>
int Rectangular(int code, Array &a) {
  if (code == 0) {
    int lengths[4] = {0, 0, 0, 0};
    LengthsOf(a, lengths, 4);
    Reshape(a, lengths);
  }
  return code;
}

}  // namespace

// The tests run in a fixed order and the first failure decides, so an empty name with an empty
// array gives -1, not -2.
int TMatlab5Workspace::AddChecks(const QString &MatrixName, bool Empty) const {
  if (MatrixName.isEmpty()) return -1;
  if (Empty) return -2;
  // Reading the first character relies on the empty name having been turned away above.
  if (!IsLetterChar(MatrixName[0]) ||
      ContainsCharNotIn(MatrixName, QStringLiteral("//uc//lc//dig_")))
    return -3;
  // Names are unique across all four kinds: a 2-D array called "a" also blocks a character array
  // called "a".
  for (const TStrArray *names :
       {&FNameOf2DMatrix, &FNameOf3DMatrix, &FNameOf4DMatrix, &FNameOfCharacterArray})
    if (!names->empty() && StringIx(MatrixName, true, *names) > 0) return -4;
  return 0;
}

int TMatlab5Workspace::Add2DMat(const QString &MatrixName, const TDouble2DArray &DataArr) {
  TDouble2DArray copy;
  // The clone is made before the name is judged, and its failure arrives in AddChecks as the Empty
  // flag. Until every check has passed only the local copy has changed, so a refused array leaves
  // the workspace as it was.
  if (const int code = AddChecks(MatrixName, Rectangular(Clone2DArray(DataArr, copy), copy) != 0))
    return code;
  // Values and name must be appended together, or every later MatIdx would pair an array with the
  // wrong name.
  FNumeric2DMatrix.push_back(std::move(copy));
  FNameOf2DMatrix.push_back(MatrixName);
  // The new count is also the MatIdx of the array just added.
  return NrOf2DMats();
}

int TMatlab5Workspace::Add3DMat(const QString &MatrixName, const TDouble3DArray &DataArr) {
  TDouble3DArray copy;
  if (const int code = AddChecks(MatrixName, Rectangular(Clone3DArray(DataArr, copy), copy) != 0))
    return code;
  FNumeric3DMatrix.push_back(std::move(copy));
  FNameOf3DMatrix.push_back(MatrixName);
  return NrOf3DMats();
}

int TMatlab5Workspace::Add4DMat(const QString &MatrixName, const TDouble4DArray &DataArr) {
  TDouble4DArray copy;
  if (const int code = AddChecks(MatrixName, Rectangular(Clone4DArray(DataArr, copy), copy) != 0))
    return code;
  FNumeric4DMatrix.push_back(std::move(copy));
  FNameOf4DMatrix.push_back(MatrixName);
  return NrOf4DMats();
}

int TMatlab5Workspace::AddCharArray(const QString &MatrixName, const QString &Content) {
  // A string needs no cloning or reshaping, so its emptiness is tested directly.
  if (const int code = AddChecks(MatrixName, Content.isEmpty())) return code;
  FCharacterArray.push_back(Content);
  FNameOfCharacterArray.push_back(MatrixName);
  return NrOfCharArrays();
}

int TMatlab5Workspace::CopyTo2DMat(int MatIdx, TDouble2DArray &DestMat) const {
  // Out of range is -2 here because -1 is already the clone's code for an empty source.
  return InRange(FNumeric2DMatrix, MatIdx) ? Clone2DArray(FNumeric2DMatrix[MatIdx - 1], DestMat)
                                           : -2;
}
int TMatlab5Workspace::CopyTo3DMat(int MatIdx, TDouble3DArray &DestMat) const {
  return InRange(FNumeric3DMatrix, MatIdx) ? Clone3DArray(FNumeric3DMatrix[MatIdx - 1], DestMat)
                                           : -2;
}
int TMatlab5Workspace::CopyTo4DMat(int MatIdx, TDouble4DArray &DestMat) const {
  return InRange(FNumeric4DMatrix, MatIdx) ? Clone4DArray(FNumeric4DMatrix[MatIdx - 1], DestMat)
                                           : -2;
}
// Clones straight into the stored array and then levels it in place. The name and MatIdx stay,
// while the dimensions become those of the source.
int TMatlab5Workspace::CopyFrom2DMat(int MatIdx, const TDouble2DArray &SrcMat) {
  return InRange(FNumeric2DMatrix, MatIdx)
             ? Rectangular(Clone2DArray(SrcMat, FNumeric2DMatrix[MatIdx - 1]),
                           FNumeric2DMatrix[MatIdx - 1])
             : -2;
}
int TMatlab5Workspace::CopyFrom3DMat(int MatIdx, const TDouble3DArray &SrcMat) {
  return InRange(FNumeric3DMatrix, MatIdx)
             ? Rectangular(Clone3DArray(SrcMat, FNumeric3DMatrix[MatIdx - 1]),
                           FNumeric3DMatrix[MatIdx - 1])
             : -2;
}
int TMatlab5Workspace::CopyFrom4DMat(int MatIdx, const TDouble4DArray &SrcMat) {
  return InRange(FNumeric4DMatrix, MatIdx)
             ? Rectangular(Clone4DArray(SrcMat, FNumeric4DMatrix[MatIdx - 1]),
                           FNumeric4DMatrix[MatIdx - 1])
             : -2;
}

int TMatlab5Workspace::CopyCharArrayToString(int MatIdx, QString &Content) const {
  if (!InRange(FCharacterArray, MatIdx)) return -1;
  Content = FCharacterArray[MatIdx - 1];
  return 0;
}

int TMatlab5Workspace::CopyCharArrayFromString(int MatIdx, const QString &Content) {
  // Content is tested before the index, so empty content with a bad MatIdx gives -1.
  if (Content.isEmpty()) return -1;
  if (!InRange(FCharacterArray, MatIdx)) return -2;
  FCharacterArray[MatIdx - 1] = Content;
  return 0;
}

int TMatlab5Workspace::GetDims2DMat(int MatIdx, int &sx, int &sy) const {
  if (!InRange(FNumeric2DMatrix, MatIdx)) return -1;
  // The zeros matter: for an array without columns LengthsOf writes only the first slot, and sy
  // must still come out as 0.
  int lengths[2] = {};
  LengthsOf(FNumeric2DMatrix[MatIdx - 1], lengths, 2);
  sx = lengths[0];
  sy = lengths[1];
  return 0;
}

int TMatlab5Workspace::GetDims3DMat(int MatIdx, int &sx, int &sy, int &sl) const {
  sx = sy = sl = 0;
  if (!InRange(FNumeric3DMatrix, MatIdx)) return -1;
  int lengths[3] = {};
  LengthsOf(FNumeric3DMatrix[MatIdx - 1], lengths, 3);
  sx = lengths[0];
  sy = lengths[1];
  sl = lengths[2];
  return 0;
}

int TMatlab5Workspace::GetDims4DMat(int MatIdx, int &sx, int &sy, int &sl, int &st) const {
  sx = sy = sl = st = 0;
  if (!InRange(FNumeric4DMatrix, MatIdx)) return -1;
  int lengths[4] = {};
  LengthsOf(FNumeric4DMatrix[MatIdx - 1], lengths, 4);
  sx = lengths[0];
  sy = lengths[1];
  sl = lengths[2];
  st = lengths[3];
  return 0;
}

int TMatlab5Workspace::DimOf2DMat(int MatIdx, TDims Dim) const {
  return DimOf(FNumeric2DMatrix, MatIdx, Dim, 2);
}
int TMatlab5Workspace::DimOf3DMat(int MatIdx, TDims Dim) const {
  return DimOf(FNumeric3DMatrix, MatIdx, Dim, 3);
}
int TMatlab5Workspace::DimOf4DMat(int MatIdx, TDims Dim) const {
  return DimOf(FNumeric4DMatrix, MatIdx, Dim, 4);
}

int TMatlab5Workspace::CellOf2DMat(int MatIdx, int ix, int iy, double &value) const {
  if (!InRange(FNumeric2DMatrix, MatIdx)) return -1;
  const TDouble2DArray &a = FNumeric2DMatrix[MatIdx - 1];
  int lengths[2] = {};
  const int indices[2] = {ix, iy};
  LengthsOf(a, lengths, 2);
  // This check must precede the subscripts below, which do no checking of their own; on failure
  // value keeps what the caller had in it.
  if (const int code = CheckCell(lengths, indices, 2)) return code;
  // Column comes first: ix = 2, iy = 3 reads a[1][2].
  value = a[ix - 1][iy - 1];
  return 0;
}

int TMatlab5Workspace::CellOf3DMat(int MatIdx, int ix, int iy, int il, double &value) const {
  if (!InRange(FNumeric3DMatrix, MatIdx)) return -1;
  const TDouble3DArray &a = FNumeric3DMatrix[MatIdx - 1];
  int lengths[3] = {};
  const int indices[3] = {ix, iy, il};
  LengthsOf(a, lengths, 3);
  if (const int code = CheckCell(lengths, indices, 3)) return code;
  value = a[ix - 1][iy - 1][il - 1];
  return 0;
}

int TMatlab5Workspace::CellOf4DMat(int MatIdx, int ix, int iy, int il, int it,
                                   double &value) const {
  if (!InRange(FNumeric4DMatrix, MatIdx)) return -1;
  const TDouble4DArray &a = FNumeric4DMatrix[MatIdx - 1];
  int lengths[4] = {};
  const int indices[4] = {ix, iy, il, it};
  LengthsOf(a, lengths, 4);
  // A bad it fails at k = 3 and so yields -5, the lowest code.
  if (const int code = CheckCell(lengths, indices, 4)) return code;
  value = a[ix - 1][iy - 1][il - 1][it - 1];
  return 0;
}

// Searches the names of its own kind only, so the name of a 3-D array gives -1 here.
int TMatlab5Workspace::Find2DMat(const QString &MatrixName) const {
  return FindName(FNameOf2DMatrix, MatrixName);
}
int TMatlab5Workspace::Find3DMat(const QString &MatrixName) const {
  return FindName(FNameOf3DMatrix, MatrixName);
}
int TMatlab5Workspace::Find4DMat(const QString &MatrixName) const {
  return FindName(FNameOf4DMatrix, MatrixName);
}
int TMatlab5Workspace::FindCharArray(const QString &MatrixName) const {
  return FindName(FNameOfCharacterArray, MatrixName);
}

QString TMatlab5Workspace::GetNameOf2DMatrix(int MatIdx) const {
  return NameOrBounds(FNameOf2DMatrix, MatIdx);
}
QString TMatlab5Workspace::GetNameOf3DMatrix(int MatIdx) const {
  return NameOrBounds(FNameOf3DMatrix, MatIdx);
}
QString TMatlab5Workspace::GetNameOf4DMatrix(int MatIdx) const {
  return NameOrBounds(FNameOf4DMatrix, MatIdx);
}
QString TMatlab5Workspace::GetNameOfCharacterArray(int MatIdx) const {
  return NameOrBounds(FNameOfCharacterArray, MatIdx);
}
