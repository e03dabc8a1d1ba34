set obs 100
generate x1 = mod(_n * 7, 13)
generate x2 = 2 * x1
generate x3 = mod(_n, 5)
* The column with the larger diagonal is swept first: x1 is the one omitted.
_rmcoll x1 x2
return list
_rmcoll x1 x2, forcedrop
return list
* Factor variables: the base level is marked, a level collinear with the
* variable before it omitted.
_rmcoll x1 x3 i.x3
return list
_rmcoll x1 i.x3, expand
display r(varlist)
* Binary outcomes: 30 positive, 70 other; r(b0) is the constant-only fit.
generate y = _n <= 30
generate x = mod(_n, 7)
_rmcoll y x, logit
return list
display ln(3/7)
_rmcoll y x, probit
display r(b0) " " invnormal(.3)
* A dummy that is 1 only for positive outcomes predicts them perfectly: it
* is dropped with its observations, and the rule goes to r(rules).
generate d = _n <= 10
_rmcoll y d x, logit
display r(varlist) " " r(n0) " " r(n1) " " r(k_omitted)
matrix list r(rules)
matrix R = r(rules)
matrix M = r(mns)
matrix list M
_rmcoll y d x, logit asis
display r(varlist) " " r(n1)
* Ordered and multinomial outcomes: the constant-only fits.
generate o = 1 + (_n > 20) + (_n > 60)
_rmcoll o x, ologit
return list
matrix list r(b0)
_rmcoll o x, mlogit baseoutcome(3)
return list
matrix list r(b0)
matrix B = r(b0)'
matrix O = r(out)
matrix list B
matrix list O
capture noisily _rmcoll o x, mlogit baseoutcome(9)
capture noisily _rmcoll y x if y, ologit
* The caller's sample is narrowed to the estimation sample.
generate byte tu = 1
replace x = . in 15
_rmcoll y x if _n > 10, touse(tu) logit
count if tu
* Refusals.
capture noisily _rmcoll y x, logit probit
generate int ti = 1
capture noisily _rmcoll y x, logit touse(ti)
capture noisily _rmcoll x1 x2, forcedrop expand
capture noisily _rmcoll x1 x2, forcedrop logit
capture noisily _rmcoll x1 i.x3, forcedrop
capture noisily _rmcoll , logit
_rmcoll
return list
* Before version 11: the names left in S_1.
version 10: _rmcoll x1 x2 x3
display "$S_1 / `r(varlist)'"
* One variable left: nothing is posted.
version 10: _rmcoll x1
display "[$S_1]"
return list
* A string offset is refused.
generate str1 so = "a"
capture noisily _rmcoll y x, logit offset(so)
