set obs 6
gen a = mod(_n,2) + 1
gen b = mod(_n,3) + 1
gen x = _n
_fv_term_info x i.a ib(none).b a#b
return list
matrix list r(mean1)
matrix list r(level2)
matrix list r(mean2)
matrix list r(level4)
matrix list r(mean4)
_fv_term_info i.b#i.a
di r(base1)
_fv_term_info i.a L.x
_fv_term_info x i.a, noc
_fv_term_info i.a a#b, noc
di r(k_terms) " " r(tsops)
_fv_term_info i.a, tsrestripe
_fv_term_info i.a if x > 10
