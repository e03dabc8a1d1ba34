* by repeats a built-in command for each group of observations
set obs 7
generate x = 3 - (_n > 2) - (_n > 4)
generate y = 8 - _n
generate str12 s = "a"
replace s = "a string value far longer than forty display columns" in 5/7
* the data must be sorted by the group variables
by x: count
by s x: count
* bysort and the sort option sort first
bysort x: count
sort y
by x, sort: list y
by x, nosort: count
* a parenthesised group is checked for order but does not split the groups
sort x
by x (y): count
sort x y
by x (y): count if y > 2
by x (y): list, noobs
* the header shows strings cut to 40 columns, and several variables
sort s x
by s x: count
sort x y
* generate, replace, drop, keep and assert print no headers
by x: generate n = _n
by x: replace n = _N - n
by x: assert n < 3
list x n, noobs
by x: keep if y != 2
by x: drop if n == 0
list x y n, noobs
* rc0 goes on after a failing group; the five silent commands always stop
set obs 7
replace x = 2 in 7
sort x
by x, rc0: list nosuch
by x, rc0: count if nosuch
by x, rc0: assert n == 0
* a generate that fails in a later group leaves no half-made variable
by x: generate q = "a" * ((x == 2) * 3e9 + 1)
capture list q
display _rc
* errors of the prefix itself
by x
by x, foo: count
by x in 1/2: count
by (x): count
by x (y) (n): count
by x: by x: count
bysort x: bysort x: count
by x: cd
by x: display 1
by x: shell echo should not run
by x: xshell echo should not run
by x: winexec echo should not run
by x: quietly count
* a variable named twice counts once
bysort x x: count
* no observations: nothing runs
keep if 0
by x: count
* headers show value labels, and strings cut to 40 columns
drop _all
set obs 3
generate g = _n
generate str60 s = "a long text of fifty-five characters that goes on and on" in 1/2
replace s = "short" in 3
label define gl 1 "first" 2 "second"
label values g gl
sort g s
by g s: count
