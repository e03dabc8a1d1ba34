* every observation on one line: the first basis fits them all
set obs 7
generate x = _n
generate y = 2 * x + 1
_qreg y x
display r(convcode) " " r(ic) " " r(sum_adev) " " _b[x] " " _b[_cons]
* no iterations: the first basis stands
_qreg y x, iterate(0)
display r(convcode) " " r(ic)
* the median line passes through observations 1 and 6
replace y = cond(_n == 1, 2, cond(_n == 2, 3, cond(_n == 3, 5, cond(_n == 4, 4, cond(_n <= 5, 7, 8)))))
_qreg y x
return list
display _b[x] " " _b[_cons] " " _result(9) " " _result(12)
* the first quartile
_qreg y x, quantile(.25)
display r(q) " " r(sum_adev) " " r(q_v)
* weights: a doubled observation counts twice
generate w = 1 + (_n == 4)
_qreg y x [fw=w]
display r(N) " " r(sum_w) " " r(sum_adev)
* without a constant the parameters are the regressors alone
_qreg y x, noconstant
display r(df_m) " " r(sum_adev) " " _b[x]
* too few observations, nothing to fit
capture noisily _qreg y x in 1
display _rc
capture noisily _qreg y, noconstant
display _rc
_qreg
