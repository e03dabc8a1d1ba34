set obs 3
gen x = _n
gen w = 4 - _n
matrix b = (1,2)
matrix colnames b = x _cons
matrix V = I(2)
matrix colnames V = x _cons
matrix rownames V = x _cons
ereturn post b V
_ms_means b, eclass
matrix list r(means)
di r(N)
_ms_means b if x > 1, eclass
matrix list r(means)
_ms_means b [fweight=w], eclass
matrix list r(means)
di r(N)
_ms_means b [aweight=w], eclass
di r(N)
* an omitted element keeps 0 unless omitted marks are ignored
matrix m = (1,2,3)
matrix colnames m = e1:x e1:o.w e2:x
_ms_means m
matrix list r(means)
_ms_means m, ignoreomit
matrix list r(means)
_ms_means m, equation(e2) fill0
matrix list r(means)
_ms_means nosuch
_ms_means
matrix n = (1)
matrix colnames n = nosuchvar
_ms_means n
_ms_means n, allownotfound
