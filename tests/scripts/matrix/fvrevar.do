* plain variables standing for the columns of a factor-variable varlist
set obs 5
generate a = mod(_n-1,3)+1
generate b = mod(_n-1,2)+1
generate x = _n
generate long lx = 10*_n
generate z = 2*_n
generate t = _n
char _dta[_TStvar] t
sort t
* a plain variable stands for itself; nothing is made
fvrevar x
return list
display c(k)
* a lag gets a temporary tagged with what it stands for
fvrevar L.x
local lag `r(varlist)'
local tag : char `lag'[tsrevar]
display "`lag' `tag'"
list x `lag'
* asked again after the data changed, or for another range, the same
* temporary comes back holding the values of now
replace x = 100*x
fvrevar L.x
display "`r(varlist)'"
list x `lag'
fvrevar L.x in 3/4
display "`r(varlist)'"
list x `lag'
* tsrevar finds the same temporary and fills it again too
replace x = x + 1
tsrevar L.x
display "`r(varlist)'"
list x `lag'
* factor and interaction columns; the base column holds zeros
fvrevar i.a
local ind `r(varlist)'
list a `ind'
local tag : char `: word 2 of `ind''[fvrevar]
display "`tag'"
* storage types: a long member keeps long, two members give double,
* factors alone byte
fvrevar i.a#c.lx a#c.x#c.z i.a#i.b
describe `r(varlist)'
* the levels come from the if sample; values fill the in range
fvrevar i.b#c.x if a > 1 in 2/5
list b x `r(varlist)'
* a missing member makes the cell missing; a zero factor value matches level 0
generate am = mod(_n, 2)
replace am = . in 3
generate xm = x
replace xm = . in 2
fvrevar i.am#c.xm ibn.am
list am xm `r(varlist)'
* with tsonly only operated variables are replaced; factor notation stays
fvrevar x i.a L.x o.z, tsonly
display "`r(varlist)'"
* an omitted plain column is a temporary too
fvrevar o.z
list z `r(varlist)'
* list gives the variables underneath and makes nothing
fvrevar i.a#c.x L.z, list
return list
* temporaries named from a stub skip names in use
generate tmp1 = 1
generate tmp2 = 1
fvrevar L.z, stub(tmp)
display "`r(varlist)'"
fvrevar L2.z, stub(abcdefghijklmnop)
display "`r(varlist)'"
* no varlist: nothing posted
fvrevar
return list
* the option checks
fvrevar x, stub(abcdefghijklmnopq)
fvrevar x, stub(t) list
fvrevar x, stub(1t)
fvrevar x, list tsonly
fvrevar x, list substitute
fvrevar x, substitute
display "`r(varlist)'"
fvrevar x [fw=a]
