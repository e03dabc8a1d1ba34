* Weights, indicator variables, subpopulations and the errors of tabulate.
set obs 4
generate x = 1
replace x = 2 in 3/4
generate f = 2
replace f = 3 in 4
generate a = 1
replace a = 3 in 4
* Frequency weights count each observation f times; a bare weight is
* taken as one.
tabulate x [fweight=f]
tabulate x [weight=f]
* Analytic weights: the frequencies sum to the observations used.
tabulate x [aweight=a]
display r(N)
tabulate x [iweight=a]
* A zero or missing weight leaves the observation out.
replace f = 0 in 1
replace a = . in 2
tabulate x [fweight=f]
tabulate x [aweight=a]
display r(N)
replace f = 1.5 in 1
tabulate x [fweight=f]
display r(N)
replace f = -1 in 1
tabulate x [fweight=f]
tabulate x [iweight=f]
* subpop(): a value seen only outside the subpopulation shows 0.
drop _all
set obs 4
generate x = _n > 2
replace x = 5 in 4
generate s = 1
replace s = 0 in 4
tabulate x, subpop(s)
display r(N) " " r(r)
* Indicator variables labelled by their values; missing values stay missing.
drop _all
set obs 4
generate x = 1
replace x = 2.5 in 2
replace x = . in 3
generate byte g = 1 in 1/2
replace g = 2 in 3/4
tabulate x, generate(d) cgen(row)
describe
list
* With labels, the label names the indicator; strings name it by value.
label define lx 1 "one"
label values x lx
tabulate x, gen(e) nofreq
describe e1 e2
tabulate x in 2/4, gen(m) missing nofreq
list m1 m2
* by runs a table per group; new variables may not be combined with by.
sort g
by g: tabulate x
by g: tabulate x, generate(k)
by g: tabulate x, cgen(k)
* No observation enters: a note, r(N) and r(r) 0, return code 0.
tabulate x if x > 10
display r(N) " " r(r)
generate none = .
tabulate none
display r(N) " " r(r) " " _rc
* Failures leave r() cleared.
tabulate x
tabulate x, bogus
display r(N)
drop _all
set obs 501
generate v = _n
tabulate v
display r(N)
replace v = 1 in 501
tabulate v, nofreq
display r(N) " " r(r)
generate str3 s = "a"
tabulate s, matrow(q)
tabulate s, matcell(q)
display el(q,1,1)
tabulate s, generate(1bad)
tabulate s in 1/2, generate(t)
describe t1
tabulate
tabulate v s v
oneway v
oneway v s
tabulate v s
tabulate v, summarize(s)
