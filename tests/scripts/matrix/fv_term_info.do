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
* individuals: the varlist's variables and factors, reconciled with e(b)
drop _all
set obs 6
gen t = _n
char _dta[_TStvar] t
sort t
gen a = mod(_n,3) + 1
gen x = _n * _n
_fv_term_info x, individuals
matrix b = (1,2,3,4,5,6,7)
matrix colnames b = 1b.a 2.a 3.a x L.x 2.a#c.x _cons
matrix b0 = b
ereturn post b
_fv_term_info x, individuals matrix(nosuch)
* interactions are taken apart into their variables
_fv_term_info i.a#c.x, individuals
di r(k_terms) " `r(type1)' `r(type2)' `r(individuals)'"
program define restripe
    * operated variables and factor levels become temporaries in e(b)
    _fv_term_info x L.x, individuals tsrestripe
    di el(r(mean2),1,1)
    local v : word 5 of `r(individuals)'
    assert `v' == L.x
    assert "`: word 5 of `: colnames e(b)''" == "`v'"
    _fv_term_info i(2 3).a, individuals fvrestripe
    di r(k_terms) " `r(type1)' `r(type2)'"
    di el(r(mean1),1,1) " " el(r(mean2),1,1)
    local v2 : word 2 of `r(individuals)'
    local v3 : word 3 of `r(individuals)'
    assert `v2' == (a == 2) & `v3' == (a == 3)
    assert "`: word 6 of `: colnames e(b)''" == "c.x#c.`v2'"
    _fv_term_info i.a, individuals fvrestripe
end
restripe
matrix b = b0
ereturn post b
_fv_term_info L2.x, individuals tsrestripe
_fv_term_info ib2.a, individuals fvrestripe
_fv_term_info i(1/4).a, individuals fvrestripe
