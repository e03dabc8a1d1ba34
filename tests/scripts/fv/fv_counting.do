* Levels and cells over many observations: codes on both sides of 65,536,
* every missing code left out, -0 the level 0, if/in samples.
_dsasys Nmax 200004
set obs 200003
generate double a = mod(_n * 7919, 5) + cond(mod(_n, 1000) == 0, 70000, 0)
replace a = .a in 5
replace a = .z in 6
replace a = . in 8
replace a = -0 in 9
generate b = mod(_n, 3)
replace b = .c in 10
generate double x = _n / 4
replace x = .b in 11
fvexpand i.a
display "`r(varlist)'"
fvexpand i.a#i.b if a > 2 & a < . in 2/150000
display "`r(varlist)'"
fvexpand ib(last).b#i.a if a != 70000
display "`r(varlist)'"
fvexpand i.a#i.b#i.b
display "`r(varlist)'"
* Every temporary of fvrevar holds x in its own cell, 0 in the others and
* missing where a member is missing, over all observations and in a range.
fvrevar i.b#c.x
local k 0
foreach v in `r(varlist)' {
    assert `v' == cond(b == `k', x, 0) if b < . & x < .
    assert `v' == . if b >= . | x >= .
    local k = `k' + 1
}
display `k'
fvrevar i.a#c.x in 3/199999
local vars `r(varlist)'
local i 0
foreach k in 0 1 2 3 4 70000 {
    local v : word `++i' of `vars'
    assert `v' == cond(a == `k', x, 0) in 3/199999 if a < . & x < .
    assert `v' == . if a >= . | x >= . | _n < 3 | _n > 199999
}
display `i'
