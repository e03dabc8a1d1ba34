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
* observations with a missing value in some column are left out, factors
* by level and storage types alike; the same through an if condition
drop _all
set obs 700
gen byte a = 1 + mod(_n, 3)
gen float x = _n / 4
gen long y = _n * 3
replace x = . if mod(_n, 7) == 0
replace a = . if _n == 5
matrix m = (1,2,3,4,5,6)
matrix colnames m = 1b.a 2.a 3.a x y _cons
_ms_means m
matrix list r(means)
di r(N)
_ms_means m if _n > 0
matrix list r(means)
di r(N)
