// The script classes of the PCA, MLR and PLS windows and their watch renderers.
#pragma once

#include "scripting/bindings/classbinding.h"

const TClassBinding &TFrmPCABinding();
const TClassBinding &TFrmMLRBinding();
const TClassBinding &TFrmPLSBinding();

// The watch renderers of TFRMPCA and TFRMMLR.
void RegisterPCAMLRWatchRenderers();
