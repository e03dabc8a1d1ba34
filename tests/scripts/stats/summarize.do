* Values 1 to 4: the table, r() and the numbered results
set obs 4
generate x = _n
summarize x
return list
display _result(1) " " _result(3) " " _result(4) " " _result(18)
summarize x, detail
return list
display _result(10) " " _result(14) " " _result(15)
* a constant, one observation, a string and an empty selection
generate c = 7
generate str3 s = "a"
summarize c s x if _n == 1
summarize c, detail
display r(Var) " " r(sd) " " r(skewness) " " r(kurtosis)
summarize x in 2
display r(N) " " r(mean) " " r(min) " " r(max) " " r(Var) " " r(sd)
summarize s
return list
summarize s, detail
return list
summarize x if x > 10
* meanonly posts no variance
summarize x, meanonly
return list
display _result(4)
* every variable without a varlist, abbreviations and separators
generate y = x * 1000
generate z = -x
summarize
su x y z x y, sep(2)
su x y z, separator(0)
su y, nocommas
* frequency weights 2 and 3 on 10 and 20
drop _all
set obs 2
generate v = 10 * _n
generate f = _n + 1
summarize v [fw=f]
return list
summarize v [fw=f], detail
summarize v [fweight=f], meanonly
return list
summarize v [aw=f]
return list
summarize v [iw=f]
display r(Var)
summarize v [w=f]
* weights that stop the command
replace f = -1 in 1
replace v = . in 1
summarize v [aw=f]
summarize v [iw=f]
display r(N)
replace f = 1.5 in 1
summarize v [fw=f]
summarize v [aw=f]
replace f = 0 in 1
summarize v [fw=f]
* options that do not go together
summarize v, meanonly detail
summarize v [iw=f], detail
summarize v, detail vsquish
summarize v, coeflegend selegend
summarize v, bogus
* time-series operators
drop _all
set obs 5
generate t = _n
generate x = _n * _n
char _dta[_TStvar] t
sort t
summarize L.x D.x
summarize D.x, detail
* the format option and a labelled variable
label variable x "a label that is long enough to be wrapped at fifty columns in the title"
format x %9.2f
summarize x, format
summarize x, detail format
* by groups
generate g = _n > 2
by g, sort: summarize x
* dates: sd in %9.0g; a %ty year set off by five blanks
drop _all
set obs 3
generate d = 20000 + _n
format d %td
generate y = 1990 + _n
format y %ty
summarize d y, format
* weights, an if-condition, a range and lags together over more than one
* block of observations; the weight of an excluded observation is not checked
drop _all
set obs 1200
generate t = _n
generate x = mod(_n, 7) + _n / 1000
generate f = 1 + mod(_n, 3)
replace f = -1 in 1
char _dta[_TStvar] t
sort t
summarize x L.x if mod(_n, 5) != 0 in 2/1100 [fw=f]
summarize x [aw=f] if _n > 1 & mod(_n, 5) != 0, detail
summarize L.x [fw=f] if _n > 1 & mod(_n, 5) != 0, detail
summarize x L.x if _n > 1 & mod(_n, 5) != 0 [aw=f], meanonly
display r(N) " " r(mean)
summarize x [fw=f] if mod(_n, 5) != 0
