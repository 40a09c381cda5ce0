// The windows of the data-editing folder in the shell's window registry.
#pragma once

// Enters TFrmMatrix, TFrmAuxmats, TFrmMatrixStack and TFrmNomEdit (built at start) and
// TFrmAuxmSel, TFrmDateGen and the signal windows TFrmFilter, TFrmCorrFunc and TFrmFFT (built on
// demand) by class name.
void RegisterDataeditWindows();
