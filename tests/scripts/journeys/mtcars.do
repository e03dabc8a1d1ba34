* A first hour on R's mtcars, as write.csv(mtcars) wrote it (the car names
* in a first column with an empty heading). Each figure was checked against
* R 4.2; the R command stands in the comment above the step, with its
* values.
import delimited using ../../fixtures/journeys/mtcars.csv, clear asdouble
rename v1 model
* The file's order, kept to list the first cars as R does after sorts.
generate byte row = _n
label variable mpg "Miles per gallon"
label define cy 4 "four" 6 "six" 8 "eight"
label values cyl cy
label define trans 0 "automatic" 1 "manual"
label values am trans
* R: table(mtcars$cyl, mtcars$am): 3 8 / 4 3 / 12 2
tabulate cyl am
* A lookup of the gearboxes merged in by key.
preserve
drop _all
input gear str12 gearbox
3 "three-speed"
4 "four-speed"
5 "five-speed"
end
sort gear
tempfile gears
quietly save "`gears'"
restore
sort gear
_merge gear using "`gears'"
* R: table(mtcars$gear): 15 12 5
tabulate gearbox _merge
drop _merge
* R: coef(summary(lm(mpg ~ wt + factor(cyl), mtcars)))
*    (Intercept) 33.990794 (1.8877934)  wt -3.2056133 (0.75389565)
*    6 -4.2555824 (1.38607285)  8 -6.0708597 (1.65228783); R-squared 0.83743253
_regress mpg wt i.cyl
* The replay shows the same table, the levels by their labels.
_regress, level(90)
* R: fit <- lm(mpg ~ wt * factor(am), mtcars)
*    (Intercept) 31.4160554  wt -3.7859075  am1 14.8784225  wt:am1 -5.2983605
*    fitted(fit)[1:3] 22.493696 20.177207 25.218976
*    residuals(fit)[1:3] -1.49369568 0.82279267 -2.41897608
_regress mpg c.wt##i.am
_predict double fit
_predict double res, residuals
sort row
list model mpg fit res in 1/3
* R: sum(residuals(fit)^2) 188.00767
generate double res2 = res^2
quietly summarize res2
display %10.5f r(sum)
* R: summary(lm(mpg ~ wt, mtcars, weights = hp)): 32 observations, 30 df,
*    (Intercept) 34.0047784 (1.99477064)  wt -4.5687773 (0.54903271)
_regress mpg wt [aw=hp]
display e(N) " " e(df_r)
* Each transmission's summary with the cylinder indicators:
* R: aggregate(mpg ~ am, mtcars, mean): 17.147368 24.392308; sd 3.8339664
*    6.1665038; prop.table(table(am, cyl), 1): .15789474 .21052632 .63157895
*    / .61538462 .23076923 .15384615
bysort am: summarize mpg i.cyl
* R: g <- glm(am ~ wt, binomial, mtcars, control = glm.control(epsilon =
*    1e-14)): (Intercept) 12.040369729 (4.510066210)  wt -4.023969962
*    (1.436527744); logLik -9.5880424
_logit am wt
* R: predict(g, type = "response")[1:3] 0.81721153 0.61572833 0.93730690
_predict double pam
sort row
list model pam in 1/3
* Out and back: the fitted values written as text and read again.
tempfile out
_export_delimited model mpg fit pam using "`out'.csv"
import delimited using "`out'.csv", clear asdouble
describe, short
list in 1/3
