* element parts: an interaction of a base level and a continuous member
_ms_parse_parts 2b.a#c.x
return list
_ms_parse_parts 3o.a
return list
* element styles and their conflicts
_msparse eq1:x
di "`r(stripe)'"
_msparse eq1:x, ivar
di "`r(stripe)'"
_msparse x, reallyfull
di "`r(stripe)'"
_msparse eq1:o.x, noomit
di "`r(stripe)'" " " r(omit)
_msparse x, eq ivar
_msparse x, quote bracket
_msparse x(, eq
* equations of a named matrix
matrix m = (1,2,3)
matrix colnames m = eq1:x eq1:y eq2:z
_ms_eq_info, matrix(m)
return list
_ms_eq_info, matrix(nosuch)
_ms_eq_info, matrix(e(Cns))
_ms_op_info m
di r(fvops) " " r(tsops)
matrix k = (1,2,3)
matrix colnames k = L.x 1b.a 2.a
_ms_op_info k
di r(fvops) " " r(tsops)
* omitted coefficients: a 0 with variance 0 is marked, a 0 with variance is not
matrix b = (1,0,2,0)
matrix V = (1,0,0,0\0,0,0,0\0,0,1,0\0,0,0,3)
matrix colnames b = x y z _cons
matrix colnames V = x y z _cons
matrix rownames V = x y z _cons
_ms_findomitted b V
_ms_omit_info b
matrix list r(omit)
di r(k_omit)
_ms_omit_info b, noconstant
matrix list r(omit)
_ms_omit_unset b
_ms_omit_info b
matrix list r(omit)
matrix b2 = (1,0,2\1,1,1)
_ms_findomitted b2 V
matrix W = (1,0\0,1)
_ms_findomitted b W
matrix colnames V = x w z _cons
_ms_findomitted b V
_ms_findomitted b V, nocheck
_ms_omit_info b
matrix list r(omit)
_ms_findomitted nosuch V
_ms_omit_info
_ms_omit_info e(Cns)
_ms_omit_info q(b)
* the estimation matrices under e(b) and e(V)
matrix b = (1,0,2)
matrix V = (1,0,0\0,0,0\0,0,1)
matrix colnames b = x y z
matrix colnames V = x y z
matrix rownames V = x y z
ereturn post b V
_ms_findomitted e(b) e(V)
_ms_omit_info e(b)
matrix list r(omit)
_ms_eq_info
return list
_ms_eq_info, row
* level information over a sample
set obs 6
gen a = mod(_n,3) + 1
gen x = _n
matrix f = (1,2,3,4)
matrix colnames f = 1b.a 2.a 3.a x
_ms_build_info f if a != 3
_ms_omit_info f, code
matrix list r(omit)
_ms_empty_info f
matrix list r(empty)
_ms_build_info f [pweight=x]
_ms_setvalues f
_ms_omit_info f, code
matrix list r(omit)
_ms_setvalues nosuch
_ms_build_info nosuch
