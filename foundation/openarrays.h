// All routines on plain dynamic arrays: copying and filling, statistics and search, linear
// algebra and the singular value decomposition, sorting and resampling, rescaling.
#pragma once

#include "foundation/openarrays_copy.h"
#include "foundation/openarrays_eigen.h"
#include "foundation/openarrays_linalg.h"
#include "foundation/openarrays_lu.h"
#include "foundation/openarrays_rescale.h"
#include "foundation/openarrays_search.h"
#include "foundation/openarrays_sort.h"
#include "foundation/openarrays_stats.h"
#include "foundation/openarrays_svd.h"
