* what a factor-variable varlist holds, as the parse commands report it
set obs 6
generate a = mod(_n-1,3)+1
generate b = mod(_n-1,2)+1
generate c = 1 + (_n>3)
generate x = _n
generate y = 7-_n
generate z = 2*_n
generate t = _n
char _dta[_TStvar] t
sort t
* terms as typed; factor and interaction terms counted, no r(tsops) without operators
_fvparse x i.a i.a#c.x
return list
_fvparse a##b##c
return list
* a plain varlist: nothing counted, no r(tsops)
_fvparse x y
return list
* one interaction and one lagged variable
_fvparse c.x#c.y L.z
return list
* bases, level lists and omitted levels written back as typed
_fvparse ib2.a ib(last).b ibn.c ib(#3).y#c.x ib(#1).x
display "`r(varlist)'"
_fvparse i(1 3)o2.a
display "`r(varlist)'"
* slashes are kept; with noisily the list is shown
_fvparse a / b x, noisily
_fvparse x in 1/2, noi
* the anova form gives the list alone
_anovaparse a b / c
return list
* parse errors and refused parts
_fvparse / a
_fvparse i.a#(b c
_fvparse x if a
_fvparse x [fw=a]
_fvparse x, foo
_fvparse a D.b#c
_anovaparse i.a S.b
_anovaparse a D.x
_fvparse ib2.a ib3.a
* the underlying plain variables: continuous first, operators only with keepts
unopvarlist L.x i.a#c.z, keepts
return list
unopvarlist L.x i.a#c.z
return list
unopvarlist x L.x i.x
display "`r(varlist)'"
unopvarlist
return list
unopvarlist x, kee
display "`r(varlist)'"
unopvarlist x, foo
