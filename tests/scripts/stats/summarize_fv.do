* a variable under several lag operators: the term line, then one
* operator line per row ("--." for the variable itself)
set obs 5
generate t = _n
generate x = t^2
char _dta[_TStvar] t
sort t
summarize x L.x L2.x
summarize L.x x
* another variable before an operated one
summarize t L.x
* factor levels: the term line, then a level line per shown row; the base
* level only with baselevels
preserve
keep in 1/3
generate a = _n
summarize i.a
restore
generate a = mod(_n, 3) + 1
replace a = 2 in 4
replace a = 3 in 5
summarize i.a
summarize i.a, baselevels
summarize i.a, allbaselevels
summarize ib3.a
* a factor of two levels, one of them its base, fits one line
generate byte two = _n > 2
summarize i.two
summarize i.two, baselevels
* interactions with a continuous variable and of two factors
summarize c.x#i.a
summarize i.two#i.a
summarize x i.a c.t#c.x
* value labels replace the levels; long ones are fitted, or wrapped with
* fvwrap, at words or anywhere
label define alab 1 "one" 2 "the second level" 3 "a very long label that goes on and on"
label values a alab
summarize i.a
summarize i.a, nofvlabel
summarize i.a, fvwrap(2)
summarize i.a, fvwrap(3) fvwrapon(width)
summarize i.a, fvwrap(2) fvwrapon(wo)
* a name wider than the label column is abbreviated
generate a_rather_long_variable_name = a
summarize i.a_rather_long_variable_name
* an interaction with such a member is broken at its "#", and each member
* is abbreviated on its own, whichever comes first
summarize c.a_rather_long_variable_name#c.t
summarize c.t#c.a_rather_long_variable_name
summarize c.a_rather_long_variable_name#c.t#c.x
* a level with no observations is an empty cell
summarize i.a if a != 2
summarize 2.a 3.a if a != 2
* the results of the last row stay in r()
summarize i.a
display r(N) " " r(mean)
* option errors
summarize i.a, coeflegend selegend
summarize i.a, fvwrapon(w)
summarize i.a, fvwrapon(words)
summarize i.a, detail baselevels
summarize i.a, meanonly
display r(mean)
* the levels of an interaction right-aligned to each member's widest level
drop _all
set obs 24
generate b = mod(_n, 12) + 1
generate c = mod(floor(_n / 12), 2) + 1
summarize i.b#i.c in 8/14, separator(0)
* the detail display titles a factor-variable column by its term and the
* variable's label
label variable b "the b factor"
summarize 9.b in 8/14, detail
