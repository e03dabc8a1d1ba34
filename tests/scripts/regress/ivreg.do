* Two-stage least squares with a parenthesised group of instruments.
set obs 5
generate y = 2
replace y = 4 in 2
replace y = 5 in 3
replace y = 4 in 4
replace y = 5 in 5
generate z = _n
generate x = 1
replace x = 3 in 2
replace x = 2 in 3
replace x = 5 in 4
replace x = 4 in 5
generate w = z * z
_regress y x (z)
display _b[x] " " e(rss) " " e(mss) " " e(r2) " " e(predict)
ereturn list
* The order condition: two regressors and one instrument.
_regress y x w (z)
_regress y x w (z), nocheckorder
* An exogenous regressor is its own instrument.
_regress y x w (z w)
_regress y x (z), robust
_regress y x (z), absorb(z)
* Without the constant R-squared and F are missing.
_regress y x (z), noconstant
_regress
