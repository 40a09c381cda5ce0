// The 3D rotation window's class in the script language.
#pragma once

#include "scripting/bindings/classbinding.h"

const TClassBinding &TFrmRot3DBinding();
