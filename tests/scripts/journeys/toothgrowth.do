* A first hour on R's ToothGrowth, as write.csv(ToothGrowth, row.names =
* FALSE) wrote it: tooth length by supplement (OJ, VC) and dose (0.5, 1,
* 2 mg). Each figure was checked against R 4.2; the R command stands in the
* comment above the step, with its values.
import delimited ../../fixtures/journeys/toothgrowth.csv, clear asdouble
encode supp, generate(sup)
generate byte dosecode = 1 + (dose >= 1) + (dose >= 2)
label define dl 1 "0.5 mg" 2 "1 mg" 3 "2 mg"
label values dosecode dl
* R: aggregate(len ~ supp + dose, ToothGrowth, mean): OJ 13.23 22.70 26.06,
*    VC 7.98 16.77 26.14
tabulate sup dosecode, summarize(len) means
* R: f <- lm(len ~ supp * factor(dose), ToothGrowth): (Intercept) 13.23
*    (1.1483531)  VC -5.25 (1.6240165)  dose1 9.47  dose2 12.83
*    VC:dose1 -.68 (2.2967062)  VC:dose2 5.33; residual df 54, R-squared
*    .79372456
_regress len i.sup##i.dosecode
* The fitted values are the cell means: 7.98 16.77 26.14 13.23 22.70 26.06.
_predict double cell
_predict double se, stdp
sort sup dosecode
by sup dosecode: assert abs(cell - cell[1]) < 1e-12
list sup dosecode cell se if sup != sup[_n-1] | dosecode != dosecode[_n-1], noobs
* R: the same cells from the interaction alone (len ~ supp:factor(dose)).
_regress len i.sup#i.dosecode
_predict double cell2
assert abs(cell - cell2) < 1e-10
* R: lm(len ~ dose:supp, ToothGrowth): (Intercept) 7.4225000
*    dose:OJ 10.5630952  dose:VC 8.9640476; fitted 12.704048 (OJ, 0.5 mg)
_regress len c.dose#i.sup
_predict double slope
list sup dose slope in 1/1
* Weighted by dose, each observation still counts once.
* R: lm(len ~ dose, ToothGrowth, weights = dose): 60 observations, 58 df;
*    (Intercept) 8.95185714 (1.508602527)  dose 8.744 (.934313053)
_regress len dose [aw=dose]
display e(N) " " e(df_r)
* Each supplement's lengths, with the dose indicators.
* R: tapply(len, supp, sd): OJ 6.60556105, VC 8.26602866
by sup, sort: summarize len i.dosecode
