# Reference numbers of the regression far from the origin: twelve rows of two descriptors and a
# target, each about a billion with spreads of a few units. R's lm on the data as they stand
# finds the descriptors collinear with the constant (its QR drops them); lm on the columns taken
# about their means loses no digits, and the generator writes its numbers with the constant and
# its standard error recovered from the means. Run by hand: Rscript gen_far_mlr.R > far_mlr.txt (in this
# folder). Lines: a name and its numbers; the data columns first.
u <- c(3.1, 4.7, 2.2, 5.9, 6.3, 1.8, 4.4, 7.6, 3.9, 5.2, 6.8, 2.7)
v <- c(1.4, 2.9, 3.3, 0.8, 2.1, 4.6, 3.7, 1.9, 2.5, 4.1, 0.6, 3.0)
w <- c(9.6, 14.8, 12.1, 13.4, 16.0, 13.9, 15.5, 18.7, 12.9, 18.2, 15.1, 11.2)
x1 <- 1432000000 + u
x2 <- 5312000000 + v
y <- 2718000000 + w
n <- length(y)
num <- function(x) formatC(x, digits = 17, format = "g")
out <- function(name, x) cat(name, paste(num(x), collapse = " "), "\n")
out("x1", x1)
out("x2", x2)
out("y", y)

m1 <- mean(x1); m2 <- mean(x2); my <- mean(y)
c1 <- x1 - m1; c2 <- x2 - m2; cy <- y - my
centred <- lm(cy ~ c1 + c2)
raw <- lm(y ~ x1 + x2)
b <- coef(centred)[2:3]
s <- summary(centred)$sigma
xtx <- solve(crossprod(cbind(c1, c2)))
g <- c(m1, m2)
b0 <- my - sum(b * g)
se0 <- s * sqrt(1 / n + drop(t(g) %*% xtx %*% g))
se <- summary(centred)$coefficients[2:3, 2]
stopifnot(anyNA(coef(raw)))
out("coeffs", c(b, b0))
out("stderr", c(se, se0))
out("sigma", s)
out("r2", summary(centred)$r.squared)
out("F", summary(centred)$fstatistic[1])
out("residuals", -residuals(centred))
out("cooks", cooks.distance(centred))
