* Correlations and covariances of a varlist.
set obs 3
generate x = _n
generate y = 2 * x
generate s = "a"
correlate x y
return list
matrix list r(C)
correlate x y, covariance
return list
display _result(1) " " _result(3) " " _result(4) " " _result(5)
* One variable: the second-row results are missing.
correlate x
return list
correlate x, covariance
return list
* A constant variable has missing correlations; strings are left out.
generate c = 1
generate strL sl = "1"
correlate x c y s sl
matrix list r(C)
correlate s sl
drop sl
* Weights.
cor x y [fweight = x]
cor x y [aweight = x], cov
* Panels: eight variables at the default line size.
forvalues i = 1/8 {
    generate v`i' = mod(_n * `i', 3) + _n
}
correlate v1-v8
correlate v1-v8, wrap
* No observations.
correlate x y if x > 5
* The legacy form: correlations of the last estimates, before version 11.
drop _all
set obs 5
generate x = _n
generate y = mod(_n * 3, 7)
generate w = mod(_n * _n, 5)
quietly version 10: _regress y x w
version 10: correlate, _coef
return list
correlate, _coef
