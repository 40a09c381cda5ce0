// The matrix files scripts read and write: the matrix text file (format line "1", comment,
// "<columns> <rows>", the values row by row) and the export of a matrix with names as an ASC file.
// Matrices are columns of rows (Data[c][r]).
#pragma once

#include "foundation/basetypes.h"

#include <QString>

// 0 read; -1 no such file; -2 not a matrix text file (format line other than 1, counts that are
// not numbers, negative or more than the file can hold, a value missing or not a number).
// Matrix and Comment change only on 0.
int LoadMatrixTextFile(const QString &FName, TDouble2DArray &Matrix, QString &Comment);

// -3 when Overwrite is false and the file exists (nothing written); else the matrix writer's
// result (0, -1 empty matrix or name, -2 not written).
int StoreMatrixTextFile(const QString &FName, bool Overwrite, const TDouble2DArray &Matrix,
                        const QString &Comment);

// -4 for a matrix without columns (nothing written); else the file is written with the names
// there are, and the result is -2 when RowNames does not match the rows, else -1 when ColNames
// does not match the columns, else 0; -3 when the export failed.
int SaveMatrixAsASCFile(const QString &FName, const TDouble2DArray &Data, const QString &Comment,
                        const TStrArray &ColNames, const TStrArray &RowNames);
