// The windows of the data-editing folder in the shell's window registry.
#pragma once

// Enters TFrmMatrix, TFrmAuxmats, TFrmMatrixStack and TFrmNomEdit (built at start) and
// TFrmAuxmSel, TFrmDateGen and the tools (formulas, scaling, sorting, splitting, shuffling, text
// export, correlation tables; built on demand) by class name.
void RegisterDataeditWindows();
