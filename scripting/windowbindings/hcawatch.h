// The watch renderer of TFRMHCA.
#pragma once

void RegisterHcaWatchRenderer();
