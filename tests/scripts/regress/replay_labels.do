* a replayed fit labels factor levels as the fit did, from the copies of the
* value labels the fit kept
set obs 12
gen cyl = cond(_n<=4,4,cond(_n<=8,6,8))
gen wt = 2 + mod(_n*7,5)/2
gen mpg = 30 - 2*wt - cyl/2 + mod(_n,3)
gen am = mod(_n,2)
label define cy 4 "four" 6 "six" 8 "eight"
label values cyl cy
label define amv 0 "auto" 1 "manual"
label values am amv
_regress mpg wt i.cyl
_regress
_regress, level(90) noheader
_regress, nofvlabel noheader
* the data's labels change; the replay keeps those of the fit
label values cyl
_regress, noheader
* a two-level factor, and an interaction
quietly _regress mpg wt i.am
_regress, beta noheader
quietly _regress mpg c.wt#i.am
_regress, noheader
