* tabdisp lays out values already in the data.
set obs 12
generate n = _n
generate b = 1 + mod(n - 1, 3)
generate y = mod(7 * n, 11)
* Each cell shows its combination's first observation.
tabdisp b, cellvar(y n)
generate c = n > 6
tabdisp b c, cellvar(y)
tabdisp b c, cellvar(y n)
* An absent combination: blanks, or "." with missing.
replace c = 2 in 12
tabdisp b c, cellvar(y)
tabdisp b c, cellvar(y) missing
* The marker value as Total, after a blank stub line.
replace b = . in 12
tabdisp b, cellvar(y) totals
tabdisp b, cellvar(y)
replace b = .z in 12
tabdisp b, cellvar(y) totals dotz
* Strings: empty values last, shown as ".".
generate str1 s = cond(n < 5, "b", cond(n < 9, "", "a"))
tabdisp s, cellvar(y)
tabdisp s, cellvar(y) left stubwidth(12)
* Supercolumns, by() groups and concise.
generate d = mod(n, 2)
replace c = mod(n, 2) in 12
tabdisp b c d, cellvar(y)
tabdisp b c, cellvar(y) by(d)
tabdisp b c, cellvar(y) by(d) concise
* A format for the cells, cut to the cell width.
generate double z = n / 7
tabdisp b, cellvar(z) format(%9.4f)
tabdisp b, cellvar(z) cellwidth(5)
* Labels.
label define bl 1 "one" 2 "two" 3 "three"
label values b bl
label variable y "the response"
tabdisp b, cellvar(y)
* Refusals.
tabdisp b, cellvar(y) stubwidth(3)
tabdisp b, cellvar(y) cellwidth(21)
tabdisp b
tabdisp b c d n, cellvar(y)
tabdisp b, cellvar(y) format(%q)
tabdisp b if n > 100, cellvar(y)
tabdisp b, cellvar(y n y n y n)
tabdisp b, cellvar(y) by(c d c d c)
tabdisp b, cellvar(nosuch)
