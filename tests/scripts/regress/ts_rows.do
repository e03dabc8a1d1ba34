* Lagged regressors keep their operator in the stripe: the table shows them
* under the variable's name, and _b[]/_se[] reach them.
set obs 10
gen t = _n
char _dta[_TStvar] t
sort t
gen x = mod(_n*7, 5)
gen y = x + _n
_regress y L.x
display _b[L.x]
display _se[L.x]
_regress y x L.x L2.x
matrix list e(b)
display _b[L2.x] + _b[x]
* The likelihood estimators read the same stripe.
gen byte z = y > 8
_logit z L.x, nolog
display _b[L.x]
* An operated regressor equal to another is noted with its operator.
gen x2 = x
_regress y x L.x L.x2
