* factor-variable varlists expanded into their columns over the sample
set obs 6
generate a = mod(_n-1,3)+1
generate b = mod(_n-1,2)+1
generate s = "q"
generate xx = 1 in 1
replace xx = 2 in 2/3
replace xx = 2.5 in 4/6
generate neg = 1 - _n
generate x = _n
generate z = 2*_n
generate t = _n
char _dta[_TStvar] t
sort t
* the base is marked b; r(fvops) says factor-variable notation was used
fvexpand i.a
return list
fvexpand ib2.a
display "`r(varlist)'"
fvexpand ib(last).a
display "`r(varlist)'"
fvexpand ib(freq).b
display "`r(varlist)'"
* no base, listed levels, a base value absent from the data
fvexpand ibn.a
display "`r(varlist)'"
fvexpand i(1 3).a
display "`r(varlist)'"
fvexpand ib7.a
display "`r(varlist)'"
* interactions: cells spanned by lower-order terms are omitted
fvexpand i.a##i.b
display "`r(varlist)'"
fvexpand i.a#c.x
display "`r(varlist)'"
* levels come from the if/in sample; time-series operators give r(tsops)
fvexpand i.a if a < 3
display "`r(varlist)'"
fvexpand i.a in 2/3
display "`r(varlist)'"
fvexpand x L.z i.b#c.x, noisily
return list
* a plain varlist: no r(fvops); nothing at all without a varlist
fvexpand x z
return list
fvexpand
return list
* values that cannot be levels, bases that cannot be found
fvexpand i.xx
fvexpand i.neg
fvexpand ib2.a ib3.a
fvexpand ib(#3).b
fvexpand i.s
fvexpand i.a [fw=a]
fvexpand i.a, foo
* ~ stands for one variable: two matches are reported with the pattern
* they were matched as, the tildes shown as *
generate x1 = 1
generate x2 = 2
generate x3 = 3
fvexpand x~
fvexpand c.x~#i.a
fvexpand i.b x~x
display "`r(varlist)'"
fvexpand x~3
display "`r(varlist)'"
fvexpand n~g
display "`r(varlist)'"
fvexpand q~
fvexpand x~*
