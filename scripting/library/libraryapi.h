// The rows of the script function library in the API table, added once at program start.
#pragma once

// The output procedures FuncMon, FuncMonOut, cout and couts (the class-typed ones come with
// their class bindings).
void AddScriptLibraryApi();
// The global functions for arrays, matrices and linear algebra, signals and Fourier transforms,
// colours and palettes.
void AddArrayFunctionsApi();
void AddMatrixFunctionsApi();
void AddSignalFunctionsApi();
void AddColorFunctionsApi();
// The global functions for distributions and statistical tests.
void AddStatisticsFunctionsApi();
