* Five points: leverage, influence and residual statistics by hand.
set obs 5
generate x = _n
generate y = cond(_n == 1, 2, cond(_n == 3 | _n == 5, 5, 4))
capture noisily _huber e h
_regress y x
_predict double hat, hat
_predict double c, cooksd
_predict double rs, rstudent
_predict double rsd, rstandard
_predict double e, residuals
_predict double sp, stdp
_predict double sf, stdf
_predict double sr, stdr
_predict double xb
list hat c rs rsd e in 1
list sp sf sr xb in 1
describe hat c rs rsd e sp sf sr xb
capture noisily _predict z, xb residuals
* Predictions cover the whole if and in range, in or out of the sample.
_predict z2 if x > 1 in 2/4
list z2
* With the residuals and h = 1 the sandwich is the heteroskedasticity-
* consistent variance.
generate h = 1
_huber e h
display _se[x] " " _se[_cons]
_predict double sph, stdp
list sph in 1
_huber
* Runs of equal group values are clusters; the groups need not be sorted.
generate g = cond(_n == 1 | _n == 5, 1, 2)
_regress y x
_huber e h, group(g)
* A frequency weight f counts f u^2 x x', not f^2.
generate f = 1 + (_n == 2)
quietly _regress y x [fw=f]
quietly _predict double ef, residuals
_huber ef h [fw=f]
expand f
quietly _regress y x
quietly _predict double ee, residuals
_huber ee h
drop if _n > 5
* A missing curvature leaves the observation out of both sums.
replace h = . in 5
quietly _regress y x
_huber e h
* Refusals: replay after ordinary regression, wrong variable counts.
quietly _regress y x
capture noisily _huber
capture noisily _huber e
capture noisily _huber e h x
* rstudent with one residual degree of freedom is missing; h = 1 gives a
* missing Cook's D.
quietly _regress y x in 1/3
_predict r1 in 1/3, rstudent
quietly _regress y x in 1/2
_predict c1 in 1/2, cooksd
* Weighted fits refuse the variance-based statistics but stdp and hat.
quietly _regress y x [aw=x]
capture noisily _predict z3, cooksd
_predict z4, stdp
* Under version 5, predict is the same command.
quietly _regress y x
version 5: predict double v5
list v5 in 1
capture noisily predict v6
