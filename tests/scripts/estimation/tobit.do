* left-censored at the sample minimum
set obs 10
generate x = _n
generate y = 0
replace y = 1.5 in 3
replace y = 2.2 in 5
replace y = 3.1 in 6
replace y = 2.8 in 7
replace y = 4.5 in 8
replace y = 5 in 9
replace y = 5.9 in 10
_tobit y x, ll
display e(llopt) " " _b[x] " " _b[_se] " " e(ll) " " e(ll_0) " " e(df_m) " " e(df_r) " " e(cmd)
* replay; the other command's replay is refused
_tobit
capture noisily _cnreg
display _rc
* both limits, and an upper limit alone
_tobit y x, ll(0) ul(5)
_tobit y x, ul(5.5) nolog
* every observation censored, or no limit at all
capture noisily _tobit y x, ll(10)
display _rc
capture noisily _tobit y x
display _rc
* a censoring variable: -1 left, 0 uncensored, 1 right
generate c = cond(y == 0, -1, cond(y > 5, 1, 0))
_cnreg y x, censored(c)
display e(censored) " " e(cmd)
capture noisily _cnreg y x
display _rc
* analytic weights count observations in the summary; rescaled to sum to
* N they make sigma the one at the mean weight (the sd is sigma/sqrt(w)):
* R: s <- sqrt(w/mean(w))
*    survreg(Surv(y*s, y > 0, type = "left") ~ 0 + s + I(x*s)): .6406776
generate w = 1 + (_n > 5)
_tobit y x [aw=w], ll
* no constant
_tobit y x, ll noconstant
display (e(ll_0) == .)
* a string offset is refused before the fit
generate str1 so = "a"
capture noisily _tobit y x, ll offset(so)
display _rc
capture noisily _cnreg y x, censored(c) offset(so)
display _rc
