// The MAT workspace: named 2-D, 3-D and 4-D numeric arrays and character arrays, read from and
// written to level-5 MAT files. Arrays are [column][row][layer][t]; MatIdx is 1-based.
#pragma once

#include "dataedit/matlab5types.h"
#include "foundation/basetypes.h"
#include "foundation/readfailure.h"
#include "foundation/scanning.h"

#include <QString>

class QFile;

class TMatlab5Workspace {
 public:
  TMatlab5Workspace() = default;
  virtual ~TMatlab5Workspace() = default;
  TMatlab5Workspace(const TMatlab5Workspace &) = default;
  TMatlab5Workspace &operator=(const TMatlab5Workspace &) = default;
  // A read replaces the content by moving the freshly read arrays in, never copying them.
  TMatlab5Workspace(TMatlab5Workspace &&) = default;
  TMatlab5Workspace &operator=(TMatlab5Workspace &&) = default;

  // True when the file name holds ".mat" exactly once (case-sensitive) and the file begins with
  // "MATLAB 5".
  static bool IsML5File(QFile &IFile);

  // A TML5LoadResult. Reads the whole file (either byte order, compressed elements included)
  // and replaces the content and the header only when all of it read; on failure nothing
  // changes and LastReadFailure() tells where and why. Catalogue (when given) receives every
  // array element met, nested ones included.
  int LoadMATFile(QFile &IFile, TMatlab5MatrixInfoArray *Catalogue = nullptr);
  const TReadFailure &LastReadFailure() const { return FReadFailure; }

  // A TML5SaveResult. Writes every array as a level-5 file, through a temporary file; the
  // header names Created (local time), the current time in the first form.
  int SaveMATFile(const QString &FileName) const;
  int SaveMATFile(const QString &FileName, TDateTime Created) const;

  // The new count, or -1 empty name, -2 empty array or content, -3 invalid name (a letter, then
  // letters, digits and "_"), -4 the name is used by an array of any kind.
  int Add2DMat(const QString &MatrixName, const TDouble2DArray &DataArr);
  int Add3DMat(const QString &MatrixName, const TDouble3DArray &DataArr);
  int Add4DMat(const QString &MatrixName, const TDouble4DArray &DataArr);
  int AddCharArray(const QString &MatrixName, const QString &Content);

  // -2 MatIdx out of range, else the code of cloning (-1 for an empty source, target unchanged).
  int CopyTo2DMat(int MatIdx, TDouble2DArray &DestMat) const;
  int CopyTo3DMat(int MatIdx, TDouble3DArray &DestMat) const;
  int CopyTo4DMat(int MatIdx, TDouble4DArray &DestMat) const;
  int CopyFrom2DMat(int MatIdx, const TDouble2DArray &SrcMat);
  int CopyFrom3DMat(int MatIdx, const TDouble3DArray &SrcMat);
  int CopyFrom4DMat(int MatIdx, const TDouble4DArray &SrcMat);
  // -1 out of range, else 0.
  int CopyCharArrayToString(int MatIdx, QString &Content) const;
  // -1 empty content, -2 out of range, else 0.
  int CopyCharArrayFromString(int MatIdx, const QString &Content);

  // -1 out of range with the outputs unchanged, else 0; sx columns, sy rows.
  int GetDims2DMat(int MatIdx, int &sx, int &sy) const;
  // The outputs are set to 0 first; -1 out of range, else 0 and the lengths in index order.
  int GetDims3DMat(int MatIdx, int &sx, int &sy, int &sl) const;
  int GetDims4DMat(int MatIdx, int &sx, int &sy, int &sl, int &st) const;
  // -1 out of range, -2 a dimension the array lacks, else its length.
  int DimOf2DMat(int MatIdx, TDims Dim) const;
  int DimOf3DMat(int MatIdx, TDims Dim) const;
  int DimOf4DMat(int MatIdx, TDims Dim) const;
  // -1 MatIdx out of range, -2 ix, -3 iy, -4 il, -5 it outside their 1-based ranges, else 0.
  int CellOf2DMat(int MatIdx, int ix, int iy, double &value) const;
  int CellOf3DMat(int MatIdx, int ix, int iy, int il, double &value) const;
  int CellOf4DMat(int MatIdx, int ix, int iy, int il, int it, double &value) const;

  // MatIdx of the first array of that name (case-sensitive), -1 when absent.
  int Find2DMat(const QString &MatrixName) const;
  int Find3DMat(const QString &MatrixName) const;
  int Find4DMat(const QString &MatrixName) const;
  int FindCharArray(const QString &MatrixName) const;

  // The name, or "out of bounds".
  QString GetNameOf2DMatrix(int MatIdx) const;
  QString GetNameOf3DMatrix(int MatIdx) const;
  QString GetNameOf4DMatrix(int MatIdx) const;
  QString GetNameOfCharacterArray(int MatIdx) const;
  QString NameOf2DMat(int MatIdx) const { return GetNameOf2DMatrix(MatIdx); }
  QString NameOf3DMat(int MatIdx) const { return GetNameOf3DMatrix(MatIdx); }
  QString NameOf4DMat(int MatIdx) const { return GetNameOf4DMatrix(MatIdx); }
  QString NameOfCharArray(int MatIdx) const { return GetNameOfCharacterArray(MatIdx); }

  int NrOf2DMats() const { return int(FNumeric2DMatrix.size()); }
  int NrOf3DMats() const { return int(FNumeric3DMatrix.size()); }
  int NrOf4DMats() const { return int(FNumeric4DMatrix.size()); }
  int NrOfCharArrays() const { return int(FCharacterArray.size()); }
  const TMatlab5Header &MATFileHeader() const { return FMATFileHeader; }

 private:
  friend class TMatlab5Reader;
  int AddChecks(const QString &MatrixName, bool Empty) const;
  int LoadMATBytes(const char *data, int64_t size, TMatlab5MatrixInfoArray *Catalogue);

  TMatlab5Header FMATFileHeader;
  std::vector<TDouble2DArray> FNumeric2DMatrix;
  std::vector<TDouble3DArray> FNumeric3DMatrix;
  std::vector<TDouble4DArray> FNumeric4DMatrix;
  TStrArray FNameOf2DMatrix, FNameOf3DMatrix, FNameOf4DMatrix;
  TStrArray FCharacterArray;
  TStrArray FNameOfCharacterArray;
  TReadFailure FReadFailure;
};
