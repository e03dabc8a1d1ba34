* Factor variables in the likelihood estimators: the base level kept in
* e(b) with a zero variance and hidden in the table, the fit equal to the
* one with indicators made by hand.
set obs 12
generate x = _n
generate g = mod(_n, 3) + 1
generate y = mod(_n * 7, 5) > 1
generate g2 = g == 2
generate g3 = g == 3
_logit y i.g x, nolog
matrix list e(b)
matrix list e(V)
matrix list e(mns)
quietly _logit y g2 g3 x
display _b[g3] " " _se[g3] " " e(ll)
* Levels read by their value labels.
label define gl 1 "one" 2 "two" 3 "three"
label values g gl
_probit y ib3.g x, nolog
label values g
* A level collinear with a plain regressor: logit pivots by the largest
* diagonal, so the plain column goes; the censored and quantile fits take
* the plain columns first, so the level goes.
generate h = 0.5 * (g == 2)
generate z = 2 * x + g + mod(_n * 7, 5)
_logit y i.g h, nolog
_tobit z i.g h x, ll(6)
matrix list e(b)
_qreg z i.g h x
matrix list e(b)
quietly _qreg z g3 h x
display r(sum_adev) " " _b[g3] " " _b[h]
* Perfect prediction: d = 1 only for successes, and the level k = 3 only
* where d = 1, so once d's observations leave no observation has k = 3.
generate d = _n > 9
replace y = 1 if d
generate k = cond(d, 3, mod(_n, 2) + 1)
_logit y d i.k x, nolog
matrix list e(rules)
matrix list e(b)
* A factor dependent variable; factor variables before version 11 (12 for
* _qreg).
_logit i.g x
_tobit i.g x, ll
version 10: _logit y i.g x
version 11: _qreg z i.g x
* Time-series operators, in factor-variable varlists and plain ones alike.
generate t = _n
char _dta[_TStvar] t
sort t
replace x = mod(_n * 5, 7)
quietly _logit y L.x x
matrix list e(b)
version 10: quietly _logit y L.x x
matrix list e(b)
* An operated dependent variable keeps its operator in e(depvar).
quietly _logit L.y x
display "`e(depvar)'"
quietly _ologit L.g x
display "`e(depvar)'"
quietly _tobit L.x y, ll
display "`e(depvar)'"
* and the censoring limit in its observation summary
_tobit
