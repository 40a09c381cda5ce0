# The first seven rows of R's airquality with a text column and a column of special values, as
# write.csv and write.csv2 write them (quoted names and texts, NA, NaN, Inf; write.csv2 with ";"
# and the decimal comma). R was not at hand when the files were committed: they were written in
# the form these calls give. Run by hand: Rscript gen_r_csv.R
d <- airquality[1:7, c("Ozone", "Solar.R", "Wind", "Temp")]
d$Sky <- c("clear", "cloudy", NA, "clear", "rain", "clear", "cloudy")
d$Ratio <- c(0.5, Inf, -Inf, NaN, NA, 1e-300, 2.5)
write.csv(d, "r_writecsv.csv")
write.csv2(d, "r_writecsv2.csv")
