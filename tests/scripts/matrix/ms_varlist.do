set obs 3
gen a = _n
gen x = _n
_unab i.a
_unab L.x
_unab a x
return list
matrix b = (1,2,3,4,5)
matrix colnames b = 1b.a 2.a 3.a x _cons
matrix V = I(5)
matrix colnames V = 1b.a 2.a 3.a x _cons
matrix rownames V = 1b.a 2.a 3.a x _cons
ereturn post b V
_unab i.a
return list
_unab i.a, needbase
_ms_extract_varlist i.a
return list
_ms_extract_varlist w
_ms_extract_varlist w x, nofatal
return list
_ms_extract_varlist i(2 3).a x, noisily
_ms_extract_varlist 4.a
_ms_extract_varlist 2.a
return list
_ms_check_varlist i.a x
return list
_ms_check_varlist 7.a
_ms_check_varlist q
* omitted elements, equations and named matrices
matrix m = (1,2,3,4,5)
matrix colnames m = e1:1b.a e1:2.a e1:x e2:x e2:1.a#c.x
_ms_extract_varlist i.a, matrix(m) noomitted
di "`r(varlist)'"
_ms_extract_varlist x, matrix(m) equation(e2)
di "`r(varlist)'"
_ms_extract_varlist a#c.x, matrix(m) equation(e2)
di "`r(varlist)'"
_ms_extract_varlist a#c.x, matrix(m)
_ms_extract_varlist x, matrix(nosuch)
_unab i.a, matrix(m)
di "`r(varlist)'"
matrix n = (1,2)
matrix colnames n = 1.a 2.a
_unab i.a, matrix(n) needbase
ereturn clear
_ms_check_varlist x
_ms_extract_varlist x
* names read against the stripe: patterns, abbreviations and ##
matrix b = (1,2,3,4,5,6,7,8,9,10)
matrix colnames b = 1b.grp 2.grp x1 x2 xlong 1b.grp#c.x1 2.grp#c.x1 1b.kid 2.kid _cons
ereturn post b
_ms_extract_varlist x*
di "`r(varlist)'"
_ms_extract_varlist xl i.gr x?
di "`r(varlist)'"
_ms_extract_varlist gr##c.x1
di "`r(varlist)'"
_unab i.g* i.k~
di "`r(varlist)'"
_ms_check_varlist xl 2.gr
di "`r(varlist)'"
_ms_extract_varlist x
_ms_extract_varlist x~
_ms_extract_varlist zz*
