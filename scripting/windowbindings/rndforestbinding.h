// The script class of random forests and its watch renderer.
#pragma once

#include "scripting/bindings/classbinding.h"

const TClassBinding &TRndForestBinding();
// The watch renderer of TRNDFOREST.
void RegisterRndForestWatchRenderer();
