// The windows of the data-editing folder in the shell's window registry.
#pragma once

// Enters TFrmMatrix, TFrmAuxmats, TFrmMatrixStack, TFrmNomEdit, TFrmImportXLS and TFrmImportCsv
// Enters TFrmMatrix, TFrmAuxmats, TFrmMatrixStack, TFrmNomEdit, TFrmImportXLS and TFrmImportCsv
// (built at start) and TFrmAuxmSel, TFrmDateGen, TFrmSimpleTextImport, TFrmImportText, the tools
// (formulas, scaling, sorting, splitting, shuffling, text export, correlation tables), the signal
// windows TFrmFilter, TFrmCorrFunc and TFrmFFT, the editor's tool panel TFrmDataEditTools, the
// class tools TFrmClassEdit, TFrmClassVars, TFrmClCol and TFrmAssignClSy, and the dialogs
// TFrmMarkColors, TFrmMemoDialog and TFrmCopyColToHd, the curve digitizer TFrmDigitize with its
// TFrmEditCalPoint and the 2D data designer TFrm2DDesigner (built on demand) by class name.
void RegisterDataeditWindows();
