* Six observations at times 1 2 3 5 6 7; x doubles each time.
set obs 6
generate t = _n
replace t = _n + 1 in 4/6
generate x = 2^(_n-1)
generate long lx = _n
char _dta[_TStvar] t
sort t
* tsrevar makes a temporary variable for each operated element, marked with
* the element it holds, and leaves the list in r(varlist).
tsrevar L.x x D.x
display "`r(varlist)'"
display c(k)
display "`__000001[tsrevar]'"
list __000001
* The same element again reuses its variable.
tsrevar D.x lx
display "`r(varlist)'"
display c(k)
* With list: the variables operated on, in dataset order.
tsrevar L.lx D.x L2.x, list
display "`r(varlist)'"
tsrevar x, list substitute
tsrevar x, bogus
tsrevar
display "[`r(varlist)']"
