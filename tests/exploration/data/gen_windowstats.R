# R's side of the window reference numbers (see gen_windowstats.py): oneway.test(var.equal = TRUE)
# of Alcohol, Flavanoids and Color intensity by cultivar, and fisher.test of the 2 x 2 table.
# Run by hand from this folder: Rscript gen_windowstats.R; writes windowstats_r.txt.
lines <- readLines("../../../resources/samples/wine.asc")[6:183]
W <- do.call(rbind, lapply(strsplit(lines, "\t"), function(r) as.numeric(r[3:16])))
cult <- factor(W[, 14])
out <- character()
put <- function(name, value) out <<- c(out, sprintf("%s %.12g", name, value))
for (c in c(1, 7, 10)) {
  t <- oneway.test(W[, c] ~ cult, var.equal = TRUE)
  put(sprintf("anova.%d.f", c), t$statistic)
  put(sprintf("anova.%d.p", c), t$p.value)
}
a <- 1 + (W[, 1] > median(W[, 1]))
b <- 1 + (W[, 7] > median(W[, 7]))
tab <- table(a, b)
put("cont.c2x2.fisher.two", fisher.test(tab)$p.value)
put("cont.c2x2.fisher.less", fisher.test(tab, alternative = "less")$p.value)
put("cont.c2x2.fisher.greater", fisher.test(tab, alternative = "greater")$p.value)
writeLines(out, "windowstats_r.txt")
