set obs 4
gen x = _n
gen z = _n - 2
gen one = 1
* an equation ending in _cons points at it
matrix b = (1,2,3)
matrix colnames b = y1:x y1:z y1:_cons
_ms_chainrule b
matrix list r(chainrule)
di r(any) " " r(all)
* without _cons: the first element nonzero in every observation
matrix b = (1,2,3,4)
matrix colnames b = y1:x y1:_cons y2:z y2:x
_ms_chainrule b
matrix list r(chainrule)
di r(any) " " r(all)
_ms_chainrule b if z != 0
matrix list r(chainrule)
matrix b = (1)
matrix colnames b = z
_ms_chainrule b
matrix list r(chainrule)
di r(any) " " r(all)
_ms_chainrule nosuch
_ms_chainrule b, eclass
