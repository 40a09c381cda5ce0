# Four rows whose text column holds a line break in one cell, as write.csv writes them (the
# field in quotes, the break kept). Run by hand: Rscript gen_linebreak_csv.R
d <- data.frame(x = c(1.5, 2, 3, 4), note = c("plain", "two\nlines", "say \"hi\"", "end"),
                y = c(10, 20, 30, 40))
write.csv(d, "r_linebreak.csv")
