# Mann-Whitney with tied values: R's wilcox.test (normal approximation, tie-corrected variance,
# continuity correction), the table of MannWhitney.TiedSamplesTakeTheNormalApproximation.
# Run by hand: Rscript gen_mannwhitney_ties.R
a <- na.omit(airquality$Ozone[airquality$Month == 5])
b <- na.omit(airquality$Ozone[airquality$Month == 8])
cat("May:", paste(a, collapse = ", "), "\n")
cat("August:", paste(b, collapse = ", "), "\n")
show <- function(name, x, y, alt) {
  t <- suppressWarnings(wilcox.test(x, y, alternative = alt, exact = FALSE))
  u <- min(t$statistic, length(x) * length(y) - t$statistic)
  cat(sprintf("%s %s U=%.1f p=%.17g\n", name, alt, u, t$p.value))
}
show("airquality", a, b, "two.sided")
show("airquality", a, b, "less")
show("small", c(1, 2, 3), c(3, 5, 6), "two.sided")
show("small", c(1, 2, 3), c(3, 5, 6), "less")
show("blocks", c(2, 2, 4, 4, 4, 7), c(4, 7, 7, 9, 9), "two.sided")
