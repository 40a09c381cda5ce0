# Reference values of the statistical tests window on wine.asc from R's own tests (run by hand:
# Rscript gen_stattests.R in this folder; writes stattests_r.txt). The blocks are those of
# gen_stattests.py; one-sided t p values are half R's two-sided ones.
here <- dirname(sub("--file=", "", grep("--file=", commandArgs(FALSE), value = TRUE)))
lines <- readLines(file.path(here, "../../../resources/samples/wine.asc"))[-(1:5)]
fields <- strsplit(lines[grepl("\t", lines)], "\t")
cls <- as.integer(sapply(fields, `[`, 1))
x <- t(sapply(fields, function(f) as.numeric(f[3:16])))
out <- character()
put <- function(name, value) out <<- c(out, sprintf("%s %.12g", name, value))
a <- x[cls == 1, 1]; b <- x[cls == 2, 1]
r <- t.test(a, mu = 13); put("t1.A.t", r$statistic); put("t1.A.p", r$p.value / 2)
r <- t.test(b, mu = 13); put("t1.B.t", r$statistic); put("t1.B.p", r$p.value / 2)
r <- t.test(a, b, var.equal = TRUE); put("t2.t", r$statistic); put("t2.p", r$p.value / 2)
r <- t.test(x[cls == 1, 7], x[cls == 1, 6], paired = TRUE)
put("tp.t", r$statistic); put("tp.p", r$p.value / 2)
r <- if (var(a) > var(b)) var.test(a, b, alternative = "greater") else var.test(b, a, alternative = "greater")
put("f.F", r$statistic); put("f.p", r$p.value)
g <- factor(cls)
r <- bartlett.test(x[, 1], g); put("bart.A", r$statistic); put("bart.A.p", r$p.value)
r <- bartlett.test(x[, 5], g); put("bart.B", r$statistic); put("bart.B.p", r$p.value)
ua <- x[1:12, 7]; ub <- x[60:71, 7]
r <- wilcox.test(ua, ub, exact = TRUE)
put("u.exact.U", min(r$statistic, 144 - r$statistic)); put("u.exact.p", r$p.value)
w <- suppressWarnings(wilcox.test(a, b))$statistic
put("u.means.U", min(w, length(a) * length(b) - w))
r <- t.test(a, b, var.equal = FALSE)
put("welch.t", r$statistic); put("welch.p", r$p.value / 2); put("welch.df", r$parameter)
for (v in list(list("A", a), list("B", b), list("PA", x[cls == 1, 7]), list("PB", x[cls == 1, 6]),
               list("PD", x[cls == 1, 7] - x[cls == 1, 6]))) {
  r <- shapiro.test(v[[2]]); put(sprintf("sw.%s.W", v[[1]]), r$statistic)
  put(sprintf("sw.%s.p", v[[1]]), r$p.value)
}
fl <- x[cls == 1, 7]; tp <- x[cls == 1, 6]
r <- cor.test(fl, tp); put("corr.r", r$estimate); put("corr.r0.t", r$statistic)
put("corr.r0.p", r$p.value / 2)
d <- fl - tp; d <- d[d != 0]
V <- suppressWarnings(wilcox.test(fl, tp, paired = TRUE))$statistic
put("wilcox.m", length(d)); put("wilcox.W", V)
writeLines(out, file.path(here, "stattests_r.txt"))
