# Pairwise covariances of three columns with gaps, each pair over its own complete rows and
# centred on its own means, as the correlation table's covariance matrix computes them; prints
# the rows of the table in stats_test.cpp.
a <- c(2.1, 2.6, NA, 3.0, 3.2, 3.3, 3.5, NA, 3.9, 4.0, 4.3, 4.6)
b <- c(1.8, 3.1, 2.4, NA, 2.9, 3.9, 3.2, 4.4, 3.5, 4.9, NA, 4.8)
c <- c(5, 3, 4, 6, NA, 2, 7, 1, 8, 3, 5, NA)
m <- cov(cbind(a, b, c), use = "pairwise")
for (i in 1:3) cat("{", paste(sprintf("%.17g", m[i, ]), collapse = ", "), "},\n", sep = "")
