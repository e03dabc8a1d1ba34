* sample summaries of factor-variable varlists, the dependent-variable
* check and the check that no table is left behind
set obs 6
generate a = mod(_n-1,3)+1
generate b = mod(_n-1,2)+1
generate w = a
generate x = _n
generate y = 10 - _n
generate z = 2*_n
* one bound list after two plain terms
_fvsum x y (z a)
return list
matrix list r(blist)
* two bound lists after a factor; frequency weights assumed for a bare weight
_fvsum i.a (x y) (i.b#c.z) [weight=w]
return list
matrix list r(means)
matrix list r(blist)
* the summary display
_fvsum x i.a if b == 1, noisily
* no bound lists: no r(blist#) and no r(blist)
_fvsum i.a [iw=w]
return list
* samples too small, a varlist required
_fvsum x if x > 10
_fvsum x in 1
_fvsum x [fw=z/4]
_fvsum x [aw=y-5]
_fvsum x [iw=y-5]
return list
_fvsum
* a dependent variable may be neither a factor nor an interaction
_fv_check_depvar i.a x, k(1)
_fv_check_depvar i.a x
_fv_check_depvar x i.a, depname(price)
_fv_check_depvar a#b x, depname(price) k(1)
_fv_check_depvar a#b x i.a
_fv_check_depvar x i.a, k(1)
_fv_check_depvar x y
_fv_check_depvar
_fv_check_depvar x in 1
* nothing left in memory after the commands above
_fvisclear
_fvisclear zero
_fvisclear something
