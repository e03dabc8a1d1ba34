* a base operator before a contrast operator: every term is scanned and stripped
set obs 6
gen a = mod(_n,3) + 1
gen b = mod(_n,2) + 1
gen x = _n
_strip_contrast ib2.a r.b
return list
_strip_contrast r.a x
return list
_strip_contrast i.a x
return list
_strip_contrast ib2.a x
return list
_strip_contrast r.a#b
return list
_strip_contrast a#b, nointeractions opt(over)
_strip_contrast i(1 2).a, contrast
return list
* the estimation forms need posted results
_ms_strip_contrast r.a
matrix b = (1,2,3)
matrix colnames b = 1b.a 2.a 3.a
matrix V = I(3)
matrix colnames V = 1b.a 2.a 3.a
matrix rownames V = 1b.a 2.a 3.a
ereturn post b V
_ms_strip_contrast r.a
di r(contrast) " `r(varlist)'"
_pred_strip_contrast a
di r(contrast) " `r(varlist)'"
* the estimation forms read the coefficients' names, each with its own
* pseudo-name; _strip_contrast reads the dataset
matrix b = (1,2,3)
matrix colnames b = 1b.g 2.g _cons
ereturn post b
_ms_strip_contrast r.g
di r(contrast) " `r(varlist)'"
_ms_strip_contrast r.a
_at_strip_contrast r._at#g
di r(contrast) " `r(varlist)'"
_ms_strip_contrast r._at#g
_pred_strip_contrast r._predict g
di r(contrast) " `r(varlist)'"
_at_strip_contrast _predict
_strip_contrast r.a
di r(contrast) " `r(varlist)'"
_strip_contrast r.g
* an operator group's contrast operator holds for each of its members
matrix b = (1,2,3,4,5,6)
matrix colnames b = 1b.g1 2.g1 1b.g2 2.g2 x _cons
ereturn post b
_ms_strip_contrast r.(g1 g2) x
di r(contrast) " `r(varlist)'"
_ms_strip_contrast r.g*
di r(contrast) " `r(varlist)'"
_ms_strip_contrast r.g
* a coefficient's name is no dataset string variable, whatever the dataset holds
drop _all
set obs 2
gen s = "x"
matrix b = (1,2,3)
matrix colnames b = 1b.s 2.s _cons
ereturn post b
_ms_strip_contrast r.s
di r(contrast) " `r(varlist)'"
_strip_contrast r.s
