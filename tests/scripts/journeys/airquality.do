* A first hour on R's airquality, as write.csv(airquality, row.names =
* FALSE) wrote it: "NA" for a missing reading, which the import reads as
* missing in the columns of numbers (as pandas.read_csv does), with a note.
* Each figure was checked against R 4.2; the R command stands in the
* comment above the step, with its values.
import delimited ../../fixtures/journeys/airquality.csv, clear
describe, short
rename solarr solar
label variable ozone "Ozone (ppb)"
* R: sum(!is.na(Ozone)) 116, mean(Ozone, na.rm = TRUE) 42.12931
summarize ozone
label define mon 5 "May" 6 "June" 7 "July" 8 "August" 9 "September"
label values month mon
generate byte hot = temp > 80
label define yesno 0 "no" 1 "yes"
label values hot yesno
* R: table(Month, Temp > 80): 30 1 / 20 10 / 3 28 / 11 20 / 21 9
tabulate month hot
* R: aggregate(Ozone ~ Month, airquality, mean): 23.615385 29.444444
*    59.115385 59.961538 31.448276
tabulate month, summarize(ozone) means
* R: f <- lm(Ozone ~ Solar.R + Wind + Temp, airquality): 111 observations,
*    R-squared 0.6058946; (Intercept) -64.34207893 (23.054724347)
*    Solar.R .05982059 (.023186466)  Wind -3.33359131 (.654407102)
*    Temp 1.65209291 (.253529793)
_regress ozone solar wind temp
* R: fitted(f)[1:3] 33.045483 34.998710 24.822814
_predict double fit
list ozone fit in 1/3
* R: lm(Ozone ~ Temp + factor(Month), airquality): 116 observations;
*    Temp 2.7040941 (.31821844)  June -25.2449108 (9.58827173)
*    July -10.8856148  August -10.2474682  September -19.6563416 (6.98417664)
_regress ozone temp i.month
_regress
* Each month's readings, the heat indicator's levels beside them.
* R: tapply(Ozone, Month, ...): May 26 23.6153846 (22.2244495), June 9
*    29.4444444 (18.2079043), July 26 59.1153846, August 26 59.9615385,
*    September 29 31.4482759 (24.1418223); mean(Temp > 80): .0322580645
*    .3333333333 .9032258065 .6451612903 .3
by month, sort: summarize ozone i.hot
