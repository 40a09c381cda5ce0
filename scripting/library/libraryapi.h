// The rows of the script function library in the API table, added once at program start.
#pragma once

// The output procedures FuncMon, FuncMonOut, cout and couts (the class-typed ones come with
// their class bindings).
void AddScriptLibraryApi();
// Texts, number formats, codecs, digests and the clipboard.
void AddScriptTextApi();
// File names, files, folders and matrix files.
void AddScriptFileApi();
// Registry keys and values.
void AddScriptRegistryApi();
// Date, time, the machine and the broadcast after the run.
void AddScriptSystemApi();
// The global functions for arrays, matrices and linear algebra, signals and Fourier transforms,
// colours and palettes.
void AddArrayFunctionsApi();
void AddMatrixFunctionsApi();
void AddSignalFunctionsApi();
void AddColorFunctionsApi();
// The global functions for distributions and statistical tests.
void AddStatisticsFunctionsApi();
