# Reference numbers of the PLS window on the sample wine.asc: R's pls package, SIMPLS.
# Run by hand in this folder: Rscript gen_wine_pls.R > wine_pls.txt
# Lines: a name and its numbers (coefficient matrices column by column, one response after the
# other).
suppressMessages(library(pls))
lines <- readLines("../../../resources/samples/wine.asc")[-(1:5)]
cells <- Filter(function(p) length(p) >= 16, strsplit(lines, "\t"))
wine <- t(sapply(cells, function(p) as.numeric(p[3:16])))
predictors <- c(1, 2, 3, 6, 7, 8, 9, 10, 11, 12)
X <- wine[, predictors]
out <- function(name, values) {
  cat(name, paste(sprintf("%.17g", as.vector(values)), collapse = " "), "\n")
}
# Fraction of the total centred Y sum of squares explained by each factor.
yvar <- function(fit, Y, ncomp) {
  Yc <- scale(Y, scale = FALSE)
  sst <- sum(Yc^2)
  cum <- sapply(1:ncomp, function(a) 1 - sum((Y - matrix(fitted(fit)[, , a], nrow(Y)))^2) / sst)
  diff(c(0, cum))
}
fits <- list(one = 13, three = c(13, 5, 4))
for (tag in names(fits)) {
  Y <- wine[, fits[[tag]], drop = FALSE]
  for (sc in c(FALSE, TRUE)) {
    name <- paste0(tag, if (sc) "_std" else "_cen")
    fit <- plsr(Y ~ X, ncomp = 3, method = "simpls", scale = sc)
    co <- coef(fit, ncomp = 3, intercept = TRUE)[, , 1, drop = FALSE]
    co <- matrix(co, nrow = length(predictors) + 1)
    out(paste0(name, "_intercepts"), co[1, ])
    # With scale = TRUE R's coefficients belong to the scaled predictors.
    out(paste0(name, "_coeffs"), co[-1, ] / (if (sc) fit$scale else 1))
    out(paste0(name, "_fitted"), fitted(fit)[, , 3, drop = FALSE])
    out(paste0(name, "_varx"), explvar(fit) / 100)
    out(paste0(name, "_vary"), yvar(fit, Y, 3))
  }
}
# Leave-one-out RMSEP per factor (1..5), one and three responses, mean centring.
for (tag in names(fits)) {
  Y <- wine[, fits[[tag]], drop = FALSE]
  fit <- plsr(Y ~ X, ncomp = 5, method = "simpls", validation = "LOO")
  rmsep <- RMSEP(fit, estimate = "CV", intercept = FALSE)$val[1, , ]
  out(paste0(tag, "_loo_rmsep"), t(matrix(rmsep, ncol = 5)))
}
# PLS-DA of the three cultivars as 0/1 columns: AUC of the fitted values of each (ties count
# half, as roc_auc_score).
D <- sapply(1:3, function(k) as.numeric(wine[, 14] == k))
fit <- plsr(D ~ X, ncomp = 4, method = "simpls")
auc <- function(score, y) {
  r <- rank(score)
  np <- sum(y == 1); nn <- sum(y == 0)
  (sum(r[y == 1]) - np * (np + 1) / 2) / (np * nn)
}
est <- fitted(fit)[, , 4]
out("da_fitted", est)
out("da_auc", sapply(1:3, function(k) auc(est[, k], D[, k])))
