# The reference of BM_PLSLeaveOneOut: one leave-one-out pass of plsr at 10 factors over
# 500 x 100 uniform random predictors. Run by hand: Rscript bench/pls_bench.R
suppressMessages(library(pls))
set.seed(777)
X <- matrix(runif(500 * 100), 500)
y <- X %*% ((0:99) %% 7) + runif(500)
t <- system.time(plsr(y ~ X, ncomp = 10, validation = "LOO", method = "simpls"))
cat(sprintf("plsr LOO 500 x 100, 10 factors: %.0f ms\n", 1000 * t[["elapsed"]]))
