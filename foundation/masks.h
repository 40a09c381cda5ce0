// Boolean masks on tables: shapes, masked fills, flood fill and negation. M[x][y] is column x,
// row y; cells outside a table are never touched.
#pragma once

#include "foundation/basetypes.h"

// Ordinals are seen by scripts: never reorder.
enum TShapeKind : int { skRectangle = 0, skEllipse = 1, skCircle = 2, skRing = 3 };

// Sets the cells of a shape to true (never clears any, so calls combine shapes); the parts of a
// shape outside the mask are dropped. Params: skRectangle and skEllipse X1, Y1, X2, Y2 (the box);
// skCircle CX, CY, R; skRing CX, CY, R1, R2. An ellipse whose box is less than two cells wide or
// high fills the box in that direction. 0; -1 wrong number of parameters (or unknown shape);
// -2 negative radius, which takes precedence.
int CreateMaskShape(TBool2DArray &MaskArray, TShapeKind Shape, const TIntArray &Params);

// Sets every cell whose mask element is false to Value (every cell when the mask is empty) and
// gives their number; -1 when the mask's size differs from Mat's, -2 when Mat is empty.
int FillMatrixMasked(TDouble2DArray &Mat, double Value, const TBool2DArray &MaskArray);

// Scan-line flood fill from (px, py) over the cells within Tolerance of the seed value, setting
// them to Target; gives the number of cells filled and their bounding box in ATop, ABot (rows)
// and ALeft, ARight (columns); -1 when (px, py) is not a cell of Data. Each cell is filled at
// most once, so a Target inside the band ends as well.
int FloodFillMatrix(int px, int py, double Tolerance, double Target, TDouble2DArray &Data,
                    int &ATop, int &ABot, int &ALeft, int &ARight);

// Negates every flag; 0, -1 when Mat has no columns or an empty first column.
int InvertBoolMatrix(TBool2DArray &Mat);
