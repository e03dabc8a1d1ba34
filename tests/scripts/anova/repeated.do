* Repeated measures: five subjects measured at three times; the epsilons
* match the pooled covariance of the measurements (Greenhouse-Geisser
* .6474484 and Huynh-Feldt .8270449 worked out by hand).
set obs 15
gen s = 1+int((_n-1)/3)
gen t = 1+mod(_n-1,3)
gen y = mod(7*_n,11) + mod(_n*_n,5)
_anova10 y s t, repeated(t)
display e(box1) " " e(gg1) " " e(hf1) " " e(df_bse) " " e(N_bse) " " e(repvar1) "|" e(repvars)
matrix list e(Srep)
* the replay shows the section again
_anova10
* subjects nested in groups, the covariance pooled over the groups
gen g = mod(s,2)
_anova10 y g / s|g t g*t, repeated(t)
* no term holds the between-subject variables: bse() names one
_anova10 y s t g, repeated(t)
_anova10 y s t g s*g, repeated(t) bse(s*g)
_anova10 y s t g, repeated(t) bse(s*h)
_anova10 y s t g, repeated(t) bse(s*)
_anova10 y s t, repeated(t) bse(t*s)
* a subject missing one time contributes nothing to the covariance
replace y = . in 5
_anova10 y s t, repeated(t) nooutput
display e(box1) " " e(gg1) " " e(hf1) " " e(N)
replace y = mod(7*5,11) in 5
* two observations of one subject at the same time
replace t = 1 in 2
_anova10 y s t, repeated(t)
replace t = 2 in 2
* two repeated variables: each combination gets its section
expand 2
sort s t
gen u = 1+mod(_n-1,2)
replace y = y + u*mod(_n,3)
_anova10 y s t u t*u, repeated(t u) nooutput
display e(repvar1) "|" e(repvar2) "|" e(repvar3) "|" e(box1) " " e(box2) " " e(box3)
* errors of the repeated options
_anova10 y s t, repeated(z)
_anova10 y s t, repeated(t t)
gen x = _n
_anova10 y s t x, repeated(x) continuous(x)
