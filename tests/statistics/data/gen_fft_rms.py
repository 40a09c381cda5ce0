#!/usr/bin/python3
# The RMS of the first 64 values of Wind in R's airquality (numpy), the table of
# FastFourier.RMSOfAllLinesIsTheSignalsRMS. Run by hand:
#   Rscript -e 'write.csv(airquality, "airquality.csv", row.names=FALSE)'
#   /usr/bin/python3 gen_fft_rms.py airquality.csv
import sys

import numpy as np
import pandas as pd

wind = pd.read_csv(sys.argv[1]).Wind.to_numpy()[:64]
print("Wind:", ", ".join(repr(float(v)) for v in wind))
print("rms", repr(float(np.sqrt(np.mean(wind ** 2)))))
