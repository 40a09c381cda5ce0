// Data sets and reference numbers for the regression tests.
#pragma once

#include "datatable/datatable.h"
#include "tests/shell/shellfixture.h"

#include <gtest/gtest.h>

#include <QMap>
#include <QString>

#include <string>
#include <vector>

// The sample wine.asc (178 rows, 14 columns) plus column 15: 1 for cultivar 1, else 0.
bool LoadWineWithCultivarOne(TDataTable &Table);
// Descriptors of the reference fits: Alcohol, Malic acid, Flavanoids, Color intensity.
inline const std::vector<int> WineDescriptors = {1, 2, 7, 10};
inline constexpr int WineProline = 13;
inline constexpr int WineCultivarOne = 15;

// The lines "name numbers..." of tests/regression/data/<file>.
QMap<QString, std::vector<double>> ReadReference(const char *File);

// Columns of Values (Columns[c][r]), interval scale, every cell a number.
void FillTable(TDataTable &Table, const std::vector<std::vector<double>> &Columns);
