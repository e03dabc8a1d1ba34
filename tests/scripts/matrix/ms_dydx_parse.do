matrix k = (1,2,3,4,5,6)
matrix colnames k = x 1b.a 2.a 3.a L.z _cons
_ms_dydx_parse a, matrix(k)
di "`r(varlist)'"
* a level selects itself and the base level
_ms_dydx_parse 3.a x, matrix(k)
di "`r(varlist)'"
_ms_dydx_parse _all, matrix(k)
di "`r(varlist)'"
_ms_dydx_parse _co, matrix(k)
di "`r(varlist)'"
_ms_dydx_parse _fa L.z, matrix(k)
di "`r(varlist)'"
_ms_dydx_parse 4.a, matrix(k) ey
_ms_dydx_parse q, matrix(k) ex
_ms_dydx_parse 1.a#2.b, matrix(k) ey ex
* a name that is both a factor and a continuous predictor
matrix k2 = (1,2,3)
matrix colnames k2 = a 1b.a 2.a
_ms_dydx_parse a, matrix(k2)
_ms_dydx_parse a, matrix(nosuch)
