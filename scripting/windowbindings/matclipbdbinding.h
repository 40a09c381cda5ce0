// The script class of the matrix clipboard's handle.
#pragma once

#include "scripting/bindings/classbinding.h"

const TClassBinding &TMatClipBdBinding();
// The object of the global variable MatClipBd: the clipboard window's handle (nil without the
// window).
void *ProgramMatClipBd();
