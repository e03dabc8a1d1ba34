matrix k = (1,2,3)
matrix colnames k = x 1b.a 2.a
_ms_at_parse _cons=1, matrix(k)
_ms_at_parse (p100) x, matrix(k)
_ms_at_parse x=., matrix(k)
_ms_at_parse x=abc, matrix(k)
* values for one variable, means for the others
_ms_at_parse x=(1 2 3), matrix(k)
matrix list r(at)
di "`r(statlist)'"
di "`r(atvars)'"
_ms_at_parse x=(1 2 1) (means) _all, matrix(k)
matrix list r(at)
* a factor as a whole, and level proportions that do not sum to 1
_ms_at_parse a=2, matrix(k)
matrix list r(at)
_ms_at_parse a=7, matrix(k)
_ms_at_parse a=7, matrix(k) force
matrix list r(at)
_ms_at_parse 1.a=0.5 2.a=0.3, matrix(k)
_ms_at_parse 1.a=0.5 2.a=0.5, matrix(k)
matrix list r(at)
_ms_at_parse 3.a=1, matrix(k)
_ms_at_parse q=1, matrix(k)
* statistics
_ms_at_parse (median) a, matrix(k)
_ms_at_parse (base) x, matrix(k)
_ms_at_parse (p25) x (base) a, matrix(k)
di "`r(statlist)'"
_ms_at_parse (omeans) _continuous (asobserved) _factors, matrix(k)
di "`r(statlist)'"
_ms_at_parse (omedian) x, matrix(k)
_ms_at_parse (means x, matrix(k)
* two variables: the last one varies fastest
matrix k2 = (1,2)
matrix colnames k2 = x z
_ms_at_parse x=(1 2) z=(5 6 7), matrix(k2)
matrix list r(at)
_ms_at_parse x=gen(x+1), matrix(k2)
di "`r(statlist)'"
_ms_at_parse 1.a=gen(1), matrix(k)
_ms_at_parse x, matrix(nosuch)
_ms_at_parse x
