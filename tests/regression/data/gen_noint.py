# Reference numbers of a regression without a constant on the NIST StRD no-intercept designs
# NoInt1 (y = 130..140 on x = 60..70) and NoInt2 (y = 3, 4, 4 on x = 4, 5, 6): statsmodels OLS
# without a constant, whose R2 is the uncentred 1 - SSE / sum(y^2) (certified 0.999365492298663
# and 0.993348115299335). Run by hand: python3 gen_noint.py > noint.txt (in this folder).
# Lines: a name and its numbers.
import numpy as np
import statsmodels.api as sm


def out(name, values):
    print(name, ' '.join('%.17g' % v for v in np.atleast_1d(values)))


for tag, x, y in [('noint1', np.arange(60.0, 71.0), np.arange(130.0, 141.0)),
                  ('noint2', np.array([4.0, 5.0, 6.0]), np.array([3.0, 4.0, 4.0]))]:
    fit = sm.OLS(y, x).fit()
    out(tag + '.x', x)
    out(tag + '.y', y)
    out(tag + '.rsquared', [fit.rsquared, fit.rsquared_adj])
