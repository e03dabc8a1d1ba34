* the latent-variable name list and varlists that take latent variables
set obs 4
generate id = _n
generate school = mod(_n, 2)
generate x = _n
* at first every capitalised name is latent and the list is empty
_lvlist
return list
_lvparse x Eta M[id>school]#c.x e.x
return list
* the names met were added to the list
_lvlist, noisily
return list
* with names, only those are latent
_lvset A B
_lvlist
return list
_lvparse A x Eta
_lvparse A x B#c.x, noisily
return list
* a name given twice is kept once; a bad name stops the list there
_lvset A A 1x
_lvlist
display "`r(varlist)'"
* without names the list is emptied and capitalised names are latent again
_lvset
_lvlist
return list
_lvparse Eta, foo
_lvlist x
* the other parse commands take no latent variables
_fvparse x Eta
