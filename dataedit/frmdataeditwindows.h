// The windows of the data-editing folder in the shell's window registry.
#pragma once

// Enters TFrmMatrix, TFrmAuxmats, TFrmMatrixStack, TFrmNomEdit, TFrmImportXLS and TFrmImportCsv
// (built at start) and TFrmAuxmSel, TFrmDateGen, TFrmSimpleTextImport, TFrmImportText, the tools
// (formulas, scaling, sorting, splitting, shuffling, text export, correlation tables) and the
// signal windows TFrmFilter, TFrmCorrFunc and TFrmFFT (built on demand) by class name.
void RegisterDataeditWindows();
